#pragma once
// What the CSS parser's outputs need of the colouring analyser's per-character class map.
// The colouring analyser implements it; tests use their own.
#include "platform/base/Types.h"

class IColourClassMap {
 public:
  virtual ~IColourClassMap() = default;
  // Marks every index from first to last (inclusive) with the class name and extra text.
  virtual void MarkLines(int first, int last, LPCWSTR className, LPCWSTR extra) = 0;
};
