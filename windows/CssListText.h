#pragma once
// CCssListText: the two texts of rows of a CSS rule list. The XML row text carries rows with
// all seven cells between the two lists of the CSS window, between editors and through the
// clipboard; the CSS text is what the CSS window writes into style sheets and STYLE elements
// and what other programs receive as plain text. It keeps no state.
//
// Threads: UI thread (it reads list views); the row-array forms any thread.
#include <array>
#include <vector>

#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class CListCtrl;
class CStrArray;

// The seven cells of a row, in column order.
enum CssColumn { kColSel = 0, kColRule, kColHref, kColNum, kColEachNum, kColComment, kColAt, kCssColumns };
using CssRow = std::array<CString, kCssColumns>;

class CCssListText {
 public:
  enum RowKind { kPlainRule, kMediaRow, kPageRow, kFontFaceRow, kKeyframesRow, kOtherAtRule };
  // The kind of a row by the start of its trimmed at-rule cell, ignoring case.
  static RowKind KindOf(const CString& at);

  static CssRow ReadRow(CListCtrl& list, int row);
  void RowsToXml(CListCtrl& list, const CArray<int>& rows, LPCWSTR prefix, CString& out) const;
  void RowsToCss(CListCtrl& list, const CArray<int>& rows, CString& out) const;
  static void RowsToXml(const std::vector<CssRow>& rows, LPCWSTR prefix, CString& out);
  static void RowsToCss(const std::vector<CssRow>& rows, CString& out);
  // The rule cell of a listed statement's block: the text inside its outer braces. A block
  // listed with its at-rule's keyword in front ("@font-face{...}") loses the keyword too.
  static CString BlockToRule(const CString& block);
  // A selector or at-rule head as its cell holds it: without the line breaks before it (and
  // the blanks before them). A sheet's statements each begin on a new line, which the one-line
  // cell would show as marks, and the CSS text starts each statement on a line of its own
  // anyway; the indent of its line and everything after it stay as they were written.
  static CString HeadCell(const CString& text);
  // The text in place of a cell's, between the blanks and line breaks the cell had around
  // its own: a selector written anew keeps its place in the sheet's layout.
  static CString InBlanksOf(const CString& cell, const CString& text);
  // A row's tip as the tip window draws it: a line break ("\r\n", or a "\r" alone, as a
  // sheet written elsewhere may have them) becomes "\n" and a tab four spaces; the tip draws
  // neither a carriage return nor a tab, and shows a box for each.
  static CString TipLines(const CString& text);
  // Appends the cell texts of every row, seven per row, and answers the number of rows; 0
  // (nothing appended) for a text that is not a row text or whose rows do not all hold the
  // seven cells, which would otherwise shift cells into other rows and columns.
  int XmlToCells(LPCWSTR xml, CStrArray& cells) const;
};
