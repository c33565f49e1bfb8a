// The platform's string list: strings with attached objects, compared without regard to
// letter case (Windows-1252 letters), optionally kept sorted.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lx {

class TStream;

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
 public:
  TStringList() = default;

  int Count() const { return int(items_.size()); }
  const std::string& operator[](int index) const { return items_[checked(index)].text; }
  const std::string& Strings(int index) const { return (*this)[index]; }
  void Put(int index, std::string s);
  void* Objects(int index) const { return items_[checked(index)].object; }
  void PutObject(int index, void* object) { items_[checked(index)].object = object; }

  // Appends (or, when sorted, inserts in order); returns the new position.
  int Add(std::string s) { return AddObject(std::move(s), nullptr); }
  int AddObject(std::string s, void* object);
  void Insert(int index, std::string s, void* object = nullptr);
  void Delete(int index);
  void Exchange(int a, int b);
  void Clear() { items_.clear(); }
  // Appends every entry of source with its object (in order, or sorted when this list is).
  void AddStrings(const TStringList& source);
  // Replaces the entries with those of source; this list keeps its own settings.
  void Assign(const TStringList& source);

  // Position of the first entry equal to s, or -1.
  int IndexOf(std::string_view s) const;
  int IndexOfObject(const void* object) const;
  // Binary search of a sorted list: true and the position of s, or false and where s
  // would be inserted.
  bool Find(std::string_view s, int& index) const;

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  void Sort();
  TDuplicates Duplicates = TDuplicates::dupIgnore;
  bool CaseSensitive() const { return case_sensitive_; }
  void SetCaseSensitive(bool value);

  int Compare(std::string_view a, std::string_view b) const;

  // Text with CR LF after every entry; reading accepts CR LF, CR or LF.
  std::string Text() const;
  void SetText(std::string_view text);
  void LoadFromFile(const std::string& file_name);
  void SaveToFile(const std::string& file_name) const;  // replaces the file atomically
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;

  std::vector<std::string> ToVector() const;

 private:
  struct Item {
    std::string text;
    void* object;
  };
  std::size_t checked(int index) const;

  std::vector<Item> items_;
  bool sorted_ = false;
  bool case_sensitive_ = false;
};

}  // namespace lx
