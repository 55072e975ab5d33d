// The colour-text dialog: the colour text it makes of what the field holds, the parser other
// windows use, and a real run over its page with the used colours, a click on a colour, the
// eyedropper and OK.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"
#include "text/IDocumentColorSource.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "dialogs/ColorDlg.h"

namespace {

// Posted by the dialog to itself, so that a test's steps run from the message loop and not inside
// the document-complete callback.
constexpr UINT WM_PAGE_READY = WM_APP + 41;

void ColorDlgPumpPending() {
  // Peeking without removing keeps AfxPumpMessage from waiting on an empty queue. The limit of
  // 1000 ends the loop even if handling messages keeps posting new ones; a quit message ends it
  // too.
  MSG msg{};
  for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i)
    if (!AfxPumpMessage()) break;
}

// Takes screen coordinates. The queue is emptied between press and release, so the page has
// handled the button going down before it goes up.
void Click(POINT p) {
  InjectMouseMove(p);
  InjectMouseButton(MouseButton::Left, true, p);
  ColorDlgPumpPending();
  InjectMouseButton(MouseButton::Left, false, p);
  ColorDlgPumpPending();
}

// The page's colours as the application would collect them.
class FixedColours : public IDocumentColorSource {
 public:
  std::vector<std::u16string> colours;
  bool hasPage = true;
  // FALSE means there is no page, which differs from a page that uses no colours: that gives TRUE
  // and adds nothing.
  BOOL CollectPageColors(const CHtmlStr&, CStrArray& out) override {
    if (!hasPage) return FALSE;
    for (const auto& c : colours) out.AddStr(c.c_str());
    return TRUE;
  }
};

class TestColorDlg : public CColorDlg {
 public:
  // Runs once, inside DoModal, when the page has loaded; it has to end the dialog itself, by a
  // click on OK or by WM_CLOSE.
  std::function<void(TestColorDlg&)> onReady;
  engine::Document* Page() { return GetDocumentView()->document(); }
  CString Field() { return CString(Page()->host().forms().value(Page()->elementById(u"txtOutput")).c_str()); }
  // The layout gives the rectangle relative to the view, so its centre is converted to the screen
  // position that Click needs.
  POINT ScreenPoint(engine::Element* e) {
    RECT r = Page()->layout().boundingClientRect(e);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(GetDocumentView()->window(), &p);
    return p;
  }
  POINT ScreenPoint(const char16_t* id) { return ScreenPoint(Page()->elementById(id)); }
  // The rows of the used-colour table and the texts of their buttons.
  std::vector<std::vector<std::u16string>> UsedRows() {
    // One inner list for each table row; an empty table gives no rows at all. The cast takes every
    // child of a row to be an element, so the cells must have no text nodes between them.
    std::vector<std::vector<std::u16string>> rows;
    engine::Element* body = Page()->elementById(u"ins_point");
    for (engine::Node* row = body->firstChild(); row; row = row->nextSibling()) {
      rows.emplace_back();
      for (engine::Node* cell = row->firstChild(); cell; cell = cell->nextSibling())
        rows.back().push_back(static_cast<engine::Element*>(cell)->innerText());
    }
    return rows;
  }

 protected:
  void OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) override {
    // The base class goes first, so its own work on the loaded page is done before a test looks at
    // it.
    CColorDlg::OnDocumentComplete(disp, url);
    PostMessage(WM_PAGE_READY);
  }
  LRESULT OnPageReady(WPARAM, LPARAM) {
    if (onReady) {
      // The callback is moved out and cleared before it runs, because its clicks pump messages and
      // a second ready message must not start it again.
      auto run = std::move(onReady);
      onReady = nullptr;
      run(*this);
    }
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestColorDlg, CColorDlg)
  ON_MESSAGE(WM_PAGE_READY, OnPageReady)
END_MESSAGE_MAP()

class ColorDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
    // The source is registered by address and belongs to the fixture, so TearDown has to take it
    // out again.
    g_documentColorSource.Set(&m_source);
  }
  void TearDown() override {
    g_documentColorSource.Set(nullptr);
    SetColorDialogHook(nullptr);
  }
  CWinApp m_app{u"Quorvane"};
  FixedColours m_source;
};

}  // namespace

TEST(ColorDlgText, NormalisingKeepsOneColourOfTheField) {
  struct Case {
    const char16_t* text;
    const char16_t* expected;
  };
  // A code after "#" wins over the name before it, is put in small letters and stops after six
  // digits, so "#1234567" gives "#123456". Without a code the first line is kept, blanks included.
  // The characters from ":" to "?" directly follow "9" in ASCII and must not pass as digits.
  const Case cases[] = {
      {u"aliceblue\r\n#F0F8FF", u"#f0f8ff"},
      {u"coral\r\n(#FF7F50)", u"#ff7f50"},
      {u"#FFF;", u"#fff"},  // only hexadecimal digits belong to the code
      {u"#1234567", u"#123456"},
      {u"#:;<=>?", u"#"},
      {u"buttonface", u"buttonface"},
      {u"Red", u"red"},
      {u" red ", u" red "},
      {u"first\nsecond", u"first"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(CColorDlg::NormaliseColourText(c.text), CString(c.expected));
}

TEST(ColorDlgText, ParsingTellsColoursFromOtherTexts) {
  struct Case {
    const char16_t* text;
    BOOL valid;
    COLORREF color;
  };
  // Unlike the normaliser, the parser ignores blanks around the text but refuses a trailing ";".
  // Three digits are doubled, so "#0F0" is 0, 255, 0; five digits are no colour.
  const Case cases[] = {
      {u"beige", TRUE, RGB(0xF5, 0xF5, 0xDC)},
      {u"  red\t", TRUE, RGB(255, 0, 0)},
      {u"#f5f5dc", TRUE, RGB(0xF5, 0xF5, 0xDC)},
      {u"#0F0", TRUE, RGB(0, 255, 0)},
      {u"rgb(1, 2, 3)", TRUE, RGB(1, 2, 3)},
      {u"#fff;", FALSE, 0},
      {u"#12345", FALSE, 0},
      {u"nonsense", FALSE, 0},
      {u"", FALSE, 0},
  };
  CColorDlg parser;
  for (const Case& c : cases) {
    // A value that is none of the expected ones, so a parse that reports success without writing
    // the colour is caught.
    COLORREF color = 0x123456;
    EXPECT_EQ(parser.ParseColour(c.text, color), c.valid) << static_cast<int>(&c - cases);
    if (c.valid) EXPECT_EQ(color, c.color) << static_cast<int>(&c - cases);
  }
}

TEST_F(ColorDlgTest, UsedColoursAClickOnOneAndOkGiveItsText) {
  // "red" and "Red" both stay, while the blanks around "olive" go. Nine colours at four to a row
  // make rows of 4, 4 and 1.
  m_source.colours = {u"#ffffff", u"red", u"Red", u"blue", u"#0f0", u"rgb(1,2,3)", u"navy", u"teal", u"  olive  "};
  TestColorDlg dialog;
  dialog.SetInitialText(u"green");
  CString initialShown;
  std::vector<std::vector<std::u16string>> rows;
  std::u16string caption, invDisplay;
  int namedButtons = 0;
  // What the page shows is copied into locals here and compared after DoModal has returned.
  dialog.onReady = [&](TestColorDlg& d) {
    initialShown = d.Field();
    rows = d.UsedRows();
    caption = d.Page()->elementById(u"cap1")->innerText();
    for (engine::Node* n = d.Page()->elementById(u"cover"); n; n = n->nextInTree(d.Page()->elementById(u"cover")))
      if (auto* e = dynamic_cast<engine::Element*>(n); e && e->tagName() == u"BUTTON") ++namedButtons;
    EXPECT_TRUE(CaptureWindowToPng(d.GetSafeHwnd(), (std::string(QV_WIDGETS_PICTURES) + "/colour_dialog.png").c_str()));
    // The second used colour, "red".
    engine::Node* firstRow = d.Page()->elementById(u"ins_point")->firstChild();
    auto* cell = static_cast<engine::Element*>(firstRow->child(1));
    // The first child of the cell is the button with the colour; clicking it puts "red" into the
    // field in place of "green", and OK then takes the field.
    Click(d.ScreenPoint(static_cast<engine::Element*>(cell->firstChild())));
    Click(d.ScreenPoint(u"ButtonOK"));
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(initialShown, CString(u"green"));
  const std::vector<std::vector<std::u16string>> expected{
      {u"#ffffff", u"red", u"Red", u"blue"}, {u"#0f0", u"rgb(1,2,3)", u"navy", u"teal"}, {u"olive"}};
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(caption, u"現在使われている色");
  // 9 used, 140 named and 28 system colours, and the two buttons of the header.
  EXPECT_EQ(namedButtons, 9 + 140 + 28);
  // A dialog given an initial text returns the answer in that same member and leaves m_chosenText
  // empty; without one it is the other way round, as the eyedropper test shows.
  EXPECT_EQ(dialog.m_initialText, CString(u"red"));
  EXPECT_TRUE(dialog.m_chosenText.IsEmpty());
  EXPECT_EQ(dialog.m_initialGiven, 0);
}

TEST_F(ColorDlgTest, MarkupInAUsedColourStaysText) {
  // The first text would break out of a quoted attribute and the second would become an element if
  // the table were built from unescaped markup.
  m_source.colours = {u"red' onclick='x", u"<b>blue</b>"};
  TestColorDlg dialog;
  std::vector<std::vector<std::u16string>> rows;
  // Starts at a value that cannot be right, so a callback that never ran does not pass for a count
  // of zero.
  size_t bold = 99;
  dialog.onReady = [&](TestColorDlg& d) {
    rows = d.UsedRows();
    bold = 0;
    for (engine::Node* n = d.Page()->elementById(u"ins_point"); n; n = n->nextInTree(d.Page()->elementById(u"ins_point")))
      if (auto* e = dynamic_cast<engine::Element*>(n); e && e->tagName() == u"B") ++bold;
    d.PostMessage(WM_CLOSE);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  const std::vector<std::vector<std::u16string>> expected{{u"red' onclick='x", u"<b>blue</b>"}};
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(bold, 0u);
  EXPECT_TRUE(dialog.m_chosenText.IsEmpty());
}

TEST_F(ColorDlgTest, EyedropperOpensOnTheFieldsColourAndWritesItsChoiceBack) {
  m_source.hasPage = false;  // no page: an empty table with an empty caption
  ColorDialogRequest seen;
  // Stands in for the system's colour dialog: it keeps the request for the checks below and
  // confirms the colour it was opened with.
  SetColorDialogHook([&](const ColorDialogRequest& request, ColorDialogAnswer* answer) {
    seen = request;
    answer->color = request.color;  // confirmed without change
    return true;
  });
  TestColorDlg dialog;
  std::u16string caption;
  size_t usedRows = 99;
  CString afterPick;
  dialog.onReady = [&](TestColorDlg& d) {
    caption = d.Page()->elementById(u"cap1")->innerText();
    usedRows = d.UsedRows().size();
    Click(d.ScreenPoint(u"pick_color"));
    // Click has pumped the messages by now, so the hook has answered and the field already holds
    // the new text.
    afterPick = d.Field();
    Click(d.ScreenPoint(u"ButtonOK"));
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(caption, u"");
  EXPECT_EQ(usedRows, 0u);
  EXPECT_EQ(seen.color, RGB(0xF5, 0xF5, 0xDC));  // the page's "beige"
  EXPECT_TRUE(seen.fullOpen);
  // COLORREF keeps red in its lowest byte, so beige is 0xDCF5F5 as a number; the text has to put
  // the bytes in red, green, blue order to read "#f5f5dc".
  EXPECT_EQ(afterPick, CString(u"#f5f5dc"));
  EXPECT_EQ(dialog.m_chosenText, CString(u"#f5f5dc"));
  EXPECT_TRUE(dialog.m_initialText.IsEmpty());
}
