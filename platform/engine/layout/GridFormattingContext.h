#pragma once
// Grid containers (CSS Grid Layout Module Level 1): items placed in their cells by
// line number and span (§8.3 Line-based Placement), the implicit grid grown to hold
// them (§7.5), column and then row tracks sized (§11.1 Grid Sizing Algorithm), the
// tracks aligned in the container (§10.5), and items stretched to fill their cells or
// aligned in them (§10.3, §10.4). Private to the layout.
#include "platform/engine/layout/LayoutBox.h"

namespace engine {

class LayoutPass;

class GridFormattingContext {
 public:
  explicit GridFormattingContext(LayoutPass& pass) : m_pass(pass) {}

  // Places the items inside b's content box; ownHeight is b's definite content
  // height or -1. contentBottom: the bottom of the last row, from b's border-box top.
  // Keeps in b what one fr came to along each axis.
  void layout(LayoutBox* b, int ownHeight, int& contentBottom);

 private:
  LayoutPass& m_pass;
};

}  // namespace engine
