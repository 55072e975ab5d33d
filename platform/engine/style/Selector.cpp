/*
 * Reads the text of a CSS selector list into compounds of simple selectors and tells whether an
 * element matches them. Parse cuts the text at its outer commas; each piece runs through
 * ParseComplex and ParseCompound, which hand brackets and colons to ParseAttribute and
 * ParsePseudo, all moving one Reader along. The lists inside :is() and :not() come back to
 * ParseComplex one level deeper. Matching goes the other way: MatchFrom begins at the rightmost
 * compound and looks leftwards through parents and previous siblings, asking SimpleMatches at each
 * place. The changing state that outlives a call is the per-thread count of sibling positions,
 * which holds only while the document's version stands.
 */
#include "platform/engine/style/Selector.h"

#include <algorithm>
#include <unordered_map>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"

namespace engine {

namespace {

using Kind = SimpleSelector::Kind;
using Pseudo = SimpleSelector::Pseudo;
using Combinator = CompoundSelector::Combinator;

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
// The backslash counts because an escape may begin a name. Units from 0x80 up include both halves
// of a surrogate pair, so characters beyond U+FFFF pass through as two units.
bool IsNameStart(char16_t c) { return CharIsAlpha(c) || c == u'_' || c >= 0x80 || c == u'\\'; }
bool IsNameChar(char16_t c) { return IsNameStart(c) || CharIsDigit(c) || c == u'-'; }

// A cursor over text it does not own, so the text must outlive it. The parsers also move i
// themselves; peek gives 0 past the end, which lets them compare characters without a bounds check
// first.
class Reader {
 public:
  explicit Reader(std::u16string_view t) : t(t) {}
  bool atEnd() const { return i >= t.size(); }
  char16_t peek(size_t k = 0) const { return i + k < t.size() ? t[i + k] : 0; }
  bool skipSpace() {
    size_t from = i;
    while (!atEnd() && IsSpace(t[i])) ++i;
    return i > from;
  }

  // An identifier with escapes resolved; empty when none starts here.
  std::u16string ident() {
    std::u16string out;
    size_t start = i;
    // Up to two hyphens are taken before the test for a name start: "-moz" and "--x" are names,
    // while "-5" or a lone "-" puts the position back where it was, so the caller can try another
    // reading.
    if (peek() == u'-') {
      out.push_back(u'-');
      ++i;
      if (peek() == u'-') {
        out.push_back(u'-');
        ++i;
      }
    }
    if (atEnd() || !IsNameStart(peek())) {
      i = start;
      return {};
    }
    while (!atEnd() && IsNameChar(peek())) {
      if (peek() == u'\\') {
        ++i;
        if (atEnd()) break;
        // A hexadecimal escape of up to six digits, then an optional space.
        size_t n = 0;
        char32_t code = 0;
        while (n < 6 && !atEnd() && std::u16string_view(u"0123456789abcdefABCDEF").find(peek()) != std::u16string_view::npos) {
          char16_t h = peek();
          code = code * 16 + static_cast<char32_t>(CharIsDigit(h) ? h - u'0' : (CharToLower16(h) - u'a' + 10));
          ++i;
          ++n;
        }
        if (n > 0) {
          // The space closes the escape and belongs to it: "\41 b" reads as "Ab", while "\41b" is
          // the single character U+041B.
          if (!atEnd() && IsSpace(peek())) ++i;
          // Zero and values past the end of Unicode, which six digits can reach, become the
          // replacement character.
          if (code == 0 || code > 0x10FFFF) code = 0xFFFD;
          if (code > 0xFFFF) {
            // Split into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give
            // 0xD83D and whose lower ten bits 0x200 give 0xDE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
          } else {
            out.push_back(static_cast<char16_t>(code));
          }
        } else {
          // Any other escaped character is taken literally, so ".a\.b" asks for the class "a.b".
          out.push_back(t[i++]);
        }
        continue;
      }
      out.push_back(t[i++]);
    }
    return out;
  }

  // A quoted string's content; nullopt when unclosed.
  std::optional<std::u16string> string() {
    // The position must be on the opening quote, which also decides what closes the string: the
    // other kind of quote is plain content.
    char16_t quote = peek();
    ++i;
    std::u16string out;
    while (!atEnd()) {
      char16_t c = t[i++];
      if (c == quote) return out;
      // The character after a backslash is taken without the quote test, so an escaped quote does
      // not end the string.
      if (c == u'\\' && !atEnd()) c = t[i++];
      out.push_back(c);
    }
    return std::nullopt;
  }

  std::u16string_view t;
  size_t i = 0;
};

// Reads the argument of :nth-child() and kin as a step a and an offset b. Spaces go and case is
// folded first: "2N + 1" gives a=2, b=1, "-n+3" gives a=-1, b=3, and a plain "5" gives a=0, b=5.
// On false, a may already have been changed.
bool ParseNth(std::u16string_view text, int& a, int& b) {
  std::u16string s;
  for (char16_t c : text)
    if (!IsSpace(c)) s.push_back(CharToLower16(c));
  if (s == u"odd") {
    a = 2, b = 1;
    return true;
  }
  if (s == u"even") {
    a = 2, b = 0;
    return true;
  }
  auto readInt = [](std::u16string_view v, int& out) {
    if (v.empty()) return false;
    size_t k = 0;
    bool neg = false;
    if (v[0] == u'+' || v[0] == u'-') neg = v[k++] == u'-';
    // A sign without digits is no number.
    if (k >= v.size()) return false;
    long long n = 0;
    for (; k < v.size(); ++k) {
      if (!CharIsDigit(v[k])) return false;
      // Held at a thousand million, so that endless digits neither overflow here nor in the
      // subtraction NthMatches makes.
      n = std::min<long long>(n * 10 + (v[k] - u'0'), 1000000000);
    }
    out = static_cast<int>(neg ? -n : n);
    return true;
  };
  size_t n = s.find(u'n');
  if (n == std::u16string::npos) {
    a = 0;
    return readInt(s, b);
  }
  std::u16string_view before = std::u16string_view(s).substr(0, n);
  // A missing number before the n means one: "n" and "+n" step by 1, "-n" by -1.
  if (before.empty() || before == u"+") a = 1;
  else if (before == u"-") a = -1;
  else if (!readInt(before, a)) return false;
  std::u16string_view after = std::u16string_view(s).substr(n + 1);
  if (after.empty()) {
    b = 0;
    return true;
  }
  // What follows the n must carry its sign, so "2n1" is refused.
  if (after[0] != u'+' && after[0] != u'-') return false;
  return readInt(after, b);
}

bool ParseCompound(Reader& r, std::vector<SimpleSelector>& out, bool& pseudoElement, int depth, bool inNegation);
bool ParseComplex(std::u16string_view text, ComplexSelector& out, int depth);
std::vector<std::u16string_view> SplitList(std::u16string_view text);

// How deep :is() and :not() may nest: deeper selectors are taken as unreadable, so that
// neither reading nor matching them costs the machine stack the page decides.
constexpr int kMaxNesting = 16;

// Starts on the colon and adds one simple selector to out when it succeeds. On false the position
// stays wherever reading stopped, so the caller has to give up the compound rather than carry on
// from there.
bool ParsePseudo(Reader& r, std::vector<SimpleSelector>& out, bool& pseudoElement, int depth, bool inNegation) {
  ++r.i;  // ':'
  bool doubleColon = r.peek() == u':';
  if (doubleColon) ++r.i;
  std::u16string name = Lower(r.ident());
  if (name.empty()) return false;
  SimpleSelector s;
  s.name = name;
  std::u16string argument;
  bool function = r.peek() == u'(';
  if (function) {
    ++r.i;
    // Counts parentheses to find the one that closes the argument: ":not(:is(a, b))" yields
    // ":is(a, b)". Quoted strings are stepped over whole, since a parenthesis inside an attribute
    // value must not count.
    int level = 1;
    size_t start = r.i;
    while (!r.atEnd() && level > 0) {
      char16_t c = r.peek();
      if (c == u'"' || c == u'\'') {
        if (!r.string()) return false;
        continue;
      }
      if (c == u'(') ++level;
      if (c == u')') --level;
      ++r.i;
    }
    if (level != 0) return false;
    argument = std::u16string(r.t.substr(start, r.i - 1 - start));
  }
  static const std::u16string_view kElements[] = {u"first-line", u"first-letter", u"before", u"after", u"selection"};
  // The search leaves out the last entry: the first four names are pseudo-elements even after a
  // single colon, "selection" just after two. After two colons any name is taken as a
  // pseudo-element.
  bool isElement = doubleColon || std::find(std::begin(kElements), std::end(kElements) - 1, name) != std::end(kElements) - 1;
  if (isElement) {
    s.kind = Kind::PseudoElement;
    pseudoElement = true;
    out.push_back(std::move(s));
    return true;
  }
  s.kind = Kind::PseudoClass;
  struct Entry {
    std::u16string_view name;
    Pseudo pseudo;
    bool function;
  };
  static const Entry kClasses[] = {
      {u"root", Pseudo::Root, false},          {u"first-child", Pseudo::FirstChild, false},
      {u"last-child", Pseudo::LastChild, false}, {u"only-child", Pseudo::OnlyChild, false},
      {u"first-of-type", Pseudo::FirstOfType, false}, {u"last-of-type", Pseudo::LastOfType, false},
      {u"only-of-type", Pseudo::OnlyOfType, false}, {u"nth-child", Pseudo::NthChild, true},
      {u"nth-last-child", Pseudo::NthLastChild, true}, {u"nth-of-type", Pseudo::NthOfType, true},
      {u"nth-last-of-type", Pseudo::NthLastOfType, true}, {u"empty", Pseudo::Empty, false},
      {u"not", Pseudo::Not, true},             {u"is", Pseudo::Is, true},
      {u"where", Pseudo::Where, true},         {u"-webkit-any", Pseudo::Is, true},
      {u"link", Pseudo::Link, false},
      {u"lang", Pseudo::Lang, true},           {u"enabled", Pseudo::Enabled, false},
      {u"disabled", Pseudo::Disabled, false},  {u"checked", Pseudo::Checked, false},
  };
  // The selector stays readable, so a list with :hover in it keeps its other selectors. It also
  // means that :not(:hover) matches every element.
  s.pseudo = Pseudo::Never;  // dynamic and unknown states never hold
  for (const auto& e : kClasses) {
    if (e.name != name) continue;
    // A known name must be written in its own form: ":first-child(2)" and a bare ":not" are
    // unreadable, whereas an unknown name passes with or without an argument.
    if (e.function != function) return false;
    s.pseudo = e.pseudo;
  }
  switch (s.pseudo) {
    case Pseudo::NthChild:
    case Pseudo::NthLastChild:
    case Pseudo::NthOfType:
    case Pseudo::NthLastOfType:
      if (!ParseNth(argument, s.a, s.b)) return false;
      break;
    case Pseudo::Not: {
      if (inNegation || depth >= kMaxNesting) return false;  // no :not inside :not
      Reader inner(argument);
      inner.skipSpace();
      bool innerPseudoElement = false;
      // The common case, one compound as in :not(.a:first-child), goes into negation and leaves
      // anyOf unset; matching and specificity tell the two forms apart by that. With "a, b" the
      // reading stops at the comma, the end test fails and the list form below takes over.
      if (ParseCompound(inner, s.negation, innerPseudoElement, depth + 1, true) && !innerPseudoElement &&
          (inner.skipSpace(), inner.atEnd()))
        break;
      // A list of selectors, compound or complex: every one must be readable, none may hold
      // a :not of its own, and the element matches none of them.
      s.negation.clear();
      // A failed try above can leave simple selectors behind, which is why negation is emptied
      // before the list is built.
      auto list = std::make_shared<std::vector<ComplexSelector>>();
      for (std::u16string_view text : SplitList(argument)) {
        ComplexSelector complex;
        if (!ParseComplex(text, complex, depth + 1) || complex.pseudoElement) return false;
        for (const CompoundSelector& compound : complex.compounds)
          for (const SimpleSelector& simple : compound.simples)
            if (simple.kind == Kind::PseudoClass && simple.pseudo == Pseudo::Not) return false;
        list->push_back(std::move(complex));
      }
      if (list->empty()) return false;
      s.anyOf = std::move(list);
      break;
    }
    case Pseudo::Is:
    case Pseudo::Where: {
      if (depth >= kMaxNesting) return false;
      // A forgiving list: a selector that cannot be read is left out, the rest kept.
      auto list = std::make_shared<std::vector<ComplexSelector>>();
      for (std::u16string_view text : SplitList(argument)) {
        ComplexSelector complex;
        if (ParseComplex(text, complex, depth + 1) && !complex.pseudoElement) list->push_back(std::move(complex));
      }
      // Set even when nothing readable was left, as with ":is()", because matching and specificity
      // go through the pointer untested. An empty list matches no element.
      s.anyOf = std::move(list);
      break;
    }
    case Pseudo::Lang: {
      Reader inner(argument);
      inner.skipSpace();
      // Lower-cased here because matching lower-cases the attribute's value too. One identifier is
      // taken: "en, fr" leaves text over and is refused.
      s.value = Lower(inner.ident());
      inner.skipSpace();
      if (s.value.empty() || !inner.atEnd()) return false;
      break;
    }
    default:
      break;
  }
  out.push_back(std::move(s));
  return true;
}

// Starts on the opening bracket and ends after the closing one. A namespace may be given as
// "*|name", "|name" or "ns|name"; the middle form sets hasNamespace and leaves nameSpace empty.
bool ParseAttribute(Reader& r, std::vector<SimpleSelector>& out) {
  ++r.i;  // '['
  r.skipSpace();
  SimpleSelector s;
  s.kind = Kind::Attribute;
  std::u16string first;
  if (r.peek() == u'*' && r.peek(1) == u'|') {
    r.i += 2;
    s.hasNamespace = true;
    s.nameSpace = u"*";
  } else if (r.peek() == u'|') {
    ++r.i;
    s.hasNamespace = true;
  } else {
    first = r.ident();
    if (first.empty()) return false;
    // The bar is a prefix unless an equals sign follows: "[lang|=en]" must reach the operators
    // below with "lang" still as the name.
    if (r.peek() == u'|' && r.peek(1) != u'=') {
      ++r.i;
      s.hasNamespace = true;
      s.nameSpace = first;
      first.clear();
    }
  }
  // Empty here means that a prefix was read, so the attribute's own name is still to come.
  if (first.empty()) first = r.ident();
  if (first.empty()) return false;
  s.name = Lower(first);
  r.skipSpace();
  char16_t c = r.peek();
  if (c == u']') {
    ++r.i;
    out.push_back(std::move(s));
    return true;
  }
  if (c == u'=') {
    s.op = SimpleSelector::AttrOp::Equals;
    ++r.i;
  } else if (r.peek(1) == u'=') {
    switch (c) {
      case u'~': s.op = SimpleSelector::AttrOp::Includes; break;
      case u'|': s.op = SimpleSelector::AttrOp::DashMatch; break;
      case u'^': s.op = SimpleSelector::AttrOp::Prefix; break;
      case u'$': s.op = SimpleSelector::AttrOp::Suffix; break;
      case u'*': s.op = SimpleSelector::AttrOp::Substring; break;
      default: return false;
    }
    r.i += 2;
  } else {
    return false;
  }
  r.skipSpace();
  if (r.peek() == u'"' || r.peek() == u'\'') {
    auto v = r.string();
    if (!v) return false;
    s.value = *v;
  } else {
    // An identifier is tried first because it resolves escapes. For "100" it gives nothing and
    // puts the position back, so the plain reading below starts at the same character.
    s.value = r.ident();
    if (s.value.empty()) {
      // Unquoted numbers and the like are accepted as they stand, as engines did.
      size_t start = r.i;
      while (!r.atEnd() && !IsSpace(r.peek()) && r.peek() != u']') ++r.i;
      s.value = std::u16string(r.t.substr(start, r.i - start));
      if (s.value.empty()) return false;
    }
  }
  r.skipSpace();
  // Nothing but spaces may stand between the value and the bracket: "[a=b c]" is unreadable.
  if (r.peek() != u']') return false;
  ++r.i;
  out.push_back(std::move(s));
  return true;
}

// Takes simple selectors for as long as they follow one another without a gap and stops at the
// first character that begins none, leaving the caller to judge it. On failure, out may hold what
// was read before.
bool ParseCompound(Reader& r, std::vector<SimpleSelector>& out, bool& pseudoElement, int depth, bool inNegation) {
  size_t before = out.size();
  // Type or universal selector, with an optional namespace prefix.
  {
    SimpleSelector s;
    size_t start = r.i;
    std::u16string first;
    bool star = false;
    if (r.peek() == u'*') {
      star = true;
      ++r.i;
    } else if (r.peek() != u'|') {
      first = r.ident();
    }
    bool any = star || !first.empty();
    // What was read turns out to be a prefix, so it moves to nameSpace and the name is read after
    // the bar: "svg|rect" becomes nameSpace "svg" and name "rect". The bar must have a name or a
    // star behind it.
    if (r.peek() == u'|' && r.peek(1) != u'=') {
      ++r.i;
      s.hasNamespace = true;
      s.nameSpace = star ? u"*" : first;
      star = false;
      first.clear();
      if (r.peek() == u'*') {
        star = true;
        ++r.i;
      } else {
        first = r.ident();
        if (first.empty()) return false;
      }
      any = true;
    }
    if (any) {
      s.kind = star ? Kind::Universal : Kind::Type;
      s.name = Lower(first);
      out.push_back(std::move(s));
    } else {
      r.i = start;
    }
  }
  while (!r.atEnd()) {
    char16_t c = r.peek();
    if (c == u'#' || c == u'.') {
      ++r.i;
      SimpleSelector s;
      s.kind = c == u'#' ? Kind::Id : Kind::Class;
      // Case is kept, unlike for types and attribute names, since ids and classes are compared
      // exactly.
      s.name = r.ident();
      if (s.name.empty()) {
        // Ids may start with a digit when escaped or written so in the page.
        size_t start = r.i;
        while (!r.atEnd() && IsNameChar(r.peek())) ++r.i;
        s.name = std::u16string(r.t.substr(start, r.i - start));
        if (s.name.empty()) return false;
      }
      out.push_back(std::move(s));
    } else if (c == u'[') {
      if (!ParseAttribute(r, out)) return false;
    } else if (c == u':') {
      if (!ParsePseudo(r, out, pseudoElement, depth, inNegation)) return false;
    } else {
      break;
    }
  }
  // Having read nothing is a failure, which is how ParseComplex refuses empty text, a leading
  // combinator as in "> a" and a trailing one as in "a >".
  return out.size() > before;
}

bool ParseComplex(std::u16string_view text, ComplexSelector& out, int depth) {
  Reader r(text);
  r.skipSpace();
  Combinator pending = Combinator::None;
  while (true) {
    CompoundSelector compound;
    // A combinator is stored with the compound on its right: "ul > li a" gives ul with None, li
    // with Child and a with Descendant. MatchFrom relies on this when it moves leftwards.
    compound.toLeft = pending;
    if (!ParseCompound(r, compound.simples, out.pseudoElement, depth, false)) return false;
    // Nothing may follow a pseudo-element in the same complex selector.
    if (out.pseudoElement && compound.simples.back().kind != Kind::PseudoElement) return false;
    out.compounds.push_back(std::move(compound));
    // A space is noted but not yet taken as a combinator: before ">" it is mere padding, and at
    // the end of the text it means nothing.
    bool space = r.skipSpace();
    if (r.atEnd()) break;
    if (out.pseudoElement) return false;
    char16_t c = r.peek();
    if (c == u'>' || c == u'+' || c == u'~') {
      pending = c == u'>' ? Combinator::Child : c == u'+' ? Combinator::NextSibling : Combinator::FollowingSibling;
      ++r.i;
      r.skipSpace();
    } else if (space) {
      pending = Combinator::Descendant;
    } else {
      return false;
    }
  }
  Specificity& sp = out.specificity;
  // Adds one simple selector to the total; it receives itself as an argument because a lambda
  // cannot call itself by name. "ul#nav li.on:not(.x)" adds one id, two classes and two types: the
  // :not adds nothing of its own, just what it holds.
  auto count = [&](const SimpleSelector& s, auto& self) -> void {
    switch (s.kind) {
      case Kind::Id: ++sp.a; break;
      case Kind::Class:
      case Kind::Attribute: ++sp.b; break;
      case Kind::PseudoClass:
        if (s.pseudo == Pseudo::Not && !s.anyOf) {
          for (const auto& n : s.negation) self(n, self);
        } else if (s.pseudo == Pseudo::Is || s.pseudo == Pseudo::Not) {
          // :is() and a list in :not() count as their most specific selector, :where() as nothing.
          Specificity most;
          // Each inner selector had its specificity worked out by its own ParseComplex call, so no
          // descent is needed here.
          for (const ComplexSelector& c : *s.anyOf)
            if (c.specificity.packed() > most.packed()) most = c.specificity;
          sp.a += most.a, sp.b += most.b, sp.c += most.c;
        } else if (s.pseudo != Pseudo::Where) {
          // The remaining pseudo-classes weigh as much as a class, those that never hold included.
          ++sp.b;
        }
        break;
      case Kind::Type:
      case Kind::PseudoElement: ++sp.c; break;
      case Kind::Universal: break;
    }
  };
  for (const auto& c : out.compounds)
    for (const auto& s : c.simples) count(s, count);
  return true;
}

// The elements a selector sees: no comments, text or documents.
const Element* ElementOf(const Node* n) { return n && n->kind() == NodeKind::Element ? static_cast<const Element*>(n) : nullptr; }
// Null for the root element, whose parent is the document; this ends the walks upwards.
const Element* ParentOf(const Element* e) { return ElementOf(e->parent()); }
// Steps over text and comments, so that "h1 + p" holds with white space between the two elements.
const Element* PreviousOf(const Element* e) {
  for (Node* n = e->previousSibling(); n; n = n->previousSibling())
    if (const Element* p = ElementOf(n)) return p;
  return nullptr;
}

// The positions of one parent's element children among their siblings, counted once for
// all of them: asking each child by walking its siblings made :nth-child and kin quadratic
// in the number of siblings. Kept for the last parent asked, while its document's version
// (which every change of a child list moves, and which no two documents share) stands.
// Each thread keeps its own.
struct SiblingPositions {
  const Node* parent = nullptr;
  const Document* document = nullptr;
  uint64_t version = 0;
  struct Entry {
    const Node* node = nullptr;
    int fromStart = 0, fromEnd = 0, ofTypeFromStart = 0, ofTypeFromEnd = 0;
  };
  std::vector<Entry> byChild;  // by index in the parent, elements only filled in

  // The first pass numbers elements from the start and finds the totals, the second derives the
  // positions from the end. Among p, div, p the last p is 3 of 3 and 2 of 2 of its type, so it
  // gets 3-3+1=1 and 2-2+1=1 from the end. SiblingIndex must fill in document and version
  // afterwards.
  void count(const Node* p) {
    parent = p;
    const auto& kids = p->children();
    // Discards the previous parent's entries. Slots of text and comments keep a null node, which
    // the second pass skips.
    byChild.assign(kids.size(), Entry{});
    std::unordered_map<std::u16string, int> ofType;
    int elements = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
      const Element* s = ElementOf(kids[i].p);
      if (!s) continue;
      byChild[i] = {s, ++elements, 0, ++ofType[TypeKey(s)], 0};
    }
    for (auto& entry : byChild) {
      if (!entry.node) continue;
      entry.fromEnd = elements - entry.fromStart + 1;
      const Element* s = static_cast<const Element*>(entry.node);
      entry.ofTypeFromEnd = ofType[TypeKey(s)] - entry.ofTypeFromStart + 1;
    }
  }
  // Elements that share a local name but not a scope are counted as different types.
  static std::u16string TypeKey(const Element* e) { return e->scope() + u':' + e->localName(); }
};

const Document* DocumentOf(const Node* n) {
  // The root's parent is the document, which therefore has to answer for itself.
  return n->kind() == NodeKind::Document ? static_cast<const Document*>(n) : n->ownerDocument();
}

// Position among siblings (1-based), counting from the start or the end, of all or of
// the same type.
int SiblingIndex(const Element* e, bool fromEnd, bool ofType) {
  const Node* parent = e->parent();
  // An element without a parent counts as an only child: first and last, of all and of its type.
  if (!parent) return 1;
  thread_local SiblingPositions positions;
  const Document* doc = DocumentOf(parent);
  const size_t at = e->indexInParent();
  // Equal pointers alone prove little, since a new node may take a freed one's address; the
  // version settles that. The bounds test must come before the entry is read.
  bool current = doc && positions.parent == parent && positions.document == doc && positions.version == doc->version() &&
                 at < positions.byChild.size() && positions.byChild[at].node == e;
  if (!current) {
    positions.count(parent);
    positions.document = doc;
    positions.version = doc ? doc->version() : 0;
    // Without a document nothing tells of changes: not kept.
    if (!doc) positions.parent = nullptr;
  }
  const SiblingPositions::Entry& entry = positions.byChild[at];
  if (ofType) return fromEnd ? entry.ofTypeFromEnd : entry.ofTypeFromStart;
  return fromEnd ? entry.fromEnd : entry.fromStart;
}

// Whether index equals a*k+b for some k from 0 up. With 2n+1, index 5 leaves 4, which divides to
// k=2. With -n+3, index 2 gives k=1, but index 5 gives k=-2 and fails. A zero step is dealt with
// first, as it would divide by zero.
bool NthMatches(int a, int b, int index) {
  if (a == 0) return index == b;
  int diff = index - b;
  return diff % a == 0 && diff / a >= 0;
}

bool AttributeMatches(const SimpleSelector& s, const Element* e) {
  // A named prefix matches no attribute; no prefix, an empty one and "*" all go on to the plain
  // name.
  if (s.hasNamespace && !s.nameSpace.empty() && s.nameSpace != u"*") return false;
  int i = e->findAttribute(s.name);
  if (i < 0) return false;
  const std::u16string& v = e->attributes()[static_cast<size_t>(i)].value;
  const std::u16string& want = s.value;
  switch (s.op) {
    case SimpleSelector::AttrOp::Exists: return true;
    case SimpleSelector::AttrOp::Equals: return v == want;
    case SimpleSelector::AttrOp::Includes: {
      // An empty text or one with white space in it can equal no single word of the value.
      if (want.empty() || want.find_first_of(u" \t\n\r\f") != std::u16string::npos) return false;
      size_t pos = 0;
      // Cuts the value at each white-space character. Two in a row yield an empty piece, which is
      // harmless because the wanted word is not empty.
      while (pos <= v.size()) {
        size_t end = v.find_first_of(u" \t\n\r\f", pos);
        if (end == std::u16string::npos) end = v.size();
        if (std::u16string_view(v).substr(pos, end - pos) == want) return true;
        pos = end + 1;
      }
      return false;
    }
    case SimpleSelector::AttrOp::DashMatch:
      // The wanted text alone or followed by a hyphen: "en" matches "en" and "en-GB" but not
      // "english".
      return v == want || (v.size() > want.size() && v.compare(0, want.size(), want) == 0 && v[want.size()] == u'-');
    // An empty text would be found in any value, so it is refused here and in the two cases below.
    case SimpleSelector::AttrOp::Prefix: return !want.empty() && v.compare(0, want.size(), want) == 0;
    case SimpleSelector::AttrOp::Suffix:
      return !want.empty() && v.size() >= want.size() && v.compare(v.size() - want.size(), want.size(), want) == 0;
    case SimpleSelector::AttrOp::Substring: return !want.empty() && v.find(want) != std::u16string::npos;
  }
  return false;
}

// Compares whole words of the attribute in place, so "on" does not match the class "button". Case
// counts.
bool HasClass(const Element* e, const std::u16string& name) {
  int i = e->findAttribute(u"class");
  if (i < 0) return false;
  const std::u16string& v = e->attributes()[static_cast<size_t>(i)].value;
  size_t pos = 0;
  while (pos < v.size()) {
    while (pos < v.size() && IsSpace(v[pos])) ++pos;
    size_t end = pos;
    while (end < v.size() && !IsSpace(v[end])) ++end;
    if (end > pos && std::u16string_view(v).substr(pos, end - pos) == name) return true;
    pos = end;
  }
  return false;
}

bool SimpleMatches(const SimpleSelector& s, const Element* e);

// An empty list would hold for any element; ParseCompound prevents this by failing when it has
// read nothing.
bool CompoundMatches(const std::vector<SimpleSelector>& simples, const Element* e) {
  for (const auto& s : simples)
    if (!SimpleMatches(s, e)) return false;
  return true;
}

bool NamespaceMatches(const SimpleSelector& s, const Element* e) {
  if (!s.hasNamespace || s.nameSpace == u"*") return true;
  if (s.nameSpace.empty()) return false;  // every element of a page has a namespace
  // The prefix is compared with the element's scope directly, ignoring case.
  return EqualNoCase(s.nameSpace, e->scope());
}

bool SimpleMatches(const SimpleSelector& s, const Element* e) {
  switch (s.kind) {
    case Kind::Universal: return NamespaceMatches(s, e);
    case Kind::Type: return EqualNoCase(s.name, e->localName()) && NamespaceMatches(s, e);
    case Kind::Id: {
      int i = e->findAttribute(u"id");
      return i >= 0 && e->attributes()[static_cast<size_t>(i)].value == s.name;
    }
    case Kind::Class: return HasClass(e, s.name);
    case Kind::Attribute: return AttributeMatches(s, e);
    case Kind::PseudoElement: return false;
    case Kind::PseudoClass: break;
  }
  switch (s.pseudo) {
    // An element at the top of a detached tree has no parent and so is not the root.
    case Pseudo::Root: return e->parent() && e->parent()->kind() == NodeKind::Document;
    case Pseudo::FirstChild: return SiblingIndex(e, false, false) == 1;
    case Pseudo::LastChild: return SiblingIndex(e, true, false) == 1;
    case Pseudo::OnlyChild: return SiblingIndex(e, false, false) == 1 && SiblingIndex(e, true, false) == 1;
    case Pseudo::FirstOfType: return SiblingIndex(e, false, true) == 1;
    case Pseudo::LastOfType: return SiblingIndex(e, true, true) == 1;
    case Pseudo::OnlyOfType: return SiblingIndex(e, false, true) == 1 && SiblingIndex(e, true, true) == 1;
    case Pseudo::NthChild: return NthMatches(s.a, s.b, SiblingIndex(e, false, false));
    case Pseudo::NthLastChild: return NthMatches(s.a, s.b, SiblingIndex(e, true, false));
    case Pseudo::NthOfType: return NthMatches(s.a, s.b, SiblingIndex(e, false, true));
    case Pseudo::NthLastOfType: return NthMatches(s.a, s.b, SiblingIndex(e, true, true));
    case Pseudo::Empty:
      // Comments and text nodes without characters do not count, but a single space does.
      for (const auto& c : e->children())
        if (c->kind() == NodeKind::Element || (c->kind() == NodeKind::Text && !c->data().empty())) return false;
      return true;
    case Pseudo::Not:
      // The list form holds when none of its selectors match; the compound form holds as soon as
      // one part of the compound fails.
      if (s.anyOf) {
        for (const ComplexSelector& c : *s.anyOf)
          if (Selector::Matches(c, e)) return false;
        return true;
      }
      return !CompoundMatches(s.negation, e);
    case Pseudo::Is:
    case Pseudo::Where:
      for (const ComplexSelector& c : *s.anyOf)
        if (Selector::Matches(c, e)) return true;
      return false;
    case Pseudo::Link: return (e->is(u"a") || e->is(u"area") || e->is(u"link")) && e->hasAttribute(u"href");
    case Pseudo::Lang:
      // The nearest element with a lang attribute decides, even when it does not match: inside
      // lang="fr" within lang="en", :lang(en) is false. An empty lang also ends the search.
      for (const Element* x = e; x; x = ParentOf(x)) {
        int i = x->findAttribute(u"lang");
        if (i < 0) continue;
        std::u16string v = Lower(x->attributes()[static_cast<size_t>(i)].value);
        return v == s.value || (v.size() > s.value.size() && v.compare(0, s.value.size(), s.value) == 0 &&
                                v[s.value.size()] == u'-');
      }
      return false;
    case Pseudo::Enabled:
    case Pseudo::Disabled: {
      bool formControl = e->is(u"input") || e->is(u"button") || e->is(u"select") || e->is(u"textarea") ||
                         e->is(u"option") || e->is(u"optgroup") || e->is(u"fieldset");
      // Other elements are neither enabled nor disabled, so a DIV fails both tests.
      if (!formControl) return false;
      return e->hasAttribute(u"disabled") == (s.pseudo == Pseudo::Disabled);
    }
    case Pseudo::Checked:
      return ((e->is(u"input") && e->hasAttribute(u"checked")) || (e->is(u"option") && e->hasAttribute(u"selected")));
    default: return false;
  }
}

// How a try of the compounds up to some index failed, so that the try of the compound
// to the right knows which other places are still worth trying. Without this, a chain of
// descendant combinators that cannot match would try every combination of ancestors:
// exponential in the length of the selector, the page deciding the base.
enum class Outcome {
  Matches,
  FailsHere,         // another element may still match
  FailsAllSiblings,  // no earlier sibling of this element can match either
  FailsCompletely    // no element above or before can match either
};

// Does compounds[0..index] match with compounds[index] at e? Walks with its own stack
// (one frame a compound), so neither the selector's length nor the page's depth costs
// machine stack.
bool MatchFrom(const std::vector<CompoundSelector>& compounds, size_t index, const Element* e) {
  // A compound that matched, the combinator to its left still looking for a place.
  struct Frame {
    size_t index;
    const Element* candidate;  // where compounds[index - 1] is tried now
  };
  std::vector<Frame> stack;
  std::optional<Outcome> outcome;  // empty while a try is due
  const Element* at = e;
  size_t want = index;
  // Each round either tries one compound or passes its outcome to the top frame. For "ul > li a"
  // on an A in LI in OL in LI in UL, the inner LI fits but its parent OL does not; the A's frame
  // then moves up past OL to the outer LI, whose parent UL completes the match.
  while (true) {
    if (!outcome) {
      // Try compounds[want] at `at`.
      const CompoundSelector& c = compounds[want];
      if (!CompoundMatches(c.simples, at)) {
        outcome = Outcome::FailsHere;
      } else if (want == 0 || c.toLeft == Combinator::None) {
        outcome = Outcome::Matches;
      } else {
        bool upwards = c.toLeft == Combinator::Child || c.toLeft == Combinator::Descendant;
        const Element* first = upwards ? ParentOf(at) : PreviousOf(at);
        if (!first) {
          // Without a parent there is nothing higher to try, and the siblings lack one too.
          // Without a previous sibling this is the first one, so no earlier one exists.
          outcome = upwards ? Outcome::FailsCompletely : Outcome::FailsAllSiblings;
        } else {
          stack.push_back({want, first});
          at = first;
          --want;
          continue;
        }
      }
    }
    // No compound to the right is waiting any more, so this outcome is that of the whole selector.
    if (stack.empty()) return *outcome == Outcome::Matches;
    // The outcome of the try at the top frame's candidate.
    Frame& f = stack.back();
    const Outcome r = *outcome;
    const Element* next = nullptr;
    switch (compounds[f.index].toLeft) {
      case Combinator::Child:
        // The parent failed: for every sibling of the element it is the same parent.
        if (r != Outcome::Matches && r != Outcome::FailsCompletely) outcome = Outcome::FailsAllSiblings;
        break;
      case Combinator::Descendant:
        // A complete failure ends the climb at once: higher ancestors would fail for the same
        // reason. This is what keeps long descendant chains from trying every combination.
        if (r == Outcome::Matches || r == Outcome::FailsCompletely) break;
        next = ParentOf(f.candidate);
        if (!next) outcome = Outcome::FailsCompletely;
        break;
      case Combinator::NextSibling:
        // There is just one place to try, so its outcome stands for this compound as well.
        break;
      case Combinator::FollowingSibling:
        // Another sibling is worth trying after a failure of that one place alone; a match or
        // either wider failure already settles the matter.
        if (r != Outcome::FailsHere) break;
        next = PreviousOf(f.candidate);
        if (!next) outcome = Outcome::FailsAllSiblings;
        break;
      case Combinator::None:
        break;
    }
    // The frame stays, and the same compound is tried again at the next place.
    if (next) {
      f.candidate = next;
      at = next;
      want = f.index - 1;
      outcome.reset();
      continue;
    }
    // The places for this compound are settled, so its outcome goes to the frame of the compound
    // on its right.
    stack.pop_back();
  }
}

// The selectors of a list: the text between commas outside strings, brackets and parentheses.
std::vector<std::u16string_view> SplitList(std::u16string_view text) {
  // The parts are views into the text and must not outlive it. There is at least one, and empty
  // ones are kept: "a,,b" gives three, the middle one unreadable to ParseComplex.
  std::vector<std::u16string_view> parts;
  size_t pos = 0;
  while (true) {
    size_t end = pos;
    int depth = 0;
    char16_t quote = 0;
    for (; end < text.size(); ++end) {
      char16_t c = text[end];
      if (quote) {
        // Stepping over an escaped character at the end of the text can carry the position one
        // past it, hence the min when the part is cut.
        if (c == u'\\') ++end;
        else if (c == quote) quote = 0;
        continue;
      }
      if (c == u'\\') {
        ++end;
        continue;
      }
      if (c == u'"' || c == u'\'') quote = c;
      else if (c == u'(' || c == u'[') ++depth;
      else if ((c == u')' || c == u']') && depth > 0) --depth;
      else if (c == u',' && depth == 0) break;
    }
    parts.push_back(text.substr(pos, std::min(end, text.size()) - pos));
    if (end >= text.size()) return parts;
    pos = end + 1;
  }
}

}  // namespace

std::optional<Selector> Selector::Parse(std::u16string_view text) {
  Selector sel;
  for (std::u16string_view part : SplitList(text)) {
    ComplexSelector complex;
    // One unreadable selector voids the whole list, unlike in :is(), where just that selector is
    // dropped. Empty text is unreadable as well.
    if (!ParseComplex(part, complex, 0)) return std::nullopt;
    sel.m_list.push_back(std::move(complex));
  }
  return sel;
}

bool Selector::Matches(const ComplexSelector& selector, const Element* element) {
  // A selector that ends in a pseudo-element speaks of a part of the element, so it does not match
  // the element itself. A null element is allowed and matches nothing.
  if (!element || element->kind() != NodeKind::Element || selector.compounds.empty() || selector.pseudoElement)
    return false;
  return MatchFrom(selector.compounds, selector.compounds.size() - 1, element);
}

bool Selector::matches(const Element* element) const {
  // The first match is enough; which selector it was is not reported.
  for (const auto& c : m_list)
    if (Matches(c, element)) return true;
  return false;
}

}  // namespace engine
