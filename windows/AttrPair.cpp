#include "windows/AttrPair.h"

namespace {

// A value as start-tag text: the box it goes into is read back with its character references
// decoded, so a '&' of the value is written &amp; ("&lt;" in a title stays "&lt;").
CString EscapeAmpersands(const CString& value) {
  CString escaped = value;
  escaped.Replace(u"&", u"&amp;");
  return escaped;
}

}  // namespace

CString CAttrPair::QuoteValue(const CString& value) {
  CString escaped = EscapeAmpersands(value);
  escaped.Replace(u"\"", u"&quot;");
  return u"\"" + escaped + u"\"";
}

CString CAttrPair::Format() const {
  if (QuoteChar() == u'\'') return name + u"='" + EscapeAmpersands(value) + u"'";
  return name + u"=" + QuoteValue(value);
}
