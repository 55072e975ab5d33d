#pragma once
// A compiled selector list (Selectors Level 3, with :not and the :nth-* family, and the
// forgiving lists of :is, :where and :-webkit-any of Level 4), matched right to left against elements of a page. msMatchesSelector and the
// cascade share it. Pseudo-elements are understood but never match an element
// itself; dynamic states (:hover, :focus, :visited …) never hold in an edited page.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Element;
struct ComplexSelector;

// (ids, classes + attributes + pseudo-classes, types + pseudo-elements), packed so
// that a larger number is more specific.
struct Specificity {
  uint32_t a = 0, b = 0, c = 0;
  uint32_t packed() const { return (std::min(a, 1023u) << 20) | (std::min(b, 1023u) << 10) | std::min(c, 1023u); }
};

struct SimpleSelector {
  enum class Kind { Type, Universal, Id, Class, Attribute, PseudoClass, PseudoElement };
  enum class AttrOp { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Substring };
  enum class Pseudo {
    Root, FirstChild, LastChild, OnlyChild, FirstOfType, LastOfType, OnlyOfType, NthChild, NthLastChild,
    NthOfType, NthLastOfType, Empty, Not, Is, Where, Link, Lang, Enabled, Disabled, Checked, Never
  };
  Kind kind = Kind::Universal;
  std::u16string name;  // type and attribute names in lower case; id, class, pseudo names as written
  bool hasNamespace = false;
  std::u16string nameSpace;  // "*" for any
  AttrOp op = AttrOp::Exists;
  std::u16string value;
  Pseudo pseudo = Pseudo::Never;
  int a = 0, b = 0;  // an+b
  std::vector<SimpleSelector> negation;  // the compound inside :not()
  // The selectors inside :is(), :where() or :-webkit-any() that could be read; those that
  // could not are left out, and with none left nothing matches. For :not(), the list it
  // holds when that is more than one compound selector (then negation is empty).
  std::shared_ptr<const std::vector<ComplexSelector>> anyOf;
};

struct CompoundSelector {
  enum class Combinator { None, Descendant, Child, NextSibling, FollowingSibling };
  std::vector<SimpleSelector> simples;
  Combinator toLeft = Combinator::None;  // relation to the compound before it
};

struct ComplexSelector {
  std::vector<CompoundSelector> compounds;  // left to right
  Specificity specificity;
  bool pseudoElement = false;
};

class Selector {
 public:
  // Null for text that is no valid selector list.
  static std::optional<Selector> Parse(std::u16string_view text);

  const std::vector<ComplexSelector>& complexSelectors() const { return m_list; }
  bool matches(const Element* element) const;
  static bool Matches(const ComplexSelector& selector, const Element* element);

 private:
  std::vector<ComplexSelector> m_list;
};

}  // namespace engine
