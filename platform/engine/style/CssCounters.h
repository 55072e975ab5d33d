#pragma once
// CSS counters (CSS Lists 3, section 4): the values counter() shows in the ::before and ::after
// of a page, from the counter-reset and counter-increment of the elements, and of their ::before
// and ::after, that come before each in the page. Counted once for the whole page, in tree
// order, when first asked.
#include <map>
#include <string>
#include <utility>

namespace engine {

class Cascade;
class Element;

class PageCounters {
 public:
  // The counters of the page that holds root (its root element or any element of it).
  PageCounters(Cascade& cascade, Element* root) : m_cascade(cascade), m_root(root) {}

  // The innermost value of every counter in scope at the element's ::before (after false) or
  // ::after, the pseudo-element's own reset and increment applied; empty when it has none.
  const std::map<std::u16string, int>& at(const Element* element, bool after);

 private:
  void count();

  Cascade& m_cascade;
  Element* m_root;
  bool m_counted = false;
  std::map<std::pair<const Element*, bool>, std::map<std::u16string, int>> m_values;
};

}  // namespace engine
