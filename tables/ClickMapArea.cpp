/*
 * Converts area coordinates to comma-separated text and back; the values 1 and 2 become "1,2", an
 * empty array empty text.
 */
#include "tables/ClickMapArea.h"

#include "text/IntArray.h"

CString CClickMapArea::FormatCoords(const CIntArray& coords) {
  CString text;
  for (INT_PTR i = 0; i < coords.GetSize(); ++i) text.AppendFormat(i + 1 < coords.GetSize() ? u"%d," : u"%d", coords[i]);
  return text;
}

void CClickMapAreaValues::GetCoords(CIntArray& coords) { coords.ParseList(m_coordsText); }
