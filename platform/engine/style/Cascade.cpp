#include "platform/engine/style/Cascade.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "platform/engine/dom/AttributeTable.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/style/Animations.h"
#include "platform/engine/style/CustomProperties.h"
#include "platform/engine/style/DefaultStyle.h"
#include "platform/engine/style/LogicalProperties.h"
#include "platform/engine/style/PresentationalHints.h"
#include "platform/engine/style/Style.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/engine/style/StyleSheet.h"
#include "platform/engine/style/SvgStyle.h"
#include "platform/engine/style/WebFonts.h"

namespace engine {

namespace {

enum Layer : uint64_t { kDefault = 0, kRule = 1, kInline = 2, kRuleImportant = 3, kInlineImportant = 4, kRuntime = 5, kRuntimeImportant = 6 };

// The place of the rule after `rule`, placed at `order`: each declaration of a rule has a place
// of its own (its rule's place plus its index in the rule), so the later of two declarations
// wins however long its rule is and however many rules come before it.
uint32_t NextOrder(uint32_t order, const StyleRule& rule) {
  return order + 1 + static_cast<uint32_t>(rule.declarations().size());
}

uint64_t Priority(uint64_t layer, Specificity s, uint64_t order) {
  return (layer << 61) | (static_cast<uint64_t>(s.packed()) << 31) | (order & 0x7FFFFFFFull);
}

bool IsWordIn(std::u16string_view word, std::u16string_view list) {
  std::u16string lower = Lower(list);
  size_t pos = 0;
  while (pos < lower.size()) {
    while (pos < lower.size() && (lower[pos] == u' ' || lower[pos] == u'\t' || lower[pos] == u'\n' || lower[pos] == u'\r')) ++pos;
    size_t end = pos;
    while (end < lower.size() && !(lower[end] == u' ' || lower[end] == u'\t' || lower[end] == u'\n' || lower[end] == u'\r')) ++end;
    if (end > pos && std::u16string_view(lower).substr(pos, end - pos) == word) return true;
    pos = end;
  }
  return false;
}

// The screen media queries ask about; sizeAsked is set when one asks about its size, so that
// the rules are gathered again when the view is resized.
struct MediaView {
  double width, height;
  bool& sizeAsked;
};

// A length of a media condition in pixels (em and rem are the initial 16 px).
bool MediaLength(std::u16string_view text, double& px) {
  double n = 0;
  std::u16string_view unit;
  if (!ParseCssNumber(text, n, unit)) return false;
  static const std::pair<std::u16string_view, double> kUnits[] = {
      {u"px", 1}, {u"", 1}, {u"em", 16}, {u"rem", 16}, {u"in", 96}, {u"cm", 96 / 2.54}, {u"mm", 96 / 25.4},
      {u"pt", 96.0 / 72}, {u"pc", 16}, {u"q", 96 / 101.6}};
  for (const auto& [name, factor] : kUnits)
    if (unit == name) return px = n * factor, true;
  return false;
}

// One "(feature: value)" of a media query, for a screen of the view's size.
bool MediaFeature(std::u16string_view condition, const MediaView& view) {
  const size_t colon = condition.find(u':');
  const std::u16string name = CssParser::NormaliseText(condition.substr(0, colon));
  const std::u16string value = colon == std::u16string_view::npos ? std::u16string()
                                                                    : CssParser::NormaliseText(condition.substr(colon + 1));
  auto sized = [&](std::u16string_view feature, double actual) -> int {
    // 1 met, 0 not met, -1 another feature
    double px = 0;
    std::u16string bare = name;
    int compare = 0;
    if (bare.rfind(u"min-", 0) == 0) compare = 1, bare = bare.substr(4);
    else if (bare.rfind(u"max-", 0) == 0) compare = -1, bare = bare.substr(4);
    if (bare != feature) return -1;
    view.sizeAsked = true;
    if (value.empty()) return compare == 0 && actual > 0;
    if (!MediaLength(value, px)) return 0;
    return compare > 0 ? actual >= px : compare < 0 ? actual <= px : actual == px;
  };
  for (auto [feature, actual] : {std::pair<std::u16string_view, double>{u"width", view.width}, {u"height", view.height},
                                 {u"device-width", view.width}, {u"device-height", view.height}}) {
    const int met = sized(feature, actual);
    if (met >= 0) return met == 1;
  }
  if (name == u"orientation") {
    view.sizeAsked = true;
    return value == (view.height >= view.width ? u"portrait" : u"landscape");
  }
  if (name == u"prefers-color-scheme") return value == u"light";
  if (name == u"prefers-reduced-motion" || name == u"prefers-contrast" || name == u"forced-colors")
    return value.empty() ? false : value == u"no-preference" || value == u"none";
  if (name == u"hover" || name == u"any-hover") return value.empty() || value == u"hover";
  if (name == u"pointer" || name == u"any-pointer") return value.empty() || value == u"fine";
  if (name == u"color") return value.empty() || value == u"8";
  if (name == u"min-color") return true;
  if (name == u"monochrome" || name == u"grid") return value == u"0";
  if (name == u"min-resolution" || name == u"max-resolution" || name == u"resolution" ||
      name == u"-webkit-min-device-pixel-ratio" || name == u"-webkit-max-device-pixel-ratio" ||
      name == u"min--moz-device-pixel-ratio") {
    double n = 0;
    std::u16string_view unit;
    if (!ParseCssNumber(value, n, unit)) return false;
    const double ratio = unit == u"dpi" ? n / 96 : unit == u"dpcm" ? n * 2.54 / 96 : n;  // dppx, x or a bare ratio
    return name.find(u"min") != std::u16string::npos ? 1 >= ratio : name.find(u"max") != std::u16string::npos ? 1 <= ratio : ratio == 1;
  }
  return false;  // a feature a screen does not know is not met
}

// The design view is a screen of the view's size: a media list applies when one of its
// queries names the screen or all media and its conditions are met, as a browser's.
bool MediaAppliesToScreen(std::u16string_view media, const MediaView& view) {
  std::u16string m = Lower(CssParser::NormaliseText(media));
  if (m.empty()) return true;
  // Nested @media blocks' lists (CssParser::NestedMedia) must each apply.
  if (const size_t nested = CssParser::FindTopLevel(m, 0, m.size(), u";"); nested < m.size())
    return MediaAppliesToScreen(std::u16string_view(m).substr(0, nested), view) &&
           MediaAppliesToScreen(std::u16string_view(m).substr(nested + 1), view);
  size_t pos = 0;
  while (pos <= m.size()) {
    size_t end = CssParser::FindTopLevel(m, pos, m.size(), u",");
    if (end == std::u16string::npos || end > m.size()) end = m.size();
    std::u16string q = CssParser::NormaliseText(std::u16string_view(m).substr(pos, end - pos));
    bool negated = false;
    if (q.rfind(u"only ", 0) == 0) q = q.substr(5);
    else if (q.rfind(u"not ", 0) == 0) negated = true, q = q.substr(4);
    bool met = true;
    // The media type, then conditions joined by "and".
    size_t at = 0;
    if (!q.empty() && q[0] != u'(') {
      size_t space = q.find(u' ');
      const std::u16string type = q.substr(0, space);
      met = type == u"screen" || type == u"all";
      at = space == std::u16string::npos ? q.size() : space;
    }
    while (met && at < q.size()) {
      const size_t open = q.find(u'(', at);
      if (open == std::u16string::npos) break;
      const size_t close = q.find(u')', open);
      if (close == std::u16string::npos) {
        met = false;
        break;
      }
      met = MediaFeature(std::u16string_view(q).substr(open + 1, close - open - 1), view);
      at = close + 1;
    }
    if (met != negated) return true;
    pos = end + 1;
  }
  return false;
}

Element* ParentElementOf(Element* e) {
  Node* p = e->parent();
  return p && p->kind() == NodeKind::Element ? static_cast<Element*>(p) : nullptr;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) { return Lower(a) == Lower(b); }

bool IsHtmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// The name in lower case: itself when it is already (as tag and attribute names mostly are),
// else lowered into scratch.
const std::u16string& LowerOf(const std::u16string& name, std::u16string& scratch) {
  if (IsLowerAscii(name)) return name;
  scratch = Lower(name);
  return scratch;
}

}  // namespace

bool IsSheetOwner(const Element* e) {
  if (e->kind() != NodeKind::Element) return false;
  if (e->is(u"style")) {
    std::u16string type = Lower(CssParser::NormaliseText(e->attribute(u"type")));
    return type.empty() || type == u"text/css";
  }
  if (!e->is(u"link")) return false;
  const std::u16string& rel = e->attribute(u"rel");
  return IsWordIn(u"stylesheet", rel) && !IsWordIn(u"alternate", rel);
}

// The built-in rules, read once for every page: nothing changes them. Read on the thread
// that styles pages (the UI thread) only; kept to the end of the program.
static const std::vector<CComPtr<StyleRule>>& BuiltInRules() {
  static const auto* rules = new std::vector<CComPtr<StyleRule>>(StyleSheet::FromText(DefaultSheetText())->rules());
  return *rules;
}

// Made on the thread that styles pages (the UI thread), as BuiltInRules; kept to the end of
// the program.
const Cascade::RuleIndex& Cascade::BuiltInIndex() {
  static const RuleIndex* index = [] {
    auto* built = new RuleIndex;
    uint32_t order = 0;
    for (const auto& r : BuiltInRules()) {
      built->add(r, order, true);
      order = NextOrder(order, *r);
    }
    built->orderEnd = order;
    return built;
  }();
  return *index;
}

Cascade::Cascade(Document* document) : m_document(document) {}

SvgStyleCache& Cascade::svgStyles() {
  if (!m_svgStyles) m_svgStyles = std::make_unique<SvgStyleCache>();
  return *m_svgStyles;
}

Cascade::~Cascade() {
  for (auto& [owner, sheet] : m_sheetByOwner) sheet->detach();
  if (m_document) m_document->removeObserver(this);
}

const std::vector<CComPtr<StyleSheet>>& Cascade::sheets() {
  if (m_sheetsDirty) rebuildSheets();
  return m_sheets;
}

StyleSheet* Cascade::sheetOf(Element* owner) {
  if (!owner || owner->kind() != NodeKind::Element || !(owner->is(u"style") || owner->is(u"link"))) return nullptr;
  sheets();
  auto it = m_sheetByOwner.find(owner);
  if (it != m_sheetByOwner.end()) {
    it->second->refresh();
    return it->second;
  }
  // A sheet for an element not (yet) in the page keeps its object when it is inserted.
  CComPtr<StyleSheet> sheet = StyleSheet::ForElement(this, owner);
  m_sheetByOwner[owner] = sheet;
  return sheet;
}

void Cascade::rebuildSheets() {
  std::unordered_map<Element*, CComPtr<StyleSheet>> byOwner;
  std::vector<CComPtr<StyleSheet>> list;
  for (Node* n = m_document->firstChild(); n; n = n->nextInTree(m_document)) {
    if (n->kind() != NodeKind::Element) continue;
    Element* e = static_cast<Element*>(n);
    if (!e->is(u"style") && !e->is(u"link")) continue;
    CComPtr<StyleSheet> sheet;
    auto it = m_sheetByOwner.find(e);
    if (it != m_sheetByOwner.end()) {
      sheet = it->second;
      sheet->refresh();
    } else {
      sheet = StyleSheet::ForElement(this, e);
    }
    byOwner[e] = sheet;
    if (IsSheetOwner(e)) list.push_back(sheet);
  }
  m_sheetByOwner = std::move(byOwner);
  m_sheets = std::move(list);
  m_sheetsDirty = false;
  m_indexDirty = true;
  m_cache.clear();
  m_shared.clear();
}

void Cascade::updateIndex() {
  if (m_sheetsDirty) rebuildSheets();
  if (m_indexDirty) {
    indexRules();
    m_cache.clear();
    m_shared.clear();
  }
}

const std::vector<StyleSheet*>& Cascade::shownSheets() {
  updateIndex();
  return m_shownSheets;
}

bool Cascade::mediaApplies(std::u16string_view media) {
  return media.empty() || MediaAppliesToScreen(media, MediaView{m_viewportWidth, m_viewportHeight, m_mediaSizeAsked});
}

void Cascade::indexRules() {
  const RuleIndex& builtIn = BuiltInIndex();
  m_index = RuleIndex();
  m_index.firstGroup = builtIn.groupEnd();
  std::vector<PageRule> rules;
  std::unordered_map<std::u16string, uint32_t> bases;
  m_shownSheets.clear();
  for (const auto& sheet : m_sheets) collectRules(sheet, rules, bases);
  if (!m_webFonts) m_webFonts = std::make_unique<WebFonts>();
  m_webFonts->collect(m_shownSheets, [this](std::u16string_view media) { return mediaApplies(media); });
  // A rule is overridden when a later one has the same selector (so it matches the same
  // elements with the same specificity) and the same declarations from the same base: each of
  // its declarations loses to the later copy's.
  struct SameRule {
    size_t operator()(const PageRule& r) const {
      size_t h = std::hash<std::u16string_view>()(r.rule->selectorText()) ^ r.base;
      for (const CssDeclaration& d : r.rule->declarations())
        h = h * 31 + (std::hash<std::u16string_view>()(d.name) ^ (std::hash<std::u16string_view>()(d.value) << 1) ^ d.important);
      return h;
    }
    bool operator()(const PageRule& a, const PageRule& b) const {
      if (a.base != b.base || a.rule->selectorText() != b.rule->selectorText()) return false;
      const CssDeclarations& x = a.rule->declarations();
      const CssDeclarations& y = b.rule->declarations();
      return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const CssDeclaration& p, const CssDeclaration& q) {
        return p.important == q.important && p.name == q.name && p.value == q.value;
      });
    }
  };
  std::vector<bool> overridden(rules.size());
  {
    std::unordered_set<PageRule, SameRule, SameRule> later(rules.size());
    for (size_t i = rules.size(); i-- > 0;) overridden[i] = !later.insert(rules[i]).second;
  }
  // The page's rules come after the built-in ones.
  uint32_t order = builtIn.orderEnd;
  for (size_t i = 0; i < rules.size(); ++i) {
    m_index.add(rules[i].rule, order, false, overridden[i]);
    order = NextOrder(order, *rules[i].rule);
  }
  m_siblingCombinators = builtIn.siblingCombinators || m_index.siblingCombinators;
  m_emptyPseudo = builtIn.emptyPseudo || m_index.emptyPseudo;
  m_positions = builtIn.positions || m_index.positions;
  m_indexDirty = false;
}

void Cascade::collectRules(StyleSheet* sheet, std::vector<PageRule>& rules,
                           std::unordered_map<std::u16string, uint32_t>& bases) {
  if (!mediaApplies(sheet->media())) return;
  for (const auto& imported : sheet->imports()) collectRules(imported, rules, bases);
  m_shownSheets.push_back(sheet);
  if (sheet->rules().empty()) return;
  const uint32_t base = bases.try_emplace(sheet->baseUrl(), static_cast<uint32_t>(bases.size())).first->second;
  for (const auto& rule : sheet->rules())
    if (mediaApplies(rule->media())) rules.push_back({rule, base});
}

void Cascade::RuleIndex::add(StyleRule* rule, uint32_t order, bool builtIn, bool isOverridden) {
  const Selector* selector = rule->selector();
  if (!selector) return;
  const auto& list = selector->complexSelectors();
  for (size_t i = 0; i < list.size(); ++i) {
    const ComplexSelector* selected = &list[i];
    if (selected->compounds.empty()) continue;
    Buckets* to = isOverridden ? &overridden : &rules;
    uint32_t group = 0;
    if (selected->pseudoElement) {
      // ::before and ::after: the element is what the selector without them matches.
      const std::vector<SimpleSelector>& last = selected->compounds.back().simples;
      const std::u16string& name = last.back().name;
      const bool isBefore = EqualNoCase(name, u"before"), isMarker = EqualNoCase(name, u"marker");
      // ::first-line and kin make no box of their own
      if (!isBefore && !isMarker && !EqualNoCase(name, u"after")) continue;
      auto stripped = std::make_unique<ComplexSelector>(*selected);
      stripped->pseudoElement = false;
      std::vector<SimpleSelector>& simples = stripped->compounds.back().simples;
      simples.pop_back();
      if (simples.empty()) simples.emplace_back();  // "::before" alone: any element
      selected = generatedSelectors.emplace_back(std::move(stripped)).get();
      for (const CssDeclaration& d : rule->declarations())
        if (d.name == u"content" && Lower(d.value).find(u"counter") != std::u16string::npos) generatedCounters = true;
      // Overridden copies lose nothing here: the last of equal rules wins all the same.
      to = isBefore ? &before : isMarker ? &marker : &after;
    } else {
      // Rules written with the same selector share one answer per element.
      group = groups
                  .try_emplace(rule->selectorText() + u'\x1f' + std::u16string(1, static_cast<char16_t>(i)), groupEnd())
                  .first->second;
    }
    const ComplexSelector& complex = *selected;
    IndexedRule entry{rule, &complex, order, builtIn, group};
    noteSelectorNeeds(complex);
    const SimpleSelector* id = nullptr;
    const SimpleSelector* cls = nullptr;
    const SimpleSelector* type = nullptr;
    const SimpleSelector* attribute = nullptr;
    for (const auto& s : complex.compounds.back().simples) {
      if (s.kind == SimpleSelector::Kind::Attribute && !attribute) attribute = &s;
      if (s.kind == SimpleSelector::Kind::Id && !id) id = &s;
      if (s.kind == SimpleSelector::Kind::Class && !cls) cls = &s;
      if (s.kind == SimpleSelector::Kind::Type && !type) type = &s;
    }
    if (id) to->byId[id->name].push_back(entry);
    else if (cls) to->byClass[cls->name].push_back(entry);
    else if (type) to->byTag[type->name].push_back(entry);
    else if (attribute) to->byAttribute[attribute->name].push_back(entry);
    else to->universal.push_back(entry);
  }
}

void Cascade::RuleIndex::noteSelectorNeeds(const ComplexSelector& complex) {
  for (const auto& compound : complex.compounds) {
    if (compound.toLeft == CompoundSelector::Combinator::NextSibling ||
        compound.toLeft == CompoundSelector::Combinator::FollowingSibling)
      siblingCombinators = true;
    for (const auto& s : compound.simples) noteSelectorNeeds(s);
  }
}

// The attributes and the content a selector reads, beyond id and class.
void Cascade::RuleIndex::noteSelectorNeeds(const SimpleSelector& simple) {
  using Pseudo = SimpleSelector::Pseudo;
  if (simple.kind == SimpleSelector::Kind::Attribute) attributes.insert(MarkupAttributeName(simple.name));
  if (simple.kind != SimpleSelector::Kind::PseudoClass) return;
  switch (simple.pseudo) {
    case Pseudo::Empty: emptyPseudo = true; break;
    case Pseudo::FirstChild:
    case Pseudo::LastChild:
    case Pseudo::OnlyChild:
    case Pseudo::FirstOfType:
    case Pseudo::LastOfType:
    case Pseudo::OnlyOfType:
    case Pseudo::NthChild:
    case Pseudo::NthLastChild:
    case Pseudo::NthOfType:
    case Pseudo::NthLastOfType: positions = true; break;
    case Pseudo::Link: attributes.insert(u"href"); break;
    case Pseudo::Lang: attributes.insert(u"lang"); break;
    case Pseudo::Enabled:
    case Pseudo::Disabled: attributes.insert(u"disabled"); break;
    case Pseudo::Checked:
      attributes.insert(u"checked");
      attributes.insert(u"selected");
      break;
    case Pseudo::Not:
      for (const auto& s : simple.negation) noteSelectorNeeds(s);
      if (simple.anyOf)
        for (const ComplexSelector& inner : *simple.anyOf) noteSelectorNeeds(inner);
      break;
    case Pseudo::Is:
    case Pseudo::Where:
      for (const ComplexSelector& inner : *simple.anyOf) noteSelectorNeeds(inner);
      break;
    default: break;
  }
}

const std::shared_ptr<const Cascade::ElementStyle>& Cascade::keptStyleOf(Element* element, bool inPageKnown) {
  updateIndex();
  if (const std::shared_ptr<const ElementStyle>* found = m_cache.find(element)) return *found;
  const bool inPage = isInPage(element, inPageKnown);
  // What is kept for each element is the winners only: an element that many rules match
  // (a selector repeated in thousands of rules) would otherwise keep all of them. The
  // questions that list the losers too build the full cascade of their one element.
  auto keepWinners = [](ElementStyle& style) {
    style.values.keepWinners();
    style.defaults.keepWinners();
    style.sources.clear();
    style.sources.shrink_to_fit();
  };
  std::shared_ptr<const ElementStyle> kept;
  if (inPage && element->kind() == NodeKind::Element) {
    m_matches.clear();
    match(element, m_matches, true);
    const ElementStyleData* data = element->styleDataIfMade();
    if (!element->hasAttribute(u"style") && (!data || data->runtime.empty())) {
      // The declarations are those of the matched rules alone: elements matched alike share them.
      m_signature.clear();
      for (const Match& m : m_matches) {
        const uint32_t parts[2] = {m.rule->order, m.specificity.packed()};
        m_signature.append(reinterpret_cast<const char*>(parts), sizeof parts);
      }
      auto [slot, fresh] = m_shared.try_emplace(m_signature);
      if (fresh) {
        auto style = std::make_shared<ElementStyle>();
        declare(element, m_matches, *style, true, false);
        keepWinners(*style);
        style->shared = true;
        for (const DeclaredEntry& e : style->values.all())
          if (e.key.starts_with(u"transition") || e.key.starts_with(u"animation")) style->animates = true;
        slot->second = std::move(style);
      }
      kept = slot->second;
    } else {
      auto style = std::make_shared<ElementStyle>();
      declare(element, m_matches, *style, true, true);
      keepWinners(*style);
      kept = std::move(style);
    }
  } else {
    auto style = std::make_shared<ElementStyle>();
    build(element, *style, true, inPage);
    keepWinners(*style);
    kept = std::move(style);
  }
  // Only elements of the page are kept: a detached element may go and its address
  // be taken by another.
  if (inPage) return m_cache[element] = std::move(kept);
  m_detached = std::move(kept);
  return m_detached;
}

std::shared_ptr<const void> Cascade::sharedDeclarations(Element* element) {
  if (!element || element->isComment()) return nullptr;
  std::shared_ptr<const ElementStyle> style = keptStyleOf(element);
  if (!style->shared || style->animates) return nullptr;
  // An element whose transitions ended keeps its state until its style is computed again.
  if (m_animations && m_animations->hasState(element)) return nullptr;
  return style;
}

bool Cascade::hasGeneratedContentRules() {
  updateIndex();
  return !m_index.generatedSelectors.empty();
}

bool Cascade::generatedContentCounts() { return hasGeneratedContentRules() && m_index.generatedCounters; }

Cascade::OwnDeclarations Cascade::generatedDeclarations(Element* element, bool after) {
  return pseudoDeclarations(element, after ? &RuleIndex::after : &RuleIndex::before);
}

Cascade::OwnDeclarations Cascade::markerDeclarations(Element* element) {
  return pseudoDeclarations(element, &RuleIndex::marker);
}

Cascade::OwnDeclarations Cascade::pseudoDeclarations(Element* element, Buckets RuleIndex::*buckets) {
  if (!element || element->isComment() || !hasGeneratedContentRules() || !isInPage(element, false)) return {};
  std::vector<Match> matches;
  MatchBuckets(m_index.*buckets, element, matches);
  if (matches.empty()) return {};
  auto style = std::make_shared<ElementStyle>();
  declare(element, matches, *style, true, false);
  style->values.keepWinners();
  style->defaults.keepWinners();
  style->sources.clear();
  return {&style->values, &style->defaults, style};
}

void Cascade::MatchBuckets(const Buckets& buckets, Element* element, std::vector<Match>& matches) {
  // A rule sits in one bucket only: each bucket is looked at once.
  auto consider = [&](const std::vector<IndexedRule>* list) {
    if (!list) return;
    for (const auto& r : *list)
      if (Selector::Matches(*r.selector, element)) matches.push_back({&r, r.selector->specificity});
  };
  auto find = [](const RuleLists& map, const std::u16string& key) -> const std::vector<IndexedRule>* {
    if (map.empty()) return nullptr;
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
  };
  // The first id and class attributes, as match() reads them; each class and attribute name once.
  bool idSeen = false, classSeen = false;
  std::set<std::u16string> classes, names;
  for (const auto& a : element->attributes()) {
    if (!idSeen && EqualNoCase(a.name, u"id")) {
      idSeen = true;
      consider(find(buckets.byId, a.value));
    } else if (!classSeen && EqualNoCase(a.name, u"class")) {
      classSeen = true;
      const std::u16string& value = a.value;
      size_t pos = 0;
      while (pos < value.size()) {
        while (pos < value.size() && IsHtmlSpace(value[pos])) ++pos;
        size_t end = pos;
        while (end < value.size() && !IsHtmlSpace(value[end])) ++end;
        if (end > pos) {
          auto [it, fresh] = classes.insert(value.substr(pos, end - pos));
          if (fresh) consider(find(buckets.byClass, *it));
        }
        pos = end;
      }
    }
    if (!buckets.byAttribute.empty()) {
      auto [it, fresh] = names.insert(Lower(a.name));
      if (fresh) consider(find(buckets.byAttribute, *it));
    }
  }
  consider(find(buckets.byTag, Lower(element->localName())));
  consider(&buckets.universal);
  // Strongest first, as declare() takes them when only the winners count.
  std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
    if (a.specificity.packed() != b.specificity.packed()) return a.specificity.packed() > b.specificity.packed();
    return a.rule->order > b.rule->order;
  });
}

// Whether the element is in the page, without a walk to the top where the answer is at
// hand: kept styles are of elements of the page only (every removal forgets those below).
bool Cascade::isInPage(Element* element, bool known) const {
  if (known) return true;
  if (element->ownerDocument() != m_document) return false;
  Node* parent = element->parent();
  if (parent == m_document) return true;
  if (parent && parent->kind() == NodeKind::Element && m_cache.contains(static_cast<Element*>(parent))) return true;
  return m_document->contains(element);
}

void Cascade::build(Element* element, ElementStyle& out, bool winnersOnly, bool inPage) {
  if (element->kind() != NodeKind::Element) {
    out.values.finish();
    out.defaults.finish();
    return;
  }
  std::vector<Match> matches;
  if (inPage) match(element, matches, winnersOnly);
  declare(element, matches, out, winnersOnly, true);
}

void Cascade::match(Element* element, std::vector<Match>& matches, bool winnersOnly) {
  // The answer of each selector group asked for this element: a stamp of this build marks
  // those known.
  const size_t groups = std::max(m_index.groupEnd(), BuiltInIndex().groupEnd());
  if (m_groupStamp.size() < groups) {
    m_groupStamp.resize(groups, 0);
    m_groupMatches.resize(groups, false);
  }
  const uint64_t stamp = ++m_buildStamp;
  auto consider = [&](const std::vector<IndexedRule>& list) {
    for (const auto& r : list) {
      if (m_groupStamp[r.group] != stamp) {
        m_groupStamp[r.group] = stamp;
        m_groupMatches[r.group] = Selector::Matches(*r.selector, element);
      }
      if (m_groupMatches[r.group]) matches.push_back({&r, r.selector->specificity});
    }
  };
  // The built-in rules (none overridden), the page's and, for the questions that list the
  // losers, the page's overridden ones.
  const RuleIndex& builtIn = BuiltInIndex();
  const Buckets* const sets[] = {&builtIn.rules, &m_index.rules, winnersOnly ? nullptr : &m_index.overridden};
  auto lookup = [&](RuleLists Buckets::*map, std::u16string_view key) {
    for (const Buckets* set : sets) {
      if (!set) continue;
      const auto& m = set->*map;
      if (m.empty()) continue;
      auto it = m.find(key);
      if (it != m.end()) consider(it->second);
    }
  };
  // The id and the class as the element's attribute() answers them (the first attribute of
  // each name in any case), read in one pass without spelling the names out.
  const std::u16string* id = nullptr;
  const std::u16string* classValue = nullptr;
  for (const auto& a : element->attributes()) {
    if (!id && EqualNoCase(a.name, u"id")) id = &a.value;
    else if (!classValue && EqualNoCase(a.name, u"class")) classValue = &a.value;
  }
  if (id && !id->empty()) lookup(&Buckets::byId, *id);
  // Each class name once (a name written twice would match its rules twice), looked up as it
  // stands in the attribute's value.
  const std::u16string_view classes = classValue ? std::u16string_view(*classValue) : std::u16string_view();
  m_classes.clear();
  size_t pos = 0;
  while (pos < classes.size()) {
    while (pos < classes.size() && IsHtmlSpace(classes[pos])) ++pos;
    size_t end = pos;
    while (end < classes.size() && !IsHtmlSpace(classes[end])) ++end;
    if (end > pos) m_classes.push_back(classes.substr(pos, end - pos));
    pos = end;
  }
  if (m_classes.size() > 1) {
    std::sort(m_classes.begin(), m_classes.end());
    m_classes.erase(std::unique(m_classes.begin(), m_classes.end()), m_classes.end());
  }
  for (std::u16string_view c : m_classes) lookup(&Buckets::byClass, c);
  std::u16string lowered;
  lookup(&Buckets::byTag, LowerOf(element->localName(), lowered));
  if (std::any_of(std::begin(sets), std::end(sets), [](const Buckets* set) { return set && !set->byAttribute.empty(); }))
    for (const auto& a : element->attributes()) lookup(&Buckets::byAttribute, LowerOf(a.name, lowered));
  for (const Buckets* set : sets)
    if (set) consider(set->universal);
  if (winnersOnly) {
    // Strongest first (the declarations of each rule are read last first below), so that
    // a declaration of a name already declared with the same importance, which can win
    // nothing, is passed over: an element that thousands of rules match costs the rules,
    // not entries for each of their declarations.
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
      if (a.specificity.packed() != b.specificity.packed()) return a.specificity.packed() > b.specificity.packed();
      return a.rule->order > b.rule->order;
    });
  } else {
    // One match per rule, with its most specific matching selector, in rule order.
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
      if (a.rule->order != b.rule->order) return a.rule->order < b.rule->order;
      return a.specificity.packed() > b.specificity.packed();
    });
    matches.erase(std::unique(matches.begin(), matches.end(),
                              [](const Match& a, const Match& b) { return a.rule->rule == b.rule->rule; }),
                  matches.end());
  }
}

void Cascade::declare(Element* element, const std::vector<Match>& matches, ElementStyle& out, bool winnersOnly,
                      bool ownBlocks) {
  // The names declared so far (winnersOnly): built-in, normal and important; and which
  // names set one property only (a shorthand's parts depend on its value).
  std::unordered_set<std::u16string> declared[3];
  std::unordered_map<std::u16string, bool> setsOne;
  auto single = [&](const std::u16string& name) {
    auto [it, fresh] = setsOne.try_emplace(name, false);
    if (fresh) it->second = !IsLogicalProperty(name) && ShorthandLonghands(PropertyKey(name)).empty();
    return it->second;
  };
  uint32_t source = 0;
  // When only the winners are wanted, the losers go as the entries grow, so that an element
  // that thousands of rules match costs time in proportion to them, not a sort of them all.
  size_t compactAt = 1024;
  for (const auto& m : matches) {
    const CssDeclarations& block = m.rule->rule->declarations();
    for (size_t i = 0; i < block.size(); ++i) {
      // Strongest first when only winners count: the last declaration of a rule first.
      const uint64_t k = winnersOnly ? block.size() - 1 - i : i;
      const CssDeclaration& d = block[k];
      if (winnersOnly && single(d.name) && !declared[m.rule->builtIn ? 0 : d.important ? 2 : 1].insert(d.name).second)
        continue;
      const uint64_t order = m.rule->order + k;
      if (m.rule->builtIn) {
        out.defaults.add(d, Priority(kDefault, m.specificity, order), source);
      } else {
        out.values.add(d, Priority(d.important ? kRuleImportant : kRule, m.specificity, order), source);
      }
      if (!winnersOnly) {
        out.sources.push_back({m.rule->builtIn ? StyleOrigin::Default : StyleOrigin::Rule, m.rule->rule, d.name, d.value,
                               d.important, m.specificity});
      }
      ++source;
    }
    if (winnersOnly && out.values.all().size() + out.defaults.all().size() >= compactAt) {
      for (DeclaredValues* v : {&out.values, &out.defaults}) {
        v->finish();
        v->keepWinners();
      }
      compactAt = 2 * (out.values.all().size() + out.defaults.all().size()) + 1024;
    }
  }
  auto addBlock = [&](const CssDeclarations& block, StyleOrigin origin, uint64_t normal, uint64_t important) {
    uint64_t k = 0;
    for (const auto& d : block) {
      out.values.add(d, Priority(d.important ? important : normal, Specificity{}, k++), source);
      if (!winnersOnly) out.sources.push_back({origin, nullptr, d.name, d.value, d.important, Specificity{}});
      ++source;
    }
  };
  if (ownBlocks) {
    addBlock(InlineDeclarations(element), StyleOrigin::Inline, kInline, kInlineImportant);
    if (const ElementStyleData* data = element->styleDataIfMade())
      addBlock(data->runtime, StyleOrigin::Runtime, kRuntime, kRuntimeImportant);
  }
  out.values.finish();
  out.defaults.finish();
}

// Inherited values are looked up through the parents in a loop: the page decides how deep.
std::u16string Cascade::valueOf(Element* element, const std::u16string& key) {
  // When the element is in the page, so are its parents: asked once, not once a level.
  const bool inPage = isInPage(element, false);
  for (Element* e = element; e; e = ParentElementOf(e)) {
    const ElementStyle& style = styleOf(e, inPage);
    std::u16string v = style.values.value(key);
    std::u16string pendingName, pendingValue;
    // A longhand waiting for its shorthand's custom properties has no value of its own to show.
    if (ReadPendingSubstitution(v, pendingName, pendingValue)) return {};
    if (v.empty()) v = PresentationalHint(e, key);
    // A built-in value in force (a heading's size, a link's colour) shows as nothing,
    // never as the parent's value it overrides.
    if (v.empty() && !style.defaults.value(key).empty()) return {};
    if (!EqualsNoCase(v, u"inherit") && !(v.empty() && IsInheritedProperty(key))) return v;
  }
  return {};
}

std::u16string Cascade::currentValue(Element* element, std::u16string_view name) {
  if (!element || element->isComment()) return {};
  return valueOf(element, PropertyKey(name));
}

std::vector<AppliedDeclaration> Cascade::appliedDeclarations(Element* element, std::u16string_view name) {
  std::vector<AppliedDeclaration> out;
  if (!element || element->isComment()) return out;
  if (m_sheetsDirty || m_indexDirty) styleOf(element);  // brings the rule index up to date
  ElementStyle style;
  build(element, style, false, isInPage(element, false));
  for (const DeclaredEntry* e : style.values.entries(PropertyKey(name))) {
    AppliedDeclaration a = style.sources[e->source];
    a.value = e->value;
    std::u16string pendingName;
    ReadPendingSubstitution(e->value, pendingName, a.value);
    out.push_back(std::move(a));
  }
  return out;
}

std::vector<std::u16string> Cascade::appliedProperties(Element* element) {
  std::set<std::u16string> names;
  if (element && !element->isComment()) {
    if (m_sheetsDirty || m_indexDirty) styleOf(element);  // brings the rule index up to date
    ElementStyle style;
    build(element, style, false, isInPage(element, false));
    for (const auto& e : style.values.all()) names.insert(e.name);
  }
  return std::vector<std::u16string>(names.begin(), names.end());
}

std::vector<Element*> Cascade::inheritanceTrace(Element* element, std::u16string_view name) {
  std::vector<Element*> out;
  if (!element || element->isComment()) return out;
  std::u16string key = PropertyKey(name);
  Element* current = element;
  for (int depth = 0; depth < 512; ++depth) {
    std::u16string v = styleOf(current).values.value(key);
    bool inherits = EqualsNoCase(v, u"inherit") || (v.empty() && IsInheritedProperty(key));
    if (!inherits) return v.empty() || current == element ? std::vector<Element*>() : out;
    Element* parent = ParentElementOf(current);
    if (!parent) return {};
    out.push_back(parent);
    current = parent;
  }
  return {};
}

std::u16string Cascade::ownValue(Element* element, const std::u16string& key) {
  if (!element || element->isComment()) return {};
  const ElementStyle& style = styleOf(element);
  // Most elements have no declarations of their own: no need to look a key up in nothing.
  std::u16string v = style.values.all().empty() ? std::u16string() : style.values.value(key);
  if (v.empty()) v = PresentationalHint(element, key);
  if (v.empty() && !style.defaults.all().empty()) v = style.defaults.value(key);
  return v;
}

Cascade::OwnDeclarations Cascade::ownDeclarations(Element* element) {
  if (!element || element->isComment()) return {};
  const std::shared_ptr<const ElementStyle>& style = keptStyleOf(element);
  return {&style->values, &style->defaults, style};
}

std::vector<std::pair<std::u16string, std::u16string>> Cascade::customProperties(Element* element) {
  std::vector<std::pair<std::u16string, std::u16string>> out;
  if (!element || element->isComment()) return out;
  const std::vector<DeclaredEntry>& all = styleOf(element).values.all();
  // Entries are sorted by key, the winner first.
  auto it = std::lower_bound(all.begin(), all.end(), std::u16string_view(u"--"),
                             [](const DeclaredEntry& e, std::u16string_view k) { return e.key < k; });
  for (; it != all.end() && it->key.size() > 2 && it->key[0] == u'-' && it->key[1] == u'-'; ++it)
    if (out.empty() || out.back().first != it->key) out.emplace_back(it->key, it->value);
  return out;
}

void Cascade::setViewportSize(double width, double height) {
  if (width == m_viewportWidth && height == m_viewportHeight) return;
  m_viewportWidth = width;
  m_viewportHeight = height;
  if (m_viewportUnitsUsed || m_mediaSizeAsked) invalidate();
}

void Cascade::setFontUnits(std::shared_ptr<FontUnitsSource> source) {
  m_fontUnits = std::move(source);
  if (m_faceUnitsUsed) invalidate();
}

std::u16string Cascade::drawnFamilies(std::u16string_view written) {
  return m_webFonts ? m_webFonts->drawnFamilies(written) : std::u16string();
}

void Cascade::invalidate(bool sheetsToo) {
  ++m_generation;
  m_cache.clear();
  m_shared.clear();
  m_indexDirty = true;
  if (sheetsToo) m_sheetsDirty = true;
}

bool Cascade::reloadArrivedSheets() {
  bool changed = false;
  for (auto& [owner, sheet] : m_sheetByOwner) changed = sheet->reloadArrived() || changed;
  if (changed) invalidate();
  return changed;
}

bool Cascade::readsSiblings() {
  updateIndex();
  return m_siblingCombinators;
}

bool Cascade::touchesSheets(Node* node) const {
  for (Node* n = node; n; n = n->nextInTree(node))
    if (n->kind() == NodeKind::Element) {
      Element* e = static_cast<Element*>(n);
      if (e->is(u"style") || e->is(u"link")) return true;
    }
  return false;
}

void Cascade::forgetSubtree(Node* root) {
  for (Node* n = root; n; n = n->nextInTree(root))
    if (n->kind() == NodeKind::Element) m_cache.erase(static_cast<Element*>(n));
}

// A change of what node holds (its attributes, or its list of children) can change
// which selectors match node and the elements under it (through its attributes,
// :empty, the :nth-* positions of its children, descendant and child combinators),
// and, through + and ~, its later siblings and the elements under them. Nothing
// before node or above it looks at node: no selector reads a later sibling's or a
// descendant's attributes. Inherited values are looked up through the parents
// when asked, so a parent's kept declarations serve changed children as they are.
void Cascade::forgetFromChanged(Node* node) {
  // Only elements of the page are kept: a change outside it (a tree being built before it
  // goes in) has nothing to forget, however big the tree grows.
  if (m_cache.size() == 0 || !m_document->contains(node)) return;
  forgetSubtree(node);
  if (m_siblingCombinators)
    for (Node* s = node->nextSibling(); s; s = s->nextSibling()) forgetSubtree(s);
}

// A child coming or going changes, of what selectors read, only whether its parent is
// empty, the places of its siblings (and so, through descendant combinators, what matches
// under them) and, through + and ~, what its later siblings follow. The rest of the
// parent's subtree keeps its cascades: appending children one by one costs each append its
// own child, not the parent's whole content again.
void Cascade::forgetForChildList(Node* parent, Node* child) {
  if (m_cache.size() == 0) return;
  if (parent->kind() == NodeKind::Element) m_cache.erase(static_cast<Element*>(parent));
  // What follows the parent through + and ~ may ask whether it is empty.
  if (m_emptyPseudo && m_siblingCombinators)
    for (Node* s = parent->nextSibling(); s; s = s->nextSibling()) forgetSubtree(s);
  // A child leaving the page takes its kept cascades along (its address may be reused); one
  // coming in has none, unless it is an element of the page moving within it.
  forgetSubtree(child);
  if (m_positions) {
    for (Node* s = parent->firstChild(); s; s = s->nextSibling())
      if (s != child) forgetSubtree(s);
  } else if (m_siblingCombinators) {
    for (Node* s = child->nextSibling(); s; s = s->nextSibling()) forgetSubtree(s);
  }
}

// While the sheets or their index are out of date, every kept cascade goes at the
// next question anyway (styleOf), so the narrower forgetting below may rely on the
// index's record of what selectors read.
void Cascade::nodeInserted(Node* parent, Node* child, size_t) {
  // Sheets and kept styles are of the page only: a tree built outside it costs nothing here.
  if (!m_document->contains(parent)) return;
  if (touchesSheets(child) || (parent->asElement() && parent->asElement()->is(u"style"))) m_sheetsDirty = true;
  forgetForChildList(parent, child);
}

void Cascade::nodeWillBeRemoved(Node* parent, Node* child, size_t) {
  if (!m_document->contains(parent)) return;
  if (touchesSheets(child) || (parent->asElement() && parent->asElement()->is(u"style"))) m_sheetsDirty = true;
  forgetForChildList(parent, child);
}

void Cascade::attributeChanged(Element* element, const std::u16string& name) {
  if (element->is(u"style") || element->is(u"link")) {
    m_sheetsDirty = true;
    return;
  }
  std::u16string key = Lower(name);
  if (key == u"class" || key == u"id" || key == u"style" || m_index.attributes.count(key) ||
      BuiltInIndex().attributes.count(key))
    forgetFromChanged(element);
}

// Selectors read no text, except whether there is any (:empty).
void Cascade::dataReplaced(Node* node, size_t, size_t removed, size_t inserted) {
  Element* parent = node->parentElement();
  if (parent && parent->is(u"style")) {
    m_sheetsDirty = true;
    return;
  }
  if (!m_emptyPseudo || node->kind() != NodeKind::Text || !parent) return;
  size_t now = node->data().size();
  bool wasEmpty = now + removed == inserted;
  if (wasEmpty == (now == 0)) return;
  forgetFromChanged(parent);
  // The layout keeps its boxes' styles through text edits: tell it to restyle.
  ++m_generation;
}

}  // namespace engine
