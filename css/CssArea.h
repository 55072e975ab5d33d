#pragma once
// The regions of the CSS parser's tree: the root (kind 0) and twelve kinds, each a class
// that overrides how it is scanned and rescanned, which tokens its detail pass makes, its
// name for descriptions and the row texts it gives the CSS window's rule list.
#include "css/ColRangeA.h"
#include "css/CssSel.h"
#include "css/CssSub.h"
#include "css/MildCss.h"
#include "css/NodeArena.h"
#include "platform/mfc/Array.h"

class CStrArray;

class CMildCss::CAreaDic::CArea : public CObject {
 public:
  enum Kind {
    kNone = -1,  // no region: outside the range, or the parent of the root
    kRoot = 0,
    kComment = 1,
    kRule = 2,
    kMedia = 3,
    kQuote = 4,
    kUrl = 5,
    kPage = 6,
    kFontface = 7,
    kImport = 8,
    kCharset = 9,
    kOther = 10,
    kNamespace = 11,
    kKeyframes = 12,
  };

  QV_CSS_ARENA_OBJECT

  explicit CArea(CAreaDic* dic = nullptr);
  CArea(const CArea&) = delete;
  CArea& operator=(const CArea&) = delete;
  ~CArea() override;

  virtual int Scan(int first, int last);
  virtual int Analyse();
  virtual void GetRowTexts(CStrArray& rows, int index);
  int DescribeAt(int offset, CString& text, CString* preceding, CSub** token);
  // The description at the offset without copying texts on the way: the description only
  // where text is given, and the token whose text precedes the offset's (left as it is when
  // there is none). Each level costs its depth: tokens and children are found by halving.
  virtual int Describe(int offset, CString* text, const CSub** preceding, CSub** token);
  // The code of the kind and, where name is given, its name.
  virtual int GetKindName(int offset, CString* name);
  virtual int Rescan();
  virtual int Reanalyse(int offset);

  // The re-analysis of the root: only its children after the offset that lack their tokens.
  int ReanalyseRoot(int offset);
  int ClassifyAreaStart(int index) const;
  CArea* CreateChildArea(int kind);
  int IsStopRequested() const;
  // Creates a child of the kind and scans it from p; 1 when the caller goes on (p is then
  // the index after the child), 0 when the child reached this region's end, -1 when stopped.
  int ScanChild(int kind, int& p, int last);
  int AnalyseAndReset();
  int ScanAndReset(int first, int last);
  // Copies extent, kind and tokens; the children become plain regions that keep their kinds.
  void CopyFrom(CArea& other);

  CArea* GetFirstChild() const;
  int FindBlockChildFrom(int index) const;
  bool IsTokenAfterPrevious(int index) const;
  void CollectColourRanges(ColRangeA& marks) const;
  // How many marks CollectColourRanges adds at most.
  INT_PTR CountColourMarks() const;

  bool Contains(int offset) const { return start <= offset && offset <= end; }
  void GetText(CString& out) const;
  void GetTextWithKind(CString& out) const;
  // Removes what starts at or after the offset; a region across it is left open (end -1).
  void CutAt(int offset);
  // Deletes the children and the tokens and unsets the extent.
  void ResetArea();
  // Moves the region, its tokens, selectors and children by delta.
  void Shift(int delta);
  // Moves the region's own extent by delta now and what lies inside it (tokens, selector,
  // children) only when Settle is next called. A re-parse takes over every region of the
  // root behind an edit; moving each of their tokens at once would cost more than the
  // re-parse itself. Only children of the root are moved so; whoever reads inside one of
  // them settles it first (the root's loops do, and CAreaDic::Root settles them all).
  void ShiftLater(int delta);
  // Brings the inside up to the region's extent after ShiftLater.
  void Settle() {
    if (m_insideLag != 0) SettleInside();
  }
  bool IsSettled() const { return m_insideLag == 0; }
  CArea* LastChild() const;
  CArea* ChildAt(INT_PTR i) const { return children[i].Get(); }
  // The token lookup of a description: the code of the token holding the offset, else 0.
  int TokenLookup(int offset, CString* text, const CSub** preceding, CSub** token) const;
  // A description without the catch-up: tokens, then the child holding the offset, then
  // the kind's own name.
  int DescribeWithTokens(int offset, CString* text, const CSub** preceding, CSub** token);
  // The child that holds the offset, else null. The children are in text order, so it is
  // found by halving, unless the last is still open (end -1, a scan that was stopped);
  // then all are looked at. The root's children that lag behind their places are read
  // where they stand: the caller settles those up to the offset first (the holder then
  // stands in its place).
  CArea* ChildHolding(int offset) const;

  // The fields a re-parse reads or moves in every region it takes over come first, so that
  // they share a cache line.
  int start = -1;
  int end = -1;
  int kind = kRoot;
  // Set on a child of the root once its detail pass is done, cleared when it is scanned or
  // cut again: a re-analysis of the root passes over children that have their tokens (the
  // regions a re-parse took over unchanged).
  bool m_analysed = false;

 protected:
  // How far the positions inside the region lag behind its own (see ShiftLater).
  int m_insideLag = 0;

 public:
  CAreaDic* m_dic;
  CArea* parent = nullptr;
  CArray<CMyPtr<CArea>> children;
  CArray<CSubPtr> tokens;
  sel selector;

 protected:

  // The scan rules of the kind.
  virtual bool Accepts(int childKind) const {
    return childKind >= kComment && childKind <= kKeyframes;
  }
  virtual bool MakesRuns() const { return false; }
  virtual WCHAR Terminator() const { return 0; }
  virtual bool EndsWithFirstBlock() const { return false; }
  virtual bool EndsOnUnclassified() const { return false; }
  // Where the scan loop of a fresh scan begins; below 0 when the region already ended.
  virtual int ScanLoopStart(int last) { return start; }

  // The scan loop of the kind from index i, with no run open.
  int ScanLoop(int i, int last);
  // After a child is done: true when this region's scan is over; otherwise i is where it
  // goes on.
  bool AfterChild(const CArea* child, int& i);
  void CloseRun(int first, int last);

  void CatchUp();
  void SettleInside();
  WCHAR CharAt(int index) const;
  int FindCharIn(WCHAR ch, int from, int last) const;
  CSub* AddPlainToken(int first, int last, int code);

  // Row helpers.
  void OwnTextWithoutComments(CString& out) const;
  void CollectCommentTexts(CString& out) const;
  void CommentsFrom(int index, CString& out) const;
  // Where the head of the region at index of its parent begins: after the previous sibling
  // that is not other text.
  int HeadStart(int index) const;
  void Head(int index, CString& out) const;
  void SelectorTextBefore(int index, CString& out) const;
  // The rows of the children of the kinds taken, each with this region's head as its first
  // text; nothing when this region has no block.
  void NestedRowTexts(CStrArray& rows, int index, bool (*takes)(int kind));
  static bool IsSignificant(const CArea* a) { return a->kind != kOther && a->kind != kComment; }
};

#define QV_CSS_AREA_BEGIN(Name)                                        \
  class CMildCss::CAreaDic::Name : public CMildCss::CAreaDic::CArea {  \
   public:                                                             \
    using CArea::CArea;
#define QV_CSS_AREA_END \
  }                     \
  ;

QV_CSS_AREA_BEGIN(C_sCom)
int Scan(int first, int last) override;
int GetKindName(int offset, CString* name) override;
int Rescan() override;
QV_CSS_AREA_END

QV_CSS_AREA_BEGIN(C_sRule)
int Analyse() override;
void GetRowTexts(CStrArray& rows, int index) override;
int GetKindName(int offset, CString* name) override;
int Reanalyse(int offset) override;
void ReadDeclarations();

 protected:
// A block inside a block (a nested rule, the rules of a group at-rule the parser has no kind
// for, a custom property's braced value) is a region of its own: its '}' does not end this one.
// Blocks nest so only as deep as real sheets nest them; deeper, a '{' is plain text, so that no
// text runs the stack out.
bool Accepts(int k) const override {
  return k == kComment || k == kQuote || k == kUrl || (k == kRule && NestedDepth() < kDeepestNesting);
}
static constexpr int kDeepestNesting = 32;
// How many regions this one lies in.
int NestedDepth() const;
WCHAR Terminator() const override { return u'}'; }
bool EndsOnUnclassified() const override { return true; }
// A block of a sheet starts at its '{'; the declarations of a style attribute start at once.
int ScanLoopStart(int last) override { return CharAt(start) == u'{' ? start + 1 : start; }
QV_CSS_AREA_END

QV_CSS_AREA_BEGIN(C_sMedia)
int Analyse() override;
void GetRowTexts(CStrArray& rows, int index) override;
int GetKindName(int offset, CString* name) override;
int Reanalyse(int offset) override;

 protected:
bool Accepts(int k) const override {
  return k == kComment || k == kRule || k == kQuote || k == kUrl || k == kPage || k == kImport ||
         k == kKeyframes;
}
bool MakesRuns() const override { return true; }
WCHAR Terminator() const override { return u'}'; }
int ScanLoopStart(int last) override;
void MakeToken();
QV_CSS_AREA_END

QV_CSS_AREA_BEGIN(C_sQuote)
int Scan(int first, int last) override;
int Rescan() override;
QV_CSS_AREA_END

QV_CSS_AREA_BEGIN(C_sUrl)
 protected:
bool Accepts(int k) const override { return k == kComment || k == kQuote; }
bool MakesRuns() const override { return true; }
WCHAR Terminator() const override { return u')'; }
int ScanLoopStart(int last) override;
QV_CSS_AREA_END

QV_CSS_AREA_BEGIN(C_sPage)
int Analyse() override;
int Rescan() override;
void GetRowTexts(CStrArray& rows, int index) override;
int GetKindName(int offset, CString* name) override;
int Reanalyse(int offset) override;

 protected:
bool Accepts(int k) const override {
  return k == kComment || k == kRule || k == kQuote || k == kUrl;
}
WCHAR Terminator() const override { return u'}'; }
bool EndsWithFirstBlock() const override { return true; }
bool EndsOnUnclassified() const override { return true; }
int ScanLoopStart(int last) override;
QV_CSS_AREA_END

QV_CSS_AREA_BEGIN(C_sFontface)
void GetRowTexts(CStrArray& rows, int index) override;
int GetKindName(int offset, CString* name) override;

 protected:
bool Accepts(int k) const override {
  return k == kComment || k == kRule || k == kQuote || k == kUrl;
}
WCHAR Terminator() const override { return u'}'; }
bool EndsWithFirstBlock() const override { return true; }
bool EndsOnUnclassified() const override { return true; }
int ScanLoopStart(int last) override { return start + 1; }
QV_CSS_AREA_END

QV_CSS_AREA_BEGIN(C_sImport)
int GetKindName(int offset, CString* name) override;

 protected:
bool Accepts(int k) const override { return k == kComment || k == kQuote || k == kUrl; }
bool MakesRuns() const override { return true; }
WCHAR Terminator() const override { return u';'; }
int ScanLoopStart(int last) override { return start + 1; }
QV_CSS_AREA_END

QV_CSS_AREA_BEGIN(C_sCharset)
void GetRowTexts(CStrArray& rows, int index) override;
int GetKindName(int offset, CString* name) override;

 protected:
bool Accepts(int k) const override { return k == kComment || k == kQuote; }
bool MakesRuns() const override { return true; }
WCHAR Terminator() const override { return u';'; }
int ScanLoopStart(int last) override { return start + 1; }
QV_CSS_AREA_END

QV_CSS_AREA_BEGIN(C_sOther)
int Scan(int first, int last) override;
int Analyse() override;
int Describe(int offset, CString* text, const CSub** preceding, CSub** token) override;
int GetKindName(int offset, CString* name) override;
int Rescan() override;
int Reanalyse(int offset) override { return Analyse(); }
QV_CSS_AREA_END

QV_CSS_AREA_BEGIN(C_sNamespace)
void GetRowTexts(CStrArray& rows, int index) override;
int GetKindName(int offset, CString* name) override;

 protected:
bool Accepts(int k) const override { return k == kComment || k == kQuote; }
bool MakesRuns() const override { return true; }
WCHAR Terminator() const override { return u';'; }
int ScanLoopStart(int last) override { return start + 1; }
QV_CSS_AREA_END

QV_CSS_AREA_BEGIN(C_sKeyframes)
int Analyse() override;
void GetRowTexts(CStrArray& rows, int index) override;
int GetKindName(int offset, CString* name) override;
int Reanalyse(int offset) override;

 protected:
bool Accepts(int k) const override {
  return k == kComment || k == kRule || k == kQuote || k == kUrl;
}
bool MakesRuns() const override { return true; }
WCHAR Terminator() const override { return u'}'; }
int ScanLoopStart(int last) override;
void MakeToken();
QV_CSS_AREA_END

#undef QV_CSS_AREA_BEGIN
#undef QV_CSS_AREA_END
