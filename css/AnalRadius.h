#pragma once
// CAnalRadius: a border-radius value read into the horizontal and the vertical radius of each
// corner, and written back with one corner's radius replaced by the placeholder "~~wild~~",
// which the border panel then replaces by the slider's value.
//
// Corners are held in CSS order: top-left, top-right, bottom-right, bottom-left. A corner
// code (Corner) is the border panel's choice; any other code reads and writes the top-left
// corner.
#include "platform/base/Types.h"
#include "platform/mfc/String.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

class CAnalRadius {
 public:
  enum Corner { kAllCorners = 1, kTopLeft = 2, kTopRight = 4, kBottomRight = 6, kBottomLeft = 8 };

  CAnalRadius() = default;
  ~CAnalRadius() = default;

  // Sets the text and reads it; an empty value reads as "0px" for every radius.
  void SetValue(LPCWSTR value);

  CString GetHorizontalCorner(int corner) const;
  CString GetVerticalCorner(int corner) const;
  void SetHorizontalCorner(int corner, LPCWSTR text);
  void SetVerticalCorner(int corner, LPCWSTR text);

  // The full four-and-four form ("a b c d/e f g h"), with "~~wild~~" in the entries the
  // corner code names, in the horizontal radii (flag true) or in the vertical ones.
  CString BuildWithPlaceholder(int corner, BOOL horizontal) const;
  CString Build() const;

 private:
  static void ReadPart(const CString& part, CStrArray& values);
  static void ExpandToCorners(const CStrArray& values, CStrArray& corners);
  static void SetCorner(CStrArray& corners, int corner, LPCWSTR text);
  static CString CornerAt(const CStrArray& corners, int corner);

  CHtmlStr m_text;
  CStrArray m_horizontalValues;
  CStrArray m_verticalValues;
  CStrArray m_horizontalCorners;
  CStrArray m_verticalCorners;
};
