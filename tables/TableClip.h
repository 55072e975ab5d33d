#pragma once
// The clipboard side of cell blocks: reading back a block that a copy or a drag stored
// through the program's data object. Other programs get tab-separated text and CF_HTML;
// this program reads its own block format and the location text.
#include "tables/CellSelect.h"
#include "text/StrArray.h"

// A cell block as a reader decodes it.
class CDataObjReader;

struct CTableCellBlock {
  CStrArray texts;                      // outer HTML of each copied cell, in order
  CRowCol reference{-1, -1};            // grid position the block is placed by
  CArray<CRowCol, const CRowCol&> positions;  // grid positions of the copied cells
  CArray<CRowCol, const CRowCol&> spans;      // (rowSpan, colSpan) of each copied cell
  RECT rect{-1, -1, -1, -1};            // left, top, right, bottom in grid positions
  int count = -1;
};

class CTableClip {
 public:
  static constexpr const char16_t* kInformation = u"Quorvane_Table_Information";
  static constexpr const char16_t* kInformation2 = u"Quorvane_Table_Information2";
  static constexpr const char16_t* kHtmlFormat = u"HTML Format";
  static constexpr const char16_t* kCellLocation = u"Quorvane_Cell_Location";

  static bool HasCells();
  // Decodes the clipboard's block; false when it holds none.
  static bool GetTableCells(CTableCellBlock& block);
  // The same from dropped data; false when it holds no block.
  static bool GetTableCells(CDataObjReader& reader, CTableCellBlock& block);

  // The reading rules on the stored bytes (each may end in zero bytes).
  static void DecodeCellTexts(const CString& cfHtml, CStrArray& texts);
  static void ParseLocationText(const CString& text, CTableCellBlock& block);
  static CString DecodeUtf8(const BYTE* bytes, SIZE_T size);
};
