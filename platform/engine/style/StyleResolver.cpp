#include "platform/engine/style/StyleResolver.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/style/Animations.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/DefaultStyle.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/style/DeclaredValues.h"
#include "platform/engine/style/LogicalProperties.h"
#include "platform/engine/style/PresentationalHints.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/StylePropertyNames.h"

namespace engine {

size_t StyleKey::HashOf(std::u16string_view key) { return std::hash<std::u16string_view>{}(key); }

StyleKey::StyleKey(std::u16string key)
    : m_key(std::move(key)), m_hash(HashOf(m_key)), m_longhands(&ShorthandLonghandKeys(m_key)) {}

StyleKeyGroup::StyleKeyGroup(std::initializer_list<const StyleKey*> keys) {
  for (const StyleKey* k : keys) m_hashes.push_back(k->hash());
}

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
  listStylePosition = k(u"list-style-position"), listStyleImage = k(u"list-style-image");
  borderSpacing = k(u"border-spacing");
  borderCollapse = k(u"border-collapse"), zoom = k(u"zoom"), textTransform = k(u"text-transform"),
      letterSpacing = k(u"letter-spacing");
}

const StyleKeys& StyleKeys::Get() {
  static const StyleKeys keys;
  return keys;
}


StyleResolver::StyleResolver(Cascade& cascade, Element* element)
    : m_cascade(cascade), m_element(element), m_tag(Lower(element->localName())) {
  m_defaults = element->scope().empty() ? TagDefaultValues(m_tag) : nullptr;
  m_own = cascade.ownDeclarations(element);
  m_hints = MayHavePresentationalHints(element);
}

StyleResolver::StyleResolver(Cascade& cascade, Element* element, Cascade::OwnDeclarations generated)
    : m_cascade(cascade), m_element(element), m_own(std::move(generated)), m_generated(true) {
  m_animationsChecked = true;
}

namespace {

// A set of property keys that may answer yes for a key not in it, never no for one in it.
using KeyFilter = std::array<uint64_t, 4>;

void AddHash(KeyFilter& f, size_t h) {
  f[(h >> 6) & 3] |= 1ull << (h & 63);
  f[(h >> 14) & 3] |= 1ull << ((h >> 8) & 63);
}

bool MayHoldHash(const KeyFilter& f, size_t h) {
  return (f[(h >> 6) & 3] >> (h & 63) & 1) && (f[(h >> 14) & 3] >> ((h >> 8) & 63) & 1);
}

void AddKey(KeyFilter& f, std::u16string_view key) { AddHash(f, StyleKey::HashOf(key)); }

// The filter of a tag's defaults (TagDefaultValues, kept for the whole run), made once per
// tag on each thread that styles pages instead of once per element.
const KeyFilter& DefaultsFilter(const DeclaredValues* defaults) {
  thread_local std::unordered_map<const DeclaredValues*, KeyFilter> made;
  auto [it, added] = made.try_emplace(defaults);
  if (added)
    for (const DeclaredEntry& e : defaults->all()) AddKey(it->second, e.key);
  return it->second;
}

KeyFilter FilterOf(const std::vector<std::u16string>& keys) {
  KeyFilter f{};
  for (const auto& k : keys) AddKey(f, k);
  return f;
}

// A shorthand has a declared value only when all its longhands have one (DeclaredValues::value),
// so it is looked up only where its first longhand may be set: the hashes of each shorthand and
// of its first longhand. Made on first use, then only read (the thread that styles pages).
const std::vector<std::pair<size_t, size_t>>& ShorthandsByFirstLonghand() {
  static const std::vector<std::pair<size_t, size_t>> pairs = [] {
    std::vector<std::pair<size_t, size_t>> out;
    for (const std::u16string& shorthand : ShorthandKeys()) {
      const std::vector<std::u16string>& longhands = ShorthandLonghandKeys(shorthand);
      if (!longhands.empty()) out.emplace_back(StyleKey::HashOf(shorthand), StyleKey::HashOf(longhands.front()));
    }
    return out;
  }();
  return pairs;
}

// The units in a value whose length the page's own measures decide: the viewport's (vw, vh,
// vmin, vmax) and the face's (a number in ch or ex). One pass for both: every value read goes
// through it.
struct MeasuredUnits {
  bool viewport = false;
  bool face = false;
};

MeasuredUnits UnitsIn(const std::u16string& v) {
  MeasuredUnits found;
  for (size_t i = 0; i + 1 < v.size() && !(found.viewport && found.face); ++i) {
    const char16_t a = v[i] | 0x20, b = v[i + 1] | 0x20;
    if (a == u'v' && (b == u'w' || b == u'h' || b == u'm')) found.viewport = true;
    if (i > 0 && ((a == u'c' && b == u'h') || (a == u'e' && b == u'x'))) {
      const char16_t before = v[i - 1];
      if ((before >= u'0' && before <= u'9') || before == u'.') found.face = true;
    }
  }
  return found;
}

}  // namespace

void StyleResolver::checkAnimations() const {
  if (m_animationsChecked) return;
  m_animationsChecked = true;
  m_animations = m_cascade.animations().prepare(*this);
}

std::u16string StyleResolver::get(const StyleKey& key) const {
  std::u16string v = cascaded(key);
  checkAnimations();
  if (!m_animations) return v;
  auto& state = *static_cast<AnimationTimeline::ElementState*>(m_animations);
  if (!AnimationTimeline::MayChange(state, key.hash())) return v;
  return m_cascade.animations().value(state, key.str(), v);
}

bool StyleResolver::maySet(size_t hash) const {
  if (!m_filterMade) {
    m_filterMade = true;
    // Made on first use, then only read (the thread that styles pages).
    static const KeyFilter hints = FilterOf(PresentationalHintKeys());
    m_filter = {};
    if (m_hints) m_filter = hints;
    if (m_defaults)
      for (size_t i = 0; i < m_filter.size(); ++i) m_filter[i] |= DefaultsFilter(m_defaults)[i];
    for (const DeclaredValues* values : {m_own.values, m_own.defaults})
      if (values)
        for (const DeclaredEntry& e : values->all()) AddKey(m_filter, e.key);
    KeyFilter shorthands{};
    for (const auto& [shorthand, firstLonghand] : ShorthandsByFirstLonghand())
      if (MayHoldHash(m_filter, firstLonghand)) AddHash(shorthands, shorthand);
    for (size_t i = 0; i < m_filter.size(); ++i) m_filter[i] |= shorthands[i];
  }
  return MayHoldHash(m_filter, hash);
}

bool StyleResolver::maySetAny(const StyleKeyGroup& group) const {
  // A running transition or animation gives values no declaration of the element sets.
  checkAnimations();
  const auto* state = static_cast<const AnimationTimeline::ElementState*>(m_animations);
  for (size_t h : group.hashes())
    if (maySet(h) || (state && AnimationTimeline::MayChange(*state, h))) return true;
  return false;
}

bool StyleResolver::fromTagDefaults(const StyleKey& key) const {
  if (!m_defaults || !maySet(key.hash())) return false;
  if (m_own.values && !m_own.values->all().empty() && !m_own.values->value(key.str(), key.longhands()).empty()) return false;
  if (m_hints && !PresentationalHint(m_element, key.str()).empty()) return false;
  if (m_own.defaults && !m_own.defaults->all().empty() && !m_own.defaults->value(key.str(), key.longhands()).empty())
    return false;
  return !m_defaults->value(key.str(), key.longhands()).empty();
}

std::u16string StyleResolver::cascaded(const StyleKey& key) const {
  if (!maySet(key.hash())) return {};
  // As Cascade::ownValue, from the declarations asked for once.
  std::u16string v;
  if (m_own.values && !m_own.values->all().empty()) v = m_own.values->value(key.str(), key.longhands());
  if (v.empty() && m_hints) v = PresentationalHint(m_element, key.str());
  if (v.empty() && m_own.defaults && !m_own.defaults->all().empty()) v = m_own.defaults->value(key.str(), key.longhands());
  if (v.empty() && m_defaults) v = m_defaults->value(key.str(), key.longhands());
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
      if (PropertyKey(p.name) == key.str()) v = p.value;
  } else if (HasVariableReference(v)) {
    if (!SubstituteVariables(v, m_custom, substituted)) return {};
    v = std::move(substituted);
  }
  const MeasuredUnits units = UnitsIn(v);
  if (units.viewport) m_cascade.noteViewportUnits();
  if (units.face) m_cascade.noteFaceUnits();
  // Declarations are kept normalised already: most values need no copy.
  if (CssParser::IsNormalText(v)) return v;
  return CssParser::NormaliseText(v);
}

std::u16string StyleResolver::keyword(const StyleKey& key) const {
  std::u16string v = get(key);
  LowerInPlace(v);
  return v;
}

Display StyleResolver::tagDisplay() const {
  if (m_generated) return Display::Inline;
  return m_element->scope().empty() ? TagDefaultDisplay(m_tag) : Display::Inline;
}

}  // namespace engine
