// The font chooser: it offers the configuration's families, a scripted answer comes back as a
// logical font sized for the screen, answers the dialog would refuse are asked for again, and
// the real dialog is driven by keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "CommonDialogsTestSupport.h"
#include "platform/base/MulDiv.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Paint.h"

namespace {

std::u16string FaceOf(const LOGFONTW& font) { return font.lfFaceName; }

class FontDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    m_families = FontFamilyNames();
    ASSERT_GE(m_families.size(), 2u);
    HDC screen = GetDC(nullptr);
    m_dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    m_cf.lStructSize = sizeof(m_cf);
    m_cf.lpLogFont = &m_font;
    m_cf.Flags = CF_SCREENFONTS | CF_EFFECTS;
  }
  void TearDown() override { SetFontDialogHook(nullptr); }
  void StartFrom(const std::u16string& face, int points, bool bold) {
    std::copy(face.c_str(), face.c_str() + face.size() + 1, m_font.lfFaceName);
    m_font.lfHeight = -MulDiv(points, m_dpi, 72);
    m_font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  }

  CWinApp m_app{u"Quorvane"};
  std::vector<std::u16string> m_families;
  int m_dpi = 96;
  LOGFONTW m_font{};
  CHOOSEFONTW m_cf{};
};

TEST_F(FontDialogTest, FamiliesAreSortedDistinctAndFitAFaceName) {
  EXPECT_TRUE(std::is_sorted(m_families.begin(), m_families.end()));
  EXPECT_EQ(std::adjacent_find(m_families.begin(), m_families.end()), m_families.end());
  for (const std::u16string& family : m_families) EXPECT_LT(family.size(), size_t{LF_FACESIZE});
}

TEST_F(FontDialogTest, ScriptedAnswerComesBackAsALogicalFont) {
  StartFrom(m_families[0], 12, true);
  FontDialogRequest seen;
  SetFontDialogHook([&](const FontDialogRequest& request, FontDialogAnswer* answer) {
    seen = request;
    *answer = {m_families.back(), 140, false, true, true, false};
    return true;
  });
  ASSERT_TRUE(ChooseFontW(&m_cf));
  EXPECT_EQ(seen.families, m_families);
  EXPECT_EQ(seen.initial.faceName, m_families[0]);
  EXPECT_EQ(seen.initial.pointSize, 120);
  EXPECT_TRUE(seen.initial.bold);
  EXPECT_EQ(FaceOf(m_font), m_families.back());
  EXPECT_EQ(m_font.lfHeight, -MulDiv(14, m_dpi, 72));
  EXPECT_EQ(m_font.lfWeight, FW_NORMAL);
  EXPECT_EQ(m_font.lfItalic, 1);
  EXPECT_EQ(m_font.lfUnderline, 1);
  EXPECT_EQ(m_cf.iPointSize, 140);
  EXPECT_EQ(m_cf.nFontType, SCREEN_FONTTYPE | REGULAR_FONTTYPE | ITALIC_FONTTYPE);

  // Without effects there is no underline to give, and no initial font means the default size.
  m_cf.Flags = CF_SCREENFONTS;
  ASSERT_TRUE(ChooseFontW(&m_cf));
  EXPECT_TRUE(seen.initial.faceName.empty());
  EXPECT_EQ(seen.initial.pointSize, 100);
  EXPECT_EQ(m_font.lfUnderline, 0);
}

TEST_F(FontDialogTest, RefusedAnswersAreAskedAgainAndCancelIsNotAFailure) {
  m_cf.Flags |= CF_LIMITSIZE;
  m_cf.nSizeMin = 8;
  m_cf.nSizeMax = 20;
  std::vector<FontDialogAnswer> answers = {
      {u"存在しない書体", 100}, {m_families[0], 220}, {m_families[0], 0}, {m_families[1], 200}};
  size_t turn = 0;
  SetFontDialogHook([&](const FontDialogRequest&, FontDialogAnswer* answer) {
    *answer = answers[turn++];
    return true;
  });
  ASSERT_TRUE(ChooseFontW(&m_cf));
  EXPECT_EQ(turn, answers.size());
  EXPECT_EQ(FaceOf(m_font), m_families[1]);
  EXPECT_EQ(m_cf.iPointSize, 200);

  LOGFONTW before = m_font;
  SetFontDialogHook([](const FontDialogRequest&, FontDialogAnswer*) { return false; });
  EXPECT_FALSE(ChooseFontW(&m_cf));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(FaceOf(m_font), FaceOf(before));

  m_cf.lStructSize = 0;
  EXPECT_FALSE(ChooseFontW(&m_cf));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(FontDialogTest, KeysChooseAFaceSizeAndBoldInTheRealDialog) {
  CScriptedOwner owner;
  ASSERT_TRUE(owner.Make());
  m_cf.hwndOwner = owner.m_hWnd;
  m_cf.Flags = CF_SCREENFONTS;
  StartFrom(m_families[0], 12, false);
  std::u16string face = m_families.back();
  // Keys go to the window focused when they are pressed, so a key that moves the focus ends
  // its step.
  owner.m_steps = {[&](HWND) { Type(face.c_str()); },  // over the selected initial face
                   [](HWND) { Press(VK_TAB); },         // the family list
                   [](HWND) { Press(VK_TAB); },         // the size field, selected
                   [](HWND) { Type(u"20"); },
                   [](HWND) { Press(VK_TAB); },  // the size list
                   [](HWND) { Press(VK_TAB); },  // bold
                   [](HWND) { Press(VK_SPACE); },
                   [](HWND) { Press(VK_RETURN); }};
  ASSERT_TRUE(ChooseFontW(&m_cf));
  EXPECT_EQ(FaceOf(m_font), face);
  EXPECT_EQ(m_cf.iPointSize, 200);
  EXPECT_EQ(m_font.lfWeight, FW_BOLD);

  // An unknown face keeps the dialog open; Escape then cancels it.
  owner.m_steps = {[](HWND) { Type(u"nosuchface"); },
                   [](HWND) { Press(VK_RETURN); },
                   [](HWND dialog) {
                     EXPECT_TRUE(IsWindowVisible(dialog));
                     Press(VK_ESCAPE);
                   }};
  EXPECT_FALSE(ChooseFontW(&m_cf));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(FaceOf(m_font), face);
  owner.DestroyWindow();
}

}  // namespace
