// The texts a cell selection puts on the clipboard: the program's own block format, CF_HTML
// for other programs, the location text and plain text.
#include <cwchar>

#include "tables/CellSelect.h"
#include "tables/Grid.h"
#include "text/HtmlStr.h"
#include "text/MLangConv.h"
#include "platform/base/Utf.h"

namespace {

const char16_t kHeadLines[] =
    u"Version:0.9\r\n"
    u"StartHTML:000000000\r\n"
    u"EndHTML:000000000\r\n"
    u"StartFragment:000000000\r\n"
    u"EndFragment:000000000\r\n"
    u"StartSelection:000000000\r\n"
    u"EndSelection:000000000\r\n";
const char16_t kDoctype[] = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n";
const char16_t kBefore[] =
    u"<HTML><HEAD><TITLE></TITLE></HEAD><BODY><TABLE><TBODY><TR>\r\n<!--StartFragment-->";
const char16_t kAfter[] = u"<!--EndFragment-->\r\n</TR></TBODY></TABLE></BODY></HTML>";

// Splits the header into its seven lines (each with its CR LF).
void HeaderLines(CString lines[7]) {
  CString head(kHeadLines);
  int start = 0;
  for (int i = 0; i < 7; ++i) {
    const int end = head.Find(u"\r\n", start) + 2;
    lines[i] = head.Mid(start, end - start);
    start = end;
  }
}

}  // namespace

void CCellSelComb::EncodeUtf8(const CString& text, CByteArray& bytes) {
  CMLangConv conv;
  bytes.RemoveAll();
  if (conv.EncodeToCharset(text, u"utf-8", bytes)) return;
  // Without the character-set service UTF-8 is still known.
  bytes.RemoveAll();
  for (char c : Utf16ToUtf8(text.str())) bytes.Add(static_cast<BYTE>(c));
}

void CCellSelComb::SetHeaderNumber(CString& line, int number) {
  CString digits;
  digits.Format(u"%d", number);
  const int end = line.GetLength() - 2;  // before the closing CR LF
  const int d = digits.GetLength();
  if (end - d < 0) return;
  line = line.Left(end - d) + digits + line.Mid(end);
}

void CCellSelComb::MakeCfHtml(const CString& fragment, CString& text) {
  CString lines[7];
  HeaderLines(lines);
  CByteArray bytes;
  EncodeUtf8(fragment, bytes);
  const int n = static_cast<int>(bytes.GetSize());
  int headLength = 0;
  for (const CString& line : lines) headLength += line.GetLength();
  const int startHtml = headLength;
  const int startFragment = startHtml + CString(kDoctype).GetLength() + CString(kBefore).GetLength();
  const int endFragment = startFragment + n;
  const int endHtml = endFragment + CString(kAfter).GetLength();
  SetHeaderNumber(lines[1], startHtml);
  SetHeaderNumber(lines[2], endHtml);
  SetHeaderNumber(lines[3], startFragment);
  SetHeaderNumber(lines[4], endFragment);
  SetHeaderNumber(lines[5], startFragment);
  SetHeaderNumber(lines[6], endFragment);
  text.Empty();
  for (const CString& line : lines) text += line;
  text += kDoctype;
  text += kBefore;
  text += fragment;
  text += kAfter;
}

void CCellSelComb::GetHtmlClipText(CString& text) const {
  CLocElemA list;
  GetCellLocations(list);
  // The cells go as the engine writes them: line breaks inside PRE or TEXTAREA content, and
  // those that separate words, are part of what was copied.
  CHtmlStr html;
  CString fragment;
  list.GetOuterHtml(fragment);
  html.SetText(fragment.GetString());
  html.AbsolutizeTagLinks();
  MakeCfHtml(html.GetText(), text);
}

void CCellSelComb::GetCellBlockHtml(CString& html) const {
  CLocElemA list;
  GetCellLocations(list);
  if (list.IsEmpty()) return;
  RECT bounds;
  list.GetBounds(bounds);
  for (LONG r = bounds.top; r <= bounds.bottom; ++r) {
    // One TR per row, so that other programs keep the rows apart; the frame opens the first
    // row and closes the last.
    if (r > bounds.top) html += u"</TR>\r\n<TR>";
    for (LONG c = bounds.left; c <= bounds.right; ++c) {
      CLocElem cell;
      if (list.FindAt({static_cast<int>(r), static_cast<int>(c)}, &cell)) {
        CString outer;
        cell.GetOuterHtml(outer);
        html += outer;
      } else {
        html += u"<td></td>";
      }
    }
  }
}

void CCellSelComb::GetCellBlockClipText(CString& text) const {
  CString fragment;
  GetCellBlockHtml(fragment);
  MakeCfHtml(fragment, text);
}

void CCellSelComb::GetCellLocationText(CString& text, const CElementPtr& referenceCell) const {
  text.Empty();
  if (referenceCell.IsEmpty()) return;
  CGrid grid;
  grid.Build(referenceCell);
  if (grid.table.IsEmpty()) return;
  int failed = 0;
  const CRowCol head = grid.GetGridPosition(referenceCell, &failed);
  if (!failed) text.AppendFormat(u"<%d,%d>", head.row, head.col);
  CLocElemA list;
  GetCellLocations(list);
  text.AppendFormat(u"{%d}", static_cast<int>(list.GetSize()));
  RECT bounds{0, 0, 0, 0};
  list.GetGridBounds(bounds);
  text.AppendFormat(u"[%d,%d,%d,%d]", static_cast<int>(bounds.left), static_cast<int>(bounds.top),
                    static_cast<int>(bounds.right), static_cast<int>(bounds.bottom));
  CString pieces;
  list.GetGridListText(pieces, grid);
  text += pieces;
}

void CCellSelComb::GetCellListText(CString& text) const {
  CLocElemA list;
  GetCellLocations(list);
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    // Tabs between the cells of a row and line breaks between rows, as spreadsheets expect.
    if (i > 0) text += list[i].row != list[i - 1].row ? u"\r\n" : u"\t";
    CString piece;
    list[i].GetInnerText(piece);
    text += piece;
  }
}
