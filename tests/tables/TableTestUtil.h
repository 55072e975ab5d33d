#pragma once
// Pages with tables for the table tests, a picture of a cell grid as text, and the check
// that a table's grid is whole: rectangular, without holes and with every span in one piece.
#include <string>

#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "tables/Grid.h"
#include "tables/LocElemA.h"
#include "tables/TableElementPtr.h"

namespace tabletest {

inline CComPtr<engine::Document> LoadHtml(const std::string& html) {
  CComPtr<engine::Document> doc = engine::Document::Create();
  doc->loadFromString(Utf8ToUtf16(html));
  return doc;
}

inline CElementPtr ById(engine::Document* doc, const char16_t* id) {
  CElementPtr result;
  CComBSTR key(id);
  static_cast<IHTMLDocument2*>(doc)->getElementById(key, &result.m_element);
  return result;
}

// The index-th element of the tag in document order.
inline CElementPtr ByTag(engine::Document* doc, const char16_t* tag, int index = 0) {
  CComPtr<IHTMLElementCollection> collection;
  CComBSTR name(tag);
  static_cast<IHTMLDocument2*>(doc)->getElementsByTagName(name, &collection);
  CElementPtr result;
  if (!collection) return result;
  CComPtr<IDispatch> item;
  VARIANT a;
  VariantInit(&a);
  a.vt = VT_I4;
  a.lVal = index;
  collection->item(a, a, &item);
  result = static_cast<IUnknown*>(item.p);
  return result;
}

inline std::string U8(const CString& text) { return Utf16ToUtf8(text.str()); }

inline std::string TextOf(const CElementPtr& element) {
  CString text;
  element.GetInnerText(text);
  std::string s = U8(text);
  return s.empty() ? "_" : s;
}

// Each grid row as the texts of the cells standing at its positions ("_" for an empty cell,
// "." for a hole), separated by blanks; rows separated by " | ".
inline std::string Picture(const CGrid& grid) {
  std::string out;
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    if (r) out += " | ";
    for (int c = 0; c < grid.GetRowLength(r); ++c) {
      if (c) out += " ";
      const CGrid::CEL& e = grid.rows[r][c];
      out += e.elem.IsEmpty() ? "." : TextOf(e.elem);
    }
  }
  return out;
}

inline std::string PictureOf(const CElementPtr& table) {
  CGrid grid;
  grid.Build(table);
  return Picture(grid);
}

// Empty when the table's grid is whole; else what is wrong with it.
inline std::string GridFault(const CElementPtr& table) {
  CGrid grid;
  grid.Build(table);
  const int R = grid.GetRowCount();
  const int width = grid.GetMaxRowLength();
  for (int r = 0; r < R; ++r) {
    if (grid.GetRowLength(r) != width)
      return "row " + std::to_string(r) + " has " + std::to_string(grid.GetRowLength(r)) + " of " +
             std::to_string(width) + " positions: " + Picture(grid);
    for (int c = 0; c < width; ++c) {
      const CGrid::CEL& e = grid.rows[r][c];
      if (e.elem.IsEmpty()) return "hole at " + std::to_string(r) + "," + std::to_string(c);
      if (e.IsCovered()) continue;
      const int rs = e.elem.GetRowSpan() < 1 ? 1 : e.elem.GetRowSpan();
      const int cs = e.elem.GetColSpan();
      if (r + rs > R || c + cs > width)
        return "span of " + std::to_string(r) + "," + std::to_string(c) + " leaves the table: " + Picture(grid);
      for (int i = r; i < r + rs; ++i)
        for (int k = c; k < c + cs; ++k)
          if (!grid.rows[i][k].elem.IsSameObject(e.elem.m_element))
            return "span of " + std::to_string(r) + "," + std::to_string(c) + " overlaps at " +
                   std::to_string(i) + "," + std::to_string(k) + ": " + Picture(grid);
    }
  }
  return "";
}

// The cells of the table with their cell positions, in row-major order.
inline CLocElemA AllCells(const CElementPtr& table) {
  CLocElemA list;
  CElementPtrA rows;
  CTableElementPtr(table).GetTableRows(rows);
  for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
    CElementPtrA cells;
    CTableElementPtr(rows[r]).GetRowCells(cells);
    for (INT_PTR c = 0; c < cells.GetSize(); ++c) list.Add(CLocElem(int(r), int(c), cells[c]));
  }
  return list;
}

}  // namespace tabletest
