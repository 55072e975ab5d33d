#include "platform/display/MessageBoxDialog.h"

#include <algorithm>

#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"

namespace {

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

struct Answers {
  int ids[3];
  int count;
};

// The answer for a button id, or 0 when the id is not one of the box's answers. Esc and the
// close box send IDCANCEL: it answers a lone OK, and nothing where there is no way to cancel.
int AnswerFor(const Answers& answers, int id) {
  for (int i = 0; i < answers.count; ++i)
    if (answers.ids[i] == id) return id;
  if (id == IDCANCEL && answers.count == 1) return answers.ids[0];
  return 0;
}

INT_PTR BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, lParam);
    return TRUE;
  }
  const auto* answers = reinterpret_cast<const Answers*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!answers) return FALSE;
  int id = 0;
  if (message == WM_COMMAND) id = LOWORD(wParam);
  if (message == WM_CLOSE) id = IDCANCEL;
  if (!id) return FALSE;
  if (const int answer = AnswerFor(*answers, id)) EndDialog(hwnd, answer);
  return TRUE;
}

// The width of a line in quarter-characters of the dialog font: wide (CJK) characters count
// twice a narrow one.
int LineUnits(std::u16string_view line) {
  int units = 0;
  for (char16_t c : line) units += c >= 0x1100 ? 8 : 4;
  return units;
}

}  // namespace

int RunMessageBoxDialog(const ModalRequest& request) {
  Answers answers{};
  answers.count = MessageBoxButtons(request.style, answers.ids);

  // The text's size in dialog units, wrapped at a width that keeps the box readable.
  constexpr int kMaxText = 280, kButton = 50, kGap = 6, kMargin = 10, kLine = 10;
  int widest = 0, lines = 0;
  size_t from = 0;
  for (;;) {
    const size_t end = std::min(request.text.find(u'\n', from), request.text.size());
    const int units = LineUnits(std::u16string_view(request.text).substr(from, end - from));
    widest = std::max(widest, std::min(units, kMaxText));
    lines += std::max(1, (units + kMaxText - 1) / kMaxText);
    if (end >= request.text.size()) break;
    from = end + 1;
  }
  const int buttonsWidth = answers.count * kButton + (answers.count - 1) * kGap;
  const int width = std::max(widest, buttonsWidth) + 2 * kMargin;
  const int textHeight = lines * kLine;

  DialogTemplate box;
  box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  box.cx = static_cast<short>(width);
  box.cy = static_cast<short>(kMargin + textHeight + kMargin + 14 + kMargin);
  box.caption = request.caption;
  box.faceName = u"ＭＳ Ｐゴシック";
  box.pointSize = 9;
  box.items.push_back({0xFFFF, u"Static", request.text, SS_LEFT | WS_VISIBLE, 0, kMargin, kMargin,
                       static_cast<short>(width - 2 * kMargin), static_cast<short>(textHeight)});
  const int defaultIndex = static_cast<int>((request.style & MB_DEFMASK) >> 8) < answers.count
                               ? static_cast<int>((request.style & MB_DEFMASK) >> 8)
                               : 0;
  int x = (width - buttonsWidth) / 2;
  for (int i = 0; i < answers.count; ++i, x += kButton + kGap)
    box.items.push_back({static_cast<UINT>(answers.ids[i]), u"Button", ButtonText(answers.ids[i]),
                         (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | WS_VISIBLE |
                             (i == 0 ? WS_GROUP : 0),
                         0, static_cast<short>(x), static_cast<short>(kMargin + textHeight + kMargin), kButton, 14});

  AfxRegisterStandardControls();
  HWND owner = request.owner && IsWindow(request.owner) ? GetAncestor(request.owner, GA_ROOT) : nullptr;
  HWND dialog = CreateDialogIndirectParamW(nullptr, &box, owner, BoxProc, reinterpret_cast<LPARAM>(&answers));
  if (!dialog) return 0;
  // Centred over the owner, else on the screen.
  RECT over{}, own{};
  if (!owner || !GetWindowRect(owner, &over)) GetWindowRect(GetDesktopWindow(), &over);
  GetWindowRect(dialog, &own);
  const int w = own.right - own.left, h = own.bottom - own.top;
  SetWindowPos(dialog, nullptr, over.left + (over.right - over.left - w) / 2, over.top + (over.bottom - over.top - h) / 2,
               0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  SetFocus(GetDlgItem(dialog, answers.ids[defaultIndex]));

  bool quit = false;
  WPARAM quitCode = 0;
  while (IsWindow(dialog) && GetDialogResult(dialog) == 0) {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      quit = got == 0;
      quitCode = msg.wParam;
      break;
    }
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  const int answer = quit || !IsWindow(dialog) ? 0 : static_cast<int>(GetDialogResult(dialog));
  if (disableOwner) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner) SetActiveWindow(owner);
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return answer;
}
