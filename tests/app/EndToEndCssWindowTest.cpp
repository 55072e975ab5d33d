// The CSS window on the running editor, over a page whose linked sheet holds hundreds of rules
// with @charset, @import, @media, @keyframes, @font-face and comments: listing, saving without
// edits, editing a declaration, renaming a class across the page and its sheets, moving and
// deleting rules with undo and redo, find, the refusals of a save that cannot be done, and the
// suction of an inline style into a class.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
#include "platform/mfc/ControlWnds.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/app/PermissionsBind.h"
#include "tests/dialogs/WhenModal.h"
#include "tests/widgets/DialogTestUtil.h"
#include "windows/ClassNameChangeDlg.h"
#include "windows/CommentInput.h"
#include "windows/Css.h"
#include "windows/CssFind.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"
#include "windows/HrefDlg.h"
#include "windows/IStyleEditors.h"
#include "windows/StyleSuctionDlg.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kCssWindowCssWindowCommand = 32879, kStyleToClass = 139;

std::string CssWindowReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The linked sheet: the at-rules the window lists, then 300 generated rules.
std::string SiteSheet() {
  std::string css =
      "@charset \"utf-8\";\n@import url(\"base.css\");\n.box{padding:1px}\n"
      "@media print{\n.box{display:none}}\n@media screen{\n.lead{font-size:12px}}\n"
      "@keyframes spin{\nfrom{opacity:0}\nto{opacity:1}}\n@font-face{font-family:\"F\";src:url(f.woff)}\n"
      ".note{color:blue}/* 見出しの色 */\n";
  for (int i = 0; i < 300; ++i) css += ".r" + std::to_string(i) + "{width:" + std::to_string(i) + "px}\n";
  return css;
}

const char kBaseSheet[] = "body{margin:0}\n.box{border:0}\n";

const char kCssWindowPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>CSS窓</title>\n"
    "<link rel=\"stylesheet\" type=\"text/css\" href=\"site.css\">\n"
    "<style type=\"text/css\">\np.box{color:red}\n.lead{margin:0}\n</style>\n</head>\n"
    "<body>\n<p id=\"a\" class=\"box\">一</p>\n<div id=\"b\" class=\"box lead\">二</div>\n"
    "<span id=\"c\" style=\"color: green; font-weight: bold\">三</span>\n</body>\n</html>\n";

class CssWindowFakeEditors : public IStyleEditors {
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

class EndToEndCssWindow : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    const fs::path home = fs::temp_directory_path() / ("qv-csswnd-e2e-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    std::ofstream(home / "site.css", std::ios::binary) << SiteSheet();
    std::ofstream(home / "base.css", std::ios::binary) << kBaseSheet;
    OpenPage("qv-csswnd-e2e", kCssWindowPage);
    ASSERT_EQ(m_home, home);
  }
  CCss* Css() { return Frame()->GetCssWindow(); }
  CListCtrl& Upper() { return Css()->GetUpperList()->GetListCtrl(); }
  CListCtrl& Lower() { return Css()->GetLowerList()->GetListCtrl(); }
  void Open() {
    driver->Command(kCssWindowCssWindowCommand);
    driver->Pump();
    ASSERT_TRUE(Css()->m_hWnd && Css()->IsWindowVisible());
  }
  void CssCommand(UINT id) {
    Css()->SendMessage(WM_COMMAND, id);
    driver->Pump();
  }
  // The row whose selector (trimmed) and href are these; -1 when none.
  int FindRow(const char16_t* selector, const char16_t* href = nullptr) {
    for (int r = 0; r < Upper().GetItemCount(); ++r) {
      CString sel = Upper().GetItemText(r, kColSel);
      sel.Trim();
      if (sel == selector && (!href || Upper().GetItemText(r, kColHref) == href)) return r;
    }
    return -1;
  }
  std::string Sheet(const char* name) { return CssWindowReadBytes(m_home / name); }
  std::u16string ClassOf(const char16_t* id) {
    CComBSTR name;
    static_cast<IHTMLElement*>(Page()->elementById(id))->get_className(&name);
    return std::u16string(name ? name : u"", SysStringLen(name));
  }
  void SelectOnly(CListCtrl& list, std::initializer_list<int> rows) {
    for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, 0, LVIS_SELECTED);
    for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
};

TEST_F(EndToEndCssWindow, ListsEveryStatementOfEverySheetWithItsContext) {
  Frame()->MoveWindow(300, 200, 1000, 700);
  Open();
  // It opens at the main window's upper-left corner, wherever that stands, at least as large
  // as the main window's quarter and wide enough that both lists show all seven columns.
  CRect frame, css;
  Frame()->GetWindowRect(&frame);
  Css()->GetWindowRect(&css);
  EXPECT_EQ(css.left, frame.left);
  EXPECT_EQ(css.top, frame.top);
  EXPECT_GE(css.Width(), frame.Width() / 2);
  EXPECT_GE(css.Height(), frame.Height() / 2);
  for (CListCtrl* list : {&Upper(), &Lower()}) {
    CRect client;
    list->GetClientRect(&client);
    int columns = 0;
    for (int c = 0; c < 7; ++c) columns += list->GetColumnWidth(c);
    EXPECT_LE(columns, client.Width());
  }
  // 2 internal rules, 1 + 2 media + 2 keyframe + font-face + charset + note + 300 rules in the
  // linked sheet, 2 in the imported one.
  EXPECT_EQ(Upper().GetItemCount(), 2 + 1 + 1 + 2 + 2 + 1 + 1 + 300 + 2);
  const int internal = FindRow(u"p.box");
  ASSERT_GE(internal, 0);
  EXPECT_EQ(Upper().GetItemText(internal, kColHref), CString(u""));
  EXPECT_EQ(Upper().GetItemText(internal, kColEachNum), CString(u"1"));
  const int media = FindRow(u".lead", u"site.css");
  ASSERT_GE(media, 0);
  EXPECT_EQ(CCssListText::KindOf(Upper().GetItemText(media, kColAt)), CCssListText::kMediaRow);
  const int to = FindRow(u"to");
  ASSERT_GE(to, 0);
  EXPECT_EQ(CCssListText::KindOf(Upper().GetItemText(to, kColAt)), CCssListText::kKeyframesRow);
  EXPECT_GE(FindRow(u"body", u"base.css"), 0);
  EXPECT_GE(FindRow(u".r299"), 0);
  // Reopening shows the same window without reading again; undo has nothing to take back.
  EXPECT_FALSE(Css()->GetUpperList()->CanUndo());
  Css()->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_FALSE(Css()->IsWindowVisible());
  Upper().DeleteItem(0);
  Open();
  EXPECT_EQ(Upper().GetItemCount(), 2 + 1 + 1 + 2 + 2 + 1 + 1 + 300 + 2 - 1);
}

TEST_F(EndToEndCssWindow, SavingWithoutEditsKeepsTheSheetsAndThePageAgrees) {
  Open();
  const std::string site = Sheet("site.css"), base = Sheet("base.css");
  CssCommand(command::kCssSave);
  EXPECT_EQ(Sheet("site.css"), site);
  EXPECT_EQ(Sheet("base.css"), base);
  // The page now imports the linked sheet (base.css stays imported by it) and holds its own rules.
  EXPECT_NE(Source().find(u"@import url(\"site.css\");"), std::u16string::npos) << Utf16ToUtf8(Source());
  EXPECT_EQ(Source().find(u"@import url(\"base.css\");"), std::u16string::npos);
  EXPECT_EQ(Source().find(u"<link"), std::u16string::npos);
  EXPECT_NE(Source().find(u"p.box{color:red}"), std::u16string::npos);
  EXPECT_EQ(driver->SyncState(), 0);
  // Read again, the window lists the same rows.
  CssCommand(command::kCssRefresh);
  EXPECT_EQ(Upper().GetItemCount(), 2 + 1 + 1 + 2 + 2 + 1 + 1 + 300 + 2);
}

TEST_F(EndToEndCssWindow, AnEditedDeclarationIsSavedIntoItsSheetAndUndoneFirst) {
  Open();
  CssWindowFakeEditors editors;
  ScopedServiceOverride<IStyleEditors*> slot(g_styleEditors, &editors);
  const int row = FindRow(u".r7");
  ASSERT_GE(row, 0);
  editors.answer = u"width:70px\r\ncolor:red";
  Css()->GetUpperList()->EditCell(row, kColRule);
  EXPECT_EQ(Upper().GetItemText(row, kColRule), CString(u"width:70px;color:red"));
  Css()->GetUpperList()->Undo();
  EXPECT_EQ(Upper().GetItemText(row, kColRule), CString(u"width:7px"));
  Css()->GetUpperList()->Redo();
  CssCommand(command::kCssSave);
  const std::string site = Sheet("site.css");
  EXPECT_NE(site.find(".r7{width:70px;color:red}"), std::string::npos);
  EXPECT_EQ(site.find(".r7{width:7px}"), std::string::npos);
  EXPECT_NE(site.find("@import url(\"base.css\");"), std::string::npos);
  EXPECT_NE(site.find("@keyframes spin{\nfrom{opacity:0}\nto{opacity:1}}"), std::string::npos);
}

TEST_F(EndToEndCssWindow, RenamingAClassReachesThePageTheListAndTheSheets) {
  Open();
  Css()->RenameClass(u"box", u"panel");
  EXPECT_EQ(ClassOf(u"a"), u"panel");
  EXPECT_EQ(ClassOf(u"b"), u"panel lead");
  EXPECT_NE(Source().find(u"class=\"panel lead\""), std::u16string::npos);
  EXPECT_EQ(FindRow(u".box"), -1);
  EXPECT_GE(FindRow(u"p.panel"), 0);
  // Rows that did not name the class keep their text as it was written.
  EXPECT_GE(FindRow(u".r12"), 0);
  CssCommand(command::kCssSave);
  const std::string site = Sheet("site.css");
  EXPECT_NE(site.find(".panel{padding:1px}"), std::string::npos);
  EXPECT_NE(site.find("@media print{\n.panel{display:none}}"), std::string::npos);
  EXPECT_NE(Sheet("base.css").find(".panel{border:0}"), std::string::npos);
  EXPECT_NE(Source().find(u"p.panel{color:red}"), std::u16string::npos);
}

TEST_F(EndToEndCssWindow, MovingGatheringAndDeletingRowsUndoAndRedoOneOperationAtATime) {
  Open();
  CCssListView1* upper = Css()->GetUpperList();
  // The tool bar offers only what the lists and their histories allow.
  {
    Css()->SetActiveView(upper);
    CToolBar& bar = Css()->GetToolBar();
    struct Step {
      const char* after;
      std::function<void()> act;
      bool clear, undo, redo;  // the lower list's two clear commands, the active list's history
    };
    const Step steps[] = {
        {"opening", [] {}, false, false, false},
        {"gathering a row", [&] {
           SelectOnly(Upper(), {FindRow(u".r1")});
           CssCommand(command::kCssGather);
         }, true, false, false},
        {"deleting a row", [&] {
           SelectOnly(Upper(), {FindRow(u".r2")});
           upper->DeleteSelectedRows();
         }, true, true, false},
        {"undoing it", [&] { upper->Undo(); }, true, false, true},
        {"clearing the lower list", [&] { CssCommand(command::kCssClearAll); }, false, false, true},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.after);
      step.act();
      driver->Pump();
      EXPECT_EQ(bar.GetToolBarCtrl().IsButtonEnabled(command::kCssClearSelected) != FALSE, step.clear);
      EXPECT_EQ(bar.GetToolBarCtrl().IsButtonEnabled(command::kCssClearAll) != FALSE, step.clear);
      EXPECT_EQ(bar.GetToolBarCtrl().IsButtonEnabled(command::kCssUndo) != FALSE, step.undo);
      EXPECT_EQ(bar.GetToolBarCtrl().IsButtonEnabled(command::kCssRedo) != FALSE, step.redo);
      EXPECT_TRUE(bar.GetToolBarCtrl().IsButtonEnabled(command::kCssGather));
    }
  }

  const int count = Upper().GetItemCount();
  // Gather two rows into the lower list; undo there leaves the upper list alone.
  SelectOnly(Upper(), {FindRow(u".r1"), FindRow(u".r2")});
  CssCommand(command::kCssGather);
  ASSERT_EQ(Lower().GetItemCount(), 2);
  EXPECT_EQ(Lower().GetItemText(1, kColRule), CString(u"width:2px"));
  Css()->GetLowerList()->Undo();
  EXPECT_EQ(Lower().GetItemCount(), 0);
  EXPECT_EQ(Upper().GetItemCount(), count);

  // Move a rule from the linked sheet into the page through the link chooser, then delete two.
  const int note = FindRow(u".note");
  SelectOnly(Upper(), {note});
  upper->GetHrefDlg()->Show();
  upper->GetHrefDlg()->SetDlgItemText(1012, u"");
  upper->GetHrefDlg()->OnOK();
  EXPECT_EQ(Upper().GetItemText(note, kColHref), CString(u""));
  SelectOnly(Upper(), {FindRow(u".r3"), FindRow(u".r4")});
  upper->DeleteSelectedRows();
  EXPECT_EQ(Upper().GetItemCount(), count - 2);
  upper->Undo();
  EXPECT_EQ(Upper().GetItemCount(), count);
  upper->Redo();
  EXPECT_EQ(FindRow(u".r3"), -1);
  CssCommand(command::kCssSave);
  const std::string site = Sheet("site.css");
  EXPECT_EQ(site.find(".note"), std::string::npos);
  EXPECT_EQ(site.find(".r3{"), std::string::npos);
  EXPECT_NE(site.find(".r5{width:5px}"), std::string::npos);
  EXPECT_NE(Source().find(u".note{color:blue}"), std::u16string::npos);
}

TEST_F(EndToEndCssWindow, FindCopiesTheRowsFoundToTheLowerList) {
  Open();
  CCssFind* find = Css()->GetUpperList()->GetFindDlg();
  ASSERT_NE(find, nullptr);
  CssCommand(command::kCssFind);
  EXPECT_TRUE(find->IsWindowVisible());
  find->SetDlgItemText(1013, u"opacity");
  find->GetDlgItem(1015)->SendMessage(CB_SETCURSEL, 1);
  find->OnOK();
  ASSERT_EQ(Lower().GetItemCount(), 2);
  EXPECT_EQ(Lower().GetItemText(0, kColRule), CString(u"opacity:0"));

  // The finder and the link chooser open over the window, and the hits show selected.
  find->ShowWindow(SW_HIDE);
  Css()->MoveWindow(200, 150, 900, 560);
  CRect css;
  Css()->GetWindowRect(&css);
  CCssListView1* upper = Css()->GetUpperList();
  CssCommand(command::kCssFind);
  upper->GetHrefDlg()->Show();
  driver->Pump();
  for (CWnd* dialog : {static_cast<CWnd*>(upper->GetFindDlg()), static_cast<CWnd*>(upper->GetHrefDlg())}) {
    CRect rect;
    dialog->GetWindowRect(&rect);
    EXPECT_NEAR(rect.CenterPoint().x, css.CenterPoint().x, 1);
    EXPECT_NEAR(rect.CenterPoint().y, css.CenterPoint().y, 1);
  }
  upper->GetHrefDlg()->ShowWindow(SW_HIDE);
  // A hit far down the list: it is scrolled into view and the list takes the keyboard.
  find->SetDlgItemText(1013, u".r250");
  find->GetDlgItem(1015)->SendMessage(CB_SETCURSEL, 0);
  find->OnOK();
  driver->Pump();
  const int hit = FindRow(u".r250");
  EXPECT_EQ(Upper().GetNextItem(-1, LVNI_SELECTED), hit);
  EXPECT_EQ(Upper().GetNextItem(-1, LVNI_FOCUSED), hit);
  const int top = Upper().GetTopIndex();
  EXPECT_LE(top, hit);
  EXPECT_LT(hit, top + Upper().GetCountPerPage());
  EXPECT_EQ(::GetFocus(), upper->GetSafeHwnd());
}


TEST_F(EndToEndCssWindow, ASheetWithARuleTheListsCannotHoldIsNotWrittenOver) {
  // The lists have no rows for @supports: an edited rule goes into the sheet's own text, which
  // keeps it; writing the sheet from its rows would lose it.
  std::ofstream(m_home / "site.css", std::ios::binary | std::ios::app) << "@supports (display:grid){.g{display:grid}}\n";
  std::string site = Sheet("site.css");
  Open();
  std::vector<std::u16string> messages;
  driver->Display()->SetModalHook([&](const ModalRequest& r) {
    messages.push_back(r.text);
    return IDOK;
  });
  Upper().SetItemText(FindRow(u".r0"), kColRule, u"width:2px");
  CssCommand(command::kCssSave);
  EXPECT_TRUE(messages.empty());
  site.replace(site.find(".r0{width:0px}"), 14, ".r0{width:2px}");
  EXPECT_EQ(Sheet("site.css"), site);
  // A rule moved into an @media block leaves only the rows to write the sheet from: refused,
  // and the sheet and the page stay.
  const std::u16string source = Source();
  Upper().SetItemText(FindRow(u".r1"), kColAt, u"@media print");
  CssCommand(command::kCssSave);
  EXPECT_EQ(Sheet("site.css"), site);
  EXPECT_EQ(Source(), source);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find(u"site.css"), std::u16string::npos);
  EXPECT_NE(messages.back().find(u"@supports"), std::u16string::npos);
}

TEST_F(EndToEndCssWindow, ASaveThatCannotWriteLeavesTheFilesAndThePageAndSaysWhy) {
  Open();
  const std::string site = Sheet("site.css");
  const std::u16string source = Source();
  std::vector<std::u16string> messages;
  driver->Display()->SetModalHook([&](const ModalRequest& r) {
    messages.push_back(r.text);
    return IDOK;
  });
  // A character the sheet's charset cannot hold: its first row now declares Latin-1.
  int charsetRow = -1;
  for (int r = 0; r < Upper().GetItemCount() && charsetRow < 0; ++r)
    if (Upper().GetItemText(r, kColAt).Find(u"@charset") >= 0) charsetRow = r;
  ASSERT_GE(charsetRow, 0);
  Upper().SetItemText(charsetRow, kColAt, u"@charset \"iso-8859-1\";");
  const int row = FindRow(u".r0");
  Upper().SetItemText(row, kColRule, u"content:\"日本\"");
  CssCommand(command::kCssSave);
  EXPECT_EQ(Sheet("site.css"), site);
  EXPECT_EQ(Source(), source);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find(u"site.css"), std::u16string::npos);
  EXPECT_NE(messages.back().find(u"文字コード「iso-8859-1」で書けません"), std::u16string::npos);

  // A folder and file the editor may not write.
  Upper().SetItemText(row, kColRule, u"width:1px");
  Upper().SetItemText(charsetRow, kColAt, u"@charset \"utf-8\";");
  PermissionsBind bind;
  if (!bind.Binds()) GTEST_SKIP() << "file permissions cannot bind this thread";
  ::chmod((m_home / "site.css").c_str(), 0444);
  ::chmod(m_home.c_str(), 0555);
  messages.clear();
  CssCommand(command::kCssSave);
  ::chmod(m_home.c_str(), 0755);
  ::chmod((m_home / "site.css").c_str(), 0644);
  EXPECT_EQ(Sheet("site.css"), site);
  EXPECT_EQ(Source(), source);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find(u"書き込めません"), std::u16string::npos);
}

TEST_F(EndToEndCssWindow, TheWindowIsRefusedWhileTheViewsAreOutOfStep) {
  std::vector<std::u16string> messages;
  driver->Display()->SetModalHook([&](const ModalRequest& r) {
    messages.push_back(r.text);
    return IDOK;
  });
  Frame()->SetSyncStateDesignChanged();
  driver->Command(kCssWindowCssWindowCommand);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(u"[↓]"), std::u16string::npos);
  EXPECT_FALSE(Css()->m_hWnd && Css()->IsWindowVisible());
}

TEST_F(EndToEndCssWindow, SuctionTurnsAnInlineStyleIntoAClassRule) {
  // Command 139 works on the element at the design selection, with the CSS window closed.
  SelectInDesign(u"c", 0, 1);
  // The suction dialog proposes the class name; the user takes it.
  CString proposed, shownStyle;
  modalstep::WhenModal<CStyleSuctionDlg>([&](CStyleSuctionDlg& d) {
    d.GetDlgItem(1012)->GetWindowText(proposed);
    d.GetDlgItemText(1016, shownStyle);
    d.SendMessage(WM_COMMAND, IDOK);
    // Taking the proposal asks nothing more; a dialog left open fails the test, not hangs it.
    if (d.IsWindowVisible()) d.EndDialog(IDCANCEL);
    return true;
  });
  driver->Command(kStyleToClass);
  EXPECT_EQ(proposed, CString(u"new_class1"));
  EXPECT_EQ(shownStyle, CString(u"color: green; font-weight: bold"));
  CElementPtr span(static_cast<IHTMLElement*>(Page()->elementById(u"c")));
  EXPECT_EQ(ClassOf(u"c"), u"new_class1");
  CString style;
  span.GetStyleText(style);
  EXPECT_TRUE(style.IsEmpty());
  EXPECT_NE(Source().find(u".new_class1{"), std::u16string::npos) << Utf16ToUtf8(Source());
  EXPECT_NE(Source().find(u"class=\"new_class1\""), std::u16string::npos);
  EXPECT_EQ(driver->SyncState(), 0);
}

TEST_F(EndToEndCssWindow, RelatedRuleSelectionFollowsTheCurrentElementWhileItIsOn) {
  Open();
  auto* a = static_cast<IHTMLElement*>(Page()->elementById(u"a"));
  SelectOnly(Upper(), {});
  Frame()->UpdateCssWindowForElement(a);
  EXPECT_EQ(Upper().GetSelectedCount(), 0u);
  CssCommand(command::kCssReflectOn);
  EXPECT_EQ(Css()->m_reflect, 1);
  EXPECT_GE(Css()->GetToolBar().CommandToIndex(command::kCssReflectOff), 0);
  EXPECT_LT(Css()->GetToolBar().CommandToIndex(command::kCssReflectOn), 0);
  Frame()->UpdateCssWindowForElement(a);
  auto selected = [&](int row) { return row >= 0 && (Upper().GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0; };
  EXPECT_TRUE(selected(FindRow(u"p.box")));
  EXPECT_TRUE(selected(FindRow(u".box", u"site.css")));
  EXPECT_FALSE(selected(FindRow(u".lead", u"")));
  EXPECT_FALSE(selected(FindRow(u".r1")));
  CssCommand(command::kCssReflectOff);
  EXPECT_GE(Css()->GetToolBar().CommandToIndex(command::kCssReflectOn), 0);
}

TEST_F(EndToEndCssWindow, SuctionOnAPageWithoutASheetKeepsTheDeclarationsInANewStyle) {
  Css()->RemovePageStyleSheets();
  Frame()->OnUpdateAllDesignToSource();
  ASSERT_EQ(Source().find(u"<style"), std::u16string::npos);
  SelectInDesign(u"c", 0, 1);
  modalstep::WhenModal<CStyleSuctionDlg>([](CStyleSuctionDlg& d) {
    d.SendMessage(WM_COMMAND, IDOK);
    if (d.IsWindowVisible()) d.EndDialog(IDCANCEL);
    return true;
  });
  driver->Command(kStyleToClass);
  EXPECT_EQ(ClassOf(u"c"), u"new_class1");
  const size_t style = Source().find(u"<style");
  ASSERT_NE(style, std::u16string::npos) << Utf16ToUtf8(Source());
  const size_t rule = Source().find(u".new_class1{", style);
  ASSERT_NE(rule, std::u16string::npos);
  EXPECT_NE(Source().find(u"green", rule), std::u16string::npos);
}

// A rename needs a class of the page: with none chosen, or a name no element or selector
// uses, the dialog says so and stays open, and the page keeps its source, which the rename
// would otherwise write anew as a whole.
TEST_F(EndToEndCssWindow, TheRenameDialogWithoutAClassOfThePageRefusesAndWritesNothing) {
  Open();
  const std::u16string source = Source();
  std::vector<std::u16string> messages;
  driver->Display()->SetModalHook([&](const ModalRequest& r) {
    messages.push_back(r.text);
    return IDOK;
  });
  for (const char16_t* old : {u"", u"nosuch", u" "}) {
    dialogtest::Shown<CClassNameChangeDlg> rename(Css());
    bool stayed = false;
    rename.onShown = [&](CClassNameChangeDlg& dialog) {
      dialog.GetDlgItem(1012)->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
      dialog.SetDlgItemText(1012, old);
      dialog.SetDlgItemText(1016, u"panel");
      dialog.OnOK();
      stayed = dialog.ContinueModal() != FALSE;
      if (stayed) dialog.EndDialog(IDCANCEL);
    };
    const INT_PTR answer = rename.DoModal();
    EXPECT_TRUE(stayed) << CString(old).ToUtf8();
    if (answer == IDOK) Css()->RenameClass(rename.m_oldName, rename.m_newName);
    driver->Pump();
    EXPECT_EQ(Utf16ToUtf8(Source()), Utf16ToUtf8(source)) << CString(old).ToUtf8();
  }
  EXPECT_EQ(messages, std::vector<std::u16string>(3, u"変更元のクラス名をリストから選んでください!"));
}

TEST_F(EndToEndCssWindow, APictureOfTheWindow) {
  Open();
  SelectOnly(Upper(), {FindRow(u".lead", u"site.css")});
  CssCommand(command::kCssGather);
  Css()->MoveWindow(0, 0, 900, 560);
  driver->Pump();
  const fs::path picture = fs::path(QV_CSS_PICTURES) / "css-window.png";
  EXPECT_TRUE(CaptureWindowToPng(Css()->m_hWnd, picture.c_str()));
  CCssFind* find = Css()->GetUpperList()->GetFindDlg();
  find->ShowWindow(SW_SHOW);
  driver->Pump();
  EXPECT_TRUE(CaptureWindowToPng(find->m_hWnd, (fs::path(QV_CSS_PICTURES) / "css-find.png").c_str()));
  CHrefDlg* href = Css()->GetUpperList()->GetHrefDlg();
  href->Show();
  driver->Pump();
  EXPECT_TRUE(CaptureWindowToPng(href->m_hWnd, (fs::path(QV_CSS_PICTURES) / "css-href.png").c_str()));
  CCommentInput* comment = Css()->GetUpperList()->GetCommentDlg();
  comment->SetInitialText(u"/* 見出しの色 */");
  driver->Pump();
  EXPECT_TRUE(CaptureWindowToPng(comment->m_hWnd, (fs::path(QV_CSS_PICTURES) / "css-comment.png").c_str()));
  // The rename dialog offers every class the page and its sheets use.
  dialogtest::Shown<CClassNameChangeDlg> rename(Css());
  LRESULT offered = 0;
  rename.onShown = [&](CClassNameChangeDlg& dialog) {
    offered = dialog.GetDlgItem(1012)->SendMessage(CB_GETCOUNT);
    dialog.GetDlgItem(1012)->SendMessage(CB_SETCURSEL, 0);
    dialog.SetDlgItemText(1016, u"panel");
    CaptureWindowToPng(dialog.m_hWnd, (fs::path(QV_CSS_PICTURES) / "css-rename.png").c_str());
    dialog.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(rename.DoModal(), IDCANCEL);
  EXPECT_EQ(offered, 2 + 1 + 300);  // box, lead, note and the 300 numbered classes
}

}  // namespace
