/*
 * Holds one language's name and its caption list, plus a set of such modules that persists through
 * the host's stored-form streaming. A module travels as text-file lines, with the name first and
 * then each caption. In a stored form it travels as a string sequence closed by a marker string.
 * The set writes its module count under one property and the modules under a second, and reading
 * the modules uses the count read before it.
 */
#include "lxpack/lang/language_module.h"

#include "host/core/files.h"
#include "host/core/stored_forms.h"

namespace lx {

namespace {
// Ends each module inside the stored list of modules.
constexpr const char* kModuleEnd = "@@@";
}  // namespace

// Copies every other character unchanged, so the reserve is only a lower bound: each backslash
// grows the text by one, and "a\b" (3 characters) becomes "a", CR, LF, "b".
std::string SplitLines(std::string_view S) {
  std::string out;
  out.reserve(S.size());
  for (char c : S) {
    if (c == '\\')
      out += "\r\n";
    else
      out += c;
  }
  return out;
}

TLanguageModule::TLanguageModule() {
  for (int i = 0; i < kCaptionCount; ++i) Captions.Add("");
}

void TLanguageModule::English() {
  Captions.Clear();
  for (const char* text : kEnglishCaptions) Captions.Add(text);
}

void TLanguageModule::SaveToFile(const std::string& FileName) {
  // An empty name writes nothing and raises no error.
  if (FileName.empty()) return;
  TStringList lines;
  lines.Add(LanguageName);
  lines.AddStrings(Captions);
  lines.SaveToFile(FileName);
}

void TLanguageModule::LoadFromFile(const std::string& FileName) {
  if (!FileExists(FileName)) return;
  TStringList lines;
  lines.LoadFromFile(FileName);
  Captions.Assign(lines);
  LanguageName = Captions[0];  // an empty file: the list index error, as for any missing line
  Captions.Delete(0);
}

void TLanguageModule::WriteData(TWriter& Writer) const {
  Writer.WriteString(LanguageName);
  for (int i = 0; i < Captions.Count(); ++i) Writer.WriteString(Captions[i]);
  Writer.WriteString(kModuleEnd);
}

void TLanguageModule::ReadData(TReader& Reader) {
  Captions.Clear();
  LanguageName = Reader.ReadString();
  // last starts as the name, so a name equal to the marker reads no captions. Otherwise strings
  // are read until the marker or the end of the list, and the marker itself is added to Captions
  // and removed below.
  for (std::string last = LanguageName; !Reader.EndOfList() && last != kModuleEnd;) {
    last = Reader.ReadString();
    Captions.Add(last);
  }
  if (Captions.Count() > 0 && Captions[Captions.Count() - 1] == kModuleEnd) Captions.Delete(Captions.Count() - 1);
}

TLanguages::TLanguages() {
  auto english = std::make_unique<TLanguageModule>();
  english->English();
  english->LanguageName = "English (US)";
  Modules.push_back(std::move(english));
}

void TLanguages::DefineProperties(TFiler& Filer) {
  TPersistent::DefineProperties(Filer);
  // ReadData reads StoredCount modules, so it relies on the count property having been read first.
  Filer.DefineProperty(
      "LangCount", [this](TReader& r) { ReadCount(r); }, [this](TWriter& w) { WriteCount(w); }, true);
  Filer.DefineProperty(
      "Lang", [this](TReader& r) { ReadData(r); }, [this](TWriter& w) { WriteData(w); }, true);
}

void TLanguages::Assign(const TPersistent& Source) {
  const auto* other = dynamic_cast<const TLanguages*>(&Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  // A self-assignment returns here because clearing Modules first would destroy the very modules
  // about to be copied.
  if (other == this) return;
  Modules.clear();
  for (const auto& m : other->Modules) {
    auto copy = std::make_unique<TLanguageModule>();
    copy->LanguageName = m->LanguageName;
    copy->Captions.Assign(m->Captions);
    Modules.push_back(std::move(copy));
  }
}

void TLanguages::WriteCount(TWriter& Writer) const { Writer.WriteInteger(std::int64_t(Modules.size())); }

void TLanguages::ReadCount(TReader& Reader) { StoredCount = Reader.ReadInteger(); }

void TLanguages::WriteData(TWriter& Writer) const {
  Writer.WriteListBegin();
  for (const auto& m : Modules) m->WriteData(Writer);
  Writer.WriteListEnd();
}

void TLanguages::ReadData(TReader& Reader) {
  Modules.clear();
  Reader.ReadListBegin();
  // Exactly StoredCount modules are read between the list markers.
  for (int i = 0; i < StoredCount; ++i) {
    auto m = std::make_unique<TLanguageModule>();
    m->ReadData(Reader);
    Modules.push_back(std::move(m));
  }
  Reader.ReadListEnd();
}

}  // namespace lx
