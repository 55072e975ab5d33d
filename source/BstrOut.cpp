#include "source/BstrOut.h"

CBstrOut::~CBstrOut() {
  // The text up to its first NUL; a null BSTR gives "".
  *m_target = CString(m_bstr ? m_bstr : u"");
  SysFreeString(m_bstr);
}
