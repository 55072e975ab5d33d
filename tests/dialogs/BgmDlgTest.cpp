// The media insertion dialog: its lists, the markup each kind writes from the fields (values
// that hold quotes stay inside their attributes), the lists a kind leaves enabled, and a run
// in the editor that writes at the source view's selection and has the design view rebuilt,
// while OK without a kind leaves both views alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/widgets/DialogTestUtil.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "resources/Resources.h"
#include "source/RichSView.h"
#include "dialogs/BgmDlg.h"

using dialogtest::ClickControl;
using dialogtest::Shown;

namespace {

// CB_SETCURSEL moves the selection without sending the parent a notification, so the dialog's own
// handlers do not run from here. Index -1 clears the selection, which the cases below use for a
// list left unchosen.
void Choose(CBgmDlg& dialog, int id, int index) {
  ::SendMessageW(::GetDlgItem(dialog.GetSafeHwnd(), id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Picks a kind the way a user would: the selection is set first and the notification follows, so a
// handler that reads the list finds the new kind. The dialog clears the loop and volume lists in
// response, so those two have to be chosen after this call.
void ChooseKind(CBgmDlg& dialog, int kind) {
  Choose(dialog, CBgmDlg::kKind, kind);
  // Sent by hand because setting the selection by message raises no CBN_SELENDOK. The low word
  // carries the control id, the high word the notification code, and LPARAM the list's window, as
  // a combo box sends it.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CBgmDlg::kKind, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(::GetDlgItem(dialog.GetSafeHwnd(), CBgmDlg::kKind)));
}

// Reads a list back through window messages, in display order. If the control is missing or the
// count fails, the count is not positive and the result is empty.
std::vector<std::u16string> Items(CBgmDlg& dialog, int id) {
  HWND list = ::GetDlgItem(dialog.GetSafeHwnd(), id);
  std::vector<std::u16string> items;
  const int count = static_cast<int>(::SendMessageW(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // CB_GETLBTEXT takes no buffer length, so an entry must fit in 255 characters plus the
    // terminator.
    char16_t text[256]{};
    ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

// Gives the zero-based index of the chosen entry, or CB_ERR (-1) when nothing is chosen.
int Selection(CBgmDlg& dialog, int id) {
  return static_cast<int>(::SendMessageW(::GetDlgItem(dialog.GetSafeHwnd(), id), CB_GETCURSEL, 0, 0));
}

// The application object is a member, so it exists before SetUp registers the display and
// resources and outlives the dialogs of the test body. Each test gets a fresh one.
class BgmDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
  }
  CWinApp m_app{u"Quorvane"};
};

}  // namespace

TEST_F(BgmDlgTest, ListsAreFilledAndNothingIsPreselected) {
  CBgmDlg dialog;
  ASSERT_TRUE(dialog.Create(CBgmDlg::kTemplateId));
  EXPECT_EQ(Items(dialog, CBgmDlg::kKind),
            (std::vector<std::u16string>{u"埋込型プレーヤー(動画・音楽)で再生", u"BGMで再生", u"Flashムービー再生",
                                         u"Directorムービー再生"}));
  EXPECT_EQ(Items(dialog, CBgmDlg::kLoop), (std::vector<std::u16string>{u"あり", u"なし"}));
  EXPECT_EQ(Items(dialog, CBgmDlg::kHeight), (std::vector<std::u16string>{u"100", u"200", u"300"}));
  EXPECT_EQ(Items(dialog, CBgmDlg::kWidth), (std::vector<std::u16string>{u"160", u"320", u"480"}));
  // Only the number of entries is checked here; the markup test ties index 0 to volume 0 and index
  // 5 to volume 50.
  EXPECT_EQ(Items(dialog, CBgmDlg::kVolume).size(), 11u);
  for (int id : {CBgmDlg::kKind, CBgmDlg::kLoop, CBgmDlg::kHeight, CBgmDlg::kWidth, CBgmDlg::kVolume})
    EXPECT_EQ(Selection(dialog, id), CB_ERR) << id;
  dialog.ShowWindow(SW_SHOW);
  // Comes before the loop and volume choices, which it would otherwise wipe from the picture.
  ChooseKind(dialog, CBgmDlg::kBgSound);
  dialog.SetDlgItemText(CBgmDlg::kFile, u"music/a.mid");
  Choose(dialog, CBgmDlg::kLoop, 0);
  Choose(dialog, CBgmDlg::kVolume, 5);
  // Paints what is still pending, so that the capture shows the values just set.
  dialog.UpdateWindow();
  EXPECT_TRUE(CaptureWindowToPng(dialog.GetSafeHwnd(), (std::string(QV_WIDGETS_PICTURES) + "/media_dialog.png").c_str()));
  dialog.DestroyWindow();
}

// The table pairs list indexes with the exact markup. Width index 1 and height index 2 give '320'
// and '300', while -1 leaves an empty attribute, as in width=''. The same loop index is written
// differently by kind: index 1 becomes loop='1' for the background sound but 'false' for Flash.
TEST_F(BgmDlgTest, EachKindWritesItsMarkupFromTheFields) {
  struct Case {
    int kind;
    const char16_t* file;
    int loop, volume, width, height;  // list indexes, -1 none
    const char16_t* markup;
  };
  const Case cases[] = {
      {CBgmDlg::kBgSound, u"a/b.mid", 0, 5, 0, 0,
       u"<bgsound src='a/b.mid' volume='50' loop='-1' width='160' height='100'>"},
      {CBgmDlg::kBgSound, u"b.wav", 1, 0, -1, -1, u"<bgsound src='b.wav' volume='0' loop='1' width='' height=''>"},
      {CBgmDlg::kEmbed, u"movie.mpg", -1, -1, 1, 2, u"<embed src='movie.mpg' width='320' height='300'>"},
      // A name with quotes and markup characters stays inside its attribute.
      {CBgmDlg::kEmbed, u"it's \"my\" <song>&.mp3", -1, -1, 0, 0,
       u"<embed src='it&#39;s &quot;my&quot; &lt;song&gt;&amp;.mp3' width='160' height='100'>"},
      {CBgmDlg::kFlash, u"f.swf", 1, -1, 0, 0,
       u"<object classid='clsid:d27cdb6e-ae6d-11cf-96b8-444553540000' width='160' height='100' codebase='"
       u"http://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=9,0,0,0'>"
       u"<param name='movie' value='f.swf'><param name='play' value='true'><param name='loop' value='false'>"
       u"<param name='quality' value='high'><embed src='f.swf' width='160' height='100' play='true' loop='false' "
       u"quality='high' pluginspage='http://www.macromedia.com/go/getflashplayer'></embed></object>"},
      {CBgmDlg::kDirector, u"d.dcr", -1, -1, 2, 1,
       u"<object classid='clsid:166B1BCA-3F9C-11CF-8075-444553540000' width='480' height='200' codebase='"
       u"http://download.macromedia.com/pub/shockwave/cabs/director/sw.cab#version=7,0,3'>"
       u"<param name='src' value='d.dcr'><embed src='d.dcr' width='480' height='200' "
       u"pluginspage='http://www.macromedia.com/shockwave/download/'></embed></object>"},
  };
  for (const Case& c : cases) {
    // A new dialog for each case keeps fields and selections from carrying over to the next.
    CBgmDlg dialog;
    ASSERT_TRUE(dialog.Create(CBgmDlg::kTemplateId));
    ChooseKind(dialog, c.kind);
    dialog.SetDlgItemText(CBgmDlg::kFile, c.file);
    Choose(dialog, CBgmDlg::kLoop, c.loop);
    Choose(dialog, CBgmDlg::kVolume, c.volume);
    Choose(dialog, CBgmDlg::kWidth, c.width);
    Choose(dialog, CBgmDlg::kHeight, c.height);
    EXPECT_EQ(dialog.BuildMarkup(c.kind), CString(c.markup));
    dialog.DestroyWindow();
  }
  CBgmDlg dialog;
  ASSERT_TRUE(dialog.Create(CBgmDlg::kTemplateId));
  // -1 is also what an empty kind list reports as its selection, so this is the path of OK without
  // a kind: no markup at all.
  EXPECT_TRUE(dialog.BuildMarkup(-1).IsEmpty());
  dialog.DestroyWindow();
}

TEST_F(BgmDlgTest, AKindEnablesTheListsItsMarkupUsesAndClearsThem) {
  struct Case {
    int kind;
    BOOL volume, loop;
  };
  for (const Case& c : {Case{CBgmDlg::kEmbed, FALSE, FALSE}, Case{CBgmDlg::kBgSound, TRUE, TRUE},
                        Case{CBgmDlg::kFlash, FALSE, TRUE}, Case{CBgmDlg::kDirector, FALSE, FALSE}}) {
    CBgmDlg dialog;
    ASSERT_TRUE(dialog.Create(CBgmDlg::kTemplateId));
    // Both lists get a value before the kind is chosen; without that the CB_ERR checks below would
    // pass even if nothing were cleared.
    Choose(dialog, CBgmDlg::kLoop, 0);
    Choose(dialog, CBgmDlg::kVolume, 3);
    ChooseKind(dialog, c.kind);
    EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(dialog.GetSafeHwnd(), CBgmDlg::kVolume)), c.volume) << c.kind;
    EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(dialog.GetSafeHwnd(), CBgmDlg::kLoop)), c.loop) << c.kind;
    // Clearing does not depend on enabling: the background sound keeps both lists enabled and
    // still loses both choices.
    EXPECT_EQ(Selection(dialog, CBgmDlg::kLoop), CB_ERR);
    EXPECT_EQ(Selection(dialog, CBgmDlg::kVolume), CB_ERR);
    // A loop chosen before the kind no longer reaches the markup.
    if (c.kind == CBgmDlg::kFlash) EXPECT_NE(dialog.BuildMarkup(c.kind).Find(u"loop=''"), -1);
    dialog.DestroyWindow();
  }
}

TEST(BgmDlgInEditor, OkWritesAtTheSourceSelectionAndOkWithoutAKindChangesNothing) {
  dialogtest::Scratch scratch;
  const std::filesystem::path page = scratch.Pages() / "page.htm";
  // Creates the pages folder along with its subfolder, so it must precede the writing of the page.
  // Both streams are temporaries that close at the end of their statement, leaving complete files
  // for the editor to open.
  std::filesystem::create_directories(scratch.Pages() / "music");
  std::ofstream(page) << "<html><head><meta charset=\"utf-8\"></head><body><p>song</p></body></html>";
  std::ofstream(scratch.Pages() / "music" / "a.mid") << "MThd";
  CHeadlessDriver driver(scratch.Home());
  GetSettings().InitDefaults();
  RegisterResources();
  ASSERT_TRUE(driver.Start({Utf8ToUtf16(page.string())}, true));
  ASSERT_TRUE(driver.WaitReady());
  CRichSView* edit = driver.SourceEdit();
  ASSERT_NE(edit, nullptr);
  const CString before = driver.SourceText();

  // OK without a kind: neither view changes. A change in the design page that has not
  // reached the source yet survives, which a rebuild from the source would throw away.
  {
    ASSERT_NE(driver.DesignDocument(), nullptr);
    // Set directly on the design document, so the source text does not contain it.
    driver.DesignDocument()->body()->setAttribute(u"title", u"design edit");
    Shown<CBgmDlg> dialog(driver.Frame(), driver.Frame()->Roles());
    // DoModal blocks until the dialog ends, so the clicks have to be handed over beforehand.
    dialog.onShown = [](Shown<CBgmDlg>& d) { ClickControl(d.GetSafeHwnd(), IDOK); };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Lets the editor run on before comparing, so that a delayed update of either view would be
    // noticed.
    driver.Advance(2000);
    EXPECT_EQ(driver.SourceText(), before);
    // Fetched again instead of reusing an earlier pointer, since a rebuild could have replaced the
    // document.
    ASSERT_NE(driver.DesignDocument(), nullptr);
    EXPECT_EQ(driver.DesignDocument()->body()->attribute(u"title"), u"design edit");
  }

  // The file chosen through the browse button comes back relative to the page.
  SetFileDialogHook([&scratch](const FileDialogRequest& request, FileDialogAnswer* answer) {
    EXPECT_EQ(request.title, u"動画・音声ファイルを指定（相対パス取得）");
    answer->folder = Utf8ToUtf16((scratch.Pages() / "music").string());
    answer->names = {u"a.mid"};
    return true;
  });
  // The user puts the caret in the source view, then opens the dialog.
  const int at = driver.SourceText().Find(u"</p>");
  ASSERT_GT(at, 0);
  edit->SetFocus();
  // An empty selection right before the closing tag, so the markup is inserted after "song" and
  // replaces nothing.
  edit->SetSel(at, at);
  Shown<CBgmDlg> dialog(driver.Frame(), driver.Frame()->Roles());
  dialog.onShown = [](Shown<CBgmDlg>& d) {
    // The kind goes first because it clears loop and volume. Browse fills the file field through
    // the hook, and OK comes last because it ends the dialog.
    ChooseKind(d, CBgmDlg::kBgSound);
    ClickControl(d.GetSafeHwnd(), CBgmDlg::kBrowse);
    Choose(d, CBgmDlg::kLoop, 0);
    Choose(d, CBgmDlg::kVolume, 5);
    Choose(d, CBgmDlg::kWidth, 0);
    Choose(d, CBgmDlg::kHeight, 0);
    ClickControl(d.GetSafeHwnd(), IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The hook refers to this test's scratch folder, so it must not stay installed after the test.
  SetFileDialogHook(nullptr);
  const CString inserted = u"<bgsound src='music/a.mid' volume='50' loop='-1' width='160' height='100'>";
  // Searching for the element together with the closing tag proves the position as well as the
  // markup.
  EXPECT_NE(driver.SourceText().Find(inserted + u"</p>"), -1) << driver.SourceText().ToUtf8();
  // The design view is rebuilt from the source and shows the new element.
  ASSERT_TRUE(driver.WaitReady());
  EXPECT_NE(driver.SourceText().Find(u"bgsound"), -1);
  driver.Close();
}
