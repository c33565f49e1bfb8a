/*
 * Exercises TStringList through its public calls: lookup that ignores letter case, sorted
 * insertion under each duplicates rule, Find on a sorted list, objects paired with strings, range
 * and sorted-edit errors, and conversion to and from CR LF text, files and streams. Each test
 * builds its list through make. make appends the items in the given order and only then switches
 * sorting on, so a sorted list's order comes from SetSorted rather than from where Add put each
 * item. The file test works in its own temporary directory.
 */
#include "host/core/string_list.h"

#include <gtest/gtest.h>

#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/streams.h"
#include "tests/support/temp_dir.h"

namespace lx {
namespace {

using Strings = std::vector<std::string>;

// Add runs while the list is still unsorted, so items land in the given order. SetSorted(true)
// afterwards reorders them, e.g. {"c", "B", "a"} becomes {"a", "B", "c"}.
TStringList make(const Strings& items, bool sorted = false) {
  TStringList list;
  for (const std::string& s : items) list.Add(s);
  list.SetSorted(sorted);
  return list;
}

TEST(StringList, ComparesWithoutRegardToCaseOfCodePageLetters) {
  TStringList list = make({"Apple", "\xC9t\xE9",
                           "\x8A"
                           "a",
                           "\x9F"});  // Été, Ša, Ÿ
  // The default comparison ignores letter case, so each query here differs from its entry only in
  // case and still matches.
  EXPECT_EQ(list.IndexOf("APPLE"), 0);
  EXPECT_EQ(list.IndexOf("\xE9T\xC9"), 1);
  EXPECT_EQ(list.IndexOf("\x9A"
                         "A"),
            2);
  EXPECT_EQ(list.IndexOf("\xFF"), 3);
  // A prefix is not a match: the whole string must compare equal.
  EXPECT_EQ(list.IndexOf("Appl"), -1);
  // With case sensitivity on, the same lookup is exact, so "APPLE" now fails while "Apple" is
  // still found at 0.
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("APPLE"), -1);
  EXPECT_EQ(list.IndexOf("Apple"), 0);
}

TEST(StringList, SortedAddFollowsTheDuplicatesRule) {
  struct Case {
    TDuplicates rule;
    int index;  // returned by adding "b" again
    Strings after;
  } cases[] = {
      {TDuplicates::dupIgnore, 1, {"a", "B", "c"}},
      {TDuplicates::dupAccept, 1, {"a", "b", "B", "c"}},
  };
  for (const Case& c : cases) {
    // In the sorted list {"a", "B", "c"}, "b" equals "B" without regard to case. dupIgnore keeps
    // the list and returns the existing entry's index 1, while dupAccept inserts "b" at 1, ahead
    // of the equal "B".
    TStringList list = make({"c", "B", "a"}, true);
    list.Duplicates = c.rule;
    EXPECT_EQ(list.Add("b"), c.index);
    EXPECT_EQ(list.ToVector(), c.after);
  }
  TStringList list = make({"c", "B", "a"}, true);
  list.Duplicates = TDuplicates::dupError;
  // dupError throws instead, and the count of 3 shows nothing was inserted before the throw.
  EXPECT_THROW(list.Add("b"), EStringListError);
  EXPECT_EQ(list.Count(), 3);
}

TEST(StringList, FindSearchesASortedListForTheFirstMatchOrTheInsertionPoint) {
  TStringList list;
  list.SetSorted(true);
  list.Duplicates = TDuplicates::dupAccept;
  // Each added string that equals existing ones without case lands ahead of them. So "bravo" goes
  // before "Bravo", and the later "BRAVO" before both, giving the order checked next.
  for (const char* s : {"delta", "Bravo", "alpha", "bravo", "echo", "BRAVO"}) list.Add(s);
  EXPECT_EQ(list.ToVector(), (Strings{"alpha", "BRAVO", "bravo", "Bravo", "delta", "echo"}));
  struct Case {
    const char* word;
    bool found;
    int index;
  } cases[] = {{"bravo", true, 1}, {"ALPHA", true, 0},    {"echo", true, 5},
               {"a", false, 0},    {"charlie", false, 4}, {"zulu", false, 6}};
  // When found, index is the first of the equal run: 1 for "bravo", though "bravo" itself sits at
  // 2. When not found, it is where the word would be inserted: 0 for "a", 4 (before "delta") for
  // "charlie", and 6, the count, for "zulu".
  for (const Case& c : cases) {
    int index = -1;
    EXPECT_EQ(list.Find(c.word, index), c.found) << c.word;
    EXPECT_EQ(index, c.index) << c.word;
  }
  // IndexOf on a sorted list also yields the first match without case, 1, not the exact "Bravo" at
  // 3.
  EXPECT_EQ(list.IndexOf("Bravo"), 1);
}

TEST(StringList, ObjectsTravelWithTheirStrings) {
  int one = 1, two = 2, three = 3;
  TStringList list;
  list.AddObject("one", &one);
  list.AddObject("three", &three);
  // Insert at 1 places "two" between "one" and "three". Exchange(0, 2) then swaps both the strings
  // and their object pointers.
  list.Insert(1, "two", &two);
  list.Exchange(0, 2);
  EXPECT_EQ(list.ToVector(), (Strings{"three", "two", "one"}));
  EXPECT_EQ(list.Objects(0), &three);
  EXPECT_EQ(list.Objects(2), &one);
  EXPECT_EQ(list.IndexOfObject(&two), 1);
  // Deleting drops the object with its string, and "one" with &one moves up to index 1.
  list.Delete(1);
  EXPECT_EQ(list.IndexOfObject(&two), -1);
  EXPECT_EQ(list.Objects(1), &one);

  TStringList sorted;
  sorted.SetSorted(true);
  // Assign copies strings and objects but the target stays sorted, so {"three", "one"} arrives as
  // {"one", "three"} with &one still beside "one".
  sorted.Assign(list);
  EXPECT_EQ(sorted.ToVector(), (Strings{"one", "three"}));
  EXPECT_EQ(sorted.Objects(0), &one);
  EXPECT_TRUE(sorted.Sorted());
}

TEST(StringList, BadIndicesAndEditsOfASortedListRaiseTheListError) {
  TStringList list = make({"a", "b"});
  // Indices outside 0..Count-1 throw EStringListError for reading, Objects, Delete and Exchange,
  // while Insert accepts positions up to Count.
  EXPECT_THROW(list[2], EStringListError);
  EXPECT_THROW(list[-1], EStringListError);
  EXPECT_THROW(list.Objects(2), EStringListError);
  EXPECT_THROW(list.Delete(2), EStringListError);
  EXPECT_THROW(list.Exchange(0, 2), EStringListError);
  EXPECT_THROW(list.Insert(3, "x"), EStringListError);
  // Put out of range is checked against EListError rather than EStringListError.
  EXPECT_THROW(list.Put(5, "x"), EListError);
  list.Insert(2, "c");  // inserting at the end is allowed
  // Once the list is sorted, position-based edits throw and leave the contents as they were.
  list.SetSorted(true);
  EXPECT_THROW(list.Insert(0, "x"), EStringListError);
  EXPECT_THROW(list.Put(0, "x"), EStringListError);
  EXPECT_EQ(list.ToVector(), (Strings{"a", "b", "c"}));
}

TEST(StringList, TextUsesCrLfAndReadingAcceptsEveryLineEnd) {
  // Every line, the last included, is followed by CR LF, and an empty list gives an empty text.
  EXPECT_EQ(make({"a", "", "b"}).Text(), "a\r\n\r\nb\r\n");
  EXPECT_EQ(make({}).Text(), "");
  struct Case {
    const char* text;
    Strings lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"", {}},
      {"x", {"x"}},
      {"\n\rx", {"", "", "x"}},
  };
  // CR, LF and CR LF each end a line, so "a\r\r\n" is a, an empty line, b. "\n\rx" reads as LF
  // then CR, two separate ends rather than one pair. A text ending in a line end adds no empty
  // line after it.
  for (const Case& c : cases) {
    // Starting from "old" shows that SetText replaces the contents rather than appending.
    TStringList list = make({"old"});
    list.SetText(c.text);
    EXPECT_EQ(list.ToVector(), c.lines) << c.text;
  }
}

TEST(StringList, FilesAndStreamsRoundTrip) {
  testing::TempDir dir;
  const std::string path = dir.file("list.txt");
  // The longer old content shows that saving replaces the whole file, leaving no tail behind.
  WriteFileAtomically(path, "old content that is longer\n");
  const TStringList list = make({"caf\xE9", "", " padded "});
  list.SaveToFile(path);
  // Bytes go out unchanged, the high byte and the outer blanks included, with each line ended by
  // CR LF.
  EXPECT_EQ(ReadFileBytes(path), "caf\xE9\r\n\r\n padded \r\n");
  TStringList back;
  back.LoadFromFile(path);
  EXPECT_EQ(back.ToVector(), list.ToVector());

  TMemoryStream stream;
  list.SaveToStream(stream);
  // Saving leaves the stream at its end, so it is rewound before being read back.
  stream.SetPosition(0);
  back.Clear();
  back.LoadFromStream(stream);
  EXPECT_EQ(back.ToVector(), list.ToVector());

  // A missing file raises EFOpenError.
  EXPECT_THROW(back.LoadFromFile(dir.file("missing.txt")), EFOpenError);
}

}  // namespace
}  // namespace lx
