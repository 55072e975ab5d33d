/*
 * Extends the plain control host by recording each WM_NOTIFY that reaches the host window and
 * answering it through the test's `answer`.
 */
#include "CommonHost.h"

#include <algorithm>

CommonHost::CommonHost(int width, int height) : ControlHost(width, height) {
  InitCommonControls();
  windows.On(WM_NOTIFY, [this](HWND hwnd, UINT, WPARAM, LPARAM lParam, LRESULT& result) {
    if (hwnd != top) return false;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    int item = -1;
    const UINT code = header->code;
    // Notification codes count down from their FIRST constant, so FIRST is the upper end of each
    // range; the cast is valid only within it.
    if (code >= LVN_ODFINDITEMW && code <= LVN_FIRST)
      item = reinterpret_cast<NMLISTVIEW*>(header)->iItem;
    else if (code >= HDN_TRACKW && code <= HDN_FIRST)
      item = reinterpret_cast<NMHEADERW*>(header)->iItem;
    result = answer ? answer(header) : 0;
    notes.push_back(Note{code, header->idFrom, item, result});
    return true;
  });
}

std::vector<UINT> CommonHost::Only(std::initializer_list<UINT> kinds) const {
  std::vector<UINT> out;
  for (const Note& n : notes)
    if (std::find(kinds.begin(), kinds.end(), n.code) != kinds.end()) out.push_back(n.code);
  return out;
}
