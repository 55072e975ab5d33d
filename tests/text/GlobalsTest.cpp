/*
 * Checks the values that the text toolkit's globals have after start-up, and the list of installed
 * fonts.
 */
#include <gtest/gtest.h>

#include "text/Globals.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {

TEST(Globals, StartUpValues) {
  // Called twice on purpose: a second call must leave the start-up values as they are.
  ConstructGlobalObjects();
  ConstructGlobalObjects();
  EXPECT_EQ(MakeTempFileName(3), u"duvra_back3.tmp");
  EXPECT_EQ(GetCaptionStripOffset().x, -75);
  EXPECT_EQ(GetCaptionStripOffset().y, 0);
  EXPECT_EQ(GetUndoFileExtension(), u"rtf");
  EXPECT_EQ(GetUndoPropertySuffix(), u"_property");
  EXPECT_EQ(GetUndoFilePrefix(), u"Undo_File_");
  EXPECT_TRUE(GetSharedEmptyText(2).IsEmpty());
  EXPECT_TRUE(GetStyleSheetWriteArgument().IsEmpty());
  EXPECT_EQ(GetRangeStyleList().GetSize(), 0);
  EXPECT_EQ(GetCompletionTagList(3).GetSize(), 0);
}

TEST(Globals, InstalledFontNamesAreListedOnceEachInOrder) {
  const CStrArray& names = GetInstalledFontNames();
  ASSERT_GT(names.GetSize(), 0);
  // Strictly less covers both order and uniqueness, since a repeated name would fail.
  for (INT_PTR i = 1; i < names.GetSize(); ++i) EXPECT_LT(names[i - 1].str(), names[i].str());
  EXPECT_GE(names.Find(u"IPAGothic"), 0);
  // The same address means that later calls return the list already built.
  EXPECT_EQ(&GetInstalledFontNames(), &names);
}

}  // namespace
