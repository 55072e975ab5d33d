#pragma once
// What the CSS window tests share: the headless display, a bounded pump, and a list view of
// the seven CSS columns in a frame of its own, filled from rows of text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/MessageBox.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "windows/CssListText.h"

namespace csstest {

inline void PumpPending() {
  MSG msg{};
  for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i)
    if (!AfxPumpMessage()) break;
}

// A top-level frame that holds one list view of a test (the view goes with the frame).
class CHostFrame : public CFrameWnd {};

template <class View>
class ListHost {
 public:
  ListHost() {
    InstallHeadlessDisplay();
    frame = new CHostFrame;
    frame->Create(nullptr, u"host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 500));
    view = new View;
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(0, 0, 880, 480), frame, 0xE900);
    if constexpr (requires { view->Initialise(); }) view->Initialise();
    if (view->GetListCtrl().GetHeaderCtrl()->GetItemCount() == 0)
      for (int c = 0; c < kCssColumns; ++c) view->GetListCtrl().InsertColumn(c, u"c", LVCFMT_LEFT, 60);
  }
  ~ListHost() {
    if (frame->m_hWnd) frame->DestroyWindow();
    PumpPending();
  }
  ListHost(const ListHost&) = delete;
  ListHost& operator=(const ListHost&) = delete;

  CListCtrl& List() { return view->GetListCtrl(); }
  // Each row: its cells from column 0 on.
  void Fill(const std::vector<std::vector<std::u16string>>& rows) {
    for (const auto& row : rows) {
      const int at = List().GetItemCount();
      List().InsertItem(at, row.empty() ? u"" : row[0].c_str());
      for (size_t c = 1; c < row.size(); ++c) List().SetItemText(at, static_cast<int>(c), row[c].c_str());
    }
  }
  std::u16string Cell(int row, int column) { return std::u16string(List().GetItemText(row, column).GetString()); }
  // Column 0 of every row.
  std::vector<std::u16string> Column(int column = 0) {
    std::vector<std::u16string> out;
    for (int r = 0; r < List().GetItemCount(); ++r) out.push_back(Cell(r, column));
    return out;
  }
  void Select(std::initializer_list<int> rows) {
    for (int r = 0; r < List().GetItemCount(); ++r) List().SetItemState(r, 0, LVIS_SELECTED);
    for (int r : rows) List().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }

  CHostFrame* frame = nullptr;
  View* view = nullptr;
};

inline CssRow Row(std::u16string sel, std::u16string rule, std::u16string at = u"", std::u16string comment = u"") {
  CssRow row;
  row[kColSel] = CString(sel.c_str());
  row[kColRule] = CString(rule.c_str());
  row[kColAt] = CString(at.c_str());
  row[kColComment] = CString(comment.c_str());
  return row;
}

}  // namespace csstest
