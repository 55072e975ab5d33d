// The class paste and class clear dialogs on the running editor, driven by window messages
// and clicks: the lists show the page's class names in document order, OK changes the page and
// its source, and the Edit menu's class clear offers the dialog that takes the chosen classes
// off the design selection.
#include <gtest/gtest.h>
#include <string>

#include "tests/dialogs/SharedEditorTest.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "panels/TB_ClassClear.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "sync/UndoStore.h"
#include "dialogs/ClassClearDlg.h"
#include "dialogs/ClassPasteDlg.h"

namespace {

const char kClassDialogsPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>クラスの見本</title>\n"
    "<style>.d { color: red } .B { font-weight: bold }</style>\n</head>\n<body>\n"
    "<p id=\"a\" class=\"a b\">りんご</p>\n<p id=\"b\" class=\"b c\">みかん</p>\n"
    "<p id=\"k\">x<span class=\"k\">yz</span>w</p>\n</body>\n</html>\n";

std::string U8(const std::u16string& text) { return Utf16ToUtf8(text); }

class ClassDialogsTest : public SharedEditorTest {
 protected:
  void SetUp() override {
    SharedEditorTest::SetUp();
    if (HasFatalFailure()) return;
    OpenPage(kClassDialogsPage);
    if (CTB_ClassClear* panel = ClassClearPanel()) m_clearsAll = panel->IsDlgButtonChecked(CTB_ClassClear::IDC_ALL);
  }
  // A case may set the class clear panel to let the user choose; the next finds it as it was.
  // The class dialogs keep the choices made in them: the next case gets them made afresh.
  void TearDown() override {
    if (CTB_ClassClear* panel = ClassClearPanel()) {
      panel->CheckDlgButton(CTB_ClassClear::IDC_ALL, m_clearsAll ? BST_CHECKED : BST_UNCHECKED);
      panel->CheckDlgButton(CTB_ClassClear::IDC_PART, m_clearsAll ? BST_UNCHECKED : BST_CHECKED);
    }
    if (driver && Frame())
      for (UINT dialogId : {165u, 166u})
        if (CDialog* dialog = Frame()->GetClassDialog(dialogId)) dialog->DestroyWindow();
    SharedEditorTest::TearDown();
  }
  CTB_ClassClear* ClassClearPanel() const {
    auto* panel = driver && Frame() ? dynamic_cast<CTB_ClassClear*>(Frame()->GetAssistPanel(32908)) : nullptr;
    return panel && panel->GetSafeHwnd() ? panel : nullptr;
  }

  engine::Document* Page() const { return driver->DesignDocument(); }
  std::string ClassOf(const char16_t* id) const {
    CComBSTR name;
    static_cast<IHTMLElement*>(Page()->elementById(id))->get_className(&name);
    return U8(std::u16string(name ? name : u"", SysStringLen(name)));
  }
  std::string InnerOf(const char16_t* id) const {
    CComBSTR html;
    static_cast<IHTMLElement*>(Page()->elementById(id))->get_innerHTML(&html);
    return U8(std::u16string(html ? html : u"", SysStringLen(html)));
  }
  IHTMLDOMNode* Child(const char16_t* id, int index) const {
    return static_cast<IHTMLDOMNode*>(Page()->elementById(id)->child(index));
  }
  // The design view's own selection from (node, offset) to (node, offset).
  void Select(IHTMLDOMNode* from, LONG fromOffset, IHTMLDOMNode* to, LONG toOffset) {
    Frame()->ActivateDesignPane();
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    range->setStart(from, fromOffset);
    range->setEnd(to, toOffset);
    Frame()->GetDesignView()->SetSelectionRange(range);
  }
  static std::vector<std::string> Rows(CWnd* list) {
    std::vector<std::string> rows;
    const int count = static_cast<int>(list->SendMessage(LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
      std::u16string text(static_cast<size_t>(list->SendMessage(LB_GETTEXTLEN, i)) + 1, u'\0');
      list->SendMessage(LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      rows.push_back(U8(text.c_str()));
    }
    return rows;
  }
  static void Choose(CWnd* list, const std::vector<std::string>& rows, const std::string& name) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == name) list->SendMessage(LB_SETSEL, TRUE, static_cast<LPARAM>(i));
  }
  void ClickOk(CWnd* dialog) {
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                        reinterpret_cast<LPARAM>(dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
    driver->Pump();
  }
  void Picture(CWnd* dialog, const char* name) {
    EXPECT_TRUE(CaptureWindowToPng(dialog->GetSafeHwnd(), (std::string(QV_WIDGETS_PICTURES) + "/" + name).c_str()));
  }

  UINT m_clearsAll = BST_CHECKED;
};

TEST_F(ClassDialogsTest, ClassPasteListsThePageAndItsSheetsAndPastesTheChosenNames) {
  Select(Child(u"b", 0), 0, Child(u"b", 0), 2);
  driver->Command(32909);
  auto* dialog = dynamic_cast<CClassPasteDlg*>(Frame()->GetClassDialog(165));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog->GetSafeHwnd()));
  CWnd* list = dialog->GetDlgItem(1019);
  const std::vector<std::string> rows = Rows(list);
  // Elements' names in document order, then the names only the style sheet uses.
  EXPECT_EQ(rows, (std::vector<std::string>{"a", "b", "c", "k", "d", "B"}));
  EXPECT_EQ(dialog->GetDlgItem(1012)->SendMessage(CB_GETCURSEL), 1);  // "中"
  Choose(list, rows, "d");
  Choose(list, rows, "B");
  Picture(dialog, "class_paste_dialog.png");
  ClickOk(dialog);
  EXPECT_FALSE(IsWindowVisible(dialog->GetSafeHwnd()));
  EXPECT_EQ(dialog->m_invasion, 2);
  EXPECT_EQ(InnerOf(u"b"), "<span class=\"d B\">みか</span>ん");
  EXPECT_EQ(ClassOf(u"b"), "b c");
  EXPECT_NE(U8(Source()).find("<span class=\"d B\">みか</span>ん"), std::string::npos);
  EXPECT_TRUE(Frame()->IsModified());
}

TEST_F(ClassDialogsTest, ClassPasteOnASelectedElementAtTheHighestLevelTakesOneSnapshot) {
  Frame()->ActivateDesignPane();
  Frame()->GetDesignView()->SelectElement(static_cast<IHTMLElement*>(Page()->elementById(u"b")));
  driver->Command(32909);
  auto* dialog = dynamic_cast<CClassPasteDlg*>(Frame()->GetClassDialog(165));
  ASSERT_NE(dialog, nullptr);
  CWnd* list = dialog->GetDlgItem(1019);
  const std::vector<std::string> rows = Rows(list);
  Choose(list, rows, "a");
  Choose(list, rows, "d");
  dialog->GetDlgItem(1012)->SendMessage(CB_SETCURSEL, 2);  // "高"
  const int before = driver->UndoStore().CountSnapshots();
  ClickOk(dialog);
  EXPECT_EQ(dialog->m_invasion, 3);
  // The element keeps its own names and gains both chosen ones.
  EXPECT_EQ(ClassOf(u"b"), "b c a d") << InnerOf(u"b");
  EXPECT_EQ(ClassOf(u"a"), "a b");
  EXPECT_EQ(driver->UndoStore().CountSnapshots(), before + 1);
  EXPECT_NE(U8(Source()).find("class=\"b c a d\""), std::string::npos);
}

TEST_F(ClassDialogsTest, ClassClearListsTheSelectionsNamesAndRemovesTheChosenOnes) {
  Select(Child(u"a", 0), 0, Child(u"b", 0), 3);
  CDialog* made = Frame()->GetClassDialog(166);
  auto* dialog = dynamic_cast<CClassClearDlg*>(made);
  ASSERT_NE(dialog, nullptr);
  dialog->ShowWindow(SW_SHOW);
  driver->Pump();
  CWnd* list = dialog->GetDlgItem(1020);
  const std::vector<std::string> rows = Rows(list);
  EXPECT_EQ(rows, (std::vector<std::string>{"a", "b", "c"}));
  Choose(list, rows, "b");
  Picture(dialog, "class_clear_dialog.png");
  ClickOk(dialog);
  EXPECT_EQ(ClassOf(u"a"), "a");
  EXPECT_EQ(ClassOf(u"b"), "c");
  EXPECT_EQ(U8(Source()).find("class=\"a b\""), std::string::npos);
  EXPECT_NE(U8(Source()).find("class=\"c\""), std::string::npos);
  EXPECT_TRUE(Frame()->IsModified());

  // OK with no name chosen changes nothing and does not mark the page.
  Frame()->ClearModified();
  dialog->ShowWindow(SW_SHOW);
  driver->Pump();
  ClickOk(dialog);
  EXPECT_FALSE(Frame()->IsModified());
  EXPECT_EQ(ClassOf(u"a"), "a");
}

// Without its panel set to "全て消去" the command lets the user choose: its dialog lists the
// selection's names and only the chosen ones go.
TEST_F(ClassDialogsTest, TheClassClearCommandOffersItsDialogAndClearsOnlyTheChosenClasses) {
  Select(Child(u"a", 0), 0, Child(u"k", 2), 1);
  Frame()->ClearModified();
  // The class clear panel on "choose them" ("part"); its first choice clears them all.
  if (auto* panel = dynamic_cast<CTB_ClassClear*>(Frame()->GetAssistPanel(32908)); panel && panel->GetSafeHwnd()) {
    panel->CheckDlgButton(CTB_ClassClear::IDC_ALL, BST_UNCHECKED);
    panel->CheckDlgButton(CTB_ClassClear::IDC_PART, BST_CHECKED);
  }
  driver->Command(32908);
  driver->Pump();
  CDialog* dialog = Frame()->GetClassDialog(166);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(IsWindowVisible(dialog->GetSafeHwnd()));
  EXPECT_FALSE(Frame()->IsModified()) << "nothing changes before OK";
  CWnd* list = dialog->GetDlgItem(1020);
  const std::vector<std::string> rows = Rows(list);
  EXPECT_EQ(rows, (std::vector<std::string>{"a", "b", "c", "k"}));
  Choose(list, rows, "b");
  Choose(list, rows, "k");
  ClickOk(dialog);
  EXPECT_EQ(ClassOf(u"a"), "a");
  EXPECT_EQ(ClassOf(u"b"), "c");
  EXPECT_EQ(InnerOf(u"k").find("class"), std::string::npos) << InnerOf(u"k");
  EXPECT_EQ(U8(Source()).find("class=\"k\""), std::string::npos);
  EXPECT_NE(U8(Source()).find("class=\"c\""), std::string::npos);
  EXPECT_TRUE(Frame()->IsModified());
}

}  // namespace
