#pragma once
// CString: the class library's UTF-16 string. Indexes and lengths count UTF-16 code units.
// Case mapping and white space follow platform/base/CharClass.h, not the machine's locale.
#include <string>
#include <string_view>

#include "platform/base/Types.h"
#include "platform/base/Variant.h"

class CComBSTR;

class CString {
 public:
  CString() = default;
  CString(const char16_t* s);  // null reads as empty
  CString(const char16_t* s, int length);
  CString(char16_t ch, int repeat = 1);
  CString(std::u16string s) : m_str(std::move(s)) {}
  CString(std::u16string_view s) : m_str(s) {}
  // Narrow text is taken as UTF-8.
  explicit CString(const char* utf8);
  // The whole string, embedded NULs included; a null string reads as empty.
  CString(const CComBSTR& text);
  // The value as text: empty, null and error give empty text, a string its characters,
  // anything else its string conversion (empty text when that fails).
  explicit CString(const VARIANT& value);

  // Length and content
  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  char16_t GetAt(int index) const;
  void SetAt(int index, char16_t ch);
  char16_t operator[](int index) const { return GetAt(index); }
  const char16_t* GetString() const { return m_str.c_str(); }
  operator const char16_t*() const { return m_str.c_str(); }
  const std::u16string& str() const { return m_str; }
  std::u16string& str() { return m_str; }
  std::string ToUtf8() const;
  static CString FromUtf8(std::string_view utf8);

  // Assignment and concatenation
  CString& operator=(const char16_t* s);
  CString& operator=(char16_t ch);
  CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
  CString& operator+=(const char16_t* s);
  CString& operator+=(char16_t ch) { m_str += ch; return *this; }
  void Append(const char16_t* s, int length);
  void AppendChar(char16_t ch) { m_str += ch; }
  void SetString(const char16_t* s, int length);

  // Comparison: exact compares code units as unsigned numbers; NoCase folds case first.
  int Compare(const char16_t* s) const;
  int CompareNoCase(const char16_t* s) const;
  int Collate(const char16_t* s) const { return Compare(s); }
  int CollateNoCase(const char16_t* s) const { return CompareNoCase(s); }

  // Extraction (out-of-range arguments are clamped, as the class library does)
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const char16_t* set) const;
  CString SpanExcluding(const char16_t* set) const;
  CString Tokenize(const char16_t* tokens, int& start) const;

  // Searching: -1 when not found
  int Find(char16_t ch, int start = 0) const;
  int Find(const char16_t* sub, int start = 0) const;
  int ReverseFind(char16_t ch) const;
  int FindOneOf(const char16_t* set) const;

  // Changing in place
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();
  CString& Trim(char16_t ch);
  CString& TrimLeft(char16_t ch);
  CString& TrimRight(char16_t ch);
  CString& Trim(const char16_t* set);
  CString& TrimLeft(const char16_t* set);
  CString& TrimRight(const char16_t* set);
  int Replace(char16_t from, char16_t to);
  int Replace(const char16_t* from, const char16_t* to);
  int Remove(char16_t ch);
  int Insert(int index, char16_t ch);
  int Insert(int index, const char16_t* s);
  int Delete(int index, int count = 1);
  void Truncate(int length);

  // printf-style formatting. %s takes a const char16_t* (pass GetString() for a CString),
  // %S a narrow UTF-8 string, %c a character; d i u x X o f e E g G p and %% as in C.
  void Format(const char16_t* format, ...);
  void AppendFormat(const char16_t* format, ...);

  // Direct buffer access: GetBuffer grows the buffer to at least minLength characters;
  // ReleaseBuffer(-1) takes the length up to the first NUL.
  char16_t* GetBuffer(int minLength = 0);
  char16_t* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  // The string resource `id` (platform/win/Resource.h); FALSE, leaving the string empty,
  // when there is none.
  BOOL LoadString(UINT id);

 private:
  std::u16string m_str;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char16_t* b);
CString operator+(const char16_t* a, const CString& b);
CString operator+(const CString& a, char16_t b);
CString operator+(char16_t a, const CString& b);
bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char16_t* b);
bool operator==(const char16_t* a, const CString& b);
bool operator==(const CString& a, char16_t b);
bool operator<(const CString& a, const CString& b);

// Formats into a new string (the same forms as CString::Format).
CString FormatString(const char16_t* format, ...);

using CStringW = CString;
