/*
 * Loads the fonts that @font-face rules name and translates a written font-family list to the
 * names those fonts were loaded under. WebFonts::collect gathers the rules of the sheets whose
 * media apply, grouped by lower-cased family, and does the loading only when their signature
 * differs from the last one. For each face it tries the local files of the src list in order and
 * stops at the first that loads. The resulting m_names is what drawnFamilies looks up, so collect
 * has to run before it for a page font to be found.
 */
#include "platform/engine/style/WebFonts.h"

#include <cstdio>
#include <functional>
#include <map>

#include "platform/base/Utf.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/style/CssValues.h"
#include "platform/engine/style/StyleSheet.h"
#include "platform/gdi/PageFont.h"

namespace engine {

namespace {

struct Face {
  std::u16string src;   // the rule's last src declaration
  std::u16string base;  // what its addresses are relative to
  int weight = 400;
  bool italic = false;
};

// Strips the quotes only when the same mark stands at both ends, so a lone or mismatched quote
// stays part of the text.
std::u16string Unquoted(std::u16string_view text) {
  std::u16string t = CssParser::NormaliseText(text);
  if (t.size() >= 2 && (t[0] == u'"' || t[0] == u'\'') && t.back() == t[0]) t = t.substr(1, t.size() - 2);
  return t;
}

// "normal", "bold" or a number; a range ("100 900") is taken at its start.
int WeightOf(std::u16string_view text) {
  const std::u16string t = Lower(CssParser::NormaliseText(text));
  if (t == u"bold") return 700;
  double n = 0;
  size_t end = 0;
  if (CssParser::LeadingNumber(t, n, end) && n >= 1 && n <= 1000) return static_cast<int>(n);
  return 400;
}

void Gather(const StyleSheet* sheet, const std::function<bool(std::u16string_view)>& mediaApplies,
            std::map<std::u16string, std::vector<Face>>& out, std::u16string& signature) {
  for (const CssFontFace& rule : sheet->fontFaces()) {
    if (!mediaApplies(rule.media)) continue;
    std::u16string family;
    Face face;
    face.base = sheet->baseUrl();
    for (const CssDeclaration& d : rule.declarations) {
      // A later declaration overwrites an earlier one, so the last src of a rule counts. Any
      // font-style that does not begin with "normal" is taken as italic, "oblique 10deg" included.
      if (d.name == u"font-family") family = Unquoted(d.value);
      else if (d.name == u"src") face.src = d.value;
      else if (d.name == u"font-weight") face.weight = WeightOf(d.value);
      else if (d.name == u"font-style") face.italic = Lower(CssParser::NormaliseText(d.value)).rfind(u"normal", 0) != 0;
    }
    if (family.empty() || face.src.empty()) continue;
    // The control characters keep neighbouring parts apart, so that "ab" with "c" and "a" with
    // "bc" give different signatures.
    signature += family + u'\1' + face.src + u'\1' + face.base + u'\1' + std::u16string(face.weight / 100 + 1, u'w') +
                 (face.italic ? u'i' : u'r') + u'\2';
    out[Lower(family)].push_back(std::move(face));
  }
}

// The local files a src list names, in order, leaving out formats the font library does not
// read (embedded OpenType, SVG fonts) and faces asked of the machine by local().
std::vector<std::string> Sources(const Face& face) {
  std::vector<std::string> out;
  const std::u16string_view src = face.src;
  size_t begin = 0;
  while (begin < src.size()) {
    // Only a comma outside brackets and quotes ends an item, so one inside an address does not
    // split it.
    size_t comma = CssParser::FindTopLevel(src, begin, src.size(), u",");
    const std::u16string item = CssParser::NormaliseText(src.substr(begin, comma - begin));
    begin = comma + 1;
    const std::u16string lower = Lower(item);
    if (lower.rfind(u"url(", 0) != 0) continue;
    const size_t close = CssParser::FindTopLevel(item, 4, item.size(), u")");
    if (close >= item.size()) continue;
    const std::u16string url = Unquoted(std::u16string_view(item).substr(4, close - 4));
    const size_t format = lower.find(u"format(", close);
    if (format != std::u16string::npos) {
      const std::u16string kind = lower.substr(format);
      if (kind.find(u"embedded-opentype") != std::u16string::npos || kind.find(u"svg") != std::u16string::npos) continue;
    }
    // An address that is no local file yields an empty path and is passed over, leaving the next
    // item its chance.
    std::string path = LocalPathOfUrl(ResolveUrl(face.base, url));
    if (!path.empty()) out.push_back(std::move(path));
  }
  return out;
}

// The name a family's faces are known under: the family (cut short, face names are short) with
// a mark of the files that make it, so that two pages' faces of one family never mix.
std::u16string NameFor(const std::u16string& family, const std::vector<Face>& faces) {
  std::u16string files;
  for (const Face& f : faces) files += f.src + u'\1' + f.base + u'\2';
  char mark[16];
  // The mask keeps 32 bits, so the mark is ten characters: a blank, # and eight hex digits. With
  // at most 18 characters of the family, the name stays within 28. The hash covers the full
  // family, so names that are cut to the same start still differ.
  std::snprintf(mark, sizeof mark, " #%08zx", std::hash<std::u16string>()(Lower(family) + u'\0' + files) & 0xffffffffu);
  std::u16string name = family.substr(0, 18);
  // drawnFamilies puts the name between quotes in a comma-separated list, which these characters
  // would break up.
  for (char16_t& c : name)
    if (c == u',' || c == u'"' || c == u'\'') c = u' ';
  return name + Utf8ToUtf16(mark);
}

}  // namespace

void WebFonts::collect(const std::vector<StyleSheet*>& sheets,
                       const std::function<bool(std::u16string_view)>& mediaApplies) {
  std::map<std::u16string, std::vector<Face>> byFamily;
  std::u16string signature;
  for (const StyleSheet* sheet : sheets) Gather(sheet, mediaApplies, byFamily, signature);
  // Unchanged rules end here, which keeps the names handed out before and avoids loading the files
  // again.
  if (signature == m_signature) return;
  m_signature = std::move(signature);
  m_names.clear();
  for (const auto& [family, faces] : byFamily) {
    const std::u16string name = NameFor(family, faces);
    const std::string drawn = Utf16ToUtf8(name);
    bool any = false;
    for (const Face& face : faces)
      for (const std::string& path : Sources(face))
        if (AddPageFontFile(path, drawn, face.weight, face.italic)) {
          any = true;
          break;
        }
    // A family none of whose files loaded gets no entry, so drawnFamilies passes its written name
    // through.
    if (any) m_names.emplace(family, name);
  }
}

// Empty means that no family was replaced and the written list can be used as it is. Otherwise the
// whole list is rebuilt in its order: Foo, Arial becomes "Foo's loaded name","Arial".
std::u16string WebFonts::drawnFamilies(std::u16string_view written) const {
  if (m_names.empty()) return {};
  bool replaced = false;
  std::u16string out;
  for (const std::u16string& family : ParseCssFontFamilies(written)) {
    auto found = m_names.find(Lower(family));
    replaced = replaced || found != m_names.end();
    if (!out.empty()) out += u',';
    out += u'"' + (found != m_names.end() ? found->second : family) + u'"';
  }
  return replaced ? out : std::u16string();
}

}  // namespace engine
