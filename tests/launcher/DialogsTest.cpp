// The launcher's two dialogs on the headless display: their controls, texts and fonts as the
// templates give them, the banner and title font the welcome holds while it is open, the
// offer's buttons, a modal run answered from the keyboard, and a picture of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LauncherTestUtil.h"
#include "launcher/OfferDialog.h"
#include "launcher/PartnerConfig.h"
#include "launcher/SentoloResources.h"
#include "launcher/SentoloSystem.h"
#include "launcher/WelcomeDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resource.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/Window.h"

namespace {

using launchertest::ReadFile;
using launchertest::Scratch;

std::u16string TextOf(HWND hwnd) {
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::u16string ClassOf(HWND hwnd) {
  char16_t name[32] = {};
  GetClassNameW(hwnd, name, 32);
  return name;
}

LOGFONTW FontOf(HWND hwnd) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

// One control as the user sees it: its id, class, text and place in pixels of the dialog.
struct Control {
  int id;
  std::u16string className, text;
  DWORD kind;
};

std::vector<Control> ControlsOf(HWND dialog) {
  std::vector<Control> controls;
  for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    controls.push_back({GetDlgCtrlID(w), ClassOf(w), TextOf(w), static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE))});
  return controls;
}

RECT DialogUnits(HWND dialog, int x, int y, int cx, int cy) {
  RECT r{x, y, x + cx, y + cy};
  MapDialogRect(dialog, &r);
  return r;
}

RECT PlaceOf(HWND dialog, int id) {
  RECT r{};
  HWND control = GetDlgItem(dialog, id);
  GetWindowRect(control, &r);
  POINT corner{r.left, r.top};
  ScreenToClient(dialog, &corner);
  return RECT{corner.x, corner.y, corner.x + (r.right - r.left), corner.y + (r.bottom - r.top)};
}

void Click(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class LauncherDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    m_display = InstallHeadlessDisplay();
    RegisterSentoloResources();
  }
  void Picture(HWND dialog, const char* name) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    const std::string path = std::string(QV_LAUNCHER_PICTURES) + "/" + name;
    EXPECT_TRUE(CaptureWindowToPng(dialog, path.c_str())) << path;
  }
  CHeadlessDisplay* m_display = nullptr;
};

TEST_F(LauncherDialogs, TheWelcomeShowsItsBannerTitleAndTexts) {
  HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_WELCOME), nullptr, &WelcomeDlgProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(dialog), u"Quorvane Installer");
  const std::vector<Control> controls = ControlsOf(dialog);
  ASSERT_EQ(controls.size(), 6u);
  struct Expected {
    int id;
    const char16_t* className;
    const char16_t* text;
  } expected[] = {
      {IDC_WELCOME_BANNER, u"Static", u""},
      {IDC_WELCOME_TITLE, u"Static", u"Quorvane Installerへようこそ"},
      {0xFFFF, u"Static", u"Quorvane Installerは、HTML編集ソフト「Quorvane」のインストールを開始します。"},
      {0xFFFF, u"Static", u"オプションとして　ネット検索プログラム \r\n'Orbelle アプリ'\r\nをインストールします。"},
      {IDOK, u"Button", u"OK"},
      {IDCANCEL, u"Button", u"キャンセル"},
  };
  for (size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(controls[i].id & 0xFFFF, expected[i].id);
    EXPECT_EQ(controls[i].className, expected[i].className);
    EXPECT_EQ(controls[i].text, expected[i].text);
  }
  EXPECT_EQ(controls[0].kind & SS_TYPEMASK, SS_BITMAP);
  EXPECT_EQ(controls[4].kind & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
  // The buttons stand clear of the bottom edge, below the last text.
  RECT dialogClient{}, text{};
  GetClientRect(dialog, &dialogClient);
  GetWindowRect(GetDlgItem(dialog, IDC_WELCOME_TITLE), &text);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(child, &r);
    if ((GetDlgCtrlID(child) & 0xFFFF) == 0xFFFF && r.bottom > text.bottom) text = r;
  }
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&text), 2);
  for (int id : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(id);
    RECT button{};
    GetWindowRect(GetDlgItem(dialog, id), &button);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&button), 2);
    EXPECT_GE(dialogClient.bottom - button.bottom, 8);
    EXPECT_GE(button.top, text.bottom);
  }

  // The dialog's font and the title's own heavy one.
  const LOGFONTW dialogFont = FontOf(dialog);
  EXPECT_EQ(std::u16string(dialogFont.lfFaceName), u"メイリオ");
  const LOGFONTW title = FontOf(GetDlgItem(dialog, IDC_WELCOME_TITLE));
  EXPECT_EQ(std::u16string(title.lfFaceName), u"ＭＳ ゴシック");
  EXPECT_EQ(title.lfHeight, 20);
  EXPECT_EQ(title.lfWeight, 900);
  EXPECT_EQ(title.lfCharSet, DEFAULT_CHARSET);

  // The banner fills its place down the left side, at its own size.
  HBITMAP banner = WelcomeBanner();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendDlgItemMessageW(dialog, IDC_WELCOME_BANNER, STM_GETIMAGE, IMAGE_BITMAP, 0)),
            banner);
  BITMAP bits{};
  ASSERT_TRUE(GetObjectW(banner, sizeof bits, &bits));
  const RECT place = PlaceOf(dialog, IDC_WELCOME_BANNER);
  EXPECT_EQ(place.left, 0);
  EXPECT_EQ(place.top, 0);
  EXPECT_EQ(bits.bmWidth, place.right - place.left);
  EXPECT_EQ(bits.bmHeight, place.bottom - place.top);
  RECT client{};
  GetClientRect(dialog, &client);
  const RECT whole = DialogUnits(dialog, 0, 0, 292, 143);
  EXPECT_EQ(client.right, whole.right);
  EXPECT_EQ(client.bottom, whole.bottom);
  EXPECT_EQ(bits.bmHeight, client.bottom);

  Picture(dialog, "welcome-130.png");
  DestroyWindow(dialog);
}

TEST_F(LauncherDialogs, TheWelcomesButtonsEndItAndGiveUpItsBannerAndFont) {
  for (int button : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(button);
    HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_WELCOME), nullptr, &WelcomeDlgProc, 0);
    ASSERT_NE(dialog, nullptr);
    HBITMAP banner = WelcomeBanner();
    HFONT font = WelcomeTitleFont();
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(font, nullptr);
    // Other commands leave it open.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_WELCOME_TITLE, STN_CLICKED), 0);
    EXPECT_EQ(WelcomeBanner(), banner);
    Click(dialog, button);
    EXPECT_EQ(GetDialogResult(dialog), button);
    EXPECT_EQ(WelcomeBanner(), nullptr);
    EXPECT_EQ(WelcomeTitleFont(), nullptr);
    EXPECT_EQ(GetObjectType(banner), 0u);
    EXPECT_EQ(GetObjectType(font), 0u);
    // The banner's static no longer names the deleted bitmap, so a repaint draws nothing stale.
    EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_WELCOME_BANNER, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    DestroyWindow(dialog);
  }
}

TEST_F(LauncherDialogs, TheOfferDescribesTheAddOnAndOpensThePartnersPages) {
  Scratch scratch;
  const std::string opened = scratch / "opened";
  const std::string opener =
      scratch.Write("opener", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened + "'\n", true);
  ScopedServiceOverride<ShellOpenProgram> browser(g_shellOpenProgram, opener.c_str());

  HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_ORBELLE_OFFER), nullptr, &OfferDlgProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(dialog), u"Orbelle プラグイン のインストール (オプション)");
  EXPECT_TRUE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(IsWindowVisible(dialog));  // its template shows it
  EXPECT_EQ(std::u16string(FontOf(dialog).lfFaceName), u"メイリオ");
  const std::vector<Control> controls = ControlsOf(dialog);
  const std::vector<std::pair<int, std::u16string>> expected = {
      {IDC_OFFER_TEXT, OrbelleOfferText()},
      {0xFFFF, u"Orbelle プラグイン をインストールしますか？"},
      {IDOK, u"はい"},
      {IDCANCEL, u"いいえ"},
      {IDC_SHOW_SERVICE, u"サービスの詳細を表示"},
      {IDC_SHOW_TERMS, u"利用規約を表示"},
  };
  ASSERT_EQ(controls.size(), expected.size());
  for (size_t i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(controls[i].id & 0xFFFF, expected[i].first);
    EXPECT_EQ(controls[i].text, expected[i].second);
  }
  const DWORD edit = controls[0].kind;
  EXPECT_EQ(edit & (ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER),
            static_cast<DWORD>(ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER));

  // The description: nine lines, the pages' addresses on the seventh and the last.
  const std::u16string text = OrbelleOfferText();
  std::vector<std::u16string> lines;
  for (size_t start = 0;;) {
    const size_t end = text.find(u"\r\n", start);
    lines.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
    if (end == std::u16string::npos) break;
    start = end + 2;
  }
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], u"Orbelle アプリは、毎日のインターネット利用をカンタン、便利にしてくれる機能を提供する無料サービスです。");
  EXPECT_EQ(lines[6], kOrbelleServiceUrl);
  EXPECT_EQ(lines[8], kOrbelleTermsUrl);

  Picture(dialog, "offer-129.png");

  // The two page buttons open the pages and leave the dialog open.
  Click(dialog, IDC_SHOW_TERMS);
  Click(dialog, IDC_SHOW_SERVICE);
  EXPECT_TRUE(IsWindowVisible(dialog));
  std::string seen;
  for (int i = 0; i < 500 && std::count(seen.begin(), seen.end(), '\n') < 2; ++i) {
    usleep(10000);
    seen = ReadFile(opened);
  }
  // Each opener runs on its own, so the two lines may come in either order.
  const std::string terms = "https://orbelle.tarrowin.example/terms/\n";
  const std::string service = "https://orbelle.tarrowin.example/service/\n";
  EXPECT_TRUE(seen == terms + service || seen == service + terms) << seen;

  Click(dialog, IDOK);
  EXPECT_EQ(GetDialogResult(dialog), IDOK);
  DestroyWindow(dialog);
  dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_ORBELLE_OFFER), nullptr, &OfferDlgProc, 0);
  Click(dialog, IDCANCEL);
  EXPECT_EQ(GetDialogResult(dialog), IDCANCEL);
  DestroyWindow(dialog);
}

// The welcome run modally and answered by a key, as the keyboard would: Enter presses the
// default button, Esc cancels. The key to answer with: the test thread only.
WPARAM g_answerKey = 0;
INT_PTR AnsweredWelcome(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const INT_PTR handled = WelcomeDlgProc(dialog, message, wParam, lParam);
  if (message == WM_INITDIALOG) PostMessageW(dialog, WM_KEYDOWN, g_answerKey, 0);
  return handled;
}

TEST_F(LauncherDialogs, RunModallyTheDialogsAnswerTheKeyboard) {
  for (auto [key, answer] : {std::pair{WPARAM{VK_RETURN}, INT_PTR{IDOK}}, std::pair{WPARAM{VK_ESCAPE}, INT_PTR{IDCANCEL}}}) {
    g_answerKey = key;
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_WELCOME), nullptr, &AnsweredWelcome, 0), answer);
    EXPECT_EQ(WelcomeBanner(), nullptr);
  }
  // On a display nobody looks at, the launcher cannot wait for an answer: the dialogs count as
  // not accepted, and the welcome's banner was never made.
  CSentoloSystem system("/proc/self/exe", u"/nowhere/");
  EXPECT_EQ(system.RunWelcome(), -1);
  EXPECT_EQ(system.RunOffer(), -1);
  EXPECT_EQ(WelcomeBanner(), nullptr);
}

TEST_F(LauncherDialogs, MessagesGoToTheDisplayAndTheErrorOutput) {
  m_display->ClearModalRecord();
  CSentoloSystem system("/proc/self/exe", u"/nowhere/");
  testing::internal::CaptureStderr();
  system.Tell(u"一行目\r\n二行目", MB_OK | MB_ICONERROR);
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(written, "sentolo: 一行目\n二行目\n");
  const std::vector<ModalRequest> record = m_display->ModalRecord();
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].text, u"一行目\r\n二行目");
  EXPECT_EQ(record[0].caption, u"Quorvane インストーラ");
  EXPECT_EQ(record[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

}  // namespace
