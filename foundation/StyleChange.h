#pragma once
// StyleChange: one style edit a panel asks of the page: a CSS property, its new value and the
// element it goes on. Without a target element the change goes over the design view's
// selection, inline (the selected text) or on the blocks the selection covers.
//
// Threads: UI thread only.
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/String.h"

struct StyleChange {
  enum class Reach {
    Inline,  // the selected text, wrapped where it must be
    Block,   // the selected element, or the elements the selection covers
  };
  CString property;
  CString value;
  CComPtr<IHTMLElement> target;  // null: the design view's selection
  Reach reach = Reach::Block;
  // One of a run of changes (a slider dragged): the panel's hide takes the run's one undo
  // step. Otherwise the change is an undo step of its own.
  bool live = false;
};

// Where a panel hands the style change its user chose; given to the panel when it is made.
class IStyleChangeSink {
 public:
  virtual ~IStyleChangeSink() = default;
  virtual void ApplyStyleChange(const StyleChange& change) = 0;
};
