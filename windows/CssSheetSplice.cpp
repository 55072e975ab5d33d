#include "windows/CssSheetSplice.h"

#include <algorithm>

#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {

CString WithLineEnds(const CString& text, const CString& lineEnd) {
  CString out = text;
  out.Replace(u"\r\n", u"\n");
  out.Replace(u'\r', u'\n');
  if (lineEnd != u"\n") out.Replace(u"\n", lineEnd.GetString());
  return out;
}

}  // namespace

CCssSheetSplice::CCssSheetSplice(const CString& text) : m_text(text) {}

CCssSheetSplice::CCssSheetSplice(const CString& text, const CStrArray& statements) : m_text(text) {
  Place(statements);
}

void CCssSheetSplice::Place(const CStrArray& strings) const {
  m_listed = true;
  m_statements.clear();
  int cursor = 0;
  bool placing = true;
  for (INT_PTR k = 0; k + 3 < strings.GetSize(); k += 4) {
    Statement s;
    s.at = CCssListText::HeadCell(strings[k]);
    s.sel = CCssListText::HeadCell(strings[k + 1]);
    const CString& block = strings[k + 2];
    s.rule = CCssListText::BlockToRule(block);
    s.comment = strings[k + 3];
    // The block is the first of its text after the statement before it, right after its
    // selector; one found after anything else (a comment inside the selector) is passed over
    // unplaced. One that is not there at all (it lists without a comment inside it) leaves
    // the statements after it unplaced too: searching on for each would cost the whole rest
    // of a long sheet every time.
    const int found = !placing || block.IsEmpty() ? -1 : m_text.Find(block.GetString(), cursor);
    if (found >= 0) {
      cursor = found + block.GetLength();
      if (found >= s.sel.GetLength() && m_text.Mid(found - s.sel.GetLength(), s.sel.GetLength()) == s.sel) {
        s.block = found;
        s.blockLength = block.GetLength();
      }
    } else if (!block.IsEmpty()) {
      placing = false;
    }
    m_statements.push_back(s);
  }
}

bool CCssSheetSplice::Splice(const std::vector<CssRow>& rows, const CString& lineEnd, CString& out) const {
  out.Empty();
  if (!m_listed) {
    CStrArray strings;
    CHtmlStr(m_text).ListCssStatements(strings);
    Place(strings);
  }
  if (rows.size() != m_statements.size()) return false;
  struct Replacement {
    int from, length;
    CString text;
  };
  std::vector<Replacement> replacements;
  for (size_t i = 0; i < rows.size(); ++i) {
    const CssRow& row = rows[i];
    const Statement& s = m_statements[i];
    if (row[kColAt] != s.at || row[kColComment] != s.comment) return false;
    const bool selEdited = row[kColSel] != s.sel, ruleEdited = row[kColRule] != s.rule;
    if (!selEdited && !ruleEdited) continue;
    if (s.block < 0) return false;
    // A selector is replaced only where the block follows it: an at-rule's block carries its
    // keyword in front instead.
    const CCssListText::RowKind kind = CCssListText::KindOf(s.at);
    if (selEdited && kind != CCssListText::kPlainRule && kind != CCssListText::kMediaRow &&
        kind != CCssListText::kKeyframesRow)
      return false;
    if (selEdited) replacements.push_back({s.block - s.sel.GetLength(), s.sel.GetLength(), row[kColSel]});
    if (ruleEdited) {
      const int open = m_text.Mid(s.block, s.blockLength).Find(u'{');
      if (open < 0) return false;
      // Between the block's outer braces, as the rule cell holds it (an unclosed block runs to
      // its end).
      const int end = s.block + s.blockLength;
      const int from = s.block + open + 1, to = m_text[end - 1] == u'}' ? end - 1 : end;
      replacements.push_back({from, std::max(to - from, 0), row[kColRule]});
    }
  }
  CString text = m_text;
  for (auto r = replacements.rbegin(); r != replacements.rend(); ++r) {
    text.Delete(r->from, r->length);
    text.Insert(r->from, WithLineEnds(r->text, lineEnd).GetString());
  }
  out = text;
  return true;
}
