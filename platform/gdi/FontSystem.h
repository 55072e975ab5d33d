#pragma once
// The program's own font configuration and the pango contexts that use it. Private to the
// drawing layer.
#include <pango/pango.h>

// Face names that documents and dialogs ask for ("ＭＳ ゴシック", "メイリオ", "ＭＳ 明朝", their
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

 private:
  CFontSystem();
  struct _FcConfig* m_config = nullptr;
  bool m_ownConfig = false;
};
