#include "sync/EditRoad.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "design/DesignView.h"
#include "foundation/Settings.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ParagraphEdge.h"
#include "source/RichSView.h"
#include "sync/Delayer.h"
#include "sync/UpdateLocA.h"
#include "sync/UpdateLocA2.h"
#include "sync/ViewSync.h"
#include "text/ElemLoc.h"

CEditRoad::CEditRoad(CViewSync& sync, CEditRoadLinks links) : m_sync(sync), m_links(std::move(links)) {}

CEditRoad::CHeldTextChanges::CHeldTextChanges(CEditRoad& road)
    : m_road(road), m_exceptions(std::uncaught_exceptions()) {
  m_road.HoldTextChanges();
}

CEditRoad::CHeldTextChanges::~CHeldTextChanges() {
  // Left the usual way, the commit told its changes itself.
  if (std::uncaught_exceptions() == m_exceptions) return;
  try {
    CEditOutcome outcome;
    m_road.Tell(outcome);
  } catch (...) {
    // The owner could not take them: the hold ends all the same.
    m_road.m_sync.m_textChanges.Take();
  }
}

void CEditRoad::Commit(const CEditCommit& edit) {
  // The text's changes the edit makes reach the owner with its end, together.
  CHeldTextChanges held(*this);
  CEditOutcome outcome;
  // Written from the page, or the user's own text.
  outcome.textChanges.fromPage = edit.fromDesign;
  // The page's changes the view heard reach the element tree with the next pass.
  if (edit.pageMutations) m_sync.m_pageMutations.Append(*edit.pageMutations);
  Apply(edit, outcome);
  // The owner hears once the edit's work is done and its state set: an edit left to the full
  // update has turned the signal by then, so the crash journal keeps the page that holds it.
  Tell(outcome);
}

void CEditRoad::Apply(const CEditCommit& edit, CEditOutcome& outcome) {
  switch (edit.follow) {
    case CEditCommit::Follow::Typing:
      // A key's step comes with its colours (source) or its queue's run (design). A source
      // key comes before it changes the text: an edit of the source still waiting for its
      // follow-up takes its own step now, from the text it wrote, so that the keys are a step
      // of their own whichever comes first, their colours or the follow-up. An edit made in
      // the design view has not reached the source yet: its step waits for the text the
      // follow-up writes.
      if (!edit.fromDesign && m_pendingInSource) SettlePendingStep();
      outcome.modified = true;
      if (edit.prolog) outcome.designProlog = *edit.prolog;
      // The source caret follows the caret a design key left, which the view hands.
      if (edit.fromDesign && edit.designStart && edit.designEnd) FollowTypedCaret(*edit.designStart, *edit.designEnd);
      return;
    case CEditCommit::Follow::UpdateAddition:
      AddToUpdate(edit.label);
      return;
    case CEditCommit::Follow::HistoryMark:
      TakeStep(edit.label);
      return;
    case CEditCommit::Follow::EndLive: {
      // The end of a run of changes changes nothing itself: a panel closed untouched leaves
      // the document as it was. A run whose changes each took their step already (a choice,
      // not a drag) leaves nothing: a second step of the same text would make the next undo
      // do nothing.
      SettlePendingStep();
      CRichSView* source = m_sync.GetSourceEdit();
      if (!source || ChangedSinceStep(*source)) TakeStep(edit.label);
      return;
    }
    case CEditCommit::Follow::ElementLive: {
      BeginEdit(outcome);
      if (!edit.pageRepainted) RepaintPage();
      CETreeImpl::CDesignPass pass;
      pass.places = {CElementPtr(edit.element)};
      PassAndStep(pass, nullptr);
      return;
    }
    case CEditCommit::Follow::Element: {
      BeginEdit(outcome);
      if (!edit.pageRepainted) RepaintPage();
      CETreeImpl::CDesignPass pass;
      pass.places = {CElementPtr(edit.element)};
      bool carryLater = false;
      if (edit.selectElementSource && edit.element) {
        pass.select = CETreeImpl::CDesignPass::Select::ElementSource;
        pass.element = edit.element;
      } else {
        // The source caret follows the design caret, as after a click.
        carryLater = !FollowDesignSelection(pass, edit.designStart, edit.designEnd);
      }
      PassAndStep(pass, edit.label);
      if (carryLater) m_sync.OnDelayedDesignToSource();
      return;
    }
    case CEditCommit::Follow::AtFullUpdate:
      BeginEdit(outcome);
      LeftToUpdate();
      if (edit.fromDesign) {
        RepaintPage();
        m_sync.SetSyncStateDesignChanged();
      } else {
        m_sync.SetSyncStateSourceChanged();
      }
      TakeStep(edit.label);
      return;
    case CEditCommit::Follow::WholeNow:
      BeginEdit(outcome);
      // The source is written anew before the call returns; a page too large for that goes
      // on in slices and ends as any full update does. The rest of the commit is the
      // owner's own update: it hears of the edit first.
      AwaitFollowUps(1, edit.label, false);
      Tell(outcome);
      if (m_links.wholeSourceNow) m_links.wholeSourceNow();
      return;
    case CEditCommit::Follow::WholeQueued:
      BeginEdit(outcome);
      if (edit.fromDesign) {
        AwaitFollowUps(2, edit.label, false);
        Tell(outcome);
        if (m_links.roundTripQueued) m_links.roundTripQueued();
      } else {
        AwaitFollowUps(1, edit.label, true);
        Tell(outcome);
        if (m_links.wholeDesignQueued) m_links.wholeDesignQueued();
      }
      return;
  }
}

void CEditRoad::Tell(CEditOutcome& outcome) {
  std::vector<CEditOutcome::Regenerated> regenerated = m_sync.TakeRegenerated();
  outcome.regenerated.insert(outcome.regenerated.end(), regenerated.begin(), regenerated.end());
  CRichTextChangeHold::CKept kept = m_sync.m_textChanges.Take();
  outcome.textChanges.text = kept.text;
  outcome.textChanges.changes = std::move(kept.changes);
  outcome.designKeysWaiting = m_sync.GetDesignUpdateQueue().GetSize() > 0;
  if (m_links.owner && (outcome.modified || !outcome.textChanges.changes.empty() || !outcome.regenerated.empty()))
    m_links.owner->OnEditCommitted(outcome);
  outcome = CEditOutcome{};
}

void CEditRoad::HoldTextChanges() { m_sync.m_textChanges.Hold(); }

void CEditRoad::TellRegenerated() {
  CEditOutcome outcome;
  Tell(outcome);
}

void CEditRoad::BeginEdit(CEditOutcome& outcome) {
  // An earlier edit still waiting for its follow-up keeps a step of its own.
  SettlePendingStep();
  outcome.modified = true;
}

void CEditRoad::AddToUpdate(LPCWSTR label) {
  // Written here, because whether it joins the update's step depends on the text before it.
  CRichSView* source = m_sync.GetSourceEdit();
  const bool untouched = source && !ChangedSinceStep(*source);
  if (!source || !source->InsertCompatibilityMeta()) return;
  if (untouched)
    AmendStep(*source);
  else
    TakeStep(label);
}

void CEditRoad::RepaintPage() {
  // The edit reached the page's elements, not its window: the page shows it once painted.
  if (CDesignView* view = m_sync.GetDesignView()) view->RepaintPage();
}

bool CEditRoad::PassAndStep(const CETreeImpl::CDesignPass& pass, LPCWSTR stepLabel) {
  const CETreeImpl::CDesignPassDone done = m_sync.PassToSource(pass);
  const bool whole = done.regeneration.whole;
  // A failed regeneration leaves the source out of date, so the signal must say so.
  if (!whole) {
    m_sync.SetSyncStateDesignChanged();
    LeftToUpdate();
  }
  // The step is taken also when nothing could be regenerated: the edit ends there all the same.
  if (stepLabel) TakeStep(stepLabel, done.textRevision);
  return whole;
}

bool CEditRoad::FollowDesignSelection(CETreeImpl::CDesignPass& pass, const CElemLoc* start, const CElemLoc* end) {
  // While carrying the selection over is slow, the delayer combines the requests.
  if (m_sync.m_designToSource->IsDelayed()) return false;
  bool carried = false;
  if (start && end) {
    pass.start = *start;
    pass.end = *end;
    carried = m_sync.CarriesDesignSelection(pass.start, pass.end);
  } else {
    carried = m_sync.DesignSelectionToCarry(pass.start, pass.end);
  }
  if (carried) pass.select = CETreeImpl::CDesignPass::Select::DesignLocations;
  return true;
}

void CEditRoad::FollowTypedCaret(const CElemLoc& start, const CElemLoc& end) {
  if (!m_sync.CarriesDesignSelection(start, end)) return;
  // A key at a time: the delayer measures the carry-over, and combines the keys' requests
  // once it is slow (a large page), as it does for the caret's moves.
  m_sync.m_designToSource->RequestInstead([&] {
    try {
      CETreeImpl::CDesignPass pass;
      pass.start = start;
      pass.end = end;
      pass.select = CETreeImpl::CDesignPass::Select::DesignLocations;
      m_sync.PassToSource(pass);
    } catch (...) {
      // A selection that cannot be carried over leaves the source as it was.
    }
  });
}

void CEditRoad::CommitDesignRun(const std::vector<CElementPtr>& places, const CElemLoc* start, const CElemLoc* end) {
  CHeldTextChanges held(*this);
  // The run's step is taken also when nothing was queued: the run ended.
  CETreeImpl::CDesignPass pass;
  pass.places = places;
  // The source's selection follows the design selection in the regenerated text.
  pass.selectOnlyWhenWhole = true;
  const bool carryLater = !places.empty() && !FollowDesignSelection(pass, start, end);
  const bool whole = PassAndStep(pass, u"文字編集(D)");
  if (carryLater && whole) m_sync.OnDelayedDesignToSource();
  CEditOutcome outcome;
  Tell(outcome);
}

void CEditRoad::AwaitFollowUps(int count, LPCWSTR label, bool inSource) {
  // A refresh asked for again while one waits replaces it: the updates still to come are as
  // many as the latest edit asks for.
  m_followsPending = count;
  m_pendingLabel = label;
  m_pendingStepTaken = false;
  m_pendingInSource = inSource;
}

BOOL CEditRoad::InsertAtSourceCaret(const CString& text, LPCWSTR label) {
  CRichSView* edit = m_sync.GetSourceEdit();
  if (!edit || text.IsEmpty()) return FALSE;
  LONG start = 0, end = 0;
  edit->GetSel(start, end);
  if (end != start && m_links.designActive && m_links.designActive() && m_sync.GetDesignView() &&
      m_sync.GetDesignView()->HoldsNoText())
    end = start;
  if (start != end) return ReplaceSourceRange(start, end, text, label);
  start = end = PlaceBesideParagraph(*edit, start, text);
  return ReplaceSourceRange(start, end, PartParagraphAround(*edit, start, text), label);
}

BOOL CEditRoad::ReplaceSourceRange(int start, int end, const CString& text, LPCWSTR label) {
  CRichSView* edit = m_sync.GetSourceEdit();
  if (!edit) return FALSE;
  // The control leaves its caret after what it wrote.
  CHeldTextChanges held(*this);
  edit->SetSel(start, end);
  edit->ReplaceSel(text);
  Commit(CEditCommit{false, CEditCommit::Follow::WholeQueued, nullptr, label});
  return TRUE;
}

void CEditRoad::CommitSourceTyping() {
  // While an edit waits for its follow-up, the follow-up writes the text anew and takes the
  // step of what was typed meanwhile: a step taken now would hold a text no undo should stop
  // at, and come or not as the colouring thread is quick.
  if (m_followsPending > 0) return;
  CRichSView* edit = m_sync.GetSourceEdit();
  if (edit && ChangedSinceStep(*edit)) TakeStep(u"文字の編集");
}

void CEditRoad::LeftToUpdate() {
  if (m_leftToUpdate) return;
  m_leftToUpdate = true;
  // A step taken before now holds the text before the edits, which must stay.
  m_stepSinceLeft = false;
}

void CEditRoad::NewPageComing() {
  m_leftToUpdate = false;
  m_stepSinceLeft = false;
  m_followsPending = 0;
  m_pendingLabel.Empty();
  m_pendingStepTaken = false;
  m_pendingInSource = false;
  m_historyCaretStart = m_historyCaretEnd = -1;
  m_historyLeftStart = m_historyLeftEnd = -1;
}

BOOL CEditRoad::OnWholeSourceWritten(CRichSView& edit, bool pageOpened) {
  const bool left = m_leftToUpdate;
  m_leftToUpdate = false;
  if (pageOpened) {
    m_followsPending = 0;
    return FALSE;
  }
  if (m_followsPending == 0) {
    if (!left) return FALSE;
    // The text written from the page is what the edits made of the page: one step with them,
    // so that undo goes back to the text before them byte for byte.
    if (ChangedSinceStep(edit)) {
      if (m_stepSinceLeft)
        AmendStep(edit);
      else
        Snapshot(edit, u"全更新", edit.GetTextRevision());
    }
    return TRUE;
  }
  --m_followsPending;
  if (!m_pendingStepTaken) {
    Snapshot(edit, m_pendingLabel, edit.GetTextRevision());
    m_pendingStepTaken = true;
  } else if (ChangedSinceStep(edit)) {
    // The step was taken before (an undo came first): the text written now from the page the
    // refresh showed is the one undo must come back to.
    Snapshot(edit, u"全更新", edit.GetTextRevision());
  }
  PlaceDesignCaretAtSource();
  return TRUE;
}

BOOL CEditRoad::Undo() { return HistoryStep(true); }

BOOL CEditRoad::Redo() { return HistoryStep(false); }

void CEditRoad::ResetHistory() {
  m_undo.Reset(GetSettings().GetBackupFolder());
  m_hasStep = false;
}

BOOL CEditRoad::CanUndo() const {
  const CRichSView* edit = m_sync.GetSourceEdit();
  return m_undo.CountSnapshots() != 0 || (edit && m_hasStep && ChangedSinceStep(*edit)) ? TRUE : FALSE;
}

BOOL CEditRoad::CanRedo() const {
  const CRichSView* edit = m_sync.GetSourceEdit();
  return m_undo.CanRedo() && !(edit && ChangedSinceStep(*edit)) ? TRUE : FALSE;
}

bool CEditRoad::ChangedSinceStep(const CRichSView& edit) const { return edit.GetTextRevision() != m_stepRevision; }

BOOL CEditRoad::Snapshot(CRichSView& edit, LPCWSTR label, unsigned revision) {
  if (!m_undo.TakeNamed(edit, label)) return FALSE;
  m_stepRevision = revision;
  m_hasStep = true;
  return TRUE;
}

BOOL CEditRoad::AmendStep(CRichSView& edit) {
  if (!m_undo.ReplaceNewest(edit)) return FALSE;
  m_stepRevision = edit.GetTextRevision();
  m_hasStep = true;
  return TRUE;
}

BOOL CEditRoad::RestoreStep(CRichSView& edit, bool older) {
  const int firstLine = edit.GetFirstVisibleLine();
  if (!(older ? m_undo.RestoreOlder(edit) : m_undo.RestoreNewer(edit))) return FALSE;
  m_stepRevision = edit.GetTextRevision();
  // The control shows the restored text from its start; the user stays where the step was
  // asked, as far as the restored text reaches.
  edit.LineScroll(firstLine - edit.GetFirstVisibleLine());
  return TRUE;
}

BOOL CEditRoad::HistoryStep(bool older) {
  CRichSView* edit = m_sync.GetSourceEdit();
  if (!edit) return FALSE;
  SettlePendingStep();
  LONG start = 0, end = 0;
  edit->GetSel(start, end);
  if (start != m_historyLeftStart || end != m_historyLeftEnd) {
    m_historyCaretStart = start;
    m_historyCaretEnd = end;
  }
  // A text changed since the newest step (an edit no colouring followed, a replacement) is a
  // step of its own before undo leaves it, so that redo can bring it back. Undo leaves that
  // text, so the step holds no edit the full update must keep.
  if (older && ChangedSinceStep(*edit)) Snapshot(*edit, u"元に戻す前", edit->GetTextRevision());
  // A step newer than the text shown was undone before the text changed again: bringing it
  // back would throw the change away.
  const BOOL restored = (older || !ChangedSinceStep(*edit)) && RestoreStep(*edit, older) ? TRUE : FALSE;
  if (restored) {
    m_sync.GetSourceUpdateQueue().Discard();
    // The element tree's places describe the text before the step: a design edit written by
    // them would land among other characters (a letter typed into the page took '<s' of a
    // start tag). Until the full update builds the tree again, the page's edits wait for it.
    m_sync.GetElementTree().MarkOutOfStep();
    // The page shows the text before the step until the user's full update, which must keep
    // the history the step is in.
    LeftToUpdate();
  }
  const int length = edit->GetTextLength();
  edit->SetSel(std::min(m_historyCaretStart, length), std::min(m_historyCaretEnd, length));
  edit->GetSel(start, end);
  m_historyLeftStart = start;
  m_historyLeftEnd = end;
  return restored;
}

void CEditRoad::TakeStep(LPCWSTR label) {
  if (CRichSView* edit = m_sync.GetSourceEdit()) TakeStep(label, edit->GetTextRevision());
}

void CEditRoad::TakeStep(LPCWSTR label, unsigned revision) {
  CRichSView* edit = m_sync.GetSourceEdit();
  if (edit && Snapshot(*edit, label, revision) && m_leftToUpdate) m_stepSinceLeft = true;
}

void CEditRoad::SettlePendingStep() {
  if (m_followsPending == 0 || m_pendingStepTaken) return;
  TakeStep(m_pendingLabel);
  m_pendingStepTaken = true;
}

void CEditRoad::PlaceDesignCaretAtSource() {
  m_sync.SyncSourceToDesignPartial();
  // A caret in the source is a caret in the design view too: the carry-over shows a caret as
  // the character after it chosen, which the next command would take for selected text.
  CRichSView* edit = m_sync.GetSourceEdit();
  CDesignView* view = m_sync.GetDesignView();
  if (!edit || !view || view->GetSelectedElement(nullptr)) return;
  LONG start = 0, end = 0;
  edit->GetSel(start, end);
  if (start != end) return;
  CComPtr<IHTMLDOMRange> range;
  view->GetSelectionRange(&range);
  if (!range) return;
  range->collapse(VARIANT_TRUE);
  view->SetSelectionRange(range);
}
