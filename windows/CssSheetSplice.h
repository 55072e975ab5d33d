#pragma once
// CCssSheetSplice: a style sheet's text as it was read, with the place of each statement it
// lists. The CSS window writes a sheet from its rows, which hold neither the blank lines
// between statements nor the layout of a block's closing brace nor where a comment stood nor
// the at-rules they have no rows for (@supports, @layer, nested rules, @keyframes inside
// @media); when the rows differ from those the text lists only in selectors and declarations,
// in rows removed or added, or in the order of rows not otherwise changed, the sheet is written
// as its own text with just those replaced, taken out, put in or moved, so every statement the
// user did not touch comes back as it was written. A statement is found by its text without
// comments, so a block with a comment inside is found too; an edited block keeps its comments
// and, where it had one declaration a line, that layout.
//
// Threads: any; it keeps no shared state (listing the text needs the CSS text services).
#include <vector>

#include "platform/mfc/String.h"
#include "windows/CssListText.h"

class CStrArray;

class CCssSheetSplice {
 public:
  CCssSheetSplice() = default;
  // The text's statements are listed, as the CSS window lists them into rows, on the first
  // splice: a sheet the user does not edit again is never listed twice.
  explicit CCssSheetSplice(const CString& text);
  // With the text's listing at hand (four strings a statement: at-rule, selector, block,
  // comment).
  CCssSheetSplice(const CString& text, const CStrArray& statements);

  const CString& Text() const { return m_text; }
  // The text with the selectors and declarations of the rows (the sheet's rows in order) in
  // place of those it lists, and the statements of rows removed from them taken out; line
  // breaks in them become `lineEnd`; rows added go in as statements of their own beside the
  // statements of their block, and rows moved take their statements' own text with them.
  // False, with `out` empty, when the rows differ in more (an at-rule or comment changed, a
  // row moved and edited), an edited statement has no place in the text, or the text would not
  // list as the rows stand.
  bool Splice(const std::vector<CssRow>& rows, const CString& lineEnd, CString& out) const;

 private:
  struct Statement {
    CString at, sel, rule, comment;
    // Where its block's "{" and the end of its block (its "}", or the end of an unclosed one)
    // stand in the text; -1 when it has no place.
    int open = -1, close = -1;
    // Where its selector starts; -1 when a comment inside it keeps it from being replaced.
    int selStart = -1;
  };
  struct Replacement {
    int from, length;
    CString text;
  };
  // Finds where the listed statements stand in the text.
  void Place(const CStrArray& statements) const;
  // The stretch [from, end) that taking statement `i` out removes: its text with the blanks and
  // comments after it on its line, the line's end and the comments its row holds on the lines
  // after it. False when it has no place in the text.
  bool RemovalOf(size_t i, int& from, int& end) const;
  // Puts `css` in as a statement of its own under the at-rule `at`, before statement `before`:
  // after the statement before it on a line of its own, indented as that one, when that one
  // stands under the same at-rule; else before the statement after it; a rule outside every
  // block also at the text's end, or after or before a statement outside every block. False
  // when no place holds it.
  // `side` keeps it after the statement before, or ahead of the one after.
  enum class Side { kEither, kAfter, kAhead };
  bool InsertionOf(const CString& at, size_t before, const CString& css, const CString& lineEnd, Replacement& out,
                   Side side = Side::kEither) const;
  // Rows that are the statements as read in another order: the statements that keep their
  // order stay, the others are taken out and put in again where their rows stand now, each as
  // its own text. False when the rows are not such a reordering or it cannot be placed.
  bool SpliceMoves(const std::vector<CssRow>& rows, const CString& lineEnd, CString& out) const;

  CString m_text;
  // Filled once, by the first splice when the listing was not at hand.
  mutable bool m_listed = false;
  mutable std::vector<Statement> m_statements;
};
