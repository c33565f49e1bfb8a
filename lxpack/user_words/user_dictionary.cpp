/*
 * Keeps a user's added words and auto-correct pairs, loaded from an INI file or, for a .dic name,
 * from a plain word list that is only read and never written. Load fills the lists and records a
 * snapshot of what the file held. Ignore, AutoCorrect and their removals change only the lists in
 * memory. Unload, which the destructor also runs, writes them back when the object was loaded and
 * modified. Writing rereads the file inside a batch, merges changes made there since the snapshot
 * with this object's own changes against that snapshot, then stores both sections and takes a new
 * snapshot.
 */
#include "lxpack/user_words/user_dictionary.h"

#include <algorithm>
#include <map>
#include <set>

#include "host/core/application.h"
#include "host/core/code_page.h"
#include "host/core/files.h"
#include "lxpack/config/config_ini.h"

namespace lx {

namespace {
// Separates a word from its replacement in a stored auto-correct entry, as in teh@@@the; an entry
// without it is kept unpaired and written back unchanged.
constexpr std::string_view kPairMark = "@@@";

// Fills a sorted list in one go: adding to it entry by entry would cost quadratic time.
void fill_sorted(TStringList& list, const std::vector<std::string>& from) {
  list.SetSorted(false);
  list.Clear();
  for (const std::string& s : from) list.Add(s);
  list.SetSorted(true);
}
}  // namespace

TUserDictionary::TUserDictionary(std::string file_name) : FileName(std::move(file_name)) {
  // Duplicates are accepted, so a word ignored twice is held twice, and the merge compares these
  // counts.
  AddedWords.Duplicates = TDuplicates::dupAccept;
  AddedWords.SetSorted(true);
  PlainList = AnsiSameText(ExtractFileExt(FileName), ".dic");
  Load();
}

TUserDictionary::~TUserDictionary() {
  Application().report_failure([this] { Unload(); });
}

void TUserDictionary::Load() {
  // A second Load on a loaded object rereads nothing; it clears Modified, so changes made before
  // it are not written by Unload.
  if (Loaded) {
    Modified = false;
    return;
  }
  // A missing file leaves the lists as they are and records them as the saved state, so the first
  // write finds no outside change to merge.
  if (!FileExists(FileName)) {
    remember_saved();
    Loaded = true;
    Modified = false;
    return;
  }
  if (PlainList) {
    // Word lists are UTF-8 (the usual kind here) or 8-bit text; UTF-8 is converted.
    const std::string bytes = ReadFileBytes(FileName);
    TStringList lines;
    // Text not detected as CP-1252 is taken as UTF-8: its byte-order mark is dropped and it is
    // converted.
    lines.SetText(DetectTextEncoding(bytes) == TextEncoding::Cp1252 ? bytes
                                                                    : Utf8ToCp1252OrUnmapped(WithoutUtf8Mark(bytes)));
    fill_sorted(AddedWords, lines.ToVector());
    return;  // stays unloaded: every Load reads the list again
  }
  TEnhancedINI ini(FileName);
  adopt(read_file_lists(ini));
  Loaded = true;
  Modified = false;
}

TUserDictionary::FileLists TUserDictionary::read_file_lists(TEnhancedINI& ini) {
  TStringList added, entries;
  ini.ReadStringSection("Added", "IGN", added);
  ini.ReadStringSection("Auto Correct", "AC", entries);
  FileLists lists;
  lists.words = added.ToVector();
  for (int i = 0; i < entries.Count(); ++i) {
    const std::string& entry = entries[i];
    const std::size_t mark = entry.find(kPairMark);
    if (mark == std::string::npos)
      lists.unpaired.Add(entry);
    else
      lists.pairs.emplace_back(entry.substr(0, mark), entry.substr(mark + kPairMark.size()));
  }
  return lists;
}

void TUserDictionary::adopt(const FileLists& lists) {
  fill_sorted(AddedWords, lists.words);
  AutoCorrectWords.Clear();
  AutoCorrectReplacements.Clear();
  // Replacements sit in a list parallel to AutoCorrectWords, index for index.
  for (const auto& [w, r] : lists.pairs) {
    AutoCorrectWords.Add(w);
    AutoCorrectReplacements.Add(r);
  }
  unpaired_ = lists.unpaired;
  saved_words_ = lists.words;  // in the file's order, to compare with the file's next reading
  saved_pairs_ = lists.pairs;
}

TUserDictionary::Pairs TUserDictionary::pairs() const {
  Pairs out;
  // Stops at the shorter of the two parallel lists.
  for (int i = 0; i < AutoCorrectWords.Count() && i < AutoCorrectReplacements.Count(); ++i)
    out.emplace_back(AutoCorrectWords[i], AutoCorrectReplacements[i]);
  return out;
}

void TUserDictionary::remember_saved() {
  saved_words_ = AddedWords.ToVector();
  saved_pairs_ = pairs();
}

void TUserDictionary::Unload() {
  // Only a loaded and modified dictionary is written; the cleared lists then become the saved
  // state.
  if (Loaded && Modified) writedict();
  AddedWords.Clear();
  AutoCorrectWords.Clear();
  AutoCorrectReplacements.Clear();
  unpaired_.Clear();
  remember_saved();
  Modified = false;
  Loaded = false;
}

void TUserDictionary::writedict() {
  if (PlainList) return;
  TEnhancedINI ini(FileName);
  TIniFile::Batch batch(ini);  // locked and read afresh; both lists land in one replacement
  merge_file_changes(ini);
  TStringList stored_pairs;
  for (const auto& [w, r] : pairs()) stored_pairs.Add(w + std::string(kPairMark) + r);
  for (int i = 0; i < unpaired_.Count(); ++i) stored_pairs.Add(unpaired_[i]);
  ini.WriteStringSection("Added", "IGN", AddedWords);
  ini.WriteStringSection("Auto Correct", "AC", stored_pairs);
  batch.commit();
  remember_saved();
}

// When another program saved the file since this object last read or wrote it, takes
// the file's lists and applies to them what this object changed meanwhile: words by
// their exact spelling and count, pairs by word. A file nobody else touched leaves the
// lists as they are.
void TUserDictionary::merge_file_changes(TEnhancedINI& ini) {
  FileLists file = read_file_lists(ini);
  // When the file still matches the snapshot, this object's lists are written over it as they are.
  if (file.words == saved_words_ && file.pairs == saved_pairs_) return;
  const std::vector<std::string> words = AddedWords.ToVector();
  const std::multiset<std::string> before(saved_words_.begin(), saved_words_.end()), now(words.begin(), words.end());
  std::multiset<std::string> merged(file.words.begin(), file.words.end());
  // Each word now held more often than at the snapshot is added until merged has the current
  // count; then each copy the object lost is removed once. Example: snapshot {a,a}, now {a}, file
  // {a,a,b}: nothing is added and one a is removed, giving {a,b}.
  for (auto w = now.begin(); w != now.end(); w = now.upper_bound(*w))
    if (now.count(*w) > before.count(*w))
      for (std::size_t have = merged.count(*w); have < now.count(*w); ++have) merged.insert(*w);
  for (auto w = before.begin(); w != before.end(); w = before.upper_bound(*w))
    for (std::size_t gone = before.count(*w) - std::min(before.count(*w), now.count(*w)); gone > 0; --gone)
      if (const auto at = merged.find(*w); at != merged.end()) merged.erase(at);
  file.words.assign(merged.begin(), merged.end());

  const Pairs own = pairs();
  const std::map<std::string, std::string> pairs_before(saved_pairs_.begin(), saved_pairs_.end()),
      pairs_now(own.begin(), own.end());
  // File pairs are matched by word in any letter case, while pairs_before and pairs_now are keyed
  // by exact spelling.
  const auto at = [&file](const std::string& w) {
    return std::find_if(file.pairs.begin(), file.pairs.end(), [&](const auto& p) { return AnsiSameText(p.first, w); });
  };
  // A pair that is new or whose replacement changed since the snapshot overwrites the file's pair
  // for that word or is appended; a pair this object dropped is then erased from the file's list.
  for (const auto& [w, r] : pairs_now)
    if (auto it = pairs_before.find(w); it == pairs_before.end() || it->second != r) {
      if (const auto p = at(w); p != file.pairs.end())
        p->second = r;
      else
        file.pairs.emplace_back(w, r);
    }
  for (const auto& [w, r] : pairs_before)
    if (!pairs_now.count(w))
      if (const auto p = at(w); p != file.pairs.end()) file.pairs.erase(p);
  // The merged lists become both the current lists and the snapshot.
  adopt(file);
}

void TUserDictionary::Ignore(std::string_view Word) {
  if (PlainList) return;
  Modified = true;
  AddedWords.Add(std::string(Word));
}

void TUserDictionary::AutoCorrect(std::string_view Word, std::string_view Replacement) {
  if (PlainList) return;
  Modified = true;
  const int i = AutoCorrectWords.IndexOf(Word);
  // An existing word keeps its position; only its replacement changes.
  if (i >= 0) {
    AutoCorrectReplacements.Put(i, std::string(Replacement));
  } else {
    AutoCorrectWords.Add(std::string(Word));
    AutoCorrectReplacements.Add(std::string(Replacement));
  }
}

void TUserDictionary::RemoveIgnore(std::string_view Word) {
  if (PlainList) return;
  const int i = AddedWords.IndexOf(Word);
  if (i >= 0) AddedWords.Delete(i);
}

void TUserDictionary::RemoveAutoCorrect(std::string_view Word) {
  if (PlainList) return;
  const int i = AutoCorrectWords.IndexOf(Word);
  if (i < 0) return;
  AutoCorrectWords.Delete(i);
  AutoCorrectReplacements.Delete(i);
}

bool TUserDictionary::Exists(std::string_view Word) const {
  int index;
  return AddedWords.Find(Word, index);
}

std::string TUserDictionary::ReplaceWith(std::string_view Word) const {
  const int i = AutoCorrectWords.IndexOf(Word);
  // An index past the replacements list gives an empty string, as an unknown word does.
  return i >= 0 && i < AutoCorrectReplacements.Count() ? AutoCorrectReplacements[i] : std::string();
}

}  // namespace lx
