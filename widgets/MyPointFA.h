#pragma once
// An array of float points.
#include "platform/mfc/Array.h"
#include "widgets/MyPointF.h"

class MyPointFA : public CArray<MyPointF> {
 public:
  // Empties the array and appends the points in order.
  void SetPoints(const MyPointF* points, int count);
};
