#pragma once
// What the text buffer needs to collect the colours the page in the design view uses: the
// colour texts of its elements' attributes and styles and of its style sheets' declarations.
// The main frame registers its implementation when it is made, with its own views, and takes
// it away when it goes; without one there is no page to collect from.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"

class CHtmlStr;
class CStrArray;

class IDocumentColorSource {
 public:
  virtual ~IDocumentColorSource() = default;
  // FALSE when the design view has no html element. Otherwise appends the colour texts
  // of the page's elements, walking from the html element, then those found in the
  // declarations of the page's style sheets (reloaded first), recognised with the colour
  // names that `names` holds.
  virtual BOOL CollectPageColors(const CHtmlStr& names, CStrArray& colors) = 0;
};

// Filled and emptied by the main frame on the UI thread; read by the colour dialogs on the UI
// thread. The source reads the design view's page: UI thread only.
inline constinit ServiceSlot<IDocumentColorSource*> g_documentColorSource{"document colour source"};
