#pragma once
// The floats placed in one block formatting context (CSS 2.1 §9.5 Floats), in the
// coordinates of the context root's border box. Private to the layout.
#include <vector>

#include "platform/engine/style/BoxStyle.h"

namespace engine {

struct FloatContext {
  struct Placed {
    int left, top, right, bottom;
    bool isLeft;
    double exactBottom;  // the bottom of the margin box with its fractions
  };
  std::vector<Placed> floats;
  // The free span of [minX, maxX) beside the floats along [y, y + height).
  void band(int y, int height, int minX, int maxX, int& left, int& right) const;
  // The bottom of the floats a clearance must pass (CSS 2.1 §9.5.2); minimum when there are none.
  int clearance(Clear clear, int minimum) const;
  // The same with the fractions of the floats' heights and margins.
  double exactClearance(Clear clear, double minimum) const;
  // The lowest bottom of a float below y; y itself when none reaches below it.
  int nextBottom(int y) const;
  int lowestBottom() const;
};

}  // namespace engine
