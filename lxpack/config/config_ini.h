// The INI file with the list layouts the configuration and user-dictionary files use:
// a string section (a count key and one numbered key per entry), points, rectangles,
// and lists of dictionary entries.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/geometry.h"
#include "host/core/ini_file.h"

namespace lx {

class TStringList;
class TUser;
class TMain;

class TEnhancedINI : public TIniFile {
 public:
  using TIniFile::TIniFile;

  // Appends the non-empty values of the list name in section to list.
  void ReadStringSection(std::string_view section, std::string_view name, TStringList& list) const;
  // Writes the count, then every entry; keys of a longer earlier list stay in the file.
  void WriteStringSection(std::string_view section, std::string_view name, const TStringList& list);
  void ReadPoint(std::string_view section, std::string_view name, TPoint& point) const;
  void WritePoint(std::string_view section, std::string_view name, TPoint point);
  void ReadRect(std::string_view section, std::string_view name, TRect& rect) const;
  void WriteRect(std::string_view section, std::string_view name, const TRect& rect);
  void ReadUserList(std::string_view section, std::string_view name, std::vector<std::unique_ptr<TUser>>& list) const;
  void WriteUserList(std::string_view section, std::string_view name, const std::vector<std::unique_ptr<TUser>>& list);
  void WriteUserList(std::string_view section, std::string_view name, const std::vector<std::unique_ptr<TMain>>& list);
  void ReadMainList(std::string_view section, std::string_view name, std::vector<std::unique_ptr<TMain>>& list) const;
  void WriteMainList(std::string_view section, std::string_view name, const std::vector<std::unique_ptr<TMain>>& list);
  bool DictSectionExists(std::string_view section) const;
};

}  // namespace lx
