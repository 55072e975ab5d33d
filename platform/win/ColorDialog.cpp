// The colour chooser: a grid of basic colours, the caller's 16 custom colours and the red,
// green and blue fields. Picking a swatch fills the fields; the fields hold the colour
// answered. "色の追加" copies the fields' colour into the custom slot last picked.
#include <algorithm>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/win/ColorHls.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/CommonDialogsInternal.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"
#include "platform/win/WindowMessage.h"

namespace {

// The thread that runs dialogs sets and reads it.
ColorDialogHook g_colorDialogHook;

constexpr int kColumns = 8;
constexpr int kBasicRows = 6;
constexpr int kBasicCount = kColumns * kBasicRows;
constexpr int kCustomCount = 16;
constexpr int kFirstBasic = 1200;
// Basic swatches take ids 1200-1247 and custom ones 1248-1263. Drawing and clicking turn an id
// back into an index by subtraction, so the ranges must stay contiguous and below the field ids.
constexpr int kFirstCustom = kFirstBasic + kBasicCount;
constexpr int kRed = 1300, kGreen = 1301, kBlue = 1302;
constexpr int kPreview = 1303;
constexpr int kAddCustom = 1304;
// Red, green, blue: ShowFields and the template's labels rely on this order.
constexpr int kFieldIds[3] = {kRed, kGreen, kBlue};

// Five rows of saturated hues from dark to light, then a row of greys from black to white.
COLORREF BasicColor(int index) {
  static constexpr WORD kHues[kColumns] = {0, 20, 40, 80, 120, 140, 160, 200};
  static constexpr WORD kLuminances[kBasicRows - 1] = {60, 90, 120, 160, 200};
  int row = index / kColumns, column = index % kColumns;
  if (row == kBasicRows - 1) {
    // Spreads 0-255 over eight columns, rounding down: column 3 gives 765 / 7 = 109 and column 7
    // gives 255.
    BYTE grey = static_cast<BYTE>(column * 255 / (kColumns - 1));
    return RGB(grey, grey, grey);
  }
  return ColorHLSToRGB(kHues[column], kLuminances[row], 240);
}

// The state of one run of the dialog. It lives on ChooseColorW's stack and the window holds only a
// pointer to it, so the window must be destroyed before that function returns.
struct ColorState {
  CHOOSECOLORW* info;
  // A working copy of the caller's colours; ChooseColorW writes it back at the end.
  COLORREF custom[kCustomCount] = {};
  COLORREF current = 0;
  int customSlot = 0;  // where "色の追加" puts the colour
  // True while ShowFields writes the three fields. Each write can raise EN_CHANGE, and reading the
  // fields then would mix new parts with old ones in current.
  bool filling = false;
  // Set by OK and Cancel alike; ChooseColorW hands its address to RunCommonDialog. Only chosen
  // tells the two apart.
  bool done = false;
  bool chosen = false;
};

// Null until WM_INITDIALOG has stored the pointer; messages that come earlier find no state.
ColorState* StateOf(HWND dialog) {
  return reinterpret_cast<ColorState*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
}

void ShowFields(HWND dialog, ColorState& s) {
  s.filling = true;
  // A COLORREF has red in its lowest byte: 0x00C08040 gives 64, 128 and 192. All parts are taken
  // before the first field is written.
  const unsigned parts[3] = {s.current & 0xFF, (s.current >> 8) & 0xFF, (s.current >> 16) & 0xFF};
  for (int i = 0; i < 3; ++i) {
    SetWindowTextW(GetDlgItem(dialog, kFieldIds[i]), Digits(static_cast<int>(parts[i])).c_str());
  }
  s.filling = false;
  InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, TRUE);
}

// A field's value, held to 0-255 (the fields take digits only; an empty one is 0).
BYTE FieldValue(HWND dialog, int id) {
  // The limit has to apply before the cast: 999 narrowed to a byte would turn into 231.
  return static_cast<BYTE>(LeadingNumber(WindowText(GetDlgItem(dialog, id)), 255));
}

void ReadFields(HWND dialog, ColorState& s) {
  s.current = RGB(FieldValue(dialog, kRed), FieldValue(dialog, kGreen), FieldValue(dialog, kBlue));
  InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, TRUE);
}

// The brush is made for one fill and deleted at once, so repeated painting does not pile up GDI
// objects.
void Fill(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Shrink(RECT& rect) { ++rect.left, ++rect.top, --rect.right, --rect.bottom; }

// Paints nested rectangles from the outside in: a black border, a white ring when focused, then
// the colour in what is left.
void DrawSwatch(const ColorState& s, const DRAWITEMSTRUCT& item) {
  int id = static_cast<int>(item.CtlID);
  // The preview is tested first because its id, 1303, lies above kFirstCustom and would otherwise
  // index custom at 55, past its 16 entries.
  COLORREF color = id == kPreview               ? s.current
                   : id >= kFirstCustom         ? s.custom[id - kFirstCustom]
                                                : BasicColor(id - kFirstBasic);
  RECT inner = item.rcItem;
  Fill(item.hDC, inner, RGB(0, 0, 0));
  Shrink(inner);
  if (item.itemState & ODS_FOCUS) {
    Fill(item.hDC, inner, RGB(255, 255, 255));
    Shrink(inner);
  }
  Fill(item.hDC, inner, color);
}

// Null unless the flag and the pointer are both set, so a pointer without CC_ENABLEHOOK is
// ignored.
LPCCHOOKPROC HookOf(const CHOOSECOLORW* info) {
  if ((info->Flags & CC_ENABLEHOOK) == 0 || info->lpfnHook == nullptr) return nullptr;
  return reinterpret_cast<LPCCHOOKPROC>(info->lpfnHook);
}

// After initialisation the caller's hook sees each message first, then the registered set-colour
// message is checked, then the dialog's own drawing and commands. Swatch clicks change current and
// refresh the fields; typing goes the other way, from the fields into current.
INT_PTR ColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<ColorState*>(lParam);
    // Stored before the fields are touched, since filling them can send EN_CHANGE back into this
    // procedure, which looks the state up here.
    SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    for (int id : kFieldIds) SendMessageW(GetDlgItem(dialog, id), EM_LIMITTEXT, 3, 0);
    ShowFields(dialog, *s);
    SetFocus(GetDlgItem(dialog, kRed));
    SendMessageW(GetDlgItem(dialog, kRed), EM_SETSEL, 0, -1);
    // Called after the fields are filled, so the hook finds a finished dialog. It gets the
    // caller's CHOOSECOLORW, not the ColorState, and its answer is not used here.
    if (LPCCHOOKPROC hook = HookOf(s->info)) hook(dialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(s->info));
    // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
    return FALSE;
  }
  ColorState* s = StateOf(dialog);
  if (!s) return FALSE;
  if (LPCCHOOKPROC hook = HookOf(s->info)) {
    // A nonzero answer means the hook dealt with the message, and the handling below is skipped,
    // OK and Cancel included.
    if (hook(dialog, message, wParam, lParam) != 0) return TRUE;
  }
  static const UINT setRgb = RegisterWindowMessageW(SETRGBSTRINGW);
  if (message == setRgb) {
    // The mask drops the high byte, which is not part of an RGB colour.
    s->current = static_cast<COLORREF>(lParam) & 0xFFFFFF;
    ShowFields(dialog, *s);
    return TRUE;
  }
  switch (message) {
    case WM_DRAWITEM:
      DrawSwatch(*s, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id == IDOK || id == IDCANCEL) {
        // Reads the fields once more, so the answer is what they show at the moment of OK.
        if (id == IDOK) ReadFields(dialog, *s);
        s->chosen = id == IDOK;
        s->done = true;
        EndDialog(dialog, id);
        return TRUE;
      }
      if (HIWORD(wParam) == EN_CHANGE && (id == kRed || id == kGreen || id == kBlue)) {
        if (!s->filling) ReadFields(dialog, *s);
        return TRUE;
      }
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      if (id >= kFirstBasic && id < kFirstCustom) {
        s->current = BasicColor(id - kFirstBasic);
      } else if (id >= kFirstCustom && id < kFirstCustom + kCustomCount) {
        // Picking a custom swatch also makes it the slot the next added colour goes to.
        s->customSlot = id - kFirstCustom;
        s->current = s->custom[s->customSlot];
      } else if (id == kAddCustom) {
        ReadFields(dialog, *s);
        s->custom[s->customSlot] = s->current;
        InvalidateRect(GetDlgItem(dialog, kFirstCustom + s->customSlot), nullptr, TRUE);
        // Moves on so that repeated adds fill one slot after another; after slot 15 comes slot 0.
        s->customSlot = (s->customSlot + 1) % kCustomCount;
        return TRUE;
      } else {
        return FALSE;
      }
      // Reached by swatch picks alone: adding a custom colour took its colour from the fields,
      // which therefore need no refresh.
      ShowFields(dialog, *s);
      return TRUE;
    }
  }
  return FALSE;
}

// Lays out the dialog in dialog units. Swatches step 16 across and 13 down, eight to a row: basic
// swatch 10 is in column 2, row 1, at x 39 and y 28.
DialogTemplate ColorDialogTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.cx = 260;
  t.cy = 170;
  t.caption = u"色の設定";
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  constexpr DWORD kSwatch = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
  t.items.push_back({0, u"Static", u"基本色(&B):", WS_VISIBLE | SS_LEFT, 0, 7, 4, 120, 9});
  for (int i = 0; i < kBasicCount; ++i)
    t.items.push_back({static_cast<UINT>(kFirstBasic + i), u"Button", u"", kSwatch, 0, static_cast<short>(7 + (i % kColumns) * 16),
                       static_cast<short>(15 + (i / kColumns) * 13), 14, 11});
  t.items.push_back({0, u"Static", u"作成した色(&C):", WS_VISIBLE | SS_LEFT, 0, 7, 96, 120, 9});
  for (int i = 0; i < kCustomCount; ++i)
    t.items.push_back({static_cast<UINT>(kFirstCustom + i), u"Button", u"", kSwatch, 0, static_cast<short>(7 + (i % kColumns) * 16),
                       static_cast<short>(107 + (i / kColumns) * 13), 14, 11});
  // Owner-drawn like the swatches, so it is painted through the same WM_DRAWITEM path.
  t.items.push_back({kPreview, u"Static", u"", WS_VISIBLE | SS_OWNERDRAW, 0, 145, 15, 60, 40});
  const char16_t* labels[3] = {u"赤(&R):", u"緑(&G):", u"青(&U):"};
  for (int i = 0; i < 3; ++i) {
    short y = static_cast<short>(62 + i * 16);
    t.items.push_back({0, u"Static", labels[i], WS_VISIBLE | SS_LEFT, 0, 145, static_cast<short>(y + 2), 40, 9});
    t.items.push_back({static_cast<UINT>(kFieldIds[i]), u"Edit", u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER, 0, 185, y, 30, 12});
  }
  t.items.push_back({kAddCustom, u"Button", u"色の追加(&A)", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 145, 112, 70, 14});
  t.items.push_back({IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 145, 149, 50, 14});
  t.items.push_back({IDCANCEL, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 203, 149, 50, 14});
  return t;
}

// The caller's template (CC_ENABLETEMPLATE) adds its caption, its size and its own controls.
void MergeCallerTemplate(const CHOOSECOLORW& cc, DialogTemplate& t) {
  // Only templates named by number are merged; one named by a string leaves the dialog as it is.
  if ((cc.Flags & CC_ENABLETEMPLATE) == 0 || cc.lpTemplateName == nullptr || !IS_INTRESOURCE(cc.lpTemplateName)) return;
  const DialogTemplate* own = AfxFindDialogTemplate(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(cc.lpTemplateName)));
  if (own == nullptr) return;
  t.caption = own->caption;
  // The larger extent wins, so the dialog's own controls still fit when the caller's template is
  // smaller.
  t.cx = std::max(t.cx, own->cx);
  t.cy = std::max(t.cy, own->cy);
  for (const DialogItemTemplate& item : own->items) {
    // Keeps the low 16 bits, so an item id of -1 compares as 0xFFFF below.
    const UINT id = item.id & 0xFFFF;
    // Items with these ids are left out; the dialog brings its own OK and Cancel, and a second
    // pair would share their ids.
    const bool systemId = id == IDOK || id == IDCANCEL || id == 1038 || (id >= 700 && id < 800);
    const bool gridLabel = id == 0xFFFF && (item.text == u"&Basic colors:" || item.text == u"&Custom colors:");
    if (!systemId && !gridLabel) t.items.push_back(item);
  }
}

}  // namespace

// An empty hook brings the real dialog back.
void SetColorDialogHook(ColorDialogHook hook) { g_colorDialogHook = std::move(hook); }

BOOL ChooseColorW(LPCHOOSECOLORW cc) {
  // Cleared first, so that after FALSE a caller can tell a cancel, with error 0, from a failure.
  SetCommDlgError(0);
  if (!cc || cc->lStructSize != sizeof(CHOOSECOLORW)) {
    SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // The array is required: 16 colours are read from it and 16 are written back.
  if (!cc->lpCustColors) {
    SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  ColorState state{cc};
  std::copy(cc->lpCustColors, cc->lpCustColors + kCustomCount, state.custom);
  state.current = (cc->Flags & CC_RGBINIT) ? cc->rgbResult & 0xFFFFFF : RGB(0, 0, 0);

  if (g_colorDialogHook) {
    // The scripted user sees the starting colour and custom colours and answers in the
    // dialog's place; the custom colours it leaves are kept as the dialog would keep them.
    ColorDialogHook hook = g_colorDialogHook;
    ColorDialogRequest request{cc->hwndOwner, state.current, {}, (cc->Flags & CC_FULLOPEN) != 0};
    std::copy(state.custom, state.custom + kCustomCount, request.custom.begin());
    // Filled in beforehand, so a hook that only returns true accepts the starting colours.
    ColorDialogAnswer answer{state.current, request.custom};
    // Runs through the local copy, so the hook may call SetColorDialogHook without destroying the
    // function being run.
    state.chosen = hook(request, &answer);
    if (state.chosen) {
      state.current = answer.color & 0xFFFFFF;
      std::copy(answer.custom.begin(), answer.custom.end(), state.custom);
    }
  } else {
    DialogTemplate t = ColorDialogTemplate();
    MergeCallerTemplate(*cc, t);
    HWND dialog = CreateDialogIndirectParamW(nullptr, &t, cc->hwndOwner, &ColorDialogProc,
                                             reinterpret_cast<LPARAM>(&state));
    if (!dialog) {
      SetCommDlgError(CDERR_INITIALIZATION);
      return FALSE;
    }
    RunCommonDialog(dialog, cc->hwndOwner, &state.done);
    DestroyWindow(dialog);
  }
  // The custom colours the user made are kept even when the colour itself is cancelled.
  std::copy(state.custom, state.custom + kCustomCount, cc->lpCustColors);
  // On cancel rgbResult keeps the caller's value.
  if (!state.chosen) return FALSE;
  cc->rgbResult = state.current;
  return TRUE;
}
