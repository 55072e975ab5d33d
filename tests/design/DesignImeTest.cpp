// The design view's input method: the controller's own input context keeps the conversion
// mode across clicks, the composition window opens a font's height above the caret however
// long the composition, and the blinking caret hides while a composition is open.
#include "design/ProcessSelectDrag.h"
#include "platform/imm/CompositionWindow.h"
#include "platform/imm/ImeInjection.h"
#include "platform/imm/Imm.h"
#include "tests/design/DesignInputFixture.h"

using namespace designtest;

namespace {

// Drives the view with injected clicks, keys and composition strings, then reads back what the
// input context and the controller hold. Injected input only takes effect once the message queue
// is pumped, so each check comes after a pump. The helpers ask the window for its context at each
// call and release it again, because a press replaces the context and a handle kept from before
// would describe the old one.
class DesignIme : public DesignViewPage {
 protected:
  CProcessSelectDrag& Controller() const { return *view->GetSelectDrag(); }
  DWORD Conversion() const {
    DWORD conversion = 0, sentence = 0;
    HIMC context = ::ImmGetContext(PageWindow());
    ::ImmGetConversionStatus(context, &conversion, &sentence);
    ::ImmReleaseContext(PageWindow(), context);
    return conversion;
  }
  // Reads the current state first only to keep the sentence mode, which the call below sets
  // together with the conversion mode.
  void SetConversion(DWORD conversion) {
    HIMC context = ::ImmGetContext(PageWindow());
    DWORD ignored = 0, sentence = 0;
    ::ImmGetConversionStatus(context, &ignored, &sentence);
    ::ImmSetConversionStatus(context, conversion, sentence);
    ::ImmReleaseContext(PageWindow(), context);
  }
  // Injection takes screen coordinates, hence the conversion. Press and release are both queued
  // before the pump, and the focus is put back on the page's window so that keys typed next arrive
  // there.
  void Click(POINT client) {
    POINT screen = client;
    ::ClientToScreen(PageWindow(), &screen);
    InjectMouseButton(MouseButton::Left, true, screen);
    InjectMouseButton(MouseButton::Left, false, screen);
    PumpPending();
    ::SetFocus(PageWindow());
  }
  COMPOSITIONFORM CompositionForm() const {
    COMPOSITIONFORM form{};
    HIMC context = ::ImmGetContext(view->GetSafeHwnd());
    ::ImmGetCompositionWindow(context, &form);
    ::ImmReleaseContext(view->GetSafeHwnd(), context);
    return form;
  }
};

TEST_F(DesignIme, TheModeTypedWithLastSurvivesAClickInThePage) {
  Show("<p id=p style='margin:0;font:16px monospace'>abcdef</p><p>second line</p>");
  Click(POINT{12, 8});
  const DWORD katakana = IME_CMODE_NATIVE | IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE;
  // If the default were already this mode, the check at the end would pass without anything being
  // remembered.
  ASSERT_NE(Conversion(), katakana);
  SetConversion(katakana);
  Type(u"a");  // a key that is no arrow: the mode is remembered
  HIMC before = ::ImmGetContext(PageWindow());
  Click(POINT{30, 8});
  HIMC after = ::ImmGetContext(PageWindow());
  EXPECT_NE(before, after) << "each press gives the view a fresh context";
  // The window's context must be the controller's own, not merely a different one.
  EXPECT_EQ(after, Controller().ime.context);
  EXPECT_EQ(Conversion(), katakana);
}

TEST_F(DesignIme, WithNothingRememberedARenewedContextKeepsTheDefaultMode) {
  Show("<p id=p>abc</p>");
  HIMC system = ::ImmGetContext(PageWindow());
  DWORD defaultConversion = 0, defaultSentence = 0;
  ::ImmGetConversionStatus(system, &defaultConversion, &defaultSentence);
  // Zero stands for nothing remembered, so renewing the context must not apply it as a mode.
  EXPECT_EQ(Controller().ime.conversion, 0u);
  Click(POINT{10, 10});
  ASSERT_NE(Controller().ime.context, nullptr);
  EXPECT_EQ(Conversion(), defaultConversion);
  // The half-width / full-width key renews the context as a press does.
  HIMC first = Controller().ime.context;
  Key(0xF4);
  EXPECT_NE(Controller().ime.context, first);
  EXPECT_EQ(::ImmGetContext(PageWindow()), Controller().ime.context);
}

TEST_F(DesignIme, TheCompositionOpensAFontHeightAboveTheCaretAndNeverAboveThePageHoweverLong) {
  struct Case {
    const char* what;
    const char* page;
    bool clamped;
  } cases[] = {
      {"lower in the page", "<div style='height:100px'></div><p id=p style='font:16px monospace'>abcdef</p>", false},
      {"at the top",
       "<html><head><meta charset=\"utf-8\"></head><body style='margin:0'>"
       "<p id=p style='margin:0;font:16px monospace;line-height:8px'>abcdef</p></body></html>",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.page);
    CaretAt(TextOf(u"p"), 2);
    LONG x = 0, y = 0;
    // Measured before the composition opens, as the position the window is expected to be placed
    // by.
    Controller().sel.GetCaretPixelPos(x, y);
    ASSERT_TRUE(InjectImeComposition(u"か"));
    PumpPending();
    const COMPOSITIONFORM form = CompositionForm();
    EXPECT_EQ(form.dwStyle, CFS_RECT);
    EXPECT_EQ(form.ptCurrentPos.x, x);
    // The font is 16 pixels high, so a caret at y 100 gives 84. Near the page's top the difference
    // would be negative, and 0 is expected instead.
    EXPECT_EQ(form.ptCurrentPos.y, c.clamped ? 0 : y - 16);
    RECT client{};
    ::GetClientRect(view->GetSafeHwnd(), &client);
    EXPECT_EQ(form.rcArea.right, client.right) << "the composition wraps within the page";
    EXPECT_EQ(form.rcArea.bottom, client.bottom);
    // A composition longer than the rest of the line still opens at the caret, not at the
    // left margin over the text before it.
    ASSERT_TRUE(InjectImeComposition(std::u16string(60, u'か')));
    PumpPending();
    HWND shown = GetShownCompositionWindow();
    ASSERT_NE(shown, nullptr);
    RECT place{};
    ::GetWindowRect(shown, &place);
    // The form holds client coordinates and the window's rectangle screen ones, so the point is
    // converted before the two are compared.
    POINT caret{form.ptCurrentPos.x, form.ptCurrentPos.y};
    ::ClientToScreen(PageWindow(), &caret);
    // Sixty full-width characters at 16 pixels need about 960 pixels, more than the 640 of the
    // frame, so the text cannot fit on one line and still has to start at the caret.
    EXPECT_EQ(place.left, caret.x);
    EXPECT_EQ(place.top, caret.y);
    // Ends the composition, so that the next page is not shown with one still open.
    ASSERT_TRUE(InjectImeCancel());
    PumpPending();
  }
}

TEST_F(DesignIme, TheCaretHidesWhileComposingAndBlinksBehindTheResult) {
  Show("<p id=p>abc</p>");
  CaretAt(TextOf(u"p"), 1);
  EXPECT_TRUE(Controller().sel.caret.IsBlinking());
  ASSERT_TRUE(InjectImeComposition(u"かな"));
  PumpPending();
  EXPECT_FALSE(Controller().sel.caret.IsBlinking());
  // Checked apart from the blinking, since a caret stopped in its visible phase would no longer
  // blink but still be seen.
  EXPECT_FALSE(Controller().sel.caret.IsShown());
  ASSERT_TRUE(InjectImeResult(u"仮名"));
  PumpPending();
  EXPECT_EQ(InnerUtf8(u"p"), "a仮名bc");
  EXPECT_TRUE(Controller().sel.caret.IsBlinking());
  Type(u"z");
  // The z lands between the result and the b, which shows that the caret moved behind the inserted
  // text.
  EXPECT_EQ(InnerUtf8(u"p"), "a仮名zbc");
}

}  // namespace
