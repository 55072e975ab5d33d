/*
 * Splits a border-radius text at the slash into horizontal and vertical radii, spreads the values
 * of each side over the four corners, and joins them again. SetValue has to run first: it fills
 * the two corner lists that the getters, the setters and both build methods share. Until then the
 * lists are empty, the getters return empty strings and the setters change nothing.
 */
#include "css/AnalRadius.h"

namespace {

const char16_t kPlaceholder[] = u"~~wild~~";
const char16_t kBlanks[] = u" \t\r\n\u00a0";

// The entry a corner code reads: top-left for "all corners" and for unknown codes.
int CornerIndex(int corner) {
  switch (corner) {
    case CAnalRadius::kTopRight: return 1;
    case CAnalRadius::kBottomRight: return 2;
    case CAnalRadius::kBottomLeft: return 3;
    default: return 0;
  }
}

}  // namespace

void CAnalRadius::SetValue(LPCWSTR value) {
  m_text.SetText(value);
  m_text.TrimAllBlanks();
  m_horizontalValues.RemoveAll();
  m_verticalValues.RemoveAll();

  CString horizontal(u"0px");
  CString vertical(u"0px");
  if (m_text.GetLength() > 0) {
    CStrArray parts;
    m_text.SplitAtRunsOf(u"/", parts);
    horizontal = parts.GetSize() > 0 ? parts[0] : CString();
    // One part: the vertical radii are the horizontal ones; a third part is ignored.
    vertical = parts.GetSize() > 1 ? parts[1] : horizontal;
  }
  ReadPart(horizontal, m_horizontalValues);
  ReadPart(vertical, m_verticalValues);
  // For "10px 20px/5px" the horizontal corners become 10px 20px 10px 20px and the vertical ones
  // 5px four times.
  ExpandToCorners(m_horizontalValues, m_horizontalCorners);
  ExpandToCorners(m_verticalValues, m_verticalCorners);
}

void CAnalRadius::ReadPart(const CString& part, CStrArray& values) {
  CHtmlStr text(part.GetString());
  text.TrimAllBlanks();
  // A side written as nothing (a value such as "/4px") reads like an empty value.
  if (text.GetLength() == 0) text.SetText(u"0px");
  text.SplitAtRunsOf(kBlanks, values);
}

void CAnalRadius::ExpandToCorners(const CStrArray& values, CStrArray& corners) {
  corners.RemoveAll();
  const INT_PTR n = values.GetSize();
  if (n == 0) {
    for (int i = 0; i < 4; ++i) corners.Add(CString(u"0px"));
  } else if (n == 1) {
    for (int i = 0; i < 4; ++i) corners.Add(values[0]);
  } else if (n == 2) {
    // The first value goes to top-left and bottom-right, the second to the other diagonal.
    corners.Add(values[0]);
    corners.Add(values[1]);
    corners.Add(values[0]);
    corners.Add(values[1]);
  } else if (n == 3) {
    // Bottom-left, the corner left out, takes the value of the opposite top-right: "1px 2px 3px"
    // becomes 1px 2px 3px 2px.
    corners.Add(values[0]);
    corners.Add(values[1]);
    corners.Add(values[2]);
    corners.Add(values[1]);
  } else {
    // Four values need no expansion; more than four are kept, and a rebuild writes them all.
    corners.Copy(values);
  }
}

CString CAnalRadius::CornerAt(const CStrArray& corners, int corner) {
  const int index = CornerIndex(corner);
  return index < corners.GetSize() ? corners[index] : CString();
}

void CAnalRadius::SetCorner(CStrArray& corners, int corner, LPCWSTR text) {
  // The writes below index up to entry 3, so a list that SetValue has not filled yet must be left
  // alone.
  if (corners.GetSize() < 4) return;
  if (corner == kAllCorners) {
    for (int i = 0; i < 4; ++i) corners[i] = text;
  } else {
    corners[CornerIndex(corner)] = text;
  }
}

CString CAnalRadius::GetHorizontalCorner(int corner) const { return CornerAt(m_horizontalCorners, corner); }
CString CAnalRadius::GetVerticalCorner(int corner) const { return CornerAt(m_verticalCorners, corner); }
void CAnalRadius::SetHorizontalCorner(int corner, LPCWSTR text) { SetCorner(m_horizontalCorners, corner, text); }
void CAnalRadius::SetVerticalCorner(int corner, LPCWSTR text) { SetCorner(m_verticalCorners, corner, text); }

CString CAnalRadius::BuildWithPlaceholder(int corner, BOOL horizontal) const {
  // Copies take the placeholder, so the stored radii stay as they are. With "5px" read, the
  // top-right code and the flag true, the result is "5px ~~wild~~ 5px 5px/5px 5px 5px 5px".
  CStrArray h(m_horizontalCorners);
  CStrArray v(m_verticalCorners);
  SetCorner(horizontal ? h : v, corner, kPlaceholder);
  return h.Join(u" ") + u"/" + v.Join(u" ");
}

CString CAnalRadius::Build() const {
  return m_horizontalCorners.Join(u" ") + u"/" + m_verticalCorners.Join(u" ");
}
