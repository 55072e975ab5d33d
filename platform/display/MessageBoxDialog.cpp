/*
 * Lays out a message box in dialog units, runs it as a dialog with its own message loop, and
 * paints its icon. A record of the possible answers on the runner's stack ties the parts together:
 * the dialog procedure finds it through the window's user data, to match button ids and to choose
 * the icon. An accepted id becomes the dialog's result, which ends the loop, since a result of 0
 * means that no answer has been given yet. The owner is enabled again before the dialog is
 * destroyed.
 */
#include "platform/display/MessageBoxDialog.h"

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"

namespace {

// The letter after & is the button's keyboard mnemonic. An id outside the list gets an empty
// label.
const char16_t* ButtonText(int id) {
  switch (id) {
    case IDOK: return u"OK";
    case IDCANCEL: return u"キャンセル";
    case IDABORT: return u"中止(&A)";
    case IDRETRY: return u"再試行(&R)";
    case IDIGNORE: return u"無視(&I)";
    case IDYES: return u"はい(&Y)";
    case IDNO: return u"いいえ(&N)";
    case IDTRYAGAIN: return u"再実行(&T)";
    case IDCONTINUE: return u"続行(&C)";
    default: return u"";
  }
}

// What the dialog procedure needs to know of the request. The first count entries of ids are the
// buttons from left to right; style is kept for painting the icon.
struct Answers {
  int ids[3];
  int count;
  UINT style;
};

// The answer for a button id, or 0 when the id is not one of the box's answers. Esc and the
// close box send IDCANCEL: it answers a lone OK, and nothing where there is no way to cancel.
int AnswerFor(const Answers& answers, int id) {
  for (int i = 0; i < answers.count; ++i)
    if (answers.ids[i] == id) return id;
  if (id == IDCANCEL && answers.count == 1) return answers.ids[0];
  return 0;
}

// The owner-drawn picture beside the text.
constexpr int kIconId = 20;

// Returns TRUE for what it handled and FALSE to leave the message to the dialog manager. The
// pointer passed at creation is stored at WM_INITDIALOG and read back for each later message.
INT_PTR BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
    return TRUE;
  }
  const auto* answers = reinterpret_cast<const Answers*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages sent before WM_INITDIALOG find no answers stored yet.
  if (!answers) return FALSE;
  if (message == WM_DRAWITEM && wParam == kIconId) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    PaintMessageBoxIcon(item->hDC, item->rcItem, answers->style);
    return TRUE;
  }
  int id = 0;
  if (message == WM_COMMAND) id = LOWORD(wParam);
  if (message == WM_CLOSE) id = IDCANCEL;
  if (!id) return FALSE;
  // An id that answers nothing is still swallowed: closing a Yes/No box yields IDCANCEL, AnswerFor
  // gives 0, and the box stays open.
  if (const int answer = AnswerFor(*answers, id)) EndDialog(hwnd, answer);
  return TRUE;
}

// The width of a line in quarter-characters of the dialog font: wide (CJK) characters count
// twice a narrow one.
int LineUnits(std::u16string_view line) {
  int units = 0;
  // "OK" counts 8 units and two kana 16, so a line of 280 units holds 70 narrow or 35 wide
  // characters.
  for (char16_t c : line) units += c >= 0x1100 ? 8 : 4;
  return units;
}

void FillPolygon(HDC dc, const POINT* points, int count, COLORREF fill, COLORREF edge) {
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, edge);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Polygon(dc, points, count);
  // The old objects go back into the DC first, because a brush or pen must not be deleted while it
  // is selected.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void FillDisc(HDC dc, const RECT& r, COLORREF fill) {
  HBRUSH brush = CreateSolidBrush(fill);
  // The pen has the fill's colour, so the outline does not show as a separate edge.
  HPEN pen = CreatePen(PS_SOLID, 1, fill);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Ellipse(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void FillBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  const RECT r{left, top, right, bottom};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The glyph drawn in a bold face filling most of the square.
void DrawGlyph(HDC dc, const RECT& square, const char16_t* glyph, COLORREF colour) {
  const int size = square.bottom - square.top;
  // A negative height asks for the character height without the internal leading: a 32-pixel
  // square gives -24.
  HFONT font = CreateFontW(-size * 3 / 4, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                           u"ＭＳ Ｐゴシック");
  HGDIOBJ old = SelectObject(dc, font);
  const int mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF previous = SetTextColor(dc, colour);
  RECT box = square;
  DrawTextW(dc, glyph, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(dc, previous);
  SetBkMode(dc, mode);
  SelectObject(dc, old);
  DeleteObject(font);
}

}  // namespace

bool MessageBoxHasIcon(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONERROR:
    case MB_ICONWARNING:
    case MB_ICONINFORMATION:
    case MB_ICONQUESTION: return true;
    default: return false;
  }
}

void PaintMessageBoxIcon(HDC dc, const RECT& rect, UINT style) {
  // The largest square centred in the rectangle; its marks are drawn in eighths of it so they
  // scale with the dialog's font.
  const int size = std::min(rect.right - rect.left, rect.bottom - rect.top);
  // Below 8 pixels an eighth would round down to 0 and the strokes would vanish.
  if (size < 8 || !MessageBoxHasIcon(style)) return;
  // The spare space is split evenly: in a rectangle 40 wide and 32 high the square is 32 and
  // starts 4 pixels in.
  const int left = rect.left + (rect.right - rect.left - size) / 2;
  const int top = rect.top + (rect.bottom - rect.top - size) / 2;
  const RECT square{left, top, left + size, top + size};
  const int e = size / 8;  // one eighth: the stroke width
  const int cx = left + size / 2;
  constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
  switch (style & MB_ICONMASK) {
    case MB_ICONERROR: {
      FillDisc(dc, square, RGB(208, 32, 32));
      // A white cross: two bars as four-cornered polygons along the diagonals.
      const int a = left + 9 * size / 32, b = left + 23 * size / 32;
      const int c = top + 9 * size / 32, d = top + 23 * size / 32;
      // Half the bar's extent along each axis. For a square of 32 at the origin it is 2, the arms
      // run from 9 to 23, and the falling bar has the corners (7,11), (11,7), (25,21) and (21,25).
      const int w = std::max(1, size / 16);
      const POINT down[4] = {{a - w, c + w}, {a + w, c - w}, {b + w, d - w}, {b - w, d + w}};
      const POINT up[4] = {{a - w, d - w}, {a + w, d + w}, {b + w, c + w}, {b - w, c - w}};
      FillPolygon(dc, down, 4, kWhite, kWhite);
      FillPolygon(dc, up, 4, kWhite, kWhite);
      break;
    }
    case MB_ICONWARNING: {
      // The base corners stop one pixel short of the far edges, since the outline is drawn on the
      // corner points themselves.
      const POINT triangle[3] = {{cx, top + e / 2}, {left + size - 1, top + size - 1}, {left, top + size - 1}};
      FillPolygon(dc, triangle, 3, RGB(250, 200, 30), RGB(120, 90, 0));
      // The exclamation: a bar and, under a gap, its dot.
      FillBox(dc, cx - e / 2, top + 3 * size / 8, cx - e / 2 + e, top + 11 * size / 16, kBlack);
      // In a square of 32 the bar covers rows 12 to 22 and the dot 24 to 28, which leaves a gap of
      // 2.
      FillBox(dc, cx - e / 2, top + 6 * size / 8, cx - e / 2 + e, top + 6 * size / 8 + e, kBlack);
      break;
    }
    case MB_ICONINFORMATION:
      FillDisc(dc, square, RGB(32, 96, 208));
      // In a square of 32 the dot covers rows 8 to 12 and the stem 14 to 26.
      FillBox(dc, cx - e / 2, top + 2 * e, cx - e / 2 + e, top + 3 * e, kWhite);
      FillBox(dc, cx - e / 2, top + 7 * e / 2, cx - e / 2 + e, top + 6 * e + e / 2, kWhite);
      break;
    case MB_ICONQUESTION:
      FillDisc(dc, square, RGB(32, 96, 208));
      DrawGlyph(dc, square, u"?", kWhite);
      break;
  }
}

int RunMessageBoxDialog(const ModalRequest& request) {
  Answers answers{};
  answers.count = MessageBoxButtons(request.style, answers.ids);
  answers.style = request.style;

  // The text's size in dialog units, wrapped at a width that keeps the box readable.
  constexpr int kMaxText = 280, kButton = 50, kGap = 6, kMargin = 10, kLine = 10;
  // Both are gathered over the lines of the text: widest never passes kMaxText, and lines counts
  // wrapped rows too.
  int widest = 0, lines = 0;
  size_t from = 0;
  for (;;) {
    // The search gives npos after the last newline, which min turns into the end of the text. A
    // text ending in a newline therefore counts one more, empty line.
    const size_t end = std::min(request.text.find(u'\n', from), request.text.size());
    const int units = LineUnits(std::u16string_view(request.text).substr(from, end - from));
    widest = std::max(widest, std::min(units, kMaxText));
    // Rounds up, with at least one row for an empty line: 300 units give (300 + 279) / 280 = 2
    // rows.
    lines += std::max(1, (units + kMaxText - 1) / kMaxText);
    if (end >= request.text.size()) break;
    from = end + 1;
  }
  const int buttonsWidth = answers.count * kButton + (answers.count - 1) * kGap;
  // The icon stands left of the text, which moves over by its width; a short text keeps the
  // icon's height.
  constexpr int kIcon = 20;
  const bool icon = MessageBoxHasIcon(request.style);
  const int textLeft = icon ? kMargin + kIcon + kGap : kMargin;
  // The wider of text and button row decides. With an icon the text starts at 36, so 100 units of
  // text need 126; three buttons need 162, and the box becomes 182 wide.
  const int width = std::max(textLeft - kMargin + widest, buttonsWidth) + 2 * kMargin;
  const int textHeight = std::max(lines * kLine, icon ? kIcon : 0);

  DialogTemplate box;
  box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  box.cx = static_cast<short>(width);
  // Margins above the text, between text and buttons, and below the buttons, which are 14 high.
  // One line without an icon gives 10 + 10 + 10 + 14 + 10 = 54.
  box.cy = static_cast<short>(kMargin + textHeight + kMargin + 14 + kMargin);
  box.caption = request.caption;
  box.faceName = u"ＭＳ Ｐゴシック";
  box.pointSize = 9;
  if (icon) box.items.push_back({kIconId, u"Static", u"", SS_OWNERDRAW | WS_VISIBLE, 0, kMargin, kMargin, kIcon, kIcon});
  box.items.push_back({0xFFFF, u"Static", request.text, SS_LEFT | WS_VISIBLE, 0, static_cast<short>(textLeft), kMargin,
                       static_cast<short>(width - textLeft - kMargin), static_cast<short>(textHeight)});
  // The default button's number sits in the style's second byte: MB_DEFBUTTON2 is 0x100 and gives
  // index 1. A number past the last button falls back to the first.
  const int defaultIndex = static_cast<int>((request.style & MB_DEFMASK) >> 8) < answers.count
                               ? static_cast<int>((request.style & MB_DEFMASK) >> 8)
                               : 0;
  int x = (width - buttonsWidth) / 2;
  // WS_GROUP on the first button starts one group for the row, within which the arrow keys move.
  for (int i = 0; i < answers.count; ++i, x += kButton + kGap)
    box.items.push_back({static_cast<UINT>(answers.ids[i]), u"Button", ButtonText(answers.ids[i]),
                         (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | WS_VISIBLE |
                             (i == 0 ? WS_GROUP : 0),
                         0, static_cast<short>(x), static_cast<short>(kMargin + textHeight + kMargin), kButton, 14});

  // The Static and Button classes must exist before the dialog creates its items.
  AfxRegisterStandardControls();
  // The owner passed in may be a child window; its top-level window is the one to disable and
  // centre over. A handle that is no longer a window counts as no owner.
  HWND owner = request.owner && IsWindow(request.owner) ? GetAncestor(request.owner, GA_ROOT) : nullptr;
  // The dialog keeps the address of the local answers, so it must be gone before this function
  // returns.
  HWND dialog = CreateDialogIndirectParamW(nullptr, &box, owner, BoxProc, reinterpret_cast<LPARAM>(&answers));
  if (!dialog) return 0;
  // Centred over the owner, else on the screen.
  RECT over{}, own{};
  if (!owner || !GetWindowRect(owner, &over)) GetWindowRect(GetDesktopWindow(), &over);
  GetWindowRect(dialog, &own);
  const int w = own.right - own.left, h = own.bottom - own.top;
  SetWindowPos(dialog, nullptr, over.left + (over.right - over.left - w) / 2, over.top + (over.bottom - over.top - h) / 2,
               0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // An owner that was already disabled is left alone, so that closing this box does not enable a
  // window something else had disabled.
  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  SetFocus(GetDlgItem(dialog, answers.ids[defaultIndex]));

  bool quit = false;
  WPARAM quitCode = 0;
  // Ends when BoxProc has set a result, or when the dialog was destroyed from elsewhere, which
  // answers 0.
  while (IsWindow(dialog) && GetDialogResult(dialog) == 0) {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // GetMessageW gives 0 for WM_QUIT and a negative value for an error; only the first is posted
    // again below.
    if (got <= 0) {
      quit = got == 0;
      quitCode = msg.wParam;
      break;
    }
    // Tab, Enter, Esc and the mnemonics are handled here; messages it does not take are dispatched
    // as usual.
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // Read before the dialog is destroyed, as the result belongs to the window.
  const int answer = quit || !IsWindow(dialog) ? 0 : static_cast<int>(GetDialogResult(dialog));
  // Enabled before the dialog goes away: a disabled owner could not take the activation, which
  // might then pass to another program's window.
  if (disableOwner) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner) SetActiveWindow(owner);
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return answer;
}
