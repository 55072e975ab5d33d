/*
 * Collects declarations under their property keys and answers which one wins. Each add stores the
 * declaration as written along with the longhands it splits into, so a shorthand and a longhand
 * compete key by key. Once everything is added, finish sorts the entries, and the lookups and
 * keepWinners depend on that order.
 */
#include "platform/engine/style/DeclaredValues.h"

#include <algorithm>

#include "platform/engine/style/CustomProperties.h"
#include "platform/engine/style/LogicalProperties.h"
#include "platform/engine/style/StylePropertyNames.h"

namespace engine {

void DeclaredValues::add(const CssDeclaration& d, uint64_t priority, uint32_t source) {
  std::u16string key = PropertyKey(d.name);
  bool logical = IsLogicalProperty(d.name);
  std::vector<LonghandValue> parts;
  // A custom property keeps its var() as written. Other names pass the same pending text to each
  // of their longhands, since the split depends on values not known yet.
  if (HasVariableReference(d.value) && !(d.name.size() > 2 && d.name[0] == u'-' && d.name[1] == u'-')) {
    // Split where the custom properties are known.
    for (const auto& name : logical ? LogicalLonghands(d.name) : ShorthandLonghands(key))
      parts.push_back({name, PendingSubstitution(d.name, d.value)});
  } else {
    parts = logical ? ExpandLogical(d.name, d.value) : ExpandShorthand(key, d.value);
  }
  for (auto& part : parts)
    m_entries.push_back({PropertyKey(part.name), part.name, std::move(part.value), d.important, priority, source, true});
  m_entries.push_back({std::move(key), d.name, d.value, d.important, priority, source, false});
}

void DeclaredValues::finish() {
  // The highest priority comes first within a key, and equal priorities keep the order they were
  // added in.
  std::stable_sort(m_entries.begin(), m_entries.end(), [](const DeclaredEntry& x, const DeclaredEntry& y) {
    if (x.key != y.key) return x.key < y.key;
    return x.priority > y.priority;
  });
}

// Needs the order made by finish, as the first entry of each key is the one kept.
void DeclaredValues::keepWinners() {
  m_entries.erase(std::unique(m_entries.begin(), m_entries.end(),
                              [](const DeclaredEntry& x, const DeclaredEntry& y) { return x.key == y.key; }),
                  m_entries.end());
  m_entries.shrink_to_fit();
}

// The pointers lead into m_entries and go stale once it is changed.
std::vector<const DeclaredEntry*> DeclaredValues::entries(std::u16string_view key) const {
  std::vector<const DeclaredEntry*> out;
  auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                             [](const DeclaredEntry& e, std::u16string_view k) { return e.key < k; });
  for (; it != m_entries.end() && it->key == key; ++it) out.push_back(&*it);
  return out;
}

const DeclaredEntry* DeclaredValues::winner(std::u16string_view key) const {
  auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                             [](const DeclaredEntry& e, std::u16string_view k) { return e.key < k; });
  return it != m_entries.end() && it->key == key ? &*it : nullptr;
}

std::u16string DeclaredValues::value(std::u16string_view key) const {
  if (m_entries.empty()) return {};
  return value(key, ShorthandLonghandKeys(key));
}

// With "margin: 1px 2px" and a later "margin-left: 5px", the left side has another source than the
// shorthand, so the text is composed from the longhands. When all come from the shorthand, its own
// text is returned; one missing longhand gives an empty string.
std::u16string DeclaredValues::value(std::u16string_view key, const std::vector<std::u16string>& longhands) const {
  if (m_entries.empty()) return {};
  const DeclaredEntry* exact = winner(key);
  if (longhands.empty()) return exact ? exact->value : std::u16string();
  std::vector<std::u16string> values;
  bool allFromExact = exact != nullptr;
  for (const auto& l : longhands) {
    const DeclaredEntry* w = winner(l);
    if (!w) return {};
    if (!exact || w->source != exact->source) allFromExact = false;
    values.push_back(w->value);
  }
  if (allFromExact) return exact->value;
  return ComposeShorthand(key, values);
}

DeclaredValues DeclaredValues::OfBlock(const CssDeclarations& block) {
  DeclaredValues v;
  uint32_t index = 0;
  for (const auto& d : block) {
    // Bit 32 outranks any index: an important declaration at index 0 has 4294967296 and beats a
    // normal one at index 1. Among equals the later wins.
    uint64_t priority = (d.important ? (1ull << 32) : 0) + index;
    v.add(d, priority, index);
    ++index;
  }
  v.finish();
  return v;
}

}  // namespace engine
