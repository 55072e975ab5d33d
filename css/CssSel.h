#pragma once
// The CSS parser's selector model: a region's selector list (sel), made of selectors
// (sel_el), each a sequence of compound selectors and combinators (context) parsed by the
// style-sheet model's step parser. Also the url(...) reference ranges and their rewriting.
#include "css/Cascade.h"
#include "css/MildCss.h"
#include "platform/mfc/Array.h"

class CMildCss::CAreaDic::context : public CObject {
 public:
  class range_a;

  // A text range with a colour class code.
  class range : public CObject {
   public:
    range() = default;
    range(int first, int last, int classCode = -1) : start(first), end(last), code(classCode) {}
    range(const range&) = default;
    range& operator=(const range&) = default;

    // The url(...) references inside this range of the text, sorted by start.
    void FindUrls(const CString& text, range_a& out) const;
    void RewriteUrlsRelative(CString& text) const;
    void RewriteUrlsAbsolute(CString& text) const;
    void ToColourEntries(c_range& startMark, c_range& endMark) const;

    int start = -1;
    int end = -1;
    int code = -1;

   private:
    void RewriteUrls(CString& text, bool relative) const;
  };

  // Ranges in ascending order of start.
  class range_a : public CArray<range> {
   public:
    void AddSorted(const range& r);
    void RewriteAllRelative(CString& text) const;
    void RewriteAllAbsolute(CString& text) const;
    void AddColourRanges(ColRangeA& marks) const;
  };

  context() = default;
  explicit context(CAreaDic* dic) : m_dic(dic) {}
  context(const context&) = default;
  context& operator=(const context&) = default;
  context(context&&) noexcept = default;
  context& operator=(context&&) noexcept = default;

  // Parses one compound (or combinator) of [first, last]; answers the next index.
  int Parse(int first, int last);
  bool Contains(int offset) const { return start <= offset && offset <= end; }
  int TypeAt(int offset, CString* out) const;
  void AddColourRanges(ColRangeA& marks) const;
  INT_PTR CountColourMarks() const { return 2 * step.CountRanges(); }
  bool IsEmpty() const { return start < 0 || end < 0 || end < start; }
  void Shift(int delta);

  CAreaDic* m_dic = nullptr;
  int start = -1;
  int end = -1;
  CCascade::context step;
};

class CMildCss::CAreaDic::sel_el : public CArray<context> {
 public:
  sel_el() = default;
  explicit sel_el(CAreaDic* dic) : m_dic(dic) {}

  void Parse(int first, int last);
  void Reset();
  bool Contains(int offset) const { return start <= offset && offset <= end; }
  int TypeAt(int offset, CString* out) const;
  void AddColourRanges(ColRangeA& marks) const;
  INT_PTR CountColourMarks() const;
  void Format(CString& out) const;
  void Shift(int delta);

  CAreaDic* m_dic = nullptr;
  int start = -1;
  int end = -1;
};

class CMildCss::CAreaDic::sel : public CArray<sel_el> {
 public:
  sel() = default;
  explicit sel(CAreaDic* dic) : m_dic(dic) {}

  void Parse(int first, int last);
  void Reset();
  int TypeAt(int offset, CString* out) const;
  void AddColourRanges(ColRangeA& marks) const;
  // How many marks AddColourRanges adds at most.
  INT_PTR CountColourMarks() const;
  void Format(CString& out) const;
  // Moves every text index by delta (the text before the selectors grew or shrank).
  void Shift(int delta);

  CAreaDic* m_dic = nullptr;
  int start = -1;
  int end = -1;
};

// Colour class code of a selector type (id, class, tag, pseudo-class, pseudo-element,
// attribute, combinator answer); 0 for any other.
int SelectorTypeToClassCode(int type);
