#include "platform/engine/style/BoxStyle.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/CssCounters.h"
#include "platform/engine/style/ContentProperty.h"
#include "platform/engine/style/PaintEffects.h"
#include "platform/engine/style/PresentationalHints.h"
#include "platform/engine/style/StyleResolver.h"
#include "platform/engine/style/StylePropertyNames.h"

namespace engine {

std::shared_ptr<const BoxStyle> InitialBoxStyle() {
  // One per thread: the styles computed inside a style are kept in it (ChildStyleCache).
  thread_local const std::shared_ptr<const BoxStyle> initial = [] {
    auto s = std::make_shared<BoxStyle>();
    s->display = Display::Block;
    s->font.family = u"";
    return s;
  }();
  return initial;
}

// One style computed for an element inside a parent style, with what it was computed from
// beyond the parent: an element whose inputs are all equal gets an equal style.
struct SharedChildStyle {
  std::shared_ptr<const void> declarations;  // Cascade::sharedDeclarations, held
  std::u16string localName, scope;
  // The attributes the style reads besides through the rules they match (which the
  // declarations are), in order (StyleReadsAttribute); of href, "" for its value.
  std::vector<Attribute> attributes;
  std::u16string ancestorHints;  // HintAncestorValues
  // Not held: a style equal to one of its ancestors is that object (Intern), which would
  // then hold itself.
  std::weak_ptr<const BoxStyle> style;
};

ChildStyleCache::ChildStyleCache() = default;
ChildStyleCache::~ChildStyleCache() = default;

namespace {

size_t HashOf(const BoxStyle& s) {
  size_t h = 0;
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  auto mixLength = [&](const Length& l) { mix(static_cast<size_t>(l.kind)), mix(std::hash<double>{}(l.value)); };
  mix(static_cast<size_t>(s.display)), mix(static_cast<size_t>(s.position)), mix(static_cast<size_t>(s.floating));
  mix(s.color), mix(s.backgroundColor), mix(std::hash<double>{}(s.fontSizePx)), mix(s.font.weight);
  mix(std::hash<std::u16string>{}(s.font.family)), mix(static_cast<size_t>(s.whiteSpace));
  mix(static_cast<size_t>(s.textAlign)), mix(static_cast<size_t>(s.lineHeight));
  mixLength(s.width), mixLength(s.height);
  for (int i = 0; i < 4; ++i) mixLength(s.margin[i]), mixLength(s.padding[i]), mix(s.border[i].width);
  return h;
}

// The styles made on a thread by their values, so that equal ones are one object: the
// elements styled alike under parents that are not one object (cells of tables with
// attributes of their own, what is inside elements with inline style) share theirs too.
// Holds no style alive: a style leaves the table when its last holder lets it go, so a page
// that goes takes its entries with it. Each thread that computes styles has its own table;
// a style may still go on any thread, so the table has a lock, and it stays as long as
// a style of it does.
class StyleTable {
 public:
  static const std::shared_ptr<StyleTable>& OfThisThread() {
    thread_local const std::shared_ptr<StyleTable> table = std::make_shared<StyleTable>();
    return table;
  }

  std::shared_ptr<const BoxStyle> intern(std::unique_ptr<BoxStyle> style, const std::shared_ptr<StyleTable>& self) {
    const size_t hash = HashOf(*style);
    {
      std::lock_guard<std::mutex> lock(m_lock);
      auto [from, to] = m_entries.equal_range(hash);
      for (auto it = from; it != to; ++it)
        if (*it->second.style == *style)
          // Empty when the style is going on another thread and waits for the lock to leave.
          if (std::shared_ptr<const BoxStyle> kept = it->second.ref.lock()) return kept;
    }
    const BoxStyle* raw = style.get();
    std::shared_ptr<const BoxStyle> made(style.release(), Leave{self, hash});
    std::lock_guard<std::mutex> lock(m_lock);
    m_entries.emplace(hash, Entry{raw, made});
    return made;
  }

 private:
  struct Entry {
    const BoxStyle* style;
    std::weak_ptr<const BoxStyle> ref;
  };
  // Deletes a style of the table once its last holder lets it go, taking its entry out.
  struct Leave {
    std::shared_ptr<StyleTable> table;
    size_t hash;
    void operator()(const BoxStyle* style) const {
      {
        std::lock_guard<std::mutex> lock(table->m_lock);
        auto [from, to] = table->m_entries.equal_range(hash);
        for (auto it = from; it != to; ++it)
          if (it->second.style == style) {
            table->m_entries.erase(it);
            break;
          }
      }
      delete style;
    }
  };

  std::mutex m_lock;
  std::unordered_multimap<size_t, Entry> m_entries;
};

// A new style, made into a shared one by Intern.
std::unique_ptr<BoxStyle> NewStyle() { return std::make_unique<BoxStyle>(); }

std::shared_ptr<const BoxStyle> Intern(std::unique_ptr<BoxStyle> style) {
  const std::shared_ptr<StyleTable>& table = StyleTable::OfThisThread();
  return table->intern(std::move(style), table);
}

}  // namespace

std::shared_ptr<const BoxStyle> AnonymousBoxStyle(const BoxStyle& parent, Display display) {
  auto& kept = parent.children.anonymous;
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if (std::shared_ptr<const BoxStyle> made = it->lock()) {
      if (made->display == display) return made;
    }
  std::erase_if(kept, [](const std::weak_ptr<const BoxStyle>& w) { return w.expired(); });
  auto s = NewStyle();
  // inherited values only
  s->display = display;
  // No margins: auto ones would take a flex line's free room.
  for (Length& side : s->margin) side = Length::Px(0);
  s->color = parent.color;
  s->font = parent.font;
  s->fontSizePx = parent.fontSizePx;
  s->underline = parent.underline, s->overline = parent.overline, s->lineThrough = parent.lineThrough;
  s->textAlign = parent.textAlign, s->textAlignLastJustify = parent.textAlignLastJustify, s->blockAlign = parent.blockAlign, s->whiteSpace = parent.whiteSpace, s->wordBreak = parent.wordBreak, s->overflowWrap = parent.overflowWrap, s->textTransform = parent.textTransform, s->lineHeight = parent.lineHeight;
  s->lineHeightFactor = parent.lineHeightFactor, s->lineHeightExact = parent.lineHeightExact;
  s->visible = parent.visible, s->listStyle = parent.listStyle, s->listInside = parent.listInside;
  s->listStyleImage = parent.listStyleImage;
  s->borderSpacing = parent.borderSpacing, s->borderCollapse = parent.borderCollapse;
  s->zoom = parent.zoom;
  s->rootFontPx = parent.rootFontPx;
  s->custom = parent.custom;
  s->effects = InheritedPaintEffects(parent);
  std::shared_ptr<const BoxStyle> style = Intern(std::move(s));
  parent.children.anonymous.push_back(style);
  return style;
}

namespace {

// In quirks mode a table starts its text afresh, as pages written for old browsers
// expect: the font size, weight and style, line height, white space and alignment
// around it do not reach into it (its own rules and attributes still apply).
bool StartsTextAfresh(const Element* e) {
  const Document* doc = e->ownerDocument();
  return doc && doc->compatMode() == Document::CompatMode::Quirks && e->scope().empty() && e->is(u"table");
}

// Whether the computed style reads the attribute other than through the rules it matches:
// the hints, and `hidden` and a list's `type` (ComputeBox, ComputeText).
// Attributes are looked up ignoring case.
bool StyleReadsAttribute(const Attribute& a) {
  const bool lower = std::none_of(a.name.begin(), a.name.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; });
  const std::u16string name = lower ? std::u16string() : Lower(a.name);
  const std::u16string_view n = lower ? std::u16string_view(a.name) : std::u16string_view(name);
  return HintReadsAttribute(n) || n == u"hidden" || n == u"type";
}

// The value that counts of an attribute the style reads.
std::u16string_view ReadValue(const Attribute& a) {
  return EqualNoCase(a.name, u"href") ? std::u16string_view() : std::u16string_view(a.value);
}

bool SameAttributes(const std::vector<Attribute>& kept, const Element* e) {
  size_t i = 0;
  for (const Attribute& a : e->attributes()) {
    if (!StyleReadsAttribute(a)) continue;
    if (i == kept.size() || kept[i].name != a.name || kept[i].value != ReadValue(a)) return false;
    ++i;
  }
  return i == kept.size();
}

// The styles kept inside one parent: enough for the kinds of children a parent has side by
// side, few enough to look through at each child.
constexpr size_t kSharedChildStyles = 32;

// What a table in quirks mode inherits from a parent of this style (StartsTextAfresh), made
// once per parent style.
const BoxStyle& AfreshParent(const BoxStyle& parentStyle) {
  std::shared_ptr<BoxStyle>& kept = parentStyle.children.afresh;
  if (kept) return *kept;
  kept = std::make_shared<BoxStyle>(parentStyle);
  BoxStyle& afresh = *kept;
  afresh.fontSizePx = 16 * parentStyle.zoom;
  afresh.font.sizePx = afresh.fontSizePx;
  afresh.fontKeyword = 4;
  afresh.fontSizeAbsolute = false;
  afresh.font.weight = 400;
  afresh.font.italic = false;
  afresh.textAlign = TextAlign::Left;
  afresh.textAlignLastJustify = false;
  afresh.blockAlign = BlockAlign::None;
  afresh.whiteSpace = WhiteSpace::Normal;
  afresh.lineHeight = -1;
  afresh.lineHeightExact = -1;
  afresh.lineHeightFactor = -1;
  return afresh;
}

// The element's values given what it inherits from (null for the root).
std::unique_ptr<BoxStyle> ComputeOwnBoxStyle(Cascade& cascade, Element* e, const BoxStyle* parentStyle);

// Floated and positioned boxes are blocks (CSS 2.1 section 9.7), an element's and a ::before's
// or ::after's alike.
void MakeFloatOrPositionedBlock(BoxStyle& s) {
  if (s.floating == Float::None && !s.isOutOfFlow()) return;
  if (s.display == Display::Inline || s.display == Display::InlineBlock || s.display == Display::TableRow ||
      s.display == Display::TableCell || s.display == Display::TableRowGroup || s.display == Display::TableCaption)
    s.display = Display::Block;
  else if (s.display == Display::InlineTable)
    s.display = Display::Table;
}

}  // namespace

// Elements alike under one parent style (equal declarations, tag, the attributes the style
// reads of them and of their ancestors) compute equal styles, as those are every input of
// ComputeOwnBoxStyle: the second and later take the first one's object.
std::shared_ptr<const BoxStyle> ComputeBoxStyle(Cascade& cascade, Element* e, const BoxStyle* parentStyle) {
  if (parentStyle && StartsTextAfresh(e)) parentStyle = &AfreshParent(*parentStyle);
  if (!parentStyle) return Intern(ComputeOwnBoxStyle(cascade, e, parentStyle));
  std::shared_ptr<const void> declarations = cascade.sharedDeclarations(e);
  if (!declarations) return Intern(ComputeOwnBoxStyle(cascade, e, parentStyle));
  std::u16string ancestorHints = HintAncestorValues(e);
  auto& kept = parentStyle->children.elements;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    const SharedChildStyle& c = **it;
    if (c.declarations == declarations && c.localName == e->localName() && c.scope == e->scope() &&
        c.ancestorHints == ancestorHints && SameAttributes(c.attributes, e)) {
      if (std::shared_ptr<const BoxStyle> style = c.style.lock()) return style;
      kept.erase(it);
      break;
    }
  }
  auto made = std::make_unique<SharedChildStyle>();
  made->declarations = std::move(declarations);
  made->localName = e->localName();
  made->scope = e->scope();
  for (const Attribute& a : e->attributes())
    if (StyleReadsAttribute(a)) made->attributes.push_back({a.name, std::u16string(ReadValue(a))});
  made->ancestorHints = std::move(ancestorHints);
  std::shared_ptr<const BoxStyle> style = Intern(ComputeOwnBoxStyle(cascade, e, parentStyle));
  made->style = style;
  if (kept.size() == kSharedChildStyles) kept.erase(kept.begin());
  kept.push_back(std::move(made));
  return style;
}

namespace {

std::unique_ptr<BoxStyle> ComputeOwnBoxStyle(Cascade& cascade, Element* e, const BoxStyle* parentStyle) {
  const BoxStyle& parent = parentStyle ? *parentStyle : *InitialBoxStyle();
  auto out = NewStyle();
  BoxStyle& s = *out;
  StyleResolver r(cascade, e);
  s.custom = ComputeCustomProperties(cascade.customProperties(e), parentStyle ? parentStyle->custom : nullptr);
  r.setCustomProperties(s.custom.get());
  LengthContext context;
  ComputeFont(r, parentStyle, s, context);
  ComputeText(r, parent, context, s);
  ComputeBox(r, parent, context, s);
  ComputeBackground(r, context, s);
  ComputeVerticalAlign(r, parent, context, s);
  ComputeFlexAndGrid(r, context, s);
  s.effects = ComputePaintEffects(r, context, s, parentStyle);
  MakeFloatOrPositionedBlock(s);
  return out;
}

}  // namespace

std::optional<GeneratedStyle> ComputeGeneratedStyle(Cascade& cascade, Element* e, const BoxStyle& elementStyle,
                                                    bool after, PageCounters* counters) {
  Cascade::OwnDeclarations declarations = cascade.generatedDeclarations(e, after);
  if (!declarations.values) return std::nullopt;
  StyleResolver r(cascade, e, std::move(declarations));
  r.setCustomProperties(elementStyle.custom.get());
  static const StyleKey kContent(PropertyKey(u"content"));  // read on the thread that styles pages
  const std::u16string content = r.get(kContent);
  static const std::map<std::u16string, int> kNoCounters;  // never changed: any thread may read it
  const bool counts = counters && Lower(content).find(u"counter(") != std::u16string::npos;
  std::optional<std::u16string> text = GeneratedText(content, e, counts ? counters->at(e, after) : kNoCounters);
  if (!text) return std::nullopt;
  auto out = NewStyle();
  BoxStyle& s = *out;
  s.custom = elementStyle.custom;
  LengthContext context;
  ComputeFont(r, &elementStyle, s, context);
  ComputeText(r, elementStyle, context, s);
  ComputeBox(r, elementStyle, context, s);
  if (s.display == Display::None) return std::nullopt;
  ComputeBackground(r, context, s);
  ComputeVerticalAlign(r, elementStyle, context, s);
  ComputeFlexAndGrid(r, context, s);
  s.effects = ComputePaintEffects(r, context, s, &elementStyle);
  MakeFloatOrPositionedBlock(s);
  return GeneratedStyle{Intern(std::move(out)), std::move(*text)};
}

std::shared_ptr<const BoxStyle> ComputeElementStyle(Cascade& cascade, Element* element) {
  std::vector<Element*> chain;
  for (Element* e = element; e; e = e->parentElement()) chain.push_back(e);
  std::shared_ptr<const BoxStyle> style;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) style = ComputeBoxStyle(cascade, *it, style.get());
  return style ? style : InitialBoxStyle();
}

}  // namespace engine
