#pragma once
// A logical font: the LOGFONT it was made from and the pango description it resolves to.
// Private to the drawing layer.
#include <pango/pango.h>

#include <mutex>
#include <string>

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/PageFont.h"

// Metrics in whole pixels, as TEXTMETRIC reports them.
struct GdiFontMetrics {
  int ascent = 0;
  int descent = 0;
  int height = 0;           // ascent + descent: the line height of text drawn in this font
  int internalLeading = 0;  // height minus the character (em) height
  int externalLeading = 0;  // the face's line gap (page fonts; 0 for the program's own)
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  bool fixedPitch = false;
  // Page fonts: what browsers size text fields by (PageFontFieldWidths).
  PageFieldWidths field;
  double xHeight = 0;  // page fonts: the face's x-height at its size (PageFontUnitsOf)
};

class CGdiFont : public CGdiObject {
 public:
  explicit CGdiFont(const LOGFONTW& log);
  // A font for page text (PageFont.h); its LOGFONT names the face chosen.
  explicit CGdiFont(const PageFontRequest& page);
  ~CGdiFont() override;

  LOGFONTW log;
  const PangoFontDescription* Description() const { return m_desc; }
  // The face name as given, or a generic family when none was given.
  const std::string& Family() const { return m_family; }
  int EmPixels() const { return m_emPixels; }
  bool IsPageFont() const { return m_page; }
  const std::string& Lang() const { return m_lang; }
  const GdiFontMetrics& Metrics() const;

  // A layout of `utf8` in this font on the calling thread's context, one paragraph unless
  // `paragraphs`; underline and strike-out of the font are applied. The caller unrefs it.
  PangoLayout* CreateLayout(const std::string& utf8, bool paragraphs) const;

 private:
  void Measure() const;
  void MeasurePage() const;
  void KeepSpacesInTheFace(const std::string& utf8, PangoAttrList*& attrs) const;
  PangoContext* Context() const;

  PangoFontDescription* m_desc = nullptr;
  std::string m_family;
  int m_emPixels = 12;
  // Page fonts: the exact size, the text's language, and the face alone (for its metrics).
  bool m_page = false;
  double m_sizePx = 0;
  std::string m_lang;
  double m_letterSpacing = 0;  // of a page font, in pixels
  mutable std::once_flag m_measured;
  mutable GdiFontMetrics m_metrics;
  // The characters of the page font's own face, looked up when first needed.
  mutable std::once_flag m_covered;
  mutable struct _FcCharSet* m_coverage = nullptr;
  mutable bool m_coversAscii = false;  // every printable ASCII character
};
