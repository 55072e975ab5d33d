// The link-and-anchor panel in the running editor: its icons dragged with the mouse onto the
// design page pick the link's source and target; the run makes the named anchor and the link
// to "#name", and both reach the source. Picked at the source caret instead, a target already
// inside an anchor whose name is empty gets a real name, a source inside a link keeps that link,
// an element outside BODY takes no drop, and a file chosen as target replaces a picked element.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/ToolBars.h"
#include "foundation/Settings.h"
#include "element/ElementPtr.h"
#include "panels/Assists.h"
#include "panels/TB_InsAnchor.h"
#include "panels/TB_InsImg.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/DragDrop.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Controls.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

const char kLinkPanelPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>リンク</title>\n</head>\n<body>\n"
    "<p id=\"src\">ここから飛ぶ</p>\n<p><span id=\"new_anchor_name1\">使用済みの名前</span></p>\n"
    "<p><img id=\"pic\" src=\"pic.png\" width=\"60\" height=\"40\"></p>\n"
    "<p><a name=\"\" id=\"\">空の名前</a></p>\n<p><a href=\"old.html\">古い<b>リンク</b></a></p>\n"
    "</body>\n</html>\n";

class EndToEndLinkPanel : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    WritePage("qv-link-panel", kLinkPanelPage);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 60, 40);
    cairo_surface_write_to_png(picture, (m_home / "pic.png").string().c_str());
    cairo_surface_destroy(picture);
    StartOnPage();
  }
  CTB_InsAnchor* ShowPanel() {
    const RECT anchor{1400, 600, 1424, 622};
    Frame()->GetToolBars()->GetAssists()->ShowPanelFor(command::kInsertLink, &anchor);
    driver->Pump();
    return dynamic_cast<CTB_InsAnchor*>(Frame()->GetAssistPanel(command::kInsertLink));
  }
  std::u16string Text(CTB_InsAnchor* panel, int id) {
    CString text;
    panel->GetDlgItemText(id, text);
    return text.str();
  }
  bool RunEnabled(CTB_InsAnchor* panel) { return ::IsWindowEnabled(::GetDlgItem(panel->GetSafeHwnd(), CTB_InsAnchor::IDC_RUN)); }
  void Click(CTB_InsAnchor* panel, int id, WORD code = BN_CLICKED) {
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(panel->GetSafeHwnd(), id)));
    driver->Pump();
  }
  // The middle of a design element, on the screen.
  POINT ScreenMiddle(const char16_t* id) {
    RECT box{};
    CElementPtr(El(id)).GetBoundingClientRect(box);
    POINT p{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    ::ClientToScreen(Frame()->GetDesignView()->GetDocumentView()->window(), &p);
    return p;
  }
  // Presses on the panel's icon, leaves it with the button held and lets go over `to`: the
  // whole drag is queued first, since the drag loop waits for it.
  void DragIcon(CTB_InsAnchor* panel, int button, POINT to) {
    RECT face{};
    ::GetWindowRect(::GetDlgItem(panel->GetSafeHwnd(), button), &face);
    const POINT from{(face.left + face.right) / 2, (face.top + face.bottom) / 2};
    InjectMouseMove(from);
    InjectMouseButton(MouseButton::Left, true, from);
    driver->Pump();
    InjectMouseMove(POINT{from.x + 5, face.bottom + 8});
    InjectMouseMove(POINT{to.x + 2, to.y});
    InjectMouseMove(to);
    InjectMouseButton(MouseButton::Left, false, to);
    driver->Pump();
  }
  void SourceCaretAt(const std::u16string& text, size_t into = 1) {
    Frame()->ActivateSourcePane();
    const size_t at = Source().find(text);
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(text);
    driver->SourceEdit()->SetSel(static_cast<LONG>(at + into), static_cast<LONG>(at + into));
  }
};

TEST_F(EndToEndLinkPanel, IconsDraggedOntoThePageMakeANamedAnchorAndALinkToIt) {
  CTB_InsAnchor* panel = ShowPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsWindowVisible());
  EXPECT_FALSE(RunEnabled(panel));
  DragIcon(panel, CTB_InsAnchor::IDC_SOURCE, ScreenMiddle(u"src"));
  EXPECT_EQ(Text(panel, CTB_InsAnchor::IDC_SOURCE_TEXT), u"ここから飛ぶ");
  EXPECT_FALSE(RunEnabled(panel)) << "no target yet";
  DragIcon(panel, CTB_InsAnchor::IDC_TARGET, ScreenMiddle(u"pic"));
  EXPECT_NE(Text(panel, CTB_InsAnchor::IDC_TARGET_TEXT).find(u"<img"), std::u16string::npos);
  ASSERT_TRUE(RunEnabled(panel));
  if (const char* folder = std::getenv("QV_PICTURE_DIR"))
    EXPECT_TRUE(CaptureWindowToPng(panel->GetSafeHwnd(), (fs::path(folder) / "link-panel.png").string().c_str()));

  Click(panel, CTB_InsAnchor::IDC_RUN);
  // The picture now lies in the new anchor, whose name skips the one the page uses already; the
  // paragraph's text lies in the link.
  CComPtr<IHTMLElement> parent;
  El(u"pic")->get_parentElement(&parent);
  ASSERT_TRUE(parent);
  CElementPtr anchor(parent.p);
  EXPECT_TRUE(anchor.IsTag(u"a"));
  CString name;
  anchor.GetSpecifiedAttribute(u"name", &name);
  EXPECT_EQ(name.str(), u"new_anchor_name2");
  CString html;
  CElementPtr(static_cast<IHTMLElement*>(El(u"src"))).GetInnerHtml(html);
  EXPECT_EQ(html.str(), u"<a href=\"#new_anchor_name2\">ここから飛ぶ</a>");
  // Both reach the source, the panel is emptied and the page is modified.
  const std::u16string source = Source();
  EXPECT_NE(source.find(u"href=\"#new_anchor_name2\""), std::u16string::npos);
  EXPECT_NE(source.find(u"name=\"new_anchor_name2\""), std::u16string::npos);
  EXPECT_TRUE(Frame()->IsModified());
  EXPECT_TRUE(Text(panel, CTB_InsAnchor::IDC_SOURCE_TEXT).empty());
  EXPECT_TRUE(Text(panel, CTB_InsAnchor::IDC_TARGET_TEXT).empty());
  EXPECT_FALSE(RunEnabled(panel));
}

TEST_F(EndToEndLinkPanel, PicksAtTheSourceCaretReuseLinksAndNameUnnamedAnchors) {
  CTB_InsAnchor* panel = ShowPanel();
  ASSERT_NE(panel, nullptr);
  // Nothing outside BODY can be picked.
  SourceCaretAt(u"<title>", 3);
  EXPECT_EQ(panel->QueryDropEffect(), static_cast<DWORD>(DROPEFFECT_NONE));
  SourceCaretAt(u"空の名前");
  EXPECT_EQ(panel->QueryDropEffect(), static_cast<DWORD>(DROPEFFECT_MOVE));
  Click(panel, CTB_InsAnchor::IDC_TARGET);
  EXPECT_EQ(Text(panel, CTB_InsAnchor::IDC_TARGET_TEXT), u"空の名前");
  SourceCaretAt(u"リンク</b>");
  Click(panel, CTB_InsAnchor::IDC_SOURCE);
  EXPECT_EQ(Text(panel, CTB_InsAnchor::IDC_SOURCE_TEXT), u"リンク");
  ASSERT_TRUE(RunEnabled(panel));
  Click(panel, CTB_InsAnchor::IDC_RUN);
  const std::u16string source = Source();
  // The empty name named nothing: the anchor gets one, and the old link now leads to it.
  EXPECT_NE(source.find(u"<a href=\"#new_anchor_name2\">古い<b>リンク</b></a>"), std::u16string::npos);
  EXPECT_EQ(source.find(u"href=\"#\""), std::u16string::npos) << "never a link to \"#\" alone";
  EXPECT_EQ(source.find(u"old.html"), std::u16string::npos);
  EXPECT_NE(source.find(u"new_anchor_name2\">空の名前</a>"), std::u16string::npos);

  // A file chosen as target replaces a picked element, and run waits for a source.
  SourceCaretAt(u"使用済み");
  Click(panel, CTB_InsAnchor::IDC_TARGET);
  EXPECT_FALSE(panel->GetTarget().IsEmpty());
  panel->SetExternalTarget(u"docs/next.html");
  EXPECT_TRUE(panel->GetTarget().IsEmpty());
  EXPECT_EQ(Text(panel, CTB_InsAnchor::IDC_TARGET_TEXT), u"docs/next.html");
  EXPECT_FALSE(RunEnabled(panel));
  SourceCaretAt(u"ここから");
  Click(panel, CTB_InsAnchor::IDC_SOURCE);
  ASSERT_TRUE(RunEnabled(panel));
  Click(panel, CTB_InsAnchor::IDC_RUN);
  EXPECT_NE(Source().find(u"<a href=\"docs/next.html\">ここから飛ぶ</a>"), std::u16string::npos);
  EXPECT_NE(Source().find(u"<span id=\"new_anchor_name1\">使用済みの名前</span>"), std::u16string::npos)
      << "the page is not changed at an outside target";
}

TEST_F(EndToEndLinkPanel, TheImageAndLinkButtonsShowTheirPanelsAndTheirCommandsLeaveThePageAlone) {
  const struct {
    UINT command;
    std::function<bool(CTB_Base*)> isItsPanel;
  } buttons[] = {{command::kInsertImage, [](CTB_Base* p) { return dynamic_cast<CTB_InsImg*>(p) != nullptr; }},
                 {command::kInsertLink, [](CTB_Base* p) { return dynamic_cast<CTB_InsAnchor*>(p) != nullptr; }}};
  const std::u16string before = Source();
  for (const auto& button : buttons) {
    const RECT anchor{1400, 600, 1424, 622};
    Frame()->GetToolBars()->GetAssists()->ShowPanelFor(static_cast<int>(button.command), &anchor);
    driver->Pump();
    CTB_Base* panel = Frame()->GetAssistPanel(static_cast<int>(button.command));
    ASSERT_TRUE(button.isItsPanel(panel)) << button.command;
    EXPECT_TRUE(panel->IsWindowVisible()) << button.command;
    if (const char* folder = std::getenv("QV_PICTURE_DIR"))
      CaptureWindowToPng(panel->GetSafeHwnd(),
                         (fs::path(folder) / ("insert-panel-" + std::to_string(button.command) + ".png")).string().c_str());
    driver->Command(button.command);
    driver->Pump();
    EXPECT_EQ(Source(), before) << button.command;
  }
  EXPECT_FALSE(Frame()->IsModified());
}

}  // namespace
