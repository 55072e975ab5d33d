/*
 * Tests a list of strings, the parts list that joins borrowed and owned strings, the holder behind
 * that ownership, and helpers that pick fields, find numbers and times or shorten references. Most
 * tests build a list with StrArrayMake(), change or query it, and compare the whole content
 * through StrArrayOf(), so order, repetitions and empty entries all count. Several methods append
 * to or rewrite the list they are called on, and the tests reuse such lists from step to step, so
 * the order of the calls matters.
 */
#include "text/StrArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/IDesignDocumentSource.h"
#include "text/IntArray.h"
#include "text/StrAr.h"

namespace {

using Entries = std::vector<std::u16string>;

// Goes through AddStr, so empty and repeated entries stay in the given order; the tests rely on
// that for their input.
CStrArray StrArrayMake(const Entries& entries) {
  CStrArray list;
  for (const auto& e : entries) list.AddStr(e.c_str());
  return list;
}

Entries StrArrayOf(const CStrArray& list) {
  Entries out;
  for (const CString& s : list) out.push_back(s.str());
  return out;
}

TEST(StrArrayConstruct, TextsAndSeparator) {
  // A null among the further texts is skipped, whereas a single null on its own gives one empty
  // entry.
  EXPECT_EQ(StrArrayOf(CStrArray(u"a", u"b", nullptr, u"c")), (Entries{u"a", u"b", u"c"}));
  EXPECT_EQ(StrArrayOf(CStrArray(static_cast<LPCWSTR>(nullptr))), (Entries{u""}));
  // The second argument is a character, not a text, so the first is split at it instead of both
  // being added.
  EXPECT_EQ(StrArrayOf(CStrArray(u"x,y", u',')), (Entries{u"x", u"y"}));
  CStrArray target(u"old");
  target = CStrArray(u"n1", u"n2");
  EXPECT_EQ(StrArrayOf(target), (Entries{u"n1", u"n2"}));
  // Self-assignment must not empty the list before its entries are read.
  target = target;
  EXPECT_EQ(StrArrayOf(target), (Entries{u"n1", u"n2"}));
}

TEST(StrArraySplit, KeepsEmptyPiecesAndTheLastOne) {
  struct Case { const char16_t* text; Entries expected; };
  const Case cases[] = {
      {u"", {u""}},
      {u"a", {u"a"}},
      {u",", {u"", u""}},
      {u"a,,b,", {u"a", u"", u"b", u""}},
      {u" a , b", {u" a ", u" b"}},
  };
  for (const Case& c : cases) {
    CStrArray list;
    // The number of pieces is the number of commas plus one: "a,,b," has three commas and gives
    // four pieces. Spaces around a piece are kept.
    list.SplitCommas(c.text);
    EXPECT_EQ(StrArrayOf(list), c.expected) << std::string(c.text, c.text + std::u16string(c.text).size());
  }
  CStrArray appended(u"first");
  appended.Split(u"x", u',');
  EXPECT_EQ(StrArrayOf(appended), (Entries{u"first", u"x"}));
  CStrArray sorted;
  sorted.SplitSpacesSorted(u"c a b");
  EXPECT_EQ(StrArrayOf(sorted), (Entries{u"a", u"b", u"c"}));
}

TEST(StrArrayJoin, SeparatorsAndSpaces) {
  EXPECT_EQ(StrArrayMake({}).Join(u", ").str(), u"");
  EXPECT_EQ(StrArrayMake({u"one"}).Join(u", ").str(), u"one");
  // Join neither trims nor skips: "a", "; ", " b ", "; " and the empty entry make "a;  b ; ".
  EXPECT_EQ(StrArrayMake({u"a", u" b ", u""}).Join(u"; ").str(), u"a;  b ; ");
  // The empty middle entry still gets its separator, hence two spaces; only the ends of the joined
  // text are trimmed, as the next check shows.
  EXPECT_EQ(StrArrayMake({u"a", u"", u"b"}).JoinWithSpaces().str(), u"a  b");
  EXPECT_EQ(StrArrayMake({u" a "}).JoinWithSpaces().str(), u"a");
  EXPECT_EQ(StrArrayMake({}).JoinWithSpaces().str(), u"");
}

TEST(StrArrayTags, OpenAndCloseTagsFromInnermostOutwards) {
  // The innermost element comes first, so open tags are written from the back of the list and
  // close tags from the front. The body and html entries give no tags, in any of the letter cases
  // tried below.
  const CStrArray ancestors = StrArrayMake({u"span", u"p", u"body", u"html"});
  CString open, close;
  ancestors.MakeOpenTags(open);
  ancestors.MakeCloseTags(close);
  EXPECT_EQ(open.str(), u"<p><span>");
  EXPECT_EQ(close.str(), u"</span></p>");
  CString upper;
  StrArrayMake({u"B", u"BODY", u"I"}).MakeCloseTags(upper);
  EXPECT_EQ(upper.str(), u"</B>");
  // The variable still holds "</B>", so the result also shows that the output is replaced, not
  // extended.
  StrArrayMake({u"HTML", u"em", u"Body"}).MakeOpenTags(upper);
  EXPECT_EQ(upper.str(), u"<em>");
}

TEST(StrArrayAdd, UniqueSortedNumberedAndMultiString) {
  // Already in exact order, which the position of the inserted "b" depends on.
  CStrArray list = StrArrayMake({u"a", u"c"});
  list.InsertSortedUnique(u"b");
  EXPECT_EQ(StrArrayOf(list), (Entries{u"a", u"b", u"c"}));
  list.InsertSortedUnique(u"b");
  list.InsertSortedUnique(nullptr);
  EXPECT_EQ(StrArrayOf(list), (Entries{u"a", u"b", u"c"}));
  list.InsertSortedUnique(u"z");
  EXPECT_EQ(StrArrayOf(list).back(), u"z");

  CStrArray dup = StrArrayMake({u"a", u"b"});
  dup.InsertSortedDup(u"b");
  dup.InsertSortedDup(u"B");  // 'B' orders before 'a' exactly
  dup.InsertSortedDup(nullptr);
  EXPECT_EQ(StrArrayOf(dup), (Entries{u"B", u"a", u"b", u"b"}));

  CStrArray unique = StrArrayMake({u"x"});
  unique.AddUnique(u"x");
  unique.AddUnique(u"X");
  unique.AddUnique(nullptr);
  // An empty text is a value like any other and is added once, unlike the null before it.
  unique.AddUnique(u"");
  // "y" occurs twice in the source but arrives once, so each entry is checked against those just
  // added too.
  unique.AddUniqueFrom(StrArrayMake({u"y", u"x", u"y"}));
  EXPECT_EQ(StrArrayOf(unique), (Entries{u"x", u"X", u"", u"y"}));
  // AddStr does not skip null as AddUnique does; it adds an empty entry.
  unique.AddStr(nullptr);
  EXPECT_EQ(StrArrayOf(unique).back(), u"");

  CStrArray ids = StrArrayMake({u"id1", u"id2"});
  CString name;
  // The new name is both written to the first argument and appended to the list: id1 and id2 lead
  // to id3, and an empty list starts at id1.
  ids.AddNumberedName(name, u"id");
  EXPECT_EQ(name.str(), u"id3");
  EXPECT_EQ(StrArrayOf(ids).back(), u"id3");
  CStrArray empty;
  empty.AddNumberedName(name, u"id");
  EXPECT_EQ(name.str(), u"id1");

  // Each text ends with a zero and an empty text ends the block, so "three" behind the double zero
  // is not read.
  const char16_t block[] = u"one\0two\0\0three";
  CStrArray multi;
  multi.AddMultiString(block);
  EXPECT_EQ(StrArrayOf(multi), (Entries{u"one", u"two"}));
  multi.AddMultiString(u"");
  multi.AddMultiString(nullptr);
  EXPECT_EQ(multi.GetSize(), 2);
}

TEST(StrArraySearch, ExactAndIgnoringCase) {
  const CStrArray list = StrArrayMake({u"div", u"span", u"div", u" ", u""});
  EXPECT_EQ(list.Find(u"div"), 0);
  EXPECT_EQ(list.Find(u"DIV"), -1);
  EXPECT_EQ(list.FindNoCase(u"DIV"), 0);
  EXPECT_EQ(list.FindNoCase(u"SPAN"), 1);
  // The second argument is an index to leave out: "div" is also at 2, while "span" occurs only at
  // the excluded 1.
  EXPECT_EQ(list.FindOther(u"div", 0), 2);
  EXPECT_EQ(list.FindOther(u"span", 1), -1);
  EXPECT_EQ(list.IsAbsent(u"p"), 1);
  EXPECT_EQ(list.IsAbsent(u"span"), 0);
  // Only a zero-length text counts as empty; the entry with one space is counted.
  EXPECT_EQ(list.CountNonEmpty(), 4);
  EXPECT_EQ(list.CountEntries(), 5);
}

TEST(StrArrayCompare, ListsAndSets) {
  EXPECT_EQ(StrArrayMake({u"a", u"b"}).HasSameEntries(StrArrayMake({u"b", u"a"})), 1);
  EXPECT_EQ(StrArrayMake({u"a", u"a"}).HasSameEntries(StrArrayMake({u"a", u"b"})), 1);  // repetitions do not matter
  EXPECT_EQ(StrArrayMake({u"a"}).HasSameEntries(StrArrayMake({u"a", u"b"})), 0);
  EXPECT_EQ(StrArrayMake({u"a"}).HasSameEntries(StrArrayMake({u"A"})), 0);

  // The list itself is trimmed and loses its blank entry before the comparison, leaving "a", "b".
  // Order still matters, as the next line shows.
  EXPECT_EQ(StrArrayMake({u" a", u"  ", u"b "}).IsSameListTrimmed(StrArrayMake({u"a", u"b"})), 1);
  EXPECT_EQ(StrArrayMake({u"a", u"b"}).IsSameListTrimmed(StrArrayMake({u"b", u"a"})), 0);
  CStrArray untouched = StrArrayMake({u" a"});
  EXPECT_EQ(StrArrayMake({u"a"}).IsSameListTrimmed(untouched), 0);  // the other list is not trimmed

  CStrArray left = StrArrayMake({u" b", u"a\u3000"});
  CStrArray right = StrArrayMake({u"a", u"b"});
  // The comparison changes left: it is trimmed, including the ideographic space, and sorted
  // afterwards, so its old order is lost.
  EXPECT_EQ(left.IsSameSet(right), 1);
  EXPECT_EQ(StrArrayOf(left), (Entries{u"a", u"b"}));

  CStrArray tail = StrArrayMake({u"old"});
  // The shared ending "a", "b" goes in front of what the list already holds, keeping its own
  // order.
  tail.GetCommonTail(StrArrayMake({u"x", u"a", u"b"}), StrArrayMake({u"y", u"a", u"b"}));
  EXPECT_EQ(StrArrayOf(tail), (Entries{u"a", u"b", u"old"}));
  CStrArray none;
  none.GetCommonTail(StrArrayMake({u"a"}), StrArrayMake({u"b"}));
  EXPECT_EQ(none.GetSize(), 0);
  CStrArray self = StrArrayMake({u"p", u"q"});
  // The list is its own source here, so the tail has to be worked out from the old content before
  // anything is inserted.
  self.GetCommonTail(self, StrArrayMake({u"q"}));
  EXPECT_EQ(StrArrayOf(self), (Entries{u"q", u"p", u"q"}));
}

TEST(StrArrayChange, SortUniqueDuplicatesAndCounts) {
  CStrArray list = StrArrayMake({u"b", u"a", u"B", u"b"});
  // Order and equality are exact: "B" sorts before "a" and is not a duplicate of "b".
  list.SortUnique();
  EXPECT_EQ(StrArrayOf(list), (Entries{u"B", u"a", u"b"}));

  CStrArray keep = StrArrayMake({u"c", u"a", u"c", u"b", u"a", u"c"});
  // The first occurrence of each text stays in place, without sorting.
  keep.RemoveDuplicates();
  EXPECT_EQ(StrArrayOf(keep), (Entries{u"c", u"a", u"b"}));

  CStrArray counted = StrArrayMake({u"b", u"a", u"b", u"b"});
  CIntArray counts;
  // Entries and counts run in parallel: "b", "a", "b", "b" becomes "a", "b" with 1 and 3.
  // AppendCounts pairs them by index, so the list must not be reordered in between.
  counted.SortAndCount(counts);
  EXPECT_EQ(StrArrayOf(counted), (Entries{u"a", u"b"}));
  ASSERT_EQ(counts.GetSize(), 2);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 3);
  counted.AppendCounts(counts);
  EXPECT_EQ(StrArrayOf(counted), (Entries{u"a (1)", u"b (3)"}));
}

TEST(StrArrayChange, TrimmingAndEditingEveryEntry) {
  CStrArray trimmed = StrArrayMake({u" a ", u" \t", u"\u3000b\u3000", u""});
  trimmed.TrimAndRemoveEmpty();
  EXPECT_EQ(StrArrayOf(trimmed), (Entries{u"a", u"b"}));
  CStrArray ideographic = StrArrayMake({u"\u3000 a\u3000 ", u"\tb"});
  ideographic.TrimAll();
  EXPECT_EQ(StrArrayOf(ideographic), (Entries{u"a", u"b"}));
  CStrArray keepsEmpty = StrArrayMake({u"  ", u"x"});
  // Unlike TrimAndRemoveEmpty above, this keeps an entry that becomes empty, so the indexes stay
  // valid.
  keepsEmpty.TrimAll();
  EXPECT_EQ(StrArrayOf(keepsEmpty), (Entries{u"", u"x"}));

  CStrArray words = StrArrayMake({u"abc", u"ä"});
  words.MakeUpperAll();
  EXPECT_EQ(StrArrayOf(words), (Entries{u"ABC", u"Ä"}));
  words.PrefixAll(u"-");
  EXPECT_EQ(StrArrayOf(words), (Entries{u"-ABC", u"-Ä"}));

  CStrArray dots = StrArrayMake({u"..a", u"b.", u""});
  EXPECT_EQ(dots.RemoveCharAll(u'.'), 3);
  EXPECT_EQ(StrArrayOf(dots), (Entries{u"a", u"b", u""}));

  CStrArray cut = StrArrayMake({u"abcdef", u"ab", u""});
  // Removes up to three characters from index 1: "abcdef" loses "bcd", "ab" loses only its "b",
  // and the empty entry has nothing there.
  EXPECT_EQ(cut.DeleteAtAll(1, 3), 3);
  EXPECT_EQ(StrArrayOf(cut), (Entries{u"aef", u"a", u""}));

  CStrArray classes = StrArrayMake({u".a", u"..b", u"c", u""});
  // The last argument limits the removals per entry: with 1, "..b" keeps one dot. The call with 5
  // stops at the first other character.
  classes.RemoveCharAtEach(0, u'.', 1);
  EXPECT_EQ(StrArrayOf(classes), (Entries{u"a", u".b", u"c", u""}));
  classes.RemoveCharAtEach(0, u'.', 5);
  EXPECT_EQ(StrArrayOf(classes), (Entries{u"a", u"b", u"c", u""}));
  classes.RemoveCharAtEach(7, u'.', 1);  // beyond every entry: nothing to remove
  EXPECT_EQ(StrArrayOf(classes), (Entries{u"a", u"b", u"c", u""}));

  CStrArray found = StrArrayMake({u"a", u"foo", u"b"});
  found.RemoveFoundIn(StrArrayMake({u"foo"}));
  EXPECT_EQ(StrArrayOf(found), (Entries{u"a", u"b"}));
  CStrArray other = StrArrayMake({u"a", u"foo", u"b"});
  // Entries are matched by text, whatever their order in the other list, and "x", which has no
  // match, changes nothing.
  other.RemoveFoundIn(StrArrayMake({u"x", u"b", u"a"}));
  EXPECT_EQ(StrArrayOf(other), (Entries{u"foo"}));
}

// Counts live strings so that a test sees which ones a list deleted.
TEST(StrAr, ConcatenatesAndDeletesOnlyOwnedStrings) {
  // Declared outside the block because parts is given a pointer to it, so it has to outlive that
  // list.
  CString borrowed(u"borrowed");
  {
    CStrAr parts;
    EXPECT_EQ(parts.AddRef(&borrowed), 0);
    EXPECT_EQ(parts.AddCopy(u"-owned-"), 1);
    parts.AddCopy(u"");
    parts.AddRef(&borrowed);
    for (int i = 0; i < 100; ++i) parts.AddCopy(u"x");  // growth moves holders, never frees twice
    // Two borrowed texts of 8, the owned one of 7, the empty copy with 0 and 100 single letters:
    // 123 in all.
    EXPECT_EQ(parts.TotalLength(), 8 + 7 + 8 + 100);
    CString out(u"stale");
    parts.Concatenate(out);
    EXPECT_EQ(out.Left(23).str(), u"borrowed-owned-borrowed");
    parts.RemoveAt(1);  // shrinking deletes the owned copy
    // Leaves just the first holder, the borrowed text, hence the length of 8 below.
    parts.SetSize(1);
    EXPECT_EQ(parts.TotalLength(), 8);
  }
  EXPECT_EQ(borrowed.str(), u"borrowed");  // still alive: only owned strings were deleted

  CStrAr empty;
  CString out(u"stale");
  empty.Concatenate(out);
  EXPECT_TRUE(out.IsEmpty());
}

TEST(StrPtr, OwnershipMovesWithAssignmentAndDetach) {
  CString borrowed(u"b");
  CStrPtr holder;
  EXPECT_EQ(holder.owns, 0);
  EXPECT_EQ(holder.str, nullptr);
  holder.SetRef(&borrowed);
  EXPECT_EQ(holder.owns, 0);
  holder.SetCopy(u"copy");
  EXPECT_EQ(holder.owns, 1);
  EXPECT_EQ(holder.str->str(), u"copy");
  // The source is the string the holder owns, so it must be copied before the old one is given up.
  holder.SetCopy(*holder.str);  // copying its own string is safe
  EXPECT_EQ(holder.str->str(), u"copy");
  CStrPtr other;
  other.SetCopy(holder);
  EXPECT_NE(other.str, holder.str);
  CStrPtr shared;
  shared = static_cast<const CStrPtr&>(other);  // both fields copied, no new string
  EXPECT_EQ(shared.str, other.str);
  EXPECT_EQ(shared.owns, 1);
  // After the assignment both holders point to one string with owns set, so other lets go of it
  // and shared is left holding it.
  other.Detach();
  EXPECT_EQ(other.str, nullptr);
}

}  // namespace

namespace {

TEST(StrArrayBufferHelpers, FieldsNumbersAndTimes) {
  CStrArray fields(u"old");
  // Either character separates, and fields count from 0, so field 1 of "a/b:c" is "b". An entry
  // without that field adds an empty text, which keeps one result per source entry.
  fields.AddFieldOfEach(u"/:", 1, StrArrayMake({u"a/b:c", u"x", u"", u"p:q"}));
  EXPECT_EQ(StrArrayOf(fields), (Entries{u"old", u"b", u"", u"", u"q"}));
  CStrArray self = StrArrayMake({u"1 2", u"3"});
  // Source and target are the same list, so only the two entries present at the start may be read;
  // otherwise the added ones would be processed too.
  self.AddFieldOfEach(u" ", 0, self);
  EXPECT_EQ(StrArrayOf(self), (Entries{u"1 2", u"3", u"1", u"3"}));

  const CStrArray values = StrArrayMake({u"ease", u"1s", u"auto", u"200ms", u"2px"});
  struct Case { int start; int number; int time; int nonTime; };
  // "1s" and "200ms" count as both number and time, "2px" as a number but not a time. From 2 the
  // search passes "auto" and finds 200ms at 3; from 5, past the end, all three give -1.
  const Case cases[] = {
      {0, 1, 1, 0},
      {1, 1, 1, 2},
      {2, 3, 3, 2},
      {4, 4, -1, 4},
      {5, -1, -1, -1},
      {-3, 1, 1, 0},  // a negative start reads as the first entry
  };
  for (const Case& c : cases) {
    EXPECT_EQ(values.FindNumberEntry(c.start), c.number) << c.start;
    EXPECT_EQ(values.FindTimeEntry(c.start), c.time) << c.start;
    EXPECT_EQ(values.FindNonTimeEntry(c.start), c.nonTime) << c.start;
  }
}

}  // namespace

namespace {

// Stands in for an open document at a fixed address, so relative paths are worked out from
// /home/u/site/.
class StrArraySiteDocument : public IDesignDocumentSource {
 public:
  BOOL GetDesignDocumentUrl(CString& url) override {
    url = u"file:///home/u/site/index.htm";
    return TRUE;
  }
  CString GetWorkingCopyTmpName() override { return u"(~-~)quorvane-back~d.tmp"; }
};

TEST(StrArrayBufferHelpers, ReferencesRelativeToTheDesignDocument) {
  const CStrArray references =
      StrArrayMake({u"/home/u/site/img/a.png", u"file:///home/u/other/b.css", u"http://x.org/p", u"",
            u"D:\\pics\\c.png"});
  CStrArray withoutDocument(references);
  {
    // The inner block limits the replaced source to this one call.
    ScopedServiceOverride<IDesignDocumentSource*> none(g_designDocumentSource, nullptr);
    withoutDocument.MakeRelativeToDocumentAll();
  }
  EXPECT_EQ(StrArrayOf(withoutDocument), StrArrayOf(references));  // nothing to be relative to: nothing lost

  StrArraySiteDocument site;
  CStrArray relative(references);
  {
    ScopedServiceOverride<IDesignDocumentSource*> shown(g_designDocumentSource, &site);
    // Rewrites the entries in place: the first loses the document's folder, and the second needs
    // one step up, from site to other. The web address, the empty entry and the path on another
    // drive are kept.
    relative.MakeRelativeToDocumentAll();
  }
  // A file no relative path reaches stays as it was.
  EXPECT_EQ(StrArrayOf(relative), (Entries{u"img/a.png", u"../other/b.css", u"http://x.org/p", u"",
                                   u"D:\\pics\\c.png"}));
}

}  // namespace
