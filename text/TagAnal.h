#pragma once
// CTagAnal: the tag analyser. It turns one HTML text, however broken, into a tree of finder
// nodes, one per element or markup construct, with the exact source ranges of start tag,
// tag name, attributes, content and end tag; it re-parses incrementally after an edit and
// answers what lies at a position (for completion, tips and colouring).
//
// The construct classes (CTagAnal::CF_...) are declared in text/TagAnalConstructs.h.
// Also here: the built-in vocabulary of HTML, the tag dictionary (CTagAnal::tagsinfo) and
// the dictionary of HTML attributes and CSS properties (attrsinfo), both filled once from
// tables compiled into the program (text/TagAnal_TagTable.cpp, text/TagAnal_AttrTable.cpp).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/NestingLimit.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "text/CssClassCode.h"
#include "text/FinderPool.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "text/TagColourSinks.h"

class CStrAr;
class CTagRest;
class ITagCssParser;
struct IHTMLDocument2;
struct IHTMLDOMNode;
struct IHTMLElement;

class CTagAnal {
 public:
  class CFinder;
  class CAttrs;

  // ---- Codes --------------------------------------------------------------------------------
  // The construct a finder node stands for (CFinder::type); 11 is not used.
  enum NodeType {
    kRootNode = 0,  // the root, or a node after a reset
    kStyleNode = 1,
    kScriptNode = 2,
    kHtmlNode = 3,
    kBodyNode = 4,
    kHeadNode = 5,
    kCommentElementNode = 6,      // <comment> ... </comment>
    kCommentNode = 7,             // <!-- ... -->
    kConditionalCommentNode = 8,  // <!--[ ... ]-->
    kQuestionNode = 9,            // <? ... >: a processing instruction or the XML declaration
    kDeclarationNode = 10,        // any other <! ... >, the DOCTYPE
    kElementNode = 12,            // an element with an end tag, written or implied
    kEmptyElementNode = 13,       // an element without an end tag, except br
    kXmlNode = 14,
    kUnknownElementNode = 15,  // a name the tag dictionary does not hold
    kCdataNode = 16,           // <![ ... ]]>
    kStrayEndTagNode = 17,     // an end tag where no element is open
    kBrNode = 18,
  };

  // What lies at an index (CFinder::NodeContextAt and the attribute lookups). Inside a style
  // element or a style attribute, and on a colour or a character reference in another
  // attribute's value, the answer is a CSS class code (text/CssClassCode.h) instead.
  enum ContextCode {
    kContextNone = 0,
    kContextBeforeAttrs = 1,  // CAttrs::ContextAt: at or before the tag name's last character
    kContextTagName = 101,
    kContextAttrName = 102,
    kContextAttrValue = 103,
    kContextEndTag = 104,
  };

  // The modes handed down through a parse's mode pointer; a null pointer parses everything.
  enum ParseMode {
    kParseHeadOnly = 1,      // an html element stops once it has its head child
    kParseUpToBodyTag = 2,   // a body element leaves its content unparsed
  };

  // ---- Ranges -------------------------------------------------------------------------------
  // First and last index (inclusive) and a kind; first -1 means absent.
  class CRange {
   public:
    CString GetText(const CString& text) const;
    void ReplaceIn(CString& text, LPCWSTR replacement) const;
    bool Holds(int index) const { return first <= index && index <= last; }

    int first = -1;
    int last = -1;
    int kind = -1;  // a part's CSS class code; -1 for the ranges of a node and of a record
  };

  class CRangeA : public CArray<CRange> {
   public:
    // The kind of the first range holding the index; -1 when none does.
    int GetKindAt(int index) const;
  };

  // ---- Attribute records --------------------------------------------------------------------
  class CAttr {
   public:
    CString GetName(const CString& text) const { return name.GetText(text); }
    CString GetValue(const CString& text) const { return value.GetText(text); }
    int GetValueFirst() const { return value.first; }
    int IsStyle(const CString& text) const;
    bool Contains(int index) const { return name.first <= index && index <= value.last; }
    int HasEquals(const CString& text) const;
    int ContextAt(int index, const CString& text) const;
    int CreateCss(const CString& text, CTagAnal& owner);
    void DeleteCss() { css.reset(); }
    int DescribeCssAt(int index, CString& token) const;
    void GetCssPrecedingTokenAt(CString& out, int index) const;
    int IsInCssQuote(int index) const;
    int IsInCssUrl(int index) const;
    void QuoteValue(CString& text) const;
    void MakeUrlsRelative(CString& text) const;
    void MakeUrlsAbsolute(CString& text) const;
    void ApplyToElement(const CString& text, IHTMLElement* element) const;
    void ApplyToNode(IHTMLDOMNode* node, const CString& text) const;
    void MarkUpStyleAsHtmlSpans(CHtmlStr& target, LPCWSTR extra) const;
    void ColourStyleToPasteAttrs(ITagStyledRanges& list) const;
    void ColourStyleToColAnal(ITagClassMap& map, LPCWSTR extra) const;
    void ColourStyleToJob(ITagColourJob& job, LPCWSTR extra) const;

    CRange name;
    CRange value;
    // Shared, so that copies of a record (CFinder::CollectAttrs) keep the parser alive.
    std::shared_ptr<ITagCssParser> css;
    CRangeA parts;  // colours and character references in the value, kinds kCss...

   private:
    void RewriteUrls(CString& text, bool relative) const;
  };

  class CAttrs : public CArray<CAttr> {
   public:
    int FindAttrAt(int index, int& code) const;
    int ContextAt(int index, int& recordIndex);
    int ParseUntil(int index);
    int ParseAll();
    int GetAttrStart() const;
    int IsCommentLike() const;
    int IndexOfName(LPCWSTR name) const;
    CString GetNameAt(int i) const;
    CString GetRawValueAt(int i) const;
    CString GetValueAt(int i) const;
    int IsStyleAt(int i) const;
    const CAttr* FindStyleAttr() const;
    int IsInStyleValue(int index) const;
    int IsInStyleQuote(int index) const;
    int IsInStyleUrl(int index) const;
    const CAttr* FindLastBefore(int index) const;
    void QuoteAll(CString& text) const;
    void ApplyToElement(IHTMLElement* element) const;
    int ApplyToNode(IHTMLDOMNode* node) const;
    static void FindValueParts(const CHtmlStr& tag, int base, int first, int last,
                               CRangeA& parts);

    CFinder* owner = nullptr;

   private:
    const CString& Text() const;
  };

  // ---- Finder nodes -------------------------------------------------------------------------
  // An owning pointer to a finder: copying hands the node over, so that an array of these
  // owns its nodes.
  class CFinderPtr {
   public:
    CFinderPtr() = default;
    explicit CFinderPtr(CFinder* p) : m_p(p) {}
    CFinderPtr(const CFinderPtr& other) : m_p(other.m_p) { other.m_p = nullptr; }
    CFinderPtr(CFinderPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    CFinderPtr& operator=(const CFinderPtr& other);
    CFinderPtr& operator=(CFinderPtr&& other) noexcept;
    ~CFinderPtr();
    // The node, moved first by what its parent handed down (CFinder::MoveBy).
    CFinder* Get() const;
    // Gives the node up to the caller.
    CFinder* Release() {
      CFinder* p = Get();
      m_p = nullptr;
      return p;
    }
    CFinder* operator->() const { return Get(); }
    CFinder& operator*() const { return *Get(); }

   private:
    // The re-parse hands shifts down and nodes over without moving them yet.
    friend class CFinder;
    friend class CTagAnal;
    CFinder* ReleaseUnmoved() {
      CFinder* p = m_p;
      m_p = nullptr;
      return p;
    }

    mutable CFinder* m_p = nullptr;
  };
  class fp_array : public CArray<CFinderPtr> {};
  class fpRefAr : public CArray<CFinder*, CFinder*> {};

  class CFinder {
   public:
    explicit CFinder(CFinder* parent = nullptr);
    CFinder(const CFinder&) = delete;
    CFinder& operator=(const CFinder&) = delete;

    // Nodes made by the analyser come from its pool (text/FinderPool.h); plain new takes
    // the heap. Either kind is deleted alike.
    static void* operator new(std::size_t size) { return CFinderPool::AllocateUnpooled(size); }
    static void* operator new(std::size_t size, CFinderPool& pool) { return pool.Allocate(size); }
    static void operator delete(void* p) noexcept { CFinderPool::Free(p); }
    static void operator delete(void* p, CFinderPool&) noexcept { CFinderPool::Free(p); }

    virtual int Parse(int start, int* mode);
    virtual int ParseChildren(int start);
    virtual ~CFinder();
    virtual int ShouldStop();
    virtual void CreateElement(IHTMLDocument2* document, IHTMLDOMNode** out);
    virtual CString GetText(int first, int last);

    // ---- The tree (TagAnal_Finder.cpp) ----
    void Reset();
    int ParseUpToHeadEnd(int start);
    int ParseUpToBodyTag(int start);
    int ParseElement(int start, int* mode);
    int ContinueChildren(int index);
    CString GetConstructName(int index) const;
    int GetEndTagRule(LPCWSTR name) const;
    CFinder* CreateChildAt(int index, int& stopped, int* mode);
    CFinder* CreateType3Child(const CString& name, int index, int& stopped, int* mode);
    CFinder* CreateType4Child(const CString& name, int index, int& stopped, int* mode);
    CFinder* CreateCloseTagOnly(int index);
    // Appends the child made at the '<' at index and moves pos behind it (at least one
    // character on); without a child pos moves one on. 1 when a child was appended, 0 when
    // none was made, -1 when the analysis stopped in it.
    int AppendChild(CFinder* child, int stopped, int index, int& pos);
    // The same for the child the dispatcher makes at index.
    int AppendChildAt(int index, int* mode, int& pos);
    void StopHere();
    void SetStopPos(int index);
    int GetStopPos() const;
    int ParseRoot(int start);
    int ParseAndTrim(int start);
    void InvalidateFrom(int index);
    int ContinueParse();
    int Reparse(int index);
    // Moves the node by delta characters, as taken over from an old tree. Its children are
    // moved when they are next reached through their owning pointers, so that taking over
    // a node costs its own ranges and no walk of everything in it.
    void MoveBy(int delta);
    // Hands the analyser, for taking over, the nodes from child `from` on that began in the
    // unchanged tail of the text, also those inside a child across its start; staying tells
    // whether this node stays in the tree (and may take its old children back at once).
    void KeepTailNodes(INT_PTR from, bool staying);
    // Called by a child loop after it appended a child: true when the child was taken over
    // from the old tree and this node, an old one continuing its children, was its parent
    // there. This node's old children behind it and its old end then follow, moved, and the
    // loop is done.
    bool CaughtUpWithOldTree();
    bool IsComplete() const { return elem.last >= 0; }
    bool IsOpen() const { return elem.last == -1; }
    bool HasChildren() const { return children.GetSize() > 0; }
    CFinder* LastChild() const;
    CFinder* ChildAt(INT_PTR i) const { return children[i].Get(); }
    INT_PTR ChildCount() const { return children.GetSize(); }

    // ---- Attributes (TagAnal_Attr.cpp) ----
    void ParseAttributes(int* mode);
    void CollectAttrs(CAttrs& out) const;
    void CollectNodesWithAttr(LPCWSTR name, fpRefAr& nodes, CArray<int, int>& indexes);
    int GetAttrValue(LPCWSTR name, CString& out) const;
    void SetAttr(LPCWSTR name, LPCWSTR value);
    void ReplaceAttrValue(LPCWSTR name, LPCWSTR value);
    void InsertAttr(LPCWSTR name, LPCWSTR value);
    CString GetClassValue() const;
    CString GetClassRawValue() const;
    void LowerTagNames();
    void LowerAttrNames();
    void QuoteAllValues(CString& text) const;

    // ---- Queries and texts (TagAnal_Queries.cpp) ----
    CFinder* FindDeepestAt(int index);
    CFinder* FindInnermostAt(int index);
    bool IsInTagName(int index) const;
    bool IsInEndTag(int index) const;
    int GetContextAt(CFinder*& node, int index, CString& t1, CString& t2, CString& t3);
    int NodeContextAt(int index, CString& t1, CString& t2, CString& t3);
    const CAttr* GetAttrAt(int index) const;
    CString GetAttrNameBefore(int index) const;
    void GetCssPrecedingTokenAt(CString& out, int index);
    bool IsInsideStyle() const;
    bool HasTypeAt(int typeCode, int index) const;
    int IsInQuoteAt(int index) const;
    int IsInUrlAt(int index) const;
    int IsInStyleAttrValue(int index) const;
    int IsInStyleAttrQuoteAt(int index);
    int IsInStyleAttrUrlAt(int index);
    int IsInCssQuoteAt(int index);
    int IsInCssUrlAt(int index);
    CFinder* FindImpliedEndAt(int index);
    void GetAncestorNames(CStrArray& out) const;
    CFinder* FindFirst(LPCWSTR name);
    CFinder* FindLast(LPCWSTR name);
    CFinder* FindHeadStyle();
    void CollectChildrenNamed(LPCWSTR name, fpRefAr& out) const;
    bool IsBeforeHtml();
    bool IsDtd() const { return type == kDeclarationNode; }
    bool HasRealEndTag() const;
    int GetIdNumber() const;
    CFinder* GetAnalyserRoot() const;
    bool AllRangesValid() const;
    int GetLastDescendantStart() const;
    CString GetStartTagText() const;
    CString GetEndTagText() const;
    CString GetInnerText() const;
    CString GetSourceRange(int first, int last) const;
    CString GetRawText(int first, int last) const;
    void CollectTextContent(CStrAr& out);
    CString GetTextContent();
    CString GetDocumentTextContent();
    int GetDocumentTextLength();

    // ---- Colour ranges, text offsets (TagAnal_Colour.cpp), page nodes (TagAnal_PageNodes.cpp)
    void ComputeDocumentTextOffsets();
    int ComputeTextOffsets();
    void ReportTextRanges(ITagClassMap& map, LPCWSTR className);
    void ReportClassRanges(ITagClassMap& map);
    void LocateRange(tag_text_range& record);
    void LocateTextOffset(int offset, int& inside, int& before, int& delta);
    int FindChildAtOffset(int offset) const;
    int FindIdChildBefore(int offset) const;
    void MarkUpStartTagAsHtmlSpans(CHtmlStr& target, LPCWSTR extra) const;
    void ReportStartTagRanges(ITagStyledRanges& list) const;
    void ReportColorRanges(ITagClassMap& map, ITagColourJob& job);
    void ReportColorRangesToJob(ITagColourJob& job);
    void CreateNode(IHTMLDocument2* document, IHTMLDOMNode** out);
    void CreateDomNodes(IHTMLDocument2* document, CArray<IHTMLDOMNode*, IHTMLDOMNode*>& out);
    void CreateTextNode(int first, int last, IHTMLDocument2* document, IHTMLDOMNode** out);
    void CreateTextNodeBetween(int child, IHTMLDocument2* document, IHTMLDOMNode** out);

    // The owning analyser's text.
    CHtmlStr& Html() const;
    const CString& Text() const;
    int Length() const;

    CRange elem;  // the whole construct
    CRange stag;  // the start tag
    CRange etag;  // the end tag; first == last when none is written
    CAttrs attrs;
    CFinder* parent = nullptr;
    fp_array children;
    CTagAnal* anal = nullptr;
    CString name;
    int type = kRootNode;  // NodeType
    CRange textRange;  // text-offset range: first inclusive, last exclusive
    // Nesting level: 0 for the root. Elements are not nested deeper than kMaxDepth; a
    // deeper start tag ends at itself and leaves its content to its parent, so that no walk
    // over the tree needs more stack than that many levels.
    int depth = 0;
    static constexpr int kMaxDepth = kMaxNestingDepth;
    // The last index that the node's rule read to decide where the node ends (at least its
    // last index): an edit at or before it reopens the node in an incremental re-parse.
    int horizon = -1;

   protected:
    friend class CTagAnal::CFinderPtr;
    friend class CTagAnal;
    // The shift that MoveBy handed down and this node and its children have still to take;
    // it is taken when an owning pointer hands the node out. The tree, like the analyser, is
    // used by one thread at a time.
    int m_unmoved = 0;

    // The element rule's child loop from pos (an index into the text), shared by
    // ParseElement and ContinueChildren.
    int ChildLoop(int pos, int* mode, bool modeRules);
    // The first '>' at or after a outside quoted values, quotes paired from a on; the last
    // index of the text when there is none, -1 beyond the text.
    int FindTagEndFrom(int a) const;
    // Finds the start tag of the construct at a: 1 when the start tag ends at its '>'
    // (its index in tagEnd) and the content follows; 0 when the construct ended with it.
    int FindStartTag(int a, int& tagEnd);
    // The same with the start tag's '>' found by the rest's quote-only regions from a.
    int FindStartTagInRest(CTagRest& rest, int a, int& tagEnd);
    // At an end tag whose "</" is at f and whose name takes nameLength characters: blanks
    // and a '>' close this construct there (1); the text ending first leaves the construct
    // open to the end (0); anything else is no end tag of it (-1).
    int CloseAtEndTag(int f, int nameLength);
    // Whether the text at g is "</" and this node's own name, ended there.
    bool IsOwnEndTagAt(int g) const;
    // The construct starts at a; false when the analysis is to stop before it (the stop
    // position is then set).
    bool BeginAt(int a);
    bool AtDepthLimit() const { return depth >= kMaxDepth; }
    void SetAllEnds(int index);
    // The text offsets of the children from o: the text from before up to the first child,
    // each child, the text between children and, when tail is set, the text after the last
    // child up to after. The offset after all of it.
    int ComputeChildTextOffsets(int o, int before, bool tail, int after);
  };

  // ---- Construct classes (text/TagAnalConstructs.h) -----------------------------------------
  class CF_style;
  class CF_script;
  class CF_html;
  class CF_body;
  class CF_head;
  class CF_htmlcomment;
  class CF_comment;
  class CF_PI;
  class CF_question;
  class CF_DTD;
  class CF_type1;
  class CF_type2;
  class CF_type3;
  class CF_type4;
  class CF_dd;
  class CF_dt;
  class CF_li;
  class CF_option;
  class CF_p;
  class CF_plaintext;
  class CF_rt;
  class CF_dir;
  class CF_dl;
  class CF_menu;
  class CF_ol;
  class CF_ruby;
  class CF_select;
  class CF_ul;
  class CF_br;
  class CF_xml;
  class CF_others;
  class CF_cdata;
  class CF_closeTagOnly;

  // ---- The analyser (TagAnal_Facade.cpp) -----------------------------------------------------
  CTagAnal();
  CTagAnal(const CTagAnal&) = delete;
  CTagAnal& operator=(const CTagAnal&) = delete;
  virtual ~CTagAnal();
  virtual int IsCancelled();
  // A new CSS parser for a style element or attribute, or null when none can be made.
  virtual ITagCssParser* NewCssParser();
  int CanContinue() const { return 1; }

  int SetTextIfChanged(LPCWSTR text);
  void Analyze(LPCWSTR text);
  void AnalyzeText(LPCWSTR text, int xml);
  void AnalyzeUpToHeadEnd(LPCWSTR text);
  void AnalyzeUpToBodyTag(LPCWSTR text);
  // The incremental re-parse after the text became `text`: the edit is found by comparing
  // the texts, which reads both whole; ReplaceText, told the edit, reads neither.
  void UpdateText(LPCWSTR text);
  // The name its callers use for UpdateText: an incremental re-parse, not a fresh analysis.
  void SetText(LPCWSTR text) { UpdateText(text); }
  // The incremental re-parse after an edit that replaced `removed` characters at `first`
  // with the `insertedLength` characters at `inserted` (-1: up to its terminating zero).
  // The text is edited in place; its cost does not grow with the page behind the edit.
  // Places outside the text are clamped to it.
  void ReplaceText(int first, int removed, LPCWSTR inserted, int insertedLength = -1);
  void ParseFrom(LPCWSTR text, int index);
  int TakeTextFrom(const CTagAnal& other);

  int GetContextAt(CFinder*& node, int index, CString& text, CString& name, CString& value);
  // Whether GetContextAt answers at index as it would after any text is appended to the
  // analysed one: the re-parse after such an append keeps every node that answer reads. So
  // a question about a place near the start of a long text may be asked of the analysis of
  // its first part.
  bool IsSettledAt(int index);
  int GetNodeAt(CFinder*& node, int index);
  int IsInStyleAttrValueAt(CFinder*& node, int index);
  CString GetTagNameAt(int index);
  int IsInStartTagAt(int index);
  int IsInEndTagAt(int index);
  int IsInContentAt(int index);
  int IsInQuotedValueAt(int index);
  int IsInUrlAt(int index);
  int IsInCommentAt(int index);
  int IsInScriptAt(int index);
  int IsInXmlAt(int index);
  int IsInBodyAt(int index);
  int IsInHeadAt(int index);
  int IsInCssRuleAt(int index);
  int IsInCssSelectorAt(int index);
  // Passes on the CSS parser's test for description code 7, which nothing answers: always 0.
  int IsStyleContext7At(int index);
  int IsInCssQuoteAt(int index);
  int IsInCssUrlAt(int index);
  int IsInCssCommentAt(int index);
  int IsInStyleAttrQuoteAt(int index);
  int IsInStyleAttrUrlAt(int index);
  CFinder* FindImpliedEndAt(int index);

  CFinder* GetMetaCharset(int& recordIndex, CString& charset);
  CFinder* GetHttpEquivCharset(int& recordIndex, CString& charset);
  CFinder* GetCharsetAttr(int& recordIndex, CString& charset);
  CFinder* GetXmlEncoding(int& recordIndex, CString& encoding);
  int GetDocumentCharset(LPCWSTR text, CString& charset);
  int IsXmlOrXhtml(CString& encoding);
  int HasXmlDeclaration(CString& encoding);
  int HasXhtmlDoctype();
  CString GetDoctypeText();
  void GetTextBeforeHtml(CString& out);
  int SetBodyContentEditable(LPCWSTR text, LPCWSTR value);
  int GetHeadStyleEnd();
  CFinder* FindElement(LPCWSTR name);
  void CollectAttrs(CAttrs& out);
  void GetTextWithLowerCaseNames(CString& out);
  void CreateDomNodes(IHTMLDocument2* document, CArray<IHTMLDOMNode*, IHTMLDOMNode*>& out);

  void FormatFirstTagAsSpans(CHtmlStr& target, LPCWSTR extra);
  void ReportFirstTagRanges(ITagStyledRanges& list);
  void ReportColorRanges(ITagClassMap& map, ITagColourJob& job);
  void ReportColorRangesOnly(ITagColourJob& job);
  void ReportContentRanges(ITagClassMap& map, ITagColourJob& job);
  void LocateRanges(tag_text_rangeA& ranges);
  CFinder* GetFirstElementNode();
  int LastNodeHasEndTag();
  void GetLastStartTagText(CString& out);
  void GetLastEndTagText(CString& out);
  void GetTextContent(CString& out);

  CFinder& Root() { return root; }
  CHtmlStr& Html() { return text; }
  const CString& GetText() const { return text.GetText(); }
  // Where the analyser's nodes are made; it outlives them, being declared before them.
  CFinderPool& NodePool() { return m_nodePool; }

 private:
  CFinderPool m_nodePool;

 public:
  CFinder root;
  CHtmlStr text;
  int stopPos = -1;
  int xmlMode = 0;

  // One row of the tag dictionary.
  class tag_info {
   public:
    enum EndTagRule {
      kEndTagRequired = 1,
      kNoEndTag = 2,
      kEndTagOptional = 3,
      kEndTagAroundOptional = 4,  // required; holds children whose end tags may be left out
    };
    enum Display { kBlock = 1, kInline = 2 };

    tag_info() = default;
    tag_info(const tag_info& other) { CopyFrom(other); }
    tag_info& operator=(const tag_info& other) {
      CopyFrom(other);
      return *this;
    }
    void CopyFrom(const tag_info& other);
    // Fills the record from one table row; 0 when a comma or a quote is missing, with the
    // fields read up to there.
    int Parse(LPCWSTR row);

    CString name;
    int rule = -1;     // EndTagRule
    int display = -1;  // Display
    int flag = -1;
    CString desc;
  };

  class tagsinfo : public CArray<tag_info> {
   public:
    void Load();
    // The lookups below ignore case and answer from what is loaded.
    int GetEndTagRule(LPCWSTR name) const;
    int GetInfo(LPCWSTR name, CString& desc, int& rule, int& display) const;
    int ListNames(CStrArray& list) const;
    // Loads the dictionary first; 3 for a tag it does not hold.
    int GetFlag(LPCWSTR name);

    int loaded = 0;

   private:
    const tag_info* FindRow(LPCWSTR name) const;

    // Lower-case names with their rows, sorted, made by Load: the analyser looks up every
    // tag it meets. Rows added after Load are found by the plain scan.
    std::vector<std::pair<std::u16string, int>> m_index;
    // The same names in an open table of a power-of-two size, found by a hash of the name:
    // each slot holds an index into m_index, -1 when empty. The lookups hand a view of a name
    // lowered on the stack; an index of a few slots per name needs no division to place it.
    static std::size_t HashName(std::u16string_view name);
    static constexpr std::size_t kLongestIndexedName = 64;
    std::vector<int> m_slots;
    std::size_t m_longestName = 0;
  };

  // The program's one tag dictionary, empty until loaded.
  static tagsinfo& GetTagsInfo();

  // The built-in rows "name,rule,display,flag,'description'", ended by an empty string.
  static const char16_t* const builtin_tag_rows[];

 private:
  // ---- Taking over the unchanged tail in an incremental re-parse (TagAnal_Finder.cpp) ----
  // Where a node begins and at what depth decide it wholly, with the text from its start
  // on. So a node of the old tree that began in the text's unchanged tail is, moved by the
  // edit's shift, the node a fresh parse makes at its moved start and at the same depth: the
  // re-parse takes it over and stops re-reading the page once it has caught up with it.
  struct CSpare {
    int first;  // the old start
    CFinderPtr node;
    // The old parent when it stays in the tree (reopened or not), else null.
    CFinder* owner;
  };
  // The old end of a node reopened by the edit that kept its start tag.
  struct COldEnd {
    CFinder* node;
    int last;
    CRange etag;
    int horizon;
  };
  // Sets the old index where the unchanged tail begins and the shift, from the old text and
  // the new one.
  void FindUnchangedTail(LPCWSTR newText);
  // Re-parses from index once the text holds the edited page (the unchanged tail, when it is
  // set, is taken over), then lets go of what was not taken over.
  void Reanalyse(int index);
  // The old node that a re-parse without a mode may take over at the new index and depth,
  // moved there; null when there is none.
  CFinder* TakeSpare(int index, int depth, const int* mode);

  // See CFinder::CaughtUpWithOldTree.
  bool CatchUp(CFinder& node);

  // Used only during a re-parse: the nodes cut off behind the edit, in order of their starts,
  // the old ends of the nodes reopened, and the spare last taken over (-1: none since the
  // last child loop looked).
  std::vector<CSpare> m_spares;
  // The start tag whose attributes CAttrs::ParseUntil is reading, as a text of its own (its
  // quotes pair from the tag's start): one buffer for all tags, so that reading a page's
  // attributes does not allocate a buffer per tag.
  CHtmlStr m_tagText;
  std::vector<COldEnd> m_oldEnds;
  std::ptrdiff_t m_lastTaken = -1;
  CFinder* m_lastTakenNode = nullptr;
  int m_tailStart = -1;  // -1: nothing is taken over
  int m_shift = 0;
  // The tree is the plain full parse of the text: made without a mode and not edited in place
  // since. Only such a tree's nodes are taken over.
  bool m_treeIsFull = false;
};

inline CTagAnal::CFinder* CTagAnal::CFinderPtr::Get() const {
  if (m_p && m_p->m_unmoved != 0) {
    const int delta = m_p->m_unmoved;
    m_p->m_unmoved = 0;
    m_p->MoveBy(delta);
  }
  return m_p;
}

// One row of the attribute dictionary: an HTML attribute or a CSS property.
class attr_info {
 public:
  enum Kind { kHtmlAttribute = 0, kCssProperty = 1 };

  // One value group: the elements it applies to and their candidate values. A value entry
  // may carry a note: the value, "⇒【", the note and "】".
  class pval {
   public:
    class vals : public CStrArray {
     public:
      using CStrArray::Split;
      // Cuts at every ASCII comma (empty pieces stay), then restores full-width commas.
      void Split(LPCWSTR text);
      // Compares the text before "⇒【" ignoring case; -1 when no entry matches.
      int FindName(LPCWSTR name) const;
      void RestoreCommas();
    };

    void Set(LPCWSTR elementText, LPCWSTR valueText);
    int GetNoteFor(LPCWSTR value, LPCWSTR element, CString& note) const;
    int GetNote(LPCWSTR value, CString& note) const;
    void AddValuesTo(CStrArray& list) const;

    vals elements;
    vals values;
  };

  class pval_array : public CArray<pval> {
   public:
    void Parse(LPCWSTR elementColumn, LPCWSTR valueColumn);
    int FindGroupFor(LPCWSTR element, int& index, int& groupCount) const;
    int GetNote(LPCWSTR value, LPCWSTR element, CString& note) const;
    void AddAllValuesTo(CStrArray& list) const;
  };

  attr_info() = default;
  attr_info(const attr_info& other) { CopyFrom(other); }
  attr_info& operator=(const attr_info& other) {
    CopyFrom(other);
    return *this;
  }
  void CopyFrom(const attr_info& other);

  // Row columns: kind digit and name, element groups, candidate values, description.
  void SetFromRow(const char16_t* const row[4]);
  void SetKindAndName(LPCWSTR text);
  void SetDescription(LPCWSTR text) { desc = text; }
  void GetValuesFor(CStrArray& list, LPCWSTR element) const;
  void GetAllValues(CStrArray& list) const { groups.AddAllValuesTo(list); }
  int GetNote(LPCWSTR value, LPCWSTR element, CString& note) const {
    return groups.GetNote(value, element, note);
  }
  // Index of the first group listing the element; -1 when none does.
  int FindGroupFor(LPCWSTR element) const;

  CString name;
  int kind = kHtmlAttribute;
  CString desc;
  pval_array groups;
};

class attrsinfo : public CArray<attr_info> {
 public:
  void Load();
  // The name is trimmed of white space and compared ignoring case.
  const attr_info* Find(LPCWSTR name, int kind) const;
  void GetAttrValuesFor(LPCWSTR name, LPCWSTR element, CStrArray& list) const;
  void GetAttrValues(LPCWSTR name, CStrArray& list) const;
  void GetPropertyValuesFor(LPCWSTR name, LPCWSTR element, CStrArray& list) const;
  int GetDescription(LPCWSTR name, CString& out, int kind) const;
  int GetValueNote(LPCWSTR value, CString& note, LPCWSTR name, LPCWSTR element, int kind) const;
  void ListPropertyNames(CStrArray& list) const;

  int loaded = 0;

  // The program's one attribute dictionary, empty until loaded.
  static attrsinfo& GetGlobal();

  // The built-in rows of four columns, ended by a row whose first column is empty.
  static const char16_t* const builtin_rows[][4];
};

// The analyser that every subsystem builds; its style parsers are of the second variant.
class CTagAnal2 : public CTagAnal {
 public:
  int IsCancelled() override;
  ITagCssParser* NewCssParser() override;
};
