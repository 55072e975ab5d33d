#pragma once
// The values a set of declarations gives each property, with their priorities: a
// shorthand declaration also sets each of its longhands, and the entry of highest
// priority wins. One declaration block (in order, !important first) and the
// cascade of an element (origin, importance, specificity, order) both use it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/style/CssParser.h"

namespace engine {

struct DeclaredEntry {
  std::u16string key;    // PropertyKey of the property this entry sets
  std::u16string name;   // its CSS name (the longhand's for a shorthand's part)
  std::u16string value;
  bool important = false;
  uint64_t priority = 0;  // higher wins
  uint32_t source = 0;    // the declaration it comes from, as the adder numbered it
  bool fromShorthand = false;
};

class DeclaredValues {
 public:
  // The declaration and, for a shorthand, each of its longhands.
  void add(const CssDeclaration& declaration, uint64_t priority, uint32_t source);
  // Sorts the entries; call before asking.
  void finish();
  // Drops every entry but each key's winner (after finish): what values need, in room that
  // grows with the properties set, not with the rules that set them.
  void keepWinners();

  // Every entry for the key, the winner first.
  std::vector<const DeclaredEntry*> entries(std::u16string_view key) const;
  const DeclaredEntry* winner(std::u16string_view key) const;
  // The winning value; for a shorthand whose longhands are all set, their values put
  // together (or the shorthand as written when they all come from it); "" for none.
  std::u16string value(std::u16string_view key) const;
  // The same with the key's longhand keys (ShorthandLonghandKeys) looked up by the caller.
  std::u16string value(std::u16string_view key, const std::vector<std::u16string>& longhands) const;
  const std::vector<DeclaredEntry>& all() const { return m_entries; }

  // Within one block: later declarations win, !important ones over the others.
  static DeclaredValues OfBlock(const CssDeclarations& block);

 private:
  std::vector<DeclaredEntry> m_entries;  // by key, then priority descending
};

}  // namespace engine
