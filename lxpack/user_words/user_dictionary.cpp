#include "lxpack/user_words/user_dictionary.h"

#include "host/core/application.h"
#include "host/core/code_page.h"
#include "host/core/files.h"
#include "lxpack/config/config_ini.h"

namespace lx {

namespace {
constexpr std::string_view kPairMark = "@@@";

// Fills a sorted list in one go: adding to it entry by entry would cost quadratic time.
void fill_sorted(TStringList& list, const TStringList& from) {
  list.SetSorted(false);
  list.Clear();
  for (int i = 0; i < from.Count(); ++i) list.Add(from[i]);
  list.SetSorted(true);
}
}  // namespace

TUserDictionary::TUserDictionary(std::string file_name) : FileName(std::move(file_name)) {
  AddedWords.Duplicates = TDuplicates::dupAccept;
  AddedWords.SetSorted(true);
  PlainList = AnsiSameText(ExtractFileExt(FileName), ".dic");
  Load();
}

TUserDictionary::~TUserDictionary() {
  Application().report_failure([this] { Unload(); });
}

void TUserDictionary::Load() {
  if (Loaded) {
    Modified = false;
    return;
  }
  if (!FileExists(FileName)) {
    Loaded = true;
    Modified = false;
    return;
  }
  if (PlainList) {
    // Word lists are UTF-8 (the usual kind here) or 8-bit text; UTF-8 is converted.
    const std::string bytes = ReadFileBytes(FileName);
    TStringList lines;
    lines.SetText(DetectTextEncoding(bytes) == TextEncoding::Cp1252 ? bytes
                                                                    : Utf8ToCp1252OrUnmapped(WithoutUtf8Mark(bytes)));
    fill_sorted(AddedWords, lines);
    return;  // stays unloaded: every Load reads the list again
  }
  TEnhancedINI ini(FileName);
  TStringList added, pairs;
  ini.ReadStringSection("Added", "IGN", added);
  ini.ReadStringSection("Auto Correct", "AC", pairs);
  fill_sorted(AddedWords, added);
  AutoCorrectWords.Clear();
  AutoCorrectReplacements.Clear();
  unpaired_.Clear();
  for (int i = 0; i < pairs.Count(); ++i) {
    const std::string& entry = pairs[i];
    const std::size_t mark = entry.find(kPairMark);
    if (mark == std::string::npos) {
      unpaired_.Add(entry);
      continue;
    }
    AutoCorrectWords.Add(entry.substr(0, mark));
    AutoCorrectReplacements.Add(entry.substr(mark + kPairMark.size()));
  }
  Loaded = true;
  Modified = false;
}

void TUserDictionary::Unload() {
  if (Loaded && Modified) writedict();
  AddedWords.Clear();
  AutoCorrectWords.Clear();
  AutoCorrectReplacements.Clear();
  unpaired_.Clear();
  Modified = false;
  Loaded = false;
}

void TUserDictionary::writedict() {
  if (PlainList) return;
  TStringList pairs;
  for (int i = 0; i < AutoCorrectWords.Count(); ++i)
    pairs.Add(AutoCorrectWords[i] + std::string(kPairMark) + AutoCorrectReplacements[i]);
  for (int i = 0; i < unpaired_.Count(); ++i) pairs.Add(unpaired_[i]);
  TEnhancedINI ini(FileName);
  TIniFile::Batch batch(ini);  // both lists land in one replacement of the file
  ini.WriteStringSection("Added", "IGN", AddedWords);
  ini.WriteStringSection("Auto Correct", "AC", pairs);
  batch.commit();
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
  return i >= 0 && i < AutoCorrectReplacements.Count() ? AutoCorrectReplacements[i] : std::string();
}

}  // namespace lx
