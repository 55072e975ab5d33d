#include "platform/gdi/FontSystem.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/mman.h>
#include <unistd.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Sanitizer.h"
#if defined(QV_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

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

// fontconfig 2.14 loses a few hundred bytes each time it parses the machine's default
// configuration. Each load of it here is untracked by the leak checker of sanitizer builds: a
// loss it found would have it start a symbolizer at the end of every process (about a CPU-second
// each) only to match the suppression below.
FcConfig* LoadDefaultConfig() {
#if defined(QV_ADDRESS_SANITIZER)
  __lsan::ScopedDisabler untracked;
#endif
  return FcInitLoadConfigAndFonts();
}

// pango loads fontconfig's default configuration once per process, on a thread of its own, when
// its first font map is made. Loaded here first, untracked, it is there and that thread loads
// nothing.
PangoFontMap* NewFontMap() {
  static const bool loaded = [] {
#if defined(QV_ADDRESS_SANITIZER)
    __lsan::ScopedDisabler untracked;
#endif
    return FcInit() == FcTrue;
  }();
  (void)loaded;
  return pango_cairo_font_map_new();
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

// A load of the default configuration on another road (a font list asked of fontconfig itself
// before any font map) loses the same bytes: leak checking ignores allocations made inside
// fontconfig, whose frames carry no frame pointers, so the loss can only be recognised by the
// library it happens in.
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
    m_config = LoadDefaultConfig();
  }
}

PangoContext* CFontSystem::ThreadContext() {
  thread_local ThreadFonts fonts;
  if (!fonts.context) {
    fonts.map = NewFontMap();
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

// ---- page fonts ----

namespace {

std::string Trimmed(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\n' || text[b] == '\r' || text[b] == '\f')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\n' || text[e - 1] == '\r' ||
                   text[e - 1] == '\f'))
    --e;
  return std::string(text.substr(b, e - b));
}

// The families of a CSS font-family list, unquoted, in order; an unquoted name's blanks
// collapse to one, as CSS reads it.
std::vector<std::string> SplitFamilies(const std::string& list) {
  std::vector<std::string> out;
  std::string current;
  char quote = 0;
  auto flush = [&] {
    std::string name = Trimmed(current);
    if (name.size() >= 2 && (name[0] == '"' || name[0] == '\'') && name.back() == name[0]) {
      name = name.substr(1, name.size() - 2);
    } else {
      std::string collapsed;
      for (char c : name) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
        if (blank && (collapsed.empty() || collapsed.back() == ' ')) continue;
        collapsed += blank ? ' ' : c;
      }
      name = collapsed;
    }
    if (!name.empty()) out.push_back(name);
    current.clear();
  };
  for (char c : list) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ',') {
      flush();
      continue;
    }
    current += c;
  }
  flush();
  return out;
}

bool SameFamily(const std::string& a, const std::string& b) {
  auto kept = [](const std::string& s) {
    std::string out;
    for (char c : s)
      if (c != ' ') out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
  };
  return kept(a) == kept(b);
}

// What browsers ask fontconfig for a generic family (their default font settings on Linux);
// "" for a name that is no generic family.
std::string BrowserFamilyFor(const std::string& name) {
  std::string lowered;
  for (char c : name) lowered += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lowered == "serif") return "Times New Roman";
  if (lowered == "sans-serif") return "Arial";
  if (lowered == "monospace") return "Monospace";
  if (lowered == "cursive") return "Comic Sans MS";
  if (lowered == "fantasy") return "Impact";
  if (lowered == "system-ui") return "Sans";
  return {};
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()), reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
}

// Faces that stand in for one another with the same metrics, which a browser takes for the
// name asked for: a class number per name, 0 for none.
int MetricClass(const std::string& name) {
  static const std::pair<int, const char*> kClasses[] = {
      {1, "Arial"}, {1, "Arimo"}, {1, "Liberation Sans"},
      {2, "Times New Roman"}, {2, "Tinos"}, {2, "Liberation Serif"},
      {3, "Courier New"}, {3, "Cousine"}, {3, "Liberation Mono"},
      {4, "MS PGothic"}, {4, "ＭＳ Ｐゴシック"}, {4, "Noto Sans CJK JP"}, {4, "IPAPGothic"},
      {5, "MS Gothic"}, {5, "ＭＳ ゴシック"}, {5, "Noto Sans Mono CJK JP"}, {5, "IPAGothic"},
      {6, "MS PMincho"}, {6, "ＭＳ Ｐ明朝"}, {6, "Noto Serif CJK JP"}, {6, "IPAPMincho"},
      {7, "MS Mincho"}, {7, "ＭＳ 明朝"}, {7, "IPAMincho"},
      {8, "Cambria"}, {8, "Caladea"}, {9, "Calibri"}, {9, "Carlito"},
  };
  for (const auto& [cls, face] : kClasses)
    if (EqualIgnoringCase(name, face)) return cls;
  return 0;
}

// The name a browser tries when a face of the name is not there.
std::string AlternateFamily(const std::string& name) {
  static const std::pair<const char*, const char*> kPairs[] = {
      {"Courier", "Courier New"}, {"Courier New", "Courier"}, {"Times", "Times New Roman"},
      {"Times New Roman", "Times"}, {"Arial", "Helvetica"}, {"Helvetica", "Arial"}};
  for (const auto& [from, to] : kPairs)
    if (EqualIgnoringCase(name, from)) return to;
  return {};
}

int FcWeightOf(int weight) { return FcWeightFromOpenType(std::clamp(weight, 1, 1000)); }

// The face fontconfig gives for the name, when a browser takes it for the name: the name
// itself (or the first family the configuration puts in its place), or a face of the same
// metrics; any face for the basic names "sans", "serif" and "monospace". "" for none.
std::string AcceptedFace(FcConfig* config, const std::string& name, int weight, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightOf(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcChar8* asked = nullptr;
  FcPatternGetString(pattern, FC_FAMILY, 0, &asked);
  const std::string firstAsked = asked ? reinterpret_cast<const char*>(asked) : name;
  const bool anyFace = EqualIgnoringCase(name, "sans") || EqualIgnoringCase(name, "serif") ||
                       EqualIgnoringCase(name, "monospace");
  std::string face;
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* family = nullptr;
    bool accepted = anyFace;
    for (int k = 0; !accepted && FcPatternGetString(match, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
      const std::string matched = reinterpret_cast<const char*>(family);
      const int cls = MetricClass(name);
      accepted = EqualIgnoringCase(matched, firstAsked) || EqualIgnoringCase(matched, name) ||
                 (cls != 0 && cls == MetricClass(matched));
    }
    if (accepted && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
      face = reinterpret_cast<const char*>(family);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return face;
}

// The face of one name of a page's list: the name, or the name a browser tries in its place.
std::string FaceForName(FcConfig* config, const std::string& name, int weight, bool italic) {
  std::string face = AcceptedFace(config, name, weight, italic);
  if (face.empty()) {
    const std::string alternate = AlternateFamily(name);
    if (!alternate.empty()) face = AcceptedFace(config, alternate, weight, italic);
  }
  return face;
}

struct PageFonts {
  std::mutex mutex;
  FcConfig* config = nullptr;
  std::unordered_map<std::string, std::string> faces;      // by families, weight and slant
  std::unordered_map<std::string, std::string> listed;     // the same, the later faces of the list
  std::unordered_map<std::string, std::string> fallbacks;  // by language
  std::unordered_map<std::string, FcCharSet*> coverage;    // by face, weight and slant; one reference each
  std::unordered_map<std::string, bool> added;             // pages' own faces, by file, family, weight and slant
  std::atomic<unsigned> addedFaces{0};                     // counts faces added, for each thread's font map
};

PageFonts& Pages() {
  // Never destroyed: a thread may still draw while the program's statics go.
  static PageFonts& pages = *[] {
    auto* p = new PageFonts;
    p->config = LoadDefaultConfig();
    return p;
  }();
  return pages;
}

struct ThreadPageContexts {
  PangoFontMap* map = nullptr;
  unsigned addedFaces = 0;  // the faces of pages the map knows of
  std::unordered_map<std::string, PangoContext*> contexts;
  ~ThreadPageContexts() {
    for (auto& [lang, context] : contexts) g_object_unref(context);
    if (map) g_object_unref(map);
  }
};

}  // namespace

PangoContext* CFontSystem::PageContext(const std::string& lang) {
  thread_local ThreadPageContexts pages;
  // A page added faces of its own since the map last sorted its fonts: it sorts them afresh.
  if (const unsigned added = Pages().addedFaces.load(); pages.map && added != pages.addedFaces) {
    pages.addedFaces = added;
    if (PANGO_IS_FC_FONT_MAP(pages.map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(pages.map));
  }
  if (auto found = pages.contexts.find(lang); found != pages.contexts.end()) return found->second;
  if (!pages.map) {
    pages.addedFaces = Pages().addedFaces.load();
    pages.map = NewFontMap();
    if (Pages().config && PANGO_IS_FC_FONT_MAP(pages.map))
      pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(pages.map), Pages().config);
  }
  // Pages of ever new languages start afresh rather than grow the table.
  if (pages.contexts.size() >= 16) {
    for (auto& [l, context] : pages.contexts) g_object_unref(context);
    pages.contexts.clear();
  }
  PangoContext* context = pango_font_map_create_context(pages.map);
  pango_context_set_language(context, pango_language_from_string(lang.empty() ? "en" : lang.c_str()));
  // As a browser lays text out: glyphs advance by their exact widths, fractions of a pixel
  // included, so that a run is as wide as the browser's; greyscale, slight hinting.
  pango_context_set_round_glyph_positions(context, FALSE);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_cairo_context_set_resolution(context, 96.0);
  pages.contexts.emplace(lang, context);
  return context;
}

namespace {

// The font a file holds as TrueType or OpenType: the file itself, or for WOFF and WOFF2 (which
// text shaping cannot read) the font FreeType unpacks, in an anonymous file of the process named
// by its descriptor's path; "" when FreeType reads no font from the file. Under the page fonts'
// mutex.
std::string ReadablePageFontFile(const std::string& path) {
  char magic[4] = {};
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    const size_t got = std::fread(magic, 1, sizeof magic, file);
    std::fclose(file);
    if (got != sizeof magic) return {};
  } else {
    return {};
  }
  if (std::memcmp(magic, "wOFF", 4) != 0 && std::memcmp(magic, "wOF2", 4) != 0) return path;
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, path.c_str(), 0, &face) != 0) return {};
  std::string out;
  FT_ULong length = 0;
  constexpr FT_ULong kMaxFontBytes = 64u << 20;
  if (FT_Load_Sfnt_Table(face, 0, 0, nullptr, &length) == 0 && length > 0 && length <= kMaxFontBytes) {
    std::vector<FT_Byte> bytes(length);
    const int fd = memfd_create("page-font", MFD_CLOEXEC);
    bool written = fd >= 0 && FT_Load_Sfnt_Table(face, 0, 0, bytes.data(), &length) == 0;
    for (size_t done = 0; written && done < bytes.size();) {
      const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      written = n > 0;
      if (written) done += static_cast<size_t>(n);
    }
    // The descriptor stays open for the process: fonts are opened by this path whenever drawn.
    if (written) out = "/proc/self/fd/" + std::to_string(fd);
    else if (fd >= 0) close(fd);
  }
  FT_Done_Face(face);
  return out;
}

}  // namespace

// A page's own face is read by fontconfig itself (through FreeType, which reads WOFF and WOFF2
// too) into the configuration's set of the program's fonts, and then renamed: it answers to the
// name the page's rules were given alone, so that no other page asking for the face's own
// family gets it. A file of several faces (a collection, a variable font's instances) gives its
// first. Faces stay for the process: pages come back, and fontconfig forgets none.
bool CFontSystem::AddPageFontFile(const std::string& path, const std::string& family, int weight, bool italic) {
  PageFonts& pages = Pages();
  const std::string key = path + '\0' + family + '\0' + std::to_string(weight) + (italic ? "i" : "r");
  std::lock_guard<std::mutex> lock(pages.mutex);
  if (auto found = pages.added.find(key); found != pages.added.end()) return found->second;
  bool added = false;
  FcFontSet* before = pages.config ? FcConfigGetFonts(pages.config, FcSetApplication) : nullptr;
  const int first = before ? before->nfont : 0;
  // Each face a page adds keeps a little memory (and an unpacked WOFF a descriptor): a bound.
  constexpr size_t kMaxAddedFaces = 512;
  const std::string readable = pages.added.size() < kMaxAddedFaces ? ReadablePageFontFile(path) : std::string();
  if (pages.config && !family.empty() && !readable.empty() &&
      FcConfigAppFontAddFile(pages.config, reinterpret_cast<const FcChar8*>(readable.c_str()))) {
    FcFontSet* set = FcConfigGetFonts(pages.config, FcSetApplication);
    for (int i = first; set && i < set->nfont; ++i) {
      FcPattern* read = set->fonts[i];
      if (added) {
        FcPatternDestroy(read);
        continue;
      }
      FcPattern* face = FcPatternDuplicate(read);
      FcPatternDestroy(read);
      for (const char* object : {FC_FAMILY, FC_FAMILYLANG, FC_FULLNAME, FC_FULLNAMELANG, FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_SLANT,
                                 FC_VARIABLE})
        FcPatternDel(face, object);
      FcPatternAddString(face, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
      FcPatternAddInteger(face, FC_WEIGHT, FcWeightOf(weight));
      FcPatternAddInteger(face, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
      set->fonts[first] = face;
      added = true;
    }
    if (set) set->nfont = added ? first + 1 : first;
  }
  if (added) {
    // Answers given before may have fallen back for want of the face.
    pages.faces.clear();
    pages.listed.clear();
    ++pages.addedFaces;
  }
  pages.added.emplace(key, added);
  return added;
}

std::string CFontSystem::PageFace(const std::string& families, int weight, bool italic) {
  PageFonts& pages = Pages();
  const std::string key = families + '\0' + std::to_string(weight) + (italic ? "i" : "r");
  {
    std::lock_guard<std::mutex> lock(pages.mutex);
    if (auto found = pages.faces.find(key); found != pages.faces.end()) return found->second;
  }
  std::string face;
  if (pages.config) {
    for (const std::string& name : SplitFamilies(families)) {
      const std::string asked = BrowserFamilyFor(name);
      face = FaceForName(pages.config, asked.empty() ? name : asked, weight, italic);
      if (!face.empty()) break;
    }
    // The page's default face, then the machine's last resort.
    if (face.empty()) face = FaceForName(pages.config, "Times New Roman", weight, italic);
    if (face.empty()) face = AcceptedFace(pages.config, "Sans", weight, italic);
  }
  if (face.empty()) face = "serif";
  std::lock_guard<std::mutex> lock(pages.mutex);
  if (pages.faces.size() >= 1024) pages.faces.clear();
  pages.faces.emplace(key, face);
  return face;
}

std::string CFontSystem::PageListedFaces(const std::string& families, int weight, bool italic) {
  PageFonts& pages = Pages();
  const std::string key = families + '\0' + std::to_string(weight) + (italic ? "i" : "r");
  {
    std::lock_guard<std::mutex> lock(pages.mutex);
    if (auto found = pages.listed.find(key); found != pages.listed.end()) return found->second;
  }
  const std::string first = PageFace(families, weight, italic);
  std::vector<std::string> seen{first};
  std::string list;
  bool pastFirst = false;
  for (const std::string& name : pages.config ? SplitFamilies(families) : std::vector<std::string>{}) {
    const std::string asked = BrowserFamilyFor(name);
    const std::string face = FaceForName(pages.config, asked.empty() ? name : asked, weight, italic);
    if (face.empty() || face.find(',') != std::string::npos) continue;
    // The families before the first face the machine has add nothing.
    pastFirst = pastFirst || face == first;
    bool known = false;
    for (const std::string& s : seen) known = known || SameFamily(s, face);
    if (!pastFirst || known) continue;
    seen.push_back(face);
    list += (list.empty() ? "" : ",") + face;
  }
  std::lock_guard<std::mutex> lock(pages.mutex);
  if (pages.listed.size() >= 1024) pages.listed.clear();
  pages.listed.emplace(key, list);
  return list;
}

std::string CFontSystem::PageFallbacks(const std::string& lang) {
  PageFonts& pages = Pages();
  {
    std::lock_guard<std::mutex> lock(pages.mutex);
    if (auto found = pages.fallbacks.find(lang); found != pages.fallbacks.end()) return found->second;
  }
  // fontconfig's own order for text of the language, trimmed to the faces that each add
  // characters the ones before lack: a character is drawn in the first of them that has it.
  std::string list;
  if (pages.config) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.empty() ? "en" : lang.c_str()));
    FcConfigSubstitute(pages.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcFontSet* sorted = FcFontSort(pages.config, pattern, FcTrue, nullptr, &result)) {
      std::vector<std::string> seen;
      for (int i = 0; i < sorted->nfont && seen.size() < 12; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
        const std::string name = reinterpret_cast<const char*>(family);
        if (name.find(',') != std::string::npos) continue;
        bool known = false;
        for (const std::string& s : seen) known = known || SameFamily(s, name);
        if (known) continue;
        seen.push_back(name);
        list += (list.empty() ? "" : ",") + name;
      }
      FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
  }
  std::lock_guard<std::mutex> lock(pages.mutex);
  if (pages.fallbacks.size() >= 64) pages.fallbacks.clear();
  pages.fallbacks.emplace(lang, list);
  return list;
}

FcCharSet* CFontSystem::PageFaceCoverage(const std::string& face, int weight, bool italic) {
  PageFonts& pages = Pages();
  const std::string key = face + '\0' + std::to_string(weight) + (italic ? "i" : "r");
  {
    std::lock_guard<std::mutex> lock(pages.mutex);
    if (auto found = pages.coverage.find(key); found != pages.coverage.end())
      return found->second ? FcCharSetCopy(found->second) : nullptr;
  }
  FcCharSet* characters = nullptr;
  if (pages.config) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightOf(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(pages.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(pages.config, pattern, &result)) {
      FcCharSet* held = nullptr;
      if (FcPatternGetCharSet(match, FC_CHARSET, 0, &held) == FcResultMatch && held) characters = FcCharSetCopy(held);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  std::lock_guard<std::mutex> lock(pages.mutex);
  if (pages.coverage.size() >= 256) {
    // Sets handed out keep references of their own.
    for (auto& [k, set] : pages.coverage)
      if (set) FcCharSetDestroy(set);
    pages.coverage.clear();
  }
  auto [at, added] = pages.coverage.emplace(key, characters);
  if (!added && characters) FcCharSetDestroy(characters);  // another thread answered first
  return at->second ? FcCharSetCopy(at->second) : nullptr;
}
