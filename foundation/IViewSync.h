#pragma once
// IViewSync: how the design view, the source view and the windows above them reach the
// synchronisation between the two views (sync/ViewSync.h). The main frame makes the unit and
// hands it with its roles (FrameRoles::sync) to the views, windows and dialogs it makes.
//
// Threads: the unit and every caller run on the UI thread.
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

struct IHTMLElement;
class CElemLoc;
class CElementPtr;
struct CPageMutations;

// One edit of the page, described by the part that made it once it is done: where it was
// made, how the other view follows, and the name of its undo step.
struct CEditCommit {
  enum class Follow {
    // The design page changed inside one element: its source is regenerated now.
    Element,
    // The same while a drag or a panel goes on changing it: the undo step waits for the
    // EndLive commit of the change's end, so that the run is one step.
    ElementLive,
    // The end of a run of live changes: its one undo step, the document left as it is.
    EndLive,
    // The whole other view is written anew now.
    WholeNow,
    // The whole other view is written anew after the refresh delay.
    WholeQueued,
    // The other view waits for the user's full update, and the signal says which view
    // changed; the undo step is taken now.
    AtFullUpdate,
    // A key typed in a view: the view's re-sync queue carries it to the other view, and the
    // run of keys takes its undo step when the queue is flushed (design) or the colours of
    // the text came (source).
    Typing,
    // What a full update adds to the source once the page is ready (the compatibility META),
    // written by the road itself: the page needs not see it and the document is not marked.
    // It joins the update's undo step, so that no undo comes back to the page without it;
    // when the source was edited since that step, it is a step of its own.
    UpdateAddition,
    // A place in the history that a gesture of the user leaves (a drag of source text that
    // ended): one undo step of the text as it stands; nothing is marked and the other view is
    // not touched.
    HistoryMark,
  };
  // The view the edit was made in.
  bool fromDesign = true;
  Follow follow = Follow::Element;
  // With Follow::Element, the element whose source is regenerated (or its nearest ancestor
  // the element tree knows); null leaves the source out of step, as a failed regeneration.
  IHTMLElement* element = nullptr;
  // The undo step's name, for the reader of the calling code.
  LPCWSTR label = u"";
  // With Follow::Element, where the source selection stands after it: following the design
  // caret, as after a click; or on the whole regenerated text of the element, for a rewrite
  // whose old source offsets point into other characters now.
  bool selectElementSource = false;
  // With a design edit of Follow::Typing or Follow::Element, the design selection as the
  // view that made the edit read it afterwards (both or neither): the source selection
  // follows it without the road asking the design view again. With Typing the source
  // selection follows only a selection given here.
  const CElemLoc* designStart = nullptr;
  const CElemLoc* designEnd = nullptr;
  // With a design edit of Follow::Element or Follow::ElementLive, the view that made the edit
  // has asked for its page to be painted anew itself: the road does not ask it again.
  bool pageRepainted = false;
  // With a design edit of Follow::Typing, the page's text in front of its html element as the
  // view that made the edit reads it: the document's owner keeps the page whole with it
  // instead of asking the view. Null when the view could not tell it cheaply.
  const CString* prolog = nullptr;
  // With a design edit, the changes of the page the view heard since its last commit that
  // handed them (null: none handed), for the element tree to learn what the edit changed.
  const CPageMutations* pageMutations = nullptr;
};

// Where the message loop hands every key press and mouse button press before any window
// handles it: an editing key of either view reaches its re-sync queue before it changes the
// text. The application is handed it with the frame it adopts.
class IInputRoute {
 public:
  virtual ~IInputRoute() = default;
  virtual void OnInputSeen(const MSG* msg) = 0;
};

class IViewSync : public IInputRoute {
 public:
  ~IViewSync() override = default;

  // The design element around the caret queued, after an input-method result was inserted.
  virtual void QueueDesignCaret() = 0;
  // The source selection queued (and its places recoloured), after the source text changed
  // outside the key path.
  virtual void QueueSourceSelection() = 0;
  // The selection carried to the other view, now or after the adaptive delay.
  virtual void OnDelayedDesignToSource() = 0;
  virtual void OnDelayedSourceToDesign() = 0;
  // An edit the queues could not carry: the user is left the full update.
  virtual void SetSyncStateDesignChanged() = 0;
  virtual void SetSyncStateSourceChanged() = 0;
  // An element chosen in the design view, or found by the find dialog: its source text is
  // selected.
  virtual void OnDesignElementSelected(const CElementPtr& element) = 0;
  virtual void SelectElementInSource(IHTMLElement* element) = 0;
  // The one road of an edit (sync/EditRoad.h): marks the document, brings the other view in
  // step, takes exactly one undo step, places both carets and repaints.
  virtual void CommitEdit(const CEditCommit& edit) = 0;
  // A key that edits text (IsEditKey) pressed in the design page (the view's own window or
  // the page's), handed by the view as it gets the key, before it handles it, with what the
  // key edits: the element that holds both ends of the view's own selection (null when there
  // is none), and whether an element is chosen. Keys for the view's other windows come
  // through OnInputSeen.
  virtual void OnDesignKey(UINT key, const CElementPtr& common, bool chosen) = 0;
  // A timer message of the design view's window, handed by the view before it is dispatched
  // with the view's selection as it stands (`start` and `end`, both or neither): TRUE when it
  // was the design queue's flush, which then ran with that selection and the message is done.
  virtual bool OnDesignTimer(const MSG* msg, const CElemLoc* start, const CElemLoc* end) = 0;
};
