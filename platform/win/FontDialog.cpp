// The font chooser: the families the program's font configuration knows, a list of sizes,
// bold and italic (underline and strike-out with CF_EFFECTS) and a sample drawn in the font
// as it stands. The face and size fields hold what is answered; the lists fill them.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/MulDiv.h"
#include "platform/base/Utf.h"
#include "platform/gdi/FontSystem.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/CommonDialogsInternal.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

namespace {

// The thread that runs dialogs sets and reads it.
FontDialogHook g_fontDialogHook;

constexpr int kFace = 1401, kFaceList = 1402, kSize = 1403, kSizeList = 1404;
// The four check boxes must keep consecutive numbers, as the dialog procedure tests for them as
// the range kBold to kStrikeOut.
constexpr int kBold = 1405, kItalic = 1406, kUnderline = 1407, kStrikeOut = 1408, kSample = 1409;
// Only suggestions for the list: another size may be typed, within what FaultyField accepts.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kDefaultPoints = 10;

// Whole points in a size field; 0 when it holds no number.
int PointsOf(const std::u16string& text) { return LeadingNumber(text, 9999); }

// Vertical resolution of the caller's device, or of the screen when none is given. Only the screen
// context obtained here is released; the caller's stays its own. 96 stands in when no resolution
// can be read.
int PixelsPerInch(HDC given) {
  HDC dc = given ? given : GetDC(nullptr);
  int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
  if (!given && dc) ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

// Shared by ChooseFontW and the dialog procedure. It lives on the former's stack, and the dialog
// reaches it through its user data.
struct FontState {
  CHOOSEFONTW* info;
  std::vector<std::u16string> families;
  // The font as the controls now show it. Its pointSize is in tenths of a point, so 10 points are
  // held as 100.
  FontDialogAnswer current;
  int dpi = 96;
  // True while the code itself writes the face and size fields, so that their EN_CHANGE is
  // ignored. Without it, writing the face at the start would make ReadFields overwrite `current`
  // with a size and check boxes not yet filled in.
  bool filling = false;
  bool done = false;
  bool chosen = false;
};

FontState* StateOf(HWND dialog) { return reinterpret_cast<FontState*>(GetWindowLongPtrW(dialog, GWLP_USERDATA)); }

bool Checked(HWND dialog, int id) { return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Rebuilds the whole of `current` from the controls and has the sample redrawn. A size field
// without a number gives 0, which FaultyField later refuses.
void ReadFields(HWND dialog, FontState& s) {
  s.current.faceName = WindowText(GetDlgItem(dialog, kFace));
  s.current.pointSize = PointsOf(WindowText(GetDlgItem(dialog, kSize))) * 10;
  s.current.bold = Checked(dialog, kBold);
  s.current.italic = Checked(dialog, kItalic);
  s.current.underline = Checked(dialog, kUnderline);
  s.current.strikeOut = Checked(dialog, kStrikeOut);
  InvalidateRect(GetDlgItem(dialog, kSample), nullptr, TRUE);
}

// Puts a list's selected line into its field.
void TakeFromList(HWND dialog, FontState& s, int list, int field) {
  HWND box = GetDlgItem(dialog, list);
  LRESULT index = SendMessageW(box, LB_GETCURSEL, 0, 0);
  // Negative when no line is selected; the field then keeps its text.
  if (index < 0) return;
  // One character more than the text, for the terminator the list box writes; the resize then cuts
  // the string to the length it reports.
  std::u16string text(static_cast<size_t>(SendMessageW(box, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0)) + 1, u'\0');
  text.resize(static_cast<size_t>(
      SendMessageW(box, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()))));
  s.filling = true;
  SetWindowTextW(GetDlgItem(dialog, field), text.c_str());
  s.filling = false;
  // The change notification was held back above, so the new text is read here, once.
  ReadFields(dialog, s);
}

// Marks the line equal to `text`, searching from the top. When there is none, as for a typed size
// of 13, the -1 clears the selection.
void Select(HWND dialog, int list, const std::u16string& text) {
  HWND box = GetDlgItem(dialog, list);
  LRESULT index = SendMessageW(box, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(box, LB_SETCURSEL, index >= 0 ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
}

LOGFONTW ToLogFont(const FontDialogAnswer& a, int dpi) {
  LOGFONTW font{};
  // The size is in tenths, hence 720 and not 72: 100 at 96 dpi gives 13.3, rounded to 13. The
  // minus sign asks for a character height rather than a cell height.
  font.lfHeight = -MulDiv(a.pointSize, dpi, 720);
  font.lfWeight = a.bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = a.italic;
  font.lfUnderline = a.underline;
  font.lfStrikeOut = a.strikeOut;
  font.lfCharSet = DEFAULT_CHARSET;
  // A longer name is cut; the zeroed record supplies the terminator.
  size_t length = std::min<size_t>(a.faceName.size(), LF_FACESIZE - 1);
  std::copy(a.faceName.begin(), a.faceName.begin() + static_cast<ptrdiff_t>(length), font.lfFaceName);
  return font;
}

void DrawSample(const FontState& s, const DRAWITEMSTRUCT& item) {
  RECT rect = item.rcItem;
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(item.hDC, &rect, white);
  DeleteObject(white);
  LOGFONTW logFont = ToLogFont(s.current, s.dpi);
  HFONT font = CreateFontIndirectW(&logFont);
  HGDIOBJ old = SelectObject(item.hDC, font);
  SetBkMode(item.hDC, TRANSPARENT);
  // The caller's colour counts only with CF_EFFECTS; otherwise the sample is black.
  SetTextColor(item.hDC, s.info->Flags & CF_EFFECTS ? s.info->rgbColors : RGB(0, 0, 0));
  DrawTextW(item.hDC, u"Aaあぁアァ亜宇", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The old font goes back first, as a font must not be deleted while selected into a device
  // context.
  SelectObject(item.hDC, old);
  DeleteObject(font);
}

// A face the configuration does not know or a size out of range is not an answer: the
// caller would get a font other than the one it was shown. 0 when the answer passes, else
// the field to put right.
int FaultyField(const FontState& s) {
  const FontDialogAnswer& a = s.current;
  // The name must match exactly, case included.
  if (std::find(s.families.begin(), s.families.end(), a.faceName) == s.families.end()) return kFace;
  bool limited = (s.info->Flags & CF_LIMITSIZE) != 0;
  // The caller's limits are in whole points and the size in tenths: a maximum of 72 is compared as
  // 720.
  if (a.pointSize <= 0 || (limited && (a.pointSize < s.info->nSizeMin * 10 || a.pointSize > s.info->nSizeMax * 10)))
    return kSize;
  return 0;
}

// Fills the controls from the state on WM_INITDIALOG, then keeps `current` in step with them, so
// the sample and the answer both come from there.
INT_PTR FontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<FontState*>(lParam);
    SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    HWND faces = GetDlgItem(dialog, kFaceList), sizes = GetDlgItem(dialog, kSizeList);
    for (const std::u16string& family : s->families)
      SendMessageW(faces, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(family.c_str()));
    for (int points : kSizes) SendMessageW(sizes, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Digits(points).c_str()));
    s->filling = true;
    SetWindowTextW(GetDlgItem(dialog, kFace), s->current.faceName.c_str());
    // The field shows whole points, so 100 tenths appear as 10.
    SetWindowTextW(GetDlgItem(dialog, kSize), Digits(s->current.pointSize / 10).c_str());
    s->filling = false;
    // Four digits, in step with the limit of 9999 in PointsOf.
    SendMessageW(GetDlgItem(dialog, kSize), EM_LIMITTEXT, 4, 0);
    Select(dialog, kFaceList, s->current.faceName);
    Select(dialog, kSizeList, Digits(s->current.pointSize / 10));
    const std::pair<int, bool> checks[] = {{kBold, s->current.bold},
                                           {kItalic, s->current.italic},
                                           {kUnderline, s->current.underline},
                                           {kStrikeOut, s->current.strikeOut}};
    for (auto [id, on] : checks) SendMessageW(GetDlgItem(dialog, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    // Without CF_EFFECTS both boxes are hidden. ChooseFontW leaves the two effects off in that
    // case, so ReadFields goes on reading them as unchecked.
    if (!(s->info->Flags & CF_EFFECTS)) {
      ShowWindow(GetDlgItem(dialog, kUnderline), SW_HIDE);
      ShowWindow(GetDlgItem(dialog, kStrikeOut), SW_HIDE);
    }
    SetFocus(GetDlgItem(dialog, kFace));
    SendMessageW(GetDlgItem(dialog, kFace), EM_SETSEL, 0, -1);
    return FALSE;
  }
  FontState* s = StateOf(dialog);
  if (!s) return FALSE;
  switch (message) {
    case WM_DRAWITEM:
      DrawSample(*s, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      WORD code = HIWORD(wParam);
      if (id == IDOK || id == IDCANCEL) {
        // Read once more so that the check below sees what the fields hold at this moment.
        ReadFields(dialog, *s);
        // Only OK is checked. On a faulty field the dialog stays open with that field focused and
        // its text selected for retyping; Cancel gets through with any content.
        if (int faulty = id == IDOK ? FaultyField(*s) : 0) {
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
      if (id == kFaceList && code == LBN_SELCHANGE) {
        TakeFromList(dialog, *s, kFaceList, kFace);
      } else if (id == kSizeList && code == LBN_SELCHANGE) {
        TakeFromList(dialog, *s, kSizeList, kSize);
      } else if ((id == kFace || id == kSize) && code == EN_CHANGE) {
        // Typing updates the sample at once but does not move the selection in the lists.
        if (!s->filling) ReadFields(dialog, *s);
      } else if (id >= kBold && id <= kStrikeOut && code == BN_CLICKED) {
        ReadFields(dialog, *s);
      } else {
        return FALSE;
      }
      return TRUE;
    }
  }
  return FALSE;
}

DialogTemplate FontDialogTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.cx = 250;
  t.cy = 190;
  t.caption = u"フォント";
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  constexpr DWORD kList = WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY;
  constexpr DWORD kField = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  // The order matters for the keyboard: the mnemonic of a label leads to the control after it, so
  // each labelled field follows its label directly. The owner-drawn sample is what brings
  // WM_DRAWITEM to the dialog.
  t.items = {
      {0, u"Static", u"フォント名(&F):", WS_VISIBLE | SS_LEFT, 0, 7, 7, 120, 9},
      {kFace, u"Edit", u"", kField, 0, 7, 17, 130, 12},
      {kFaceList, u"ListBox", u"", kList, 0, 7, 30, 130, 76},
      {0, u"Static", u"サイズ(&S):", WS_VISIBLE | SS_LEFT, 0, 145, 7, 40, 9},
      {kSize, u"Edit", u"", kField | ES_NUMBER, 0, 145, 17, 40, 12},
      {kSizeList, u"ListBox", u"", kList, 0, 145, 30, 40, 76},
      {kBold, u"Button", u"太字(&B)", kCheck, 0, 193, 17, 50, 10},
      {kItalic, u"Button", u"斜体(&I)", kCheck, 0, 193, 30, 50, 10},
      {kUnderline, u"Button", u"下線(&U)", kCheck, 0, 193, 43, 50, 10},
      {kStrikeOut, u"Button", u"取り消し線(&K)", kCheck, 0, 193, 56, 50, 10},
      {0, u"Static", u"サンプル", WS_VISIBLE | SS_LEFT, 0, 7, 112, 60, 9},
      {kSample, u"Static", u"", WS_VISIBLE | SS_OWNERDRAW, 0, 7, 122, 236, 42},
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 135, 170, 50, 14},
      {IDCANCEL, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 193, 170, 50, 14},
  };
  return t;
}

}  // namespace

// The names a user can choose from, sorted and without repeats. FaultyField accepts no face
// outside this list.
std::vector<std::u16string> FontFamilyNames() {
  std::vector<std::u16string> names;
  // An empty pattern sets no condition, so the listing takes in all the fonts of the
  // configuration.
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(CFontSystem::Get().Config(), pattern, objects);
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    // A font may carry several family names (localised ones too); each is a choice.
    FcChar8* family = nullptr;
    for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
      // The string belongs to the font set, so it is copied before the set is destroyed.
      std::u16string name = Utf8ToUtf16(reinterpret_cast<const char*>(family));
      // A name that would not fit lfFaceName with its terminator is left out, so no listed face
      // gets cut in ToLogFont.
      if (!name.empty() && name.size() < LF_FACESIZE) names.push_back(name);
    }
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::sort(names.begin(), names.end());
  // Fonts of one family, such as regular and bold, repeat its name; unique removes only neighbours
  // and relies on the sort.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void SetFontDialogHook(FontDialogHook hook) { g_fontDialogHook = std::move(hook); }

// Checks the request, builds the starting font, lets the hook or the dialog change it, and writes
// the result to the caller's records only when a font was chosen.
BOOL ChooseFontW(LPCHOOSEFONTW cf) {
  // Cleared first, so that FALSE with error 0 means the user cancelled.
  SetCommDlgError(0);
  if (!cf || cf->lStructSize != sizeof(CHOOSEFONTW)) {
    SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (!cf->lpLogFont) {
    SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  FontState state{cf, FontFamilyNames(), {}};
  if (state.families.empty()) {
    SetCommDlgError(CFERR_NOFONTS);
    return FALSE;
  }
  state.dpi = PixelsPerInch(cf->hDC);
  // Used when the caller gives no starting font or one of height 0. Without a starting font the
  // face is empty too, so OK is refused until a face is entered.
  state.current.pointSize = kDefaultPoints * 10;
  if (cf->Flags & CF_INITTOLOGFONTSTRUCT) {
    const LOGFONTW& initial = *cf->lpLogFont;
    // The search ends at LF_FACESIZE, so a name that fills the array without a terminator is not
    // read past its end.
    state.current.faceName.assign(initial.lfFaceName,
                                  std::find(initial.lfFaceName, initial.lfFaceName + LF_FACESIZE, u'\0'));
    LONG height = initial.lfHeight < 0 ? -initial.lfHeight : initial.lfHeight;
    // Rounded to whole points before going to tenths: a height of -13 at 96 dpi is 9.75 points,
    // which becomes 10 and is kept as 100.
    if (height) state.current.pointSize = MulDiv(height, 72, state.dpi) * 10;
    state.current.bold = initial.lfWeight >= FW_BOLD;
    state.current.italic = initial.lfItalic != 0;
    state.current.underline = (cf->Flags & CF_EFFECTS) && initial.lfUnderline;
    state.current.strikeOut = (cf->Flags & CF_EFFECTS) && initial.lfStrikeOut;
  }

  if (g_fontDialogHook) {
    // The copy keeps the running hook alive should it install another one.
    FontDialogHook hook = g_fontDialogHook;
    FontDialogRequest request{cf->hwndOwner, state.families, state.current, (cf->Flags & CF_EFFECTS) != 0};
    // An answer the dialog would refuse is put to the script again, as the dialog would stay open.
    do {
      // Starts from the last answer given, so after a refusal the hook is handed the refused
      // values. The loop ends on a cancel or on an answer that passes.
      FontDialogAnswer answer = state.current;
      state.chosen = hook(request, &answer);
      if (state.chosen) state.current = answer;
    } while (state.chosen && FaultyField(state));
  } else {
    DialogTemplate t = FontDialogTemplate();
    HWND dialog = CreateDialogIndirectParamW(nullptr, &t, cf->hwndOwner, &FontDialogProc,
                                             reinterpret_cast<LPARAM>(&state));
    if (!dialog) {
      SetCommDlgError(CDERR_INITIALIZATION);
      return FALSE;
    }
    RunCommonDialog(dialog, cf->hwndOwner, &state.done);
    DestroyWindow(dialog);
  }
  if (!state.chosen) return FALSE;
  FontDialogAnswer& a = state.current;
  // A hook's answer may set the effects although the caller did not ask for them.
  if (!(cf->Flags & CF_EFFECTS)) a.underline = a.strikeOut = false;
  *cf->lpLogFont = ToLogFont(a, state.dpi);
  // In tenths of a point, as the record expects, so 10 points are reported as 100.
  cf->iPointSize = a.pointSize;
  cf->nFontType = SCREEN_FONTTYPE | (a.bold ? BOLD_FONTTYPE : REGULAR_FONTTYPE) | (a.italic ? ITALIC_FONTTYPE : 0);
  return TRUE;
}
