// The full design-to-source update of a large page, being opened or asked for with the [↓]
// button, a slice at a time between the messages of the loop: the page is read into the
// element tree, then its source text is written, in slices of about 40 ms. The window keeps
// painting, the status bar says how far the update got, and the input waits for its end.
#include <algorithm>
#include <chrono>

#include "app/MainFrame_OpenState.h"
#include "app/MyStatusBar.h"
#include "platform/base/CharClass.h"
#include "platform/mfc/ControlBar.h"
#include "platform/mfc/WinApp.h"
#include "source/ETreeImpl.h"
#include "source/ETreeMapper.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "sync/EditRoad.h"
#include "sync/UndoStore.h"
#include "sync/ViewSync.h"

namespace {

using Clock = std::chrono::steady_clock;

// A page of fewer nodes than this is updated whole before the command returns, as callers of
// small pages have always seen it; a larger one goes on in slices. The builder is asked after
// every step, and a node takes two (read, then placed after its children).
constexpr int kStepsAtOnce = 8192;
// What one slice may take: short enough that input never waits noticeably.
constexpr auto kSliceTime = std::chrono::milliseconds(40);
// Tree-reading steps between two looks at the clock within a slice.
constexpr int kStepsPerClockRead = 16;

}  // namespace

std::unique_ptr<CETreeMapper> CMainFrame::COpenSlices::TakeOpenedText(CETreeImpl& tree, CETreeNodeView& view,
                                                                        IHTMLDocument2* document) {
  if (!keepOpenedText || (openedOver && document == openedOver.p)) return nullptr;
  keepOpenedText = false;
  openedOver.Release();
  const CString text = std::move(openedText);
  openedText.Empty();
  // An empty file is shown as the design page writes it: a skeleton to type into.
  if (std::all_of(text.str().begin(), text.str().end(), [](char16_t c) { return CharIsWideSpace(c); })) return nullptr;
  // A source edited while the design view reloaded is no longer what the page was made from.
  if (openedTextIsSource && view.GetRangeText(0, view.GetTextLength()) != text) return nullptr;
  mappingSource = openedTextIsSource;
  return std::make_unique<CETreeMapper>(tree, text);
}

bool CMainFrame::COpenSlices::EndOpenedText(CETreeMapper& written) {
  if (!written.TookText()) return false;
  sourceKept = mappingSource;
  return true;
}

bool CMainFrame::COpenSlices::ShowOpenedText(CETreeImpl& tree, CETreeNodeView& view, IHTMLDocument2* document) {
  std::unique_ptr<CETreeMapper> mapper = TakeOpenedText(tree, view, document);
  if (!mapper || !mapper->Map()) return false;
  mapper->BeginWrite(view);
  return mapper->Write() && EndOpenedText(*mapper);
}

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
  std::unique_ptr<CETreeWriter> writer;
  int steps = 0;
  if (builder->Build([&steps] { return ++steps >= kStepsAtOnce; })) {
    builder.reset();
    CETreeNodeView* treeView = tree.m_services.sourceView ? tree.m_services.sourceView() : nullptr;
    if (!treeView) {
      EndOpenProgress();
      return;
    }
    CWaitCursor wait;
    edit->FreezeRedraw(TRUE);
    if (m_openSlices && m_openSlices->ShowOpenedText(tree, *treeView, document)) {
      CompleteFullUpdate(edit);
      return;
    }
    writer = std::make_unique<CETreeWriter>(tree, *treeView);
    steps = 0;
    if (writer->Write([&steps] { return ++steps >= kStepsAtOnce; })) {
      writer.reset();
      CompleteFullUpdate(edit);
      return;
    }
  }
  COpenSlices& slices = OpenSlices();
  slices.running = true;
  slices.builder = std::move(builder);
  slices.writer = std::move(writer);
  slices.document = document;
  slices.edit = edit;
  if (CWinApp* app = AfxGetApp()) {
    app->DoWaitCursor(1);
    slices.waitCursor = true;
  }
  // Outside an open nothing holds the input yet: typed into a half-written source it would land
  // at the wrong place, or be overwritten.
  if (!m_openInProgress) {
    slices.ownHold = true;
    BeginInputHold();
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
  const auto stop = [&] { return !toTheEnd && Clock::now() >= until; };
  CMyStatusBar* bar = GetStatusBar();
  const bool showProgress = bar && bar->GetSafeHwnd();
  CETreeImpl& tree = *GetElementTree();
  // The source view the tree writes into. Without it (the view went) there is nowhere to
  // write the page: the state stays "design changed", and the open ends without it.
  const auto sourceViewOrEnd = [&]() -> CETreeNodeView* {
    CETreeNodeView* view = tree.m_services.sourceView ? tree.m_services.sourceView() : nullptr;
    if (!view) {
      EndUpdateSlices();
      EndOpenProgress();
    }
    return view;
  };
  const auto showShownSoFar = [&](int written) {
    if (showProgress)
      bar->SetText(FormatString(u"ソースを表示しています…（%d / %d 文字）", written, slices.mapper->GetLength()), 0);
  };
  ++slices.progress;
  if (slices.builder) {
    // A step reads one node, a few microseconds: a clock read after every one cost the
    // reading of a large page some three per cent of its time.
    const auto stopNow = [&stop, steps = 0]() mutable { return ++steps % kStepsPerClockRead == 0 && stop(); };
    if (!slices.builder->Build(stopNow)) {
      if (showProgress) bar->SetText(FormatString(u"ページを読み込んでいます…（%d 要素）", tree.GetCounter()), 0);
      return;
    }
    slices.builder.reset();
    CETreeNodeView* treeView = sourceViewOrEnd();
    if (!treeView) return;
    slices.edit->FreezeRedraw(TRUE);
    // The text the page was read from goes into the view in slices of its own: a page of
    // ten megabytes takes seconds to write.
    slices.mapper = slices.TakeOpenedText(tree, *treeView, slices.document);
    if (!slices.mapper) slices.writer = std::make_unique<CETreeWriter>(tree, *treeView);
  } else if (!slices.mapper || slices.mapper->IsWriting()) {
    // The text the slices wrote so far is copied along for the update's undo snapshot, so that
    // its taking at the end copies only the last slice's text, not the whole page in one step.
    m_viewSync->GetEditRoad().GetUndoStore().PrepareCopy(*slices.edit);
  }
  if (slices.mapper && !slices.mapper->IsWriting()) {
    // Laying the tree over a large page's text takes a second: it pauses between nodes too.
    if (!slices.mapper->Walk(stop)) {
      showShownSoFar(0);
      return;
    }
    CETreeNodeView* treeView = sourceViewOrEnd();
    if (!treeView) return;
    if (!slices.mapper->Fits()) {
      // The parser rearranged the text: the tree is written instead, in the next slices.
      slices.mapper.reset();
      slices.writer = std::make_unique<CETreeWriter>(tree, *treeView);
      return;
    }
    slices.mapper->BeginWrite(*treeView);
  }
  if (slices.mapper) {
    if (!slices.mapper->Write(stop)) {
      showShownSoFar(slices.mapper->GetWrittenLength());
      return;
    }
    const bool shown = slices.EndOpenedText(*slices.mapper);
    slices.mapper.reset();
    if (shown) {
      CRichSView* edit = slices.edit;
      EndUpdateSlices();
      if (showProgress) bar->SetText(slices.openingText, 0);
      CompleteFullUpdate(edit);
      return;
    }
    // The view did not take the text as it is: the tree is written instead, in the next slices.
    CETreeNodeView* treeView = sourceViewOrEnd();
    if (!treeView) return;
    slices.writer = std::make_unique<CETreeWriter>(tree, *treeView);
    return;
  }
  if (!slices.writer->Write(stop)) {
    if (showProgress)
      bar->SetText(FormatString(u"ソースを書いています…（%d / %d 要素）", slices.writer->GetWrittenCount(),
                                tree.GetCounter() + 1),
                   0);
    return;
  }
  slices.writer.reset();
  CRichSView* edit = slices.edit;
  EndUpdateSlices();
  // The open goes on with its confirmation stages.
  if (showProgress && m_openInProgress) bar->SetText(slices.openingText, 0);
  CompleteFullUpdate(edit);
}

void CMainFrame::EndUpdateSlices() {
  if (!m_openSlices || !m_openSlices->running) return;
  COpenSlices& slices = *m_openSlices;
  slices.running = false;
  // An update given up halfway leaves the state "design changed": the source is not the page.
  // A writing given up leaves the tree out of step with the text, and the source view painting
  // again.
  slices.builder.reset();
  if (slices.writer || slices.mapper) {
    slices.writer.reset();
    slices.mapper.reset();
    slices.edit->FreezeRedraw(FALSE);
  }
  slices.edit = nullptr;
  slices.document.Release();
  if (slices.kept.empty()) KillTimer(COpenSlices::kSliceTimer);
  if (slices.waitCursor) {
    slices.waitCursor = false;
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
  }
  if (slices.ownHold) {
    slices.ownHold = false;
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    EndInputHold();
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
