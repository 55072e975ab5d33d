#pragma once
// Tokens of the CSS parser: the smallest units a region keeps (property names, values,
// at-rule texts). A declaration value (CSub_Val) splits itself into a tree of sub-tokens:
// colour functions, url references, other functions, brackets, quoted strings, '#' colours,
// character references, operators and plain fragments.
#include "css/MildCss.h"
#include "css/NodeArena.h"
#include "css/SubTokenGathering.h"
#include "platform/mfc/Array.h"
#include "text/CssClassCode.h"

class CStrArray;

class CMildCss::CAreaDic::CSub : public CObject {
 public:
  QV_CSS_ARENA_OBJECT

  explicit CSub(CHtmlStr* text) : m_text(text) {}
  CSub(CHtmlStr* text, int first, int last, int code)
      : start(first), end(last), code(code), m_text(text) {}
  CSub(const CSub&) = delete;
  CSub& operator=(const CSub&) = delete;
  ~CSub() override;

  // Reads from `first` (never beyond `last`), sets the end, appends sub-tokens and tells
  // the caller where to continue. A plain token reads nothing.
  virtual void Parse(int first, int last, int& next) { next = last + 1; }

  bool Contains(int offset) const { return start <= offset && offset <= end; }
  void GetText(CString& out) const;
  CSub* FindInnermostAt(int offset);
  int DescribeAt(int offset, CString& text, CString* preceding = nullptr, CSub** token = nullptr);
  // The same without copying texts on the way: the description only where text is given,
  // and the token whose text precedes the offset's (left as it is when there is none).
  int Describe(int offset, CString* text, const CSub** preceding, CSub** token);
  void AddColourRanges(ColRangeA& marks) const;
  // How many marks AddColourRanges adds at most.
  INT_PTR CountColourMarks() const;
  void ListSubTexts(CStrArray& out) const;
  // Copies the extent and the code and takes over the other's sub-tokens.
  void CopyFrom(CSub& other);
  // Moves the token and its sub-tokens by delta.
  void Shift(int delta);

  int start = -1;
  int end = -1;
  int code = -1;
  CHtmlStr* m_text;
  CArray<CSubPtr> subs;
};

class CMildCss::CAreaDic::CSub_Val : public CSub {
 public:
  explicit CSub_Val(CHtmlStr* text) : CSub(text) { code = kCssValue; }
  CSub_Val(CHtmlStr* text, int first, int last);
  void Parse(int first, int last, int& next) override;

  bool IsColourFunctionAt(int index) const;
  bool IsUrlAt(int index) const;
  bool IsFunctionCallAt(int index, int limit) const;
  // Adds the sub-token that starts at the index; returns where reading goes on.
  int AddSubTokenAt(int index, int last);
  int AddAmpersandToken(int first, int last);

 protected:
  // For the sub-token classes: start and code set, parsing left to the subclass.
  CSub_Val(CHtmlStr* text, int first, int code, bool) : CSub(text) {
    start = first;
    this->code = code;
  }
  // Reads sub-tokens from the index up to a ')' that closes this token.
  void ParseArguments(int from, int last, int& next);
  template <typename T>
  int Add(int first, int last) {
    int next = last + 1;
    SubTokenGathering::Add(subs, new T(m_text, first, last, next));
    return next;
  }
};

class CMildCss::CAreaDic::CSub_Url : public CSub {
 public:
  CSub_Url(CHtmlStr* text, int first, int last, int& next);
  void Parse(int first, int last, int& next) override;
  // Searches from the token's start for the text outside comments and quoted stretches;
  // the index in the parser's text, or -1.
  int FindOutsideRegions(LPCWSTR sought, int last) const;
  BOOL IsInRegionAt(int index) const;

 private:
  void CopyScratch(CHtmlStr& scratch, int last) const;
};

#define QV_CSS_SUBTOKEN(Name)                                    \
  class CMildCss::CAreaDic::Name : public CSub_Val {             \
   public:                                                       \
    Name(CHtmlStr* text, int first, int last, int& next);        \
    void Parse(int first, int last, int& next) override;         \
  };

QV_CSS_SUBTOKEN(CSub_Rgb)
QV_CSS_SUBTOKEN(CSub_Sharp)
QV_CSS_SUBTOKEN(CSub_Amp)
QV_CSS_SUBTOKEN(CSub_AmpSharp)
QV_CSS_SUBTOKEN(CSub_AmpSharpX)
QV_CSS_SUBTOKEN(CSub_Val_OtherFunc)
QV_CSS_SUBTOKEN(CSub_Val_Brace)
QV_CSS_SUBTOKEN(CSub_Val_Quot)
QV_CSS_SUBTOKEN(CSub_Val_Operator)
QV_CSS_SUBTOKEN(CSub_Val_OtherFragment)

#undef QV_CSS_SUBTOKEN

// The 26 characters that end a '#' or '&' token.
extern const WCHAR* const g_cssTokenDelimiters;
