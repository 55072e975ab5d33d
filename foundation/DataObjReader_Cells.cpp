// Decoding a table-cell selection: the cells' HTML and the cell-location text.
#include <string_view>

#include "foundation/DataObjReader.h"
#include "text/Blanks.h"
#include "text/HtmlStr.h"
#include "text/PointArray.h"
#include "text/TagAnal.h"

namespace {

bool IsBlank(char16_t ch) { return IsBlankFor(ch, kBlankOfScanf); }

// Reads the text as scanf reads it with a pattern of literal characters and "%d" fields:
// blanks in the pattern skip blanks, "%d" skips blanks and reads an optionally signed decimal
// number. Answers how many numbers were read before the first mismatch.
int ScanInts(std::u16string_view text, std::string_view pattern, int* out) {
  size_t at = 0;
  int read = 0;
  for (size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == '%' && p + 1 < pattern.size() && pattern[p + 1] == 'd') {
      ++p;
      while (at < text.size() && IsBlank(text[at])) ++at;
      size_t digitsAt = at;
      bool negative = false;
      if (digitsAt < text.size() && (text[digitsAt] == u'-' || text[digitsAt] == u'+')) {
        negative = text[digitsAt] == u'-';
        ++digitsAt;
      }
      long long value = 0;
      size_t end = digitsAt;
      while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') {
        if (value < 0x7FFFFFFF) value = value * 10 + (text[end] - u'0');
        ++end;
      }
      if (end == digitsAt) return read;
      if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
      out[read++] = static_cast<int>(negative ? -value : value);
      at = end;
    } else if (IsBlank(static_cast<char16_t>(pattern[p]))) {
      while (at < text.size() && IsBlank(text[at])) ++at;
    } else {
      if (at >= text.size() || text[at] != static_cast<char16_t>(pattern[p])) return read;
      ++at;
    }
  }
  return read;
}

CString Utf8Text(const CByteArray& bytes) {
  CString text;
  CDataObjReader::DecodeUtf8(bytes.GetData(), static_cast<SIZE_T>(bytes.GetSize()), text);
  // The writer's trailing zero bytes are no part of the text.
  const int zero = text.Find(u'\0');
  return zero >= 0 ? text.Left(zero) : text;
}

}  // namespace

void CDataObjReader::GetTableCells(CStringArray& cellTexts, CPoint& position, CPointArray& firstPairs,
                                   CPointArray& secondPairs, CRect& rectangle, int& count) {
  if (!HasTableInformation2()) return;
  CByteArray bytes;
  ReadBytes(m_cfTableInformation2, bytes);
  CHtmlStr clip(Utf8Text(bytes));
  CString fragment;
  clip.GetClipboardFragment(fragment);
  CHtmlStr relative(fragment);
  relative.RelativizeTagLinks();

  CByteArray locationBytes;
  ReadBytes(m_cfCellLocation, locationBytes);
  const CString location = Utf8Text(locationBytes);

  SplitCellHtml(relative.GetText(), cellTexts);
  ParseCellLocation(location, position, count, rectangle, firstPairs, secondPairs);
}

void CDataObjReader::SplitCellHtml(LPCWSTR fragment, CStringArray& cellTexts) {
  CTagAnal analysis;
  analysis.Analyze(fragment ? fragment : u"");
  const CString& text = analysis.GetText();
  for (INT_PTR i = 0; i < analysis.Root().children.GetSize(); ++i) {
    const CTagAnal::CFinder* node = analysis.Root().children[i].Get();
    if (!node || node->elem.first < 0 || node->elem.last < node->elem.first) continue;
    cellTexts.Add(text.Mid(node->elem.first, node->elem.last - node->elem.first + 1));
  }
}

void CDataObjReader::ParseCellLocation(LPCWSTR text, CPoint& position, int& count, CRect& rectangle,
                                       CPointArray& firstPairs, CPointArray& secondPairs) {
  const std::u16string_view all(text ? text : u"");
  const size_t openBrace = all.find(u'{');
  const size_t closeBrace = openBrace == std::u16string_view::npos ? openBrace : all.find(u'}', openBrace);
  const size_t openBracket = all.find(u'[');
  const size_t closeBracket = openBracket == std::u16string_view::npos ? openBracket : all.find(u']', openBracket);

  // Fields that are not read keep -1, as a scan into preset fields leaves them. A part whose
  // delimiters are missing is not read at all: without "{" there is no position either.
  constexpr size_t npos = std::u16string_view::npos;
  int pos[2] = {-1, -1};
  if (openBrace != npos) ScanInts(all.substr(0, openBrace), "<%d,%d>", pos);
  position = CPoint(pos[0], pos[1]);

  count = -1;
  if (closeBrace != npos) ScanInts(all.substr(openBrace, closeBrace - openBrace + 1), "{%d}", &count);

  int rect[4] = {-1, -1, -1, -1};
  if (closeBracket != npos) ScanInts(all.substr(openBracket, closeBracket - openBracket + 1), "[%d,%d,%d,%d]", rect);
  rectangle = CRect(rect[0], rect[1], rect[2], rect[3]);

  if (closeBracket != std::u16string_view::npos) {
    const CString rest(all.substr(closeBracket + 1));
    ParseCellList(rest, firstPairs, secondPairs);
  }
}

void CDataObjReader::ParseCellList(LPCWSTR text, CPointArray& firstPairs, CPointArray& secondPairs) {
  const std::u16string_view all(text ? text : u"");
  size_t from = 0;
  for (;;) {
    const size_t open = all.find(u'(', from);
    if (open == std::u16string_view::npos) break;
    const size_t close = all.find(u')', open);
    int values[4] = {0, 0, 0, 0};
    ScanInts(all.substr(open, close == std::u16string_view::npos ? std::u16string_view::npos : close - open + 1),
             "(%d,%d,%d,%d)", values);
    firstPairs.Add(CPoint(values[0], values[1]));
    secondPairs.Add(CPoint(values[2], values[3]));
    if (close == std::u16string_view::npos) break;
    from = close;
  }
}
