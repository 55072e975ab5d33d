/*
 * Handles the offer dialog's messages: it fills the description when the dialog opens, passes the
 * partner's pages to ShellExecuteW, and ends the dialog with the pressed button's id, which
 * RunSentolo compares with IDOK.
 */
#include "launcher/OfferDialog.h"

#include "launcher/PartnerConfig.h"
#include "launcher/SentoloResources.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

INT_PTR OfferDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemTextW(dialog, IDC_OFFER_TEXT, OrbelleOfferText().c_str());
      return TRUE;
    case WM_COMMAND:
      // The low word is the control's id; messages from the description field match no case and
      // return FALSE.
      switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
          EndDialog(dialog, LOWORD(wParam));
          return TRUE;
        case IDC_SHOW_TERMS:
          ShellExecuteW(nullptr, nullptr, kOrbelleTermsUrl, nullptr, nullptr, SW_SHOW);
          return TRUE;
        case IDC_SHOW_SERVICE:
          ShellExecuteW(nullptr, nullptr, kOrbelleServiceUrl, nullptr, nullptr, SW_SHOW);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}
