#pragma once
// CETreeMapper: lays an element tree built from the design page over the text the page was
// read from, in place of writing the tree's own rendering: the text goes into the source view
// as the file holds it, and every node takes the offsets of its own start tag, content and end
// tag in that text, as a writing of the tree would have given them. A page just opened thus
// shows (and saves) its own bytes while both views are tied node by node.
//
// The walk reads the text the way the parser did for the plain cases: tags the parser implies
// (HTML, HEAD, BODY, TBODY, COLGROUP) and end tags it implies occupy no text, blanks between
// elements belong to no node, and a META that only the design page carries (the charset
// declaration the working copy gains) or that it moved (that declaration goes first in HEAD)
// occupies no text where the page has it. Anything else the parser
// rearranged (a table's misplaced text, misnested inline tags, a stray end tag) makes the
// mapping fail, and the caller writes the tree instead: every character of the text must be a
// node's, a blank between nodes, or the prolog and epilogue around the root.
//
// The design page is read from the text without the line breaks between tags. A formatting
// element (I, B, A...) that an ancestor's end tag closed for it is reopened by the parser at
// the next character it reads, a line break included: where such a line break stands between
// tags, the text reads as a page the design page is not, and the mapping fails too.
//
// Threads: UI thread only, like the tree and the view.
#include <vector>

#include "platform/mfc/String.h"
#include "source/ETreeWriter.h"

class CETreeImpl;
class CETreeNode;
class CETreeNodeView;

class CETreeMapper {
 public:
  // The text as read from the file; its line ends count as the one character each that the
  // source view makes of them.
  CETreeMapper(CETreeImpl& tree, const CString& text);

  // Sets every node's offsets in the text; false when the tree and the text part ways (the
  // offsets are then partly set, and the tree must be written instead).
  bool Map();
  // Empties the view and writes the text into it, each node's pieces in their colours; false
  // when the view did not take the text character for character (the tree must then be
  // written instead). Only after Map succeeded.
  bool Write(CETreeNodeView& view);

  // The text as the view holds it: each CR LF, CR or LF one CR.
  static CString AsViewText(const CString& text);

 private:
  // A stretch of the text that a node owns, coloured as that kind of piece.
  enum class Piece { StartTag, EndTag, Comment, Text, Css };
  struct Segment {
    int from;  // first character
    int to;    // one past the last
    Piece kind;
    const CETreeNode* node;
  };

  // The line-break kind and indent a writing would have given the node (a later regeneration
  // of it writes with them), from its parent's; the walk reaches the parent first.
  void LayOut(CETreeNode* node);
  bool MapRoot();
  bool MapNode(CETreeNode* node, CETreeNode* parent, int depth);
  bool MapElement(CETreeNode* node, int depth);
  bool MapChildren(CETreeNode* node, int depth);
  // The element's end tag at the cursor (after blanks) when there is one, else its implied end.
  void CloseElement(CETreeNode* node);
  // The text child of an element whose text runs to its end tag (SCRIPT, STYLE, TEXTAREA...).
  bool RunsToEndTag(const CETreeNode* parent) const;
  void SetEmptyAt(CETreeNode* node, int at);

  // ---- Reading the text ----
  int SkipBlanks(int at) const;
  // Blanks, and the tag of a META the design page moved (its charset declaration goes first
  // in its HEAD) or left out: the text keeps it where it stands, and no node owns it.
  int SkipGap(int at);
  // Notes a stretch of blanks between nodes: a line break or tab there while a formatting
  // element waits to be reopened makes the mapping fail.
  void NoteGap(int from, int to);
  // Whether a start tag (or end tag, with `end`) of the name begins at `at`.
  bool TagAt(int at, const CString& name, bool end) const;
  // The index of the '>' that ends the tag beginning at `at` (quoted values skipped); -1 when
  // the text ends first.
  int TagEnd(int at) const;
  // The last index of the comment (or bogus comment) beginning at `at`; -1 when none does.
  int CommentEnd(int at) const;
  // The first index from `at` where markup begins ("<" before a letter, "/", "!" or "?"), or
  // the text's end.
  int NextMarkup(int at) const;
  // The first index from `at` of the end tag of the name, or -1.
  int FindEndTag(int at, const CString& name) const;
  // The start tag's words that tell one META from another, lowered and without quotes and
  // blanks.
  static CString MetaSignature(const CString& tag);

  void Add(int from, int to, Piece kind, const CETreeNode* node);

  CETreeImpl& m_tree;
  CString m_text;
  int m_at = 0;
  CBreakKindMemo m_kinds;
  std::vector<Segment> m_segments;
  // The signatures of the design page's META elements not found where they stand in it.
  std::vector<CString> m_movedMetas;
  // Formatting elements ended without an end tag of their own, which the parser reopens at
  // the next character (until the end of the table cell they stand in), and whether a gap the
  // design page does not hold would have reopened one.
  std::vector<const CETreeNode*> m_endedFormatting;
  bool m_reopensFormatting = false;
};
