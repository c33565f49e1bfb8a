/*
 * Stores lists, points and rectangles in an INI section as flat keys and reads them back. A string
 * list is a NAME_ListCount key plus NAME_0, NAME_1 and so on; a point is NAME_PX and NAME_PY, and
 * a rectangle is the two points NAME_TL and NAME_BR. Dictionary lists prefix the name with U_, M_
 * or MU_ and store each file name behind a T or F activity flag. Writes of several keys run in a
 * Batch that is committed at the end.
 */
#include "lxpack/config/config_ini.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

#include "host/core/code_page.h"
#include "host/core/files.h"
#include "host/core/string_list.h"
#include "lxpack/config/configuration.h"

namespace lx {

namespace {
std::string count_key(std::string_view name) { return std::string(name) + "_ListCount"; }
std::string entry_key(std::string_view name, int i) { return std::string(name) + "_" + std::to_string(i); }

// The index of a lower-cased key spelled as entry_key spells it under prefix ("name_"),
// or -1: decimal digits without a leading zero, within the range of an int.
int list_index(std::string_view key, std::string_view prefix) {
  // A key that does not start with the prefix, or is the prefix alone, is rejected; under
  // "u_dct_", "u_dct_12" gives 12, while "u_dct_012" and "u_dct_1a" give -1.
  if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return -1;
  const std::string_view digits = key.substr(prefix.size());
  if (digits.size() > 1 && digits[0] == '0') return -1;
  long long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    // The check runs after every digit, so the long long never holds more than one digit past int
    // range; "u_dct_99999999999" stops at the tenth digit with -1.
    if (value > std::numeric_limits<int>::max()) return -1;
  }
  return int(value);
}
}  // namespace

void TEnhancedINI::ReadStringSection(std::string_view section, std::string_view name, TStringList& list) const {
  // The entries are the keys name_0 ... name_(count - 1) that the section holds, in index
  // order; missing ones are skipped. Walking the section's keys instead of the indices
  // keeps a damaged count (2147483647, say) from costing anything, and one pass over the
  // section keeps long lists linear.
  const int count = ReadInteger(section, count_key(name), 0);
  // Keys are compared lower-cased, so the prefix is lower-cased too and the case of a key in the
  // file does not matter.
  const std::string prefix = AnsiLowerCase(name) + "_";
  TStringList lines;
  ReadSectionValues(section, lines);
  std::vector<std::pair<int, std::string>> entries;
  std::unordered_set<int> taken;  // the first line of a key counts, as for a single read
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    const std::size_t eq = line.find('=');
    // With no '=' in the line, eq is npos and substr takes the whole line as the key; such a line
    // can still claim its index in taken but adds no entry.
    const int index = list_index(AnsiLowerCase(std::string_view(line).substr(0, eq)), prefix);
    // An index at or past the stored count is a leftover key from a longer earlier list and is
    // dropped; for a repeated index only the first line counts.
    if (index < 0 || index >= count || !taken.insert(index).second) continue;
    // Only a value of at least one character is kept, so "u_dct_1=" claims index 1 but adds
    // nothing.
    if (eq != std::string::npos && eq + 1 < line.size()) entries.emplace_back(index, line.substr(eq + 1));
  }
  // Keys may sit in any order in the section; sorting by index restores list order, so keys read
  // as _2 then _0 come out as entries 0 and 2.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& entry : entries) list.Add(std::move(entry.second));
}

void TEnhancedINI::WriteStringSection(std::string_view section, std::string_view name, const TStringList& list) {
  Batch batch(*this);
  WriteInteger(section, count_key(name), list.Count());
  for (int i = 0; i < list.Count(); ++i) WriteString(section, entry_key(name, i), list[i]);
  batch.commit();
}

void TEnhancedINI::ReadPoint(std::string_view section, std::string_view name, TPoint& point) const {
  point.X = ReadInteger(section, std::string(name) + "_PX", 0);
  point.Y = ReadInteger(section, std::string(name) + "_PY", 0);
}

void TEnhancedINI::WritePoint(std::string_view section, std::string_view name, TPoint point) {
  Batch batch(*this);
  WriteInteger(section, std::string(name) + "_PX", point.X);
  WriteInteger(section, std::string(name) + "_PY", point.Y);
  batch.commit();
}

void TEnhancedINI::ReadRect(std::string_view section, std::string_view name, TRect& rect) const {
  TPoint tl, br;
  ReadPoint(section, std::string(name) + "_TL", tl);
  ReadPoint(section, std::string(name) + "_BR", br);
  rect = TRect{tl.X, tl.Y, br.X, br.Y};
}

void TEnhancedINI::WriteRect(std::string_view section, std::string_view name, const TRect& rect) {
  Batch batch(*this);
  WritePoint(section, std::string(name) + "_TL", TPoint{rect.Left, rect.Top});
  WritePoint(section, std::string(name) + "_BR", TPoint{rect.Right, rect.Bottom});
  batch.commit();
}

void TEnhancedINI::ReadUserList(std::string_view section, std::string_view name,
                                std::vector<std::unique_ptr<TUser>>& list) const {
  TStringList values;
  ReadStringSection(section, "U_" + std::string(name), values);
  for (int i = 0; i < values.Count(); ++i) {
    // Each value is a one-character flag followed by the file name, and only 'T' means active;
    // ReadStringSection yields only non-empty values, so values[i][0] exists.
    auto user = std::make_unique<TUser>(values[i].substr(1));
    user->Active = values[i][0] == 'T';
    list.push_back(std::move(user));
  }
}

namespace {
template <typename T>
TStringList flagged_names(const std::vector<std::unique_ptr<T>>& list) {
  TStringList values;
  for (const auto& u : list) values.Add((u->Active ? "T" : "F") + u->FileName);
  return values;
}
}  // namespace

void TEnhancedINI::WriteUserList(std::string_view section, std::string_view name,
                                 const std::vector<std::unique_ptr<TUser>>& list) {
  WriteStringSection(section, "U_" + std::string(name), flagged_names(list));
}

void TEnhancedINI::WriteUserList(std::string_view section, std::string_view name,
                                 const std::vector<std::unique_ptr<TMain>>& list) {
  WriteStringSection(section, "U_" + std::string(name), flagged_names(list));
}

void TEnhancedINI::ReadMainList(std::string_view section, std::string_view name,
                                std::vector<std::unique_ptr<TMain>>& list) const {
  TStringList titles;
  ReadStringSection(section, "M_" + std::string(name), titles);
  std::vector<std::unique_ptr<TUser>> users;
  ReadUserList(section, "MU_" + std::string(name), users);
  for (std::size_t i = 0; i < users.size(); ++i) {
    // Users and titles are paired by position, and the MU_ list sets how many entries there are; a
    // missing title is read from the file's header if the file exists.
    auto main = std::make_unique<TMain>(users[i]->FileName);
    const bool present = FileExists(main->FileName);
    // A dictionary whose file is gone loads as inactive, even if it was saved active.
    main->Active = users[i]->Active && present;
    if (int(i) < titles.Count())
      main->Title = titles[int(i)];
    else if (present)
      main->ReadTitle();
    list.push_back(std::move(main));
  }
}

void TEnhancedINI::WriteMainList(std::string_view section, std::string_view name,
                                 const std::vector<std::unique_ptr<TMain>>& list) {
  Batch batch(*this);
  // The ID key marks the section as a dictionary configuration; DictSectionExists tests for it.
  WriteBool(section, "ID", true);
  WriteUserList(section, "MU_" + std::string(name), list);
  TStringList titles;
  for (const auto& m : list) titles.Add(m->Title);
  WriteStringSection(section, "M_" + std::string(name), titles);
  batch.commit();
}

bool TEnhancedINI::DictSectionExists(std::string_view section) const { return ReadBool(section, "ID", false); }

}  // namespace lx
