// The rich-edit format helper on a real control: attributes to the default format or the
// selection, coloured insertion that keeps the formatting at the caret, paragraph formats,
// the back-colour query and the underline colour classes.
#include <gtest/gtest.h>

#include "foundation/RichEditFormat.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/Styles.h"

namespace {

// Each test puts a CRichEditFormat on a real rich-edit control, applies formats through the helper
// and reads them back through the control's own calls. Most helper calls act on the current
// selection, so the selection is state shared between the test, the helper and FormatAt, and it
// has to be set again after each reading. The last two tests need no control: one checks the
// colour classes, the other a helper that was given nothing to work on.
class RichEditFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    // The rich-edit window class must be registered before the control can be created.
    AfxInitRichEdit5();
    ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, RECT{0, 0, 300, 200}, &m_host, 100));
  }
  void TearDown() override {
    m_edit.DestroyWindow();
    m_host.DestroyWindow();
  }
  // Selects the character at the position to read its format, so the caller's selection is lost.
  CHARFORMAT2W FormatAt(LONG position) {
    m_edit.SetSel(position, position + 1);
    CHARFORMAT2W format{};
    // The control tells the structure versions apart by this size, so it must be set before the
    // call.
    format.cbSize = sizeof(format);
    m_edit.GetSelectionCharFormat(format);
    return format;
  }
  // Reads without moving the selection. With an empty selection this is the format the next typed
  // text will get, so it has to be called before FormatAt moves the caret.
  CHARFORMAT2W CaretFormat() {
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    m_edit.GetSelectionCharFormat(format);
    return format;
  }

  CWnd m_host;
  CRichEditCtrl m_edit;
};

TEST_F(RichEditFormatTest, ColouredInsertionKeepsTheFormattingAtTheCaret) {
  m_edit.SetWindowText(u"AAAA");
  CRichEditFormat format(&m_edit);
  m_edit.SetSel(0, -1);
  // The argument does not switch bold off: FALSE picks the selection as the target, and the
  // letters are expected to be bold below.
  format.SetBold(FALSE);
  // The caret stands between the second and third letter, so x lands at position 2 and the later y
  // at position 3.
  m_edit.SetSel(2, 2);
  format.InsertColored(u"x", RGB(200, 0, 0));
  // What is typed next at the caret is bold, in the colour it had before.
  const CHARFORMAT2W caret = CaretFormat();
  EXPECT_TRUE(caret.dwEffects & CFE_BOLD);
  EXPECT_NE(caret.crTextColor, RGB(200, 0, 0));
  m_edit.ReplaceSel(u"y");
  EXPECT_NE(FormatAt(3).crTextColor, RGB(200, 0, 0));
  EXPECT_TRUE(FormatAt(3).dwEffects & CFE_BOLD);
  CHARFORMAT2W inserted = FormatAt(2);
  EXPECT_EQ(inserted.crTextColor, RGB(200, 0, 0));
  EXPECT_TRUE(inserted.dwEffects & CFE_BOLD);

  // The bold variant makes bold text even in plain text.
  m_edit.SetSel(0, -1);
  format.ClearBold(FALSE);
  m_edit.SetSel(0, 0);
  format.InsertColoredText(u"B", RGB(0, 0, 200));
  inserted = FormatAt(0);
  EXPECT_TRUE(inserted.dwEffects & CFE_BOLD);
  EXPECT_EQ(inserted.crTextColor, RGB(0, 0, 200));
  // Position 1 holds the first of the old letters, which must stay plain beside the inserted bold
  // one.
  EXPECT_FALSE(FormatAt(1).dwEffects & CFE_BOLD);
}

TEST_F(RichEditFormatTest, AttributesReachTheSelectionOrTheDefault) {
  m_edit.SetWindowText(u"text");
  CRichEditFormat format(&m_edit);
  m_edit.SetSel(0, 2);
  format.SetUnderline(TRUE, 1, RGB(255, 0, 0), FALSE);
  CHARFORMAT2W read = FormatAt(0);
  EXPECT_TRUE(read.dwEffects & CFE_UNDERLINE);
  EXPECT_EQ(read.bUnderlineType, 1);
  m_edit.SetSel(0, 2);
  format.SetUnderline(FALSE, 3, RGB(255, 0, 0), FALSE);
  read = FormatAt(0);
  EXPECT_FALSE(read.dwEffects & CFE_UNDERLINE);
  // Switching the underline off also clears its type; the 3 that was passed is not kept.
  EXPECT_EQ(read.bUnderlineType, 0);

  m_edit.SetSel(0, 4);
  format.SetItalic(TRUE, FALSE);
  format.SetFontSize(12, FALSE);
  // Heights are in twips, twenty to the point: 12 points give 240.
  EXPECT_EQ(format.GetSelectionFontHeight(), 240);
  EXPECT_TRUE(FormatAt(3).dwEffects & CFE_ITALIC);
  m_edit.SetSel(0, 4);
  format.SetFaceName(u"A face name that is much longer than thirty-one characters", FALSE);
  // The name field holds 32 characters with its terminating zero, so the name is cut after 31.
  EXPECT_EQ(std::u16string(FormatAt(1).szFaceName), u"A face name that is much longer");

  format.SetDefaultTextColor(RGB(0, 128, 0));
  CHARFORMAT2W byDefault{};
  byDefault.cbSize = sizeof(byDefault);
  m_edit.GetDefaultCharFormat(byDefault);
  EXPECT_EQ(byDefault.crTextColor, RGB(0, 128, 0));
  // The saved default comes back.
  format.ReadSpareFormat();
  // This change comes after the default was read into the spare format, so applying the spare must
  // undo it.
  format.SetDefaultTextColor(RGB(1, 2, 3));
  format.ApplySpareFormat();
  m_edit.GetDefaultCharFormat(byDefault);
  EXPECT_EQ(byDefault.crTextColor, RGB(0, 128, 0));
}

TEST_F(RichEditFormatTest, TheBackColourIsReportedOnlyWhenTheSelectionHasOneOfItsOwn) {
  m_edit.SetWindowText(u"abcdef");
  CRichEditFormat format(&m_edit);
  COLORREF color = 0;
  m_edit.SetSel(0, 3);
  EXPECT_EQ(format.GetSelectionBackColor(&color), 0);  // automatic
  format.SetBackColor(RGB(255, 255, 0), FALSE);
  m_edit.SetSel(0, 3);
  EXPECT_NE(format.GetSelectionBackColor(&color), 0);
  EXPECT_EQ(color, RGB(255, 255, 0));
  m_edit.SetSel(1, 5);  // half coloured, half automatic
  // Characters 1 and 2 are yellow, 3 and 4 automatic; a mixed selection counts as having no
  // colour.
  EXPECT_EQ(format.GetSelectionBackColor(&color), 0);
  m_edit.SetSel(0, 3);
  format.SetSelectionAutoBackColor();
  m_edit.SetSel(0, 3);
  EXPECT_EQ(format.GetSelectionBackColor(&color), 0);
}

TEST_F(RichEditFormatTest, ParagraphsTakeTwipsAndClearAllEmptiesTheControl) {
  m_edit.SetWindowText(u"line");
  CRichEditFormat format(&m_edit);
  // Points become twips by multiplying with 20 and cutting the fraction: 0.99 gives 19.8 and so
  // 19.
  const struct {
    float points;
    LONG twips;
  } indents[] = {{1.5f, 30}, {0.99f, 19}, {0.0f, 0}};
  for (const auto& c : indents) {
    m_edit.SetSel(0, 0);
    format.SetStartIndent(c.points);
    PARAFORMAT2 para{};
    para.cbSize = sizeof(para);
    m_edit.GetParaFormat(para);
    EXPECT_EQ(para.dxStartIndent, c.twips) << c.points;
  }
  format.SetLineSpacing(14);
  PARAFORMAT2 para{};
  para.cbSize = sizeof(para);
  m_edit.GetParaFormat(para);
  EXPECT_EQ(para.dyLineSpacing, 280);
  // Rule 4 makes the spacing an exact distance in twips, here 14 times 20.
  EXPECT_EQ(para.bLineSpacingRule, 4);

  format.ClearAll();
  EXPECT_EQ(m_edit.GetTextLength(), 0);
  // Clearing a control that is already empty must work as well.
  format.ClearAll();
  EXPECT_EQ(m_edit.GetTextLength(), 0);
  format.InsertBlueAtCaret(u"blue");
  EXPECT_EQ(FormatAt(0).crTextColor, RGB(0, 0, 255));
}

TEST(RichEditFormatColours, UnderlineColoursAreTheHueClassOfTheColour) {
  // A COLORREF keeps red in its lowest byte, so 0x0000FF is red. Blue counts 1, green 2 and red 4,
  // and full mixtures add up: red with green is 6. Otherwise the strongest part decides: 0x204080
  // has red 0x80 over green 0x40 and blue 0x20 and gives 4. Black gives 1, grey and white give 3.
  const struct {
    COLORREF color;
    BYTE index;
  } cases[] = {
      {0x0000FF, 4}, {0x00FF00, 2}, {0xFF0000, 1}, {0x00FFFF, 6}, {0xFF00FF, 5}, {0xFFFF00, 3},
      {0x000000, 1}, {0xFFFFFF, 3}, {0x808080, 3}, {0x000040, 4}, {0x204080, 4}, {0x802000, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CRichEditFormat::UnderlineColorIndex(c.color), c.index) << std::hex << c.color;
}

TEST(RichEditFormatColours, AHelperWithoutAControlDoesNothing) {
  CRichEditFormat format;
  format.SetBold(TRUE);
  format.InsertColored(u"x", 0);
  format.ClearAll();
  COLORREF color = 7;
  EXPECT_EQ(format.GetSelectionBackColor(&color), 0);
  // Starting away from zero shows that the call writes the point even without a control.
  POINT point{5, 5};
  format.GetCaretPoint(&point);
  EXPECT_EQ(point.x, 0);
  EXPECT_EQ(format.GetControl(), nullptr);
}

}  // namespace
