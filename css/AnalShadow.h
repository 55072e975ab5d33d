#pragma once
// CAnalShadow: a box-shadow or text-shadow value read into its shadows (offsets, blur,
// spread, colour and the inset word each) and written back, whole or with one part of one
// shadow replaced by the placeholder "~~wild~~" that the shadow panels fill in.
#include "css/AnalBrace.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "text/HtmlStr.h"

class CAnalShadow {
 public:
  // One shadow. A shadow written as nothing keeps every field empty.
  struct shadow {
    CString offsetX;
    CString offsetY;
    CString blur;
    CString spread;
    CString color;  // as written; empty when the shadow names no colour
    CString inset;  // "inset" or empty

    // The six fields joined with single blanks, empty ones included.
    CString GetText() const;
  };
  class shadowa : public CArray<shadow> {};

  enum Part { kOffsetX = 0, kOffsetY = 1, kBlur = 2, kSpread = 3, kColor = 4, kInset = 5 };

  CAnalShadow() = default;
  ~CAnalShadow() = default;

  // Reads the value; every call starts from an empty shadow list.
  void SetValue(LPCWSTR value);

  int GetCount() const { return static_cast<int>(m_shadows.GetSize()); }
  // A copy of the field; empty for an index out of range.
  CString GetOffsetX(int index) const;
  CString GetOffsetY(int index) const;
  CString GetBlur(int index) const;
  CString GetSpread(int index) const;
  CString GetColor(int index) const;
  CString GetInset(int index) const;
  void SetInset(int index, BOOL inset);

  // Every shadow's text, joined with " , ".
  CString Build() const;
  // As Build, with one part (a value of the enum above) of the shadow at the index replaced
  // by "~~wild~~".
  CString BuildWithPlaceholder(int part, int index) const;

  // The text buffer whose colour names shadow colours are tested against, one per process;
  // the shadow panels test theirs against it too. Its names are built by the first call,
  // once, and only read after that, so any thread may test against it.
  static const CHtmlStr& ColorTestBuffer();

 private:
  void ReadShadow(int first, int last);
  const shadow* At(int index) const;

  CHtmlStr m_text;
  CAnalBrace m_brackets;
  shadowa m_shadows;
};
