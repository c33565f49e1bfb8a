// The provider through libenchant-2's own calls, as GTK programs use it: removing words
// (kept in lxpack's side list and taken out of the personal dictionary), replacements
// offered first, where clients cut words, and the broker listing and serving the other
// languages' dictionaries. Run with the module folder shim (tests/CMakeLists.txt); each
// test has configuration folders of its own.
#include <enchant.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool HasLine(const std::string& text, const std::string& line) {
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (l == line) return true;
  return false;
}

// The words of a personal dictionary (.udt): IGN_0 up to its count; a save may leave
// stale keys after them, which are not read.
std::vector<std::string> PersonalWords(const fs::path& udt) {
  std::vector<std::string> lines, out;
  std::istringstream in(ReadText(udt));
  for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.find_last_not_of('\r') + 1));
  int count = 0;
  for (const std::string& l : lines)
    if (l.rfind("IGN_ListCount=", 0) == 0) count = std::stoi(l.substr(14));
  for (int i = 0; i < count; ++i)
    for (const std::string& l : lines)
      if (l.rfind("IGN_" + std::to_string(i) + "=", 0) == 0) out.push_back(l.substr(l.find('=') + 1));
  return out;
}

// A broker with lxpack first for every language, over fresh configuration folders.
class EnchantDictTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/lx-enchant-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    setenv("XDG_CONFIG_HOME", (dir_ / "xdg").c_str(), 1);
    setenv("ENCHANT_CONFIG_DIR", (dir_ / "enchant").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    Open();
  }
  void TearDown() override {
    Close();
    fs::remove_all(dir_);
  }
  void Open(const char* tag = "en_US") {
    broker_ = enchant_broker_init();
    enchant_broker_set_ordering(broker_, "*", "lxpack");
    dict_ = enchant_broker_request_dict(broker_, tag);
    ASSERT_NE(dict_, nullptr) << enchant_broker_get_error(broker_);
  }
  void Close() {
    if (dict_) enchant_broker_free_dict(broker_, dict_);
    if (broker_) enchant_broker_free(broker_);
    dict_ = nullptr;
    broker_ = nullptr;
  }
  // A new broker, as another program started later; Enchant's own list of removed words
  // is dropped first, so that only lxpack's side list can reject them.
  void Reopen() {
    Close();
    fs::remove(dir_ / "enchant" / "en_US.exc");
    Open();
  }
  int Check(const std::string& w) { return enchant_dict_check(dict_, w.c_str(), -1); }
  std::vector<std::string> Suggest(const std::string& w) {
    size_t n = 0;
    char** list = enchant_dict_suggest(dict_, w.c_str(), -1, &n);
    std::vector<std::string> out(list, list + n);
    enchant_dict_free_string_list(dict_, list);
    return out;
  }
  fs::path Personal(const char* ext) const { return dir_ / "xdg" / "lxpack" / "enchant" / (std::string("en_US") + ext); }

  fs::path dir_;
  EnchantBroker* broker_ = nullptr;
  EnchantDict* dict_ = nullptr;
};

TEST_F(EnchantDictTest, ARemovedWordIsRejectedAndNotSuggestedUntilAddedAgain) {
  ASSERT_EQ(Check("house"), 0);
  enchant_dict_remove(dict_, "house", -1);
  EXPECT_EQ(Check("house"), 1);
  EXPECT_TRUE(HasLine(ReadText(Personal(".exc")), "house"));
  Reopen();
  EXPECT_EQ(Check("house"), 1) << "the removal was not kept";
  for (const std::string& s : Suggest("hous")) EXPECT_NE(s, "house");
  EXPECT_EQ(Check("horse"), 0);

  // Added to the session, it passes for the session only.
  enchant_dict_add_to_session(dict_, "house", -1);
  EXPECT_EQ(Check("house"), 0);
  Reopen();
  EXPECT_EQ(Check("house"), 1);

  // Added to the personal dictionary, it is no longer removed.
  enchant_dict_add(dict_, "house", -1);
  EXPECT_EQ(Check("house"), 0);
  EXPECT_FALSE(HasLine(ReadText(Personal(".exc")), "house"));
  Reopen();
  EXPECT_EQ(Check("house"), 0);
}

TEST_F(EnchantDictTest, ARemovedPersonalWordLeavesThePersonalDictionary) {
  enchant_dict_add(dict_, "Zorblax", -1);
  enchant_dict_add(dict_, "Quuxly", -1);
  ASSERT_EQ(PersonalWords(Personal(".udt")), (std::vector<std::string>{"Quuxly", "Zorblax"}));
  enchant_dict_remove(dict_, "Zorblax", -1);
  EXPECT_EQ(Check("Zorblax"), 1);
  EXPECT_EQ(PersonalWords(Personal(".udt")), std::vector<std::string>{"Quuxly"});
  Reopen();
  EXPECT_EQ(Check("Zorblax"), 1);
  EXPECT_EQ(Check("Quuxly"), 0);
}

TEST_F(EnchantDictTest, StoredReplacementsComeFirstForTheirWordThisSession) {
  const std::vector<std::string> before = Suggest("teh");
  ASSERT_GT(before.size(), 2u);
  const std::string chosen = before.back();
  enchant_dict_store_replacement(dict_, "teh", -1, chosen.c_str(), -1);
  std::vector<std::string> after = Suggest("teh");
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), chosen);
  EXPECT_EQ(std::count(after.begin(), after.end(), chosen), 1);
  EXPECT_EQ(after.size(), before.size());
  // The latest choice goes first; other words keep their own suggestions.
  enchant_dict_store_replacement(dict_, "teh", -1, "ten", -1);
  after = Suggest("teh");
  ASSERT_GT(after.size(), 1u);
  EXPECT_EQ(after[0], "ten");
  EXPECT_EQ(after[1], chosen);
  EXPECT_EQ(Suggest("wrld"), Suggest("wrld"));
  EXPECT_NE(Suggest("wrld").front(), "ten");
  Reopen();
  EXPECT_EQ(Suggest("teh"), before);
}

TEST_F(EnchantDictTest, ClientsCutWordsAtWhatTheDictionariesHold) {
  EXPECT_STREQ(enchant_dict_get_extra_word_characters(dict_), "'\u2019");
  struct Case {
    char32_t ch;
    int start, inside, end;
  } cases[] = {
      {U'a', 1, 1, 1},  {U'\u00e9', 1, 1, 1}, {U'\u0142', 1, 1, 1}, {U'7', 1, 1, 1},
      {U'\'', 0, 1, 0}, {U'\u2019', 0, 1, 0}, {U'-', 0, 0, 0},      {U'.', 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(enchant_dict_is_word_character(dict_, c.ch, 0), c.start) << std::uint32_t(c.ch);
    EXPECT_EQ(enchant_dict_is_word_character(dict_, c.ch, 1), c.inside) << std::uint32_t(c.ch);
    EXPECT_EQ(enchant_dict_is_word_character(dict_, c.ch, 2), c.end) << std::uint32_t(c.ch);
  }
}

// A client that keeps hyphenated words whole (gspell does) gets them checked part by part.
TEST_F(EnchantDictTest, AHyphenatedWordPassesWhenEachPartDoes) {
  const std::pair<const char*, int> cases[] = {
      {"well-known", 0}, {"state-of-the-art", 0}, {"well-knwon", 1}, {"well-", 1},
      {"-known", 1},     {"well--known", 1},      {"-", 1},
  };
  for (auto [word, verdict] : cases) EXPECT_EQ(Check(word), verdict) << word;
  enchant_dict_remove(dict_, "known", -1);
  EXPECT_EQ(Check("well-known"), 1);  // a part the user removed fails the whole word
}

// What a GTK program's language menu shows (gedit through gspell): every dictionary the
// broker lists, and each served by lxpack.
TEST_F(EnchantDictTest, TheBrokerListsAndServesTheOtherLanguages) {
  std::vector<std::string> lxpack_tags;
  enchant_broker_list_dicts(
      broker_,
      [](const char* const tag, const char* const provider, const char* const, const char* const, void* data) {
        if (std::string(provider) == "lxpack") static_cast<std::vector<std::string>*>(data)->push_back(tag);
      },
      &lxpack_tags);
  EXPECT_NE(std::find(lxpack_tags.begin(), lxpack_tags.end(), "en_US"), lxpack_tags.end());
  const char* data = getenv("LXPACK_DATA_DIR");
  ASSERT_NE(data, nullptr);
  struct Language {
    const char* tag;
    const char* word;
    const char* misspelt;
  } languages[] = {
      {"de_DE", "Paketverwaltung", "Paketverwaltnug"},
      {"fr_FR", "l'\u00e9tat", "\u00e9tatt"},
      {"es_ES", "peri\u00f3dico", "peri\u00f3dicco"},
  };
  int served = 0;
  for (const Language& l : languages) {
    if (!fs::exists(fs::path(data) / (std::string(l.tag) + ".dct"))) continue;  // its word list is not installed
    ++served;
    EXPECT_NE(std::find(lxpack_tags.begin(), lxpack_tags.end(), l.tag), lxpack_tags.end()) << l.tag;
    EXPECT_EQ(enchant_broker_dict_exists(broker_, l.tag), 1) << l.tag;
    EnchantDict* d = enchant_broker_request_dict(broker_, l.tag);
    ASSERT_NE(d, nullptr) << l.tag;
    EXPECT_STREQ(enchant_dict_get_extra_word_characters(d), "'\u2019");
    EnchantDictDescribeFn describe = [](const char* const, const char* const provider, const char* const,
                                        const char* const, void* out) { *static_cast<std::string*>(out) = provider; };
    std::string provider;
    enchant_dict_describe(d, describe, &provider);
    EXPECT_EQ(provider, "lxpack") << l.tag;
    EXPECT_EQ(enchant_dict_check(d, l.word, -1), 0) << l.tag << ": " << l.word;
    EXPECT_EQ(enchant_dict_check(d, l.misspelt, -1), 1) << l.tag << ": " << l.misspelt;
    enchant_broker_free_dict(broker_, d);
  }
  if (!served) GTEST_SKIP() << "no German, French or Spanish dictionary was built";
}

}  // namespace
