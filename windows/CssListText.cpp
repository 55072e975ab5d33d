#include "windows/CssListText.h"

#include "platform/mfc/ListCtrl.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "text/TagAnal.h"

namespace {

constexpr const char16_t* kCellNames[kCssColumns] = {u"sel", u"rule", u"href", u"num", u"each_num", u"comment", u"at"};

bool StartsWithNoCase(const CString& text, const char16_t* prefix) {
  const int n = static_cast<int>(std::char_traits<char16_t>::length(prefix));
  return text.GetLength() >= n && text.Left(n).CompareNoCase(prefix) == 0;
}

CString Trimmed(const CString& text) {
  CHtmlStr s(text);
  s.TrimBlanksAndNbsp();
  return s.GetText();
}

CString Escaped(const CString& text) {
  CHtmlStr s(text);
  s.EscapeHtmlInPlace();
  return s.GetText();
}

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }
bool IsCssBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\f' || IsLineBreak(c); }

// Appends a statement's (or a block's closing) text on a line of its own: a line break goes
// first unless the text has one or the text so far ends with one.
void AppendOnNewLine(CString& out, const CString& text) {
  const bool lineEnded = out.IsEmpty() || IsLineBreak(out[out.GetLength() - 1]);
  if (!lineEnded && (text.IsEmpty() || !IsLineBreak(text[0]))) out += u"\n";
  out += text;
}

// A block at-rule whose rows are written inside one pair of braces after its header.
bool IsBlockKind(CCssListText::RowKind kind) {
  return kind == CCssListText::kMediaRow || kind == CCssListText::kKeyframesRow;
}

}  // namespace

CCssListText::RowKind CCssListText::KindOf(const CString& at) {
  const CString t = Trimmed(at);
  if (StartsWithNoCase(t, u"@media")) return kMediaRow;
  if (StartsWithNoCase(t, u"@page")) return kPageRow;
  if (StartsWithNoCase(t, u"@font-face")) return kFontFaceRow;
  if (t.IsEmpty()) return kPlainRule;
  // The rows of an @keyframes rule are its keyframe blocks, like the rules of an @media block;
  // vendor-prefixed forms ("@-webkit-keyframes") are the same rule.
  const int dash = t.GetLength() > 2 && t[1] == u'-' ? t.Find(u'-', 2) : -1;
  const CString unprefixed = dash > 0 ? u"@" + t.Mid(dash + 1) : t;
  if (StartsWithNoCase(unprefixed, u"@keyframes")) return kKeyframesRow;
  return kOtherAtRule;
}

CssRow CCssListText::ReadRow(CListCtrl& list, int row) {
  CssRow cells;
  for (int c = 0; c < kCssColumns; ++c) cells[c] = list.GetItemText(row, c);
  return cells;
}

namespace {

std::vector<CssRow> ReadRows(CListCtrl& list, const CArray<int>& rows) {
  std::vector<CssRow> out;
  out.reserve(static_cast<size_t>(rows.GetSize()));
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) out.push_back(CCssListText::ReadRow(list, rows[i]));
  return out;
}

}  // namespace

void CCssListText::RowsToXml(CListCtrl& list, const CArray<int>& rows, LPCWSTR prefix, CString& out) const {
  RowsToXml(ReadRows(list, rows), prefix, out);
}

void CCssListText::RowsToCss(CListCtrl& list, const CArray<int>& rows, CString& out) const {
  RowsToCss(ReadRows(list, rows), out);
}

void CCssListText::RowsToXml(const std::vector<CssRow>& rows, LPCWSTR prefix, CString& out) {
  out = u"<!doctype xml><xml><prefix>";
  out += prefix ? prefix : u"";
  out += u"</prefix><contents>";
  for (const CssRow& row : rows) {
    out += u"<row>";
    for (int c = 0; c < kCssColumns; ++c) {
      out += u"<";
      out += kCellNames[c];
      out += u">";
      out += Escaped(row[c]);
      out += u"</";
      out += kCellNames[c];
      out += u">";
    }
    out += u"</row>";
  }
  out += u"</contents></xml>";
}

void CCssListText::RowsToCss(const std::vector<CssRow>& rows, CString& out) {
  out.Empty();
  size_t i = 0;
  while (i < rows.size()) {
    const CssRow& row = rows[i];
    const RowKind kind = KindOf(row[kColAt]);
    if (IsBlockKind(kind)) {
      // One block holds the run of rows under the same header: a row under another condition
      // opens a block of its own rather than landing under the first row's condition.
      const CString header = Trimmed(row[kColAt]);
      AppendOnNewLine(out, row[kColAt]);
      out += u"{";
      while (i < rows.size() && KindOf(rows[i][kColAt]) == kind && Trimmed(rows[i][kColAt]) == header) {
        const CssRow& inner = rows[i];
        AppendOnNewLine(out, inner[kColSel]);
        out += u"{" + inner[kColRule] + u"}" + inner[kColComment];
        ++i;
      }
      out += u"}";
      // A block ends its line.
      if (i >= rows.size()) out += u"\n";
      continue;
    }
    if (kind == kOtherAtRule) {
      AppendOnNewLine(out, row[kColAt]);
      out += row[kColSel] + row[kColRule] + row[kColComment];
    } else if (kind == kPageRow || kind == kFontFaceRow) {
      AppendOnNewLine(out, row[kColAt]);
      out += row[kColSel] + u"{" + row[kColRule] + u"}" + row[kColComment];
    } else {
      AppendOnNewLine(out, row[kColSel]);
      out += u"{" + row[kColRule] + u"}" + row[kColComment];
    }
    ++i;
  }
}

CString CCssListText::TipLines(const CString& text) {
  CString lines;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t ch = text[i];
    if (ch == u'\r') {
      lines += u'\n';
      if (i + 1 < text.GetLength() && text[i + 1] == u'\n') ++i;
    } else if (ch == u'\t') {
      lines += u"    ";
    } else {
      lines += ch;
    }
  }
  return lines;
}

CString CCssListText::HeadCell(const CString& text) {
  int lineStart = 0;
  for (int i = 0; i < text.GetLength() && IsCssBlank(text[i]); ++i)
    if (IsLineBreak(text[i])) lineStart = i + 1;
  return text.Mid(lineStart);
}

CString CCssListText::InBlanksOf(const CString& cell, const CString& text) {
  int lead = 0, trail = cell.GetLength();
  while (lead < trail && IsCssBlank(cell[lead])) ++lead;
  while (trail > lead && IsCssBlank(cell[trail - 1])) --trail;
  return cell.Left(lead) + text + cell.Mid(trail);
}

CString CCssListText::BlockToRule(const CString& block) {
  const int open = block.Find(u'{');
  const int from = open >= 0 ? open + 1 : 1;
  // A block the sheet never closed runs to the end of the text: its last character is a
  // declaration's, not a brace.
  const int length = block.GetLength();
  const int to = length > 0 && block[length - 1] == u'}' ? length - 1 : length;
  return to > from ? block.Mid(from, to - from) : CString();
}

int CCssListText::XmlToCells(LPCWSTR xml, CStrArray& cells) const {
  if (!xml || !*xml) return 0;
  CTagAnal2 anal;
  anal.AnalyzeText(xml, 1);
  CTagAnal::CFinder* top = anal.GetFirstElementNode();
  if (!top) return 0;
  CTagAnal::fpRefAr contents;
  top->CollectChildrenNamed(u"contents", contents);
  if (contents.GetSize() != 1) return 0;
  CTagAnal::CFinder* list = contents[0];
  CStrArray found;
  for (INT_PTR i = 0; i < list->ChildCount(); ++i) {
    CTagAnal::CFinder* row = list->ChildAt(i);
    if (row->ChildCount() != kCssColumns) return 0;
    for (INT_PTR c = 0; c < kCssColumns; ++c) found.Add(row->ChildAt(c)->GetTextContent());
  }
  for (INT_PTR i = 0; i < found.GetSize(); ++i) cells.Add(found[i]);
  return static_cast<int>(list->ChildCount());
}
