#pragma once
// CCascade: the page's style sheets and their selectors. This header holds the selector
// tree: simple selectors (csub and its six kinds), compound selectors (csubA), steps of a
// complex selector (context), complex selectors (sel_el) and selector lists (sel). Every part
// stores a pointer to the text it was parsed from and its own inclusive source range.
#include "css/MildCss.h"
#include "css/MyPtr.h"
#include "css/NodeArena.h"
#include "css/TextIndex.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "text/HtmlStr.h"

class CIntArray;
class CStrArray;
struct IHTMLElement;
struct IHTMLStyleSheet;
struct IHTMLStyleSheetRule;
struct IUnknown;

class CCascade : public CObject {
  DECLARE_DYNAMIC(CCascade)

 public:
  class context;
  class csub;
  using csubPtr = CMyPtr<csub>;
  using ColRangeA = CMildCss::CAreaDic::ColRangeA;

  // A simple selector.
  class csub {
   public:
    enum Type {
      kId = 1,
      kClass = 2,
      kTag = 3,
      kPseudoClass = 4,
      kPseudoElement = 5,
      kAttr = 6,
      // A combinator step holds no simple selector: its range carries kCombinatorRange, and
      // a description of it answers kCombinatorDescription.
      kCombinatorRange = 7,
      kCombinatorDescription = 8,
    };

    QV_CSS_ARENA_OBJECT

    csub();
    csub(const csub& other);
    csub& operator=(const csub& other);
    virtual ~csub();

    virtual csub* Clone() const = 0;
    // Parses the selector at pos within [pos, last]; returns the position after it.
    virtual int Parse(CHtmlStr* text, int pos, int last) = 0;
    virtual void Text(CString& out) const;
    virtual void Dump() const {}
    virtual void Rebind(CHtmlStr* text);
    // Moves every text index by delta (the text before the selector grew or shrank).
    virtual void Shift(int delta);

    void SourceText(CString& out) const;
    void ArgumentText(CString& out) const;
    bool Contains(int offset) const { return first <= offset && offset <= last; }

    int first = -1;
    int last = -1;
    CHtmlStr* m_text = nullptr;
    int type = -1;
    CHtmlStr* m_parseText = nullptr;
    CMyPtr<context> m_not;  // the argument of ":not("
    CString m_override;     // stands for the selector in output when not empty

   protected:
    // Covers pos up to the end search from `from`; returns the position after the selector.
    int ParseToEnd(CHtmlStr* text, int pos, int from, int last);
  };

  class csub_id : public csub {
   public:
    csub_id() { type = kId; }
    csub* Clone() const override { return new csub_id(*this); }
    int Parse(CHtmlStr* text, int pos, int last) override;
    void IdName(CString& out) const;
  };

  class csub_class : public csub {
   public:
    csub_class() { type = kClass; }
    csub* Clone() const override { return new csub_class(*this); }
    int Parse(CHtmlStr* text, int pos, int last) override;
    void ClassName(CString& out) const;
    int RenameClass(LPCWSTR oldName, LPCWSTR newName);
  };

  class csub_tag : public csub {
   public:
    csub_tag() { type = kTag; }
    csub* Clone() const override { return new csub_tag(*this); }
    int Parse(CHtmlStr* text, int pos, int last) override;
    void NamespacePrefix(CString& out) const;
    void LocalName(CString& out) const;
    BOOL HasSpecificNamespace() const;
    // The element's tag name is the local name, ignoring case.
    BOOL NameMatchesElement(IHTMLElement* element) const;
    // Without a specific namespace any element; otherwise an element of a foreign scope when
    // the prefix is empty, and an HTML element when the prefix names its scope.
    BOOL NamespaceMatchesElement(IHTMLElement* element) const;
  };

  class csub_pseudoclass : public csub {
   public:
    enum Kind { kOther = 0, kNot = 1, kNth = 2 };
    csub_pseudoclass() { type = kPseudoClass; }
    csub* Clone() const override { return new csub_pseudoclass(*this); }
    int Parse(CHtmlStr* text, int pos, int last) override;
    BOOL IsDynamic() const;
    BOOL IsNthFunction() const;
    BOOL IsLangFunction() const;
    BOOL ParseNthArgument(int& a, int& b) const;
    int kind = kOther;
  };

  class csub_pseudoelement : public csub {
   public:
    csub_pseudoelement() { type = kPseudoElement; }
    csub* Clone() const override { return new csub_pseudoelement(*this); }
    int Parse(CHtmlStr* text, int pos, int last) override;
  };

  class csub_attr : public csub {
   public:
    enum Operator { kPlain = 0, kWord = 2, kPrefix = 3, kSuffix = 4, kSubstring = 5, kDash = 6 };
    csub_attr() { type = kAttr; }
    csub* Clone() const override { return new csub_attr(*this); }
    int Parse(CHtmlStr* text, int pos, int last) override;
    void Rebind(CHtmlStr* text) override;
    void Shift(int delta) override;
    void GetParts(CString& name, CString& value, int& op) const;

    int nameFirst = -1;
    int nameLast = -1;
    CHtmlStr* m_nameText = nullptr;
    int valueFirst = -1;
    int valueLast = -1;
    CHtmlStr* m_valueText = nullptr;
    int op = kPlain;
  };

  // A compound selector; the array owns its simple selectors, and a copy clones them.
  class csubA : public CArray<csubPtr> {
   public:
    csubA() = default;
    csubA(const csubA& other);
    csubA& operator=(const csubA& other);
    csubA(csubA&&) noexcept = default;
    csubA& operator=(csubA&&) noexcept = default;

    CHtmlStr* m_text = nullptr;
    int first = -1;
    int last = -1;
  };

  // One step of a complex selector: a compound selector or one combinator.
  class context {
   public:
    enum Combinator {
      kUnparsed = -1,
      kCompound = 0,
      kChild = 1,
      kNextSibling = 2,
      kFollowingSibling = 3,
      kNotArgument = 4,
    };

    context() = default;
    context(const context& other) = default;
    context& operator=(const context& other) = default;
    context(context&&) noexcept = default;
    context& operator=(context&&) noexcept = default;

    // Parses one step of [first, last]; returns where the next step begins.
    int Parse(CHtmlStr* text, int first, int last);
    void Clear();
    void Text(CString& out) const;
    int DescribeAt(int offset, CString& out) const { return DescribeAt(offset, &out); }
    // The same with the description's text only where out is given.
    int DescribeAt(int offset, CString* out) const;
    void ReportRanges(ColRangeA& marks) const;
    // How many ranges ReportRanges gives at most.
    INT_PTR CountRanges() const;
    void Rebind(CHtmlStr* text);
    void Shift(int delta);

    void CollectClassNames(CStrArray& out) const;
    void CollectIds(CStrArray& out) const;
    void CollectTagNames(CStrArray& out) const;
    int RenameClass(LPCWSTR oldName, LPCWSTR newName);

    BOOL IsChild() const { return combinator == kChild; }
    BOOL IsNextSibling() const { return combinator == kNextSibling; }
    BOOL IsFollowingSibling() const { return combinator == kFollowingSibling; }
    BOOL IsCombinator() const { return combinator >= kChild && combinator <= kFollowingSibling; }
    static BOOL IsBlankDelimitedWordIn(LPCWSTR word, LPCWSTR text);
    // The engine's answer for this step's text alone (Cascade_SheetsMatching.cpp).
    BOOL Matches(IHTMLElement* element) const;

    int first() const { return subs.first; }
    int last() const { return subs.last; }

    int combinator = kUnparsed;
    csubA subs;
  };

  // A complex selector: its steps in text order.
  class sel_el : public CArray<context> {
   public:
    void Parse(CHtmlStr* text, int first, int last);
    void Text(CString& out) const;
    void Rebind(CHtmlStr* text);
    void CollectClassNames(CStrArray& out) const;
    void CollectIds(CStrArray& out) const;
    void CollectTagNames(CStrArray& out) const;
    int RenameClass(LPCWSTR oldName, LPCWSTR newName);
    BOOL Matches(IHTMLElement* element) const;

    int first = -1;
    int last = -1;
    CHtmlStr* m_text = nullptr;
  };

  // A selector list; it owns a copy of the selector text that all its parts point to.
  class sel : public CArray<sel_el> {
   public:
    sel() = default;
    sel(const sel& other);
    sel& operator=(const sel& other);
    ~sel() override = default;

    void Parse(LPCWSTR text);
    void Clear();
    void Text(CString& out) const;
    void Rebind(CHtmlStr* text);
    int CollectClassNames(CStrArray& out) const;
    int CollectIds(CStrArray& out) const;
    int CollectTagNames(CStrArray& out) const;
    int RenameClass(LPCWSTR oldName, LPCWSTR newName);
    // True when one of the complex selectors matches the element, tried in order.
    BOOL Matches(IHTMLElement* element) const;

    CMyPtr<CHtmlStr> m_text;
  };

  // ---- The declaration list (Cascade_Css.cpp, Cascade_CssElement.cpp) ------------------------
  // One declaration: the name and the value as parsed, each trimmed of white space.
  class attr_val {
   public:
    attr_val() = default;
    attr_val(LPCWSTR name, LPCWSTR value) : name(name), value(value) {}

    // The parts of a border value: what a property names and what a word of a value is.
    enum BorderPart { kNoBorderPart = -1, kBorderColor = 1, kBorderWidth = 2, kBorderStyle = 3 };

    BOOL IsBorderSideFor(LPCWSTR property, int& side) const;
    void ReplaceBorderPart(LPCWSTR property, LPCWSTR newValue);
    // The part named after the first character; kNoBorderPart for none.
    static int BorderPartOf(LPCWSTR property);
    // kNoBorderPart for an empty word; any word that is no width or style is a colour.
    static int BorderTokenKind(LPCWSTR word);
    static BOOL FindWordOfKind(LPCWSTR value, int kind, int& index, CStrArray& words);
    static void JoinWords(const CStrArray& words, CString& out);
    BOOL IsBorderSideShorthand() const;
    void CollectValueIfNamed(LPCWSTR property, CStrArray& out) const;
    BOOL ValueEquals(const attr_val& other) const;
    void CollectColor(CStrArray& out, const CHtmlStr& names) const;

    CString name;
    CString value;
  };

  // The declaration list through which the program reads, changes and compares CSS
  // declarations: ordered, lookups by name ignore case and answer the first match.
  class css : public CArray<attr_val> {
   public:
    // Appends every declaration of the text. Declarations are split only at ';' outside
    // quotes, brackets and comments, so url(data:…;base64,…) stays whole.
    void Parse(LPCWSTR text);
    void ParsePair(LPCWSTR piece);
    void ParseEach(const CStrArray& pieces);
    void MergeText(LPCWSTR text);
    // "name : value ; name : value".
    void Format(CString& out) const;
    void Merge(const css& other);
    int FindProperty(LPCWSTR name) const;
    int FindDomName(LPCWSTR domName) const;
    int FindValue(LPCWSTR value) const;
    int RemoveAllOf(const css& other);
    void RemoveProperty(LPCWSTR declaration);
    BOOL EqualsAsSet(const css& other) const;
    int CollectPropertyValues(LPCWSTR property, CStrArray& out) const;
    // Without a buffer of colour names, a fresh one with the names built serves.
    void CollectColors(CStrArray& out, const CHtmlStr* names = nullptr) const;
    void AppendNames(const CStrArray& names);
    BOOL HasBorderSideShorthand() const;
    void SetBorderPart(LPCWSTR property, LPCWSTR newValue);

    static void CssNameToDomName(LPCWSTR cssName, CString& domName);
    static void DomNameToCssName(LPCWSTR domName, CString& cssName);
    static BOOL MapCssNameByTable(LPCWSTR cssName, CString& domName);
    static BOOL MapDomNameByTable(LPCWSTR domName, CString& cssName);

    // The element's style objects; a null element does nothing.
    void ReadInlineStyle(IHTMLElement* element);
    void ReadInlineStyleOf(IUnknown* element);
    void ReadRuntimeStyle(IHTMLElement* element);
    void ApplyToElementStyle(IHTMLElement* element) const;
    void WriteInlineStyle(IHTMLElement* element) const;
    static void ClearElementStyle(IHTMLElement* element);
    void ReplaceElementStyle(IHTMLElement* element) const;
  };

  // ---- The style-sheet model (Cascade_Sheets.cpp) ----------------------------------------------
  class rule;
  class rules : public CArray<rule> {};

  // One style rule: its selector list, its declarations and its place in the running order.
  class rule {
   public:
    BOOL Matches(IHTMLElement* element) const;

    sel selectors;
    css declarations;
    int order = -1;  // -1 until numbered
    rules nested;  // loading leaves it empty
  };

  // One row of the CSS window's rule list.
  struct in_str {
    CString selector;
    CString declarations;
    CString href;
  };
  class in_str_array : public CArray<in_str> {};

  // The next order number to give; the CSS window sets it to 0 before numbering the sheets.
  // UI thread only.
  static int runningOrder;

  CCascade();
  CCascade(const CCascade& other);
  CCascade& operator=(const CCascade& other);
  ~CCascade() override;

  void Load(IHTMLStyleSheet* sheet, BOOL skipRules);
  void LoadRules(IHTMLStyleSheet* sheet);
  void LoadImports(IHTMLStyleSheet* sheet);
  void Clear();
  void NumberAndFlatten(in_str_array& rows);
  void GetMatchingRuleNumbers(IHTMLElement* element, CIntArray& numbers) const;
  void FindRuleByNumber(int number, IHTMLStyleSheetRule** rule) const;
  void CollectClassNames(CStrArray& out) const;
  void CollectIds(CStrArray& out) const;
  void CollectTagNames(CStrArray& out) const;
  void CollectHrefs(CStrArray& out) const;
  void CollectPropertyValues(LPCWSTR property, CStrArray& out) const;
  void CollectColors(CStrArray& out, const CHtmlStr* names = nullptr) const;

  rules m_rules;
  CArray<CCascade> imports;
  CString href;
  CString id;
  CString title;
  IHTMLStyleSheet* sheet = nullptr;  // one reference held while the model exists
};

// The style sheets of the page, in the order of the document's style-sheet collection.
class cascades : public CArray<CCascade> {
 public:
  void CollectClassNames(CStrArray& out) const;
  void CollectIds(CStrArray& out) const;
  void CollectTagNames(CStrArray& out) const;
  void CollectColors(CStrArray& out) const;
  int CollectHrefs(CStrArray& out) const;
  int CollectPropertyValues(LPCWSTR property, CStrArray& out) const;
  void FindRuleByNumber(int number, IHTMLStyleSheetRule** rule) const;
};
