#pragma once
// What the declaration enumeration hands its pairs to (the source view's rich-text
// attribute builder implements it).
#include "platform/base/Types.h"

class IDeclarationReceiver {
 public:
  virtual ~IDeclarationReceiver() = default;
  // Property and value exactly as written: the property may end in blanks, the value may
  // begin with them.
  virtual void AddDeclaration(LPCWSTR property, LPCWSTR value) = 0;
};
