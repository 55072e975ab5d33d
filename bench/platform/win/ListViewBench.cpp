// An owner-data list view of 10,000 (and 1,000,000) rows: scrolling a page and repainting
// must cost the rows on screen, not the rows in the list, so both sizes should take the same
// time per step.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/win/CommCtrl.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace {

// The parent answers the texts from the row number, as an owner-data list's parent does.
LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == LVN_GETDISPINFOW) {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
      // The text is built only when the list asks for it. Row 41 answers "row 41" in column 0 and
      // "value 41" in column 1, so no row data is stored anywhere.
      if (info->item.mask & LVIF_TEXT) {
        std::string text = (info->item.iSubItem ? "value " : "row ") + std::to_string(info->item.iItem);
        int n = 0;
        // Copying stops one short of cchTextMax to leave room for the terminator. Widening char by
        // char works because the text is plain ASCII.
        for (; n < static_cast<int>(text.size()) && n + 1 < info->item.cchTextMax; ++n) info->item.pszText[n] = static_cast<char16_t>(text[n]);
        info->item.pszText[n] = 0;
      }
    }
    // Other notifications get 0 too, which leaves the list to its default handling.
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

struct ListWindow {
  HWND top = nullptr;
  HWND list = nullptr;

  explicit ListWindow(int rows) {
    InitCommonControls();
    // A window is built for each benchmark run, but a class name can be registered only once per
    // process, so the static initializer does it on first use.
    static bool registered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = ParentProc;
      wc.lpszClassName = u"QvBenchParent";
      return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    top = CreateWindowExW(0, u"QvBenchParent", u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    // With LVS_OWNERDATA the list keeps only a row count and asks its parent for texts, so it must
    // be a child of the window that runs ParentProc.
    list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDATA, 0, 0, 640, 480, top,
                           nullptr, nullptr, nullptr);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (int c = 0; c < 2; ++c) {
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.pszText = const_cast<LPWSTR>(c ? u"値" : u"行");
      column.cx = 300;
      SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), 0);
    UpdateWindow(top);
  }
  // Destroying the parent destroys the child list with it.
  ~ListWindow() { DestroyWindow(top); }
};

void PageDownAndRepaint(benchmark::State& state) {
  // The last argument 0 keeps a QUORVANE_DISPLAY already set in the environment.
  setenv("QUORVANE_DISPLAY", "headless", 0);
  ListWindow window(static_cast<int>(state.range(0)));
  int steps = 0;
  for (auto _ : state) {
    // Steps 1 to 49 page down and step 50 returns to the top, so the list doesn't sit at its end,
    // where paging would move nothing.
    SendMessageW(window.list, WM_VSCROLL, (++steps % 50) ? SB_PAGEDOWN : SB_TOP, 0);
    // Paints at once, so the repaint falls inside the timed step.
    UpdateWindow(window.list);
  }
  state.counters["top"] = static_cast<double>(SendMessageW(window.list, LVM_GETTOPINDEX, 0, 0));
}
BENCHMARK(PageDownAndRepaint)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void JumpToEndAndRepaint(benchmark::State& state) {
  setenv("QUORVANE_DISPLAY", "headless", 0);
  const int rows = static_cast<int>(state.range(0));
  ListWindow window(rows);
  bool end = false;
  for (auto _ : state) {
    // Alternates between last and first row, starting with the last, so each step crosses the
    // whole list.
    end = !end;
    SendMessageW(window.list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(end ? rows - 1 : 0), FALSE);
    UpdateWindow(window.list);
  }
}
BENCHMARK(JumpToEndAndRepaint)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void SelectRowByKey(benchmark::State& state) {
  setenv("QUORVANE_DISPLAY", "headless", 0);
  ListWindow window(static_cast<int>(state.range(0)));
  // The keys are sent straight to the list, but without LVS_SHOWSELALWAYS it shows its selection
  // only while focused.
  SetFocus(window.list);
  int steps = 0;
  for (auto _ : state) {
    // Pages down, going back to the top now and then so that every step moves.
    SendMessageW(window.list, WM_KEYDOWN, (++steps % 50) ? VK_NEXT : VK_HOME, 0);
    UpdateWindow(window.list);
  }
}
BENCHMARK(SelectRowByKey)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
