#pragma once
// CCascade: the page's style sheets and their selectors. This header holds the selector
// tree: simple selectors (csub and its six kinds), compound selectors (csubA), steps of a
// complex selector (context), complex selectors (sel_el) and selector lists (sel). Every part
// stores a pointer to the text it was parsed from and its own inclusive source range.
#include "css/MildCss.h"
#include "css/MyPtr.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "text/HtmlStr.h"

class CStrArray;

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
    enum Type { kId = 1, kClass = 2, kTag = 3, kPseudoClass = 4, kPseudoElement = 5, kAttr = 6 };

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
    int DescribeAt(int offset, CString& out) const;
    void ReportRanges(ColRangeA& marks) const;
    void Rebind(CHtmlStr* text);

    void CollectClassNames(CStrArray& out) const;
    void CollectIds(CStrArray& out) const;
    void CollectTagNames(CStrArray& out) const;
    int RenameClass(LPCWSTR oldName, LPCWSTR newName);

    BOOL IsChild() const { return combinator == kChild; }
    BOOL IsNextSibling() const { return combinator == kNextSibling; }
    BOOL IsFollowingSibling() const { return combinator == kFollowingSibling; }
    BOOL IsCombinator() const { return combinator >= kChild && combinator <= kFollowingSibling; }
    static BOOL IsBlankDelimitedWordIn(LPCWSTR word, LPCWSTR text);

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

    CMyPtr<CHtmlStr> m_text;
  };
};
