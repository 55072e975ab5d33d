#include "windows/AttrPair.h"

CString CAttrPair::QuoteValue(const CString& value) {
  CString escaped = value;
  escaped.Replace(u"\"", u"&quot;");
  return u"\"" + escaped + u"\"";
}

CString CAttrPair::Format() const {
  if (QuoteChar() == u'\'') return name + u"='" + value + u"'";
  return name + u"=" + QuoteValue(value);
}
