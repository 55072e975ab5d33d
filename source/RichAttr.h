#pragma once
// Rich-edit style attributes: one CSS declaration of a display style as a character or
// paragraph format that applies itself to a range of the source edit control. Only eight
// properties have an effect (color, background-color, font-size, font-weight, font-family,
// font-style, text-decoration, line-height); CPasteAttr::AddDeclaration makes them.
//
// Threads: built on any thread (the colouring thread builds them for its job), applied on
// the UI thread only.
#include "css/MyPtr.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class CRichSView;

class CRichAttrBase {
 public:
  virtual ~CRichAttrBase() = default;
  // Sets the attribute's format on [start, end) (as-default: as the control's default
  // character format); the control's selection is the same afterwards.
  virtual void Apply(int start, int end, CRichSView* control, int asDefault);

  int code = -1;

 protected:
  explicit CRichAttrBase(int c) : code(c) {}
  // Selects [start, end) unless as-default, runs `set`, selects the saved selection again.
  template <typename F>
  static void WithRange(int start, int end, CRichSView* control, int asDefault, F set);
};

class CRichAttrColor : public CRichAttrBase {
 public:
  explicit CRichAttrColor(COLORREF c = 0) : CRichAttrBase(0), color(c) {}
  void Apply(int start, int end, CRichSView* control, int asDefault) override;
  COLORREF color;
};

class CRichAttrBackColor : public CRichAttrBase {
 public:
  explicit CRichAttrBackColor(COLORREF c = 0) : CRichAttrBase(1), color(c) {}
  void Apply(int start, int end, CRichSView* control, int asDefault) override;
  COLORREF color;
};

class CRichAttrFontSize : public CRichAttrBase {
 public:
  explicit CRichAttrFontSize(float p = 0.0f) : CRichAttrBase(2), points(p) {}
  void Apply(int start, int end, CRichSView* control, int asDefault) override;
  float points;
};

class CRichAttrFontWeight : public CRichAttrBase {
 public:
  explicit CRichAttrFontWeight(float w = 100.0f) : CRichAttrBase(3), weight(w) {}
  void Apply(int start, int end, CRichSView* control, int asDefault) override;
  float weight;
};

class CRichAttrFontFamily : public CRichAttrBase {
 public:
  explicit CRichAttrFontFamily(LPCWSTR face = u"") : CRichAttrBase(4), faceName(face) {}
  // A face name longer than the format's field is cut to fit it.
  void Apply(int start, int end, CRichSView* control, int asDefault) override;
  CString faceName;
};

class CRichAttrFontStyle : public CRichAttrBase {
 public:
  explicit CRichAttrFontStyle(int i = 0) : CRichAttrBase(5), italic(i) {}
  void Apply(int start, int end, CRichSView* control, int asDefault) override;
  int italic;
};

class CRichAttrULine : public CRichAttrBase {
 public:
  CRichAttrULine() : CRichAttrBase(6) {}
  void Apply(int start, int end, CRichSView* control, int asDefault) override;
  int underline = 1;
  COLORREF underlineColor = 0;
  int underlineType = 1;
};

class CRichAttrLineSpace : public CRichAttrBase {
 public:
  explicit CRichAttrLineSpace(float p = 600.0f) : CRichAttrBase(7), points(p) {}
  // Exact line spacing for the paragraphs of the selection, also when as-default.
  void Apply(int start, int end, CRichSView* control, int asDefault) override;
  float points;
};

// The underline colour index of the character format (1 to 7: full blue 1, green 2, red 4
// and their sums) nearest in hue to the colour; 0 (the text colour) for greys.
BYTE UnderlineColorIndex(COLORREF color);

// The attributes of one range, in declaration order; owns them.
class CRichAttrs : public CArray<CMyPtr<CRichAttrBase>> {
 public:
  void ApplyAll(int start, int end, CRichSView* control, int asDefault);
};
