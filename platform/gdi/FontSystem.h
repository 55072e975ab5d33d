#pragma once
// The program's own font configuration and the pango contexts that use it. Private to the
// drawing layer.
#include <pango/pango.h>

#include <mutex>
#include <string>
#include <unordered_map>

// Face names that the program's own windows ask for ("ＭＳ ゴシック", "メイリオ", "ＭＳ 明朝", their
// Latin spellings, the generic families) resolve through a font configuration the program loads
// itself, to the IPA Gothic and Mincho faces (fixed pitch and proportional) and the DejaVu faces,
// whatever else the machine has installed. Text is shaped as Japanese.
class CFontSystem {
 public:
  static CFontSystem& Get();

  // A pango context for the calling thread (pango objects are not shared across threads):
  // Japanese language, greyscale antialiasing, metrics hinted to whole pixels.
  PangoContext* ThreadContext();

  // True when the program's own configuration was loaded; false when it fell back to the
  // machine's configuration because the pinned font folders hold no fonts.
  bool UsesOwnConfig() const { return m_ownConfig; }
  // The configuration families resolve through (never null once constructed).
  struct _FcConfig* Config() const { return m_config; }

  // The configuration file text, as written to disk and loaded.
  static const char* ConfigText();

  // The families a face name is drawn with, for a pango description: a name no font carries
  // that the configuration maps to a list of faces becomes that list ("sans-serif" gives
  // "IPAPGothic", "monospace" gives "DejaVu Sans Mono,IPAGothic"); any other name is returned
  // as it is. The faces chosen for every character stay the same, but pango measures each font
  // it loads through a description naming the font's own family, and with the face named
  // directly that description is the one already loaded instead of a new one (each new one
  // costs pango a font sort on a thread of its own). Any thread may ask.
  std::string DrawnFamilies(const std::string& face);

  // Page text (PageFont.h): a pango context for the calling thread and the text's language
  // over the machine's own font configuration, loaded once for every thread.
  PangoContext* PageContext(const std::string& lang);
  // The face a CSS family list is drawn in, chosen as a browser chooses it. Any thread.
  std::string PageFace(const std::string& families, int weight, bool italic);
  // The faces the list's later families are drawn in, after that first face, in the list's
  // order, as a pango family list ("" for none): a character the first face lacks is drawn in
  // the first of them that has it, as a browser draws it. Any thread.
  std::string PageListedFaces(const std::string& families, int weight, bool italic);
  // The faces after those for characters they lack, for text of the language, as a pango
  // family list. Any thread.
  std::string PageFallbacks(const std::string& lang);
  // The characters the face (as PageFace names it) holds, for the caller to keep: release it
  // with FcCharSetDestroy. Null when the machine has no such face. Any thread.
  struct _FcCharSet* PageFaceCoverage(const std::string& face, int weight, bool italic);
  // A face of a page's own font file, known to page text from now on as family (PageFont.h).
  bool AddPageFontFile(const std::string& path, const std::string& family, int weight, bool italic);

 private:
  CFontSystem();
  std::string ResolveFamilies(const std::string& face) const;

  struct _FcConfig* m_config = nullptr;
  bool m_ownConfig = false;
  // Answers of DrawnFamilies by face name, at most kDrawnFamilies of them (started afresh when
  // full, so that pages of ever new names cannot grow it); any thread, under m_drawnMutex.
  static constexpr size_t kDrawnFamilies = 256;
  std::mutex m_drawnMutex;
  std::unordered_map<std::string, std::string> m_drawnFamilies;
};
