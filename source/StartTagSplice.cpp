#include "source/StartTagSplice.h"

#include <algorithm>
#include <vector>

#include "css/CssBlockEdit.h"
#include "platform/mfc/String.h"
#include "text/HtmlStr.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

std::u16string Lowered(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = Lower(c);
  return out;
}

struct Attribute {
  std::u16string name;   // in lower case
  std::u16string value;  // with its references decoded; empty for a name alone
  size_t blanksStart = 0;  // where the blanks before the name start
  size_t nameStart = 0;
  size_t nameEnd = 0;
  size_t end = 0;  // after the value (after the name when there is none)
  size_t valueStart = 0;  // the value's text, inside its quotes
  size_t valueEnd = 0;
  bool hasValue = false;
};

struct Tag {
  std::u16string name;  // in lower case
  size_t nameEnd = 0;
  std::vector<Attribute> attributes;
};

// Reads a start tag as the parser reads its attributes. False for what is not one whole start
// tag ending in '>'.
bool ReadTag(std::u16string_view text, Tag& tag) {
  if (text.size() < 3 || text.front() != u'<' || text.back() != u'>') return false;
  const size_t last = text.size() - 1;
  size_t i = 1;
  while (i < last && !IsBlank(text[i]) && text[i] != u'/' && text[i] != u'>') ++i;
  if (i == 1) return false;
  tag.name = Lowered(text.substr(1, i - 1));
  tag.nameEnd = i;
  for (;;) {
    const size_t blanks = i;
    while (i < last && (IsBlank(text[i]) || text[i] == u'/')) ++i;
    if (i >= last) return true;
    Attribute a;
    a.blanksStart = blanks;
    a.nameStart = i;
    // The first character of a name may be '=' (the parser takes it as a letter).
    ++i;
    while (i < last && !IsBlank(text[i]) && text[i] != u'/' && text[i] != u'=') ++i;
    a.nameEnd = i;
    a.name = Lowered(text.substr(a.nameStart, a.nameEnd - a.nameStart));
    size_t j = i;
    while (j < last && IsBlank(text[j])) ++j;
    if (j < last && text[j] == u'=') {
      ++j;
      while (j < last && IsBlank(text[j])) ++j;
      size_t from = j, to = j;
      if (j < last && (text[j] == u'"' || text[j] == u'\'')) {
        const char16_t quote = text[j];
        const size_t close = text.find(quote, j + 1);
        if (close == std::u16string_view::npos || close >= last) return false;
        from = j + 1;
        to = close;
        j = close + 1;
      } else {
        while (j < last && !IsBlank(text[j])) ++j;
        to = j;
      }
      a.hasValue = true;
      a.valueStart = from;
      a.valueEnd = to;
      a.value = CHtmlStr().DecodeEntities(CString(std::u16string(text.substr(from, to - from))).GetString()).str();
      i = j;
    }
    a.end = i;
    tag.attributes.push_back(std::move(a));
  }
}

const Attribute* Find(const Tag& tag, const std::u16string& name) {
  for (const Attribute& a : tag.attributes)
    if (a.name == name) return &a;
  return nullptr;
}

bool NamedTwice(const Tag& tag) {
  for (size_t i = 0; i < tag.attributes.size(); ++i)
    for (size_t j = i + 1; j < tag.attributes.size(); ++j)
      if (tag.attributes[i].name == tag.attributes[j].name) return true;
  return false;
}

}  // namespace

std::optional<std::u16string> SpliceStartTag(std::u16string_view shown, std::u16string_view before,
                                             std::u16string_view after) {
  Tag user, old, fresh;
  if (!ReadTag(shown, user) || !ReadTag(before, old) || !ReadTag(after, fresh)) return std::nullopt;
  if (user.name != old.name || old.name != fresh.name || NamedTwice(user) || NamedTwice(old) || NamedTwice(fresh))
    return std::nullopt;
  // The user's tag reads as the old writing, attribute for attribute in the same order.
  if (user.attributes.size() != old.attributes.size()) return std::nullopt;
  for (size_t i = 0; i < user.attributes.size(); ++i)
    if (user.attributes[i].name != old.attributes[i].name || user.attributes[i].value != old.attributes[i].value)
      return std::nullopt;
  // The attributes both writings have keep their order; new ones come after the old ones.
  size_t kept = 0;
  for (const Attribute& a : fresh.attributes) {
    if (!Find(old, a.name)) continue;
    while (kept < old.attributes.size() && !Find(fresh, old.attributes[kept].name)) ++kept;
    if (kept == old.attributes.size() || old.attributes[kept].name != a.name) return std::nullopt;
    ++kept;
  }
  for (size_t i = 0, seenNew = 0; i < fresh.attributes.size(); ++i) {
    if (!Find(old, fresh.attributes[i].name))
      ++seenNew;
    else if (seenNew)
      return std::nullopt;
  }

  std::u16string out;
  size_t at = 0;
  size_t lastEnd = user.nameEnd;
  for (const Attribute& a : user.attributes) {
    const Attribute* now = Find(fresh, a.name);
    if (!now) {
      // Taken away with the blanks before it.
      out.append(shown.substr(at, a.blanksStart - at));
      at = a.end;
      continue;
    }
    lastEnd = a.end;
    if (now->value == a.value && now->hasValue == a.hasValue) continue;
    // A style keeps the user's declarations where the change does not reach them, when both
    // texts hold nothing a reference or the user's quote would have to stand for.
    if (a.name == u"style" && a.hasValue && now->hasValue && a.valueEnd <= shown.size() && a.valueStart > 0) {
      const char16_t quote = shown[a.valueStart - 1];
      const std::u16string_view mine = shown.substr(a.valueStart, a.valueEnd - a.valueStart);
      const bool plain = mine.find(u'&') == std::u16string_view::npos &&
                         now->value.find_first_of(u"&<>") == std::u16string::npos &&
                         (quote == u'"' || quote == u'\'') && now->value.find(quote) == std::u16string::npos;
      CString style;
      if (plain && CCssBlockEdit::Edit(CString(std::u16string(mine)), CString(now->value), CString(u"\r"), style)) {
        out.append(shown.substr(at, a.valueStart - at));
        out.append(style.str());
        at = a.valueEnd;
        continue;
      }
    }
    // The user's name, then the value as the new writing gives it.
    out.append(shown.substr(at, a.nameEnd - at));
    out.append(after.substr(now->nameEnd, now->end - now->nameEnd));
    at = a.end;
  }
  if (lastEnd > at) {
    out.append(shown.substr(at, lastEnd - at));
    at = lastEnd;
  }
  for (const Attribute& a : fresh.attributes)
    if (!Find(old, a.name)) {
      out.push_back(u' ');
      out.append(after.substr(a.nameStart, a.end - a.nameStart));
    }
  out.append(shown.substr(at));
  return out;
}

std::optional<std::u16string> WithoutAttribute(std::u16string_view tag, std::u16string_view name) {
  Tag read;
  if (!ReadTag(tag, read)) return std::nullopt;
  std::u16string out(tag);
  for (auto a = read.attributes.rbegin(); a != read.attributes.rend(); ++a)
    if (a->name == name) out.erase(a->blanksStart, a->end - a->blanksStart);
  return out;
}
