#pragma once
// CRangeMark: a design selection saved as character counts from a node outside the part of
// the page that a style or class command rewrites, so that the selection can be found again
// after the elements under it were replaced, split and merged. Lives in the caller's frame
// for one command: saved before the page changes, restored after. UI thread only.
#include "document/DOMNode.h"

class IPageViews;

class CRangeMark {
 public:
  // The node before the range's common ancestor container in document order; empty when
  // nothing precedes it, and the record then holds no position.
  CDOMNode m_anchor;
  // Characters of range text from just after the anchor to the range's start and end.
  int m_startCount = 0;
  int m_endCount = 0;

  void Save(IHTMLDOMRange* range);
  // Places the range's ends by the counts, from the node after the anchor; a record without
  // an anchor leaves the range as it is.
  void Restore(IHTMLDOMRange* range) const;
  // The selection of the design view the views show; without views nothing is saved or put
  // back.
  void SaveDesignSelection(IPageViews* views);
  void RestoreDesignSelection(IPageViews* views) const;
};
