#pragma once
// CElemLocLog: the history of locations in the design view, stepped through by the same
// back and forward commands as the source view's caret history while the design view is
// active. The main frame keeps it and hands it to its design view, which records the start of
// its own selection each time it changes; a step back or forward moves the design caret, and
// the selection change that this causes is not recorded again.
//
// Threads: UI thread only (a member of the main frame).
#include "platform/base/Types.h"
#include "platform/mfc/Array.h"
#include "text/ElemLoc.h"

class CElemLocLog : public CArray<CElemLoc> {
 public:
  // Where a step puts the design caret: the design view restores a location range there.
  class CTarget {
   public:
    virtual void RestoreLocRange(const CElemLoc& start, const CElemLoc& end) = 0;

   protected:
    ~CTarget() = default;
  };

  // The design view's side; null until it exists, and then steps move nothing.
  void SetTarget(CTarget* target) { m_target = target; }

  // Records the location at the current place (or skips it once after a step); the index.
  int Record(const CElemLoc& location);
  void Back();
  void Forward();
  // A caret at the location in the design view.
  void GoTo(const CElemLoc& location);

  BOOL CanGoBack() const { return m_index > 0 ? TRUE : FALSE; }
  BOOL CanGoForward() const { return m_index < GetSize() ? TRUE : FALSE; }
  void Clear();

  int GetIndex() const { return m_index; }

 private:
  CTarget* m_target = nullptr;
  int m_index = 0;
  int m_skip = 0;
};
