#include "platform/engine/style/Animations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/base/Time.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/style/CssValues.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/engine/style/StyleResolver.h"
#include "platform/engine/style/StyleSheet.h"

namespace engine {

namespace {

// A page's list beyond any use is cut here, so that a hostile sheet costs little.
constexpr size_t kMaxListItems = 64;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

std::vector<std::u16string> Split(std::u16string_view text, bool atComma) {
  std::vector<std::u16string> out;
  std::u16string current;
  int depth = 0;
  auto flush = [&] {
    while (!current.empty() && IsBlank(current.back())) current.pop_back();
    if (!current.empty()) out.push_back(current);
    current.clear();
  };
  for (char16_t c : text) {
    if (c == u'(') ++depth;
    if (c == u')' && depth > 0) --depth;
    if (depth == 0 && (atComma ? c == u',' : IsBlank(c))) {
      flush();
      if (out.size() >= kMaxListItems) return out;
      continue;
    }
    if (current.empty() && IsBlank(c)) continue;
    current.push_back(c);
  }
  flush();
  return out;
}

// CSS Values 3, section 6.2: times in s and ms, as milliseconds.
bool Time(std::u16string_view text, int& ms) {
  double n = 0;
  std::u16string_view unit;
  if (!ParseCssNumber(text, n, unit) || !std::isfinite(n)) return false;
  std::u16string u = Lower(std::u16string(unit));
  if (u == u"s") n *= 1000;
  else if (u != u"ms") return false;
  ms = static_cast<int>(std::clamp(n, -1e8, 1e8));  // about a day each way: the clock wraps after 49
  return true;
}

std::u16string Trimmed(std::u16string_view text) { return CssParser::NormaliseText(text); }

}  // namespace

std::vector<TransitionEntry> ParseTransitions(std::u16string_view shorthand, std::u16string_view property,
                                             std::u16string_view duration, std::u16string_view delay,
                                             std::u16string_view timing) {
  // CSS Transitions 1, section 2.5: [none | <property>] || <time> || <timing> || <time>.
  std::vector<TransitionEntry> entries;
  for (const auto& item : Split(shorthand, true)) {
    TransitionEntry entry;
    entry.key = u"all";
    bool timed = false, delayed = false, named = false, eased = false;
    bool valid = true;
    for (const auto& word : Split(item, false)) {
      int ms = 0;
      TimingFunction t;
      if (!delayed && Time(word, ms)) {
        if (!timed) entry.duration = std::max(0, ms), timed = true;
        else entry.delay = ms, delayed = true;
      } else if (!eased && ParseTimingFunction(word, t)) {
        entry.timing = t, eased = true;
      } else if (!named) {
        entry.key = Lower(word) == u"all" ? u"all" : Lower(word) == u"none" ? u"" : PropertyKey(word);
        named = true;
      } else {
        valid = false;
      }
    }
    if (valid) entries.push_back(entry);
  }
  // The longhands over the shorthand's parts, each list repeated to the properties' length.
  auto properties = Split(property, true);
  if (!properties.empty()) {
    std::vector<TransitionEntry> named(properties.size(), entries.empty() ? TransitionEntry() : entries.front());
    for (size_t i = 0; i < properties.size(); ++i) {
      if (i < entries.size()) named[i] = entries[i];
      std::u16string p = Lower(properties[i]);
      named[i].key = p == u"all" ? u"all" : p == u"none" ? u"" : PropertyKey(properties[i]);
    }
    entries = std::move(named);
  }
  auto apply = [&](std::u16string_view text, auto&& set) {
    auto items = Split(text, true);
    if (items.empty()) return;
    if (entries.empty()) entries.resize(1, TransitionEntry{u"all"});
    for (size_t i = 0; i < entries.size(); ++i) set(entries[i], items[i % items.size()]);
  };
  apply(duration, [](TransitionEntry& s, const std::u16string& v) {
    int ms = 0;
    if (Time(v, ms)) s.duration = std::max(0, ms);
  });
  apply(delay, [](TransitionEntry& s, const std::u16string& v) { Time(v, s.delay); });
  apply(timing, [](TransitionEntry& s, const std::u16string& v) { ParseTimingFunction(v, s.timing); });
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                             [](const TransitionEntry& s) { return s.key.empty() || s.duration + std::max(0, s.delay) <= 0; }),
              entries.end());
  return entries;
}

namespace {

bool Direction(const std::u16string& w, AnimationEntry::Direction& out) {
  if (w == u"normal") return out = AnimationEntry::Direction::Normal, true;
  if (w == u"reverse") return out = AnimationEntry::Direction::Reverse, true;
  if (w == u"alternate") return out = AnimationEntry::Direction::Alternate, true;
  if (w == u"alternate-reverse") return out = AnimationEntry::Direction::AlternateReverse, true;
  return false;
}

bool Fill(const std::u16string& w, AnimationEntry::Fill& out) {
  if (w == u"none") return out = AnimationEntry::Fill::None, true;
  if (w == u"forwards") return out = AnimationEntry::Fill::Forwards, true;
  if (w == u"backwards") return out = AnimationEntry::Fill::Backwards, true;
  if (w == u"both") return out = AnimationEntry::Fill::Both, true;
  return false;
}

bool Iterations(const std::u16string& w, double& out) {
  if (w == u"infinite") return out = std::numeric_limits<double>::infinity(), true;
  double n = 0;
  std::u16string_view unit;
  if (!ParseCssNumber(w, n, unit) || !unit.empty() || !std::isfinite(n) || n < 0) return false;
  out = std::min(n, 1e9);
  return true;
}

std::u16string Unquoted(const std::u16string& w) {
  if (w.size() >= 2 && (w[0] == u'"' || w[0] == u'\'') && w.back() == w[0]) return w.substr(1, w.size() - 2);
  return w;
}

}  // namespace

std::vector<AnimationEntry> ParseAnimations(std::u16string_view shorthand, const AnimationLonghands& l) {
  // CSS Animations 1, section 3.10: every part once, in any order; the first time is the
  // duration, the second the delay, and a word no other part takes is the name.
  std::vector<AnimationEntry> entries;
  for (const auto& item : Split(shorthand, true)) {
    AnimationEntry entry;
    bool timed = false, delayed = false, eased = false, counted = false, directed = false, filled = false,
         stated = false, named = false, valid = true;
    for (const auto& word : Split(item, false)) {
      std::u16string w = Lower(word);
      int ms = 0;
      TimingFunction t;
      if (Time(w, ms) && !delayed) {
        if (!timed) entry.duration = std::max(0, ms), timed = true;
        else entry.delay = ms, delayed = true;
      } else if (!eased && ParseTimingFunction(w, t)) {
        entry.timing = t, eased = true;
      } else if (!counted && Iterations(w, entry.iterations)) {
        counted = true;
      } else if (!directed && Direction(w, entry.direction)) {
        directed = true;
      } else if (!filled && w != u"none" && Fill(w, entry.fill)) {
        filled = true;
      } else if (!stated && (w == u"running" || w == u"paused")) {
        entry.paused = w == u"paused", stated = true;
      } else if (!named) {
        entry.name = w == u"none" ? u"" : Unquoted(word), named = true;
      } else {
        valid = false;
      }
    }
    if (valid) entries.push_back(entry);
  }
  auto names = Split(l.name, true);
  if (!names.empty()) {
    std::vector<AnimationEntry> named(names.size(), entries.empty() ? AnimationEntry() : entries.front());
    for (size_t i = 0; i < names.size(); ++i) {
      if (i < entries.size()) named[i] = entries[i];
      named[i].name = Lower(names[i]) == u"none" ? u"" : Unquoted(names[i]);
    }
    entries = std::move(named);
  }
  auto apply = [&](std::u16string_view text, auto&& set) {
    auto items = Split(text, true);
    for (size_t i = 0; !items.empty() && i < entries.size(); ++i) set(entries[i], Lower(items[i % items.size()]));
  };
  apply(l.duration, [](AnimationEntry& s, const std::u16string& v) {
    int ms = 0;
    if (Time(v, ms)) s.duration = std::max(0, ms);
  });
  apply(l.delay, [](AnimationEntry& s, const std::u16string& v) { Time(v, s.delay); });
  apply(l.timing, [](AnimationEntry& s, const std::u16string& v) { ParseTimingFunction(v, s.timing); });
  apply(l.iterations, [](AnimationEntry& s, const std::u16string& v) { Iterations(v, s.iterations); });
  apply(l.direction, [](AnimationEntry& s, const std::u16string& v) { Direction(v, s.direction); });
  apply(l.fill, [](AnimationEntry& s, const std::u16string& v) { Fill(v, s.fill); });
  apply(l.playState, [](AnimationEntry& s, const std::u16string& v) {
    if (v == u"paused" || v == u"running") s.paused = v == u"paused";
  });
  entries.erase(std::remove_if(entries.begin(), entries.end(), [](const AnimationEntry& s) { return s.name.empty(); }),
              entries.end());
  return entries;
}

namespace {

// One keyframe's value of one property.
struct KeyframeValue {
  double offset;
  std::u16string value;
  const TimingFunction* timing;  // the keyframe's own, else null
};

// The keyframes of one @keyframes rule by property key, sorted by offset.
struct KeyframeSet {
  CssKeyframes source;  // the rule they were built from
  std::unordered_map<std::u16string, std::vector<KeyframeValue>> byKey;
  std::vector<size_t> keyHashes;  // StyleKey::HashOf each key of byKey
  std::vector<std::unique_ptr<TimingFunction>> timings;
};

std::shared_ptr<const KeyframeSet> BuildKeyframes(const CssKeyframes& rule) {
  auto set = std::make_shared<KeyframeSet>();
  set->source = rule;
  static const std::u16string timingKey = PropertyKey(u"animation-timing-function");
  for (const auto& frame : rule.frames) {
    const TimingFunction* timing = nullptr;
    for (const auto& d : frame.declarations) {
      TimingFunction t;
      if (PropertyKey(d.name) == timingKey && ParseTimingFunction(d.value, t)) {
        set->timings.push_back(std::make_unique<TimingFunction>(t));
        timing = set->timings.back().get();
      }
    }
    for (const auto& d : frame.declarations) {
      std::u16string key = PropertyKey(d.name);
      if (key == timingKey || d.important) continue;  // important declarations in keyframes are ignored
      std::vector<LonghandValue> parts;
      if (HasVariableReference(d.value)) {
        // A shorthand with var() is split where the element's custom properties are known.
        for (const auto& longhand : ShorthandLonghands(key))
          parts.push_back({longhand, PendingSubstitution(d.name, d.value)});
      } else {
        parts = ExpandShorthand(key, d.value);
      }
      if (parts.empty()) parts.push_back({d.name, d.value});
      for (const auto& part : parts)
        for (double offset : frame.offsets) {
          auto& list = set->byKey[PropertyKey(part.name)];
          // A later block for the same offset replaces the earlier one's value.
          auto same = std::find_if(list.begin(), list.end(), [&](const KeyframeValue& k) { return k.offset == offset; });
          if (same != list.end()) *same = {offset, Trimmed(part.value), timing};
          else list.push_back({offset, Trimmed(part.value), timing});
        }
    }
  }
  for (auto& [key, list] : set->byKey) {
    std::stable_sort(list.begin(), list.end(), [](const KeyframeValue& a, const KeyframeValue& b) { return a.offset < b.offset; });
    set->keyHashes.push_back(StyleKey::HashOf(key));
  }
  return set;
}

// The last @keyframes rule of the name that the screen shows (its sheet's media and its
// @media blocks'), as in the cascade.
const CssKeyframes* FindKeyframes(Cascade& cascade, const std::u16string& name) {
  const CssKeyframes* found = nullptr;
  for (const StyleSheet* sheet : cascade.shownSheets())
    for (const auto& k : sheet->keyframes())
      if (k.name == name && cascade.mediaApplies(k.media)) found = &k;
  return found;
}

int32_t Since(DWORD now, DWORD start) { return static_cast<int32_t>(now - start); }

// A keyframe's value of the property with its var() references replaced from the
// element's custom properties, as a declaration of the element's own would be; "" when
// a reference has no value, and the keyframe then sets nothing.
std::u16string Substituted(const std::u16string& key, const std::u16string& value, const CustomPropertyMap* custom) {
  std::u16string shorthand, written, out;
  if (ReadPendingSubstitution(value, shorthand, written)) {
    if (!SubstituteVariables(written, custom, out)) return {};
    for (const auto& part : ExpandShorthand(PropertyKey(shorthand), out))
      if (PropertyKey(part.name) == key) return Trimmed(part.value);
    return {};
  }
  if (!HasVariableReference(value)) return value;
  if (!SubstituteVariables(value, custom, out)) return {};
  return Trimmed(out);
}

// The initial values of the properties whose unset value is a known, mixable one.
std::u16string InitialValue(const std::u16string& key) {
  static const std::unordered_map<std::u16string, std::u16string> table = [] {
    std::unordered_map<std::u16string, std::u16string> t;
    t[PropertyKey(u"opacity")] = u"1";
    t[PropertyKey(u"transform")] = u"none";
    t[PropertyKey(u"background-color")] = u"transparent";
    for (const char16_t* side : {u"top", u"right", u"bottom", u"left"}) {
      t[PropertyKey(std::u16string(u"margin-") + side)] = u"0px";
      t[PropertyKey(std::u16string(u"padding-") + side)] = u"0px";
    }
    for (const char16_t* corner : {u"top-left", u"top-right", u"bottom-right", u"bottom-left"})
      t[PropertyKey(std::u16string(u"border-") + corner + u"-radius")] = u"0px";
    return t;
  }();
  auto it = table.find(key);
  return it == table.end() ? std::u16string() : it->second;
}

}  // namespace

struct AnimationTimeline::ElementState {
  struct Running {
    std::u16string from, to;
    DWORD start = 0;
    int delay = 0, duration = 0;
    TimingFunction timing;
  };
  struct Playing {
    AnimationEntry entry;
    DWORD start = 0;
    DWORD pausedAt = 0;
    std::shared_ptr<const KeyframeSet> keyframes;
  };
  // The element's transition-* and animation-* values as cascaded, and the lists read from them.
  std::array<std::u16string, 14> written;
  std::vector<TransitionEntry> transitions;
  std::vector<AnimationEntry> animations;
  std::unordered_map<std::u16string, std::u16string> seen;  // the last after-change value of each property
  std::unordered_map<std::u16string, Running> running;
  std::vector<Playing> playing;
  // The custom properties of the style being computed, which keyframes' var() refer
  // to; set by prepare() and read only while that style is computed.
  const CustomPropertyMap* custom = nullptr;

  const TransitionEntry* transitionFor(const std::u16string& key) const {
    const TransitionEntry* found = nullptr;
    for (const auto& t : transitions)
      if (t.key == key || t.key == u"all") found = &t;  // the last one naming it wins
    if (found) return found;
    // A shorthand named in the list covers its longhands.
    for (const auto& t : transitions)
      for (const auto& longhand : ShorthandLonghands(t.key))
        if (PropertyKey(longhand) == key) found = &t;
    return found;
  }
  // Whether a transition or an animation changes a value at the moment.
  bool runsAt(DWORD time) const;
};

AnimationTimeline::AnimationTimeline(Cascade& cascade, Document* document) : m_cascade(cascade), m_document(document) {
  if (m_document) m_document->addObserver(this, MutationObserver::Style);
}

AnimationTimeline::~AnimationTimeline() {
  if (m_document) m_document->removeObserver(this);
}

AnimationTimeline::ElementState* AnimationTimeline::prepare(const StyleResolver& r) {
  struct Keys {
    StyleKey transition, property, duration, delay, timing, animation, name, aDuration, aDelay, aTiming,
        iterations, direction, fill, playState;
    Keys() {
      transition = PropertyKey(u"transition"), property = PropertyKey(u"transition-property");
      duration = PropertyKey(u"transition-duration"), delay = PropertyKey(u"transition-delay");
      timing = PropertyKey(u"transition-timing-function"), animation = PropertyKey(u"animation");
      name = PropertyKey(u"animation-name"), aDuration = PropertyKey(u"animation-duration");
      aDelay = PropertyKey(u"animation-delay"), aTiming = PropertyKey(u"animation-timing-function");
      iterations = PropertyKey(u"animation-iteration-count"), direction = PropertyKey(u"animation-direction");
      fill = PropertyKey(u"animation-fill-mode"), playState = PropertyKey(u"animation-play-state");
    }
  };
  static const Keys k;  // made once, then only read
  Element* element = r.element();
  // Only elements of the page run transitions: one styled outside it has no before. Asked
  // only of elements with something to run or a state to drop, since it walks to the top.
  auto inPage = [&] {
    const Node* top = element;
    while (top->parent()) top = top->parent();
    return top == m_document;
  };
  std::u16string transition = r.cascaded(k.transition), property = r.cascaded(k.property);
  std::u16string duration = r.cascaded(k.duration), animation = r.cascaded(k.animation), name = r.cascaded(k.name);
  auto found = m_states.find(element);
  bool any = !transition.empty() || !property.empty() || !duration.empty() || !animation.empty() || !name.empty();
  if (!any) {
    if (found != m_states.end() && inPage()) m_states.erase(found);
    return nullptr;
  }
  if (!inPage()) return nullptr;
  std::array<std::u16string, 14> written = {
      std::move(transition), std::move(property), std::move(duration), r.cascaded(k.delay), r.cascaded(k.timing),
      std::move(animation), std::move(name), r.cascaded(k.aDuration), r.cascaded(k.aDelay), r.cascaded(k.aTiming),
      r.cascaded(k.iterations), r.cascaded(k.direction), r.cascaded(k.fill), r.cascaded(k.playState)};
  // Every restyle of a running animation comes here: lists read from the same values serve again.
  if (found == m_states.end() || found->second->written != written) {
    std::vector<TransitionEntry> transitions = ParseTransitions(written[0], written[1], written[2], written[3], written[4]);
    AnimationLonghands longhands;
    longhands.name = written[6], longhands.duration = written[7], longhands.delay = written[8];
    longhands.timing = written[9], longhands.iterations = written[10], longhands.direction = written[11];
    longhands.fill = written[12], longhands.playState = written[13];
    std::vector<AnimationEntry> animations = ParseAnimations(written[5], longhands);
    if (transitions.empty() && animations.empty()) {
      if (found != m_states.end()) m_states.erase(found);
      return nullptr;
    }
    if (found == m_states.end()) found = m_states.emplace(element, std::make_unique<ElementState>()).first;
    found->second->transitions = std::move(transitions);
    found->second->animations = std::move(animations);
    found->second->written = std::move(written);
  }
  ElementState& state = *found->second;
  state.custom = r.customProperties();

  // CSS Animations 1, section 3: an animation starts when its name first applies and
  // keeps its start while it stays in the list; a paused one keeps its moment.
  DWORD now = timeGetTime();
  std::vector<ElementState::Playing> playing;
  for (const auto& entry : state.animations) {
    auto same = std::find_if(state.playing.begin(), state.playing.end(),
                             [&](const ElementState::Playing& p) { return p.entry.name == entry.name; });
    ElementState::Playing p;
    if (same != state.playing.end()) {
      p = *same;
      if (p.entry.paused && !entry.paused) p.start += now - p.pausedAt;
      if (!p.entry.paused && entry.paused) p.pausedAt = now;
    } else {
      p.start = now;
      p.pausedAt = now;
    }
    p.entry = entry;
    // Every restyle of a running animation comes here: the keyframes it built before serve
    // while the rule reads the same, however its sheet was read again or edited meanwhile.
    const CssKeyframes* rule = FindKeyframes(m_cascade, entry.name);
    if (!rule) p.keyframes = nullptr;
    else if (!p.keyframes || !(p.keyframes->source == *rule)) p.keyframes = BuildKeyframes(*rule);
    playing.push_back(std::move(p));
  }
  state.playing = std::move(playing);
  return &state;
}

namespace {

// Where an animation stands: the progress through its current iteration with its
// direction applied; false when it has no effect now.
bool AnimationProgress(const AnimationEntry& entry, int32_t elapsed, double& progress) {
  double active = static_cast<double>(elapsed) - entry.delay;
  bool backwards = entry.fill == AnimationEntry::Fill::Backwards || entry.fill == AnimationEntry::Fill::Both;
  bool forwards = entry.fill == AnimationEntry::Fill::Forwards || entry.fill == AnimationEntry::Fill::Both;
  double iteration = 0, within = 0;
  double total = entry.duration * entry.iterations;
  if (active < 0) {
    if (!backwards) return false;
  } else if (entry.duration <= 0 || active >= total) {
    if (!forwards || entry.iterations <= 0) return false;
    iteration = std::ceil(entry.iterations) - 1;
    within = entry.iterations - iteration;  // 1 at the end of a whole iteration
  } else {
    iteration = std::floor(active / entry.duration);
    within = (active - iteration * entry.duration) / entry.duration;
  }
  bool odd = std::fmod(iteration, 2.0) >= 1;
  bool reversed = entry.direction == AnimationEntry::Direction::Reverse ||
                  (entry.direction == AnimationEntry::Direction::Alternate && odd) ||
                  (entry.direction == AnimationEntry::Direction::AlternateReverse && !odd);
  progress = reversed ? 1 - within : within;
  return true;
}

}  // namespace

bool AnimationTimeline::MayChange(const ElementState& state, size_t keyHash) {
  // A transition may start for any key (its list may name all), and a running one keeps
  // the value it last saw of its key.
  if (!state.transitions.empty() || !state.running.empty()) return true;
  for (const auto& p : state.playing)
    if (p.keyframes && std::find(p.keyframes->keyHashes.begin(), p.keyframes->keyHashes.end(), keyHash) !=
                           p.keyframes->keyHashes.end())
      return true;
  return false;
}

std::u16string AnimationTimeline::value(ElementState& state, const std::u16string& key, const std::u16string& base) {
  DWORD now = timeGetTime();
  std::u16string after = base.empty() ? InitialValue(key) : base;

  // The value of the animations, the last one in the list setting the property on top.
  std::u16string animated;
  for (const auto& p : state.playing) {
    if (!p.keyframes) continue;
    auto frames = p.keyframes->byKey.find(key);
    if (frames == p.keyframes->byKey.end()) continue;
    double progress = 0;
    if (!AnimationProgress(p.entry, Since(p.entry.paused ? p.pausedAt : now, p.start), progress)) continue;
    // Offsets 0 and 1 without a keyframe take the value the element has without the animation:
    // the list is read with those ends added (null frames), not copied with them.
    const std::vector<KeyframeValue>& given = frames->second;
    const size_t lead = given.front().offset > 0 ? 1 : 0;
    const size_t count = lead + given.size() + (given.back().offset < 1 ? 1 : 0);
    auto frameAt = [&](size_t j) { return j < lead || j - lead >= given.size() ? nullptr : &given[j - lead]; };
    auto offsetAt = [&](size_t j) { return j < lead ? 0.0 : frameAt(j) ? frameAt(j)->offset : 1.0; };
    size_t i = 0;
    while (i + 2 < count && progress >= offsetAt(i + 1)) ++i;
    const KeyframeValue* a = frameAt(i);
    const KeyframeValue* b = frameAt(i + 1);
    double span = offsetAt(i + 1) - offsetAt(i);
    double local = span > 0 ? std::clamp((progress - offsetAt(i)) / span, 0.0, 1.0) : 1;
    const TimingFunction& timing = a && a->timing ? *a->timing : p.entry.timing;
    std::u16string from = Substituted(key, a ? a->value : after, state.custom);
    std::u16string to = Substituted(key, b ? b->value : after, state.custom);
    if (from.empty() || to.empty()) continue;
    animated = InterpolateCssValue(key, from, to, timing.apply(local));
  }

  // CSS Transitions 1, section 3: a change of the after-change value starts a
  // transition from what is shown now, when the property has one.
  const TransitionEntry* entry = state.transitions.empty() ? nullptr : state.transitionFor(key);
  auto running = state.running.find(key);
  if (entry || running != state.running.end()) {
    auto seen = state.seen.find(key);
    if (seen == state.seen.end()) {
      state.seen.emplace(key, after);
    } else if (seen->second != after) {
      std::u16string shown = seen->second;
      if (running != state.running.end()) {
        const auto& r = running->second;
        double t = r.duration > 0 ? (static_cast<double>(Since(now, r.start)) - r.delay) / r.duration : 1;
        if (t >= 0 && t < 1) shown = InterpolateCssValue(key, r.from, r.to, r.timing.apply(t));
        else if (t < 0) shown = r.from;
      }
      if (entry && !shown.empty() && !after.empty()) {
        ElementState::Running r{shown, after, now, entry->delay, entry->duration, entry->timing};
        running = state.running.insert_or_assign(key, r).first;
      } else if (running != state.running.end()) {
        state.running.erase(running);
        running = state.running.end();
      }
      seen->second = after;
    }
    if (running != state.running.end()) {
      const auto& r = running->second;
      double elapsed = static_cast<double>(Since(now, r.start)) - r.delay;
      if (r.duration <= 0 || elapsed >= r.duration) {
        state.running.erase(running);
      } else {
        // Before its delay has passed the transition shows its start (its fill is backwards).
        double t = std::max(0.0, elapsed / r.duration);
        return InterpolateCssValue(key, r.from, r.to, r.timing.apply(t));
      }
    }
  }
  return animated.empty() ? base : animated;
}

bool AnimationTimeline::ElementState::runsAt(DWORD time) const {
  for (const auto& [key, r] : running)
    if (Since(time, r.start) < static_cast<int64_t>(r.delay) + r.duration) return true;
  for (const auto& p : playing) {
    if (p.entry.paused || !p.keyframes) continue;
    double end = p.entry.delay + p.entry.duration * p.entry.iterations;
    if (Since(time, p.start) < end) return true;
  }
  return false;
}

bool AnimationTimeline::runningAt(DWORD time) const {
  for (const auto& [element, state] : m_states)
    if (state->runsAt(time)) return true;
  return false;
}

std::vector<Element*> AnimationTimeline::moving(DWORD since) const {
  const DWORD now = timeGetTime();
  std::vector<Element*> out;
  for (const auto& [element, state] : m_states)
    if (state->runsAt(since) || state->runsAt(now)) out.push_back(const_cast<Element*>(element));
  return out;
}

uint64_t AnimationTimeline::frame() {
  DWORD now = timeGetTime();
  if (!m_frameTimeSet || now != m_frameTime) {
    if (m_frameTimeSet && runningAt(m_frameTime)) ++m_frame;
    m_frameTime = now;
    m_frameTimeSet = true;
  }
  return m_frame;
}

bool AnimationTimeline::running() { return runningAt(timeGetTime()); }

void AnimationTimeline::nodeWillBeRemoved(Node*, Node* child, size_t) {
  if (m_states.empty()) return;
  for (auto it = m_states.begin(); it != m_states.end();) {
    bool inside = false;
    for (const Node* n = it->first; n && !inside; n = n->parent()) inside = n == child;
    it = inside ? m_states.erase(it) : std::next(it);
  }
}

}  // namespace engine
