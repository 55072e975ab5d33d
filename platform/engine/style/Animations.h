#pragma once
// Transitions and keyframe animations of a page's elements, run on the replaceable
// clock (platform/base/Time.h). Computing an element's style asks the timeline for
// each property it reads: while a transition or an animation changes the property,
// the timeline answers its value at that moment as CSS text, which the style then
// reads like any other value, so that the computed style, the layout and the
// picture all show the same moment. Everything here runs on the thread that styles
// and lays out pages (the UI thread).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Types.h"
#include "platform/engine/dom/MutationObserver.h"

namespace engine {

class Cascade;
class Document;
class Element;
class StyleResolver;

// How progress runs between two values: a cubic Bézier curve (ease, linear,
// ease-in, ease-out, ease-in-out, cubic-bezier()) or steps (steps(), step-start, step-end).
struct TimingFunction {
  enum class Kind : uint8_t { Bezier, Steps };
  Kind kind = Kind::Bezier;
  double x1 = 0.25, y1 = 0.1, x2 = 0.25, y2 = 1;  // ease
  int steps = 1;
  bool jumpStart = false;
  // The eased progress of p in 0..1.
  double apply(double p) const;
};
// False for what is no timing function.
bool ParseTimingFunction(std::u16string_view text, TimingFunction& out);

// The value of a property (by PropertyKey) between two of its values at progress p
// (0 gives from, 1 gives to; the eased progress may run beyond both), as CSS text:
// numbers and lengths (of different units through calc()), colours, functions of the
// same name argument by argument, transform lists (matching functions one by one,
// others through their matrices), lists of the same length item by item. Values that
// cannot be mixed change at the half.
std::u16string InterpolateCssValue(std::u16string_view key, std::u16string_view from, std::u16string_view to, double p);

struct TransitionEntry {
  std::u16string key;  // the property's key; "all" for every property
  int duration = 0, delay = 0;  // milliseconds; a negative delay starts part-way
  TimingFunction timing;
};

struct AnimationEntry {
  enum class Direction : uint8_t { Normal, Reverse, Alternate, AlternateReverse };
  enum class Fill : uint8_t { None, Forwards, Backwards, Both };
  std::u16string name;
  int duration = 0, delay = 0;
  TimingFunction timing;
  double iterations = 1;  // infinity for "infinite"
  Direction direction = Direction::Normal;
  Fill fill = Fill::None;
  bool paused = false;
};

// The transition-* and animation-* values of an element, the shorthands first and
// the longhands over them, as lists of one entry per property or name.
std::vector<TransitionEntry> ParseTransitions(std::u16string_view shorthand, std::u16string_view property,
                                             std::u16string_view duration, std::u16string_view delay,
                                             std::u16string_view timing);
struct AnimationLonghands {
  std::u16string_view name, duration, delay, timing, iterations, direction, fill, playState;
};
std::vector<AnimationEntry> ParseAnimations(std::u16string_view shorthand, const AnimationLonghands& longhands);

class AnimationTimeline final : public MutationObserver {
 public:
  AnimationTimeline(Cascade& cascade, Document* document);
  ~AnimationTimeline() override;
  AnimationTimeline(const AnimationTimeline&) = delete;
  AnimationTimeline& operator=(const AnimationTimeline&) = delete;

  struct ElementState;
  // The state of the element whose style the resolver computes, brought up to date
  // with its transition and animation values; null when it has none.
  ElementState* prepare(const StyleResolver& resolver);
  // The value the element shows now of a property whose cascaded value is `base`
  // (as StyleResolver::get gives it); base when nothing changes it.
  std::u16string value(ElementState& state, const std::u16string& key, const std::u16string& base);
  // False when value() answers the base for the key of this hash (StyleKey::hash) whatever
  // the base: an animated element is asked some two hundred keys, and its animations
  // change a few of them.
  static bool MayChange(const ElementState& state, size_t keyHash);

  // Whether the element has transitions or animations, running or ended, kept.
  bool hasState(const Element* element) const { return m_states.count(element) != 0; }

  // Counts the moments of the clock at which styles had to be computed again because
  // something was running: the cascade adds it to its generation.
  uint64_t frame();
  // Whether some transition or animation will still change a value.
  bool running();
  // The elements whose values may differ between the moment `since` and now: those with a
  // transition or an animation running at either (one that ended between the two ran at
  // the first; one can start only while styles are computed).
  std::vector<Element*> moving(DWORD since) const;

  // MutationObserver: an element leaving the page drops its transitions and animations.
  void nodeWillBeRemoved(Node* parent, Node* child, size_t index) override;

 private:
  bool runningAt(DWORD time) const;

  Cascade& m_cascade;
  Document* m_document;
  std::unordered_map<const Element*, std::unique_ptr<ElementState>> m_states;
  uint64_t m_frame = 0;
  DWORD m_frameTime = 0;
  bool m_frameTimeSet = false;
};

}  // namespace engine
