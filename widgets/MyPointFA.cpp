/*
 * Replaces an array's points with copies of points stored outside it.
 */
#include "widgets/MyPointFA.h"

void MyPointFA::SetPoints(const MyPointF* points, int count) {
  RemoveAll();
  for (int i = 0; i < count; ++i) Add(points[i]);
}
