/*
 * Turns a message-box call into a ModalRequest, deriving the default answer from the style bits,
 * and returns what the display backend's RunModal answers.
 */
#include "platform/win/MessageBox.h"

#include "platform/win/DisplayBackend.h"
#include "platform/win/Error.h"

int MessageBoxButtons(UINT style, int* ids) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: ids[0] = IDOK; ids[1] = IDCANCEL; return 2;
    case MB_ABORTRETRYIGNORE: ids[0] = IDABORT; ids[1] = IDRETRY; ids[2] = IDIGNORE; return 3;
    case MB_YESNOCANCEL: ids[0] = IDYES; ids[1] = IDNO; ids[2] = IDCANCEL; return 3;
    case MB_YESNO: ids[0] = IDYES; ids[1] = IDNO; return 2;
    case MB_RETRYCANCEL: ids[0] = IDRETRY; ids[1] = IDCANCEL; return 2;
    case MB_CANCELTRYCONTINUE: ids[0] = IDCANCEL; ids[1] = IDTRYAGAIN; ids[2] = IDCONTINUE; return 3;
    // MB_OK and unknown types both end here.
    default: ids[0] = IDOK; return 1;
  }
}

int MessageBoxDefaultAnswer(UINT style) {
  int ids[3];
  int count = MessageBoxButtons(style, ids);
  // The mask leaves a zero-based index: MB_DEFBUTTON2 is 0x100 and gives 1, so MB_YESNO defaults
  // to IDNO. MB_DEFBUTTON3 gives 2, beyond those two buttons, and falls back to IDYES.
  int which = static_cast<int>((style & MB_DEFMASK) >> 8);
  return which < count ? ids[which] : ids[0];
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style) {
  IDisplayBackend* backend = g_displayBackend.Get();
  if (!backend) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  ModalRequest request;
  request.owner = owner;
  request.text = text ? text : u"";
  // The platform's default caption is "Error" when none is given.
  request.caption = caption ? caption : u"エラー";
  request.style = style;
  request.defaultAnswer = MessageBoxDefaultAnswer(style);
  return backend->RunModal(request);
}
