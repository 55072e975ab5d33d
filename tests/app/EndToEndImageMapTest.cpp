// The clickable-map editor in the running editor: command 33344 opens the area editor with the
// image window below it; areas of the three shapes are added over the page's image, one is
// reshaped by dragging it on the image and updated, one is deleted, and OK writes the image with
// its map at the source caret as one undoable edit, every value quoted safely. Opened again
// with the caret in that map, the editor reads the areas back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "tables/ClickMap1.h"
#include "tables/MapBehave.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

const char kImageMapPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>地図</title>\n</head>\n<body>\n"
    "<img id=\"pic\" src=\"pic.png\" width=\"160\" height=\"120\">\n<p id=\"after\">後の段落</p>\n"
    "<a href=\"top.html\">上へ</a>\n</body>\n</html>\n";

void WritePicture(const fs::path& path) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 160, 120);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.9, 0.85, 0.6);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.3, 0.6, 0.3);
  cairo_rectangle(cr, 40, 30, 80, 60);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, path.string().c_str());
  cairo_surface_destroy(surface);
}

class EndToEndImageMap : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    WritePage("qv-image-map", kImageMapPage);
    WritePicture(m_home / "pic.png");
    StartOnPage();
    driver->Display()->ClearModalRecord();
  }

  CClickMap2& Editor() { return driver->Frame()->GetClickMap()->GetEditor(); }
  HWND Item(int id) { return ::GetDlgItem(Editor().GetSafeHwnd(), id); }
  std::u16string Text(int id) {
    CString text;
    Editor().GetDlgItemText(id, text);
    return text.str();
  }
  // A choice in a list, as the user confirms it.
  void Choose(int id, int index) {
    ::SendMessageW(Item(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Editor().SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(Item(id)));
    driver->Pump();
  }
  void Click(int id) {
    Editor().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
    driver->Pump();
  }
  void CaretAt(const std::u16string& text) {
    driver->Frame()->ActivateSourcePane();
    const size_t at = Source().find(text);
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(text);
    driver->SourceEdit()->SetSel(static_cast<LONG>(at), static_cast<LONG>(at));
  }
  // A press, a move and a release with the mouse on the image window's page, at points of the
  // image, Shift held throughout when asked.
  void DragOnImage(POINT from, POINT to, bool shift) {
    CClickMap1* window = driver->Frame()->GetClickMap();
    HWND page = window->GetDocumentView()->window();
    LONG left = 0, top = 0;
    window->GetImage()->get_offsetLeft(&left);
    window->GetImage()->get_offsetTop(&top);
    POINT start{from.x + left, from.y + top}, end{to.x + left, to.y + top};
    ::ClientToScreen(page, &start);
    ::ClientToScreen(page, &end);
    if (shift) InjectKey(VK_SHIFT, true);
    InjectMouseMove(start);
    InjectMouseButton(MouseButton::Left, true, start);
    driver->Pump();
    InjectMouseMove(end);
    driver->Pump();
    InjectMouseButton(MouseButton::Left, false, end);
    if (shift) InjectKey(VK_SHIFT, false);
    driver->Pump();
  }
  void AddArea(int shape, const char16_t* link) {
    Choose(CClickMap2::IDC_SHAPE, shape);
    Editor().SetDlgItemText(CClickMap2::IDC_LINK, link);
    Click(CClickMap2::IDC_ADD);
  }
};

// Working in the design view with the caret between "後の" and "段落": the source view shows
// the caret as the character after it selected. The map goes in at the caret and the
// paragraph keeps every character.
TEST_F(EndToEndImageMap, AMapMadeFromTheDesignCaretKeepsThePagesText) {
  driver->Frame()->ActivateDesignPane();
  CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
  CComPtr<IHTMLDOMRange> caret;
  ranges->createRange(&caret);
  auto* text = static_cast<IHTMLDOMNode*>(Page()->elementById(u"after")->firstChild());
  caret->setStart(text, 2);
  caret->setEnd(text, 2);
  View()->SetSelectionRange(caret);
  const size_t at = Source().find(u"段落");
  ASSERT_NE(at, std::u16string::npos);
  driver->SourceEdit()->SetSel(static_cast<LONG>(at), static_cast<LONG>(at + 1));
  driver->Command(command::kInsertClickableMap);
  driver->Pump();
  ASSERT_TRUE(Editor().IsWindowVisible());
  Editor().SetDlgItemText(CClickMap2::IDC_IMAGE, u"pic.png");
  AddArea(kMapShapeRect, u"a.html");
  Click(IDOK);
  std::u16string source = Source();
  std::erase_if(source, [](char16_t c) { return c == u'\r' || c == u'\n'; });
  EXPECT_NE(source.find(u"後の<img src='pic.png'"), std::u16string::npos) << Utf16ToUtf8(source);
  EXPECT_NE(source.find(u"</map>段落</p>"), std::u16string::npos) << "the character after the caret went: "
                                                                << Utf16ToUtf8(source);
}

TEST_F(EndToEndImageMap, AreasDrawnOverTheImageBecomeASafelyQuotedMapAtTheCaret) {
  CaretAt(u"<p id=\"after\">");
  driver->Command(command::kInsertClickableMap);
  driver->Pump();
  CClickMap1* window = driver->Frame()->GetClickMap();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsWindowVisible());
  ASSERT_TRUE(Editor().IsWindowVisible());
  // The window stands directly below the editor.
  RECT editor{}, image{};
  Editor().GetWindowRect(&editor);
  window->GetWindowRect(&image);
  EXPECT_EQ(image.left, editor.left);
  EXPECT_EQ(image.top, editor.bottom);
  EXPECT_EQ(Text(CClickMap2::IDC_COUNT), u"計：0個");

  // Nothing chosen at the caret: the image is picked from the page's images with the mouse,
  // the list opened and its entry clicked.
  ASSERT_EQ(::SendMessageW(Item(CClickMap2::IDC_IMAGE), CB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(::SendMessageW(Item(CClickMap2::IDC_IMAGE), CB_GETCURSEL, 0, 0), CB_ERR);
  RECT box{};
  ::GetWindowRect(Item(CClickMap2::IDC_IMAGE), &box);
  const POINT opener{box.right - 6, (box.top + box.bottom) / 2};
  const POINT entry{(box.left + box.right) / 2, box.bottom + 6};
  InjectMouseMove(opener);
  InjectMouseButton(MouseButton::Left, true, opener);
  InjectMouseButton(MouseButton::Left, false, opener);
  driver->Pump();
  InjectMouseMove(entry);
  InjectMouseButton(MouseButton::Left, true, entry);
  InjectMouseButton(MouseButton::Left, false, entry);
  driver->Pump();
  EXPECT_EQ(Text(CClickMap2::IDC_IMAGE), u"pic.png");
  driver->Advance(200);
  ASSERT_FALSE(window->GetImage().IsEmpty()) << "the image window shows the picture";
  EXPECT_NE(window->GetBehavior(), nullptr);

  // A link is wanted before an area is added; the list keeps what it had.
  Choose(CClickMap2::IDC_SHAPE, kMapShapeRect);
  Editor().SetDlgItemText(CClickMap2::IDC_LINK, u"");
  Click(CClickMap2::IDC_ADD);
  auto record = driver->Display()->ModalRecord();
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].text, u"リンク先を選択してください！");
  EXPECT_TRUE(record[0].style & MB_ICONERROR);
  EXPECT_TRUE(Editor().GetAreas().empty());

  AddArea(kMapShapeRect, u"a.html");
  AddArea(kMapShapeCircle, u"it's <b>bold</b>.html?x=1&y=2");
  EXPECT_EQ(Text(CClickMap2::IDC_COORDS), u"30,30,30");
  AddArea(kMapShapePolygon, u"p.html");
  AddArea(kMapShapeRect, u"gone.html");
  EXPECT_EQ(Text(CClickMap2::IDC_COUNT), u"計：4個");

  // The first area moved on the image, grabbed by its top edge with Shift held, then updated in
  // place.
  Choose(CClickMap2::IDC_AREAS, 0);
  EXPECT_EQ(Text(CClickMap2::IDC_COORDS), u"0,0,30,30");
  EXPECT_EQ(Text(CClickMap2::IDC_LINK), u"a.html");
  DragOnImage(POINT{15, 0}, POINT{45, 20}, true);
  EXPECT_EQ(Text(CClickMap2::IDC_COORDS), u"30,20,60,50");
  Picture(Editor().GetSafeHwnd(), "image-map-editor.png");
  Picture(window->GetSafeHwnd(), "image-map-window.png");
  Click(CClickMap2::IDC_UPDATE);
  // The last one deleted.
  Choose(CClickMap2::IDC_AREAS, 3);
  Click(CClickMap2::IDC_DELETE);
  EXPECT_EQ(Text(CClickMap2::IDC_COUNT), u"計：3個");
  EXPECT_EQ(::SendMessageW(Item(CClickMap2::IDC_AREAS), CB_GETCURSEL, 0, 0), CB_ERR);

  const std::u16string before = Source();
  const size_t caret = before.find(u"<p id=\"after\">");
  Click(IDOK);
  EXPECT_FALSE(Editor().IsWindowVisible());
  EXPECT_FALSE(window->IsWindowVisible());
  const std::u16string markup =
      u"<img src='pic.png' usemap='#new_map1' ><map name='new_map1' >"
      u"<area shape='rect' coords='30,20,60,50' href='a.html' >"
      u"<area shape='circle' coords='30,30,30' href='it&#39;s &lt;b&gt;bold&lt;/b&gt;.html?x=1&amp;y=2' >"
      u"<area shape='polygon' coords='0,0,30,0,30,30' href='p.html' ></map>";
  const std::u16string written = Source();
  EXPECT_EQ(written.substr(caret, markup.size()), markup);
  EXPECT_EQ(written.substr(caret + markup.size()), before.substr(caret));
  EXPECT_TRUE(driver->Display()->ModalRecord().size() == 1) << "OK asks nothing";
  // One undo takes the map away. Opened again where no map is, the editor keeps its areas, and
  // OK writes the same markup again.
  driver->Frame()->ActivateSourcePane();
  driver->Command(command::kEditUndo);
  driver->Pump();
  EXPECT_EQ(Source(), before);
  // Redo brings the map back, and undo takes it away again.
  driver->Command(command::kEditRedo);
  driver->Pump();
  EXPECT_EQ(Source(), written);
  driver->Command(command::kEditUndo);
  driver->Pump();
  EXPECT_EQ(Source(), before);
  CaretAt(u"<p id=\"after\">");
  driver->Command(command::kInsertClickableMap);
  driver->Pump();
  EXPECT_EQ(Editor().GetAreas().size(), 3u);
  Choose(CClickMap2::IDC_IMAGE, 0);
  Click(IDOK);
  EXPECT_EQ(Source(), written);

  // The design view follows: the apostrophe and the brackets stay inside the link.
  driver->Advance(1500);
  engine::Document* page = driver->DesignDocument();
  ASSERT_NE(page, nullptr);
  CComPtr<IHTMLElementCollection> areas;
  page->getElementsByTagName(CComBSTR(u"area"), &areas);
  LONG count = 0;
  if (areas) areas->get_length(&count);
  ASSERT_EQ(count, 3);
  CComPtr<IDispatch> second;
  areas->item(CComVariant(1), CComVariant(1), &second);
  CString href;
  CElementPtr(static_cast<IUnknown*>(second.p)).GetSpecifiedAttribute(u"href", &href);
  EXPECT_EQ(href.str(), u"it's <b>bold</b>.html?x=1&y=2");
  CComPtr<IHTMLElementCollection> bold;
  page->getElementsByTagName(CComBSTR(u"b"), &bold);
  LONG bolds = 0;
  if (bold) bold->get_length(&bolds);
  EXPECT_EQ(bolds, 0) << "no tag was opened by the link";

  // Opened with the caret in the map: its areas come back and the caret goes after the map.
  CaretAt(u"<area shape='polygon'");
  driver->Command(command::kInsertClickableMap);
  driver->Pump();
  ASSERT_EQ(Editor().GetAreas().size(), 3u);
  EXPECT_EQ(Editor().GetAreas()[1].shape, u"円形");
  EXPECT_EQ(Editor().GetAreas()[1].link.str(), u"it's <b>bold</b>.html?x=1&y=2");
  EXPECT_EQ(Text(CClickMap2::IDC_IMAGE), u"pic.png");
  LONG start = 0, end = 0;
  driver->SourceEdit()->GetSel(start, end);
  ASSERT_GE(start, 6);
  EXPECT_EQ(start, end);
  EXPECT_EQ(Source().substr(static_cast<size_t>(start) - 6, 6), u"</map>");
  // A second command while open changes nothing; Cancel closes both windows.
  driver->Command(command::kInsertClickableMap);
  EXPECT_TRUE(window->IsEditorShown());
  Click(IDCANCEL);
  EXPECT_FALSE(window->IsEditorShown());
  driver->Pump();
  EXPECT_FALSE(window->IsWindowVisible());
}

// A page with maps of its own: the editor reads the map an image at the caret uses.
class EndToEndImageMapReading : public EndToEndImageMap {
 protected:
  void SetUp() override {
    m_home = fs::temp_directory_path() / ("qv-image-map-read-" + std::to_string(::getpid()));
    fs::create_directories(m_home);
    m_page = m_home / "page.html";
    std::ofstream(m_page, std::ios::binary)
        << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n</head>\n<body>\n"
           "<p><img id=\"tied\" src=\"pic.png\" usemap=\"##m#\"></p>\n"
           "<p><img id=\"upper\" src=\"other.png\" usemap=\"#M2\"></p>\n"
           "<p><img id=\"plain\" src=\"third.png\" width=\"40\" height=\"30\" alt=\"三\"></p>\n"
           "<map name=\"m\"><area shape=\"circ\" coords=\"5,5,5\" href=\"a.html\">"
           "<area shape=\"default\" href=\"b.html\"></map>\n<map name=\"m2\"><area shape=\"rect\" coords=\"1,1,2,2\" "
           "href=\"c.html\"></map>\n</body>\n</html>\n";
    WritePicture(m_home / "pic.png");
    driver = std::make_unique<CHeadlessDriver>(m_home.string());
    ASSERT_TRUE(driver->Start({Utf8ToUtf16(m_page.string())}, true));
    ASSERT_TRUE(driver->WaitReady());
  }
  void Open(const std::u16string& at) {
    CaretAt(at);
    driver->Command(command::kInsertClickableMap);
    driver->Pump();
  }
  void Close() {
    Click(IDCANCEL);
    driver->Pump();
  }
};

TEST_F(EndToEndImageMapReading, AnImageAtTheCaretBringsItsMapByTheNameItUses) {
  // usemap "##m#" names the map m: its areas come back, "circ" as the circle, an unknown shape
  // as it is, and the image is chosen.
  Open(u"img id=\"tied\"");
  ASSERT_EQ(Editor().GetAreas().size(), 2u);
  EXPECT_EQ(Editor().GetAreas()[0].shape, u"円形");
  EXPECT_EQ(Editor().GetAreas()[1].shape, u"default");
  EXPECT_EQ(Editor().GetAreas()[1].link, u"b.html");
  EXPECT_EQ(Text(CClickMap2::IDC_IMAGE), u"pic.png");
  EXPECT_EQ(Text(CClickMap2::IDC_COUNT), u"計：2個");
  Close();
  // Names are compared exactly: "M2" is not the map m2, and the areas stay as they were.
  Open(u"img id=\"upper\"");
  EXPECT_EQ(Editor().GetAreas().size(), 2u);
  EXPECT_EQ(Text(CClickMap2::IDC_IMAGE), u"");
  Close();
  // An image without a map is chosen in the list.
  Open(u"img id=\"plain\"");
  EXPECT_EQ(Text(CClickMap2::IDC_IMAGE), u"third.png");
  // OK writes the areas back, the unknown shape unchanged, under the first free name. The caret
  // stands in the image's tag: that image is rewritten, never split or doubled, and keeps its
  // other attributes.
  Click(IDOK);
  const std::u16string markup =
      u"<img id=\"plain\" src='third.png' width=\"40\" height=\"30\" alt=\"三\" usemap='#new_map1'>"
      u"<map name='new_map1' ><area shape='circle' coords='5,5,5' href='a.html' ><area shape='default' coords='' "
      u"href='b.html' ></map>";
  std::u16string source = Source();
  EXPECT_NE(source.find(markup), std::u16string::npos) << Utf16ToUtf8(source);
  auto count = [&](const std::u16string& text) {
    size_t n = 0;
    for (size_t at = source.find(text); at != std::u16string::npos; at = source.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(u"<img"), 3u);
  EXPECT_EQ(count(u"third.png"), 1u);
  // The source selection holds what was rewritten.
  LONG start = 0, end = 0;
  driver->SourceEdit()->GetSel(start, end);
  EXPECT_EQ(source.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)), markup);

  // An image with a map: the map is replaced under its name where it stood, not doubled.
  driver->Advance(1500);
  Open(u"img id=\"tied\"");
  ASSERT_EQ(Editor().GetAreas().size(), 2u);
  ::SendMessageW(::GetDlgItem(Editor().m_hWnd, CClickMap2::IDC_AREAS), CB_SETCURSEL, 1, 0);
  Editor().OnDelete();
  ASSERT_EQ(Editor().GetAreas().size(), 1u);
  Click(IDOK);
  source = Source();
  EXPECT_NE(source.find(u"<img id=\"tied\" src='pic.png' usemap='#m'>"), std::u16string::npos) << Utf16ToUtf8(source);
  const size_t map = source.find(u"<map name='m' ><area shape='circle' coords='5,5,5' href='a.html' ></map>");
  ASSERT_NE(map, std::u16string::npos) << Utf16ToUtf8(source);
  EXPECT_EQ(source.find_first_not_of(u" \r\n", source.find(u"</map>", map) + 6), source.find(u"<map name=\"m2\">"))
      << "where the old map stood: " << Utf16ToUtf8(source);
  EXPECT_EQ(count(u"<img"), 3u);
  EXPECT_EQ(count(u"<map"), 3u);
  EXPECT_EQ(count(u"b.html"), 1u) << "the deleted area is gone with the old map";
}

}  // namespace
