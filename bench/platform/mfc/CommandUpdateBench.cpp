// The class library's part of an idle update: every item of the bars (here 120 buttons and
// panes) asks the frame for its state through the frame's routing (active view, frame,
// application), as CToolBar and CStatusBar do at each idle pass. The frame's map is as long
// as the editor's (about 300 entries, update handlers after the commands), the view's 60.
// Also the handler search alone for every item, and for ids nobody handles.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinApp.h"

namespace {

constexpr UINT kFirst = 32800;

#define QV_TEN(Macro, base, fn)                                                                   \
  Macro(base + 0, fn) Macro(base + 1, fn) Macro(base + 2, fn) Macro(base + 3, fn) Macro(base + 4, fn) \
      Macro(base + 5, fn) Macro(base + 6, fn) Macro(base + 7, fn) Macro(base + 8, fn) Macro(base + 9, fn)
#define QV_FIFTY(Macro, base, fn)                                                                 \
  QV_TEN(Macro, base, fn) QV_TEN(Macro, base + 10, fn) QV_TEN(Macro, base + 20, fn) QV_TEN(Macro, base + 30, fn) \
      QV_TEN(Macro, base + 40, fn)

class CBenchView : public CView {
 protected:
  void OnDraw(CDC*) override {}
  void OnViewCommand() { ++m_count; }
  void OnUpdateViewCommand(CCmdUI* ui) { ui->Enable(TRUE); }
  int m_count = 0;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBenchView, CView)
  QV_TEN(ON_COMMAND, kFirst + 400, OnViewCommand)
  QV_TEN(ON_COMMAND, kFirst + 410, OnViewCommand)
  QV_TEN(ON_COMMAND, kFirst + 420, OnViewCommand)
  QV_TEN(ON_UPDATE_COMMAND_UI, kFirst + 400, OnUpdateViewCommand)
  QV_TEN(ON_UPDATE_COMMAND_UI, kFirst + 410, OnUpdateViewCommand)
  QV_TEN(ON_UPDATE_COMMAND_UI, kFirst + 420, OnUpdateViewCommand)
END_MESSAGE_MAP()

class CBenchFrame : public CFrameWnd {
 protected:
  void OnFrameCommand() { ++m_count; }
  void OnUpdateFrameCommand(CCmdUI* ui) { ui->Enable(m_count >= 0); }
  int m_count = 0;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBenchFrame, CFrameWnd)
  QV_FIFTY(ON_COMMAND, kFirst, OnFrameCommand)
  QV_FIFTY(ON_COMMAND, kFirst + 50, OnFrameCommand)
  QV_FIFTY(ON_COMMAND, kFirst + 100, OnFrameCommand)
  QV_FIFTY(ON_COMMAND, kFirst + 150, OnFrameCommand)
  QV_FIFTY(ON_UPDATE_COMMAND_UI, kFirst, OnUpdateFrameCommand)
  QV_FIFTY(ON_UPDATE_COMMAND_UI, kFirst + 50, OnUpdateFrameCommand)
END_MESSAGE_MAP()

// The items of the bars: frame commands with and without update handlers, view commands,
// and ids nobody handles.
std::vector<UINT> Items() {
  std::vector<UINT> ids;
  for (UINT i = 0; i < 60; ++i) ids.push_back(kFirst + i * 3);       // frame, most with updates
  for (UINT i = 0; i < 30; ++i) ids.push_back(kFirst + 400 + i);     // view
  for (UINT i = 0; i < 30; ++i) ids.push_back(kFirst + 1000 + i);    // nobody's
  return ids;
}

struct Routing {
  CWinApp app{u"Quorvane"};
  CBenchFrame* frame = new CBenchFrame;
  CBenchView* view = new CBenchView;
  Routing() { frame->SetActiveView(view, FALSE); }
};

// Made once and left to the process's end: the objects have no windows to take down.
Routing& TheRouting() {
  static Routing* routing = new Routing;
  return *routing;
}

// What the bars do for each item at an idle pass.
void BM_IdleUpdateOfEveryItem(benchmark::State& state) {
  CFrameWnd* frame = TheRouting().frame;
  const std::vector<UINT> ids = Items();
  for (auto _ : state)
    for (UINT id : ids) {
      CTestCmdUI ui;
      ui.m_nID = id;
      ui.DoUpdate(frame, TRUE);
      benchmark::DoNotOptimize(ui.m_bEnabled);
    }
  state.counters["items"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_IdleUpdateOfEveryItem)->Unit(benchmark::kMicrosecond);

// The handler search alone: the update handler, then the command handler, of every item.
void BM_HandlerSearchOfEveryItem(benchmark::State& state) {
  CFrameWnd* frame = TheRouting().frame;
  const std::vector<UINT> ids = Items();
  for (auto _ : state)
    for (UINT id : ids) {
      AFX_CMDHANDLERINFO info{nullptr, nullptr};
      benchmark::DoNotOptimize(frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, nullptr, &info));
      benchmark::DoNotOptimize(frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info));
    }
}
BENCHMARK(BM_HandlerSearchOfEveryItem)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
