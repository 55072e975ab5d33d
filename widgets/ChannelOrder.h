#pragma once
// The working record of a lightness shift: a colour's channels with pointers to them ordered
// smallest, middle, largest. Equal channels keep the order red, green, blue.
#include "widgets/ColorF.h"

class CChannelOrder {
 public:
  explicit CChannelOrder(const CColorF& color);
  CChannelOrder(const CChannelOrder&) = delete;  // the pointers point into this record
  CChannelOrder& operator=(const CChannelOrder&) = delete;

  float& Min() { return *order[0]; }
  float& Mid() { return *order[1]; }
  float& Max() { return *order[2]; }
  CColorF ToColor() const { return CColorF(red, green, blue, alpha); }

  float red;
  float green;
  float blue;
  float* order[3];
  float alpha;
};
