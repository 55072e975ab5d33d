/*
 * Replaces var() references in CSS text by splicing in what a lookup finds for each name.
 * Substitute is the common core: ComputeCustomProperties gives it a lookup that resolves the
 * element's own declarations as they are asked for, SubstituteVariables one that reads a finished
 * map. Either way the values found have had their own references replaced, so they are appended
 * without another scan. Text that has to wait for its element's style is packed together with its
 * property name and unpacked again later.
 */
#include "platform/engine/style/CustomProperties.h"

#include <functional>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/CssParser.h"

namespace engine {

namespace {

// Longer values only come from references that double up on each other; the
// properties of one element together are bounded too, since every element that
// declares one keeps its own copy of all that it inherits.
constexpr size_t kMaxValueLength = 16 * 1024;
constexpr size_t kMaxTotalLength = 128 * 1024;
// Fallbacks nested deeper than this are refused rather than followed.
constexpr int kMaxFallbackDepth = 32;
constexpr char16_t kPendingMark = u'\u0001';

using Lookup = std::function<const std::u16string*(const std::u16string& name)>;

bool IsNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
}

// Letter case does not matter, but the character before must not belong to a name: the "var("
// inside "--myvar(" is passed over.
size_t FindVar(std::u16string_view text, size_t from) {
  for (size_t i = from; i + 4 <= text.size(); ++i) {
    if ((text[i] == u'v' || text[i] == u'V') && (text[i + 1] == u'a' || text[i + 1] == u'A') &&
        (text[i + 2] == u'r' || text[i + 2] == u'R') && text[i + 3] == u'(' &&
        (i == 0 || !IsNameChar(text[i - 1])))
      return i;
  }
  return std::u16string_view::npos;
}

// Appends to out and may leave part of the result there when it fails. With --c unset, "1px solid
// var(--c, red)" copies the first 10 characters, finds the name "--c" before the comma, and
// appends the fallback to give "1px solid red".
bool Substitute(std::u16string_view text, const Lookup& lookup, std::u16string& out, int depth) {
  if (depth > kMaxFallbackDepth) return false;
  size_t pos = 0;
  while (true) {
    size_t at = FindVar(text, pos);
    if (at == std::u16string_view::npos) {
      out.append(text.substr(pos));
      return out.size() <= kMaxValueLength;
    }
    out.append(text.substr(pos, at - pos));
    size_t open = at + 3;
    size_t close = CssParser::FindTopLevel(text, open + 1, text.size(), u")");
    if (close >= text.size()) return false;  // unclosed
    std::u16string_view inner = text.substr(open + 1, close - open - 1);
    size_t comma = CssParser::FindTopLevel(inner, 0, inner.size(), u",");
    std::u16string name = Lower(CssParser::NormaliseText(inner.substr(0, comma)));
    if (name.size() < 3 || name[0] != u'-' || name[1] != u'-') return false;
    const std::u16string* value = lookup(name);
    // Only a null pointer means unset. A property whose value is empty is found and appended as
    // nothing, and its fallback is not used.
    if (value) {
      out.append(*value);
    } else if (comma < inner.size()) {
      std::u16string fallback = CssParser::NormaliseText(inner.substr(comma + 1));
      if (!Substitute(fallback, lookup, out, depth + 1)) return false;
    } else {
      return false;
    }
    // out also holds what the calls further up the fallback chain have written, so the limit
    // applies to the whole result and not to this piece.
    if (out.size() > kMaxValueLength) return false;
    pos = close + 1;
  }
}

}  // namespace

bool HasVariableReference(std::u16string_view text) { return FindVar(text, 0) != std::u16string_view::npos; }

std::shared_ptr<const CustomPropertyMap> ComputeCustomProperties(
    const std::vector<std::pair<std::u16string, std::u16string>>& own,
    const std::shared_ptr<const CustomPropertyMap>& parent) {
  if (own.empty()) return parent;
  auto out = std::make_shared<CustomPropertyMap>();
  if (parent) *out = *parent;
  // Own declarations are resolved on demand, depth first, so that one may refer to
  // another of the same element; the stack finds cycles.
  enum class State { Pending, Resolving, Done, Invalid };
  struct Entry {
    std::u16string raw;
    State state = State::Pending;
    bool inCycle = false;
  };
  std::map<std::u16string, Entry, std::less<>> entries;
  for (const auto& [name, value] : own) {
    std::u16string keyword = Lower(CssParser::NormaliseText(value));
    if (keyword == u"inherit" || keyword == u"unset") continue;  // the parent's value, already in out
    // With the inherited value gone, references to this name find nothing and take their fallback.
    if (keyword == u"initial") {
      out->erase(name);
      continue;
    }
    entries[name].raw = value;
  }
  size_t total = 0;
  for (const auto& [name, value] : *out) total += name.size() + value.size();
  std::vector<std::u16string> stack;
  std::function<const std::u16string*(const std::u16string&)> resolve = [&](const std::u16string& name) -> const std::u16string* {
    // Own declarations come before inherited ones, so "--a: var(--a)" is a cycle even where the
    // parent has a value for --a.
    auto it = entries.find(name);
    if (it == entries.end()) {
      auto p = out->find(name);
      return p == out->end() ? nullptr : &p->second;
    }
    Entry& e = it->second;
    // With "--a: var(--b)" and "--b: var(--a, 1)", the stack is a, b when --a is asked for again,
    // and both get marked. The mark is needed because --b would otherwise succeed through its
    // fallback.
    if (e.state == State::Resolving) {
      // Everyone from the first visit of this name up the stack is part of the cycle.
      for (auto s = stack.rbegin(); s != stack.rend(); ++s) {
        entries[*s].inCycle = true;
        if (*s == name) break;
      }
      return nullptr;
    }
    if (e.state == State::Pending) {
      e.state = State::Resolving;
      stack.push_back(name);
      std::u16string value;
      // The name just pushed counts too, so the 257th property of a chain becomes invalid, which
      // bounds the recursion.
      bool ok = stack.size() <= 256 && Substitute(e.raw, resolve, value, 0);
      stack.pop_back();
      Entry& again = entries[name];
      auto old = out->find(name);
      // The value being replaced is taken off the total first: an inherited "--c" of "red" counts
      // 6, and an own "blue" then adds 7.
      size_t without = total - (old == out->end() ? 0 : name.size() + old->second.size());
      ok = ok && !again.inCycle && without + name.size() + value.size() <= kMaxTotalLength;
      again.state = ok ? State::Done : State::Invalid;
      total = without;
      if (ok) {
        total += name.size() + value.size();
        (*out)[name] = std::move(value);
      } else {
        // An invalid property hides the parent's value as well, so the copy inherited at the start
        // has to go.
        out->erase(name);
      }
    }
    if (entries[name].state != State::Done) return nullptr;
    return &(*out)[name];
  };
  for (auto& [name, entry] : entries) resolve(name);
  return out;
}

// out is cleared first, so text must not be a view into it. After a false return its content is
// not meant for use.
bool SubstituteVariables(std::u16string_view text, const CustomPropertyMap* map, std::u16string& out) {
  out.clear();
  Lookup lookup = [map](const std::u16string& name) -> const std::u16string* {
    if (!map) return nullptr;
    auto it = map->find(name);
    return it == map->end() ? nullptr : &it->second;
  };
  if (!Substitute(text, lookup, out, 0)) return false;
  out = CssParser::NormaliseText(out);
  return true;
}

// For "padding" and "var(--p)" the result is the mark, "padding", the mark, "var(--p)". The
// leading mark tells this form from an ordinary value.
std::u16string PendingSubstitution(std::u16string_view cssName, std::u16string_view value) {
  std::u16string out(1, kPendingMark);
  out.append(cssName);
  out.push_back(kPendingMark);
  out.append(value);
  return out;
}

bool ReadPendingSubstitution(std::u16string_view v, std::u16string& cssName, std::u16string& value) {
  if (v.empty() || v[0] != kPendingMark) return false;
  // The first mark after the name ends it; later ones stay part of the value.
  size_t second = v.find(kPendingMark, 1);
  if (second == std::u16string_view::npos) return false;
  cssName = std::u16string(v.substr(1, second - 1));
  value = std::u16string(v.substr(second + 1));
  return true;
}

}  // namespace engine
