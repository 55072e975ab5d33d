#pragma once
// CAnalBrace: finds the bracketed and quoted stretches of a short text (a CSS value such as a
// shadow list, a transition list or a gradient), so that its users split it only at
// separators outside brackets and quotes. The ranges form a tree: the field (the whole text)
// holds the top-level parentheses and quoted strings, which hold those nested inside them.
#include "css/MyPtr.h"
#include "platform/mfc/Array.h"
#include "text/HtmlStr.h"

class CAnalBrace : public CHtmlStr {
 public:
  class range;
  class rangeA : public CArray<CMyPtr<range>> {};

  // One range of the tree.
  class range {
   public:
    enum Kind { kField = 0, kBrace = 1, kQuote = 2 };

    explicit range(CAnalBrace* owner) : m_owner(owner) {}
    range(const range&) = delete;
    range& operator=(const range&) = delete;
    virtual ~range() = default;
    // Fills the children and the end, reading from the index.
    virtual void Parse(int index) = 0;

    bool Contains(int index) const { return start <= index && index <= end; }
    int FindChildAt(int index) const;
    // The next bracket or quote at or after the index (-1 when none); an opening one or a
    // quote becomes a child whose end goes to `next`, a closing bracket only sets `next`.
    int FindNext(int index, int& next);
    void GetText(CString& out) const;

    CAnalBrace* m_owner;
    int start = -1;
    int end = -1;  // the text length when the range is never closed
    rangeA children;
    int kind = -1;
  };

  class CField : public range {
   public:
    explicit CField(CAnalBrace* owner) : range(owner) { kind = kField; }
    void Parse(int index) override;
  };

  class CBrace : public range {
   public:
    CBrace(CAnalBrace* owner, LPCWSTR opening, LPCWSTR closing)
        : range(owner), m_opening(opening), m_closing(closing) {
      kind = kBrace;
    }
    void Parse(int index) override;
    CString m_opening;
    CString m_closing;
  };

  class CQuot : public range {
   public:
    CQuot(CAnalBrace* owner, WCHAR quote) : range(owner), m_quote(quote) { kind = kQuote; }
    void Parse(int index) override;
    CString m_quote;
  };

  CAnalBrace();
  ~CAnalBrace() override;

  // Each call starts from an empty tree, so a second text is analysed on its own.
  void SetTextAndParse(LPCWSTR text);
  int SetTextAndParseFrom(LPCWSTR text, int index);
  // True when a top-level bracket or quote range holds the index (its delimiters included).
  BOOL IsInsideRange(int index) const;

  const CField& Field() const { return m_field; }

  // The opening-bracket, closing-bracket and quote sets every tokenizer reads, one each per
  // process: empty until the first tokenizer is made, which fills them ("(", ")", the double
  // quote and the apostrophe) once. Read-only after that, so tokenizers on any thread share
  // them.
  static const CHtmlStr& OpeningBracketSet();
  static const CHtmlStr& ClosingBracketSet();
  static const CHtmlStr& QuoteCharSet();

 private:
  CField m_field;
};

// True when the string is exactly the one character.
bool IsSingleChar(const CString& text, WCHAR ch);
