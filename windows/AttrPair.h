#pragma once
// CAttrPair: one attribute's name and value (the value as text, without quotes), and the
// attribute text that writes it into a start tag. UI thread only, like its users.
#include "platform/mfc/String.h"

class CAttrPair {
 public:
  CAttrPair() = default;
  CAttrPair(const CString& name, const CString& value) : name(name), value(value) {}

  // name="value": between apostrophes when the value holds a double quote and no apostrophe;
  // otherwise between double quotes, with every double quote of the value written &quot;, so
  // that the text always reads back as the same value. A '&' is written &amp;.
  CString Format() const;
  // The value between double quotes, its double quotes written &quot; and its '&' &amp;.
  static CString QuoteValue(const CString& value);
  BOOL HasDoubleQuote() const { return value.Find(u'"') >= 0; }
  BOOL HasApostrophe() const { return value.Find(u'\'') >= 0; }
  BOOL HasQuote() const { return HasDoubleQuote() || HasApostrophe(); }
  // The quote Format puts around the value.
  char16_t QuoteChar() const { return HasDoubleQuote() && !HasApostrophe() ? u'\'' : u'"'; }

  CString name;
  CString value;
};
