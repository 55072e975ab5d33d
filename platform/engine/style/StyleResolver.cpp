#include "platform/engine/style/StyleResolver.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/style/Animations.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/style/DeclaredValues.h"
#include "platform/engine/style/LogicalProperties.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/StylePropertyNames.h"

namespace engine {

StyleKeys::StyleKeys() {
  auto k = [](const char16_t* n) { return PropertyKey(n); };
  display = k(u"display"), position = k(u"position"), floating = k(u"float"), clear = k(u"clear");
  overflow = k(u"overflow"), overflowX = k(u"overflow-x"), overflowY = k(u"overflow-y");
  visibility = k(u"visibility"), boxSizing = k(u"box-sizing");
  width = k(u"width"), height = k(u"height"), minWidth = k(u"min-width"), maxWidth = k(u"max-width");
  minHeight = k(u"min-height"), maxHeight = k(u"max-height");
  const char16_t* sides[4] = {u"top", u"right", u"bottom", u"left"};
  for (int i = 0; i < 4; ++i) {
    std::u16string s = sides[i];
    margin[i] = PropertyKey(u"margin-" + s);
    padding[i] = PropertyKey(u"padding-" + s);
    borderWidth[i] = PropertyKey(u"border-" + s + u"-width");
    borderStyle[i] = PropertyKey(u"border-" + s + u"-style");
    borderColor[i] = PropertyKey(u"border-" + s + u"-color");
    offset[i] = PropertyKey(s);
  }
  zIndex = k(u"z-index"), color = k(u"color"), backgroundColor = k(u"background-color");
  backgroundImage = k(u"background-image"), backgroundRepeat = k(u"background-repeat");
  backgroundPosition = k(u"background-position");
  fontFamily = k(u"font-family"), fontSize = k(u"font-size"), fontWeight = k(u"font-weight");
  fontStyle = k(u"font-style"), textDecoration = k(u"text-decoration"), textAlign = k(u"text-align");
  whiteSpace = k(u"white-space"), lineHeight = k(u"line-height"), verticalAlign = k(u"vertical-align");
  textIndent = k(u"text-indent"), listStyleType = k(u"list-style-type");
  listStylePosition = k(u"list-style-position"), borderSpacing = k(u"border-spacing");
  borderCollapse = k(u"border-collapse"), zoom = k(u"zoom"), textTransform = k(u"text-transform");
}

const StyleKeys& StyleKeys::Get() {
  static const StyleKeys keys;
  return keys;
}

namespace {

// What a browser shows before any sheet, beyond the fonts the cascade's own
// defaults give: display kinds, margins, paddings, borders, alignments.
struct TagDefaults {
  Display display = Display::Inline;
  const char16_t* css = nullptr;  // further defaults as declarations
};

const std::unordered_map<std::u16string, TagDefaults>& DefaultsTable() {
  static const std::unordered_map<std::u16string, TagDefaults> table = [] {
    std::unordered_map<std::u16string, TagDefaults> t;
    for (const char16_t* tag : {u"html", u"div", u"address", u"center", u"form", u"header", u"footer", u"nav",
                                u"section", u"article", u"aside", u"main", u"figcaption", u"details", u"summary",
                                u"optgroup", u"legend", u"hgroup"})
      t[tag] = {Display::Block, nullptr};
    for (const char16_t* tag : {u"head", u"script", u"style", u"title", u"meta", u"link", u"base", u"template",
                                u"noscript", u"param", u"area", u"datalist", u"option", u"noframes", u"noembed"})
      t[tag] = {Display::None, nullptr};
    t[u"body"] = {Display::Block, u"margin:8px"};
    t[u"p"] = {Display::Block, u"margin:1em 0"};
    t[u"dl"] = {Display::Block, u"margin:1em 0"};
    t[u"dt"] = {Display::Block, nullptr};
    t[u"dd"] = {Display::Block, u"margin-left:40px"};
    t[u"blockquote"] = {Display::Block, u"margin:1em 40px"};
    t[u"figure"] = {Display::Block, u"margin:1em 40px"};
    t[u"pre"] = {Display::Block, u"margin:1em 0;white-space:pre"};
    t[u"listing"] = {Display::Block, u"margin:1em 0;white-space:pre"};
    t[u"xmp"] = {Display::Block, u"margin:1em 0;white-space:pre"};
    t[u"plaintext"] = {Display::Block, u"white-space:pre"};
    t[u"h1"] = {Display::Block, u"margin:.67em 0"};
    t[u"h2"] = {Display::Block, u"margin:.83em 0"};
    t[u"h3"] = {Display::Block, u"margin:1em 0"};
    t[u"h4"] = {Display::Block, u"margin:1.33em 0"};
    t[u"h5"] = {Display::Block, u"margin:1.67em 0"};
    t[u"h6"] = {Display::Block, u"margin:2.33em 0"};
    t[u"ul"] = {Display::Block, u"margin:1em 0;padding-left:40px"};
    t[u"ol"] = {Display::Block, u"margin:1em 0;padding-left:40px;list-style-type:decimal"};
    t[u"menu"] = {Display::Block, u"margin:1em 0;padding-left:40px"};
    t[u"dir"] = {Display::Block, u"margin:1em 0;padding-left:40px"};
    t[u"li"] = {Display::ListItem, nullptr};
    t[u"hr"] = {Display::Block, u"margin:.5em auto;border:1px inset #808080"};
    t[u"fieldset"] = {Display::Block, u"margin:0 2px;border:2px groove #c0c0c0;padding:.35em .75em .625em"};
    t[u"table"] = {Display::Table, u"border-spacing:2px;box-sizing:border-box"};
    t[u"caption"] = {Display::TableCaption, u"text-align:center"};
    t[u"thead"] = {Display::TableHeaderGroup, u"vertical-align:middle"};
    t[u"tbody"] = {Display::TableRowGroup, u"vertical-align:middle"};
    t[u"tfoot"] = {Display::TableFooterGroup, u"vertical-align:middle"};
    t[u"tr"] = {Display::TableRow, nullptr};
    t[u"td"] = {Display::TableCell, u"padding:1px"};
    t[u"th"] = {Display::TableCell, u"padding:1px;font-weight:bold;text-align:center"};
    t[u"col"] = {Display::TableColumn, nullptr};
    t[u"colgroup"] = {Display::TableColumnGroup, nullptr};
    for (const char16_t* tag : {u"img", u"object", u"embed", u"video", u"canvas"}) t[tag] = {Display::InlineBlock, nullptr};
    for (const char16_t* tag : {u"input", u"select", u"textarea"})
      t[tag] = {Display::InlineBlock, u"border:2px inset #a0a0a0;padding:1px 2px"};
    t[u"button"] = {Display::InlineBlock, u"border:2px outset #c0c0c0;padding:1px 6px"};
    t[u"iframe"] = {Display::InlineBlock, u"border:2px inset #a0a0a0"};
    t[u"sub"] = {Display::Inline, u"vertical-align:sub"};
    t[u"sup"] = {Display::Inline, u"vertical-align:super"};
    t[u"nobr"] = {Display::Inline, u"white-space:nowrap"};
    return t;
  }();
  return table;
}

// The declared values of a defaults text, parsed once per tag. Grows on the thread
// that lays out and styles pages (the UI thread); no other thread may call it.
const DeclaredValues* TagDefaultValues(const std::u16string& tag) {
  static std::unordered_map<std::u16string, DeclaredValues> parsed;
  auto it = parsed.find(tag);
  if (it != parsed.end()) return &it->second;
  const auto& table = DefaultsTable();
  auto t = table.find(tag);
  if (t == table.end() || !t->second.css) return nullptr;
  DeclaredValues v = DeclaredValues::OfBlock(CssParser::ParseDeclarations(t->second.css));
  return &parsed.emplace(tag, std::move(v)).first->second;
}

}  // namespace

StyleResolver::StyleResolver(Cascade& cascade, Element* element)
    : m_cascade(cascade), m_element(element), m_tag(Lower(element->localName())) {
  m_defaults = element->scope().empty() ? TagDefaultValues(m_tag) : nullptr;
}

namespace {

bool HasViewportUnit(const std::u16string& v) {
  for (size_t i = 0; i + 1 < v.size(); ++i) {
    if (v[i] != u'v' && v[i] != u'V') continue;
    char16_t n = v[i + 1] | 0x20;
    if (n == u'w' || n == u'h' || n == u'm') return true;
  }
  return false;
}

}  // namespace

std::u16string StyleResolver::get(const std::u16string& key) const {
  std::u16string v = cascaded(key);
  if (!m_animationsChecked) {
    m_animationsChecked = true;
    m_animations = m_cascade.animations().prepare(*this);
  }
  if (!m_animations) return v;
  return m_cascade.animations().value(*static_cast<AnimationTimeline::ElementState*>(m_animations), key, v);
}

std::u16string StyleResolver::cascaded(const std::u16string& key) const {
  std::u16string v = m_cascade.ownValue(m_element, key);
  if (v.empty() && m_defaults) v = m_defaults->value(key);
  std::u16string shorthand, written, substituted;
  if (ReadPendingSubstitution(v, shorthand, written)) {
    // Split the shorthand now that its references have values; an invalid one sets
    // none of its longhands.
    v.clear();
    if (!SubstituteVariables(written, m_custom, substituted)) return {};
    std::vector<LonghandValue> parts = IsLogicalProperty(shorthand)
                                           ? ExpandLogical(shorthand, substituted)
                                           : ExpandShorthand(PropertyKey(shorthand), substituted);
    for (const auto& p : parts)
      if (PropertyKey(p.name) == key) v = p.value;
  } else if (HasVariableReference(v)) {
    if (!SubstituteVariables(v, m_custom, substituted)) return {};
    v = std::move(substituted);
  }
  if (HasViewportUnit(v)) m_cascade.noteViewportUnits();
  return CssParser::NormaliseText(v);
}

std::u16string StyleResolver::keyword(const std::u16string& key) const { return Lower(get(key)); }

Display StyleResolver::tagDisplay() const {
  if (!m_element->scope().empty()) return Display::Inline;
  auto it = DefaultsTable().find(m_tag);
  return it == DefaultsTable().end() ? Display::Inline : it->second.display;
}

}  // namespace engine
