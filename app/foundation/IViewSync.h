#pragma once
// IViewSync: how the design view, the source view and their re-sync queues reach the
// synchronisation between the two views, which the main frame still runs. The frame implements
// it and registers itself in g_viewSync when it is made. It stands where the views called the
// frame, and each other through it, before; a synchronisation unit above both views, built with
// references to what it feeds, is to take its place.
//
// The queues' classes are only named: the view that owns a queue includes its header.
//
// Threads: the frame and every caller run on the UI thread.
#include "platform/base/ServiceSlot.h"
#include "platform/win/WinTypes.h"

struct IHTMLElement;
class CElementPtr;
class CUpdateLocA;
class CUpdateLocA2;

class IViewSync {
 public:
  virtual ~IViewSync() = default;

  // The design view's and the source edit's re-sync queues.
  virtual CUpdateLocA& GetDesignUpdateQueue() = 0;
  virtual CUpdateLocA2& GetSourceUpdateQueue() = 0;
  // Design to source: 1 when the source of the element (or of its nearest ancestor the tree
  // knows) was regenerated from the design page.
  virtual int UpdateSourceOfElement(IHTMLElement* element) = 0;
  // Source to design: the queued runs of the element-tree node re-rendered; 1 only when the
  // text needed no escaping.
  virtual int UpdateDesignFromSourceNodes(int node, int child) = 0;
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
};

// The main frame while it exists: set by its constructor, emptied by its destructor.
inline constinit ServiceSlot<IViewSync*> g_viewSync{"synchronisation of the views"};
