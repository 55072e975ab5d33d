// The page-setup dialog: the PDF printer's paper (A4 or Letter), the orientation and the
// margins, in thousandths of inches or hundredths of millimetres.
#include <cmath>
#include <string>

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
PageSetupDialogHook g_pageSetupHook;

// Control ids of the template below. FaultyField also returns them to name a field, which works
// because none of them is 0, its answer for no fault.
constexpr int kA4 = 1601, kLetter = 1602, kPortrait = 1603, kLandscape = 1604;
constexpr int kLeft = 1605, kTop = 1606, kRight = 1607, kBottom = 1608;
constexpr int kPaperGroup = 1609;  // the paper buttons as one faulty "field"

// Lives on the stack of PageSetupDlgW, while the dialog keeps only a pointer to it; it must
// therefore outlast the window.
struct PageSetupState {
  PAGESETUPDLGW* info;
  bool inches;  // thousandths of inches, else hundredths of millimetres
  PageSetupAnswer current;
  bool done = false;
  bool chosen = false;
};

PageSetupState* StateOf(HWND dialog) {
  return reinterpret_cast<PageSetupState*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
}

// The paper's size in the dialog's units, the orientation applied; false for a paper the
// printer does not have.
bool PaperInUnits(const PageSetupAnswer& a, bool inches, POINT& size) {
  int width = 0, height = 0;  // tenths of a millimetre
  if (!PaperSize(a.paper, width, height)) return false;
  // PaperSize gives the upright sheet, so landscape swaps the sides before converting. A sheet of
  // 2100 by 2970 tenths becomes 21000 by 29700 hundredths of a millimetre, or 8268 by 11693
  // thousandths of an inch.
  if (a.orientation == DMORIENT_LANDSCAPE) std::swap(width, height);
  auto convert = [inches](int tenths) {
    return inches ? static_cast<LONG>(std::lround(tenths * 1000.0 / 254.0)) : static_cast<LONG>(tenths * 10);
  };
  size = POINT{convert(width), convert(height)};
  return true;
}

// 0 when the answer can be taken, else the field to put right: a paper the printer has, an
// orientation, margins at least the minimum that leave some of the page.
int FaultyField(const PageSetupState& s, const PageSetupAnswer& a) {
  POINT paper{};
  // The paper comes first because the last two checks need its size; after that the first fault
  // found is the one reported.
  if (!PaperInUnits(a, s.inches, paper)) return kPaperGroup;
  if (a.orientation != DMORIENT_PORTRAIT && a.orientation != DMORIENT_LANDSCAPE) return kPortrait;
  // Without PSD_MINMARGINS the minimum is 0, which also refuses the -1 that MarginValue gives for
  // unreadable text.
  const RECT min = (s.info->Flags & PSD_MINMARGINS) ? s.info->rtMinMargin : RECT{0, 0, 0, 0};
  const RECT& m = a.margins;
  if (m.left < min.left) return kLeft;
  if (m.top < min.top) return kTop;
  if (m.right < min.right) return kRight;
  if (m.bottom < min.bottom) return kBottom;
  // Widened so that two huge margins cannot overflow the sum. Equality is refused too: on paper
  // 21000 wide, 10000 and 11000 leave nothing, while 10000 and 10999 pass.
  if (static_cast<long long>(m.left) + m.right >= paper.x) return kRight;
  if (static_cast<long long>(m.top) + m.bottom >= paper.y) return kBottom;
  return 0;
}

// A margin as its field shows it: millimetres or inches with the decimals it needs.
std::u16string MarginText(LONG value, bool inches) {
  const int scale = inches ? 1000 : 100;
  std::u16string text = Digits(value / scale);
  int rest = value % scale;
  if (rest) {
    // Adding the scale keeps the zeros after the point: with scale 100, a rest of 5 becomes 105
    // and then "05", so the field shows 0.05. Trailing zeros go next: 2540 shows as 25.4.
    std::u16string decimals = Digits(rest + scale).substr(1);  // leading zeros kept
    while (!decimals.empty() && decimals.back() == u'0') decimals.pop_back();
    text += u"." + decimals;
  }
  return text;
}

// A field's millimetres or inches in the structure's units; -1 when it is not a number.
LONG MarginValue(const std::u16string& text, bool inches) {
  // Spaces around the number are allowed, and digits may be missing on one side of the point, as
  // in ".5" or "5."; a sign or a comma makes the text invalid. "25.4" in millimetres gives 2540,
  // "0.5" in inches gives 500.
  size_t at = 0;
  while (at < text.size() && text[at] == u' ') ++at;
  double value = 0;
  bool digits = false;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = value * 10 + (text[at] - u'0');
    digits = true;
    // Keeps the scaled result within a LONG: a million inches is 1e9 thousandths, under the limit
    // of about 2.1e9.
    if (value > 1e6) return -1;
  }
  if (at < text.size() && text[at] == u'.') {
    double place = 0.1;
    for (++at; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at, place /= 10) {
      value += (text[at] - u'0') * place;
      digits = true;
    }
  }
  while (at < text.size() && text[at] == u' ') ++at;
  // Anything left after the number refuses the whole text, rather than taking the part that could
  // be read.
  if (!digits || at != text.size()) return -1;
  // Rounded, not cut off, because decimal fractions added up in binary may land just below the
  // value typed.
  return static_cast<LONG>(std::lround(value * (inches ? 1000 : 100)));
}

bool Checked(HWND dialog, int id) { return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Overwrites the state before anything is checked. That does no harm when the answer is refused:
// the next OK reads all fields again, and after a cancel the state is not copied to the caller.
void ReadFields(HWND dialog, PageSetupState& s) {
  s.current.paper = Checked(dialog, kLetter) ? DMPAPER_LETTER : DMPAPER_A4;
  s.current.orientation = Checked(dialog, kLandscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  s.current.margins.left = MarginValue(WindowText(GetDlgItem(dialog, kLeft)), s.inches);
  s.current.margins.top = MarginValue(WindowText(GetDlgItem(dialog, kTop)), s.inches);
  s.current.margins.right = MarginValue(WindowText(GetDlgItem(dialog, kRight)), s.inches);
  s.current.margins.bottom = MarginValue(WindowText(GetDlgItem(dialog, kBottom)), s.inches);
}

INT_PTR PageSetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<PageSetupState*>(lParam);
    // Later messages do not bring the state with them, so its pointer is kept in the window for
    // StateOf.
    SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    const DWORD flags = s->info->Flags;
    SendMessageW(GetDlgItem(dialog, s->current.paper == DMPAPER_LETTER ? kLetter : kA4), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(GetDlgItem(dialog, s->current.orientation == DMORIENT_LANDSCAPE ? kLandscape : kPortrait),
                 BM_SETCHECK, BST_CHECKED, 0);
    const RECT& m = s->current.margins;
    const std::pair<int, LONG> margins[] = {{kLeft, m.left}, {kTop, m.top}, {kRight, m.right}, {kBottom, m.bottom}};
    for (const auto& [id, value] : margins) {
      SetWindowTextW(GetDlgItem(dialog, id), MarginText(value, s->inches).c_str());
      // Limits what the user can type, not what SetWindowTextW puts in.
      SendMessageW(GetDlgItem(dialog, id), EM_LIMITTEXT, 8, 0);
      EnableWindow(GetDlgItem(dialog, id), !(flags & PSD_DISABLEMARGINS));
    }
    for (int id : {kA4, kLetter}) EnableWindow(GetDlgItem(dialog, id), !(flags & PSD_DISABLEPAPER));
    for (int id : {kPortrait, kLandscape}) EnableWindow(GetDlgItem(dialog, id), !(flags & PSD_DISABLEORIENTATION));
    return TRUE;  // the first control takes the focus
  }
  PageSetupState* s = StateOf(dialog);
  // The state is null for messages that come before WM_INITDIALOG has stored it; they are left to
  // the default handling.
  if (!s || message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (id != IDOK && id != IDCANCEL) return FALSE;
  if (id == IDOK) {
    ReadFields(dialog, *s);
    if (int faulty = FaultyField(*s, s->current)) {
      // The paper group is not a control of its own, so its A4 button stands in for it.
      HWND field = GetDlgItem(dialog, faulty == kPaperGroup ? kA4 : faulty);
      SetFocus(field);
      // Selects the whole text so that typing replaces it. Returning without setting done keeps
      // the dialog open.
      SendMessageW(field, EM_SETSEL, 0, -1);
      return TRUE;
    }
  }
  s->chosen = id == IDOK;
  // RunCommonDialog was given the address of this flag; the window itself is destroyed afterwards
  // by PageSetupDlgW.
  s->done = true;
  EndDialog(dialog, id);
  return TRUE;
}

DialogTemplate PageSetupTemplate(bool inches) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.cx = 220;
  t.cy = 150;
  t.caption = u"ページ設定";
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
  constexpr DWORD kField = WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_GROUP;
  const std::u16string unit = inches ? u"余白 (インチ)" : u"余白 (ミリ)";
  // The order matters: it is the tab order, and a label's access key moves to the control that
  // follows it, so each label must stand right before its field. WS_GROUP on the first radio
  // button of a pair starts a new group, so that choosing a paper does not clear the orientation.
  t.items = {
      {0, u"Static", u"用紙", WS_VISIBLE | SS_LEFT, 0, 7, 7, 60, 9},
      {kA4, u"Button", u"A4(&4)", kRadio | WS_GROUP | WS_TABSTOP, 0, 14, 19, 60, 10},
      {kLetter, u"Button", u"レター(&L)", kRadio, 0, 80, 19, 60, 10},
      {0, u"Static", u"印刷の向き", WS_VISIBLE | SS_LEFT, 0, 7, 36, 60, 9},
      {kPortrait, u"Button", u"縦(&O)", kRadio | WS_GROUP | WS_TABSTOP, 0, 14, 48, 60, 10},
      {kLandscape, u"Button", u"横(&A)", kRadio, 0, 80, 48, 60, 10},
      {0, u"Static", unit, WS_VISIBLE | SS_LEFT, 0, 7, 66, 100, 9},
      {0, u"Static", u"左(&F):", WS_VISIBLE | SS_LEFT, 0, 14, 80, 30, 9},
      {kLeft, u"Edit", u"", kField, 0, 45, 78, 40, 12},
      {0, u"Static", u"右(&R):", WS_VISIBLE | SS_LEFT, 0, 110, 80, 30, 9},
      {kRight, u"Edit", u"", kField, 0, 141, 78, 40, 12},
      {0, u"Static", u"上(&T):", WS_VISIBLE | SS_LEFT, 0, 14, 98, 30, 9},
      {kTop, u"Edit", u"", kField, 0, 45, 96, 40, 12},
      {0, u"Static", u"下(&B):", WS_VISIBLE | SS_LEFT, 0, 110, 98, 30, 9},
      {kBottom, u"Edit", u"", kField, 0, 141, 96, 40, 12},
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 105, 129, 50, 14},
      {IDCANCEL, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 163, 129, 50, 14},
  };
  return t;
}

}  // namespace

void SetPageSetupDialogHook(PageSetupDialogHook hook) { g_pageSetupHook = std::move(hook); }

BOOL PageSetupDlgW(LPPAGESETUPDLGW psd) {
  SetCommDlgError(0);
  if (!psd || psd->lStructSize != sizeof(PAGESETUPDLGW)) {
    SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // A request for the defaults must come with both handles null, because they are to be filled in
  // here.
  if ((psd->Flags & PSD_RETURNDEFAULT) && (psd->hDevMode || psd->hDevNames)) {
    SetCommDlgError(PDERR_RETDEFFAILURE);
    return FALSE;
  }
  // The Japanese system measures in millimetres when the caller does not choose.
  const bool inches = (psd->Flags & PSD_INTHOUSANDTHSOFINCHES) != 0;
  // Exactly one unit flag goes to the hook and back to the caller, even when the caller set
  // neither.
  const DWORD unitFlag = inches ? PSD_INTHOUSANDTHSOFINCHES : PSD_INHUNDREDTHSOFMILLIMETERS;
  DEVMODEW mode{};
  ReadDevMode(psd->hDevMode, mode);
  const PrinterPage page = PrinterPageOf(&mode);

  PageSetupState state{psd, inches, {}};
  // The dialog offers only two papers, so any other one starts as A4.
  state.current.paper = page.paper == DMPAPER_LETTER ? DMPAPER_LETTER : DMPAPER_A4;
  state.current.orientation = page.orientation;
  // One inch in the chosen units, used on all four sides when the caller gives no margins.
  const LONG inch = inches ? 1000 : 2540;
  state.current.margins = (psd->Flags & PSD_MARGINS) ? psd->rtMargin : RECT{inch, inch, inch, inch};

  // Shows nothing, but still goes through the storing below, so the caller receives the settings
  // as if OK had been pressed.
  if (psd->Flags & PSD_RETURNDEFAULT) {
    state.chosen = true;
  } else if (g_pageSetupHook) {
    // A copy is called, so a hook that installs another one while running does not replace the
    // object being executed.
    PageSetupDialogHook hook = g_pageSetupHook;
    PageSetupRequest request{psd->hwndOwner, psd->Flags | unitFlag,
                             (psd->Flags & PSD_MINMARGINS) ? psd->rtMinMargin : RECT{0, 0, 0, 0}, state.current};
    // An answer the dialog would refuse is put to the script again, as the dialog would stay open.
    do {
      // After a refusal the next try starts from the refused answer, while request still holds the
      // original one. Only a valid answer or a false return ends the loop.
      PageSetupAnswer answer = state.current;
      state.chosen = hook(request, &answer);
      if (state.chosen) state.current = answer;
    } while (state.chosen && FaultyField(state, state.current));
  } else {
    DialogTemplate t = PageSetupTemplate(inches);
    HWND dialog = CreateDialogIndirectParamW(nullptr, &t, psd->hwndOwner, &PageSetupDialogProc,
                                             reinterpret_cast<LPARAM>(&state));
    if (!dialog) {
      SetCommDlgError(CDERR_INITIALIZATION);
      return FALSE;
    }
    RunCommonDialog(dialog, psd->hwndOwner, &state.done);
    // The window holds a pointer to state, so it has to go before this function returns.
    DestroyWindow(dialog);
  }
  // On a cancel the caller's margins, paper size and flags are still untouched, and the error code
  // cleared at the start tells it from a failure.
  if (!state.chosen) return FALSE;

  int width = 0, height = 0;
  PaperSize(state.current.paper, width, height);
  // dmFields marks which members count; adding to it keeps those already set.
  mode.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
  mode.dmPaperSize = state.current.paper;
  mode.dmOrientation = state.current.orientation;
  // The sheet is stored upright in tenths of a millimetre, with the orientation as a separate
  // member. ptPaperSize below differs: it is in the caller's units with the sides already swapped
  // for landscape.
  mode.dmPaperWidth = static_cast<short>(width);
  mode.dmPaperLength = static_cast<short>(height);
  // Done before psd's other results are written, so a failure leaves its margins and flags as they
  // were.
  if (!StorePrinterSettings(mode, psd->hDevMode, psd->hDevNames)) {
    SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  PaperInUnits(state.current, inches, psd->ptPaperSize);
  psd->rtMargin = state.current.margins;
  psd->Flags = (psd->Flags & ~(PSD_INTHOUSANDTHSOFINCHES | PSD_INHUNDREDTHSOFMILLIMETERS)) | unitFlag;
  return TRUE;
}
