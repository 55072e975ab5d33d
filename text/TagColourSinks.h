#pragma once
// The collectors of coloured ranges that the source view hands to the tag analyser: the
// per-character class map of its colouring analyser, the styled-range list of its rich-text
// view and the colouring job that travels to its colouring thread. The source view
// implements them; the tag analyser and the CSS parser's colour outputs only add to them.
#include "platform/base/Types.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class ITagClassMap {
 public:
  virtual ~ITagClassMap() = default;
  // Inclusive indexes; nothing for a negative or reversed range.
  virtual void MarkLines(int first, int last, LPCWSTR className, LPCWSTR extra) = 0;
};

class ITagStyledRanges {
 public:
  virtual ~ITagStyledRanges() = default;
  // end is exclusive.
  virtual void AddEntry(int start, int end, LPCWSTR className) = 0;
  // Inclusive indexes; nothing for a negative or reversed range; the extra text is unused.
  void AddRange(int first, int last, LPCWSTR className, LPCWSTR extra) {
    (void)extra;
    if (first < 0 || last < 0 || last < first) return;
    AddEntry(first, last + 1, className);
  }
};

class ITagColourJob {
 public:
  virtual ~ITagColourJob() = default;
  virtual CString GetDefaultExtra() const = 0;
  virtual CString GetClassName() const = 0;
  virtual ITagStyledRanges& GetRanges() = 0;
};

// A range of the page's text content whose two ends are expressed relative to the nodes
// that carry an id: for each end, the id number of the node holding it, of the nearest
// preceding sibling with an id, and the offset relative to the chosen node.
struct tag_text_range {
  int start = 0;
  int end = 0;
  int startInside = -1;
  int startBefore = -1;
  int startDelta = 0;
  int endInside = -1;
  int endBefore = -1;
  int endDelta = 0;
};
using tag_text_rangeA = CArray<tag_text_range>;
