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
#include <functional>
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
  // A writing given up halfway leaves the pieces sent so far in the view, and the tree out of
  // step with it, so nothing regenerates through its offsets until the next full update.
  ~CETreeMapper();
  CETreeMapper(const CETreeMapper&) = delete;
  CETreeMapper& operator=(const CETreeMapper&) = delete;

  // Sets every node's offsets in the text; false when the tree and the text part ways (the
  // offsets are then partly set, and the tree must be written instead).
  bool Map();
  // The same walk, resumable: goes on until it ended (true; Fits() tells how) or, when given,
  // stop says to pause (false; the next call goes on where this one stopped). stop is asked
  // every few nodes, so that a page of a million nodes is laid between the messages of the
  // loop. While the walk is under way the tree counts as being built, its offsets being half
  // set; a walk given up halfway leaves it out of step.
  bool Walk(const std::function<bool()>& stop = {});
  // Once the walk ended: whether every node found its text.
  bool Fits() const { return m_walk == WalkState::Fits; }
  // Empties the view and begins writing the text into it, each node's pieces in their colours;
  // until the writing ends the tree counts as being built. Only after Map succeeded.
  void BeginWrite(CETreeNodeView& view);
  // Writes on until the whole text is written (true) or, when given, stop says to pause
  // (false; the next call goes on where this one stopped). stop is asked after every piece, so
  // that a large page can be written between the messages of the loop.
  bool Write(const std::function<bool()>& stop = {});
  // Whether BeginWrite was called.
  bool IsWriting() const { return m_view != nullptr; }
  // Once the writing ended: whether the view took the text character for character (if not,
  // the tree must be written instead).
  bool TookText() const;
  // Characters written so far and in all, for a progress count.
  int GetWrittenLength() const { return m_written; }
  int GetLength() const { return m_text.GetLength(); }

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
  // The prolog and the root's start tag; the epilogue after the root's end.
  bool BeginRoot();
  bool EndRoot();
  // A node that is no element: its text, or its empty place.
  bool MapLeaf(CETreeNode* node, const CETreeNode* parent);
  // An element's start (and, for a title or a raw text element, the rest of it): whether it
  // failed, ended, or has its children to map before its end.
  enum class Opened { Failed, Ended, Children };
  Opened OpenElement(CETreeNode* node, int depth);
  // The walk ended: whether it fits, and the tree is built no longer.
  bool EndWalk(bool fits);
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

  // Writes the segment and the blanks before it.
  void WriteSegment(const Segment& segment);
  // The writing ended or was given up: the tree is built no longer.
  void EndWrite();

  CETreeImpl& m_tree;
  CString m_text;
  // The walk: the elements whose children are being mapped, outermost first, each with its
  // next child and its depth.
  enum class WalkState { NotBegun, Walking, Fits, Refused };
  struct Open {
    CETreeNode* node;
    int child;
    int depth;
  };
  WalkState m_walk = WalkState::NotBegun;
  std::vector<Open> m_open;
  // The writing: the view, the next segment to write and the characters written before it.
  CETreeNodeView* m_view = nullptr;
  size_t m_next = 0;
  int m_written = 0;
  bool m_done = false;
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
