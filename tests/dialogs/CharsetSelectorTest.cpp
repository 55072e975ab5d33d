// The character-set chooser: its rows are the charset service's code pages, a click on a
// header sorts by that column (the codes as numbers), OK answers the row that is selected in
// the list as shown, and OK without a row asks for one and keeps the dialog open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/widgets/DialogTestUtil.h"
#include "foundation/CharsetChoice.h"
#include "tests/support/HeadlessDriver.h"
#include "foundation/HtmlFile.h"
#include "app/MainFrame.h"
#include "document/StartUp.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/win/CommonDialogs.h"
#include "source/RichSView.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/WinThread.h"
#include "platform/mlang/MultiLanguage.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"
#include "text/MLangConv.h"
#include "dialogs/CharsetSelector.h"

namespace {

using dialogtest::ClickAt;
using ShownSelector = dialogtest::Shown<CCharsetSelector>;

// Reaches the chooser's list the way the user's eyes and mouse do.
struct CharsetSelectorTestAccess {
  static CListCtrl& List(CCharsetSelector& dialog) { return dialog.m_list; }
  // Rows are read top to bottom as the list shows them, so an index into the result is also a row
  // number; RowOf builds on that.
  static std::vector<std::u16string> Column(CCharsetSelector& dialog, int column) {
    std::vector<std::u16string> texts;
    for (int row = 0; row < List(dialog).GetItemCount(); ++row)
      texts.emplace_back(List(dialog).GetItemText(row, column).GetString());
    return texts;
  }
  // Sorting is reached through a mouse click on the header item instead of a call into the dialog,
  // so the header's notification has to arrive for a test to pass. A failed ASSERT here leaves
  // only this helper, and the calling test runs on.
  static void ClickHeader(CCharsetSelector& dialog, int column) {
    CHeaderCtrl* header = List(dialog).GetHeaderCtrl();
    RECT r{};
    ASSERT_TRUE(header->GetItemRect(column, &r));
    // The rectangle is in the header's own client coordinates, which is why the click goes to the
    // header's window and not to the list or the dialog.
    ClickAt(header->GetSafeHwnd(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  // The comparison is exact and the first match wins; -1 means no such name. The number holds only
  // until the next sort, so look the row up after the last header click.
  static int RowOf(CCharsetSelector& dialog, const char16_t* name) {
    const auto names = Column(dialog, CCharsetSelector::kNameColumn);
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    return -1;
  }
  static void ClickRow(CCharsetSelector& dialog, int row) {
    RECT r{};
    // Scrolling has to come before the rectangle is read: it moves the rows, and a row outside the
    // visible part has no place to be clicked. FALSE asks for the whole row, not just a part of
    // it.
    ASSERT_TRUE(List(dialog).EnsureVisible(row, FALSE));
    ASSERT_TRUE(List(dialog).GetItemRect(row, &r, LVIR_BOUNDS));
    // The bounds span every column and can be wider than the list, so the click stays near the
    // left edge instead of aiming for the middle.
    ClickAt(List(dialog).GetSafeHwnd(), POINT{r.left + 20, (r.top + r.bottom) / 2});
  }
};

// Inheriting the access helpers lets the test bodies call List, Column, RowOf and the clicks
// without qualification.
class CharsetSelectorTest : public ::testing::Test, protected CharsetSelectorTestAccess {
 protected:
  void SetUp() override {
    StartUp();
    m_display = InstallHeadlessDisplay();
    InitCommonControls();
    RegisterResources();
    // Every modal request is answered with OK at once and its text kept, so a message box cannot
    // stop a test and m_messages shows what the user would have been told, in order.
    m_display->SetModalHook([this](const ModalRequest& request) {
      m_messages.push_back(request.text);
      return IDOK;
    });
  }
  // The hook captures this fixture, so it must be gone before the fixture is destroyed.
  void TearDown() override { m_display->SetModalHook(nullptr); }

  // As a member, the application object exists before SetUp runs and until after TearDown.
  CWinApp m_app{u"Quorvane"};
  CHeadlessDisplay* m_display = nullptr;
  std::vector<std::u16string> m_messages;
};

}  // namespace

// Comparing row i with entry i of the service's table checks the order along with the content.
TEST_F(CharsetSelectorTest, RowsAreTheServicesCodePagesInItsOrder) {
  CCharsetSelector dialog;
  ASSERT_TRUE(dialog.Create(CCharsetSelector::kTemplateId));
  CMLangConv& service = HtmlFileCharsetService();
  const MIMECPINFO* infos = service.GetCodePageInfos();
  ASSERT_NE(infos, nullptr);
  // Fatal on purpose: with differing counts the loop below would compare rows that do not exist.
  ASSERT_EQ(List(dialog).GetItemCount(), static_cast<int>(service.GetCodePageCount()));
  for (UINT i = 0; i < service.GetCodePageCount(); ++i) {
    const int row = static_cast<int>(i);
    EXPECT_EQ(List(dialog).GetItemText(row, 0), CString(infos[i].wszWebCharset));
    EXPECT_EQ(List(dialog).GetItemText(row, 1), CString(infos[i].wszDescription));
    EXPECT_EQ(List(dialog).GetItemText(row, 2).ToUtf8(), std::to_string(infos[i].uiCodePage));
    EXPECT_EQ(List(dialog).GetItemData(row), static_cast<DWORD_PTR>(row));
  }
  // Only these four styles are required; the mask lets the list carry others as well.
  const DWORD wanted = LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP;
  EXPECT_EQ(List(dialog).GetExtendedStyle() & wanted, wanted);
  dialog.DestroyWindow();
}

TEST_F(CharsetSelectorTest, HeaderClicksSortAscendingWithCodesAsNumbers) {
  CCharsetSelector dialog;
  ASSERT_TRUE(dialog.Create(CCharsetSelector::kTemplateId));
  dialog.ShowWindow(SW_SHOW);

  ClickHeader(dialog, CCharsetSelector::kCodeColumn);
  EXPECT_EQ(dialog.m_sortColumn, CCharsetSelector::kCodeColumn);
  std::vector<long> codes;
  // The texts become numbers before the order is checked, because as text "1252" comes before
  // "874" and a correct numeric sort would look wrong.
  for (const auto& text : Column(dialog, CCharsetSelector::kCodeColumn)) codes.push_back(std::stol(CString(text.c_str()).ToUtf8()));
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  // 874 sorts before 1252 and 20127 before 50220 and 65001, which text order would not give.
  auto at = [&codes](long code) { return std::find(codes.begin(), codes.end(), code) - codes.begin(); };
  EXPECT_LT(at(874), at(1252));
  EXPECT_LT(at(1252), at(20127));
  EXPECT_LT(at(20127), at(50220));
  EXPECT_LT(at(50220), at(65001));

  // A second click on the same header keeps the order: ascending again, never descending.
  const auto once = Column(dialog, CCharsetSelector::kNameColumn);
  ClickHeader(dialog, CCharsetSelector::kCodeColumn);
  // The names identify the rows, so two rows with equal codes trading places would be noticed,
  // which the code column alone could not show.
  EXPECT_EQ(Column(dialog, CCharsetSelector::kNameColumn), once);

  // By name, in code-unit order; the rows' data are their new indexes.
  ClickHeader(dialog, CCharsetSelector::kNameColumn);
  const auto names = Column(dialog, CCharsetSelector::kNameColumn);
  // Code-unit order puts ASCII capitals before small letters; a sort that ignores case could fail
  // here.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (int row = 0; row < List(dialog).GetItemCount(); ++row)
    EXPECT_EQ(List(dialog).GetItemData(row), static_cast<DWORD_PTR>(row));

  // OK answers the row selected in the sorted list.
  const int utf8 = RowOf(dialog, u"utf-8");
  ASSERT_GE(utf8, 0);
  ClickRow(dialog, utf8);
  // The click sets the selection mark as well as the selected state; AnswerCharsetChooser sets
  // both by hand for the same reason.
  EXPECT_EQ(List(dialog).GetSelectionMark(), utf8);
  // Pending painting is done now so that the picture shows the sorted list with its selected row.
  dialog.UpdateWindow();
  EXPECT_TRUE(CaptureWindowToPng(dialog.GetSafeHwnd(),
                                 (std::string(QV_WIDGETS_PICTURES) + "/charset_selector.png").c_str()));
  // SendMessage returns only after the handler has run, so the answer can be read from the members
  // straight away.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(dialog.m_charsetName, CString(u"utf-8"));
  EXPECT_EQ(dialog.m_codePage, 65001);
  // With a row selected, OK must not ask for one.
  EXPECT_TRUE(m_messages.empty());
  dialog.DestroyWindow();
}

TEST_F(CharsetSelectorTest, ModalRunAnswersTheChosenCodePage) {
  struct Case {
    const char16_t* name;
    int codePage;
  };
  // Each name gets a new dialog, so no selection or answer carries over from the case before.
  for (const Case& c : {Case{u"shift_jis", 932}, Case{u"euc-jp", 51932}, Case{u"utf-8", 65001}}) {
    ShownSelector dialog;
    // The callback is set before DoModal, which returns only once something inside the run has
    // ended the dialog.
    dialog.onShown = [&c](ShownSelector& d) {
      const int row = RowOf(d, c.name);
      ASSERT_GE(row, 0) << CString(c.name).ToUtf8();
      ClickRow(d, row);
      dialogtest::ClickControl(d.GetSafeHwnd(), IDOK);
    };
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The answer stays in the dialog object after its window has closed.
    EXPECT_EQ(dialog.m_charsetName, CString(c.name));
    EXPECT_EQ(dialog.m_codePage, c.codePage);
  }
}

TEST_F(CharsetSelectorTest, OkWithoutARowAsksForOneAndCancelChoosesNothing) {
  ShownSelector dialog;
  bool stayedOpen = false;
  dialog.onShown = [&stayedOpen](ShownSelector& d) {
    dialogtest::ClickControl(d.GetSafeHwnd(), IDOK);
    // Read between the two clicks: had OK closed the dialog, it would no longer be visible here.
    stayedOpen = d.IsWindowVisible() != FALSE;
    dialogtest::ClickControl(d.GetSafeHwnd(), IDCANCEL);
  };
  // IDCANCEL also shows that the earlier OK did not end the modal run.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayedOpen);
  // The whole list is compared, so OK must have asked exactly once and Cancel not at all.
  EXPECT_EQ(m_messages, std::vector<std::u16string>{u"リストの中から文字セットを選択してください"});
  EXPECT_TRUE(dialog.m_charsetName.IsEmpty());
  EXPECT_EQ(dialog.m_codePage, 0);
}

// Save As of a page that declares a charset the service cannot write asks with the chooser
// and writes the page in the chosen charset, declared; Cancel writes nothing.
TEST(CharsetSelectorInEditor, SaveAsWritesTheChosenCharsetAndCancelWritesNothing) {
  namespace fs = std::filesystem;
  dialogtest::Scratch scratch;
  const fs::path page = scratch.Pages() / "page.htm";
  fs::copy_file(fs::path(QV_FIXTURES) / "app" / "page-shift_jis.html", page);
  const fs::path saved = scratch.Pages() / "saved.htm";

  // The program's chooser, driven as a user: pick a row by name and press OK, or Cancel.
  static const char16_t* s_pick = nullptr;
  // Static, as s_pick is, because the chooser below is a lambda without captures and can reach
  // only statics.
  static int s_shown = 0;
  ScopedServiceOverride<CharsetChooser> chooser(
      g_charsetChooser, [](CWnd* parent, CString& charset, UINT& codePage) -> BOOL {
        // Counted before the dialog opens, so a cancelled chooser counts too: 1 after the first
        // save, 2 after the second.
        ++s_shown;
        ShownSelector dialog(parent);
        dialog.onShown = [](ShownSelector& d) {
          if (s_pick == nullptr) {
            dialogtest::ClickControl(d.GetSafeHwnd(), IDCANCEL);
            return;
          }
          const int row = CharsetSelectorTestAccess::RowOf(d, s_pick);
          ASSERT_GE(row, 0);
          CharsetSelectorTestAccess::ClickRow(d, row);
          dialogtest::ClickControl(d.GetSafeHwnd(), IDOK);
        };
        // On Cancel both output arguments stay as the caller passed them; only OK fills them in.
        if (dialog.DoModal() != IDOK) return FALSE;
        charset = dialog.m_charsetName;
        codePage = static_cast<UINT>(dialog.m_codePage);
        return TRUE;
      });

  CHeadlessDriver driver(scratch.Home());
  GetSettings().InitDefaults();
  RegisterResources();
  ASSERT_TRUE(driver.Start({Utf8ToUtf16(page.string())}, true));
  ASSERT_TRUE(driver.WaitReady());
  const CString opened = driver.SourceText();
  // Proves that the Shift_JIS fixture was decoded correctly; without it, looking for the same
  // sentence in the saved file would prove little.
  ASSERT_NE(opened.Find(u"これは日本語の段落です。"), -1) << opened.ToUtf8();
  CRichSView* edit = driver.SourceEdit();
  ASSERT_NE(edit, nullptr);
  const int at = opened.Find(u"shift_jis");
  ASSERT_NE(at, -1);
  // "shift_jis" is 9 characters long, so the selection covers exactly the name and the rest of the
  // declaration stays.
  edit->SetSel(at, at + 9);
  edit->ReplaceSel(u"x-no-such-charset");

  // Both saves get the same folder and name, so the only difference between them is the answer in
  // the chooser. The hook refers to a local and is removed after the second save.
  SetFileDialogHook([&saved](const FileDialogRequest&, FileDialogAnswer* answer) {
    answer->folder = Utf8ToUtf16(saved.parent_path().string());
    answer->names = {Utf8ToUtf16(saved.filename().string())};
    return true;
  });
  // Cancelled in the chooser: no file, the page stays modified.
  s_pick = nullptr;
  CString path;
  EXPECT_EQ(driver.Frame()->SaveDocumentAs(path), 0);
  // One showing proves that the save got as far as the chooser; 0 from SaveDocumentAs alone could
  // also come from an earlier failure.
  EXPECT_EQ(s_shown, 1);
  EXPECT_FALSE(fs::exists(saved));

  // Chosen: the bytes are EUC-JP and the page says so.
  s_pick = u"euc-jp";
  // The cancelled save left the unknown charset in the page, so this one has to ask again.
  ASSERT_EQ(driver.Frame()->SaveDocumentAs(path), 1);
  SetFileDialogHook(nullptr);
  EXPECT_EQ(s_shown, 2);
  std::ifstream in(saved, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CString text;
  // Decoding as EUC-JP is the real check on the bytes: the Japanese sentence would not come back
  // from Shift_JIS or UTF-8 bytes read this way.
  ASSERT_TRUE(HtmlFileCharsetService().DecodePlainCharset(bytes.data(), u"euc-jp", static_cast<UINT>(bytes.size()), text));
  EXPECT_NE(text.Find(u"これは日本語の段落です。"), -1) << bytes;
  EXPECT_NE(text.Find(u"euc-jp"), -1);
  EXPECT_EQ(text.Find(u"x-no-such-charset"), -1);
  driver.Close();
}

// A text that nothing names the charset of is read in the charset the user picks, after the
// user is told; Cancel makes the read fail with no text.
TEST_F(CharsetSelectorTest, ReadingAnUndeclaredTextAsksWithTheChooser) {
  namespace fs = std::filesystem;
  dialogtest::Scratch scratch;
  const fs::path sheet = scratch.Pages() / "sheet.css";
  CByteArray bytes;
  // The Japanese font name puts bytes beyond ASCII into the sheet, and nothing in its text
  // declares a charset.
  ASSERT_TRUE(HtmlFileCharsetService().EncodeToCharset(u"p { font-family: \"日本語\" }", u"euc-jp", bytes));
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anything reads it.
  std::ofstream(sheet, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::streamsize>(bytes.GetSize()));

  static const char16_t* s_pick = nullptr;
  ScopedServiceOverride<CharsetChooser> chooser(
      g_charsetChooser, [](CWnd* parent, CString& charset, UINT& codePage) -> BOOL {
        ShownSelector dialog(parent);
        dialog.onShown = [](ShownSelector& d) {
          if (s_pick == nullptr) {
            dialogtest::ClickControl(d.GetSafeHwnd(), IDCANCEL);
            return;
          }
          CharsetSelectorTestAccess::ClickRow(d, CharsetSelectorTestAccess::RowOf(d, s_pick));
          dialogtest::ClickControl(d.GetSafeHwnd(), IDOK);
        };
        if (dialog.DoModal() != IDOK) return FALSE;
        charset = dialog.m_charsetName;
        codePage = static_cast<UINT>(dialog.m_codePage);
        return TRUE;
      });
  const CString path = CString::FromUtf8(sheet.string());

  s_pick = nullptr;
  // Filled beforehand to show that a failed read empties the caller's text instead of leaving the
  // old one.
  CString text = u"left over";
  EXPECT_FALSE(CHtmlFile().ReadTextFile(text, path, nullptr));
  EXPECT_TRUE(text.IsEmpty());
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0], u"ファイル：" + path.str() + u"を読み込むための文字セットがわかりません！");

  s_pick = u"euc-jp";
  // A new CHtmlFile reads the same path, so the charset can come only from the pick.
  ASSERT_TRUE(CHtmlFile().ReadTextFile(text, path, nullptr));
  EXPECT_EQ(text, CString(u"p { font-family: \"日本語\" }"));
  // The messages add up over both reads: the user is told again before the second choice.
  EXPECT_EQ(m_messages.size(), 2u);
}
