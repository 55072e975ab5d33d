// The class library's object drives the control through its messages.
#include "RichEditFixture.h"
#include "platform/mfc/RichEditCtrl.h"

namespace {

// Drives the wrapper end to end through one control: text, selection, formats, then positions.
// Places count a line break as one character, so the inserted text ends at 10, while GetTextLength
// counts the break as two and gives 11.
TEST_F(RichEditTest, ControlObjectSetsTextFormatsAndSelectionThroughItsWindow) {
  CWnd host;
  ASSERT_TRUE(host.Attach(parent));
  CRichEditCtrl ctrl;
  ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE, RECT{0, 0, 300, 200}, &host, 0x3E8));
  EXPECT_TRUE(ctrl.IsKindOf(RUNTIME_CLASS(CRichEditCtrl)));
  EXPECT_EQ(ctrl.SetEventMask(ENM_CHANGE | ENM_SELCHANGE), 0u);
  ctrl.SetSel(0, -1);
  ctrl.ReplaceSel(u"<p>\r\n本文</p>");
  EXPECT_EQ(ctrl.GetTextLength(), 11);
  LONG start = -1, end = -1;
  ctrl.GetSel(start, end);
  EXPECT_EQ(start, 10);
  EXPECT_EQ(end, 10);

  ctrl.SetSel(4, 6);
  CHARFORMAT2 cf{};
  cf.dwMask = CFM_COLOR;
  cf.crTextColor = RGB(0, 0, 200);
  EXPECT_TRUE(ctrl.SetSelectionCharFormat(cf));
  CHARFORMAT2 read{};
  EXPECT_EQ(ctrl.GetSelectionCharFormat(read) & CFM_COLOR, CFM_COLOR);
  EXPECT_EQ(read.crTextColor, RGB(0, 0, 200));
  EXPECT_EQ(ctrl.GetSelectionType(), SEL_TEXT | SEL_MULTICHAR);

  WCHAR buffer[8] = {};
  // Places 2 to 6 hold ">", the break as a single '\r', and the two kanji, hence four characters.
  EXPECT_EQ(ctrl.GetTextRange(2, 6, buffer), 4);
  EXPECT_EQ(std::u16string(buffer), u">\r本文");
  EXPECT_EQ(ctrl.LineFromChar(4), 1);
  EXPECT_EQ(ctrl.LineIndex(1), 4);
  CPoint at = ctrl.PosFromChar(5);
  EXPECT_EQ(ctrl.CharFromPos(CPoint(at.x + 1, at.y + 2)), 5);
  ctrl.DestroyWindow();
  // The window belongs to the fixture, whose TearDown destroys it, so the wrapper lets go of it
  // first.
  host.Detach();
}

}  // namespace
