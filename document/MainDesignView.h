#pragma once
// What the document toolkit needs of the design view in the main frame: its selection
// controller's move of a markup pointer to one end of the view's own selection, the copy
// of that selection's ends into a DOM range, and setting it from one. The
// design view registers its implementation when it is created; without one there is
// no design view and nothing moves.
#include "platform/base/ServiceSlot.h"

struct IHTMLDOMRange;

class CMarkupPtr;

class IMainDesignView {
 public:
  virtual ~IMainDesignView() = default;
  // Re-creates the wrapper's pointer in the design view's document and places it at
  // one end of the view's own selection: its start when the selection's direction flag
  // is set, else its end. The caret itself does not move.
  virtual void MoveCaretToPointer(CMarkupPtr& pointer) = 0;
  // Sets the range's two ends to those of the view's own selection. A view that keeps no
  // selection of its own leaves the range as it is.
  virtual void CopySelectionTo(IHTMLDOMRange* range) {}
  // Makes the range the view's own selection; with notify the selection synchronisation
  // is told. A view that keeps no selection of its own ignores it.
  virtual void SetSelectionRange(IHTMLDOMRange* range, int notify) {}
};

// Filled and emptied by the design view as it is made and destroyed: UI thread only.
inline constinit ServiceSlot<IMainDesignView*> g_mainDesignView{"design view of the main frame"};
