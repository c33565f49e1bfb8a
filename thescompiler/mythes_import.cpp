/*
 * Converts a MyThes thesaurus data file into the compiler's text source. ParseMythes reads the
 * encoding from the first line and groups meaning lines under their headword. It keeps single-word
 * synonyms converted to the code page and sorts them into four part-of-speech lists, placing
 * unlabelled meanings only after the whole file is read. ImportMythes can reorder entries by a
 * usage-count file or by their number of senses, and caps how many entries each word may link to.
 * It then searches for the largest leading run of entries the compiler can build within the file
 * format's limits and writes that run with SourceText.
 */
#include "thescompiler/mythes_import.h"

#include <algorithm>
#include <numeric>

#include "host/core/code_page.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "lxpack/thesaurus_file/thesaurus_file.h"
#include "thescompiler/thesaurus_compiler.h"

namespace lx::thesc {

namespace {

enum class Encoding { Utf8, Latin1, Cp1252 };

// The name is compared after dropping '-', '_', ' ' and '\r' and uppercasing ASCII letters, so
// "utf-8", "Utf_8" and "UTF8" all give Utf8; any other name throws.
Encoding encoding_of(std::string_view name) {
  std::string key;
  for (const char c : name)
    if (c != '-' && c != '_' && c != ' ' && c != '\r') key.push_back(char(c >= 'a' && c <= 'z' ? c - 32 : c));
  if (key == "UTF8") return Encoding::Utf8;
  if (key == "ISO88591" || key == "LATIN1") return Encoding::Latin1;
  if (key == "CP1252" || key == "WINDOWS1252") return Encoding::Cp1252;
  throw Exception("The MyThes file is in encoding \"" + std::string(name) +
                  "\", which cannot be read (UTF-8, ISO8859-1 and Windows-1252 can).");
}

// Text in the system's code page; false when it holds a character the code page lacks.
bool to_code_page(std::string_view s, Encoding enc, std::string& out) {
  if (enc == Encoding::Utf8) return Utf8ToCp1252(s, out);
  // 8-bit encodings are copied byte for byte; they differ only in the check below, where a Latin-1
  // byte from 0x80 to 0x9F makes the word unusable.
  out.assign(s);
  // Latin-1's C1 controls are printable characters in Windows-1252.
  return enc == Encoding::Cp1252 ||
         std::none_of(s.begin(), s.end(), [](char c) { return std::uint8_t(c) >= 0x80 && std::uint8_t(c) < 0xA0; });
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Always returns at least one part: "" gives {""}, and "a||b" gives {"a", "", "b"}.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (std::size_t i = 0;;) {
    const std::size_t end = s.find(sep, i);
    parts.push_back(s.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
    if (end == std::string_view::npos) return parts;
    i = end + 1;
  }
}

// Only these exact English labels match here; any other label goes to labelled_part_of_speech or
// to the "-" handling in ParseMythes.
int part_of_speech(std::string_view field) {
  if (field == "(noun)") return 0;
  if (field == "(verb)") return 1;
  if (field == "(adj)") return 2;
  if (field == "(adv)") return 3;
  return -1;
}

// A synonym as the source keeps it, or empty when it is left out.
std::string_view synonym(std::string_view item) {
  // For example, "quick (similar term)" gives "quick", while "x (antonym)" and "fast car" give
  // empty, the last for its space.
  if (ends_with(item, " (generic term)") || ends_with(item, " (antonym)")) return {};
  for (const std::string_view tag : {" (similar term)", " (related term)"})
    if (ends_with(item, tag)) item.remove_suffix(tag.size());
  if (item.empty() || item.find(' ') != std::string_view::npos) return {};
  return item;
}

// Other languages' thesauri: French names the part of speech in French, German and
// Spanish name none ("-"), and their items carry remarks in parentheses ("(ugs.)",
// "(Oberbegriff)").

// The part of speech a label of another language names; -1 for none.
int labelled_part_of_speech(std::string_view field) {
  const std::string label = AsciiLowerCase(field);
  static const std::pair<const char*, int> kLabels[] = {
      {"(nom)", 0},      {"(nomen)", 0},    {"(sustantivo)", 0}, {"(verbe)", 1},    {"(verbo)", 1}, {"(adjectif)", 2},
      {"(adjetivo)", 2}, {"(adjektiv)", 2}, {"(adverbe)", 3},    {"(adverbio)", 3}, {"(adverb)", 3}};
  for (const auto& [name, k] : kLabels)
    if (label == name) return k;
  return -1;
}

// The item without its remarks, or empty when it is left out: a generic term or an
// antonym, or more than one word.
std::string_view plain_synonym(std::string_view item) {
  // Remarks are stripped from the end one at a time, and a left-out remark at any depth drops the
  // whole item. "Auto (ugs.)" gives "Auto", while "Auto (ugs.) (Oberbegriff)" gives empty.
  while (ends_with(item, ")")) {
    const std::size_t open = item.rfind(" (");
    if (open == std::string_view::npos) break;
    // open + 2 skips " (", and the length leaves out those two characters and the closing ")".
    const std::string remark = AsciiLowerCase(item.substr(open + 2, item.size() - open - 3));
    for (const char* left_out : {"oberbegriff", "generic term", "antonym", "gegenteil", "antonyme"})
      if (remark == left_out) return {};
    item = item.substr(0, open);
  }
  // An item ending in ")" with no " (" before it keeps its parenthesis and is dropped here.
  if (item.empty() || item.find(' ') != std::string_view::npos || item.find('(') != std::string_view::npos) return {};
  return item;
}

bool ends_with_any(std::string_view w, std::initializer_list<std::string_view> tails) {
  return std::any_of(tails.begin(), tails.end(), [&](std::string_view t) { return ends_with(w, t); });
}

// What the forms of a meaning's words say of a meaning no label names: more than half
// capitalised (German nouns), mostly adverbs in -mente (Spanish), mostly infinitives
// (German -en, Spanish -ar/-er/-ir), or none of these.
enum FormClass { kCapitalised, kAdverbs, kInfinitives, kOther };

FormClass form_class(const std::vector<std::string>& words) {
  std::size_t capitals = 0, infinitives = 0, adverbs = 0;
  for (const std::string& w : words) {
    const auto first = std::uint8_t(w[0]);
    capitals += (first >= 'A' && first <= 'Z') || (first >= 0xC0 && first <= 0xDE && first != 0xD7);
    infinitives += ends_with_any(w, {"en", "ern", "eln", "ar", "er", "ir", "arse", "erse", "irse"});
    adverbs += ends_with(w, "mente");
  }
  // "Most" means strictly more than half: with 4 words 3 are needed, and 2 are not enough.
  const auto most = [&](std::size_t n) { return 2 * n > words.size(); };
  // An empty list counts as capitalised. Capitals are checked first, so a list that is both mostly
  // capitalised and mostly ending in -en is capitalised.
  if (words.empty() || most(capitals)) return kCapitalised;
  if (most(adverbs)) return kAdverbs;
  if (most(infinitives)) return kInfinitives;
  return kOther;
}

// Overrides nothing, so fits can run the compiler with no window or console attached.
class NullSink : public CompileSink {};

// Compiles the first n entries in memory; the thesaurus fits when nothing exceeds the
// file format's limits.
bool fits(const std::vector<SourceEntry>& entries, std::size_t n, std::uint32_t& nodes) {
  NullSink sink;
  ThesaurusCompiler c(sink);
  // The first n entries go through SourceText and are loaded back, so the test measures the same
  // text that ImportMythes writes.
  c.LoadSource(SourceText({entries.begin(), entries.begin() + std::ptrdiff_t(n)}, "fit test"));
  c.PrepareForWriting();
  nodes = c.NodeCount();
  return c.LimitExceeded().empty();
}

}  // namespace

std::vector<SourceEntry> ParseMythes(std::string_view dat) {
  // The trailing '\r' is stripped from each line, so CRLF and LF files read alike.
  std::vector<std::string_view> lines = split(dat, '\n');
  for (std::string_view& line : lines)
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (lines.empty()) return {};
  const Encoding enc = encoding_of(lines[0]);
  std::vector<SourceEntry> entries;
  // listed keys look like "0|house", so one word can appear once under each part of speech of an
  // entry.
  std::unordered_map<std::string, std::size_t> entry_of;      // topic -> position
  std::vector<std::unordered_map<std::string, bool>> listed;  // per entry: "k|word" taken
  SourceEntry* current = nullptr;
  std::size_t current_index = 0;
  // Meanings without a part of speech, placed once the whole file is read.
  struct Unlabelled {
    std::size_t entry;
    FormClass form;
    std::vector<std::string> words;
  };
  std::vector<Unlabelled> unlabelled;
  // Adds each word to list k of the entry unless that list already took it from an earlier
  // meaning; first occurrences keep their order.
  const auto take = [&](std::size_t entry, int k, const std::vector<std::string>& words) {
    for (const std::string& w : words)
      if (listed[entry].try_emplace(std::to_string(k) + "|" + w, true).second)
        entries[entry].lists[std::size_t(k)].push_back(w);
  };
  std::string converted;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) continue;
    // A meaning line starts with "(" (a label) or "-|" (no label); any other line is a headword
    // line.
    const bool meaning = line[0] == '(' || (line.size() > 1 && line[0] == '-' && line[1] == '|');
    if (!meaning) {  // "headword|count"
      // current is cleared first, so meanings under a rejected headword (empty, with a space, or
      // not convertible) are skipped by the !current check.
      current = nullptr;
      const std::string_view head = line.substr(0, line.find('|'));
      if (head.empty() || head.find(' ') != std::string_view::npos || !to_code_page(head, enc, converted)) continue;
      const std::string topic = AsciiLowerCase(converted);
      // Headwords equal after ASCII lowercasing merge into one entry, so "Bank" and "bank" share a
      // topic.
      const auto [it, added] = entry_of.try_emplace(topic, entries.size());
      if (added) {
        entries.push_back({topic, {}});
        listed.emplace_back();
      }
      current_index = it->second;
      // The pointer is taken after any push_back, which may move entries, and is used only until
      // the next headword line.
      current = &entries[current_index];
      continue;
    }
    if (!current) continue;
    const std::vector<std::string_view> fields = split(line, '|');
    int k = part_of_speech(fields[0]);
    std::vector<std::string> words;
    for (std::size_t f = 1; f < fields.size(); ++f) {
      // Items of an English-labelled meaning go through synonym and all others through
      // plain_synonym. Words equal to the topic ignoring ASCII case are dropped.
      const std::string_view item = k >= 0 ? synonym(fields[f]) : plain_synonym(fields[f]);
      if (item.empty() || !to_code_page(item, enc, converted) || AsciiLowerCase(converted) == current->topic) continue;
      words.push_back(converted);
    }
    // A "-" meaning waits in unlabelled with its form class, and counts as a sense even when none
    // of its words survived.
    if (k < 0 && fields[0] == "-") {
      unlabelled.push_back({current_index, form_class(words), std::move(words)});
      ++current->senses;
      continue;
    }
    if (k < 0) k = labelled_part_of_speech(fields[0]);
    // A label no table knows is skipped and not counted as a sense.
    if (k < 0) continue;
    ++current->senses;
    take(current_index, k, words);
  }
  // Meanings without a label: capitalised ones are nouns, and the others adjectives in a
  // thesaurus that capitalises nouns (German), else nouns (Spanish).
  const std::size_t capitalised = std::size_t(
      std::count_if(unlabelled.begin(), unlabelled.end(), [](const Unlabelled& u) { return u.form == kCapitalised; }));
  // If at least a fifth of the unlabelled meanings are capitalised, kOther meanings become
  // adjectives (2), else nouns (0). With 10 unlabelled meanings and 2 capitalised, 2 * 5 >= 10
  // picks adjectives.
  const int other = capitalised * 5 >= unlabelled.size() ? 2 : 0;
  for (const Unlabelled& u : unlabelled) {
    // Capitalised meanings become nouns, adverb meanings adverbs (3) and infinitive meanings verbs
    // (1); the -1 is never read, since kOther takes other.
    static const int kPart[] = {0, 3, 1, -1};
    const int k = u.form == kOther ? other : kPart[u.form];
    take(u.entry, k, u.words);
  }
  // Headwords whose synonyms were all dropped leave no entry.
  std::erase_if(entries, [](const SourceEntry& e) {
    return std::all_of(e.lists.begin(), e.lists.end(), [](const auto& l) { return l.empty(); });
  });
  return entries;
}

// Each line needs a '%' with a space somewhere after it. The lemma is the text before '%', with
// '_' turned into spaces and then lowercased, and the count is the digits after the last space. So
// "New_York%x 12" adds 12 to "new york". Other characters, such as a trailing '\r', are ignored,
// and counts for the same lemma add up.
std::unordered_map<std::string, std::uint64_t> ParseRanking(std::string_view cntlist) {
  std::unordered_map<std::string, std::uint64_t> counts;
  for (std::string_view line : split(cntlist, '\n')) {
    const std::size_t pct = line.find('%');
    const std::size_t last = line.find_last_of(' ');
    if (pct == std::string_view::npos || last == std::string_view::npos || last < pct) continue;
    std::uint64_t count = 0;
    for (const char c : line.substr(last + 1))
      if (c >= '0' && c <= '9') count = count * 10 + std::uint64_t(c - '0');
    std::string lemma(line.substr(0, pct));
    std::replace(lemma.begin(), lemma.end(), '_', ' ');
    counts[AsciiLowerCase(lemma)] += count;
  }
  return counts;
}

// The output is a title line, then for each entry its topic, a specifier line with its words for
// each non-empty part of speech, and a "#" line; every line ends in CRLF.
std::string SourceText(const std::vector<SourceEntry>& entries, std::string_view title) {
  static const char* const kSpecifiers[4] = {"*Part of speech:NOUN", "*Part of speech:VERB",
                                             "*Part of speech:ADJECTIVE", "*Part of speech:ADVERB"};
  std::string text(title);
  text += "\r\n";
  for (const SourceEntry& e : entries) {
    text += e.topic + "\r\n";
    for (std::size_t k = 0; k < 4; ++k) {
      if (e.lists[k].empty()) continue;
      text += kSpecifiers[k];
      text += "\r\n";
      for (const std::string& w : e.lists[k]) text += w + "\r\n";
    }
    text += "#\r\n";
  }
  return text;
}

ImportResult ImportMythes(const ImportOptions& options, const std::function<void(std::string_view)>& log) {
  ImportResult result;
  std::vector<SourceEntry> entries = ParseMythes(ReadFileBytes(options.dat_path));
  result.headwords = entries.size();
  if (!options.rank_path.empty()) {
    std::vector<std::uint64_t> rank(entries.size());
    if (options.rank_path == kRankBySenses) {
      for (std::size_t i = 0; i < entries.size(); ++i) rank[i] = entries[i].senses;
    } else {
      const auto counts = ParseRanking(ReadFileBytes(options.rank_path));
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto it = counts.find(entries[i].topic);
        rank[i] = it == counts.end() ? 0 : it->second;
        // ranked counts the entries found with a non-zero count.
        result.ranked += rank[i] > 0;
      }
    }
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // stable_sort on descending rank keeps file order among equal ranks, so unranked entries
    // follow the ranked ones in their original order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rank[a] > rank[b]; });
    std::vector<SourceEntry> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t i : order) sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
  }

  // A word's node carries one link per entry and part of speech it appears under.
  std::unordered_map<std::string, std::size_t> links;
  std::vector<SourceEntry> chosen;
  // At most max_entries entries are taken, and never more than kMaxEntries.
  const std::size_t wanted = std::min<std::size_t>(options.max_entries, thr::kMaxEntries);
  for (SourceEntry& e : entries) {
    if (chosen.size() >= wanted) break;
    // A topic already at kMaxLinks skips its entry whole. Otherwise, words at the limit are
    // removed from the lists, and they are counted in links_dropped only if the entry is kept.
    if (links[e.topic] >= thr::kMaxLinks) continue;
    std::size_t dropped = 0;
    for (auto& list : e.lists)
      std::erase_if(list, [&](const std::string& w) {
        const auto it = links.find(w);
        const bool full = it != links.end() && it->second >= thr::kMaxLinks;
        dropped += full;
        return full;
      });
    if (std::all_of(e.lists.begin(), e.lists.end(), [](const auto& l) { return l.empty(); })) continue;
    result.links_dropped += dropped;
    ++links[e.topic];
    for (const auto& list : e.lists)
      for (const std::string& w : list) ++links[w];
    chosen.push_back(std::move(e));
  }

  // Take as many entries as the node and link-data limits allow.
  std::size_t n = chosen.size();
  if (!fits(chosen, n, result.nodes)) {
    std::size_t good = 0, bad = n;
    while (bad - good > 1) {
      const std::size_t mid = good + (bad - good) / 2;
      std::uint32_t nodes = 0;
      (fits(chosen, mid, nodes) ? good : bad) = mid;
    }
    n = good;
    // Run once more at the final n so result.nodes holds that count's nodes, not those of the last
    // mid tried.
    fits(chosen, n, result.nodes);
  }
  chosen.resize(n);
  result.entries = n;
  WriteFileAtomically(options.out_path,
                      SourceText(chosen, "Thesaurus source converted from " + ExtractFileName(options.dat_path)));

  log("Headwords with single-word synonyms: " + std::to_string(result.headwords));
  if (!options.rank_path.empty()) log("Headwords with a usage count: " + std::to_string(result.ranked));
  log("Entries written: " + std::to_string(result.entries));
  log("Synonyms left out at the limit of " + std::to_string(thr::kMaxLinks) +
      " links per word: " + std::to_string(result.links_dropped));
  log("Nodes of the compiled thesaurus: " + std::to_string(result.nodes));
  return result;
}

}  // namespace lx::thesc
