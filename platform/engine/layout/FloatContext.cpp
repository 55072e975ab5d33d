/*
 * Answers what room the placed floats leave, and how far down they reach, by scanning the whole
 * list on each query; no order of the list is assumed.
 */
#include "platform/engine/layout/FloatContext.h"

#include <algorithm>
#include <climits>

namespace engine {

void FloatContext::band(int y, int height, int minX, int maxX, int& left, int& right) const {
  left = minX;
  right = maxX;
  // A band of no height still covers one row, so a float starting exactly at y counts: y 10,
  // height 0 gives bottom 11.
  int bottom = y + std::max(height, 1);
  for (const auto& f : floats) {
    if (f.bottom <= y || f.top >= bottom) continue;
    if (f.isLeft) left = std::max(left, f.right);
    else right = std::min(right, f.left);
  }
}

int FloatContext::clearance(Clear clear, int minimum) const {
  int y = minimum;
  for (const auto& f : floats) {
    if (clear == Clear::Both || (clear == Clear::Left && f.isLeft) || (clear == Clear::Right && !f.isLeft))
      y = std::max(y, f.bottom);
  }
  return y;
}

double FloatContext::exactClearance(Clear clear, double minimum) const {
  double y = minimum;
  for (const auto& f : floats) {
    if (clear == Clear::Both || (clear == Clear::Left && f.isLeft) || (clear == Clear::Right && !f.isLeft))
      y = std::max(y, f.exactBottom);
  }
  return y;
}

int FloatContext::nextBottom(int y) const {
  int best = INT_MAX;
  for (const auto& f : floats)
    if (f.bottom > y) best = std::min(best, f.bottom);
  return best == INT_MAX ? y : best;
}

int FloatContext::lowestBottom() const {
  int y = INT_MIN;
  // Stays INT_MIN when there are no floats, so compare the result before doing arithmetic with it.
  for (const auto& f : floats) y = std::max(y, f.bottom);
  return y;
}

}  // namespace engine
