#include "platform/engine/style/CssCounters.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/engine/style/StyleResolver.h"

namespace engine {

namespace {

// One counter: the element whose children and their descendants it reaches (null: the
// whole page), and its value.
struct Counter {
  const Element* scope = nullptr;
  long long value = 0;
};

using Counters = std::map<std::u16string, std::vector<Counter>>;

// The "name [number]" pairs of counter-reset or counter-increment; none for "none".
std::vector<std::pair<std::u16string, long long>> Pairs(const std::u16string& value, long long fallback) {
  std::vector<std::pair<std::u16string, long long>> out;
  size_t i = 0;
  while (i < value.size() && out.size() < 64) {
    while (i < value.size() && CharIsWideSpace(value[i])) ++i;
    const size_t start = i;
    while (i < value.size() && !CharIsWideSpace(value[i])) ++i;
    if (start == i) break;
    std::u16string word = value.substr(start, i - start);
    double n = 0;
    std::u16string_view unit;
    if (ParseCssNumber(word, n, unit) && unit.empty()) {
      if (!out.empty()) out.back().second = static_cast<long long>(std::clamp(n, -1e9, 1e9));
      continue;
    }
    if (word == u"none" || word == u"inherit" || word == u"initial") return {};
    out.emplace_back(std::move(word), fallback);
  }
  return out;
}

// A reset starts a counter for the element's following siblings and their descendants
// (standing in for an earlier sibling's); an increment adds to the innermost one, starting one
// at the element where none is in scope.
void Apply(Counters& counters, const Element* scope, const std::u16string& reset, const std::u16string& increment) {
  for (auto& [name, value] : Pairs(reset, 0)) {
    std::vector<Counter>& stack = counters[name];
    if (!stack.empty() && stack.back().scope == scope) stack.back().value = value;
    else stack.push_back({scope, value});
  }
  for (auto& [name, by] : Pairs(increment, 1)) {
    std::vector<Counter>& stack = counters[name];
    if (stack.empty()) stack.push_back({scope, 0});
    stack.back().value += by;
  }
}

// Counters whose scope does not hold the element end before it.
void Leave(Counters& counters, const Element* e) {
  for (auto& [name, stack] : counters)
    while (!stack.empty() && stack.back().scope && !stack.back().scope->contains(e)) stack.pop_back();
}

}  // namespace

const std::map<std::u16string, int>& PageCounters::at(const Element* element, bool after) {
  static const std::map<std::u16string, int> kNone;  // never changed: any thread may read it
  if (!m_counted) count();
  auto it = m_values.find({element, after});
  return it == m_values.end() ? kNone : it->second;
}

void PageCounters::count() {
  m_counted = true;
  static const StyleKey kReset(PropertyKey(u"counter-reset")), kIncrement(PropertyKey(u"counter-increment"));
  Counters counters;
  // A pseudo-element's own reset and increment, counted within its element, and what it then
  // shows kept for it.
  auto pseudo = [&](Element* e, bool after) {
    Cascade::OwnDeclarations declarations = m_cascade.generatedDeclarations(e, after);
    if (!declarations.values) return;
    StyleResolver r(m_cascade, e, std::move(declarations));
    Leave(counters, e);
    Apply(counters, e, r.get(kReset), r.get(kIncrement));
    std::map<std::u16string, int>& values = m_values[{e, after}];
    for (const auto& [name, stack] : counters)
      if (!stack.empty()) values[name] = static_cast<int>(std::clamp<long long>(stack.back().value, INT_MIN, INT_MAX));
  };
  if (!m_root) return;
  Element* root = m_root;
  while (root->parentElement()) root = root->parentElement();
  // The elements whose ::after is still to come: it follows the element's last descendant.
  std::vector<Element*> open;
  for (Node* n = root; n; n = n->nextInTree(root)) {
    if (!n->isElement()) continue;
    auto* e = static_cast<Element*>(n);
    while (!open.empty() && !open.back()->contains(e)) pseudo(open.back(), true), open.pop_back();
    Leave(counters, e);
    StyleResolver r(m_cascade, e);
    Apply(counters, e->parentElement(), r.get(kReset), r.get(kIncrement));
    pseudo(e, false);
    open.push_back(e);
  }
  while (!open.empty()) pseudo(open.back(), true), open.pop_back();
}

}  // namespace engine
