#include "launcher/WelcomeDialog.h"

#include "launcher/SentoloResources.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"

namespace {

// The banner and the title font of the welcome dialog, from its WM_INITDIALOG until a button
// closes it. UI thread only.
HBITMAP g_banner = nullptr;
HFONT g_titleFont = nullptr;

}  // namespace

HBITMAP WelcomeBanner() { return g_banner; }
HFONT WelcomeTitleFont() { return g_titleFont; }

INT_PTR WelcomeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      g_banner = static_cast<HBITMAP>(LoadImageW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDB_WELCOME_BANNER),
                                                 IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
      SendDlgItemMessageW(dialog, IDC_WELCOME_BANNER, STM_SETIMAGE, IMAGE_BITMAP,
                          reinterpret_cast<LPARAM>(g_banner));
      g_titleFont = CreateFontW(20, 0, 0, 0, 900, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"ＭＳ ゴシック");
      SendDlgItemMessageW(dialog, IDC_WELCOME_TITLE, WM_SETFONT, reinterpret_cast<WPARAM>(g_titleFont), TRUE);
      return TRUE;
    case WM_COMMAND: {
      const WORD id = LOWORD(wParam);
      if (id != IDOK && id != IDCANCEL) return FALSE;
      EndDialog(dialog, id);
      // The banner's static still names the bitmap: it is told to forget it before it goes.
      SendDlgItemMessageW(dialog, IDC_WELCOME_BANNER, STM_SETIMAGE, IMAGE_BITMAP, 0);
      DeleteObject(g_banner);
      g_banner = nullptr;
      DeleteObject(g_titleFont);
      g_titleFont = nullptr;
      return TRUE;
    }
    default:
      return FALSE;
  }
}
