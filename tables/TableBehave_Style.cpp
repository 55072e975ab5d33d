// Contents, attributes and styles of cells and of the whole table.
#include <cstdio>

#include "tables/Grid.h"
#include "tables/TableBehave.h"
#include "tables/TableElementPtr.h"
#include "platform/base/Utf.h"

void CTableBehave::ClearCellContents(int mode) { m_selection.ClearCells(mode); }

void CTableBehave::ClearCellStyle() { m_selection.ClearCellAttributes(); }

// Walks by row and by cell index within the row, not by grid column. A row without cells reports
// -1, as does a missing table, so the loops simply do not run. Row and column spans survive,
// because ClearCellAttributes puts them back.
void CTableBehave::ClearTableStyle() {
  CTableElementPtr walk(m_table);
  const int rows = walk.GetTableRowCount();
  for (int r = 0; r < rows; ++r) {
    const int cells = walk.GetRowCellCount(r);
    for (int c = 0; c < cells; ++c) {
      CElementPtr cell = walk.GetCellAt({r, c});
      if (!cell.IsEmpty()) CTableElementPtr(cell).ClearCellAttributes();
    }
  }
}

void CTableBehave::SetCellTextStyle(LPCWSTR color, LPCWSTR fontSize, LPCWSTR fontFamily, LPCWSTR textAlign,
                                    LPCWSTR verticalAlign, LPCWSTR backgroundColor) {
  CLocElemA list;
  m_selection.GetCellLocations(list);
  list.SetStyle(u"color", color);
  list.SetStyle(u"font-size", fontSize);
  list.SetStyle(u"font-family", fontFamily);
  list.SetStyle(u"text-align", textAlign);
  list.SetStyle(u"vertical-align", verticalAlign);
  list.SetStyle(u"background-color", backgroundColor);
}

// Writes three properties for one side of the selected cells: side 2 gives border-top-style,
// border-top-color and border-top-width, in that order. The flag chooses between edges inside the
// selection and those around it.
void CTableBehave::SetBorder(int side, bool inner, LPCWSTR width, LPCWSTR color, LPCWSTR style,
                             const CGrid& grid) {
  static const char16_t* const kSides[] = {u"", u"left", u"top", u"right", u"bottom"};
  // Sides run from 1 to 4 in the order of kSides, whose entry 0 is only a filler; other numbers
  // change nothing and never reach the array.
  if (side < 1 || side > 4) return;
  CLocElemA list;
  m_selection.GetCellLocations(list);
  const CString base = CString(u"border-") + kSides[side];
  // Values and suffixes are paired by index, so the two lists must keep the same order.
  const LPCWSTR values[] = {style, color, width};
  const char16_t* const suffixes[] = {u"-style", u"-color", u"-width"};
  for (int i = 0; i < 3; ++i) {
    const CString property = base + suffixes[i];
    if (inner)
      list.SetInnerBorder(side, property.GetString(), values[i], grid);
    else
      list.SetOuterBorder(side, property.GetString(), values[i], grid);
  }
}

void CTableBehave::SetCellBorderLeft(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid) {
  SetBorder(1, false, width, color, style, grid);
}

void CTableBehave::SetCellBorderTop(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid) {
  SetBorder(2, false, width, color, style, grid);
}

void CTableBehave::SetCellBorderRight(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid) {
  SetBorder(3, false, width, color, style, grid);
}

void CTableBehave::SetCellBorderBottom(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid) {
  SetBorder(4, false, width, color, style, grid);
}

// The line between two stacked cells is the bottom of one and the top of the other, so both sides
// are set.
void CTableBehave::SetInnerBordersTopBottom(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid) {
  SetBorder(2, true, width, color, style, grid);
  SetBorder(4, true, width, color, style, grid);
}

void CTableBehave::SetInnerBordersLeftRight(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid) {
  SetBorder(1, true, width, color, style, grid);
  SetBorder(3, true, width, color, style, grid);
}

// The attribute may arrive as a number or as text, so it is converted to a string and its leading
// integer is read: "12px" gives 12. With no table, a failed conversion or no leading number the
// result is 0.
int CTableBehave::GetCellSpacing() const {
  CComQIPtr<IHTMLTable> table(m_table.m_element.p);
  if (!table) return 0;
  VARIANT value;
  VariantInit(&value);
  table->get_cellSpacing(&value);
  VARIANT text;
  VariantInit(&text);
  int result = 0;
  if (SUCCEEDED(VariantChangeType(&text, &value, 0, VT_BSTR)) && text.bstrVal)
    std::sscanf(Utf16ToUtf8(text.bstrVal).c_str(), "%d", &result);
  // Both variants may own a string, and each must be released separately.
  VariantClear(&text);
  VariantClear(&value);
  return result;
}

void CTableBehave::PutCellSpacing(int value) {
  CComQIPtr<IHTMLTable> table(m_table.m_element.p);
  if (!table) return;
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  table->put_cellSpacing(v);
}

// Collapsed borders act as the step below the smallest spacing. From a spacing of 2, a step of 1
// gives 3; from 1, a step of -1 reaches 0, which removes the attribute and collapses the borders.
void CTableBehave::StepCellSpacing(int step) {
  if (m_table.IsEmpty()) return;
  CString collapse;
  m_table.GetInlineStyleValue(u"border-collapse", collapse);
  const bool collapsed = collapse.CompareNoCase(u"collapse") == 0;
  const bool specified = m_table.GetSpecifiedAttribute(u"cellSpacing") != 0;
  const int current = specified ? GetCellSpacing() : 0;
  if (step >= 0) {
    // When collapsed, an old cellSpacing value has no visible effect, so counting starts again
    // from the step itself instead of adding to it.
    PutCellSpacing(collapsed || !specified ? step : current + step);
    m_table.SetStyleValue(u"border-collapse", u"separate");
    return;
  }
  if (collapsed) return;
  if (specified) {
    const int v = current + step;
    if (v > 0) {
      PutCellSpacing(v);
      m_table.SetStyleValue(u"border-collapse", u"separate");
    } else {
      m_table.RemoveAttribute(u"cellSpacing");
      m_table.SetStyleValue(u"border-collapse", u"collapse");
    }
    return;
  }
  // Without a cellSpacing attribute there is no number to lower, so a negative step collapses the
  // borders directly.
  m_table.SetStyleValue(u"border-collapse", u"collapse");
}

void CTableBehave::ClearCellSizeAttributes() {
  CLocElemA list;
  m_selection.GetCellLocations(list);
  list.ClearSizes();
}
