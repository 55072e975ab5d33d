// The print dialog: the one printer (the PDF printer), which pages to print and how many
// copies. With PD_RETURNDC the caller gets that printer's device context to print on.
#include <algorithm>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/PrinterDC.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/CommonDialogsInternal.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/PrinterSettings.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

namespace {

// The thread that runs dialogs sets and reads it.
PrintDialogHook g_printDialogHook;

// Control ids of the template's items. FaultyField returns some of them to name a field, and as
// none is 0, that value is free to mean that nothing is wrong.
constexpr int kAll = 1501, kSelection = 1502, kPages = 1503;
constexpr int kFrom = 1504, kTo = 1505, kCopies = 1506;
// PD_ALLPAGES is zero, so "all pages" is the case where neither of these bits is set.
constexpr DWORD kRangeFlags = PD_SELECTION | PD_PAGENUMS;

// A page or copy count from its field, held to what the structure's WORD fields take.
int NumberOf(const std::u16string& text) { return LeadingNumber(text, 65535); }

// Lives on PrintDlgW's stack; the dialog procedure reaches it through the window's user data.
// `current` starts as the caller's values and ends as the answer, `chosen` tells OK from cancel,
// and `done` is the flag handed to RunCommonDialog.
struct PrintState {
  PRINTDLGW* info;
  PrintDialogAnswer current;
  bool done = false;
  bool chosen = false;
};

// Null until WM_INITDIALOG has stored the pointer, so the procedure must allow for messages that
// come earlier.
PrintState* StateOf(HWND dialog) { return reinterpret_cast<PrintState*>(GetWindowLongPtrW(dialog, GWLP_USERDATA)); }

// 0 when the answer can be printed, else the field to put right: pages within the
// document's pages, the first not after the last, at least one copy.
int FaultyField(const PRINTDLGW& pd, const PrintDialogAnswer& a) {
  // The page fields matter only when pages were chosen, so leftover numbers can't block the other
  // choices. In a document of pages 1 to 10, "11 to 12" gives kFrom and "5 to 3" gives kTo.
  if (a.range == PD_PAGENUMS) {
    if (a.fromPage < pd.nMinPage || a.fromPage > pd.nMaxPage) return kFrom;
    if (a.toPage < a.fromPage || a.toPage > pd.nMaxPage) return kTo;
  }
  return a.copies < 1 ? kCopies : 0;
}

bool Checked(HWND dialog, int id) { return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void ReadFields(HWND dialog, PrintState& s) {
  // The result is a single value, never a mix of bits, because FaultyField compares it with ==.
  // With no button checked it falls back to all pages.
  s.current.range = Checked(dialog, kPages) ? PD_PAGENUMS : Checked(dialog, kSelection) ? PD_SELECTION : PD_ALLPAGES;
  s.current.fromPage = static_cast<WORD>(NumberOf(WindowText(GetDlgItem(dialog, kFrom))));
  s.current.toPage = static_cast<WORD>(NumberOf(WindowText(GetDlgItem(dialog, kTo))));
  s.current.copies = static_cast<WORD>(NumberOf(WindowText(GetDlgItem(dialog, kCopies))));
}

INT_PTR PrintDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<PrintState*>(lParam);
    // lParam carries the state with WM_INITDIALOG alone; later messages find it through StateOf.
    SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    const DWORD flags = s->info->Flags;
    int range = s->current.range == PD_PAGENUMS ? kPages : s->current.range == PD_SELECTION ? kSelection : kAll;
    SendMessageW(GetDlgItem(dialog, range), BM_SETCHECK, BST_CHECKED, 0);
    EnableWindow(GetDlgItem(dialog, kSelection), !(flags & PD_NOSELECTION));
    for (int id : {kPages, kFrom, kTo}) EnableWindow(GetDlgItem(dialog, id), !(flags & PD_NOPAGENUMS));
    SetWindowTextW(GetDlgItem(dialog, kFrom), Digits(s->current.fromPage).c_str());
    SetWindowTextW(GetDlgItem(dialog, kTo), Digits(s->current.toPage).c_str());
    SetWindowTextW(GetDlgItem(dialog, kCopies), Digits(s->current.copies).c_str());
    // Five digits are enough for 65535; a larger entry such as 70000 is held to that limit by
    // NumberOf.
    for (int id : {kFrom, kTo, kCopies}) SendMessageW(GetDlgItem(dialog, id), EM_LIMITTEXT, 5, 0);
    SetFocus(GetDlgItem(dialog, range));
    // FALSE tells the dialog manager that the focus has been set here; TRUE would let it choose
    // the control itself.
    return FALSE;
  }
  PrintState* s = StateOf(dialog);
  if (!s || message != WM_COMMAND) return FALSE;
  int id = LOWORD(wParam);
  if (id == IDOK || id == IDCANCEL) {
    ReadFields(dialog, *s);
    // Cancel skips the check, so a wrong number can't keep the user in the dialog. After a faulty
    // OK the field gets the focus with its text selected, and `done` stays false, so the dialog
    // remains open.
    if (int faulty = id == IDOK ? FaultyField(*s->info, s->current) : 0) {
      HWND field = GetDlgItem(dialog, faulty);
      SetFocus(field);
      SendMessageW(field, EM_SETSEL, 0, -1);
      return TRUE;
    }
    s->chosen = id == IDOK;
    s->done = true;
    EndDialog(dialog, id);
    return TRUE;
  }
  // Typing a page number means printing those pages.
  if ((id == kFrom || id == kTo) && HIWORD(wParam) == EN_CHANGE && GetFocus() == GetDlgItem(dialog, id)) {
    // The focus test above tells typing from the texts that WM_INITDIALOG sets, which must not
    // turn the choice to pages. The other two buttons are cleared explicitly so that one alone
    // stays checked.
    for (int radio : {kAll, kSelection, kPages})
      SendMessageW(GetDlgItem(dialog, radio), BM_SETCHECK, radio == kPages ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
  }
  return FALSE;
}

DialogTemplate PrintDialogTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.cx = 220;
  t.cy = 130;
  t.caption = u"印刷";
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
  constexpr DWORD kField = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER;
  // WS_GROUP on kAll starts the radio group and WS_GROUP on kFrom ends it, so a button put between
  // them joins the group. The order of the items is also the tab order.
  t.items = {
      {0, u"Static", u"プリンター:", WS_VISIBLE | SS_LEFT, 0, 7, 7, 50, 9},
      {0, u"Static", QV_PDF_PRINTER, WS_VISIBLE | SS_LEFT, 0, 60, 7, 150, 9},
      {0, u"Static", u"印刷範囲", WS_VISIBLE | SS_LEFT, 0, 7, 24, 100, 9},
      {kAll, u"Button", u"すべて(&A)", kRadio | WS_GROUP | WS_TABSTOP, 0, 14, 36, 80, 10},
      {kSelection, u"Button", u"選択した部分(&S)", kRadio, 0, 14, 49, 80, 10},
      {kPages, u"Button", u"ページ指定(&G)", kRadio, 0, 14, 62, 60, 10},
      {kFrom, u"Edit", u"", kField | WS_GROUP, 0, 76, 61, 28, 12},
      {0, u"Static", u"～", WS_VISIBLE | SS_CENTER, 0, 105, 63, 10, 9},
      {kTo, u"Edit", u"", kField, 0, 116, 61, 28, 12},
      {0, u"Static", u"部数(&C):", WS_VISIBLE | SS_LEFT, 0, 7, 84, 40, 9},
      {kCopies, u"Edit", u"", kField, 0, 50, 82, 28, 12},
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 105, 109, 50, 14},
      {IDCANCEL, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 163, 109, 50, 14},
  };
  return t;
}

}  // namespace

void SetPrintDialogHook(PrintDialogHook hook) { g_printDialogHook = std::move(hook); }

// Takes the caller's values into a PrintState, gets an answer from the hook or the dialog, then
// stores the printer settings, makes the DC if asked and writes the answer back. FALSE with error
// 0 means the user cancelled; the failures set an error code first.
BOOL PrintDlgW(LPPRINTDLGW pd) {
  SetCommDlgError(0);
  if (!pd || pd->lStructSize != sizeof(PRINTDLGW)) {
    SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if ((pd->Flags & PD_PAGENUMS) && pd->nMinPage > pd->nMaxPage) {
    SetCommDlgError(PDERR_INITFAILURE);
    return FALSE;
  }
  PrintState state{pd, {}};
  state.current.range = pd->Flags & kRangeFlags;
  // With both bits set, pages win: the rest of the code expects one value.
  if (state.current.range == kRangeFlags) state.current.range = PD_PAGENUMS;
  state.current.fromPage = pd->nFromPage;
  state.current.toPage = pd->nToPage;
  // FaultyField refuses 0 copies, so a caller that left the count at 0 starts from 1.
  state.current.copies = std::max<WORD>(pd->nCopies, 1);

  if (pd->Flags & PD_RETURNDEFAULT) {
    // Only the default printer is asked for: no dialog.
    state.chosen = true;
  } else if (g_printDialogHook) {
    // Called through a copy, so a hook that sets another hook while it runs doesn't replace the
    // one being executed.
    PrintDialogHook hook = g_printDialogHook;
    PrintDialogRequest request{pd->hwndOwner, pd->Flags, pd->nMinPage, pd->nMaxPage, state.current};
    // An answer the dialog would refuse is put to the script again, as the dialog would stay open.
    do {
      // A refused answer stays in `current`, so the next round starts from it, while `request`
      // keeps the caller's first values.
      PrintDialogAnswer answer = state.current;
      state.chosen = hook(request, &answer);
      if (state.chosen) state.current = answer;
    } while (state.chosen && FaultyField(*pd, state.current));
  } else {
    DialogTemplate t = PrintDialogTemplate();
    HWND dialog = CreateDialogIndirectParamW(nullptr, &t, pd->hwndOwner, &PrintDialogProc,
                                             reinterpret_cast<LPARAM>(&state));
    if (!dialog) {
      SetCommDlgError(CDERR_INITIALIZATION);
      return FALSE;
    }
    RunCommonDialog(dialog, pd->hwndOwner, &state.done);
    // The window's user data points at `state`, so the window must go before this function
    // returns.
    DestroyWindow(dialog);
  }
  if (!state.chosen) return FALSE;
  // The printer's settings go back with the answer; the DC prints on their paper.
  DEVMODEW mode{};
  ReadDevMode(pd->hDevMode, mode);
  if (!(pd->Flags & PD_RETURNDEFAULT)) {
    mode.dmFields |= DM_COPIES;
    // dmCopies is a signed 16-bit field, so the count is capped for the printer's settings. An
    // answer of 20000 gives 9999 here, while nCopies below still returns 20000.
    mode.dmCopies = static_cast<short>(std::min<WORD>(state.current.copies, 9999));
  }
  if (!StorePrinterSettings(mode, pd->hDevMode, pd->hDevNames)) {
    SetCommDlgError(PDERR_INITFAILURE);
    return FALSE;
  }
  // A request for an information context is met with the same full device context.
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    HDC dc = CreateDCW(nullptr, QV_PDF_PRINTER, nullptr, &mode);
    if (!dc) {
      SetCommDlgError(PDERR_CREATEICFAILURE);
      return FALSE;
    }
    pd->hDC = dc;
  }
  if (!(pd->Flags & PD_RETURNDEFAULT)) {
    // Clearing both bits first matters when the choice changed: PD_SELECTION coming in and all
    // pages chosen must leave neither set.
    pd->Flags = (pd->Flags & ~kRangeFlags) | state.current.range;
    pd->nFromPage = state.current.fromPage;
    pd->nToPage = state.current.toPage;
    pd->nCopies = state.current.copies;
  }
  return TRUE;
}
