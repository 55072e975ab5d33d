// The full design-to-source update of a large page being opened, a slice at a time between
// the messages of the loop: the page is read into the element tree in slices of about 40 ms,
// then the source text is written in the slice that ends the reading (the tree is never seen
// read but not written). The window keeps painting and the status bar says how far the
// reading got.
#include <chrono>

#include "app/MainFrame_OpenState.h"
#include "app/MyStatusBar.h"
#include "platform/mfc/ControlBar.h"
#include "platform/mfc/WinApp.h"
#include "source/ETreeImpl.h"
#include "source/RichSView.h"

namespace {

using Clock = std::chrono::steady_clock;

// A page of fewer nodes than this is updated whole before the command returns, as callers of
// small pages have always seen it; a larger one goes on in slices. The builder is asked after
// every step, and a node takes two (read, then placed after its children).
constexpr int kStepsAtOnce = 8192;
// What one slice may take: short enough that input never waits noticeably.
constexpr auto kSliceTime = std::chrono::milliseconds(40);

}  // namespace

void CMainFrame::COpenSlicesDeleter::operator()(COpenSlices* slices) const { delete slices; }

CMainFrame::COpenSlices& CMainFrame::OpenSlices() {
  if (!m_openSlices) m_openSlices.reset(new COpenSlices);
  return *m_openSlices;
}

bool CMainFrame::IsFullUpdateInSlices() const { return m_openSlices && m_openSlices->running; }

void CMainFrame::StartFullUpdateInSlices() {
  EndUpdateSlices();
  // An exception from the engine or the control ends the open here.
  COnThrow endOpen([this] { EndOpenProgress(); });
  CComPtr<IHTMLDocument2> document;
  CRichSView* edit = PrepareFullUpdate(&document);
  if (!edit) return;
  CETreeImpl& tree = *GetElementTree();
  auto builder = std::make_unique<CETreeBuilder>(tree, document);
  int steps = 0;
  if (builder->Build([&steps] { return ++steps >= kStepsAtOnce; })) {
    builder.reset();
    CWaitCursor wait;
    edit->FreezeRedraw(TRUE);
    tree.WriteSource(*tree.m_services.sourceView());
    CompleteFullUpdate(edit);
    return;
  }
  COpenSlices& slices = OpenSlices();
  slices.running = true;
  slices.builder = std::move(builder);
  slices.document = document;
  slices.edit = edit;
  if (CWinApp* app = AfxGetApp()) {
    app->DoWaitCursor(1);
    slices.waitCursor = true;
  }
  SetTimer(COpenSlices::kSliceTimer, 0, nullptr);
}

void CMainFrame::FinishFullUpdateNow() {
  if (IsFullUpdateInSlices()) RunUpdateSlice(true);
}

void CMainFrame::RunUpdateSlice(bool toTheEnd) {
  COpenSlices& slices = OpenSlices();
  // A slice that throws gives the update, and with it the open, up.
  COnThrow giveUp([this] {
    EndUpdateSlices();
    EndOpenProgress();
  });
  const Clock::time_point until = Clock::now() + kSliceTime;
  CMyStatusBar* bar = GetStatusBar();
  const bool showProgress = bar && bar->GetSafeHwnd();
  CETreeImpl& tree = *GetElementTree();
  ++slices.progress;
  if (!slices.builder->Build([&] { return !toTheEnd && Clock::now() >= until; })) {
    if (showProgress) bar->SetText(FormatString(u"ページを読み込んでいます…（%d 要素）", tree.GetCounter()), 0);
    return;
  }
  slices.builder.reset();
  CRichSView* edit = slices.edit;
  EndUpdateSlices();
  CETreeNodeView* treeView = tree.m_services.sourceView ? tree.m_services.sourceView() : nullptr;
  if (!treeView) {
    // The source view went: there is nowhere to write the page, the state stays "design
    // changed", and the open ends without it.
    EndOpenProgress();
    return;
  }
  if (showProgress) {
    bar->SetText(u"ソースを書いています…", 0);
    bar->UpdateWindow();
  }
  edit->FreezeRedraw(TRUE);
  tree.WriteSource(*treeView);
  // The open goes on with its confirmation stages.
  if (showProgress && m_openInProgress) bar->SetText(slices.openingText, 0);
  CompleteFullUpdate(edit);
}

void CMainFrame::EndUpdateSlices() {
  if (!m_openSlices || !m_openSlices->running) return;
  COpenSlices& slices = *m_openSlices;
  slices.running = false;
  // An update given up halfway leaves the state "design changed": the source is not the page.
  slices.builder.reset();
  slices.edit = nullptr;
  slices.document.Release();
  if (slices.kept.empty()) KillTimer(COpenSlices::kSliceTimer);
  if (slices.waitCursor) {
    slices.waitCursor = false;
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
  }
}

bool CMainFrame::OnOpenTimer(UINT_PTR id) {
  if (id == COpenSlices::kWatchTimer) {
    WatchInputHold();
    return true;
  }
  if (id != COpenSlices::kSliceTimer) return false;
  if (IsFullUpdateInSlices()) {
    RunUpdateSlice(false);
  } else if (m_openSlices && !m_openSlices->kept.empty() && !m_openSlices->replaying && m_openSlices->released) {
    ReplayHeldInput();
  } else {
    KillTimer(COpenSlices::kSliceTimer);
  }
  return true;
}
