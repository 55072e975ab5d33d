#include "platform/gdi/FontSystem.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Folders are pinned so that pictures do not depend on which other font packages a machine has.
// Face names of documents map to faces that look like them and cover Japanese: Gothic names and
// sans-serif to the IPA Gothic faces, Mincho names and serif to the IPA Mincho faces, Latin
// serif and fixed-pitch names to the DejaVu faces with the IPA face of the same look after them
// for Japanese (monospace: DejaVu Sans Mono, its Japanese from IPAGothic, whose full-width
// characters are one em). Anything unknown falls back to IPAPGothic. binding="same" makes the
// mapped family as strong as the name asked for.
const char kConfigHead[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/opentype/ipafont-gothic</dir>
  <dir>/usr/share/fonts/opentype/ipafont-mincho</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
)";

const char kConfigRules[] = R"(
  <alias binding="same"><family>ＭＳ ゴシック</family><prefer><family>IPAGothic</family></prefer></alias>
  <alias binding="same"><family>MS ゴシック</family><prefer><family>IPAGothic</family></prefer></alias>
  <alias binding="same"><family>MS Gothic</family><prefer><family>IPAGothic</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans Mono</family><family>IPAGothic</family></prefer></alias>
  <alias binding="same"><family>Courier New</family><prefer><family>DejaVu Sans Mono</family><family>IPAGothic</family></prefer></alias>
  <alias binding="same"><family>Courier</family><prefer><family>DejaVu Sans Mono</family><family>IPAGothic</family></prefer></alias>
  <alias binding="same"><family>Consolas</family><prefer><family>DejaVu Sans Mono</family><family>IPAGothic</family></prefer></alias>

  <alias binding="same"><family>ＭＳ 明朝</family><prefer><family>IPAMincho</family></prefer></alias>
  <alias binding="same"><family>MS 明朝</family><prefer><family>IPAMincho</family></prefer></alias>
  <alias binding="same"><family>MS Mincho</family><prefer><family>IPAMincho</family></prefer></alias>
  <alias binding="same"><family>ＭＳ Ｐ明朝</family><prefer><family>IPAPMincho</family></prefer></alias>
  <alias binding="same"><family>MS P明朝</family><prefer><family>IPAPMincho</family></prefer></alias>
  <alias binding="same"><family>MS PMincho</family><prefer><family>IPAPMincho</family></prefer></alias>
  <alias binding="same"><family>游明朝</family><prefer><family>IPAPMincho</family></prefer></alias>
  <alias binding="same"><family>Yu Mincho</family><prefer><family>IPAPMincho</family></prefer></alias>
  <alias binding="same"><family>serif</family><prefer><family>IPAPMincho</family></prefer></alias>
  <alias binding="same"><family>Times New Roman</family><prefer><family>DejaVu Serif</family><family>IPAPMincho</family></prefer></alias>
  <alias binding="same"><family>Times</family><prefer><family>DejaVu Serif</family><family>IPAPMincho</family></prefer></alias>
  <alias binding="same"><family>Georgia</family><prefer><family>DejaVu Serif</family><family>IPAPMincho</family></prefer></alias>

  <alias binding="same"><family>ＭＳ Ｐゴシック</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="same"><family>MS Pゴシック</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="same"><family>MS PGothic</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="same"><family>MS UI Gothic</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="same"><family>メイリオ</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="same"><family>Meiryo</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="same"><family>Meiryo UI</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="same"><family>MS Shell Dlg</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="same"><family>Arial</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="same"><family>sans-serif</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="same"><family>游ゴシック</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="same"><family>Yu Gothic</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="same"><family>Helvetica</family><prefer><family>IPAPGothic</family></prefer></alias>
  <alias binding="same"><family>Verdana</family><prefer><family>IPAPGothic</family></prefer></alias>

  <match target="pattern">
    <edit name="family" mode="append_last"><string>IPAPGothic</string></edit>
  </match>

  <!-- The IPA faces have one weight and no italic: bold and italic are synthesised (the DejaVu
       faces have their own). -->
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
  <match target="font">
    <test name="slant"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign">
      <times><name>matrix</name><matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix></times>
    </edit>
    <edit name="slant" mode="assign"><const>oblique</const></edit>
  </match>
</fontconfig>
)";

std::string CacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/quorvane/fontconfig";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.cache/quorvane/fontconfig";
  return {};
}

std::string BuildConfigText() {
  std::string text = kConfigHead;
  const std::string cache = CacheFolder();
  if (!cache.empty()) text += "  <cachedir>" + cache + "</cachedir>\n";
  text += kConfigRules;
  return text;
}

// FcConfigParseAndLoad resolves relative names against the fontconfig system folder, so the
// text goes to a private file with an absolute name, which is removed once it is read.
FcConfig* LoadOwnConfig() {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/quorvane-fonts-XXXXXX";
  std::string buffer = path;
  const int fd = mkstemp(buffer.data());
  if (fd < 0) return nullptr;
  const std::string text = BuildConfigText();
  bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  FcConfig* config = nullptr;
  if (written) {
    config = FcConfigCreate();
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(buffer.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config)) {
      FcConfigDestroy(config);
      config = nullptr;
    }
  }
  unlink(buffer.c_str());
  if (config) {
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    if (!fonts || fonts->nfont == 0) {
      FcConfigDestroy(config);
      config = nullptr;
    }
  }
  return config;
}

// The families of a pattern in their order, each with its binding.
using BoundFamilies = std::vector<std::pair<std::string, FcValueBinding>>;

BoundFamilies FamiliesOf(FcPattern* pattern) {
  BoundFamilies families;
  FcPatternIter iter;
  if (!FcPatternFindIter(pattern, &iter, FC_FAMILY)) return families;
  const int count = FcPatternIterValueCount(pattern, &iter);
  for (int i = 0; i < count; ++i) {
    FcValue value;
    FcValueBinding binding = FcValueBindingStrong;
    if (FcPatternIterGetValue(pattern, &iter, i, &value, &binding) == FcResultMatch && value.type == FcTypeString)
      families.emplace_back(reinterpret_cast<const char*>(value.u.s), binding);
  }
  return families;
}

// A pattern asking for the families, as pango makes one, after the configuration's edits.
FcPattern* Substituted(FcConfig* config, const std::vector<std::string>& families) {
  FcPattern* pattern = FcPatternCreate();
  for (const std::string& family : families)
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  return pattern;
}

// Whether a font of the configuration carries the name as a family, compared as fontconfig
// matches families (case and blanks ignored).
bool AnyFontNamed(FcConfig* config, const std::string& name) {
  auto withoutBlanks = [](const char* text) {
    std::string kept;
    for (; *text; ++text)
      if (*text != ' ') kept += *text;
    return kept;
  };
  const std::string wanted = withoutBlanks(name.c_str());
  for (FcSetName set : {FcSetSystem, FcSetApplication}) {
    const FcFontSet* fonts = FcConfigGetFonts(config, set);
    if (!fonts) continue;
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* family = nullptr;
      for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k)
        if (FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(withoutBlanks(reinterpret_cast<const char*>(family)).c_str()),
                               reinterpret_cast<const FcChar8*>(wanted.c_str())) == 0)
          return true;
    }
  }
  return false;
}

struct ThreadFonts {
  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  ~ThreadFonts() {
    if (context) g_object_unref(context);
    if (map) g_object_unref(map);
  }
};

}  // namespace

// pango loads fontconfig's default configuration once per process (on a thread of its own),
// and fontconfig 2.14 loses a few hundred bytes while parsing it. Leak checking in sanitizer
// builds is told to ignore allocations made inside fontconfig: its frames carry no frame
// pointers, so the loss can only be recognised by the library it happens in.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

const char* CFontSystem::ConfigText() {
  static const std::string text = BuildConfigText();
  return text.c_str();
}

CFontSystem& CFontSystem::Get() {
  static CFontSystem fonts;
  return fonts;
}

CFontSystem::CFontSystem() {
  m_config = LoadOwnConfig();
  m_ownConfig = m_config != nullptr;
  if (!m_config) {
    // Without the pinned fonts, the machine's own configuration still draws real glyphs.
    m_config = FcInitLoadConfigAndFonts();
  }
}

PangoContext* CFontSystem::ThreadContext() {
  thread_local ThreadFonts fonts;
  if (!fonts.context) {
    fonts.map = pango_cairo_font_map_new();
    if (m_config && PANGO_IS_FC_FONT_MAP(fonts.map)) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fonts.map), m_config);
    fonts.context = pango_font_map_create_context(fonts.map);
    pango_context_set_language(fonts.context, pango_language_from_string("ja"));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    pango_cairo_context_set_font_options(fonts.context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(fonts.context, 96.0);
  }
  return fonts.context;
}

std::string CFontSystem::DrawnFamilies(const std::string& face) {
  {
    std::lock_guard<std::mutex> lock(m_drawnMutex);
    if (auto found = m_drawnFamilies.find(face); found != m_drawnFamilies.end()) return found->second;
  }
  std::string drawn = ResolveFamilies(face);
  std::lock_guard<std::mutex> lock(m_drawnMutex);
  if (m_drawnFamilies.size() >= kDrawnFamilies) m_drawnFamilies.clear();
  m_drawnFamilies.emplace(face, drawn);
  return drawn;
}

// The name is replaced only where that is certain to ask fontconfig the same question: under
// the program's own configuration (whose only edits are the aliases and the catch-all family),
// for a single name no font carries, whose alias puts faces before it, and when those faces
// asked for by themselves get exactly the same pattern save for the name. A name holding a
// comma is left as it is, since pango would split it.
std::string CFontSystem::ResolveFamilies(const std::string& face) const {
  if (!m_ownConfig || face.empty() || face.find(',') != std::string::npos || AnyFontNamed(m_config, face))
    return face;
  FcPattern* asked = Substituted(m_config, {face});
  const BoundFamilies askedFamilies = FamiliesOf(asked);
  size_t at = 0;
  while (at < askedFamilies.size() && askedFamilies[at].first != face) ++at;
  std::string drawn = face;
  if (at > 0 && at < askedFamilies.size()) {
    std::vector<std::string> faces;
    bool plain = true;
    for (size_t i = 0; i < at; ++i) {
      faces.push_back(askedFamilies[i].first);
      plain = plain && faces.back().find(',') == std::string::npos && askedFamilies[i].second == FcValueBindingStrong;
    }
    FcPattern* direct = Substituted(m_config, faces);
    BoundFamilies expected = askedFamilies;
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
    FcPatternRemove(asked, FC_FAMILY, static_cast<int>(at));
    if (plain && FamiliesOf(direct) == expected && FcPatternEqual(asked, direct)) {
      drawn.clear();
      for (const std::string& f : faces) drawn += (drawn.empty() ? "" : ",") + f;
    }
    FcPatternDestroy(direct);
  }
  FcPatternDestroy(asked);
  return drawn;
}
