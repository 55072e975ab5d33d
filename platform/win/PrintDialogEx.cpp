// The print dialog with page ranges: the one printer (the PDF printer), which pages to print
// as ranges ("1-3, 5") and how many copies. The printer's settings come back as DEVMODE and
// DEVNAMES, and with PD_RETURNDC a DC that prints with that paper and orientation.
#include <algorithm>
#include <string>
#include <vector>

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
PrintExDialogHook g_printExHook;

// Control ids of the template's items; FaultyField returns kPageText or kCopies to name the field
// at fault, and 0 for none.
constexpr int kAll = 1701, kSelection = 1702, kCurrent = 1703, kPages = 1704;
constexpr int kPageText = 1705, kCopies = 1706;
constexpr DWORD kRangeFlags = PD_SELECTION | PD_PAGENUMS | PD_CURRENTPAGE;
// The most copies a DEVMODE's 16-bit field takes.
constexpr DWORD kMostCopies = 9999;

// Lives on PrintDlgExW's stack and is shared with the dialog procedure through the window's user
// data. `current.pages` holds the page field's text, and `ranges` its parsed form, which
// FaultyField fills when it accepts an answer and PrintDlgExW copies to the caller.
struct PrintExState {
  PRINTDLGEXW* info;
  PrintExDialogAnswer current;
  std::vector<PRINTPAGERANGE> ranges;
  bool done = false;
  bool chosen = false;
};

PrintExState* StateOf(HWND dialog) {
  return reinterpret_cast<PrintExState*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
}

// The ranges as the page field shows them.
std::u16string RangesText(const PRINTPAGERANGE* ranges, DWORD count) {
  std::u16string text;
  // A null array gives an empty text whatever the count says, as may happen when the caller passes
  // PD_NOPAGENUMS.
  for (DWORD i = 0; ranges && i < count; ++i) {
    if (i) text += u", ";
    text += Digits(static_cast<int>(std::min<DWORD>(ranges[i].nFromPage, 0x7FFFFFFF)));
    // A single page is written as one number, so {1,3} and {5,5} become "1-3, 5", a form
    // ParsePageRanges reads back.
    if (ranges[i].nToPage != ranges[i].nFromPage)
      text += u"-" + Digits(static_cast<int>(std::min<DWORD>(ranges[i].nToPage, 0x7FFFFFFF)));
  }
  return text;
}

// 0 when the answer can be printed (its ranges put in `ranges`), else the field to put right.
int FaultyField(const PRINTDLGEXW& pd, const PrintExDialogAnswer& a, std::vector<PRINTPAGERANGE>& ranges) {
  // Ranges left from an earlier refused answer must not survive into this one.
  ranges.clear();
  if (a.range == PD_PAGENUMS) {
    // ParsePageRanges accepts a blank text, so the empty case is refused here. The count is held
    // to nMaxPageRanges because that is the room in the caller's array.
    if (!ParsePageRanges(a.pages, ranges) || ranges.empty() || ranges.size() > pd.nMaxPageRanges) return kPageText;
    // The parser has already refused ranges that run backwards, so comparing the first page with
    // the minimum and the last with the maximum covers both ends.
    for (const PRINTPAGERANGE& r : ranges)
      if (r.nFromPage < pd.nMinPage || r.nToPage > pd.nMaxPage) return kPageText;
  }
  return a.copies < 1 || a.copies > kMostCopies ? kCopies : 0;
}

bool Checked(HWND dialog, int id) { return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void ReadFields(HWND dialog, PrintExState& s) {
  // Gives a single value, as FaultyField and the write-back compare with ==; no button checked
  // means all pages.
  s.current.range = Checked(dialog, kPages)       ? PD_PAGENUMS
                    : Checked(dialog, kSelection) ? PD_SELECTION
                    : Checked(dialog, kCurrent)   ? PD_CURRENTPAGE
                                                  : PD_ALLPAGES;
  s.current.pages = WindowText(GetDlgItem(dialog, kPageText));
  s.current.copies = static_cast<DWORD>(LeadingNumber(WindowText(GetDlgItem(dialog, kCopies)), 65535));
}

// Expects one range value, not a mix of bits; PrintDlgExW reduces the caller's flags before the
// dialog opens.
int RangeButton(DWORD range) {
  switch (range) {
    case PD_PAGENUMS: return kPages;
    case PD_SELECTION: return kSelection;
    case PD_CURRENTPAGE: return kCurrent;
    default: return kAll;
  }
}

INT_PTR PrintExDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<PrintExState*>(lParam);
    // Stored for StateOf, since the messages after this one don't carry the state in lParam.
    SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    const DWORD flags = s->info->Flags;
    const int range = RangeButton(s->current.range);
    SendMessageW(GetDlgItem(dialog, range), BM_SETCHECK, BST_CHECKED, 0);
    EnableWindow(GetDlgItem(dialog, kSelection), !(flags & PD_NOSELECTION));
    EnableWindow(GetDlgItem(dialog, kCurrent), !(flags & PD_NOCURRENTPAGE));
    for (int id : {kPages, kPageText}) EnableWindow(GetDlgItem(dialog, id), !(flags & PD_NOPAGENUMS));
    SetWindowTextW(GetDlgItem(dialog, kPageText), s->current.pages.c_str());
    SetWindowTextW(GetDlgItem(dialog, kCopies), Digits(static_cast<int>(s->current.copies)).c_str());
    // Four digits match kMostCopies: nothing above 9999 can be typed.
    SendMessageW(GetDlgItem(dialog, kCopies), EM_LIMITTEXT, 4, 0);
    SetFocus(GetDlgItem(dialog, range));
    // The focus was set by hand; TRUE would let the dialog manager move it.
    return FALSE;
  }
  PrintExState* s = StateOf(dialog);
  if (!s || message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (id == IDOK || id == IDCANCEL) {
    ReadFields(dialog, *s);
    // OK alone is checked. A faulty field gets the focus with its text selected, and as `done`
    // stays false the dialog remains open for another try.
    if (int faulty = id == IDOK ? FaultyField(*s->info, s->current, s->ranges) : 0) {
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
  // Typing pages means printing those pages.
  if (id == kPageText && HIWORD(wParam) == EN_CHANGE && GetFocus() == GetDlgItem(dialog, id)) {
    // Reached only while the field has the focus, so the text set by WM_INITDIALOG doesn't change
    // the choice. Each button is set explicitly to leave pages alone checked.
    for (int radio : {kAll, kSelection, kCurrent, kPages})
      SendMessageW(GetDlgItem(dialog, radio), BM_SETCHECK, radio == kPages ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
  }
  return FALSE;
}

DialogTemplate PrintExTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.cx = 230;
  t.cy = 145;
  t.caption = u"印刷";
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
  constexpr DWORD kField = WS_VISIBLE | WS_BORDER | WS_TABSTOP;
  // The radio group runs from kAll's WS_GROUP to the one on kPageText. The page field lacks
  // ES_NUMBER because it must take commas, hyphens and blanks.
  t.items = {
      {0, u"Static", u"プリンター:", WS_VISIBLE | SS_LEFT, 0, 7, 7, 50, 9},
      {0, u"Static", QV_PDF_PRINTER, WS_VISIBLE | SS_LEFT, 0, 60, 7, 150, 9},
      {0, u"Static", u"ページ範囲", WS_VISIBLE | SS_LEFT, 0, 7, 24, 100, 9},
      {kAll, u"Button", u"すべて(&L)", kRadio | WS_GROUP | WS_TABSTOP, 0, 14, 36, 80, 10},
      {kSelection, u"Button", u"選択した部分(&T)", kRadio, 0, 100, 36, 80, 10},
      {kCurrent, u"Button", u"現在のページ(&U)", kRadio, 0, 14, 49, 80, 10},
      {kPages, u"Button", u"ページ指定(&G):", kRadio, 0, 14, 62, 70, 10},
      {kPageText, u"Edit", u"", kField | WS_GROUP, 0, 86, 61, 100, 12},
      {0, u"Static", u"例: 1-3, 5", WS_VISIBLE | SS_LEFT, 0, 86, 76, 100, 9},
      {0, u"Static", u"部数(&C):", WS_VISIBLE | SS_LEFT, 0, 7, 96, 40, 9},
      {kCopies, u"Edit", u"", kField | ES_NUMBER, 0, 50, 94, 28, 12},
      {IDOK, u"Button", u"印刷(&P)", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 115, 124, 50, 14},
      {IDCANCEL, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 173, 124, 50, 14},
  };
  return t;
}

}  // namespace

// Reads numbers or pairs joined by "-", separated by commas, with blanks allowed around them.
// "1-3, 5" gives {1,3} and {5,5}. A blank text succeeds with no ranges; "3-1", "1-", "1," and "1
// 3" fail. On failure `ranges` may hold what was read before the error, so callers must go by the
// return value. Overlaps and order between ranges aren't checked.
bool ParsePageRanges(const std::u16string& text, std::vector<PRINTPAGERANGE>& ranges) {
  ranges.clear();
  size_t at = 0;
  auto blanks = [&] {
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  };
  auto number = [&](DWORD& value) {
    blanks();
    const size_t start = at;
    unsigned long long n = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
      n = n * 10 + (text[at] - u'0');
      // Checked after each digit, so `n` is at most 0xFFFFFFFF before it is multiplied by ten and
      // can't overflow its 64 bits.
      if (n > 0xFFFFFFFFull) return false;
    }
    value = static_cast<DWORD>(n);
    // False when no digit was read, which is how a missing number after "-" or "," is caught.
    return at > start;
  };
  blanks();
  if (at == text.size()) return true;
  for (;;) {
    PRINTPAGERANGE range{};
    if (!number(range.nFromPage)) return false;
    // A page without "-" is a range of one page.
    range.nToPage = range.nFromPage;
    blanks();
    if (at < text.size() && text[at] == u'-') {
      ++at;
      if (!number(range.nToPage)) return false;
      blanks();
    }
    if (range.nToPage < range.nFromPage) return false;
    ranges.push_back(range);
    if (at == text.size()) return true;
    if (text[at] != u',') return false;
    // The loop goes back to read a number, so a comma at the end of the text is refused.
    ++at;
  }
}

void SetPrintExDialogHook(PrintExDialogHook hook) { g_printExHook = std::move(hook); }

// Checks the structure, gets an answer from the hook or the dialog, then stores the settings,
// makes the DC if asked and writes the answer back. Failures come back as HRESULTs and the common
// dialog error stays 0. Cancelling is S_OK, so callers must look at dwResultAction as well.
HRESULT PrintDlgExW(LPPRINTDLGEXW pd) {
  SetCommDlgError(0);
  if (!pd || pd->lStructSize != sizeof(PRINTDLGEXW)) return E_INVALIDARG;
  if (!pd->hwndOwner || !IsWindow(pd->hwndOwner)) return E_HANDLE;
  // Page ranges need room, and the document's pages must make sense.
  if (!(pd->Flags & PD_NOPAGENUMS) && (!pd->lpPageRanges || pd->nMaxPageRanges == 0 || pd->nMinPage > pd->nMaxPage ||
                                       pd->nPageRanges > pd->nMaxPageRanges))
    return E_INVALIDARG;
  // The handles are outputs when the defaults are asked for, so both must come in null.
  if ((pd->Flags & PD_RETURNDEFAULT) && (pd->hDevMode || pd->hDevNames)) return E_INVALIDARG;
  // Set before the work starts, so the failure returns further down also leave it at cancel.
  pd->dwResultAction = PD_RESULT_CANCEL;

  DEVMODEW mode{};
  const BOOL given = ReadDevMode(pd->hDevMode, mode);
  PrintExState state{pd, {}, {}};
  state.current.range = pd->Flags & kRangeFlags;
  // Several bits may come in together; pages win over the selection, and the selection over the
  // current page.
  if (state.current.range & PD_PAGENUMS) state.current.range = PD_PAGENUMS;
  else if (state.current.range & PD_SELECTION) state.current.range = PD_SELECTION;
  state.current.pages = RangesText(pd->lpPageRanges, pd->nPageRanges);
  // The copies come from the printer's settings when they hold them.
  state.current.copies = given && (mode.dmFields & DM_COPIES) && mode.dmCopies > 0 ? static_cast<DWORD>(mode.dmCopies)
                                                                                   : std::max<DWORD>(pd->nCopies, 1);

  if (pd->Flags & PD_RETURNDEFAULT) {
    state.chosen = true;
  } else if (g_printExHook) {
    // Called through a copy, so a hook that sets another hook while it runs doesn't replace the
    // one being executed.
    PrintExDialogHook hook = g_printExHook;
    PrintExDialogRequest request{pd->hwndOwner, pd->Flags, pd->nMinPage, pd->nMaxPage, pd->nMaxPageRanges,
                                 state.current};
    // An answer the dialog would refuse is put to the script again, as the dialog would stay open.
    do {
      // A refused answer becomes the starting point of the next round. The FaultyField call that
      // accepts an answer also fills `state.ranges` for the write-back.
      PrintExDialogAnswer answer = state.current;
      state.chosen = hook(request, &answer);
      if (state.chosen) state.current = answer;
    } while (state.chosen && FaultyField(*pd, state.current, state.ranges));
  } else {
    DialogTemplate t = PrintExTemplate();
    HWND dialog = CreateDialogIndirectParamW(nullptr, &t, pd->hwndOwner, &PrintExDialogProc,
                                             reinterpret_cast<LPARAM>(&state));
    if (!dialog) return E_FAIL;
    RunCommonDialog(dialog, pd->hwndOwner, &state.done);
    // The window refers to `state` on this stack frame, so it must be destroyed before the
    // function returns.
    DestroyWindow(dialog);
  }
  if (!state.chosen) return S_OK;  // cancelled: dwResultAction says so

  if (!(pd->Flags & PD_RETURNDEFAULT)) {
    mode.dmFields |= DM_COPIES;
    // FaultyField has held the count to 1 to 9999, so it fits the signed 16-bit field.
    mode.dmCopies = static_cast<short>(state.current.copies);
  }
  if (!StorePrinterSettings(mode, pd->hDevMode, pd->hDevNames)) return E_OUTOFMEMORY;
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    HDC dc = CreateDCW(nullptr, QV_PDF_PRINTER, nullptr, &mode);
    if (!dc) return E_FAIL;
    pd->hDC = dc;
  }
  if (!(pd->Flags & PD_RETURNDEFAULT)) {
    pd->Flags = (pd->Flags & ~kRangeFlags) | state.current.range;
    pd->nCopies = state.current.copies;
    // For the other choices the caller's array and its count stay as they were.
    if (state.current.range == PD_PAGENUMS) {
      std::copy(state.ranges.begin(), state.ranges.end(), pd->lpPageRanges);
      pd->nPageRanges = static_cast<DWORD>(state.ranges.size());
    }
  }
  // Reported last, once the settings are stored and a requested DC exists.
  pd->dwResultAction = PD_RESULT_PRINT;
  return S_OK;
}
