#pragma once
// CHtmlStr: the text buffer through which the editor holds and examines HTML and CSS text.
// It owns one UTF-16 string and answers questions about it by index; its searches can skip
// comments, scripts, style blocks and quoted values through a region dictionary that is
// extended lazily, only as far as a question needs.
//
// Positions are UTF-16 code-unit indexes from 0; -1 stands for "none". Flags are 1 or 0.
#include "platform/base/Types.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CStrArray;
class CIntArray;

class CHtmlStr : public CObject {
  DECLARE_DYNAMIC(CHtmlStr)

 public:
  // ---- Colour array -------------------------------------------------------------------------
  struct col_name {
    COLORREF value = 0;
    CString name;
  };
  class CColAr : public CArray<col_name> {};

  // ---- Queued replacements ------------------------------------------------------------------
  // Positions of a task refer to the text as it stood when the task was queued.
  struct Task {
    int start = 0;
    int length = 0;
    CString text;
    void Set(int start, int length, LPCWSTR text);
  };
  class TaskA : public CArray<Task> {
   public:
    // Keeps the list ordered by start; tasks with equal starts stay in the order queued.
    void Add(int start, int length, LPCWSTR text);
    void Totals(int& lengthSum, int& textLengthSum) const;
  };

  // ---- Region dictionary --------------------------------------------------------------------
  class CParseCom {
   public:
    enum Kind {
      kNone = -1,
      kComment = 1,         // "<!--" ... "-->"
      kCommentElement = 2,  // "<comment" ... "</comment>"
      kScript = 3,          // "<script" ... "</script>"
      kQuote = 4,           // a quote character ... the same quote character
      kStyle = 5,           // "<style" ... "</style>"
      kOther = 10,
    };

    struct dic_element {
      int start = 0;
      int end = 0;  // last index, inclusive
      int kind = kOther;
    };

    // The regions recorded so far: ordered by start, without overlaps or gaps, the first
    // one starting at 0. Bound for life to the buffer whose text it divides.
    class dic : public CArray<dic_element> {
     public:
      explicit dic(CHtmlStr* owner) : m_owner(owner) {}
      dic(const dic&) = delete;
      dic& operator=(const dic&) = delete;

      void CopyFrom(const dic& other);
      int Lookup(int index, dic_element* entry = nullptr) const;
      int KindAt(int index) const { return Lookup(index); }
      int LastEnd() const;
      // Full mode: comments, comment elements, scripts, quotes, style blocks, other text.
      int GetKindAt(int index, int* start = nullptr, int* end = nullptr);
      // Quote-only mode: quoted values and other text.
      int GetQuoteKindAt(int index, int* start = nullptr, int* end = nullptr);
      int FindRegion(int index, dic_element* entry);
      BOOL IsContiguous(const dic_element& entry) const;
      void AddIfContiguous(const dic_element& entry);

      CHtmlStr* Owner() const { return m_owner; }

     private:
      int Extend(int index, bool quoteOnly, int* start, int* end);

      CHtmlStr* m_owner;
    };

    // Kind of a region that would start at the index; -1 outside the text.
    static int Classify(const CHtmlStr& text, int index);

    // A scanner finds the last index of one region from its first index (-1 when the
    // region does not end within the text). Made on the stack for one region.
    class CSkip {
     public:
      explicit CSkip(const dic& d) : m_dic(d) {}
      virtual ~CSkip() = default;
      virtual int FindEnd(int start) const = 0;

     protected:
      const CHtmlStr& Text() const { return *m_dic.Owner(); }
      const dic& m_dic;
    };
    class CSkipComment : public CSkip {
     public:
      using CSkip::CSkip;
      int FindEnd(int start) const override;
    };
    class CSkipComment2 : public CSkip {
     public:
      using CSkip::CSkip;
      int FindEnd(int start) const override;
    };
    class CSkipScript : public CSkip {
     public:
      using CSkip::CSkip;
      int FindEnd(int start) const override;
    };
    class CSkipQuote : public CSkip {
     public:
      using CSkip::CSkip;
      int FindEnd(int start) const override;
    };
    class CSkipStyle : public CSkip {
     public:
      using CSkip::CSkip;
      int FindEnd(int start) const override;
    };
    class CSkipOther : public CSkip {
     public:
      using CSkip::CSkip;
      int FindEnd(int start) const override;
      // Just before the next quote character at or after the start; -1 when there is none.
      int FindEndBeforeQuote(int start) const;
    };
  };

  // ---- Construction, copy, text (HtmlStr.cpp) ------------------------------------------------
  CHtmlStr();
  CHtmlStr(LPCWSTR text);
  CHtmlStr(const CHtmlStr& other);
  // Assignment copies as Copy does; the dictionary stays bound to this object.
  CHtmlStr& operator=(const CHtmlStr& other);
  ~CHtmlStr() override;

  void Copy(const CHtmlStr& other);
  void SetText(LPCWSTR text);
  void ClearAnalysis();
  const CString& GetText() const { return m_text; }
  int GetLength() const { return m_text.GetLength(); }
  CString GetCharAt(int index) const;
  BOOL EqualsNoCase(const CHtmlStr& other) const;

  // ---- In-place editing (HtmlStr_Edit.cpp); the analysis is left as it was -------------------
  void InsertAt(LPCWSTR text, int index);
  void InsertBeforeCharAt(int index, LPCWSTR text);
  void ReplaceRange(int start, int count, LPCWSTR text);
  void DeleteRange(int first, int last);
  void DeleteRunOf(int index, WCHAR ch, int maximum);
  void StripControlChars();
  BOOL CutAtControlChar();
  void ReplaceAllNoCase(LPCWSTR sought, LPCWSTR replacement);
  void RemoveNbspEntities();
  void DecodeLtGt();
  void TrimTrailingZeros();

  // ---- Plain searches (HtmlStr_Search.cpp) ---------------------------------------------------
  int FindFrom(int start, LPCWSTR sought) const;
  int FindNoCaseInRange(int start, LPCWSTR sought, int last) const;
  int FindNoCaseBefore(int start, LPCWSTR sought, LPCWSTR stop) const;
  int FindCase(LPCWSTR sought, BOOL caseSensitive, int start) const;
  BOOL StartsWithAt(int index, LPCWSTR sought) const;
  int FindAnyOf(LPCWSTR set, int start, int last = -1) const;
  int FindNotAnyOf(LPCWSTR set, int start) const;
  int FindFirstDifference(int start, LPCWSTR other) const;

  int ReverseFindChar(int start, WCHAR ch, int lowerBound = 0) const;
  int ReverseFindAnyOf(LPCWSTR set, int start, int lowerBound = 0) const;
  int ReverseFindNoCaseInRange(int start, LPCWSTR sought, int lowerBound = 0) const;
  int ReverseFindExactInRange(int start, LPCWSTR sought, int lowerBound = 0) const;
  int ReverseFindNoCase(LPCWSTR sought, int lowerBound = 0) const;
  int ReverseFindExact(LPCWSTR sought, int lowerBound = 0) const;

  // ---- Blanks and control characters (HtmlStr_Search.cpp) -------------------------------------
  static bool IsBlankChar(WCHAR ch) { return ch <= 0x20 || ch == 0xA0; }
  static bool IsSpaceChar(WCHAR ch) { return ch == 0x20 || ch == 0xA0; }
  static bool IsControlChar(WCHAR ch) { return ch < 0x20; }

  int SkipBlanks(int start) const;
  int SkipBlanksBack(int start) const;
  int FindSpace(int start) const;
  int FindSpaceBefore(int start, int limit) const;
  BOOL IsSpaceAt(int index) const;
  int FindControlChar(int start) const;
  int FindNonControlChar(int start) const;
  BOOL IsHexDigitAt(int index) const;
  BOOL AreHexDigits(int first, int last) const;
  BOOL IsNbspEntityEndAt(int index) const;
  int LengthWithoutCR() const;

  // ---- Region questions (HtmlStr_Regions.cpp) -------------------------------------------------
  BOOL IsInRegion(int index);
  BOOL IsInComment(int index);
  BOOL IsInScript(int index);
  BOOL IsInQuote(int index);
  BOOL IsInQuoteOnly(int index);
  int GetRegionEnd(int index);
  int GetScriptEnd(int index);
  BOOL IsInCssComment(int index);
  // A negative limit means no limit; otherwise the occurrence must start at or before it.
  int FindInPlainText(int start, LPCWSTR sought, int limit = -1);
  int FindOutsideCssComment(int start, LPCWSTR sought);

  CParseCom::dic& Regions() { return m_dic; }
  const CParseCom::dic& Regions() const { return m_dic; }
  TaskA& Tasks() { return m_tasks; }
  const TaskA& Tasks() const { return m_tasks; }
  CColAr& Colors() { return m_colors; }
  const CColAr& Colors() const { return m_colors; }

 protected:
  // The character at the index; the index equal to the length reads as 0.
  WCHAR At(int index) const;

  CString m_text;
  CColAr m_colors;
  int m_colorNamesBuilt = 0;
  TaskA m_tasks;
  CParseCom::dic m_dic;
};
