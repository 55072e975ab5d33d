// The style dialogs on the running editor, each reached as the user reaches it: the suction
// dialog turns an element's inline style into a class rule and the element looks the same, pixel
// for pixel; a selector built in the selector dialog from the page's tags, classes and ids
// becomes a rule that the CSS window lists again after the save; the attribute dialog adds,
// changes and removes attributes whose values hold both kinds of quote, and the source shows
// them whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "element/ElementPtr.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/dialogs/WhenModal.h"
#include "tests/windows/StyleDialogTestUtil.h"
#include "windows/AttrDialog.h"
#include "windows/Css.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"
#include "windows/IStyleEditors.h"
#include "windows/SelectorDlg.h"
#include "windows/StyleSuctionDlg.h"

namespace {

constexpr UINT kStyleToClass = 139;

const char kStyleDialogFlowsPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>スタイルの流れ</title>\n"
    "<style type=\"text/css\">\n.note{color:gray}\n</style>\n</head>\n<body>\n"
    "<p id=\"a\" class=\"note lead\">りんごの話</p>\n"
    "<p id=\"b\">前 <span id=\"c\" style=\"color: green; font-weight: bold; background-color: yellow; padding: 2px\">"
    "三つの字</span> 後</p>\n"
    "<p><a id=\"ln\" href=\"a.html\" title='He said \"yes\"' data-x=\"it's\" class=\"x\">リンク</a></p>\n"
    "</body>\n</html>\n";

// The pixels of a window inside a rectangle of its client area, row by row, as 0xRRGGBB.
std::vector<uint32_t> PixelsIn(HWND window, const RECT& part) {
  std::vector<uint32_t> pixels;
  cairo_surface_t* surface = CaptureWindow(window);
  if (!surface) return pixels;
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  for (LONG y = std::max<LONG>(part.top, 0); y < std::min<LONG>(part.bottom, height); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                         y * cairo_image_surface_get_stride(surface));
    for (LONG x = std::max<LONG>(part.left, 0); x < std::min<LONG>(part.right, width); ++x) pixels.push_back(row[x] & 0xFFFFFF);
  }
  cairo_surface_destroy(surface);
  return pixels;
}

class StyleDialogFlowsFakeEditors : public IStyleEditors {
 public:
  INT_PTR EditStyleText(CWnd*, IBarsAndPanels*, const CString&, CString& result) override {
    result = answer;
    return IDOK;
  }
  INT_PTR EditStyleProperty(CWnd*, IBarsAndPanels*, const CString&, CString&) override { return IDCANCEL; }
  INT_PTR EditAttributes(CWnd*, const CStringArray&, const CStringArray&, const CStringArray&, CString&) override {
    return IDCANCEL;
  }
  INT_PTR EditAttributeValue(CWnd*, const CString&, CString&) override { return IDCANCEL; }
  CString answer;
};

std::vector<std::string> ComboEntries(CWnd* combo) {
  std::vector<std::string> entries;
  const int count = static_cast<int>(combo->SendMessage(CB_GETCOUNT));
  for (int i = 0; i < count; ++i) {
    std::u16string text(static_cast<size_t>(combo->SendMessage(CB_GETLBTEXTLEN, i)) + 1, u'\0');
    combo->SendMessage(CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    entries.push_back(Utf16ToUtf8(text.c_str()));
  }
  return entries;
}

void Press(CWnd& dialog, int id, UINT code = BN_CLICKED) {
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)->GetSafeHwnd()));
}

class EndToEndStyleDialogFlows : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-styleflows-e2e", kStyleDialogFlowsPage); }
  std::u16string Attribute(const char16_t* id, const char16_t* name) {
    engine::Element* e = Page()->elementById(id);
    return e && e->hasAttribute(name) ? e->attribute(name) : u"(none)";
  }
  CCss* Css() { return Frame()->GetCssWindow(); }
  CListCtrl& Upper() { return Css()->GetUpperList()->GetListCtrl(); }
  int FindRow(const char16_t* selector) {
    for (int r = 0; r < Upper().GetItemCount(); ++r) {
      CString sel = Upper().GetItemText(r, kColSel);
      sel.Trim();
      if (sel == selector) return r;
    }
    return -1;
  }
};

TEST_F(EndToEndStyleDialogFlows, SuctionThroughItsDialogKeepsTheElementsLookPixelForPixel) {
  driver->Pump();
  engine::Element* span = Page()->elementById(u"c");
  const RECT place = Page()->layout().boundingClientRect(span);
  const std::vector<uint32_t> before = PixelsIn(driver->DesignWindow(), place);
  ASSERT_FALSE(before.empty());
  ASSERT_NE(std::count(before.begin(), before.end(), 0xFFFF00u), 0) << "the yellow background is on the screen";

  SelectInDesign(u"c", 0, 1);
  CString shownStyle;
  modalstep::WhenModal<CStyleSuctionDlg>([&](CStyleSuctionDlg& d) {
    d.GetDlgItemText(1016, shownStyle);
    d.GetDlgItem(1012)->SetWindowText(u"marker");
    EXPECT_TRUE(CaptureWindowToPng(d.GetSafeHwnd(), QV_CSS_PICTURES "/suction-dialog.png"));
    Press(d, IDOK);
    if (d.IsWindowVisible()) d.EndDialog(IDCANCEL);
    return true;
  });
  driver->Command(kStyleToClass);
  EXPECT_EQ(shownStyle, CString(u"color: green; font-weight: bold; background-color: yellow; padding: 2px"));
  EXPECT_EQ(Attribute(u"c", u"class"), u"marker");
  CString style;
  CElementPtr(static_cast<IHTMLElement*>(span)).GetStyleText(style);
  EXPECT_TRUE(style.IsEmpty());
  const std::string source = Utf16ToUtf8(Source());
  EXPECT_NE(source.find(".marker{"), std::string::npos) << source;
  EXPECT_NE(source.find("<span id=\"c\" class=\"marker\">"), std::string::npos) << source;
  EXPECT_TRUE(Frame()->IsModified());

  // The selection moved away, the element is painted again from its class.
  SelectInDesign(u"a", 0, 0);
  driver->Pump();
  const RECT now = Page()->layout().boundingClientRect(span);
  EXPECT_EQ(now.left, place.left);
  EXPECT_EQ(now.top, place.top);
  EXPECT_EQ(now.right, place.right);
  EXPECT_EQ(now.bottom, place.bottom);
  EXPECT_TRUE(PixelsIn(driver->DesignWindow(), place) == before) << "the element looks different after the suction";
}

TEST_F(EndToEndStyleDialogFlows, ASelectorBuiltFromThePagesNamesIsListedByTheCssWindowAfterTheSave) {
  driver->Command(command::kCssWindow);
  driver->Pump();
  ASSERT_TRUE(Css()->m_hWnd && Css()->IsWindowVisible());
  CCssListView1* upper = Css()->GetUpperList();
  const int count = Upper().GetItemCount();
  ASSERT_EQ(count, 1);
  // A new row below the page's rule, its selector built in the dialog its cell opens.
  Upper().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  Css()->SendMessage(WM_COMMAND, command::kCssInsertRow);
  ASSERT_EQ(Upper().GetItemCount(), count + 1);
  const int row = FindRow(u".note") == 0 ? 1 : 0;
  std::vector<std::string> classes, ids, tags;
  CString placeholder;
  modalstep::WhenModal<CSelectorDlg>([&](CSelectorDlg& d) {
    // The new row's selector is a placeholder; the user clears it first.
    d.GetDlgItemText(1016, placeholder);
    d.SetDlgItemText(1016, u"");
    Press(d, 1014, CBN_DROPDOWN);
    tags = ComboEntries(d.GetDlgItem(1014));
    d.GetDlgItem(1014)->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"P"));
    Press(d, 1006);
    Press(d, 1012, CBN_DROPDOWN);
    classes = ComboEntries(d.GetDlgItem(1012));
    d.GetDlgItem(1012)->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"lead"));
    Press(d, 1004);
    Press(d, 1013, CBN_DROPDOWN);
    ids = ComboEntries(d.GetDlgItem(1013));
    d.GetDlgItem(1013)->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"a"));
    Press(d, 1005);
    Press(d, IDOK);
    return true;
  });
  upper->EditCell(row, kColSel);
  EXPECT_FALSE(placeholder.IsEmpty());
  EXPECT_EQ(classes, (std::vector<std::string>{"lead", "note", "x"}));
  EXPECT_NE(std::find(tags.begin(), tags.end(), "P"), tags.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c", "ln"}));
  EXPECT_EQ(Upper().GetItemText(row, kColSel), CString(u"P.lead#a"));
  StyleDialogFlowsFakeEditors editors;
  ScopedServiceOverride<IStyleEditors*> slot(g_styleEditors, &editors);
  editors.answer = u"letter-spacing:3px";
  upper->EditCell(row, kColRule);

  Css()->SendMessage(WM_COMMAND, command::kCssSave);
  driver->Pump();
  const std::string source = Utf16ToUtf8(Source());
  EXPECT_NE(source.find("P.lead#a{letter-spacing:3px}"), std::string::npos) << source;
  EXPECT_EQ(driver->SyncState(), 0);
  // Read again from the page, the window lists the new rule with the page's own.
  Css()->SendMessage(WM_COMMAND, command::kCssRefresh);
  driver->Pump();
  EXPECT_EQ(Upper().GetItemCount(), count + 1);
  const int listed = FindRow(u"P.lead#a");
  ASSERT_GE(listed, 0);
  EXPECT_EQ(Upper().GetItemText(listed, kColRule), CString(u"letter-spacing:3px"));
  EXPECT_EQ(Upper().GetItemText(listed, kColHref), CString(u""));
}

TEST_F(EndToEndStyleDialogFlows, TheAttributeDialogAddsChangesAndRemovesValuesWithBothKindsOfQuote) {
  using namespace styletest;
  const size_t at = Source().find(u"リンク");
  ASSERT_NE(at, std::u16string::npos);
  driver->SourceEdit()->SetSel(static_cast<LONG>(at + 1), static_cast<LONG>(at + 1));
  std::u16string prefilled;
  bool shown = false;
  modalstep::WhenModal<CAttrDialog>([&](CAttrDialog& d) {
    engine::Document* page = d.Page();
    engine::Element* ans = ReadyAnswerBox(page);
    if (!ans) return false;
    shown = true;
    prefilled = Forms(ans).value(ans);
    // Change the title and drop the class in the box, as the user edits its lines.
    std::u16string kept;
    size_t start = 0;
    while (start <= prefilled.size()) {
      size_t end = prefilled.find(u'\n', start);
      if (end == std::u16string::npos) end = prefilled.size();
      const std::u16string line = prefilled.substr(start, end - start);
      // The element's class is offered under the object model's name for it, className.
      const bool drop = line.rfind(u"title=", 0) == 0 || line.rfind(u"class=", 0) == 0 || line.rfind(u"className=", 0) == 0;
      if (!line.empty() && !drop) kept += u"\n" + line;
      start = end + 1;
    }
    Forms(ans).setValue(ans, kept);
    // The new title through its row: both kinds of quote in one value.
    std::vector<engine::Element*> rows;
    d.CollectRows(rows);
    engine::Element* title = RowNamed(rows, u"title");
    if (!title) {
      d.EndDialog(IDCANCEL);
      return true;
    }
    Forms(title).setValue(Children(title, u"INPUT")[0], u"say \"hi\", it's");
    Click(AddButton(title));
    // An attribute typed into the box: a single quote inside double ones.
    Forms(ans).setValue(ans, Forms(ans).value(ans) + u"\nlang=\"ja\" data-y=\"don't\"");
    Click(page->elementById(u"ans_button"));
    return true;
  });
  driver->Command(command::kAttributeEdit);
  ASSERT_TRUE(shown);
  // The element's own attributes, quotes and all, were offered for editing.
  EXPECT_NE(prefilled.find(u"title='He said \"yes\"'"), std::u16string::npos) << Utf16ToUtf8(prefilled);
  EXPECT_NE(prefilled.find(u"data-x=\"it's\""), std::u16string::npos) << Utf16ToUtf8(prefilled);
  EXPECT_EQ(Attribute(u"ln", u"title"), u"say \"hi\", it's");
  EXPECT_EQ(Attribute(u"ln", u"data-x"), u"it's");
  EXPECT_EQ(Attribute(u"ln", u"data-y"), u"don't");
  EXPECT_EQ(Attribute(u"ln", u"lang"), u"ja");
  EXPECT_EQ(Attribute(u"ln", u"class"), u"(none)") << Utf16ToUtf8(prefilled);
  EXPECT_EQ(Attribute(u"ln", u"href"), u"a.html");
  // The source's start tag reads back the same values: parsed again, it gives them whole.
  const std::u16string source = Source();
  const size_t tag = source.find(u"<a ");
  ASSERT_NE(tag, std::u16string::npos);
  const std::u16string startTag = source.substr(tag, source.find(u'>', source.find(u"id=\"ln\"", tag)) - tag + 1);
  engine::Element* holder = Page()->elementById(u"b");
  holder->setInnerHtml(startTag + u"x</a>");
  auto* copy = static_cast<engine::Element*>(holder->firstChild());
  ASSERT_NE(copy, nullptr) << Utf16ToUtf8(startTag);
  EXPECT_EQ(copy->attribute(u"title"), u"say \"hi\", it's") << Utf16ToUtf8(startTag);
  EXPECT_EQ(copy->attribute(u"data-x"), u"it's") << Utf16ToUtf8(startTag);
  EXPECT_EQ(copy->attribute(u"data-y"), u"don't") << Utf16ToUtf8(startTag);
  EXPECT_FALSE(copy->hasAttribute(u"class")) << Utf16ToUtf8(startTag);
  EXPECT_TRUE(Frame()->IsModified());
}

}  // namespace
