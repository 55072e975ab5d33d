#include "platform/engine/dom/ParserPrepass.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <optional>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/NestingLimit.h"

namespace engine {

namespace {

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsTagSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The bytes that end a name or a value in a tag, by kind, and the capital letters: one
// look-up a byte where a tag's text is read.
enum TagByte : unsigned char { kSpace = 1, kSlash = 2, kGreater = 4, kEquals = 8, kCapital = 16 };
constexpr std::array<unsigned char, 256> kTagBytes = [] {
  std::array<unsigned char, 256> kinds{};
  for (char c : {' ', '\t', '\n', '\r', '\f'}) kinds[static_cast<unsigned char>(c)] = kSpace;
  kinds['/'] = kSlash;
  kinds['>'] = kGreater;
  kinds['='] = kEquals;
  for (char c = 'A'; c <= 'Z'; ++c) kinds[static_cast<unsigned char>(c)] = kCapital;
  return kinds;
}();
unsigned KindOf(char c) { return kTagBytes[static_cast<unsigned char>(c)]; }
bool StopsAt(char c, unsigned stops) { return (KindOf(c) & stops) != 0; }

// The lengths are compared before any letter.
bool OneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (n.size() == name.size() && n == name) return true;
  return false;
}

// The number of no name (a marker of the formatting list, a name not in a table).
constexpr unsigned kNoId = ~0u;

// The names the rules ask about by number have these numbers.
enum Known : unsigned {
  kP, kButton, kLi, kUl, kOl, kDd, kDt, kSelect, kTable, kTemplate, kTbody,
  kThead, kTfoot, kTr, kForm, kH1, kH2, kH3, kH4, kH5, kH6
};

// What the rules ask of a name, answered once for each name.
struct NameKind {
  bool isVoid, rawText, closesP, reopens, formatting, formattingMarker, breaksOutOfForeign, integrationPoint;
  bool scopeBoundary;  // an HTML element that bounds the scope of what is open below it
  bool pageLevel;      // html, head, body, frameset
};

// A set of lower-case names, asked about each name a page uses: the names are kept by their
// first and last letters and their length, so that a look mostly compares one name at most
// (names starting with the same letter, h1 … h6 or header and hr, fall apart).
class NameSet {
 public:
  NameSet(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) m_lists[ListOf(n)].push_back(n);
  }
  bool has(std::string_view name) const {
    if (name.empty()) return false;
    for (std::string_view n : m_lists[ListOf(name)])
      if (n == name) return true;
    return false;
  }

 private:
  static constexpr unsigned kLists = 128;
  static unsigned ListOf(std::string_view n) {
    return (static_cast<unsigned char>(n.front()) * 31u + static_cast<unsigned char>(n.back()) * 7u +
            static_cast<unsigned>(n.size())) % kLists;
  }
  std::vector<std::string_view> m_lists[kLists];
};

bool IsVoid(std::string_view n) {
  static const NameSet names{"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
                             "source", "track", "wbr", "keygen", "basefont", "bgsound", "frame", "image", "isindex"};
  return names.has(n);
}

// Elements whose content is text up to their own end tag.
bool IsRawText(std::string_view n) {
  static const NameSet names{"script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"};
  return names.has(n);
}

// Start tags that close an open P first.
bool ClosesP(std::string_view n) {
  static const NameSet names{"address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div",
                             "dl", "fieldset", "figcaption", "figure", "footer", "form", "header", "hgroup", "main",
                             "menu", "nav", "ol", "p", "section", "summary", "ul", "pre", "listing", "table", "li",
                             "dd", "dt", "h1", "h2", "h3", "h4", "h5", "h6"};
  return names.has(n);
}

bool IsHeading(std::string_view n) { return n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6'; }

// HTML start tags that end foreign (SVG, MathML) content.
bool BreaksOutOfForeign(std::string_view n) {
  static const NameSet names{"b", "big", "blockquote", "body", "br", "center", "code", "dd", "div", "dl", "dt", "em",
                             "embed", "head", "hr", "i", "img", "li", "listing", "menu", "meta", "nobr", "ol", "p",
                             "pre", "ruby", "s", "small", "span", "strong", "strike", "sub", "sup", "table", "tt", "u",
                             "ul", "var"};
  return IsHeading(n) || names.has(n);
}

// Foreign elements whose content is HTML again.
bool IsIntegrationPoint(std::string_view n) {
  static const NameSet names{"foreignobject", "desc", "title", "mi", "mo", "mn", "ms", "mtext", "annotation-xml"};
  return names.has(n);
}

// Elements the parser keeps in its list of active formatting elements, to open them again
// (as new elements) where text or an inline element follows after their parent closed.
bool IsFormatting(std::string_view n) {
  static const NameSet names{"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt",
                             "u"};
  return names.has(n);
}

// Elements that put a marker in that list: what is opened again never reaches out of them.
bool IsFormattingMarker(std::string_view n) {
  static const NameSet names{"applet", "caption", "marquee", "object", "td", "th", "template"};
  return names.has(n);
}

// Start tags before which the parser opens the formatting elements again.
bool Reopens(std::string_view n) {
  static const NameSet others{"hr", "form", "plaintext", "textarea", "iframe", "noembed", "noscript", "tr", "tbody",
                              "thead", "tfoot", "caption", "colgroup", "col", "td", "th", "frame"};
  return !ClosesP(n) && !others.has(n);
}

// At most this many formatting elements wait to be opened again (as many as a page without
// attributes can have): the parser opens every one of them again after each paragraph that
// closed them, so a page opening a new one in each paragraph (each with other attributes)
// made a number of elements quadratic in the page.
inline constexpr size_t kMaxFormattingElements = 3 * 14;

// Names by number: an open-addressed table of number + 1 (0 for a free slot), at most half
// full, with what the rules ask of each name. The texts stay where they are as names are
// added, so a name's view is good while the table lives.
class NameTable {
 public:
  unsigned find(std::string_view name) const {
    for (size_t slot = NameHash(name) >> m_slotShift; m_slots[slot]; slot = (slot + 1) & (m_slots.size() - 1))
      if (m_names[m_slots[slot] - 1] == name) return m_slots[slot] - 1;
    return kNoId;
  }
  // A name not in the table yet.
  unsigned add(std::string_view name) {
    const auto id = static_cast<unsigned>(m_names.size());
    m_names.push_back(m_nameTexts.emplace_back(name));
    m_kinds.push_back({IsVoid(name), IsRawText(name), ClosesP(name), Reopens(name), IsFormatting(name),
                       IsFormattingMarker(name), BreaksOutOfForeign(name), IsIntegrationPoint(name),
                       OneOf(name, {"applet", "caption", "table", "td", "th", "marquee", "object", "template"}),
                       OneOf(name, {"html", "head", "body", "frameset"})});
    if (2 * m_names.size() > m_slots.size()) {
      m_slots.assign(2 * m_slots.size(), 0);
      --m_slotShift;
      for (unsigned i = 0; i < m_names.size(); ++i) place(i);
    } else {
      place(id);
    }
    return id;
  }
  unsigned size() const { return static_cast<unsigned>(m_names.size()); }
  std::string_view name(unsigned id) const { return m_names[id]; }
  const NameKind& kind(unsigned id) const { return m_kinds[id]; }

 private:
  void place(unsigned id) {
    size_t slot = NameHash(m_names[id]) >> m_slotShift;
    while (m_slots[slot]) slot = (slot + 1) & (m_slots.size() - 1);
    m_slots[slot] = id + 1;
  }

  // Every letter of a name counts, eight at a time, mixed by multiplying (the table takes the
  // high bits, which every letter reaches). Most names are short: up to eight letters are
  // read in two or three loads that may overlap, without a loop.
  static uint64_t NameHash(std::string_view name) {
    constexpr uint64_t kMix = 0xFF51AFD7ED558CCDu;
    const char* p = name.data();
    const size_t n = name.size();
    uint64_t h = n * 0x9E3779B97F4A7C15u;
    uint64_t last = 0;
    if (n >= 8) {
      for (size_t i = 0; n - i > 8; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * kMix;
      }
      std::memcpy(&last, p + n - 8, 8);
    } else if (n >= 4) {
      uint32_t first, end;
      std::memcpy(&first, p, 4);
      std::memcpy(&end, p + n - 4, 4);
      last = static_cast<uint64_t>(first) << 32 | end;
    } else if (n > 0) {
      last = static_cast<uint64_t>(static_cast<unsigned char>(p[0])) << 16 |
             static_cast<unsigned>(static_cast<unsigned char>(p[n / 2])) << 8 | static_cast<unsigned char>(p[n - 1]);
    }
    return (h ^ last) * kMix;
  }

  std::deque<std::string> m_nameTexts;
  std::vector<std::string_view> m_names;
  std::vector<NameKind> m_kinds;
  std::vector<unsigned> m_slots = std::vector<unsigned>(16, 0);
  unsigned m_slotShift = 64 - 4;
};

// The names the rules ask about, by the numbers of Known first, then every other name the
// rules know and the names pages use most, so that a pass only looks them up: made once for
// the process by whichever thread asks first (a static made under the language's lock), then
// only read, from any thread.
const NameTable& KnownNames() {
  static const NameTable table = [] {
    NameTable t;
    for (std::string_view name :
         {"p", "button", "li", "ul", "ol", "dd", "dt", "select", "table", "template", "tbody", "thead", "tfoot", "tr",
          "form", "h1", "h2", "h3", "h4", "h5", "h6",
          // the other names the rules ask about
          "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source", "track", "wbr",
          "keygen", "basefont", "bgsound", "frame", "image", "isindex", "script", "style", "xmp", "iframe", "noembed",
          "noframes", "textarea", "title", "address", "article", "aside", "blockquote", "center", "details", "dialog",
          "dir", "div", "dl", "fieldset", "figcaption", "figure", "footer", "header", "hgroup", "main", "menu", "nav",
          "summary", "pre", "listing", "b", "big", "body", "code", "dd", "em", "head", "i", "nobr", "ruby", "s", "small",
          "span", "strong", "strike", "sub", "sup", "tt", "u", "var", "foreignobject", "desc", "mi", "mo", "mn", "ms",
          "mtext", "annotation-xml", "a", "font", "applet", "caption", "marquee", "object", "td", "th", "plaintext",
          "noscript", "colgroup", "html", "frameset", "svg", "math", "option", "optgroup", "rb", "rp", "rt", "rtc",
          // names pages use often that the rules treat as any other
          "label", "abbr", "cite", "q", "dfn", "kbd", "samp", "time", "mark", "ins", "del", "picture", "video", "audio",
          "canvas", "map", "legend", "datalist", "output", "progress", "meter", "section", "thead"})
      if (t.find(name) == kNoId) t.add(name);
    return t;
  }();
  return table;
}

class Guard {
 public:
  Guard(const std::string& html, int depth) : m_html(html), m_depth(static_cast<size_t>(std::max(depth, 1))) {}

  // The changes of the page, in order: [from, to) becomes the text.
  struct Edit {
    size_t from, to;
    std::string text;
  };

  std::vector<Edit> run() {
    size_t i = 0;
    const size_t n = m_html.size();
    while (i < n) {
      size_t lt = m_html.find('<', i);
      if (lt == std::string::npos || lt + 1 >= n) break;
      if (lt > i) reopenFormatting(i);  // text
      char c = m_html[lt + 1];
      if (c == '!') {
        if (m_html.compare(lt + 2, 2, "--") == 0) {
          size_t end = m_html.find("-->", lt + 2);
          if (end == std::string::npos) break;
          i = end + 3;
        } else {
          i = SkipTo(lt + 2, '>');
        }
      } else if (c == '?') {
        i = SkipTo(lt + 2, '>');
      } else if (c == '/') {
        if (lt + 2 < n && IsAsciiAlpha(m_html[lt + 2])) {
          Tag tag = readTag(lt + 2);
          if (!tag.complete) break;
          // An end tag's attributes are dropped by the parser anyway.
          if (tag.attributes > kMaxParsedAttributes) m_edits.push_back({tag.attributesFrom, tag.attributesTo, {}});
          endTag(tag.name, tag.id);
          i = tag.end;
        } else {
          i = SkipTo(lt + 2, '>');
        }
      } else if (IsAsciiAlpha(c)) {
        Tag tag = readTag(lt + 1);
        if (!tag.complete) break;
        i = tag.end;
        const unsigned id = tag.id;
        const NameKind kind = kindOf(id);
        if (!foreignContext() && kind.reopens && !kind.pageLevel) reopenFormatting(lt);
        if (tag.attributes > kMaxParsedAttributes) takeAttributes(tag);
        if (tag.name == "plaintext") break;  // the rest of the page is its text
        if (kind.rawText) {
          i = skipRawText(i, tag.name);
          continue;
        }
        startTag(tag, id, tag.selfClosing, tag.end);
      } else {
        reopenFormatting(lt);  // a '<' read as text
        i = lt + 1;
      }
    }
    return std::move(m_edits);
  }

  std::vector<std::string> takenAttributes() { return std::move(m_taken); }

 private:
  struct Tag {
    std::string_view name;  // in lower case, held by a name table
    unsigned id = 0;        // of the name
    size_t end = 0;  // just after its '>'
    bool selfClosing = false;
    bool complete = false;
    size_t attributes = 0;
    size_t attributesFrom = 0, attributesTo = 0;  // the text of the attributes
  };
  struct Open {
    unsigned id;  // of the name
    bool foreign;
    uint64_t formatting;  // its entry in m_formatting, 0 for none
    long below;           // the place of the next open element of its name below it, or -1
  };
  // An entry of the parser's list of active formatting elements (a marker when nameId is kNoId).
  struct Formatting {
    unsigned nameId;
    std::string_view attributes;  // their text in the page: with the name, tells equal elements
    uint64_t id;
    bool open;  // on the stack of open elements
  };

  size_t SkipTo(size_t from, char c) const {
    size_t at = m_html.find(c, from);
    return at == std::string::npos ? m_html.size() : at + 1;
  }

  // A tag's name (lower case) and where it ends; attribute values in quotes may hold '>'.
  Tag readTag(size_t at) {
    Tag tag;
    const size_t n = m_html.size();
    size_t i = at;
    unsigned kinds = 0;
    for (unsigned kind; i < n && !((kind = KindOf(m_html[i])) & (kSpace | kSlash | kGreater)); ++i) kinds |= kind;
    std::string_view name(m_html.data() + at, i - at);
    if (kinds & kCapital) {
      m_lowered.assign(name);
      for (char& c : m_lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      name = m_lowered;
    }
    tag.id = idOf(name);
    tag.name = nameOf(tag.id);
    while (i < n) {
      char c = m_html[i];
      if (c == '>') {
        tag.end = i + 1;
        tag.complete = true;
        tag.selfClosing = i > at && m_html[i - 1] == '/';
        if (tag.attributes) tag.attributesTo = tag.selfClosing ? i - 1 : i;
        return tag;
      }
      if (IsTagSpace(c) || c == '/') {
        ++i;
        continue;
      }
      // An attribute: its name (which may start with '='), then perhaps a value.
      if (tag.attributes++ == 0) {
        tag.attributesFrom = i;
        m_attributeStarts.clear();
      }
      m_attributeStarts.push_back(i);
      ++i;
      while (i < n && !StopsAt(m_html[i], kSpace | kSlash | kGreater | kEquals)) ++i;
      size_t k = i;
      while (k < n && IsTagSpace(m_html[k])) ++k;
      if (k >= n || m_html[k] != '=') continue;
      ++k;
      while (k < n && IsTagSpace(m_html[k])) ++k;
      if (k < n && (m_html[k] == '"' || m_html[k] == '\'')) {
        size_t close = m_html.find(m_html[k], k + 1);
        if (close == std::string::npos) return tag;  // the page ends inside the tag
        i = close + 1;
      } else {
        while (k < n && !StopsAt(m_html[k], kSpace | kGreater)) ++k;
        i = k;
      }
    }
    return tag;
  }

  size_t skipRawText(size_t from, std::string_view name) {
    const size_t n = m_html.size();
    for (size_t i = m_html.find("</", from); i != std::string::npos; i = m_html.find("</", i + 2)) {
      if (i + 2 + name.size() > n) break;
      bool same = true;
      for (size_t k = 0; k < name.size() && same; ++k) {
        char c = m_html[i + 2 + k];
        same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == name[k];
      }
      size_t after = i + 2 + name.size();
      if (same && (after == n || IsTagSpace(m_html[after]) || m_html[after] == '/' || m_html[after] == '>')) {
        Tag tag = readTag(i + 2);
        return tag.complete ? tag.end : n;
      }
    }
    return n;
  }

  // A tag's name is looked up once; the rules then ask about it by number. The names the
  // rules know have the numbers of the process's table, the others numbers of this pass's
  // own after them.
  unsigned idOf(std::string_view name) {
    unsigned id = m_known.find(name);
    if (id != kNoId) return id;
    if (!m_others) m_others.emplace();
    id = m_others->find(name);
    if (id == kNoId) id = m_others->add(name);
    return m_known.size() + id;
  }
  std::string_view nameOf(unsigned id) const {
    return id < m_known.size() ? m_known.name(id) : m_others->name(id - m_known.size());
  }
  const NameKind& kindOf(unsigned id) const {
    return id < m_known.size() ? m_known.kind(id) : m_others->kind(id - m_known.size());
  }

  // The place of the nearest open element of that name, or -1.
  long top(unsigned id) const {
    return id < m_tops.size() ? m_tops[id] : -1;
  }
  long topOf(std::initializer_list<unsigned> ids) const {
    long best = -1;
    for (auto id : ids) best = std::max(best, top(id));
    return best;
  }
  // Is the nearest element of that name open in scope (no scope boundary above it, nor
  // one of the extra names)?
  bool inScope(unsigned id, std::initializer_list<unsigned> extra = {}) const {
    long at = top(id);
    if (at < 0) return false;
    long boundary = m_boundaries.empty() ? -1 : static_cast<long>(m_boundaries.back());
    for (auto e : extra) boundary = std::max(boundary, top(e));
    return at >= boundary;
  }
  bool inTableScope(unsigned id) const {
    long at = top(id);
    return at >= 0 && at >= topOf({kTable, kTemplate});
  }
  bool foreignContext() const {
    return !m_stack.empty() && m_stack.back().foreign && !kindOf(m_stack.back().id).integrationPoint;
  }
  bool currentIs(std::string_view name) const { return !m_stack.empty() && nameOf(m_stack.back().id) == name; }

  void push(unsigned id, bool foreign, uint64_t formatting = 0) {
    size_t at = m_stack.size();
    if (id >= m_tops.size()) m_tops.resize(std::max<size_t>(id + 1, m_known.size()), -1);
    m_stack.push_back({id, foreign, formatting, m_tops[id]});
    m_tops[id] = static_cast<long>(at);
    const NameKind& kind = kindOf(id);
    if (!foreign && kind.formattingMarker) m_formatting.push_back({kNoId, {}, 0, false});
    bool boundary = foreign ? kind.integrationPoint : kind.scopeBoundary;
    if (boundary) m_boundaries.push_back(at);
  }
  // Closes the open elements from the one at `at` up.
  void popTo(long at) {
    if (at < 0) return;
    while (m_stack.size() > static_cast<size_t>(at)) {
      const size_t i = m_stack.size() - 1;
      const Open& closing = m_stack.back();
      if (closing.formatting) {
        for (auto& f : m_formatting)
          if (f.id == closing.formatting) f.open = false;
      } else if (!closing.foreign && kindOf(closing.id).formattingMarker) {
        while (!m_formatting.empty()) {
          const bool marker = m_formatting.back().nameId == kNoId;
          m_formatting.pop_back();
          if (marker) break;
        }
      }
      m_tops[closing.id] = closing.below;
      if (!m_boundaries.empty() && m_boundaries.back() == i) m_boundaries.pop_back();
      m_stack.pop_back();
    }
  }

  void startTag(const Tag& tag, unsigned id, bool selfClosing, size_t end) {
    // Compared with many names: a view compares lengths first, without a call.
    const std::string_view name = tag.name;
    const NameKind kind = kindOf(id);
    if (kind.pageLevel || kind.isVoid) return;
    if (foreignContext()) {
      if (!kind.breaksOutOfForeign) {
        if (!selfClosing) open(name, id, true, end);
        return;
      }
      while (foreignContext()) popTo(static_cast<long>(m_stack.size()) - 1);
    }
    if (name == "svg" || name == "math") {
      if (!selfClosing) open(name, id, true, end);
      return;
    }
    if (id == kForm && top(kForm) >= 0) return;  // a FORM in a FORM is dropped
    if (kind.closesP && inScope(kP, {kButton})) popTo(top(kP));
    if (IsHeading(name) && !m_stack.empty() && IsHeading(nameOf(m_stack.back().id))) popTo(static_cast<long>(m_stack.size()) - 1);
    if (id == kLi && inScope(kLi, {kUl, kOl})) popTo(top(kLi));
    if ((id == kDd || id == kDt) && (inScope(kDd) || inScope(kDt))) popTo(topOf({kDd, kDt}));
    if ((name == "a" || name == "nobr" || id == kButton) && inScope(id)) popTo(top(id));
    if ((name == "option" || name == "optgroup") && currentIs("option")) popTo(static_cast<long>(m_stack.size()) - 1);
    if (OneOf(name, {"rb", "rp", "rt", "rtc"}) && !m_stack.empty() && OneOf(nameOf(m_stack.back().id), {"rb", "rp", "rt", "rtc"}))
      popTo(static_cast<long>(m_stack.size()) - 1);
    if (id == kSelect && top(kSelect) >= 0) {
      popTo(top(kSelect));  // a SELECT in a SELECT ends the first
      return;
    }
    if (id == kTable && currentIs("table")) popTo(top(kTable));
    // Table parts go into the nearest table or part that can hold them, else nowhere.
    if (id == kTr || name == "td" || name == "th" || id == kTbody || id == kThead || id == kTfoot ||
        name == "caption" || name == "colgroup") {
      long holder = id == kTr                      ? topOf({kTable, kTbody, kThead, kTfoot})
                    : name == "td" || name == "th" ? topOf({kTable, kTbody, kThead, kTfoot, kTr})
                                                   : top(kTable);
      if (holder < 0 || holder < top(kTemplate)) return;
      popTo(holder + 1);
    }
    if (kind.formatting) {
      // A new A or NOBR ends the one waiting, in the list too.
      if (name == "a" || name == "nobr")
        for (auto it = m_formatting.rbegin(); it != m_formatting.rend() && it->nameId != kNoId; ++it)
          if (it->nameId == id) {
            m_formatting.erase(std::next(it).base());
            break;
          }
      openFormatting(tag, id, end);
      return;
    }
    open(name, id, false, end);
  }

  void open(std::string_view name, unsigned id, bool foreign, size_t end) {
    if (m_stack.size() >= m_depth) {
      m_edits.push_back({end, end, "</" + std::string(name) + ">"});
      return;
    }
    push(id, foreign);
  }

  // A formatting element past the depth bound gets its end tag at once, as deep elements do:
  // it formats nothing and is never opened again.
  void openFormatting(const Tag& tag, unsigned nameId, size_t end) {
    const std::string_view attributes =
        tag.attributes ? std::string_view(m_html).substr(tag.attributesFrom, tag.attributesTo - tag.attributesFrom)
                       : std::string_view();
    // The parser keeps at most three equal entries after the last marker: the earliest goes.
    size_t equal = 0;
    auto earliest = m_formatting.end();
    for (auto it = m_formatting.end(); it != m_formatting.begin();) {
      --it;
      if (it->nameId == kNoId) break;
      if (it->nameId == nameId && it->attributes == attributes) ++equal, earliest = it;
    }
    if (equal >= 3) m_formatting.erase(earliest);
    if (m_stack.size() >= m_depth) {
      m_edits.push_back({end, end, "</" + std::string(tag.name) + ">"});
      return;
    }
    const uint64_t id = ++m_formattingIds;
    m_formatting.push_back({nameId, attributes, id, true});
    push(nameId, false, id);
  }

  // Text and most start tags (the one at `at`) open again, inside the current element, the
  // waiting formatting elements that closed with their parent: the depth they add counts as
  // the page's own. Past kMaxFormattingElements waiting, the latest ones get an end tag first,
  // which takes an element no longer open out of the parser's list.
  void reopenFormatting(size_t at) {
    if (m_formatting.empty() || m_formatting.back().nameId == kNoId || m_formatting.back().open) return;
    if (foreignContext()) return;
    auto it = m_formatting.end();
    while (it != m_formatting.begin() && (it - 1)->nameId != kNoId && !(it - 1)->open) --it;
    size_t waiting = static_cast<size_t>(m_formatting.end() - it);
    if (waiting > kMaxFormattingElements) {
      std::string ends;
      for (; waiting > kMaxFormattingElements; --waiting) {
        ends += "</" + std::string(nameOf(m_formatting.back().nameId)) + ">";
        m_formatting.pop_back();
      }
      m_edits.push_back({at, at, std::move(ends)});
      it = m_formatting.end() - static_cast<std::ptrdiff_t>(waiting);
    }
    for (; it != m_formatting.end(); ++it) {
      it->open = true;
      push(it->nameId, false, it->id);
    }
  }

  // The tag's attributes go aside, as tags of at most kMaxParsedAttributes attributes each
  // for the parser to read; a marker naming them takes their place.
  void takeAttributes(const Tag& tag) {
    m_edits.push_back({tag.attributesFrom, tag.attributesTo,
                       std::string(kTakenAttributesName) + "=" + std::to_string(m_taken.size()) + " "});
    std::string parts;
    for (size_t k = 0; k < m_attributeStarts.size(); k += kMaxParsedAttributes) {
      size_t from = m_attributeStarts[k];
      size_t to = k + kMaxParsedAttributes < m_attributeStarts.size() ? m_attributeStarts[k + kMaxParsedAttributes]
                                                                      : tag.attributesTo;
      parts += "<x ";
      parts.append(m_html, from, to - from);
      parts += "></x>";
    }
    m_taken.push_back(std::move(parts));
  }

  void endTag(std::string_view name, unsigned id) {
    if (OneOf(name, {"html", "body", "head", "br", "frameset"})) return;
    if (foreignContext() && top(id) >= 0 && m_stack[static_cast<size_t>(top(id))].foreign) {
      popTo(top(id));
      return;
    }
    if (kindOf(id).formatting) {
      // The latest entry of that name since the last marker: one no longer open only leaves
      // the list; an open one closes with what is above it.
      for (auto it = m_formatting.rbegin(); it != m_formatting.rend() && it->nameId != kNoId; ++it) {
        if (it->nameId != id) continue;
        const bool wasOpen = it->open;
        const uint64_t id = it->id;
        m_formatting.erase(std::next(it).base());
        if (wasOpen)
          for (size_t k = m_stack.size(); k-- > 0;)
            if (m_stack[k].formatting == id) {
              m_stack[k].formatting = 0;
              popTo(static_cast<long>(k));
              break;
            }
        return;
      }
    }
    if (id == kP || id == kButton) {
      if (id == kP ? inScope(kP, {kButton}) : inScope(kButton)) popTo(top(id));
    } else if (id == kLi) {
      if (inScope(kLi, {kUl, kOl})) popTo(top(kLi));
    } else if (IsHeading(name)) {
      long heading = topOf({kH1, kH2, kH3, kH4, kH5, kH6});
      long boundary = m_boundaries.empty() ? -1 : static_cast<long>(m_boundaries.back());
      if (heading >= 0 && heading > boundary) popTo(heading);
    } else if (OneOf(name, {"table", "tbody", "thead", "tfoot", "tr", "td", "th", "caption", "colgroup"})) {
      if (inTableScope(id)) popTo(top(id));
    } else if (inScope(id)) {
      popTo(top(id));
    }
  }

  const std::string& m_html;
  const size_t m_depth;
  std::vector<Open> m_stack;
  const NameTable& m_known = KnownNames();
  std::optional<NameTable> m_others;  // the names met that the process's table does not hold
  std::string m_lowered;  // the last name read that was not in lower case
  // By name number (as far as the names opened reach): the place of the nearest open element
  // of that name, -1 for none; the others of that name follow from Open::below.
  std::vector<long> m_tops;
  std::vector<size_t> m_boundaries;  // places of the open scope boundaries
  std::vector<size_t> m_attributeStarts;  // of the last tag read
  std::vector<Edit> m_edits;
  std::vector<std::string> m_taken;
  std::vector<Formatting> m_formatting;  // the parser's list of active formatting elements
  uint64_t m_formattingIds = 0;
};

}  // namespace

// Twice the cut, so that a close misjudged by this pass's simpler reading of the page
// still falls where the cut leaves no element its content.
int PrepassNestingDepth() { return 2 * kMaxNestingDepth; }

PrepassResult PrepareForParser(std::string& html, int depth) {
  PrepassResult result;
  Guard guard(html, depth);
  std::vector<Guard::Edit> edits = guard.run();
  if (edits.empty()) return result;
  result.takenAttributes = guard.takenAttributes();
  std::string out;
  out.reserve(html.size() + edits.size() * 8);
  size_t from = 0;
  for (const auto& e : edits) {
    out.append(html, from, e.from - from);
    out += e.text;
    from = e.to;
  }
  out.append(html, from, std::string::npos);
  html = std::move(out);
  result.changed = true;
  return result;
}

}  // namespace engine
