// The source view's tools in the running editor: the right button's menu and the items it
// offers for the design selection, the colour command, the colours completion writes, the
// values of the page's style sheets, the snippets dialog, the media dialog, the compatibility
// META and the two selection commands between the views.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Keys.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"
#include "source/KeyPop.h"
#include "source/KeyPopColour.h"
#include "source/ListInKeyPop.h"
#include "source/RichSView.h"
#include "tests/dialogs/SharedEditorTest.h"
#include "tests/widgets/DialogTestUtil.h"
#include "text/ElemLoc.h"
#include "text/StrArray.h"
#include "dialogs/BgmDlg.h"
#include "dialogs/ClassClearDlg.h"
#include "dialogs/SourceTools.h"
#include "dialogs/TempDlg.h"

namespace {

using dialogtest::ClickControl;
using dialogtest::Shown;

const char kSourceToolsPage[] =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>T</title>\n"
    "<style>\np { color: navy; }\n</style>\n</head>\n<body>\n"
    "<p id=\"a\"><a id=\"link\" href=\"x.html\">link text</a> and <a id=\"bare\">bare</a></p>\n"
    "<div id=\"s\" style=\"color: #ff0000; background: rgb(0, 0, 255)\">styled</div>\n"
    "<div id=\"blank\" style=\" \">blank</div>\n"
    "<div id=\"c\" style=\"color: ;\">to colour</div>\n"
    "<div id=\"plain\">plain</div>\n</body>\n</html>\n";

// One item of a menu as shown: command (0 for a pop-up), text and whether it can be chosen.
struct ShownItem {
  UINT id;
  std::u16string text;
  bool enabled;
  bool popup;
};

std::vector<ShownItem> ItemsOf(HMENU menu) {
  std::vector<ShownItem> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    WCHAR text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    const bool popup = GetSubMenu(menu, i) != nullptr;
    items.push_back({popup ? 0u : GetMenuItemID(menu, i), text, !(state & (MF_GRAYED | MF_DISABLED)), popup});
  }
  return items;
}

class SourceTools : public SharedEditorTest {
 protected:
  void SetUp() override {
    SharedEditorTest::SetUp();
    if (HasFatalFailure()) return;
    m_toolDialogMaker = g_toolDialogMaker.Get();
    OpenPage(kSourceToolsPage);
  }
  void TearDown() override {
    g_toolDialogMaker.Set(m_toolDialogMaker);
    // The completion list a case left open would take the next case's keys; the snippets
    // dialog keeps what a case collected in it, so the next case gets it made afresh.
    if (driver && driver->Frame()) {
      if (CKeyPop* pop = Frame()->GetKeyPop()) pop->ShowWindow(SW_HIDE);
      if (CDialog* snippets = Frame()->GetTemplateDialog()) snippets->DestroyWindow();
    }
    SharedEditorTest::TearDown();
  }

  // A button of the dialog pressed as its click reports it.
  static void Press(CDialog* dialog, int id) {
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(dialog->GetSafeHwnd(), id)));
  }
  CRichSView* Edit() const { return driver->SourceEdit(); }
  CDesignView* View() const { return Frame()->GetDesignView(); }
  engine::Document* Doc() const { return driver->DesignDocument(); }
  void CaretAt(const std::u16string& marker, int delta = 0) {
    const size_t at = Source().find(marker);
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(marker) << " in " << Utf16ToUtf8(Source());
    Edit()->SetSel(static_cast<LONG>(at) + delta, static_cast<LONG>(at) + delta);
  }
  // The design selection over the first characters of the element's first text.
  void SelectInDesign(const char16_t* id, int from, int to) {
    engine::Element* element = Doc()->elementById(id);
    ASSERT_NE(element, nullptr);
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Doc()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    IHTMLDOMNode* text = static_cast<engine::Node*>(element)->firstChild();
    range->setStart(text, from);
    range->setEnd(text, to);
    View()->SetSelectionRange(range, 0);
  }
  // Right click in the source text: the menu as it opened (nothing is chosen).
  std::vector<ShownItem> RightClick() {
    std::vector<ShownItem> shown;
    SetMenuChoiceHook([&shown](HMENU menu, UINT, POINT, HWND) -> UINT {
      shown = ItemsOf(menu);
      return 0;
    });
    ::PostMessageW(driver->SourceWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    ::PostMessageW(driver->SourceWindow(), WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
    driver->Pump();
    SetMenuChoiceHook(nullptr);
    return shown;
  }
  // Handles messages while the completion thread works, until the test holds or a few
  // seconds of real time passed; the editor's own clock stands still.
  bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      driver->Pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  static const ShownItem* Find(const std::vector<ShownItem>& items, UINT id) {
    for (const ShownItem& item : items)
      if (!item.popup && item.id == id) return &item;
    return nullptr;
  }
  static const ShownItem* FindPopup(const std::vector<ShownItem>& items, const std::u16string& text) {
    for (const ShownItem& item : items)
      if (item.popup && item.text == text) return &item;
    return nullptr;
  }
  // Answers the colour chooser with `colour`, recording what it was opened with.
  void AnswerColour(COLORREF colour, bool ok = true) {
    asked.clear();
    SetColorDialogHook([this, colour, ok](const ColorDialogRequest& request, ColorDialogAnswer* answer) {
      asked.push_back(request.color);
      answer->color = colour;
      return ok;
    });
  }

  std::vector<COLORREF> asked;
  // The maker of the tool dialogs the editor started with, which a case may replace.
  CMainFrame::ToolDialogMaker m_toolDialogMaker = nullptr;
};

TEST_F(SourceTools, ARightClickInTheSourceOpensItsMenuWithTheItemsTheDesignSelectionCallsFor) {
  struct Case {
    const char16_t* element;
    int from, to;
    bool anchorItem, styleItem;
  };
  const Case cases[] = {
      {u"link", 0, 4, true, false},    // inside a link with an href
      {u"bare", 0, 4, false, false},   // a link without href
      {u"s", 0, 3, false, true},       // an element with a style of its own
      {u"blank", 0, 3, false, false},  // a style attribute of blanks only
  };
  for (const Case& c : cases) {
    SelectInDesign(c.element, c.from, c.to);
    const std::vector<ShownItem> items = RightClick();
    ASSERT_FALSE(items.empty()) << "no menu opened";
    EXPECT_EQ(Find(items, 138) != nullptr, c.anchorItem) << Utf16ToUtf8(c.element);
    EXPECT_EQ(Find(items, 139) != nullptr, c.styleItem) << Utf16ToUtf8(c.element);
  }
  // The text-selection items, enabled as their commands are, and the shared sub-menus.
  const std::vector<ShownItem> items = RightClick();
  const std::map<UINT, bool> enabled = {
      {32913, true}, {32990, true}, {32993, false}, {33221, true}, {33222, true}, {33227, true},
  };
  for (const auto& [id, on] : enabled) {
    const ShownItem* item = Find(items, id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_EQ(item->enabled, on) << id;
  }
  EXPECT_NE(Find(items, 57634), nullptr);
  EXPECT_NE(FindPopup(items, u"スタイル編集２"), nullptr);
  EXPECT_NE(FindPopup(items, u"タグを挿入"), nullptr);
  EXPECT_EQ(Find(items, 33334), nullptr) << "the placeholder became its sub-menu";

  // A command chosen from it reaches the main frame: the snippets dialog opens.
  SetMenuChoiceHook([](HMENU, UINT, POINT, HWND) -> UINT { return 32990; });
  ::PostMessageW(driver->SourceWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
  driver->Pump();
  SetMenuChoiceHook(nullptr);
  ASSERT_NE(Frame()->GetTemplateDialog(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(Frame()->GetTemplateDialog()->GetSafeHwnd()));
}

TEST_F(SourceTools, TheColourCommandReplacesOnlyTheInnermostColourAtTheCaretAndTheDesignFollows) {
  const std::u16string before = Source();
  // Outside any colour, and a cancelled chooser: nothing changes.
  AnswerColour(RGB(0, 255, 0));
  CaretAt(u"plain</div>", 2);
  driver->Command(152);
  EXPECT_TRUE(asked.empty()) << "no chooser outside a colour";
  AnswerColour(RGB(0, 255, 0), false);
  CaretAt(u"#ff0000", 3);
  driver->Command(152);
  EXPECT_EQ(Source(), before);

  // The hexadecimal colour: the chooser starts on it and its answer replaces it alone.
  AnswerColour(RGB(0, 255, 0));
  CaretAt(u"#ff0000", 3);
  driver->Command(152);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], RGB(255, 0, 0));
  EXPECT_NE(Source().find(u"style=\"color: rgb(0,255,0); background: rgb(0, 0, 255)\""), std::u16string::npos)
      << Utf16ToUtf8(Source());
  // The caret on a number inside a colour function: the whole function goes.
  AnswerColour(RGB(1, 2, 3));
  CaretAt(u"rgb(0, 0, 255)", 7);
  driver->Command(152);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], RGB(0, 0, 255));
  EXPECT_NE(Source().find(u"style=\"color: rgb(0,255,0); background: rgb(1,2,3)\""), std::u16string::npos)
      << Utf16ToUtf8(Source());

  // After the full update from the source the design page carries the new colours.
  driver->Command(32799);
  ASSERT_TRUE(driver->WaitReady());
  const std::u16string style = Doc()->elementById(u"s")->attribute(u"style");
  EXPECT_NE(style.find(u"rgb(1,2,3)"), std::u16string::npos) << Utf16ToUtf8(style);
  EXPECT_NE(style.find(u"rgb(0,255,0)"), std::u16string::npos) << Utf16ToUtf8(style);
}

TEST_F(SourceTools, ColoursChosenInCompletionAreWrittenInTheFormTheValueAsks) {
  // "(" after "rgb": the colour's three numbers and the closing parenthesis.
  AnswerColour(RGB(18, 52, 86));
  CaretAt(u"style=\" \">", 8);
  Edit()->ReplaceSel(u"color:rgb");
  driver->TypeText(driver->SourceWindow(), u"(");
  EXPECT_TRUE(WaitFor([&] { return Source().find(u"color:rgb(18,52,86)") != std::u16string::npos; }))
      << Utf16ToUtf8(Source());

  // The colour entry of a property's values: the whole colour, "#" included.
  CKeyPop* pop = Frame()->GetKeyPop();
  ASSERT_NE(pop, nullptr);
  auto offerColourEntry = [&] {
    CaretAt(u"color: ;", 8);
    Edit()->ReplaceSel(u" background-color");
    driver->TypeText(driver->SourceWindow(), u":");
    EXPECT_TRUE(WaitFor([&] { return pop->IsShown() && pop->GetList().FindPrefix(0, u"$カラー参照") >= 0; }));
    pop->GetList().SetCurSel(pop->GetList().FindPrefix(0, u"$カラー参照"));
    // The key reaches the list through the completion thread's queue.
    driver->PressKey(driver->SourceWindow(), VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return !asked.empty() && !pop->IsShown(); }));
  };
  AnswerColour(RGB(0x12, 0x34, 0x56));
  offerColourEntry();
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_NE(Source().find(u"color: ; background-color:#123456\""), std::u16string::npos) << Utf16ToUtf8(Source());

  // A cancelled chooser writes nothing after what was typed.
  AnswerColour(RGB(1, 1, 1), false);
  offerColourEntry();
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_NE(Source().find(u"color: ; background-color: background-color:#123456\""), std::u16string::npos)
      << Utf16ToUtf8(Source());
}

TEST_F(SourceTools, CompletionOffersTheValuesOfThePagesStyleSheetsAndInlineStyles) {
  CStrArray values;
  Frame()->CollectCssValues(u"color", values);
  EXPECT_GE(values.Find(u"navy"), 0) << "from the style sheet";
  EXPECT_GE(values.Find(u"#ff0000"), 0) << "from an inline style";
  const INT_PTR count = values.GetSize();
  Frame()->CollectCssValues(u"color", values);
  EXPECT_EQ(values.GetSize(), count) << "values already listed are not added again";
  CStrArray none;
  Frame()->CollectCssValues(u"", none);
  EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(SourceTools, TheSnippetsDialogCapturesCollectsTakesAndInsertsAPiece) {
  driver->Command(32990);
  auto* dialog = dynamic_cast<CTempDlg*>(Frame()->GetTemplateDialog());
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(::IsWindowVisible(dialog->GetSafeHwnd()));
  const HWND piece = ::GetDlgItem(dialog->GetSafeHwnd(), CTempDlg::kPiece);
  const HWND list = ::GetDlgItem(dialog->GetSafeHwnd(), CTempDlg::kList);
  auto text = [](HWND control) {
    CString out;
    CWnd::FromHandle(control)->GetWindowText(out);
    return std::u16string(out.GetString());
  };

  // Captured from the source: the element's tags as they stand there, one a line.
  Frame()->ActivateSourcePane();
  CaretAt(u"styled</div>", 2);
  Press(dialog, CTempDlg::kCapture);
  EXPECT_EQ(text(piece), u"<div id=\"s\" style=\"color: #ff0000; background: rgb(0, 0, 255)\">\r\n</div>\r\n");
  Press(dialog, CTempDlg::kAppend);
  EXPECT_EQ(text(list), u"\r\n'------------------\r\n" + text(piece));

  // Captured from the design view's chosen element: its tags without any text.
  Frame()->ActivateDesignPane();
  driver->Pump();
  View()->SelectElement(Doc()->elementById(u"a"));
  Press(dialog, CTempDlg::kCapture);
  const std::u16string skeleton = text(piece);
  EXPECT_EQ(skeleton.find(u"link text"), std::u16string::npos) << Utf16ToUtf8(skeleton);
  EXPECT_NE(CString(skeleton.c_str()).MakeLower().Find(u"<a id=\"link\""), -1) << Utf16ToUtf8(skeleton);
  EXPECT_NE(skeleton.find(u">\r\n"), std::u16string::npos);
  Frame()->ActivateSourcePane();

  // Taking with the caret in the piece gives the piece without the separators.
  ::SetWindowTextW(piece, u"");
  ::SendMessageW(list, EM_SETSEL, 25, 25);
  Press(dialog, CTempDlg::kTake);
  EXPECT_EQ(text(piece), u"<div id=\"s\" style=\"color: #ff0000; background: rgb(0, 0, 255)\">\r\n</div>\r\n");

  const std::string picture = (Pages() / ".." / "snippets.png").string();
  EXPECT_TRUE(CaptureWindowToPng(dialog->GetSafeHwnd(), std::getenv("QV_SNIPPETS_PICTURE")
                                                             ? std::getenv("QV_SNIPPETS_PICTURE")
                                                             : picture.c_str()));

  // Inserted at the source caret; the design view is rebuilt from the source.
  ::SetWindowTextW(piece, u"<span id=\"new\">new</span>");
  CaretAt(u"plain</div>");
  Press(dialog, CTempDlg::kInsert);
  EXPECT_NE(Source().find(u"<span id=\"new\">new</span>plain</div>"), std::u16string::npos) << Utf16ToUtf8(Source());
  EXPECT_FALSE(::IsWindowVisible(dialog->GetSafeHwnd())) << "inserting hides the dialog";
  ASSERT_TRUE(driver->WaitReady());
  ASSERT_NE(Doc()->elementById(u"new"), nullptr);
  EXPECT_EQ(Doc()->elementById(u"new")->parentElement(), Doc()->elementById(u"plain"));
}

TEST_F(SourceTools, TheSnippetsDialogRefusesToRebuildTheDesignOverEditsNotYetInTheSource) {
  driver->Command(32990);
  auto* dialog = dynamic_cast<CTempDlg*>(Frame()->GetTemplateDialog());
  ASSERT_NE(dialog, nullptr);
  Frame()->SetSyncStateDesignChanged();
  const std::u16string before = Source();
  ::SetWindowTextW(::GetDlgItem(dialog->GetSafeHwnd(), CTempDlg::kPiece), u"<i>x</i>");
  CaretAt(u"plain");
  Press(dialog, CTempDlg::kInsert);
  EXPECT_EQ(Source(), before);
  EXPECT_FALSE(driver->Display()->ModalRecord().empty()) << "the user is told why";
}

TEST_F(SourceTools, CommandThreeThreeFourSixOpensTheMediaDialog) {
  // The widget toolkit's maker gives the two tool dialogs and nothing else.
  std::unique_ptr<CDialog> media(MakeSourceToolDialog(227, FrameRoles{}));
  EXPECT_NE(dynamic_cast<CBgmDlg*>(media.get()), nullptr);
  std::unique_ptr<CDialog> snippets(MakeSourceToolDialog(191, FrameRoles{}));
  EXPECT_NE(dynamic_cast<CTempDlg*>(snippets.get()), nullptr);
  EXPECT_EQ(MakeSourceToolDialog(165, FrameRoles{}), nullptr);

  static int shown = 0;
  shown = 0;
  CMainFrame::SetToolDialogMaker([](UINT id, const FrameRoles&) -> CDialog* {
    if (id != CBgmDlg::kTemplateId) return nullptr;
    auto* dialog = new Shown<CBgmDlg>(AfxGetMainWnd());
    dialog->onShown = [](Shown<CBgmDlg>& d) {
      ++shown;
      EXPECT_TRUE(::IsWindowVisible(d.GetSafeHwnd()));
      ClickControl(d.GetSafeHwnd(), IDCANCEL);
    };
    return dialog;
  });
  const std::u16string before = Source();
  driver->Command(33346);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Source(), before) << "cancelled: nothing written";
}

TEST_F(SourceTools, TheCompatibilityMetaFollowsTheTitleOnce) {
  Frame()->ConfirmEditPaneStep1();
  EXPECT_NE(Source().find(u"<title>T</title>\r<META content='IE=edge' http-equiv='x-ua-compatible'>"),
            std::u16string::npos)
      << Utf16ToUtf8(Source());
  // Once the page carries it, nothing more is written.
  driver->Command(32799);
  ASSERT_TRUE(driver->WaitReady());
  const std::u16string after = Source();
  Frame()->ConfirmEditPaneStep1();
  EXPECT_EQ(Source(), after);
}

TEST_F(SourceTools, TheSelectionCommandsCarryTheSelectionBetweenTheViews) {
  // 32803: the source caret in the link's text becomes the design selection there.
  CaretAt(u"link text", 2);
  driver->Command(32803);
  CElemLoc start, end;
  ASSERT_EQ(View()->GetSelection(start, end), 0);
  CComQIPtr<IHTMLElement> at(start.element.p);
  EXPECT_EQ(at.p, static_cast<IHTMLElement*>(Doc()->elementById(u"link")));

  // 32802: the design selection over "bare" becomes the source selection.
  SelectInDesign(u"bare", 0, 4);
  driver->Command(32802);
  CHARRANGE sel{};
  Edit()->GetSel(sel);
  EXPECT_EQ(CString(Edit()->GetRangeText(sel.cpMin, sel.cpMax)), CString(u"bare"));
}

}  // namespace
