#pragma once
// Font families, fonts and string formats for drawing and measuring strings. Families
// resolve through the program's own font configuration: a name it knows (directly or as an
// alias) is available, any other name fails with FontFamilyNotFound and draws nothing.
#include <string>

#include "platform/gdi/GdiPlusTypes.h"

typedef struct _PangoFontDescription PangoFontDescription;

namespace Gdiplus {

class FontCollection;

class FontFamily {
 public:
  FontFamily() : m_last(FontFamilyNotFound) {}
  explicit FontFamily(const WCHAR* name, const FontCollection* collection = nullptr);
  FontFamily* Clone() const { return new FontFamily(*this); }
  Status GetFamilyName(WCHAR* name, LANGID language = 0) const;  // LF_FACESIZE characters
  BOOL IsAvailable() const { return m_available ? TRUE : FALSE; }
  Status GetLastStatus() const;

  static const FontFamily* GenericSansSerif();
  static const FontFamily* GenericSerif();
  static const FontFamily* GenericMonospace();

  const std::string& Utf8Name() const { return m_utf8; }

 private:
  std::u16string m_name;
  std::string m_utf8;
  bool m_available = false;
  mutable Status m_last = Ok;
};

// Sizes are em heights in `unit`; points and other physical units are converted at 96 dots
// per inch, world units count as pixels.
class Font {
 public:
  Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
  Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
       const FontCollection* collection = nullptr);
  Font(const Font& other);
  Font& operator=(const Font&) = delete;
  ~Font();

  Font* Clone() const { return new Font(*this); }
  Status GetFamily(FontFamily* family) const;
  REAL GetSize() const { return m_size; }
  INT GetStyle() const { return m_style; }
  Unit GetUnit() const { return m_unit; }
  // The line spacing in pixels.
  REAL GetHeight(REAL dpi) const;
  BOOL IsAvailable() const { return m_desc != nullptr ? TRUE : FALSE; }
  Status GetLastStatus() const;

  // For the drawing layer: the em size in pixels and the pango description (null when the
  // font is not available).
  double EmPixels() const { return m_emPixels; }
  const PangoFontDescription* Description() const { return m_desc; }

 private:
  void Make(const FontFamily& family);

  FontFamily m_family;
  REAL m_size;
  INT m_style;
  Unit m_unit;
  double m_emPixels = 0;
  PangoFontDescription* m_desc = nullptr;
  mutable Status m_last = Ok;
};

// How a string is laid out in its rectangle: alignment along the line (Near = left) and of
// the lines in the rectangle, wrapping (unless NoWrap) and clipping (unless NoClip). The
// default format pads the text by a sixth of an em at either end; the typographic one does not.
class StringFormat {
 public:
  explicit StringFormat(INT formatFlags = 0, LANGID language = 0);
  StringFormat(const StringFormat* format);
  StringFormat* Clone() const { return new StringFormat(this); }

  Status SetAlignment(StringAlignment align);
  StringAlignment GetAlignment() const { return m_align; }
  Status SetLineAlignment(StringAlignment align);
  StringAlignment GetLineAlignment() const { return m_lineAlign; }
  Status SetFormatFlags(INT flags);
  INT GetFormatFlags() const { return m_flags; }
  Status SetTrimming(StringTrimming trimming);
  StringTrimming GetTrimming() const { return m_trimming; }
  Status GetLastStatus() const;

  static const StringFormat* GenericDefault();
  static const StringFormat* GenericTypographic();

  bool Typographic() const { return m_typographic; }

 private:
  INT m_flags;
  StringAlignment m_align = StringAlignmentNear;
  StringAlignment m_lineAlign = StringAlignmentNear;
  StringTrimming m_trimming = StringTrimmingCharacter;
  bool m_typographic = false;
  mutable Status m_last = Ok;
};

}  // namespace Gdiplus
