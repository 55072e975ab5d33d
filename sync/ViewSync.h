#pragma once
// CViewSync: keeps the design view and the source view in step between full updates. It owns
// both re-sync queues and their timers, the partial updates in both directions, and the two
// delayers that carry a selection from one view to the other. The main frame makes it with
// references to what it feeds (the element tree, the two views, the frame's state signal and
// undo snapshots) and registers it as the views' IViewSync; the full updates stay with the
// frame, which owns the working copy and the state.
//
// Every key of either view reaches it once, through OnInputSeen, before the key changes the
// text.
//
// Threads: UI thread only (keys, timers, delayers and flushes all run in the message loop).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/IViewSync.h"
#include "foundation/PageMutations.h"
#include "foundation/StyleChange.h"
#include "platform/win/WinTypes.h"
#include "source/ETreeImpl.h"
#include "sync/EditRoad.h"
#include "sync/TextChanges.h"

class CDelayer;
class CDesignView;
class CElemLoc;
class CETreeNodeView;
class CRichSView;
class CUpdateLocA;
class CUpdateLocA2;
struct IHTMLDocument2;

// What the unit feeds and reports to. The views are handed to the unit apart (SetViews),
// once they exist.
struct CViewSyncLinks {
  CETreeImpl& tree;
  // The frame's synchronisation state with its signal: an edit the queues could not carry.
  std::function<void()> designChanged;
  std::function<void()> sourceChanged;
  // What the edit road feeds beside the unit.
  CEditRoadLinks road;
};

class CViewSync final : public IViewSync, public IStyleChangeSink {
 public:
  // Called after the unit did its own work; empty ones are skipped. The frame fills them.
  struct Hooks {
    // After an element chosen in the design view had its source text selected.
    std::function<void(const CElementPtr& element)> designElementSelected;
    // After the source text of an element was regenerated from the design page: the
    // element's text now spans [start, end) of the source.
    std::function<void(int start, int end)> elementUpdated;
  };

  explicit CViewSync(CViewSyncLinks links);
  ~CViewSync() override;
  CViewSync(const CViewSync&) = delete;
  CViewSync& operator=(const CViewSync&) = delete;

  Hooks& GetHooks() { return m_hooks; }

  // The views the unit keeps in step, handed by their maker once both are made and taken
  // back (nulls) before they go; a null view is one that does not exist, and the unit leaves
  // its part of the work undone.
  void SetViews(CDesignView* design, CRichSView* source);

  // ---- IViewSync ----
  void QueueDesignCaret() override;
  void QueueSourceSelection() override;
  void OnDelayedDesignToSource() override;
  void OnDelayedSourceToDesign() override;
  void SetSyncStateDesignChanged() override;
  void SetSyncStateSourceChanged() override;
  void OnDesignElementSelected(const CElementPtr& element) override;
  void SelectElementInSource(IHTMLElement* element) override;
  void CommitEdit(const CEditCommit& edit) override;
  void OnDesignKey(UINT key, const CElementPtr& common, bool chosen) override;
  bool OnDesignTimer(const MSG* msg, const CElemLoc* start, const CElemLoc* end) override;

  // The one road of an edit, built with the unit.
  CEditRoad& GetEditRoad() { return *m_road; }
  // The observer of the source edit's text (set on the edit SetViews hands over), whose
  // reader the frame names.
  CRichTextChangeHold& TextChanges() { return m_textChanges; }

  // ---- Keys (the one route) ----
  // Every key press and mouse button press of the message loop, before any window handles
  // it: an editing key in either view goes to that view's queue before it changes the text
  // (the design page's own keys come from the design view, OnDesignKey).
  void OnInputSeen(const MSG* msg) override;

  // ---- The queues (ViewSync.cpp) ----
  CUpdateLocA& GetDesignUpdateQueue();
  // The source queue, bound to the source edit of the moment.
  CUpdateLocA2& GetSourceUpdateQueue();
  // The source edit with the source queue bound to it; null before it exists.
  CRichSView* AttachSourceEdit();
  CDesignView* GetDesignView() const { return m_designView; }
  CRichSView* GetSourceEdit() const { return m_sourceEdit; }
  CETreeImpl& GetElementTree() const { return m_links.tree; }

  // ---- Partial updates (ViewSync_Partial.cpp) ----
  // Source to design: the queued run of the element-tree node after the child (or at the
  // start of its content) re-rendered; 1 only when the text needed no escaping.
  int UpdateDesignFromSourceNodes(int node, int child);
  // The element around the design view's own selection regenerated into the source.
  void PartialDesignToSource(IHTMLDocument2* document);
  // The smallest element around the source selection carried into the design page in place
  // of its design element, then its parent's source regenerated.
  void PartialSourceToDesign();
  // The HTML (line breaks around tags removed) in place of the element; 1 only when the
  // element was replaced, so that a refused fragment never lets the caller regenerate the
  // source from the unchanged page over the user's text.
  static int SetElementSource(LPCWSTR html, IHTMLElement* element);

  // ---- Style changes (ViewSync_Style.cpp) ----
  // The sink the panels are given: the change set on its target element, or over the design
  // selection (the selected text, or the blocks it covers), then committed.
  void ApplyStyleChange(const StyleChange& change) override;
  // A style change already set on the page: the changed element's source regenerated, its
  // undo step taken now, or, for one of a run of changes (`live`: a slider dragged, a panel
  // stepped), when the panel hides. The source selection follows the design selection
  // `start`..`end` when given, else the one the design view has. `repainted` when the design
  // view painted its page anew itself.
  void CommitStyleChange(IHTMLElement* changed, bool live, const CElemLoc* start = nullptr,
                         const CElemLoc* end = nullptr, bool repainted = false);

  // ---- Selections carried over (ViewSync_Selection.cpp) ----
  // The delayers' steps: the design selection selected in the source text, and the source
  // selection carried to the design view.
  void SyncDesignToSourcePartial();
  void SyncSourceToDesignPartial();
  // Before markup goes in at the source caret from the design view: a design caret becomes
  // the source caret where it stands (a caret after a paragraph's last letter stays in that
  // paragraph, where the carried selection shows the next paragraph's first letter); a
  // selection is carried as SyncDesignToSourcePartial carries it.
  void PlaceSourceCaretAtDesignCaret();

 private:
  // The road regenerates the source of the elements its edits changed; nothing else does.
  friend class CEditRoad;
  // Design to source, in one call into the element tree (CETreeImpl::TakeDesignPass): the
  // source of each place (or of its nearest ancestor the tree knows) regenerated from the
  // design page in turn, the step taken, the selection placed. Not whole when a place could
  // not be regenerated (the rest are left undone), or when there is no source view to write
  // into; the step is then still taken in a source edit without a window.
  CETreeImpl::CDesignPassDone PassToSource(const CETreeImpl::CDesignPass& pass);
  // Whether the design selection `start`..`end` is one the source selection follows: not
  // while the person types in the source view (the carry-over held back by the delayer would
  // make their caret a selection their next character replaces), nor outside BODY, which the
  // page does not show (a reload leaves the caret in the TITLE's text).
  bool CarriesDesignSelection(const CElemLoc& start, const CElemLoc& end) const;
  // The design view's selection, when the source selection follows it.
  bool DesignSelectionToCarry(CElemLoc& start, CElemLoc& end) const;
  // The source edit has the keyboard (or there is none): no selection is carried into it.
  bool TypingInSource() const;
  // The tree's source view, kept while the source edit's window stays the same.
  CETreeNodeView* SourceTreeView();
  // The batch made the observer of the window's text, instead of the one's before (null for
  // none).
  void ObserveSourceText(HWND window);
  // The regenerations since the road last told the document's owner, which it tells next.
  std::vector<CEditOutcome::Regenerated> TakeRegenerated() { return std::exchange(m_regenerated, {}); }

  CViewSyncLinks m_links;
  CDesignView* m_designView = nullptr;
  CRichSView* m_sourceEdit = nullptr;
  Hooks m_hooks;
  std::vector<CEditOutcome::Regenerated> m_regenerated;
  // The design page's changes edits handed since the last pass, which hands them to the
  // element tree.
  CPageMutations m_pageMutations;
  CRichTextChangeHold m_textChanges;
  // The source edit's window the batch observes, null for none.
  HWND m_observedWindow = nullptr;
  std::unique_ptr<CUpdateLocA> m_designQueue;
  std::unique_ptr<CUpdateLocA2> m_sourceQueue;
  std::unique_ptr<CDelayer> m_designToSource;
  std::unique_ptr<CDelayer> m_sourceToDesign;
  std::unique_ptr<CEditRoad> m_road;
  std::unique_ptr<CETreeNodeView> m_treeView;
  HWND m_treeViewWindow = nullptr;
};
