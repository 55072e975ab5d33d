#pragma once
// IAtRuleRows: what the at-rule dialog needs of the rule list that owns it: its selected rows,
// the setter of a cell that the list's history records, and the mark that closes one undo step.
// Kept apart from the dialog so that the list's header stays light. UI thread only.
#include "platform/mfc/String.h"

class IAtRuleRows {
 public:
  virtual ~IAtRuleRows() = default;
  // The next selected row after `row` (-1: from the top); -1 when there is none.
  virtual int GetNextSelectedRow(int row) const = 0;
  virtual void SetAtRuleText(int row, const CString& text) = 0;
  // Ends the history's current group, so that what follows is an undo step of its own.
  virtual void MarkGroupEnd() = 0;
};
