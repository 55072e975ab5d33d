// The snippets list: which lines a take gives for each place of the caret, and how a capture
// is broken into lines.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/TempDlg.h"

namespace {

TEST(TempDlg, TakingGivesTheLinesBetweenTheSeparatorsAroundTheCaretLine) {
  // Two pieces added to an empty list, then text typed above the first separator.
  const CString list =
      u"top\r\n'------------------\r\n<p>\r\n</p>\r\n'------------------\r\n<div>\r\n<b>\r\n</b>\r\n</div>";
  struct Case {
    int line;
    const char16_t* piece;
  };
  const Case cases[] = {
      {0, u""},                           // above the first separator: line 0 is not taken
      {1, u""},                           // on a separator
      {2, u"<p>\r\n</p>"},                // inside the first piece
      {3, u"<p>\r\n</p>"},
      {4, u""},
      {5, u"<div>\r\n<b>\r\n</b>\r\n</div>"},  // the last piece runs to the end
      {8, u"<div>\r\n<b>\r\n</b>\r\n</div>"},
      {9, u""},                           // past the end
  };
  for (const Case& c : cases) EXPECT_EQ(CTempDlg::PieceAroundLine(list, c.line), CString(c.piece)) << c.line;
}

TEST(TempDlg, LongLinesAreTakenWhole) {
  std::u16string longLine(5000, u'x');
  const CString list = CString(u"\r\n'------------------\r\n") + longLine.c_str() + u"\r\nend";
  EXPECT_EQ(CTempDlg::PieceAroundLine(list, 2), CString((longLine + u"\r\nend").c_str()));
}

TEST(TempDlg, ASeparatorIsAnyLineHoldingAnApostropheAndSixHyphens) {
  EXPECT_TRUE(CTempDlg::IsSeparatorLine(u"'------"));
  EXPECT_TRUE(CTempDlg::IsSeparatorLine(u"text '------------------ text"));
  EXPECT_FALSE(CTempDlg::IsSeparatorLine(u"'-----"));
  EXPECT_FALSE(CTempDlg::IsSeparatorLine(u"------"));
}

TEST(TempDlg, EveryTagOfACaptureEndsItsLine) {
  EXPECT_EQ(CTempDlg::BreakAfterTags(u"<ul><li></li></ul>"), CString(u"<ul>\r\n<li>\r\n</li>\r\n</ul>\r\n"));
  EXPECT_EQ(CTempDlg::BreakAfterTags(u""), CString(u""));
}

}  // namespace
