#pragma once
// The children of a widget area in drawing and routing order. Removing an owned entry, cutting
// the array short over it or destroying the array deletes its area; the array cannot be
// copied, so no area has two owners.
#include "platform/mfc/Array.h"
#include "widgets/MyAreaPtr.h"

class CMyAreaA : public CArray<CMyAreaPtr> {
 public:
  CMyAreaA() = default;
  CMyAreaA(const CMyAreaA&) = delete;
  CMyAreaA& operator=(const CMyAreaA&) = delete;
  ~CMyAreaA() override;

  void RemoveAt(INT_PTR i, INT_PTR count = 1);
  void RemoveAll() { RemoveAt(0, GetSize()); }
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1);
  // Copying entries would give their areas two owners.
  void Copy(const CArray&) = delete;
  INT_PTR Append(const CArray&) = delete;
};
