#pragma once
// Measures a rich text's characters on a device context: one font per distinct face, size,
// weight and slant, each with its advances cached per character.
//
// Threads: one object belongs to the thread of the window or printing call that made it.
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/gdi/GdiTypes.h"
#include "platform/richedit/RichText.h"

class CRichMeasure final : public IRichMeasure {
 public:
  // Measures on `dc` (kept, not owned) at its own resolution; null measures on a screen-like
  // memory DC of its own.
  CRichMeasure(const CRichText& text, HDC dc);
  ~CRichMeasure();
  CRichMeasure(const CRichMeasure&) = delete;
  CRichMeasure& operator=(const CRichMeasure&) = delete;

  int Advance(int format, char16_t ch) override;
  void Metrics(int format, int& ascent, int& descent) override;
  int FromTwips(LONG twips) const override;
  int FromTwipsY(LONG twips) const;
  // The font of `format`, for drawing with it.
  HFONT Font(int format);
  HDC Dc() const { return m_dc; }
  // Forgets which font each format uses, after a format of the table changed in place.
  void FormatsChanged() { m_byFormat.clear(); }

 private:
  struct FontEntry {
    HFONT font = nullptr;
    int ascent = 0;
    int descent = 0;
    std::vector<int16_t> advances;  // by code unit; -1 not measured yet
  };
  FontEntry& Entry(int format);

  const CRichText& m_text;
  HDC m_dc = nullptr;
  bool m_ownDc = false;
  int m_dpiX = 96;
  int m_dpiY = 96;
  std::map<std::tuple<std::u16string, LONG, bool, bool>, std::unique_ptr<FontEntry>> m_fonts;
  std::vector<FontEntry*> m_byFormat;
};
