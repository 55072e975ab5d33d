#include "platform/engine/style/Animations.h"

#include <algorithm>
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

std::vector<TransitionSpec> ParseTransitions(std::u16string_view shorthand, std::u16string_view property,
                                             std::u16string_view duration, std::u16string_view delay,
                                             std::u16string_view timing) {
  // CSS Transitions 1, section 2.5: [none | <property>] || <time> || <timing> || <time>.
  std::vector<TransitionSpec> specs;
  for (const auto& item : Split(shorthand, true)) {
    TransitionSpec spec;
    spec.key = u"all";
    bool timed = false, delayed = false, named = false, eased = false;
    bool valid = true;
    for (const auto& word : Split(item, false)) {
      int ms = 0;
      TimingFunction t;
      if (!delayed && Time(word, ms)) {
        if (!timed) spec.duration = std::max(0, ms), timed = true;
        else spec.delay = ms, delayed = true;
      } else if (!eased && ParseTimingFunction(word, t)) {
        spec.timing = t, eased = true;
      } else if (!named) {
        spec.key = Lower(word) == u"all" ? u"all" : Lower(word) == u"none" ? u"" : PropertyKey(word);
        named = true;
      } else {
        valid = false;
      }
    }
    if (valid) specs.push_back(spec);
  }
  // The longhands over the shorthand's parts, each list repeated to the properties' length.
  auto properties = Split(property, true);
  if (!properties.empty()) {
    std::vector<TransitionSpec> named(properties.size(), specs.empty() ? TransitionSpec() : specs.front());
    for (size_t i = 0; i < properties.size(); ++i) {
      if (i < specs.size()) named[i] = specs[i];
      std::u16string p = Lower(properties[i]);
      named[i].key = p == u"all" ? u"all" : p == u"none" ? u"" : PropertyKey(properties[i]);
    }
    specs = std::move(named);
  }
  auto apply = [&](std::u16string_view text, auto&& set) {
    auto items = Split(text, true);
    if (items.empty()) return;
    if (specs.empty()) specs.resize(1, TransitionSpec{u"all"});
    for (size_t i = 0; i < specs.size(); ++i) set(specs[i], items[i % items.size()]);
  };
  apply(duration, [](TransitionSpec& s, const std::u16string& v) {
    int ms = 0;
    if (Time(v, ms)) s.duration = std::max(0, ms);
  });
  apply(delay, [](TransitionSpec& s, const std::u16string& v) { Time(v, s.delay); });
  apply(timing, [](TransitionSpec& s, const std::u16string& v) { ParseTimingFunction(v, s.timing); });
  specs.erase(std::remove_if(specs.begin(), specs.end(),
                             [](const TransitionSpec& s) { return s.key.empty() || s.duration + std::max(0, s.delay) <= 0; }),
              specs.end());
  return specs;
}

namespace {

bool Direction(const std::u16string& w, AnimationSpec::Direction& out) {
  if (w == u"normal") return out = AnimationSpec::Direction::Normal, true;
  if (w == u"reverse") return out = AnimationSpec::Direction::Reverse, true;
  if (w == u"alternate") return out = AnimationSpec::Direction::Alternate, true;
  if (w == u"alternate-reverse") return out = AnimationSpec::Direction::AlternateReverse, true;
  return false;
}

bool Fill(const std::u16string& w, AnimationSpec::Fill& out) {
  if (w == u"none") return out = AnimationSpec::Fill::None, true;
  if (w == u"forwards") return out = AnimationSpec::Fill::Forwards, true;
  if (w == u"backwards") return out = AnimationSpec::Fill::Backwards, true;
  if (w == u"both") return out = AnimationSpec::Fill::Both, true;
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

std::vector<AnimationSpec> ParseAnimations(std::u16string_view shorthand, const AnimationLonghands& l) {
  // CSS Animations 1, section 3.10: every part once, in any order; the first time is the
  // duration, the second the delay, and a word no other part takes is the name.
  std::vector<AnimationSpec> specs;
  for (const auto& item : Split(shorthand, true)) {
    AnimationSpec spec;
    bool timed = false, delayed = false, eased = false, counted = false, directed = false, filled = false,
         stated = false, named = false, valid = true;
    for (const auto& word : Split(item, false)) {
      std::u16string w = Lower(word);
      int ms = 0;
      TimingFunction t;
      if (Time(w, ms) && !delayed) {
        if (!timed) spec.duration = std::max(0, ms), timed = true;
        else spec.delay = ms, delayed = true;
      } else if (!eased && ParseTimingFunction(w, t)) {
        spec.timing = t, eased = true;
      } else if (!counted && Iterations(w, spec.iterations)) {
        counted = true;
      } else if (!directed && Direction(w, spec.direction)) {
        directed = true;
      } else if (!filled && w != u"none" && Fill(w, spec.fill)) {
        filled = true;
      } else if (!stated && (w == u"running" || w == u"paused")) {
        spec.paused = w == u"paused", stated = true;
      } else if (!named) {
        spec.name = w == u"none" ? u"" : Unquoted(word), named = true;
      } else {
        valid = false;
      }
    }
    if (valid) specs.push_back(spec);
  }
  auto names = Split(l.name, true);
  if (!names.empty()) {
    std::vector<AnimationSpec> named(names.size(), specs.empty() ? AnimationSpec() : specs.front());
    for (size_t i = 0; i < names.size(); ++i) {
      if (i < specs.size()) named[i] = specs[i];
      named[i].name = Lower(names[i]) == u"none" ? u"" : Unquoted(names[i]);
    }
    specs = std::move(named);
  }
  auto apply = [&](std::u16string_view text, auto&& set) {
    auto items = Split(text, true);
    for (size_t i = 0; !items.empty() && i < specs.size(); ++i) set(specs[i], Lower(items[i % items.size()]));
  };
  apply(l.duration, [](AnimationSpec& s, const std::u16string& v) {
    int ms = 0;
    if (Time(v, ms)) s.duration = std::max(0, ms);
  });
  apply(l.delay, [](AnimationSpec& s, const std::u16string& v) { Time(v, s.delay); });
  apply(l.timing, [](AnimationSpec& s, const std::u16string& v) { ParseTimingFunction(v, s.timing); });
  apply(l.iterations, [](AnimationSpec& s, const std::u16string& v) { Iterations(v, s.iterations); });
  apply(l.direction, [](AnimationSpec& s, const std::u16string& v) { Direction(v, s.direction); });
  apply(l.fill, [](AnimationSpec& s, const std::u16string& v) { Fill(v, s.fill); });
  apply(l.playState, [](AnimationSpec& s, const std::u16string& v) {
    if (v == u"paused" || v == u"running") s.paused = v == u"paused";
  });
  specs.erase(std::remove_if(specs.begin(), specs.end(), [](const AnimationSpec& s) { return s.name.empty(); }),
              specs.end());
  return specs;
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
  std::unordered_map<std::u16string, std::vector<KeyframeValue>> byKey;
  std::vector<std::unique_ptr<TimingFunction>> timings;
};

std::shared_ptr<const KeyframeSet> BuildKeyframes(const CssKeyframes& rule) {
  auto set = std::make_shared<KeyframeSet>();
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
      std::vector<LonghandValue> parts = ExpandShorthand(key, d.value);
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
  for (auto& [key, list] : set->byKey)
    std::stable_sort(list.begin(), list.end(), [](const KeyframeValue& a, const KeyframeValue& b) { return a.offset < b.offset; });
  return set;
}

// The last @keyframes rule of the name among the sheets (and their imports), as in the cascade.
const CssKeyframes* FindKeyframes(const std::vector<CComPtr<StyleSheet>>& sheets, const std::u16string& name, int depth) {
  const CssKeyframes* found = nullptr;
  for (const auto& sheet : sheets) {
    if (depth < 8)
      if (const CssKeyframes* k = FindKeyframes(sheet->imports(), name, depth + 1)) found = k;
    for (const auto& k : sheet->keyframes())
      if (k.name == name) found = &k;
  }
  return found;
}

int32_t Since(DWORD now, DWORD start) { return static_cast<int32_t>(now - start); }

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
    AnimationSpec spec;
    DWORD start = 0;
    DWORD pausedAt = 0;
    std::shared_ptr<const KeyframeSet> keyframes;
  };
  std::vector<TransitionSpec> transitions;
  std::unordered_map<std::u16string, std::u16string> seen;  // the last after-change value of each property
  std::unordered_map<std::u16string, Running> running;
  std::vector<Playing> playing;

  const TransitionSpec* transitionFor(const std::u16string& key) const {
    const TransitionSpec* found = nullptr;
    for (const auto& t : transitions)
      if (t.key == key || t.key == u"all") found = &t;  // the last one naming it wins
    if (found) return found;
    // A shorthand named in the list covers its longhands.
    for (const auto& t : transitions)
      for (const auto& longhand : ShorthandLonghands(t.key))
        if (PropertyKey(longhand) == key) found = &t;
    return found;
  }
};

AnimationTimeline::AnimationTimeline(Cascade& cascade, Document* document) : m_cascade(cascade), m_document(document) {
  if (m_document) m_document->addObserver(this, MutationObserver::Style);
}

AnimationTimeline::~AnimationTimeline() {
  if (m_document) m_document->removeObserver(this);
}

AnimationTimeline::ElementState* AnimationTimeline::prepare(const StyleResolver& r) {
  struct Keys {
    std::u16string transition, property, duration, delay, timing, animation, name, aDuration, aDelay, aTiming,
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
  // Only elements of the page run transitions: one styled outside it has no before.
  const Node* top = element;
  while (top->parent()) top = top->parent();
  if (top != m_document) return nullptr;
  std::u16string transition = r.cascaded(k.transition), property = r.cascaded(k.property);
  std::u16string duration = r.cascaded(k.duration), animation = r.cascaded(k.animation), name = r.cascaded(k.name);
  auto found = m_states.find(element);
  bool any = !transition.empty() || !property.empty() || !duration.empty() || !animation.empty() || !name.empty();
  if (!any) {
    if (found != m_states.end()) m_states.erase(found);
    return nullptr;
  }
  std::vector<TransitionSpec> transitions =
      ParseTransitions(transition, property, duration, r.cascaded(k.delay), r.cascaded(k.timing));
  AnimationLonghands longhands;
  std::u16string aDuration = r.cascaded(k.aDuration), aDelay = r.cascaded(k.aDelay), aTiming = r.cascaded(k.aTiming),
                 iterations = r.cascaded(k.iterations), direction = r.cascaded(k.direction),
                 fill = r.cascaded(k.fill), playState = r.cascaded(k.playState);
  longhands.name = name, longhands.duration = aDuration, longhands.delay = aDelay, longhands.timing = aTiming;
  longhands.iterations = iterations, longhands.direction = direction, longhands.fill = fill;
  longhands.playState = playState;
  std::vector<AnimationSpec> animations = ParseAnimations(animation, longhands);
  if (transitions.empty() && animations.empty()) {
    if (found != m_states.end()) m_states.erase(found);
    return nullptr;
  }
  if (found == m_states.end()) found = m_states.emplace(element, std::make_unique<ElementState>()).first;
  ElementState& state = *found->second;
  state.transitions = std::move(transitions);

  // CSS Animations 1, section 3: an animation starts when its name first applies and
  // keeps its start while it stays in the list; a paused one keeps its moment.
  DWORD now = timeGetTime();
  std::vector<ElementState::Playing> playing;
  for (const auto& spec : animations) {
    auto same = std::find_if(state.playing.begin(), state.playing.end(),
                             [&](const ElementState::Playing& p) { return p.spec.name == spec.name; });
    ElementState::Playing p;
    if (same != state.playing.end()) {
      p = *same;
      if (p.spec.paused && !spec.paused) p.start += now - p.pausedAt;
      if (!p.spec.paused && spec.paused) p.pausedAt = now;
    } else {
      p.start = now;
      p.pausedAt = now;
    }
    p.spec = spec;
    if (const CssKeyframes* rule = FindKeyframes(m_cascade.sheets(), spec.name, 0)) p.keyframes = BuildKeyframes(*rule);
    else p.keyframes = nullptr;
    playing.push_back(std::move(p));
  }
  state.playing = std::move(playing);
  return &state;
}

namespace {

// Where an animation stands: the progress through its current iteration with its
// direction applied; false when it has no effect now.
bool AnimationProgress(const AnimationSpec& spec, int32_t elapsed, double& progress) {
  double active = static_cast<double>(elapsed) - spec.delay;
  bool backwards = spec.fill == AnimationSpec::Fill::Backwards || spec.fill == AnimationSpec::Fill::Both;
  bool forwards = spec.fill == AnimationSpec::Fill::Forwards || spec.fill == AnimationSpec::Fill::Both;
  double iteration = 0, within = 0;
  double total = spec.duration * spec.iterations;
  if (active < 0) {
    if (!backwards) return false;
  } else if (spec.duration <= 0 || active >= total) {
    if (!forwards || spec.iterations <= 0) return false;
    iteration = std::ceil(spec.iterations) - 1;
    within = spec.iterations - iteration;  // 1 at the end of a whole iteration
  } else {
    iteration = std::floor(active / spec.duration);
    within = (active - iteration * spec.duration) / spec.duration;
  }
  bool odd = std::fmod(iteration, 2.0) >= 1;
  bool reversed = spec.direction == AnimationSpec::Direction::Reverse ||
                  (spec.direction == AnimationSpec::Direction::Alternate && odd) ||
                  (spec.direction == AnimationSpec::Direction::AlternateReverse && !odd);
  progress = reversed ? 1 - within : within;
  return true;
}

}  // namespace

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
    if (!AnimationProgress(p.spec, Since(p.spec.paused ? p.pausedAt : now, p.start), progress)) continue;
    // Offsets 0 and 1 without a keyframe take the value the element has without the animation.
    std::vector<KeyframeValue> list = frames->second;
    if (list.front().offset > 0) list.insert(list.begin(), {0, after, nullptr});
    if (list.back().offset < 1) list.push_back({1, after, nullptr});
    size_t i = 0;
    while (i + 2 < list.size() && progress >= list[i + 1].offset) ++i;
    const KeyframeValue& a = list[i];
    const KeyframeValue& b = list[i + 1];
    double span = b.offset - a.offset;
    double local = span > 0 ? std::clamp((progress - a.offset) / span, 0.0, 1.0) : 1;
    const TimingFunction& timing = a.timing ? *a.timing : p.spec.timing;
    if (a.value.empty() || b.value.empty()) continue;
    animated = InterpolateCssValue(key, a.value, b.value, timing.apply(local));
  }

  // CSS Transitions 1, section 3: a change of the after-change value starts a
  // transition from what is shown now, when the property has one.
  const TransitionSpec* spec = state.transitions.empty() ? nullptr : state.transitionFor(key);
  auto running = state.running.find(key);
  if (spec || running != state.running.end()) {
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
      if (spec && !shown.empty() && !after.empty()) {
        ElementState::Running r{shown, after, now, spec->delay, spec->duration, spec->timing};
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

bool AnimationTimeline::runningAt(DWORD time) const {
  for (const auto& [element, state] : m_states) {
    for (const auto& [key, r] : state->running)
      if (Since(time, r.start) < static_cast<int64_t>(r.delay) + r.duration) return true;
    for (const auto& p : state->playing) {
      if (p.spec.paused || !p.keyframes) continue;
      double end = p.spec.delay + p.spec.duration * p.spec.iterations;
      if (Since(time, p.start) < end) return true;
    }
  }
  return false;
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
