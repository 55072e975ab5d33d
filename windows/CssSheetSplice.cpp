#include "windows/CssSheetSplice.h"

#include <algorithm>

#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "css/CssBlockEdit.h"
#include "css/CssCommentScan.h"

namespace {

bool IsBodyBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }
bool IsBodyLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

CString WithLineEnds(const CString& text, const CString& lineEnd) {
  CString out = text;
  out.Replace(u"\r\n", u"\n");
  out.Replace(u'\r', u'\n');
  if (lineEnd != u"\n") out.Replace(u"\n", lineEnd.GetString());
  return out;
}

// The declarations of a rule cell, cut at the semicolons outside quotes and brackets, each
// without the blanks around it; empty ones left out.
std::vector<CString> Declarations(const CString& rule) {
  std::vector<CString> out;
  CString piece;
  char16_t quote = 0;
  int depth = 0;
  auto flush = [&] {
    piece.Trim();
    if (!piece.IsEmpty()) out.push_back(piece);
    piece.Empty();
  };
  for (int i = 0; i < rule.GetLength(); ++i) {
    const char16_t c = rule[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')' && depth > 0) {
      --depth;
    } else if (c == u';' && depth == 0) {
      flush();
      continue;
    }
    piece += c;
  }
  flush();
  return out;
}

// The new inside of a block whose declarations were edited: only the declarations that changed
// where both the block and the cell have some (CCssBlockEdit). Otherwise a one-line rule cell
// goes into a block written one declaration a line as declarations a line each, indented as the block's
// were, between the blanks that opened and closed it; a cell with line breaks is the user's
// own layout. The block's comments stay: those before its first declaration where they
// stood, the others after its last.
CString EditedBody(const CString& old, const CString& rule, const CString& lineEnd) {
  CString edited;
  if (CCssBlockEdit::Edit(old, rule, lineEnd, edited)) return edited;
  // The comments and blanks before the first declaration.
  int head = 0;
  for (;;) {
    while (head < old.GetLength() && IsBodyBlank(old[head])) ++head;
    if (old.Mid(head, 2) != u"/*") break;
    const int close = old.Find(u"*/", head + 2);
    head = close < 0 ? old.GetLength() : close + 2;
  }
  const CString rest = old.Mid(head);
  std::vector<int> places;
  const CString bare = CCssCommentScan::WithoutComments(rest, places);
  const std::vector<CString> later = CCssCommentScan::CommentsOf(rest);
  CString lead = old.Left(head), body, trail;
  int last = bare.GetLength();
  while (last > 0 && IsBodyBlank(bare[last - 1])) --last;
  const bool lined = lead.FindOneOf(u"\r\n") >= 0 || bare.Left(last).FindOneOf(u"\r\n") >= 0;
  if (lined && rule.FindOneOf(u"\r\n") < 0) {
    int first = 0;
    while (first < last && IsBodyBlank(bare[first])) ++first;
    lead += bare.Left(first);
    trail = bare.Mid(last);
    // The indent of the first declaration's line, or where it follows the brace, of the next.
    CString indent;
    const int leadBreak = std::max(lead.ReverseFind(u'\n'), lead.ReverseFind(u'\r'));
    if (leadBreak >= 0) {
      int end = leadBreak + 1;
      while (end < lead.GetLength() && (lead[end] == u' ' || lead[end] == u'\t')) ++end;
      indent = lead.Mid(leadBreak + 1, end - leadBreak - 1);
    } else {
      int lineBreak = first;
      while (lineBreak < last && !IsBodyLineBreak(bare[lineBreak])) ++lineBreak;
      int indentEnd = lineBreak;
      while (indentEnd < last && IsBodyBlank(bare[indentEnd])) ++indentEnd;
      int indentStart = indentEnd;
      while (indentStart > lineBreak && !IsBodyLineBreak(bare[indentStart - 1])) --indentStart;
      indent = bare.Mid(indentStart, indentEnd - indentStart);
    }
    const std::vector<CString> declarations = Declarations(rule);
    for (size_t i = 0; i < declarations.size(); ++i) body += (i ? u";" + lineEnd + indent : CString()) + declarations[i];
    if (!declarations.empty() && last > 0 && bare[last - 1] == u';') body += u";";
    for (const CString& comment : later) body += lineEnd + indent + comment;
  } else {
    // Any other block takes the cell's text as it is, after the comments that opened it.
    if (lead.Find(u"/*") < 0) lead.Empty();
    body = WithLineEnds(rule, lineEnd);
    for (const CString& comment : later)
      if (body.Find(comment.GetString()) < 0) body += u" " + comment;
  }
  return lead + body + trail;
}

// The blanks that indent the line `at` stands on, when only blanks stand before it there.
CString LineIndent(const CString& text, int at) {
  int start = at;
  while (start > 0 && !IsBodyLineBreak(text[start - 1])) --start;
  for (int i = start; i < at; ++i)
    if (text[i] != u' ' && text[i] != u'\t') return CString();
  int end = start;
  while (end < text.GetLength() && (text[end] == u' ' || text[end] == u'\t')) ++end;
  return text.Mid(start, end - start);
}

// Where the text from `at` on starts after the blanks of its line.
int PastIndent(const CString& text, int at) {
  while (at < text.GetLength() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  return at;
}

CString WithoutLeadingBlanks(const CString& text) {
  int i = 0;
  while (i < text.GetLength() && IsBodyBlank(text[i])) ++i;
  return text.Mid(i);
}

bool InBlock(const CString& at) {
  const CCssListText::RowKind kind = CCssListText::KindOf(at);
  return kind == CCssListText::kMediaRow || kind == CCssListText::kKeyframesRow;
}

// The row written as a rule of its own, its block's header left out: the rule goes into a
// block that has it already.
CString RuleText(const CssRow& row, const CString& lineEnd) {
  CssRow rule = row;
  rule[kColAt].Empty();
  CString css;
  CCssListText::RowsToCss(std::vector<CssRow>{rule}, css);
  return WithLineEnds(WithoutLeadingBlanks(css), lineEnd);
}

// Whether the text lists as the rows stand: the same at-rules and comments row for row, and the
// selectors and declarations of the rows `exact` marks.
bool ListsAs(const CString& text, const std::vector<CssRow>& rows, const std::vector<bool>& exact) {
  CStrArray strings;
  CHtmlStr(text).ListCssStatements(strings);
  if (static_cast<size_t>(strings.GetSize()) != rows.size() * 4) return false;
  for (size_t k = 0; k < rows.size(); ++k) {
    const INT_PTR at = static_cast<INT_PTR>(k * 4);
    if (CCssListText::HeadCell(strings[at]) != rows[k][kColAt] || strings[at + 3] != rows[k][kColComment]) return false;
    // The blanks before a selector are the line's indent, which a rule put into a block takes.
    if (exact[k] && (WithoutLeadingBlanks(CCssListText::HeadCell(strings[at + 1])) != WithoutLeadingBlanks(rows[k][kColSel]) ||
                     CCssListText::BlockToRule(strings[at + 2]) != rows[k][kColRule]))
      return false;
  }
  return true;
}

}  // namespace

CCssSheetSplice::CCssSheetSplice(const CString& text) : m_text(text) {}

CCssSheetSplice::CCssSheetSplice(const CString& text, const CStrArray& statements) : m_text(text) {
  Place(statements);
}

void CCssSheetSplice::Place(const CStrArray& strings) const {
  m_listed = true;
  m_statements.clear();
  // The listed blocks are their text without comments: they are found in the text without
  // them, and mapped back.
  std::vector<int> places;
  const CString bare = CCssCommentScan::WithoutComments(m_text, places);
  int cursor = 0;
  for (INT_PTR k = 0; k + 3 < strings.GetSize(); k += 4) {
    Statement s;
    s.at = CCssListText::HeadCell(strings[k]);
    s.sel = CCssListText::HeadCell(strings[k + 1]);
    const CString& block = strings[k + 2];
    s.rule = CCssListText::BlockToRule(block);
    s.comment = strings[k + 3];
    // The block is the first of its text after the statement before it, right after its
    // selector; one found after anything else is passed over unplaced.
    const int found = block.IsEmpty() ? -1 : bare.Find(block.GetString(), cursor);
    const int length = s.sel.GetLength();
    if (found >= 0) {
      cursor = found + block.GetLength();
      // A block listed with another opening inside (a rule nested in it, or a group the rows
      // hold no row for) is not one statement's: it has no place to edit.
      const int open = block.Find(u'{');
      if (open >= 0 && block.Find(u'{', open + 1) < 0 && found >= length && bare.Mid(found - length, length) == s.sel) {
        s.open = places[static_cast<size_t>(found + open)];
        const int lastChar = places[static_cast<size_t>(cursor - 1)];
        s.close = block[block.GetLength() - 1] == u'}' ? lastChar : lastChar + 1;
        const int blockStart = places[static_cast<size_t>(found)];
        const int selStart = length ? places[static_cast<size_t>(found - length)] : blockStart;
        // A selector with a comment inside is not one run of the text.
        if (blockStart - selStart == length) s.selStart = selStart;
      }
    }
    m_statements.push_back(s);
  }
}

bool CCssSheetSplice::RemovalOf(size_t i, int& from, int& end) const {
  const Statement& s = m_statements[i];
  if (s.open < 0 || s.selStart < 0) return false;
  // The statement goes with the blanks and comments after it on its line and the line's end.
  end = std::min(s.close + 1, m_text.GetLength());
  for (;;) {
    while (end < m_text.GetLength() && (m_text[end] == u' ' || m_text[end] == u'\t')) ++end;
    if (m_text.Mid(end, 2) != u"/*") break;
    const int close = m_text.Find(u"*/", end + 2);
    end = close < 0 ? m_text.GetLength() : close + 2;
  }
  auto passLineEnd = [&] {
    if (m_text.Mid(end, 2) == u"\r\n") end += 2;
    else if (end < m_text.GetLength() && IsBodyLineBreak(m_text[end])) ++end;
  };
  passLineEnd();
  // The comments on the lines after it that its row lists as its own go with it: left, they
  // would be the row's before it.
  for (;;) {
    int next = end;
    while (next < m_text.GetLength() && IsBodyBlank(m_text[next])) ++next;
    if (m_text.Mid(next, 2) != u"/*") break;
    const int close = m_text.Find(u"*/", next + 2);
    const int after = close < 0 ? m_text.GetLength() : close + 2;
    if (s.comment.Find(m_text.Mid(next, after - next).GetString()) < 0) break;
    end = after;
    while (end < m_text.GetLength() && (m_text[end] == u' ' || m_text[end] == u'\t')) ++end;
    passLineEnd();
  }
  // Not into the next statement's selector, which may stand on the same line.
  if (i + 1 < m_statements.size() && m_statements[i + 1].selStart >= 0)
    end = std::min(end, std::max(m_statements[i + 1].selStart, s.close + 1));
  // The last statement of a text without a line end after it takes the line end before it, so
  // that the text still ends as it did.
  from = s.selStart;
  if (end >= m_text.GetLength() && !IsBodyLineBreak(m_text[end - 1])) {
    const int floor = i > 0 && m_statements[i - 1].close >= 0 ? m_statements[i - 1].close + 1 : 0;
    int start = from;
    while (start > floor && (m_text[start - 1] == u' ' || m_text[start - 1] == u'\t')) --start;
    if (start > floor && m_text[start - 1] == u'\n') --start;
    if (start > floor && m_text[start - 1] == u'\r') --start;
    from = start;
  }
  return true;
}

bool CCssSheetSplice::InsertionOf(const CString& at, size_t before, const CString& css, const CString& lineEnd,
                                  Replacement& out, Side side) const {
  const Statement* previous =
      side != Side::kAhead && before > 0 && before <= m_statements.size() ? &m_statements[before - 1] : nullptr;
  const Statement* next = side != Side::kAfter && before < m_statements.size() ? &m_statements[before] : nullptr;
  const bool plain = CCssListText::KindOf(at) == CCssListText::kPlainRule;
  if (plain && side != Side::kAhead && before == m_statements.size()) {
    // After the last statement's text, and after the comments that end the sheet.
    int end = m_text.GetLength();
    while (end > 0 && IsBodyBlank(m_text[end - 1])) --end;
    out = {end, 0, end > 0 ? lineEnd + css : css};
  } else if (previous && previous->at == at && previous->close >= 0) {
    const int line = previous->selStart >= 0 ? previous->selStart : previous->open;
    out = {previous->close + 1, 0, lineEnd + LineIndent(m_text, line) + css};
  } else if (next && next->at == at && next->selStart >= 0) {
    // In front of the statement's first character, its line's indent repeated after.
    const int first = PastIndent(m_text, next->selStart);
    out = {first, 0, css + lineEnd + LineIndent(m_text, first)};
  } else if (plain && previous && previous->close >= 0 && !InBlock(previous->at)) {
    out = {previous->close + 1, 0, lineEnd + css};
  } else if (plain && next && next->selStart >= 0 && !InBlock(next->at)) {
    const int first = PastIndent(m_text, next->selStart);
    out = {first, 0, css + lineEnd + LineIndent(m_text, first)};
  } else {
    return false;
  }
  return true;
}

bool CCssSheetSplice::SpliceMoves(const std::vector<CssRow>& rows, const CString& lineEnd, CString& out) const {
  const size_t n = rows.size();
  if (n != m_statements.size()) return false;
  auto same = [](const CssRow& row, const Statement& s) {
    return row[kColAt] == s.at && row[kColSel] == s.sel && row[kColRule] == s.rule && row[kColComment] == s.comment;
  };
  // Each row's statement: the first not yet taken that reads as it.
  std::vector<size_t> of(n);
  std::vector<bool> taken(n, false);
  bool reordered = false;
  for (size_t k = 0; k < n; ++k) {
    size_t i = 0;
    while (i < n && (taken[i] || !same(rows[k], m_statements[i]))) ++i;
    if (i == n) return false;
    taken[i] = true;
    of[k] = i;
    reordered = reordered || i != k;
  }
  if (!reordered) return false;
  // The longest run of rows whose statements keep their order stays where it is written.
  std::vector<size_t> length(n, 1), back(n, n);
  size_t best = 0;
  for (size_t k = 0; k < n; ++k) {
    for (size_t j = 0; j < k; ++j)
      if (of[j] < of[k] && length[j] + 1 > length[k]) {
        length[k] = length[j] + 1;
        back[k] = j;
      }
    if (length[k] > length[best]) best = k;
  }
  std::vector<bool> stays(n, false);
  for (size_t k = best; k < n; k = back[k]) stays[k] = true;
  std::vector<Replacement> replacements;
  for (size_t k = 0; k < n; ++k) {
    if (stays[k]) continue;
    int from = 0, end = 0;
    if (!RemovalOf(of[k], from, end)) return false;
    replacements.push_back({from, end - from, CString()});
  }
  // Each run of moved rows goes in after the staying row before it, or before the staying
  // row after it, in the rows' order.
  for (size_t k = 0; k < n;) {
    if (stays[k]) {
      ++k;
      continue;
    }
    size_t end = k;
    while (end < n && !stays[end]) ++end;
    CString run;
    for (size_t m = k; m < end; ++m) {
      const Statement& s = m_statements[of[m]];
      const CString own = WithoutLeadingBlanks(m_text.Mid(s.selStart, s.close + 1 - s.selStart));
      run += (m > k ? lineEnd : CString()) + own;
    }
    // The statement the run follows or comes before, as it stands in the text.
    const size_t before = end < n ? of[end] : n;
    const size_t follows = k > 0 ? of[k - 1] + 1 : 0;
    Replacement put;
    if (!(k > 0 && InsertionOf(rows[k][kColAt], follows, run, lineEnd, put, Side::kAfter)) &&
        !(end < n && InsertionOf(rows[k][kColAt], before, run, lineEnd, put, Side::kAhead)))
      return false;
    replacements.push_back(put);
    k = end;
  }
  // Taken out before what is put in at the same place.
  std::stable_sort(replacements.begin(), replacements.end(), [](const Replacement& a, const Replacement& b) {
    return a.from != b.from ? a.from < b.from : a.length == 0 && b.length > 0;
  });
  CString text = m_text;
  for (auto r = replacements.rbegin(); r != replacements.rend(); ++r) {
    text.Delete(r->from, r->length);
    text.Insert(r->from, r->text.GetString());
  }
  if (!ListsAs(text, rows, std::vector<bool>(n, true))) return false;
  out = text;
  return true;
}

bool CCssSheetSplice::Splice(const std::vector<CssRow>& rows, const CString& lineEnd, CString& out) const {
  out.Empty();
  if (!m_listed) {
    CStrArray strings;
    CHtmlStr(m_text).ListCssStatements(strings);
    Place(strings);
  }
  if (SpliceMoves(rows, lineEnd, out)) return true;
  std::vector<Replacement> replacements;
  // Rows removed from the list: the statements that no row stands for, taken in order while
  // rows are missing; rows added: those that stand for no statement, while rows are in excess.
  // Which those are is checked at the end.
  size_t removed = rows.size() < m_statements.size() ? m_statements.size() - rows.size() : 0;
  size_t added = rows.size() > m_statements.size() ? rows.size() - m_statements.size() : 0;
  const bool checked = removed > 0 || added > 0;
  // For each row: whether it is its statement as read, or was added; both read back as they
  // stand.
  std::vector<bool> exact(rows.size(), false);
  // A row that keeps a statement's at-rule and comment and its selector or declarations.
  auto standsFor = [&](const CssRow& row, const Statement& s) {
    return row[kColAt] == s.at && row[kColComment] == s.comment && (row[kColSel] == s.sel || row[kColRule] == s.rule);
  };
  // An added row goes in as a statement of its own on a line of its own.
  auto insert = [&](size_t row, size_t before) {
    const CCssListText::RowKind kind = CCssListText::KindOf(rows[row][kColAt]);
    if (kind != CCssListText::kPlainRule && kind != CCssListText::kMediaRow) return false;
    Replacement put;
    if (!InsertionOf(rows[row][kColAt], before, RuleText(rows[row], lineEnd), lineEnd, put)) return false;
    replacements.push_back(put);
    exact[row] = true;
    return true;
  };
  size_t j = 0;
  for (size_t i = 0; i < m_statements.size(); ++i) {
    const Statement& s = m_statements[i];
    for (; added > 0 && j < rows.size() && !standsFor(rows[j], s); ++j, --added)
      if (!insert(j, i)) return false;
    const bool same = j < rows.size() && rows[j][kColAt] == s.at && rows[j][kColSel] == s.sel &&
                      rows[j][kColRule] == s.rule && rows[j][kColComment] == s.comment;
    // A row that keeps the statement's at-rule, comment and selector or declarations stands
    // for it edited, unless it is the next statement as written.
    bool edited = false;
    if (!same && removed > 0 && j < rows.size()) {
      const CssRow& row = rows[j];
      const bool next = i + 1 < m_statements.size() && row[kColAt] == m_statements[i + 1].at &&
                        row[kColSel] == m_statements[i + 1].sel && row[kColRule] == m_statements[i + 1].rule &&
                        row[kColComment] == m_statements[i + 1].comment;
      edited = !next && standsFor(row, s);
    }
    if (!same && removed > 0 && !edited) {
      int from = 0, end = 0;
      if (!RemovalOf(i, from, end)) return false;
      --removed;
      replacements.push_back({from, end - from, CString()});
      continue;
    }
    if (j >= rows.size()) return false;
    exact[j] = same;
    const CssRow& row = rows[j++];
    if (same) continue;
    if (row[kColAt] != s.at || row[kColComment] != s.comment) return false;
    const bool selEdited = row[kColSel] != s.sel, ruleEdited = row[kColRule] != s.rule;
    if (s.open < 0) return false;
    // A selector is replaced only where the block follows it: an at-rule's block carries its
    // keyword in front instead.
    const CCssListText::RowKind kind = CCssListText::KindOf(s.at);
    if (selEdited && ((kind != CCssListText::kPlainRule && kind != CCssListText::kMediaRow &&
                       kind != CCssListText::kKeyframesRow) ||
                      s.selStart < 0))
      return false;
    if (selEdited) replacements.push_back({s.selStart, s.sel.GetLength(), WithLineEnds(row[kColSel], lineEnd)});
    if (ruleEdited) {
      const CString old = m_text.Mid(s.open + 1, s.close - s.open - 1);
      replacements.push_back({s.open + 1, s.close - s.open - 1, EditedBody(old, row[kColRule], lineEnd)});
    }
  }
  for (; j < rows.size(); ++j)
    if (!insert(j, m_statements.size())) return false;
  CString text = m_text;
  for (auto r = replacements.rbegin(); r != replacements.rend(); ++r) {
    text.Delete(r->from, r->length);
    text.Insert(r->from, r->text.GetString());
  }
  // With statements removed or added, the text must list as the rows stand: a row removed from
  // elsewhere than guessed, a comment left behind that another row would now list, or a row
  // added where it reads otherwise, refuses.
  if (checked && !ListsAs(text, rows, exact)) return false;
  out = text;
  return true;
}
