/*
 * Keeps strings with attached pointers in one vector of items, compared either exactly or through
 * AnsiCompareText. On a sorted list, Find's binary search decides where AddObject inserts and how
 * IndexOf looks up. Put and Insert, which could break the order, throw instead. Changing case
 * sensitivity re-sorts a sorted list. Text is joined with CR LF and split with ForEachLine.
 */
#include "host/core/string_list.h"

#include <algorithm>

#include "host/core/code_page.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/streams.h"
#include "host/core/text_functions.h"

namespace lx {

std::size_t TStringList::checked(int index) const { return checked_index<EStringListError>(index, Count()); }

int TStringList::Compare(std::string_view a, std::string_view b) const {
  if (case_sensitive_) return a.compare(b);
  return AnsiCompareText(a, b);
}

void TStringList::Put(int index, std::string s) {
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  items_[checked(index)].text = std::move(s);
}

int TStringList::AddObject(std::string s, void* object) {
  int index = Count();
  if (sorted_) {
    // Find gives the lower bound, so with dupAccept a new duplicate goes before the equal entries
    // already present; an unsorted list skips the check and appends.
    if (Find(s, index)) {
      if (Duplicates == TDuplicates::dupIgnore) return index;
      if (Duplicates == TDuplicates::dupError) throw EStringListError("String list does not allow duplicates");
    }
  }
  items_.insert(items_.begin() + index, Item{std::move(s), object});
  return index;
}

void TStringList::Insert(int index, std::string s, void* object) {
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  if (index < 0 || index > Count()) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  items_.insert(items_.begin() + index, Item{std::move(s), object});
}

void TStringList::Delete(int index) { items_.erase(items_.begin() + std::ptrdiff_t(checked(index))); }

void TStringList::Exchange(int a, int b) { std::swap(items_[checked(a)], items_[checked(b)]); }

void TStringList::AddStrings(const TStringList& source) {
  // A list added to itself is copied first, because AddObject inserts into items_ and would
  // invalidate the loop's iterators over the same vector.
  if (&source == this) {
    const TStringList copy = source;
    AddStrings(copy);
    return;
  }
  for (const Item& item : source.items_) AddObject(item.text, item.object);
}

void TStringList::Assign(const TStringList& source) {
  if (&source == this) return;
  Clear();
  // Entries pass through AddObject, so a sorted destination re-orders them and applies its own
  // Duplicates rule.
  AddStrings(source);
}

int TStringList::IndexOfObject(const void* object) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].object == object) return int(i);
  return -1;
}

int TStringList::IndexOf(std::string_view s) const {
  if (sorted_) {
    int index;
    return Find(s, index) ? index : -1;
  }
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (Compare(items_[i].text, s) == 0) return int(i);
  return -1;
}

bool TStringList::Find(std::string_view s, int& index) const {
  // Lower bound: the first entry not less than s, so duplicates are found at their first.
  int lo = 0, hi = Count();
  // For entries a, b, b, c and s = b, the search ends at 1, the first b, and returns true; for s =
  // bb it ends at 3 and returns false.
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (Compare(items_[std::size_t(mid)].text, s) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  index = lo;
  return lo < Count() && Compare(items_[std::size_t(lo)].text, s) == 0;
}

void TStringList::Sort() {
  // stable_sort keeps entries that compare equal, such as ones differing only in letter case, in
  // their existing order.
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return Compare(a.text, b.text) < 0; });
}

void TStringList::SetSorted(bool sorted) {
  // Turning sorting on sorts once; turning it off leaves the order as it is.
  if (sorted && !sorted_) Sort();
  sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool value) {
  case_sensitive_ = value;
  if (sorted_) Sort();
}

std::string TStringList::Text() const {
  std::string out;
  for (const Item& item : items_) {
    out += item.text;
    // The last entry also gets CR LF, so an empty list gives an empty text and one empty entry
    // gives just CR LF.
    out += "\r\n";
  }
  return out;
}

void TStringList::SetText(std::string_view text) {
  Clear();
  ForEachLine(text, [this](std::string_view line, std::size_t) { Add(std::string(line)); });
}

void TStringList::LoadFromFile(const std::string& file_name) { SetText(ReadFileBytes(file_name)); }

void TStringList::SaveToFile(const std::string& file_name) const { WriteFileAtomically(file_name, Text()); }

void TStringList::LoadFromStream(TStream& stream) {
  // Only the bytes from the stream's current position to its end are read.
  std::string bytes(std::size_t(stream.Remaining()), '\0');
  stream.ReadBuffer(bytes.data(), bytes.size());
  SetText(bytes);
}

void TStringList::SaveToStream(TStream& stream) const {
  const std::string text = Text();
  stream.WriteBuffer(text.data(), text.size());
}

std::vector<std::string> TStringList::ToVector() const {
  std::vector<std::string> out;
  out.reserve(items_.size());
  for (const Item& item : items_) out.push_back(item.text);
  return out;
}

}  // namespace lx
