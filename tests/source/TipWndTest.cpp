// The tip window: how its content is formatted, when its colour sample shows, and how a
// request for the same point or with empty texts is answered.
#include <gtest/gtest.h>

#include <string>

#include "design/TipWnd.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"

namespace {

std::string U8(const CString& s) { return s.ToUtf8(); }

// Text before an opening full-width bracket is dropped together with the brackets, so "id（属性名） :
// …" begins with 属性名. The colon becomes a full-width one followed by a line break, and each note
// in square brackets gets its own grey line. A bracket at the very start has nothing before it and
// stays, though its closing partner still goes.
TEST(TipWndFormat, TheContentKeepsItsExplanationWithColonsAndNotesOnLinesOfTheirOwn) {
  const struct {
    const char16_t* content;
    const char16_t* shown;
  } cases[] = {
      {u"TABLE（タグ名） : 表 [閉タグ必須] [ブロック]", u"タグ名 ：<br> 表 <br><font color=gray>[閉タグ必須]</font> <br><font color=gray>[ブロック]</font>"},
      {u"id（属性名） : 要素の識別子", u"属性名 ：<br> 要素の識別子"},
      {u"（先頭の括弧）そのまま", u"（先頭の括弧そのまま"},
      {u"color（スタイル属性名）：文字色", u"スタイル属性名：<br>文字色"},
      {u"説明のみ", u"説明のみ"},
      {u"", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(U8(CTipWnd::FormatContent(c.content)), U8(c.shown)) << U8(c.content);
}

// Two things decide: the attribute must be a colour one, which BorderColor shows is not a matter
// of letter case or of the exact name, and the title must be a value. A title that merely repeats
// the attribute, or an empty pair, hides the sample.
TEST(TipWndFormat, TheColourSampleShowsOnlyForAColourNamedByTheTitle) {
  const struct {
    const char16_t* title;
    const char16_t* test;
    const char16_t* style;
  } cases[] = {
      {u"red", u"color", u"display:block ; color:red"},
      {u"#336699", u"background-color", u"display:block ; color:#336699"},
      {u"red", u"BorderColor", u"display:block ; color:red"},
      {u"page.html", u"href", u"display:none"},
      {u"color", u"color", u"display:none"},
      {u"", u"", u"display:none"},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(CTipWnd::ColourSampleStyle(c.title, c.test)), U8(c.style)) << U8(c.title);
}

class TipWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    // Has to come before CreateTip, since the tip's page is read from these resources.
    RegisterResources();
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(tip.CreateTip(&owner));
    // The page loads from its resource once the window exists.
    for (int i = 0; i < 200 && !Loaded(); ++i) Pump();
    ASSERT_TRUE(Loaded());
  }
  void TearDown() override {
    if (tip.GetSafeHwnd()) tip.DestroyWindow();
    if (owner.GetSafeHwnd()) owner.DestroyWindow();
  }
  static void Pump() {
    MSG msg{};
    // Peeking without removing makes sure a message is waiting, because AfxPumpMessage would block
    // on an empty queue. The limit ends the loop even if handling messages keeps posting new ones.
    for (int n = 0; n < 1000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++n)
      if (!AfxPumpMessage()) break;
  }
  bool Loaded() {
    CComPtr<IHTMLElement> e;
    return tip.GetElement(u"title_line", &e) == S_OK && e;
  }
  // Gives an empty string when the element is not there, so a missing element shows up as a failed
  // comparison and not as a crash.
  CString Inner(const char16_t* id, bool html = false) {
    CComPtr<IHTMLElement> e;
    CComBSTR text;
    if (tip.GetElement(id, &e) == S_OK && e) html ? e->get_innerHTML(&text) : e->get_innerText(&text);
    return CString(text);
  }
  CString SampleStyle() {
    CComPtr<IHTMLElement> e;
    CComPtr<IHTMLStyle> style;
    CComBSTR css;
    if (tip.GetElement(u"col_disp", &e) == S_OK && e && e->get_style(&style) == S_OK && style) style->get_cssText(&css);
    return CString(css);
  }
  RECT Place() {
    RECT r{};
    ::GetWindowRect(tip.GetSafeHwnd(), &r);
    return r;
  }

  CWnd owner;
  CTipWnd tip;
};

TEST_F(TipWndTest, ARequestFillsThePageAndPlacesTheWindowBesideThePointer) {
  tip.ShowTip(100, 50, u"red", u"red（スタイル属性値） : 赤", u"color");
  EXPECT_EQ(Inner(u"title_line"), CString(u"red"));
  EXPECT_NE(Inner(u"cont_line").Find(u"赤"), -1);
  EXPECT_NE(SampleStyle().Find(u"block"), -1) << U8(SampleStyle());
  // The window stands 20 pixels right of and below the requested point: 100 and 50 become 120 and
  // 70.
  EXPECT_EQ(Place().left, 120);
  EXPECT_EQ(Place().top, 70);
  EXPECT_FALSE(::IsWindowVisible(tip.GetSafeHwnd())) << "shown only when its timer fires";
  tip.ShowTip(300, 50, u"<b>", u"text", u"href");
  EXPECT_EQ(Inner(u"title_line"), CString(u"<b>")) << "the title is text, not markup";
  EXPECT_NE(SampleStyle().Find(u"none"), -1);
}

// A request is judged by its point alone, so other texts at (100, 50) are ignored. The empty
// request at (400, 400) does not replace the remembered point, which is why the third text is
// ignored too even though the tip is hidden by then; moving one pixel to 101 is enough for a new
// request.
TEST_F(TipWndTest, TheSamePointTwiceAndEmptyTextsLeaveTheLastPoint) {
  tip.ShowTip(100, 50, u"A", u"first", u"");
  tip.ShowTip(100, 50, u"B", u"second", u"");
  EXPECT_EQ(Inner(u"title_line"), CString(u"A")) << "a repeat changes nothing";
  // Calling the handler directly stands in for the timer, so the test need not wait for it.
  tip.OnTimer(CTipWnd::kShowTimer);
  EXPECT_TRUE(::IsWindowVisible(tip.GetSafeHwnd()));
  tip.ShowTip(400, 400, u"", u"", u"");
  EXPECT_FALSE(::IsWindowVisible(tip.GetSafeHwnd())) << "empty texts hide the tip";
  EXPECT_EQ(Place().left, 120) << "and it stays where it was";
  tip.ShowTip(100, 50, u"C", u"third", u"");
  EXPECT_EQ(Inner(u"title_line"), CString(u"A")) << "the previous point counts as a repeat";
  tip.ShowTip(101, 50, u"C", u"third", u"");
  EXPECT_EQ(Inner(u"title_line"), CString(u"C"));
  tip.Suppress();
  tip.OnTimer(CTipWnd::kShowTimer);
  EXPECT_FALSE(::IsWindowVisible(tip.GetSafeHwnd())) << "suppressed until the next request";
}

}  // namespace
