/*
 * Reads a copied or dragged block of table cells back into a CTableCellBlock. The clipboard route
 * and the data object route differ only in how they fetch the bytes; both then decode two formats
 * with the same functions, one giving the cells' HTML and the other their positions and spans. The
 * decoders add to the block's arrays without emptying them, so a caller should pass a fresh block.
 */
#include "tables/TableClip.h"

#include <algorithm>
#include <cstring>

#include "foundation/DataObjReader.h"
#include "platform/base/Utf.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "text/HtmlStr.h"
#include "text/TagAnal.h"

namespace {

// The clipboard must already be open. The handle stays the clipboard's property, so it is unlocked
// here but not freed.
CString ReadUtf8(UINT format) {
  HANDLE memory = GetClipboardData(format);
  if (!memory) return CString();
  const SIZE_T size = GlobalSize(memory);
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(memory));
  CString text = p ? CTableClip::DecodeUtf8(p, size) : CString();
  GlobalUnlock(memory);
  return text;
}

}  // namespace

bool CTableClip::HasCells() { return IsClipboardFormatAvailable(RegisterClipboardFormatW(kInformation2)) != 0; }

bool CTableClip::GetTableCells(CTableCellBlock& block) {
  if (!OpenClipboard(nullptr)) return false;
  const UINT info2 = RegisterClipboardFormatW(kInformation2);
  const bool present = IsClipboardFormatAvailable(info2) != 0;
  if (present) {
    DecodeCellTexts(ReadUtf8(info2), block.texts);
    // If the location format is absent, the text is empty and the parser leaves reference, count
    // and rect at -1 and adds no positions.
    ParseLocationText(ReadUtf8(RegisterClipboardFormatW(kCellLocation)), block);
  }
  CloseClipboard();
  return present;
}

bool CTableClip::GetTableCells(CDataObjReader& reader, CTableCellBlock& block) {
  if (!reader.HasTableInformation2()) return false;
  auto text = [&](CLIPFORMAT format) {
    CByteArray bytes;
    reader.ReadBytes(format, bytes);
    return DecodeUtf8(bytes.GetData(), static_cast<SIZE_T>(bytes.GetSize()));
  };
  DecodeCellTexts(text(reader.m_cfTableInformation2), block.texts);
  ParseLocationText(text(reader.m_cfCellLocation), block);
  return true;
}

CString CTableClip::DecodeUtf8(const BYTE* bytes, SIZE_T size) {
  SIZE_T n = 0;
  while (n < size && bytes[n]) ++n;  // the stored text ends at its first zero byte
  return CString(Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes), n)).c_str());
}

void CTableClip::DecodeCellTexts(const CString& cfHtml, CStrArray& texts) {
  CHtmlStr html;
  html.SetText(cfHtml.GetString());
  CString fragment;
  html.GetClipboardFragment(fragment);
  CHtmlStr links;
  links.SetText(fragment.GetString());
  // Links are rewritten before the analysis because the ranges found there are offsets into the
  // text; a later change would shift them.
  links.RelativizeTagLinks();
  const CString text = links.GetText();
  CTagAnal2 analyser;
  analyser.AnalyzeText(text.GetString(), 0);
  const CTagAnal::fp_array& children = analyser.Root().children;
  for (INT_PTR i = 0; i < children.GetSize(); ++i) {
    const CTagAnal::CRange& range = children[i]->elem;
    // Elements without a usable range are left out. The last offset is inclusive, so a range of 4
    // to 9 yields 6 characters.
    if (range.first < 0 || range.last < range.first) continue;
    texts.Add(text.Mid(range.first, range.last - range.first + 1));
  }
}

namespace {

// Positions and spans of a location text stay within what a table can hold, so that the
// offsets computed from them cannot overflow.
int Bounded(int value) { return std::clamp(value, -1000000, 1000000); }

}  // namespace

// Reads a text such as "<1,2>{2}[2,1,3,1](1,2,1,1)(1,3,1,1)": reference row 1, column 2; two
// cells; left 2, top 1, right 3, bottom 1; then row, column, row span and column span for each
// cell. A missing or malformed part before the cell list keeps its -1 values.
void CTableClip::ParseLocationText(const CString& text, CTableCellBlock& block) {
  const std::string s = Utf16ToUtf8(text.str());
  const std::size_t open = s.find('{');
  const std::size_t close = s.find('}');
  const std::size_t bracket = s.find('[');
  const std::size_t bracketEnd = s.find(']');
  int a = 0, b = 0, c = 0, d = 0;
  block.reference = {-1, -1};
  if (std::sscanf(s.substr(0, open).c_str(), "<%d,%d>", &a, &b) == 2) block.reference = {Bounded(a), Bounded(b)};
  block.count = -1;
  if (open != std::string::npos && close != std::string::npos && close > open &&
      std::sscanf(s.substr(open, close - open + 1).c_str(), "{%d}", &a) == 1)
    block.count = a;
  block.rect = {-1, -1, -1, -1};
  if (bracket != std::string::npos && bracketEnd != std::string::npos && bracketEnd > bracket &&
      std::sscanf(s.substr(bracket, bracketEnd - bracket + 1).c_str(), "[%d,%d,%d,%d]", &a, &b, &c, &d) == 4)
    block.rect = {Bounded(a), Bounded(b), Bounded(c), Bounded(d)};
  // The cell list is looked for only after the closing square bracket; without that bracket no
  // cells are read.
  if (bracketEnd == std::string::npos) return;
  std::size_t pos = bracketEnd + 1;
  for (;;) {
    const std::size_t from = s.find('(', pos);
    if (from == std::string::npos) break;
    const std::size_t to = s.find(')', from);
    if (to == std::string::npos) break;
    // Reset for each group, so that a short one does not inherit numbers from the group before:
    // "(3,4)" gives position 3,4 and span 0,0.
    a = b = c = d = 0;
    std::sscanf(s.substr(from, to - from + 1).c_str(), "(%d,%d,%d,%d)", &a, &b, &c, &d);
    block.positions.Add(CRowCol(Bounded(a), Bounded(b)));
    block.spans.Add(CRowCol(Bounded(c), Bounded(d)));
    pos = to + 1;
  }
}
