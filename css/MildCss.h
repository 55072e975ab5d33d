#pragma once
// CMildCss: the program's own CSS parser. It reads a style sheet, the content of a STYLE
// element, a style attribute or a single value in two passes: the scan cuts the text into a
// tree of regions (comments, blocks, quotes, url references, at-rules and runs of other
// text), the detail pass fills the regions with tokens and selector lists. From the tree it
// gives colour ranges, describes what lies at an offset and lists rules, comments,
// declarations and keyframes. It never fails on malformed CSS: unclosed constructs run to
// the end of the range being scanned.
//
// This header holds the parser and its dictionary; the region classes are in
// css/CssArea.h, the tokens in css/CssSub.h, the selector model in css/CssSel.h and the
// colour marks in css/ColRangeA.h.
#include <cstddef>
#include <vector>

#include "css/Anime.h"
#include "css/MyPtr.h"
#include "platform/base/Types.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "text/HtmlStr.h"

class CStrArray;
class CIntArray;
class ITagStyledRanges;
class ITagClassMap;
class ITagColourJob;
class IDeclarationReceiver;

class CMildCss : public CObject {
  DECLARE_DYNAMIC(CMildCss)

 public:
  class CAreaDic : public CObject {
   public:
    // Regions (css/CssArea.h).
    class CArea;
    class C_sCom;
    class C_sRule;
    class C_sMedia;
    class C_sQuote;
    class C_sUrl;
    class C_sPage;
    class C_sFontface;
    class C_sImport;
    class C_sCharset;
    class C_sOther;
    class C_sNamespace;
    class C_sKeyframes;
    // Colour marks (css/ColRangeA.h).
    struct c_range;
    class ColRangeA;
    // Tokens (css/CssSub.h).
    class CSub;
    using CSubPtr = CMyPtr<CSub>;
    class CSub_Val;
    class CSub_Url;
    class CSub_Rgb;
    class CSub_Sharp;
    class CSub_Amp;
    class CSub_AmpSharp;
    class CSub_AmpSharpX;
    class CSub_Val_OtherFunc;
    class CSub_Val_Brace;
    class CSub_Val_Quot;
    class CSub_Val_Operator;
    class CSub_Val_OtherFragment;
    // Selector model (css/CssSel.h).
    class context;
    class sel_el;
    class sel;

    CAreaDic(CMildCss* owner, CHtmlStr* text);
    CAreaDic(const CAreaDic&) = delete;
    CAreaDic& operator=(const CAreaDic&) = delete;
    ~CAreaDic() override;

    // Scan pass over [first, last]; the caller runs the detail pass. 0, or -1 when stopped.
    int ParseRange(int first, int last);
    // Parses [first, last] as the body of one declaration block and analyses it.
    int ParseDeclarationsRange(int first, int last);
    // Incremental re-parse after the text changed from the offset on. The unchanged end of
    // the text is found by comparing it with the text of the last scan.
    int ReparseFrom(int offset);
    // The same after the caller replaced `removed` characters at the offset by `inserted`
    // ones and changed nothing else: the unchanged end is known without comparing, so the
    // cost does not depend on where in a long sheet the edit is. An edit that does not fit
    // the text's lengths is re-parsed from the offset to the end instead.
    int ReparseEdit(int offset, int removed, int inserted);
    // The detail pass after a re-parse: the root's regions that hold the offset or lie behind
    // it and have no tokens. Regions a re-parse took over are left as they are.
    int ReanalyseFrom(int offset);

    int DescribeAt(int offset, CString& text, CSub** token = nullptr, CString* preceding = nullptr);
    // The same without copying texts nobody reads: the description only where text is
    // given, and the token whose text precedes the offset's (left as it is when there is
    // none) only where preceding is.
    int Describe(int offset, CString* text, const CSub** preceding, CSub** token = nullptr);
    // 1 when a region of the kind lies on the path from the root to the offset (the root
    // included), with the kind of its parent (kNone for the root); otherwise 0.
    int FindKindOnPath(int offset, int kind, int* parentKind = nullptr);
    void GetPrecedingTokenTextAt(CString& out, int offset);
    void ListRules(CStrArray& rows);
    void CollectComments(CStrArray& texts, CIntArray& numbers);
    void ExtractKeyframes(CAnime::FrameA& out);
    void CollectColourRanges(ColRangeA& marks);
    // Empties the tree and forgets the range.
    void Reset();

    // The whole tree, every region in its place (see CArea::ShiftLater).
    CArea& Root() {
      SettleAll();
      return *m_root;
    }
    const CArea& Root() const {
      SettleAll();
      return *m_root;
    }
    CHtmlStr& Text() { return *m_text; }
    const CHtmlStr& Text() const { return *m_text; }
    CMildCss* Owner() const { return m_owner; }

    int m_rangeStart = -1;
    int m_rangeEnd = -1;
    int m_scanStopOffset = -1;
    int m_analysisStopOffset = -1;
    // The lowest offset from which a scan or a re-parse rebuilt regions since the last
    // analysis of the root: a re-analysis reaches back at least that far, so that no rebuilt
    // region is left without its tokens. -1 when nothing is pending.
    int m_rebuiltFrom = -1;

   private:
    // Settles every child of the root that a re-parse moved with CArea::ShiftLater.
    void SettleAll() const;
    // Moves the root's children before `past` that still lag behind their places by the
    // shift of the last take-over (see m_lagFrom) to them, inside left for Settle.
    void SettleLagBefore(INT_PTR past) const;
    // The same for the children a walk from the first child to the one that holds the
    // offset reads (all of them when none holds it), so that a question about a place near
    // an edit does not move every region behind it.
    void SettleLagThrough(int offset) const;
    // The start or the end of the root's child at index i where it stands in the text.
    int ChildStart(INT_PTR i) const;
    int ChildEnd(INT_PTR i) const;
    // The first of the root's children before `past` that ends (byStart: starts) at or after
    // the offset, else `past`. The children tile the text in order, so it is found by halving.
    INT_PTR FirstChildFrom(int offset, INT_PTR past, bool byStart = false) const;
    // The re-parse after the unchanged end of the text was found: cut, rescan, take-over.
    int RescanFrom(int cut);
    // Remembers the text the tree now describes, so that the next re-parse can tell how
    // much of the text's end it left unchanged.
    void RememberScannedText();
    // Finds the unchanged end of the text by comparing it with the text of the last scan.
    void FindUnchangedEnd(int offset);
    // Before a re-parse cuts the tree: sets the root's regions from the cut on aside.
    void SetTailAside(int cut);
    // Called by the root's scan loop where its next child would begin: when an old region
    // begins at the same place of the unchanged end, it and all after it join the root,
    // lagging behind their new places (m_lag), and the scan is over.
    bool TakeOverAt(int index);

    CMyPtr<CArea> m_root;
    CHtmlStr* m_text;
    CMildCss* m_owner;
    // The text of the last scan; meaningful only while m_scannedWhole (the root covers it
    // all) and m_scannedTextKept (ReparseEdit does not copy the text).
    CString m_scannedText;
    bool m_scannedWhole = false;
    bool m_scannedTextKept = false;
    // The length of the text the tree describes.
    int m_scannedLength = 0;
    // During a re-parse: the old regions set aside, the next of them that may be taken over,
    // where the unchanged end begins in the new text, and how far it moved.
    std::vector<CMyPtr<CArea>> m_oldTail;
    std::size_t m_oldNext = 0;
    int m_keptFrom = 0;
    int m_keptShift = 0;
    // The old regions from this index of m_oldTail on still lagged by m_oldLag when they
    // were set aside; where the tail began among the root's children, and m_analysedFrom then.
    std::size_t m_oldLagFrom = 0;
    int m_oldLag = 0;
    INT_PTR m_tailFrom = 0;
    INT_PTR m_oldAnalysedFrom = 0;
    // The positions held by the root's children from index m_lagFrom on, their extent as
    // well as their inside, are m_lag short of where they stand in the text: a take-over
    // moves every region behind the edit, and moving each of them would cost more than the
    // re-parse. Whoever reads them moves them first (SettleLagBefore); the next take-over
    // adds its shift to the lag. m_lag 0 means none lags.
    mutable INT_PTR m_lagFrom = 0;
    mutable int m_lag = 0;
    // Every child of the root from this index on has its tokens (CArea::m_analysed), so a
    // re-analysis looks no further.
    INT_PTR m_analysedFrom = 0;
    // Whether a child of the root may still lag behind its place (SettleAll has work to do).
    mutable bool m_unsettled = false;
  };

  CMildCss();
  CMildCss(const CMildCss&) = delete;
  CMildCss& operator=(const CMildCss&) = delete;
  ~CMildCss() override;

  // Nonzero asks the parser to stop; both variants always let it run to the end.
  virtual int IsStopRequested();

  CAreaDic& Dic() { return m_dic; }
  CHtmlStr& Text() { return m_text; }
  CHtmlStr& AnalysedText() { return m_analysed; }

  // ---- Queries and listings --------------------------------------------------------------
  void GetPrecedingTokenText(CString& out, int offset);
  BOOL IsInRule(int offset);
  BOOL IsInSelectorText(int offset);
  BOOL IsInQuote(int offset);
  BOOL IsInUrl(int offset);
  BOOL IsInComment(int offset);
  // No region, token or selector describes itself with 7 (a combinator answers 118), so this
  // is always FALSE; the tag analyser passes it on as one of its style-context queries.
  BOOL IsCodeSevenAt(int offset);
  void ListRules(CStrArray& rows);
  void ParseAndListRules(CStrArray& rows);
  void CollectComments(CStrArray& texts, CIntArray& numbers);
  void ExtractKeyframes(CAnime::FrameA& out);
  void SplitValueTokens(LPCWSTR text, CStrArray& out);
  void EnumDeclarations(LPCWSTR text, IDeclarationReceiver& receiver);
  void MakeUrlsRelative(CString& text);
  void MakeUrlsAbsolute(CString& text);

  // ---- Colour range outputs ----------------------------------------------------------------
  void MarkUpAsHtmlSpans(CHtmlStr& target, int start, LPCWSTR extra);
  void ColourToPasteAttrs(ITagStyledRanges& list, LPCWSTR text, int start);
  void ColourToPasteAttrsEx(ITagStyledRanges& list, LPCWSTR text, int start, int unused);
  void ColourToColAnal(ITagClassMap& map, LPCWSTR text, int start, LPCWSTR extra);
  void MarkUpAttributeAsHtmlSpans(CHtmlStr& target, int offset, LPCWSTR extra);
  void ColourAttributeToPasteAttrs(ITagStyledRanges& list, int offset);
  void ColourAttributeToColAnal(ITagClassMap& map, int offset, LPCWSTR extra);
  void ColourAttributeToJob(ITagColourJob& job, int offset, LPCWSTR extra);

 private:
  // Parse and analyse the text from the start offset to its end, then collect the marks.
  void ParseAnalyseCollect(int start, CAreaDic::ColRangeA& marks);
  bool CollectAttributeMarks(int offset, CAreaDic::ColRangeA& marks);
  void RewriteUrls(CString& text, bool relative);
  int DescribeKind(int offset);

  CAreaDic m_dic;
  CHtmlStr m_text;
  CHtmlStr m_analysed;
};

// The variant made by the tag analyser variant and most other users; it behaves the same.
class CMildCss2 : public CMildCss {
  DECLARE_DYNAMIC(CMildCss2)

 public:
  int IsStopRequested() override;
};
