#pragma once
// What the element toolkit needs of the design view and the main frame, which are built
// above it: the design view's own selection, set to the range between two markup pointers,
// and the text of one part of the main frame's status bar. Each is registered by its
// owner when it is made; without one, selecting an element or showing a tag path does
// nothing.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"

struct IHTMLDocument2;
struct IMarkupPointer;

class IDesignViewSelection {
 public:
  virtual ~IDesignViewSelection() = default;
  // Makes the view's own selection run from start to end in the document it shows; a
  // document the view does not show is left alone.
  virtual void SelectMarkupRange(IHTMLDocument2* document, IMarkupPointer* start, IMarkupPointer* end) = 0;
};

class IMainFrameStatusBar {
 public:
  virtual ~IMainFrameStatusBar() = default;
  virtual void SetStatusText(int part, LPCWSTR text) = 0;
};

// Filled and emptied by the design view and the main frame as they are made and destroyed:
// UI thread only.
inline constinit ServiceSlot<IDesignViewSelection*> g_designViewSelection{"selection of the design view"};
inline constinit ServiceSlot<IMainFrameStatusBar*> g_mainFrameStatusBar{"status bar of the main frame"};
