#pragma once
// CEditRoad: the one road of an edit of the page. A view, command or dialog that changed the
// page commits what it did (where, how the other view follows, its undo step's name); the
// road marks the document, brings the other view in step (now, or after the refresh delay as
// the timing of that kind of edit wants), takes exactly one undo step, places both carets and
// repaints. Undo and redo are steps of the same road: the road keeps the history of the source
// text (snapshots of the source control in a CUndoStore) and takes, amends, restores and empties
// its steps itself. Whether the text changed since the newest step is told by the source view's
// text revision, which the road keeps with each step (a design edit's pass hands it along).
//
// An edit whose other view follows after the refresh delay takes its undo step when the
// source is written anew from the design page: the step then holds the text the user will go
// on editing, and that full update keeps the history instead of starting a new one.
//
// Threads: UI thread only.
#include <functional>
#include <optional>
#include <vector>

#include "element/ElementPtr.h"
#include "foundation/IViewSync.h"
#include "platform/mfc/String.h"
#include "source/ETreeImpl.h"
#include "sync/TextChanges.h"
#include "sync/UndoStore.h"

class CRichSView;
class CViewSync;

// What one commit did that the document's owner keeps, told to it in one call at the
// commit's end.
struct CEditOutcome {
  // One element whose source was regenerated: the element tree's node of index `oldIndex`
  // was replaced by the node of index `newIndex`.
  struct Regenerated {
    int newIndex;
    int oldIndex;
  };
  // The user changed the document (the save question, the crash journal).
  bool modified = false;
  // Keys typed in the design view wait in its re-sync queue: the page holds what the source
  // text does not yet.
  bool designKeysWaiting = false;
  // The source text's changes the commit made, in order: the text is written from the page in
  // several pieces, which are the edit only together.
  CTextChanges textChanges;
  // The elements regenerated, in order (windows that mirror the element tree follow them).
  std::vector<Regenerated> regenerated;
  // The design page's text in front of its html element, when the edit's view handed it.
  std::optional<CString> designProlog;
};

// The document's owner (the frame): hears what each commit did, once.
class IEditOwner {
 public:
  virtual void OnEditCommitted(const CEditOutcome& outcome) = 0;

 protected:
  ~IEditOwner() = default;
};

// What the road feeds beside the synchronisation unit: the frame's document and full updates.
struct CEditRoadLinks {
  // Told what each commit did; null for none.
  IEditOwner* owner = nullptr;
  // The whole source written anew from the design page, now.
  std::function<void()> wholeSourceNow;
  // The design page reloaded from the source after the refresh delay; the source is then
  // written anew from it.
  std::function<void()> wholeDesignQueued;
  // The whole source written anew from the design page, then the page reloaded from it.
  std::function<void()> roundTripQueued;
  // The design view is the active one.
  std::function<bool()> designActive;
};

class CEditRoad {
 public:
  CEditRoad(CViewSync& sync, CEditRoadLinks links);
  CEditRoad(const CEditRoad&) = delete;
  CEditRoad& operator=(const CEditRoad&) = delete;

  void Commit(const CEditCommit& edit);
  // The partial update from the source, outside a commit: the text's changes it makes are
  // kept from HoldTextChanges on, and TellRegenerated tells the owner of them and of the
  // elements it regenerated, as a commit's are.
  void HoldTextChanges();
  void TellRegenerated();

  // Writes the text at the source caret as one edit of the source view (over the source
  // selection, unless the design view is active with a caret or a chosen element there:
  // nothing of the page goes then); the caret stands after it. FALSE when nothing was written.
  BOOL InsertAtSourceCaret(const CString& text, LPCWSTR label);
  // The same in place of [start, end) of the source text.
  BOOL ReplaceSourceRange(int start, int end, const CString& text, LPCWSTR label);

  // The places a run of design keys changed, their source regenerated one after the other,
  // as one undo step (taken also when nothing was queued: the run ended); the source caret
  // follows the design caret. A place that cannot be regenerated leaves the source out of
  // step, which the signal shows, and the places after it to the full update.
  // The design selection `start`..`end` (both or neither), when the design view handed it,
  // is the one the source selection follows; else the road reads the design view's.
  void CommitDesignRun(const std::vector<CElementPtr>& places, const CElemLoc* start = nullptr,
                       const CElemLoc* end = nullptr);
  // Typing in the source view, which the source queue carries to the design page: its undo
  // step is taken once its colours came, so that a run of keys is one step (or by the
  // follow-up of an edit that still waits for it). A text that is the newest snapshot, or the
  // one undo brought back, holds no step of its own.
  void CommitSourceTyping();
  // The source was written anew from the design page: TRUE when that was an edit's follow-up,
  // whose undo step is then taken (once) on the history kept, and the design caret placed at
  // the source's; TRUE too for the user's update of edits the views could not carry (or of a
  // text undo brought back), which keeps the history: the rewritten text joins the step of
  // those edits. FALSE for any other full update (a page opened or made new, the user's [↓]
  // with the views in step), which starts a new history; both leave the design view's
  // selection to the update.
  BOOL OnWholeSourceWritten(CRichSView& edit, bool pageOpened);
  // An edit the views could not carry: the user's full update brings them in step.
  void LeftToUpdate();
  // A new page replaces the one shown: its full update starts a new history, whatever edits of
  // the page before waited for an update or for their follow-up (a follow-up of the page
  // before never comes: the page's load cancelled it).
  void NewPageComing();
  // After a full update of its own emptied the history: the text as written is its first
  // step.
  void BeginHistory() { TakeStep(u"全更新"); }
  // A full update to come follows an edit.
  bool AwaitsFollowUp() const { return m_followsPending > 0; }
  // Undo and redo of the source text; TRUE when a snapshot was read back. Both keep the caret
  // and the first visible line where they were, as far as the restored text reaches. Redo is
  // refused once the text changed after the step it would continue.
  BOOL Undo();
  BOOL Redo();
  // Empties the history, under the setting BackupFolder; the main frame calls it when a page is
  // opened or created, and no step is taken before the first call.
  void ResetHistory();
  // The states of the undo and redo commands. A text changed since the newest step becomes a
  // step of its own before undo, so any step is one to go back to.
  BOOL CanUndo() const;
  BOOL CanRedo() const;
  // The snapshots of the history (their folder, the copy a sliced writing prepares).
  CUndoStore& GetUndoStore() { return m_undo; }

 private:
  // The commit's own work; what the owner keeps goes into `outcome`.
  void Apply(const CEditCommit& edit, CEditOutcome& outcome);
  // The owner told what the commit did, with the elements the unit regenerated and the text's
  // changes kept meanwhile (the changes after it are told as they come); nothing when it did
  // nothing the owner keeps. `outcome` is left empty.
  void Tell(CEditOutcome& outcome);
  // Before an edit of the page that is not a key: the pending step settled, the document
  // marked.
  void BeginEdit(CEditOutcome& outcome);
  // Writes the compatibility META the full update adds once the page is ready (see
  // CEditCommit::Follow::UpdateAddition).
  void AddToUpdate(LPCWSTR label);
  // The undo step of the edit is taken at the next `count` full updates' first; `inSource`
  // when the edit wrote the source text itself.
  void AwaitFollowUps(int count, LPCWSTR label, bool inSource);
  // The design view's page painted anew, as an edit of its elements left it.
  void RepaintPage();
  // The edit's one pass through the source view: its places' source regenerated and the
  // source selection placed; then the road's undo step under `stepLabel` (null: none), taken
  // also when a place could not be regenerated. Such a place leaves the signal saying the
  // source is out of step, and the rest undone (false then).
  bool PassAndStep(const CETreeImpl::CDesignPass& pass, LPCWSTR stepLabel);
  // The pass's source selection made to follow the design selection: the one the edit's view
  // handed (`start` and `end`), else the design view's, unless it is not carried (true, and
  // the pass selects nothing). False while carrying it over is slow: the caller then asks the
  // delayer for it after the pass.
  bool FollowDesignSelection(CETreeImpl::CDesignPass& pass, const CElemLoc* start, const CElemLoc* end);
  // The source caret follows the design caret a typed key left (`start`..`end`), now or, while
  // carrying it over is slow, after the delayer's wait.
  void FollowTypedCaret(const CElemLoc& start, const CElemLoc& end);
  // One undo step of the source text as it is now; one taken after edits left to the full
  // update holds them. `revision` is the source view's text revision, when the caller has it.
  void TakeStep(LPCWSTR label);
  void TakeStep(LPCWSTR label, unsigned revision);
  // The snapshot of the source text (at `revision`) as the newest step, named `label` for the
  // reader; FALSE when it could not be made.
  BOOL Snapshot(CRichSView& edit, LPCWSTR label, unsigned revision);
  // The text as it is now in place of the newest step: the program's own addition to the text
  // that step wrote (after undo steps, a new step).
  BOOL AmendStep(CRichSView& edit);
  // The source text changed since the newest step was taken or restored.
  bool ChangedSinceStep(const CRichSView& edit) const;
  // Reads the older (undo) or newer (redo) step back, keeping the first visible line; FALSE
  // when there was none to read.
  BOOL RestoreStep(CRichSView& edit, bool older);
  // One undo or redo step of the source text. The caret stays where the first of a run of
  // steps found it, as far as each restored text reaches: a step back to a shorter text must
  // not leave it at that text's end for the step forward.
  // Undo (`older`) keeps a text changed since the newest step first.
  BOOL HistoryStep(bool older);
  // Before a history step: an edit waiting for its follow-up takes its undo step now, so that
  // the follow-up neither drops what redo would bring back nor adds a step.
  void SettlePendingStep();
  // The design caret (or chosen element) placed where the source caret stands.
  void PlaceDesignCaretAtSource();

  // The text's changes held for the owner (HoldTextChanges) while a commit runs. A commit left
  // by an exception tells the owner what it changed and ends the hold, so that the text's
  // later changes reach the crash journal as they come instead of waiting in memory.
  class CHeldTextChanges {
   public:
    explicit CHeldTextChanges(CEditRoad& road);
    ~CHeldTextChanges();
    CHeldTextChanges(const CHeldTextChanges&) = delete;
    CHeldTextChanges& operator=(const CHeldTextChanges&) = delete;

   private:
    CEditRoad& m_road;
    int m_exceptions;
  };

  CViewSync& m_sync;
  CEditRoadLinks m_links;
  // The source text's history.
  CUndoStore m_undo;
  // The source view's text revision the newest step holds (taken, amended or restored).
  unsigned m_stepRevision = 0;
  // A step was taken since the history was last emptied.
  bool m_hasStep = false;
  // Full updates still to come that follow an edit (a round trip writes the source twice).
  int m_followsPending = 0;
  // The pending edit's undo step: its name, and whether it was already taken.
  CString m_pendingLabel;
  bool m_pendingStepTaken = false;
  // The pending edit is in the source text already (an insertion at the source caret).
  bool m_pendingInSource = false;
  // Edits of the page wait for the user's full update, which keeps the history; and whether
  // an undo step was taken since the first of them, which then holds them.
  bool m_leftToUpdate = false;
  bool m_stepSinceLeft = false;
  // The caret the run of history steps keeps, and the one the last step left: a caret found
  // elsewhere was moved by the user, and a new run begins there.
  int m_historyCaretStart = -1, m_historyCaretEnd = -1;
  int m_historyLeftStart = -1, m_historyLeftEnd = -1;
};
