// The quick-style panel in the running editor, as a user meets it: an element of a nested page
// chosen by its edge, its billboards drawn, the mouse moved onto a sibling's billboard opens
// the panel over it with the billboard's label in its band; its buttons make that sibling bold
// (the source shows it at once), copy it, insert the copy before the selected element, cut
// another sibling, and select the ancestor; the panel hides when the mouse leaves it and when
// it selects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "foundation/DataObjReader.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "panels/BillWnd.h"
#include "design/DesignView.h"
#include "design/EditBehave.h"
#include "design/ProcessSelectDrag.h"
#include "element/ElementPtr.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndPage.h"
#include "tests/app/EndToEndScreen.h"

namespace {

namespace fs = std::filesystem;

std::string QuickStylePageHtml() {
  return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>見本</title>\n"
         "<style>body{font:16px monospace} p{margin:4px 0}</style>\n</head>\n<body>\n"
         "<div id=\"box\" style=\"margin:120px 0 0 80px;width:320px\">\n"
         "<p id=\"one\">first paragraph</p>\n<p id=\"two\">second paragraph</p>\n"
         "<p id=\"three\">third paragraph</p>\n</div>\n</body>\n</html>\n";
}

class EndToEndQuickStyle : public EndToEndPageTest {
 protected:
  void SetUp() override { OpenPage("qv-quickstyle-e2e", QuickStylePageHtml()); }

  CBillWnd& Panel() const { return *dynamic_cast<CBillWnd*>(View()->GetBillWnd()); }
  CBillboards& Boards() const { return View()->GetSelectDrag()->GetEditBehave()->GetBillboards(); }
  engine::Document* Doc() const { return driver->DesignDocument(); }
  IHTMLElement* El(const char16_t* id) const { return Doc()->elementById(id); }
  POINT Screen(POINT client) const {
    ::ClientToScreen(PageWindow(), &client);
    return client;
  }
  int BoardOf(const char16_t* id) const {
    for (int i = 0; i < Boards().GetSize(); ++i)
      if (El(id) && CElementPtr(El(id)).IsSameObject(Boards().GetAt(i).m_element)) return i;
    return -1;
  }
  RECT BoardOnScreen(int i) const {
    RECT r = Boards().GetAt(i).m_hitRect;
    ::ClientToScreen(PageWindow(), reinterpret_cast<POINT*>(&r.left));
    ::ClientToScreen(PageWindow(), reinterpret_cast<POINT*>(&r.right));
    return r;
  }
  static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  void MoveTo(POINT at) {
    InjectMouseMove(at);
    driver->Pump();
  }
  void Click(POINT at) {
    driver->Advance(1000);  // never a double click with the click before
    InjectMouseMove(at);
    InjectMouseButton(MouseButton::Left, true, at);
    InjectMouseButton(MouseButton::Left, false, at);
    driver->Pump();
  }
  POINT ButtonCentre(int id) const {
    RECT r{};
    Panel().GetDlgItem(id)->GetWindowRect(&r);
    return Centre(r);
  }
  // The mouse comes to rest on the billboard of the element; the panel opens over it.
  void HoverBillboard(const char16_t* id) {
    const int i = BoardOf(id);
    ASSERT_GE(i, 0) << Utf16ToUtf8(id);
    MoveTo(Centre(BoardOnScreen(i)));
    ASSERT_TRUE(Panel().IsWindowVisible()) << Utf16ToUtf8(id);
  }
  // The source text of the start tag of the element with the id.
  std::string SourceStartTag(const std::string& id) const {
    const std::string text = Utf16ToUtf8(driver->SourceText().str());
    const size_t at = text.find("id=\"" + id + "\"");
    if (at == std::string::npos) return "";
    const size_t open = text.rfind('<', at);
    return text.substr(open, text.find('>', at) - open + 1);
  }
  std::string SelectedId() const {
    CComPtr<IHTMLElement> selected;
    View()->GetSelectedElement(&selected);
    return selected ? Utf16ToUtf8(CElementPtr(selected.p).GetId().str()) : "";
  }
};

TEST_F(EndToEndQuickStyle, TheBillboardsPanelStylesCopiesCutsAndSelectsTheirElements) {
  // "two" chosen by its right edge: framed, with billboards for itself, its sibling paragraphs
  // and the DIV (none for BODY and HTML).
  RECT two{};
  CElementPtr(El(u"two")).GetBoundingClientRect(two);
  const POINT edge = Screen(POINT{two.right - 1, (two.top + two.bottom) / 2});
  Click(edge);
  driver->Pump();
  ASSERT_EQ(SelectedId(), "two");
  ASSERT_GE(BoardOf(u"one"), 0);
  ASSERT_GE(BoardOf(u"box"), 0);
  EXPECT_FALSE(Panel().IsWindowVisible());

  // The mouse onto the green billboard of "one": the panel covers it, its band shows "1 P".
  HoverBillboard(u"one");
  const int one = BoardOf(u"one");
  EXPECT_EQ(Utf16ToUtf8(Panel().GetLabel().str()), "1 P");
  EXPECT_EQ(Panel().GetColour(), kBillboardGreen);
  const RECT board = BoardOnScreen(one);
  RECT panel{};
  Panel().GetWindowRect(&panel);
  EXPECT_TRUE(board.left >= panel.left && board.right <= panel.right && board.top >= panel.top &&
              board.bottom <= panel.bottom)
      << "billboard " << board.left << "," << board.top << " panel " << panel.left << "," << panel.top;
  RECT band = Panel().GetBandRect();
  Panel().ClientToScreen(&band);
  EXPECT_TRUE(board.top >= band.top - 2 && board.bottom <= band.bottom + 2) << "the label lies in the band";
  // Moving within the panel keeps it open.
  MoveTo(POINT{band.left + 40, band.top + 10});
  EXPECT_TRUE(Panel().IsWindowVisible());

  if (const char* folder = std::getenv("QV_PICTURE_DIR")) {
    RECT part{};
    ::GetWindowRect(View()->GetSafeHwnd(), &part);
    EXPECT_TRUE(SaveScreenPart(driver->Display(), part, (fs::path(folder) / "quick-style-panel.png").string()));
  }

  // "太字にする" makes "one" bold, not the selected "two", and the source shows it at once.
  Click(ButtonCentre(CBillWnd::kBold));
  EXPECT_NE(SourceStartTag("one").find("font-weight"), std::string::npos) << SourceStartTag("one");
  EXPECT_EQ(SourceStartTag("two"), "<p id=\"two\">");
  EXPECT_EQ(driver->SyncState(), 0);
  // "コピー" puts "one" on the clipboard.
  Click(ButtonCentre(CBillWnd::kCopy));
  {
    CDataObjReader reader;
    CString fragment;
    ASSERT_TRUE(reader.AttachClipboard());
    ASSERT_TRUE(reader.GetHtmlFormatFragment(fragment));
    EXPECT_NE(fragment.Find(u"id=\"one\""), -1) << Utf16ToUtf8(fragment.str());
  }
  EXPECT_TRUE(Panel().IsWindowVisible());

  // The mouse leaving the panel (no assist open) hides it.
  MoveTo(Screen(POINT{600, 400}));
  EXPECT_FALSE(Panel().IsWindowVisible());

  // "挿入" on the red billboard of "two" puts the copy before it; the DIV's source holds both.
  HoverBillboard(u"two");
  EXPECT_EQ(Panel().GetColour(), kBillboardRed);
  Click(ButtonCentre(CBillWnd::kInsert));
  {
    const std::string source = Utf16ToUtf8(driver->SourceText().str());
    const size_t first = source.find("id=\"one\"");
    ASSERT_NE(first, std::string::npos);
    const size_t second = source.find("id=\"one\"", first + 1);
    ASSERT_NE(second, std::string::npos) << source;
    EXPECT_LT(second, source.find("id=\"two\""));
  }
  EXPECT_EQ(driver->SyncState(), 0);
  MoveTo(Screen(POINT{600, 400}));

  // "切取り" on the green billboard of "three": it leaves the page and the source, and its
  // previous sibling is selected.
  HoverBillboard(u"three");
  Click(ButtonCentre(CBillWnd::kCut));
  EXPECT_FALSE(El(u"three"));
  EXPECT_EQ(SourceStartTag("three"), "");
  EXPECT_EQ(SelectedId(), "two");
  EXPECT_FALSE(Panel().IsWindowVisible());
  EXPECT_EQ(driver->SyncState(), 0);
  // The source selection found "two" where the rewritten DIV now has it.
  {
    LONG start = 0, end = 0;
    driver->SourceEdit()->GetSel(start, end);
    const std::u16string selected = std::u16string(driver->SourceText().str()).substr(start, end - start);
    EXPECT_EQ(selected.rfind(u"<p id=\"two\"", 0), 0u) << Utf16ToUtf8(selected);
  }

  // "これを選択" on the blue billboard of the DIV selects it, in the source too, and hides.
  driver->Pump();
  HoverBillboard(u"box");
  EXPECT_EQ(Panel().GetColour(), kBillboardBlue);
  Click(ButtonCentre(CBillWnd::kSelect));
  EXPECT_EQ(SelectedId(), "box");
  EXPECT_FALSE(Panel().IsWindowVisible());
  LONG start = 0, end = 0;
  driver->SourceEdit()->GetSel(start, end);
  const std::u16string selected = std::u16string(driver->SourceText().str()).substr(start, end - start);
  EXPECT_EQ(selected.rfind(u"<div id=\"box\"", 0), 0u) << Utf16ToUtf8(selected);
}

}  // namespace
