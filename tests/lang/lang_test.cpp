/*
 * Checks language modules: the built-in English captions of a collection, the CRLF lines
 * SplitLines makes of long captions, the .lmd text files a module saves and loads, and a
 * collection streamed as an object property of its component. Each test builds its own modules.
 * The streaming test registers its holder class before any component is written or read.
 */
#include <gtest/gtest.h>

#include "../support/dict_fixture.h"
#include "host/core/errors.h"
#include "host/core/stored_forms.h"
#include "lxpack/lang/language_module.h"

namespace lx {
namespace {

using testing::ScratchDir;

TEST(Languages, StartWithEnglish) {
  TLanguages langs;
  ASSERT_EQ(langs.Modules.size(), 1u);
  const TLanguageModule& en = *langs.Modules[0];
  EXPECT_EQ(en.LanguageName, "English (US)");
  // English fills exactly 64 captions; index 2 is left empty, and the texts keep their ampersand,
  // semicolon and padding spaces as stored.
  ASSERT_EQ(en.Captions.Count(), 64);
  EXPECT_EQ(en.Captions[0], "Spell Check Complete");
  EXPECT_EQ(en.Captions[2], "");
  EXPECT_EQ(en.Captions[34], "Add Words &To;");
  EXPECT_EQ(en.Captions[35], " Ignore: ");
  EXPECT_EQ(en.Captions[63], "Exit without saving configuration?");
  // A module built alone has the 64 slots, all empty; English() fills them and leaves LanguageName
  // as it was set.
  TLanguageModule fresh;
  EXPECT_EQ(fresh.Captions.Count(), 64);
  EXPECT_EQ(fresh.Captions[0], "");
  fresh.LanguageName = "(new language)";
  fresh.English();
  EXPECT_EQ(fresh.LanguageName, "(new language)");
  EXPECT_EQ(fresh.Captions[21], "...");
}

TEST(Languages, SplitLines) {
  TLanguageModule en;
  en.English();
  // SplitLines yields CRLF-separated lines for captions 60 and 61, with a blank line before the
  // question in 60; text with nothing to split comes back unchanged.
  EXPECT_EQ(SplitLines(en.Captions[60]),
            "A main dictionary has yet to be\r\nset for this configuration.\r\n\r\nEdit configuration?");
  EXPECT_EQ(SplitLines(en.Captions[61]),
            "This dictionary file could not be\r\nlocated.  It needs to be moved\r\nto the specified directory or\r\n"
            "this entry should be removed.");
  EXPECT_EQ(SplitLines("no breaks"), "no breaks");
}

TEST(Languages, ModuleFiles) {
  ScratchDir dir;
  TLanguageModule en;
  en.English();
  en.LanguageName = "English (US)";
  en.SaveToFile(dir.file("en.lmd"));
  TStringList lines;
  lines.LoadFromFile(dir.file("en.lmd"));
  // The file holds the name on its first line and then one line per caption, so 65 lines with
  // caption 2 at index 3; the first 36 bytes are 14 for the name and its CRLF plus 22 for the
  // first caption.
  ASSERT_EQ(lines.Count(), 65);
  EXPECT_EQ(lines[0], "English (US)");
  EXPECT_EQ(lines[3], "");  // caption 2
  EXPECT_EQ(ReadFileBytes(dir.file("en.lmd")).substr(0, 36), "English (US)\r\nSpell Check Complete\r\n");

  TLanguageModule back;
  back.LoadFromFile(dir.file("en.lmd"));
  EXPECT_EQ(back.LanguageName, "English (US)");
  EXPECT_EQ(back.Captions.ToVector(), en.Captions.ToVector());

  // Loading takes as many captions as the file has lines after the name: nine here, not 64.
  WriteFileAtomically(dir.file("ten.lmd"), "Name\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
  back.LoadFromFile(dir.file("ten.lmd"));
  EXPECT_EQ(back.Captions.Count(), 9);
  // A missing file leaves the module as it was, so the name is still Name; an empty file throws
  // and leaves no captions.
  back.LoadFromFile(dir.file("missing.lmd"));  // nothing happens
  EXPECT_EQ(back.LanguageName, "Name");
  WriteFileAtomically(dir.file("empty.lmd"), "");
  EXPECT_THROW(back.LoadFromFile(dir.file("empty.lmd")), EStringListError);
  EXPECT_EQ(back.Captions.Count(), 0);
  back.SaveToFile("");  // no name: nothing written
}

// A component that stores a language collection, as the spell component does.
class LangHolder : public TComponent {
 public:
  using TComponent::TComponent;
  void declare_properties(PropertyList& props) override {
    TComponent::declare_properties(props);
    // Exposes langs as an object property named Languages, so streaming the holder writes and
    // reads the collection with it.
    props.of<LangHolder>().object("Languages", [](LangHolder& h) -> TPersistent* { return &h.langs; });
  }
  TLanguages langs;
};

TEST(Languages, StoredWithTheirComponent) {
  RegisterClass<LangHolder>("TLangHolder");
  LangHolder holder(nullptr);
  holder.SetName("Holder");
  holder.langs.Modules.push_back(std::make_unique<TLanguageModule>());
  holder.langs.Modules[1]->LanguageName = "Other";
  holder.langs.Modules[1]->Captions.Put(5, "Wechseln");
  const std::string text = ComponentToText(holder);

  LangHolder back(nullptr);
  back.langs.Modules[0]->LanguageName = "replaced";
  // Reading replaces the holder's modules with the stored ones: the renamed first module comes
  // back as English, and the second gets all 64 captions with only index 5 set.
  ComponentFromText(text, &back);
  ASSERT_EQ(back.langs.Modules.size(), 2u);
  EXPECT_EQ(back.langs.StoredCount, 2);
  EXPECT_EQ(back.langs.Modules[0]->LanguageName, "English (US)");
  EXPECT_EQ(back.langs.Modules[0]->Captions.ToVector(), holder.langs.Modules[0]->Captions.ToVector());
  EXPECT_EQ(back.langs.Modules[1]->LanguageName, "Other");
  EXPECT_EQ(back.langs.Modules[1]->Captions[5], "Wechseln");
  EXPECT_EQ(back.langs.Modules[1]->Captions.Count(), 64);

  // A count that disagrees with the list is the reader's error.
  std::string bad = text;
  // "LangCount = 2" is 13 characters, so the replace changes the count alone and leaves it one
  // more than the modules stored.
  const std::size_t at = bad.find("LangCount = 2");
  ASSERT_NE(at, std::string::npos) << text;
  bad.replace(at, 13, "LangCount = 3");
  LangHolder broken(nullptr);
  EXPECT_THROW(ComponentFromText(bad, &broken), EReadError);
}

}  // namespace
}  // namespace lx
