#pragma once
// How ComputeBoxStyle reads an element: the cascaded text of its properties, and
// one function per group of properties turning that text into typed values. Only
// the files computing styles include this.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/CssValues.h"
#include "platform/engine/style/CustomProperties.h"
#include "platform/engine/style/BoxStyle.h"

namespace engine {

class AnimationTimeline;
class DeclaredValues;
class Element;

// A property key (PropertyKey) with its hash, worked out once where the key is made: every
// element asks StyleResolver whether something may set each of some two hundred keys, and
// most of the answers come from the hash alone.
class StyleKey {
 public:
  // Not explicit: the groups write their keys as PropertyKey(...) strings.
  StyleKey(std::u16string key);
  StyleKey() : StyleKey(std::u16string()) {}
  const std::u16string& str() const { return m_key; }
  // ShorthandLonghandKeys of the key: empty for a longhand.
  const std::vector<std::u16string>& longhands() const { return *m_longhands; }
  operator const std::u16string&() const { return m_key; }
  size_t hash() const { return m_hash; }
  static size_t HashOf(std::u16string_view key);
  friend bool operator==(const StyleKey& key, std::u16string_view name) { return key.m_key == name; }

 private:
  std::u16string m_key;
  size_t m_hash;
  const std::vector<std::u16string>* m_longhands;  // of the table of shorthands, kept for the whole run
};

// Keys a group reads together: whether the element may set any of them is one question.
class StyleKeyGroup {
 public:
  StyleKeyGroup(std::initializer_list<const StyleKey*> keys);
  const std::vector<size_t>& hashes() const { return m_hashes; }

 private:
  std::vector<size_t> m_hashes;
};

// The property keys (PropertyKey) the groups read, made once.
struct StyleKeys {
  StyleKey display, position, floating, clear, overflow, overflowX, overflowY, visibility, boxSizing, width,
      height, minWidth, maxWidth, minHeight, maxHeight, margin[4], padding[4], borderWidth[4], borderStyle[4],
      borderColor[4], offset[4], zIndex, color, backgroundColor, backgroundImage, backgroundRepeat,
      backgroundPosition, fontFamily, fontSize, fontWeight, fontStyle, textDecoration, textAlign, whiteSpace,
      lineHeight, verticalAlign, textIndent, listStyleType, listStylePosition, listStyleImage, borderSpacing, borderCollapse, zoom, textTransform,
      letterSpacing;
  StyleKeys();
  static const StyleKeys& Get();
};

// The cascaded text of one element's properties: what the cascade gives (the page's
// declarations, the attributes' hints, the built-in font defaults), else the
// built-in defaults of its tag (display, margins, borders, ...).
class StyleResolver {
 public:
  StyleResolver(Cascade& cascade, Element* element);
  // The element's ::before or ::after, of the rules' declarations alone: no tag defaults,
  // attribute hints, inline style, transitions or animations reach it.
  StyleResolver(Cascade& cascade, Element* element, Cascade::OwnDeclarations generated);
  bool generated() const { return m_generated; }

  // The custom properties var() references are replaced from.
  void setCustomProperties(const CustomPropertyMap* custom) { m_custom = custom; }
  const CustomPropertyMap* customProperties() const { return m_custom; }
  Cascade& cascade() const { return m_cascade; }

  // The value as written, trimmed, with var() references replaced; "" when nothing
  // sets it or a reference leaves it invalid. While a transition or an animation
  // changes the property, its value at this moment.
  std::u16string get(const StyleKey& key) const;
  // The same without transitions and animations.
  std::u16string cascaded(const StyleKey& key) const;
  // The same in lower case, for keywords.
  std::u16string keyword(const StyleKey& key) const;
  static bool inherits(const std::u16string& lowered) { return lowered == u"inherit"; }
  // False only when get() would answer "" for every key of the group.
  bool maySetAny(const StyleKeyGroup& group) const;
  Element* element() const { return m_element; }
  const std::u16string& tag() const { return m_tag; }
  // The display of the element's tag before any sheet.
  Display tagDisplay() const;
  // Whether the value of the key is the tag's own default (no sheet, attribute or inline
  // style of the page sets it).
  bool fromTagDefaults(const StyleKey& key) const;

 private:
  Cascade& m_cascade;
  Element* m_element;
  std::u16string m_tag;  // lower case
  const DeclaredValues* m_defaults = nullptr;  // of the tag
  Cascade::OwnDeclarations m_own;              // the element's
  bool m_hints = false;                        // MayHavePresentationalHints
  bool m_generated = false;                    // styles a ::before or ::after of the element
  const CustomPropertyMap* m_custom = nullptr;
  // Whether some declaration, attribute hint or default of the element may give the key a
  // value: most properties asked of an element are set by nothing, and those are answered
  // from a filter of the keys that are set, made at the first question.
  bool maySet(size_t keyHash) const;
  mutable bool m_filterMade = false;
  mutable std::array<uint64_t, 4> m_filter{};
  // The element's transitions and animations, looked up at the first question.
  void checkAnimations() const;
  mutable bool m_animationsChecked = false;
  mutable void* m_animations = nullptr;  // AnimationTimeline::ElementState
};

// The groups, in the order ComputeBoxStyle calls them: each may read what an earlier
// one computed into the style.
//
// Zoom and the font; sets the context later lengths are read in. parent is null for the root.
void ComputeFont(const StyleResolver& r, const BoxStyle* parent, BoxStyle& s, LengthContext& context);
// The inherited text values: colour, decorations, alignment, white space, line height,
// visibility, indent, list style, table spacing.
void ComputeText(const StyleResolver& r, const BoxStyle& parent, const LengthContext& context, BoxStyle& s);
// Display, positioning, floats, overflow, sizes, margins, paddings, borders, stacking.
void ComputeBox(const StyleResolver& r, const BoxStyle& parent, const LengthContext& context, BoxStyle& s);
void ComputeBackground(const StyleResolver& r, const LengthContext& context, BoxStyle& s);
// After the box (table cells align by their row) and the line height.
void ComputeVerticalAlign(const StyleResolver& r, const BoxStyle& parent, const LengthContext& context, BoxStyle& s);
void ComputeFlexAndGrid(const StyleResolver& r, const LengthContext& context, BoxStyle& s);

}  // namespace engine
