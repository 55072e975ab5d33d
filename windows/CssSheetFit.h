#pragma once
// CCssSheetFit: whether the rows of the CSS window can hold a sheet's statements. A sheet
// written from its rows keeps what they hold: rules, @page and @font-face blocks at the top,
// rules inside @media and the keyframes of @keyframes. Anything else (@supports, @layer,
// @container and the like, @keyframes inside @media, rules nested in rules, statements such as
// "@layer a, b;", a closing brace that closes nothing) would be lost or changed, so such a
// sheet is never written from its rows.
//
// Threads: any; it keeps no state.
#include "platform/mfc/String.h"

class CCssSheetFit {
 public:
  // The head of the first statement the rows cannot hold ("@supports", "@media の中の
  // @keyframes", a nested rule's selector), or empty when they hold them all.
  static CString FirstUnheld(const CString& text);
};
