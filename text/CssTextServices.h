#pragma once
// What the text buffer needs of the CSS toolkit, which is built on top of it: splitting a
// value into its top-level tokens and a declaration text into its declarations. The CSS
// toolkit registers its implementation at start-up; without one these questions find
// nothing (no tokens, no declarations).
#include "platform/base/Types.h"

class CStrArray;

class ICssTextServices {
 public:
  virtual ~ICssTextServices() = default;
  // Appends the texts of the top-level tokens of one declaration value: «1px solid #fff»
  // gives «1px», «solid», «#fff».
  virtual void SplitValueTokens(LPCWSTR value, CStrArray& tokens) = 0;
  // Appends the name and the value of every declaration of a declaration text, in order.
  virtual void ParseDeclarations(LPCWSTR text, CStrArray& names, CStrArray& values) = 0;
};

// Registers the services (null removes them); the caller keeps ownership.
void SetCssTextServices(ICssTextServices* services);
ICssTextServices* GetCssTextServices();
