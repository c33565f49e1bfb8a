#include "lxpack/config/config_ini.h"

#include <unordered_map>

#include "host/core/code_page.h"
#include "host/core/files.h"
#include "host/core/string_list.h"
#include "lxpack/config/configuration.h"

namespace lx {

namespace {
std::string count_key(std::string_view name) { return std::string(name) + "_ListCount"; }
std::string entry_key(std::string_view name, int i) { return std::string(name) + "_" + std::to_string(i); }
}  // namespace

void TEnhancedINI::ReadStringSection(std::string_view section, std::string_view name, TStringList& list) const {
  // One pass over the section instead of one search per entry: lists can be long.
  TStringList lines;
  ReadSectionValues(section, lines);
  std::unordered_map<std::string, std::string> values;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    const std::size_t eq = line.find('=');
    values.try_emplace(AnsiLowerCase(line.substr(0, eq)), eq == std::string::npos ? "" : line.substr(eq + 1));
  }
  const int count = ReadInteger(section, count_key(name), 0);
  for (int i = 0; i < count; ++i) {
    const auto it = values.find(AnsiLowerCase(entry_key(name, i)));
    if (it != values.end() && !it->second.empty()) list.Add(it->second);
  }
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
    auto main = std::make_unique<TMain>(users[i]->FileName);
    const bool present = FileExists(main->FileName);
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
  WriteBool(section, "ID", true);
  WriteUserList(section, "MU_" + std::string(name), list);
  TStringList titles;
  for (const auto& m : list) titles.Add(m->Title);
  WriteStringSection(section, "M_" + std::string(name), titles);
  batch.commit();
}

bool TEnhancedINI::DictSectionExists(std::string_view section) const { return ReadBool(section, "ID", false); }

}  // namespace lx
