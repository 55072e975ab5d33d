/*
 * Turns the layout and colour attributes of legacy HTML into CSS value text, one element and one
 * style key at a time. PresentationalHint does the translation and returns an empty string where
 * an element gives no hint for a key. The other functions restate parts of it: which tags take
 * hints, which attributes they read, which keys can be answered and which ancestor values an
 * answer depends on. A change to a hint therefore has to be carried into each of those lists that
 * it touches. Nothing here holds state apart from constant tables and a key list built once.
 */
#include "platform/engine/style/PresentationalHints.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/StyleResolver.h"

namespace engine {

namespace {

// Only good for reading numbers: each UTF-16 unit outside ASCII becomes one '?', at which atoi
// stops.
std::string Utf16ToUtf8Lite(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

std::u16string Num(int n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// A non-negative integer attribute as legacy pages write it ("3", " 3px"); -1 for none.
int IntegerAttribute(const std::u16string& raw) {
  // A sign or a letter in front gives -1, so callers can tell "no number" from a written 0.
  std::u16string v = CssParser::NormaliseText(raw);
  if (v.empty() || v[0] < u'0' || v[0] > u'9') return -1;
  long n = 0;
  // The n < 100000 test stops the loop before the number can overflow: the largest value it can
  // leave is 999999, from 99999 and one more digit, and the return cuts that to 100000.
  for (size_t i = 0; i < v.size() && v[i] >= u'0' && v[i] <= u'9' && n < 100000; ++i) n = n * 10 + (v[i] - u'0');
  return static_cast<int>(std::min(n, 100000L));
}

// The search starts at the parent and takes the nearest body; null when the element has none above
// it.
Element* BodyAbove(const Element* e) {
  for (Node* p = e->parent(); p; p = p->parent())
    if (p->asElement() && p->asElement()->is(u"body")) return p->asElement();
  return nullptr;
}

}  // namespace

namespace {

// Whether the tag takes hints and the element has attributes they could come from.
bool TakesHints(const Element* e) {
  const std::u16string& tag = e->localName();
  bool cell = tag == u"td" || tag == u"th";
  // Hints come from the element's own attributes, except a cell's from its table's: the
  // common element without attributes is answered before the tests of every hint.
  if (!cell && e->attributes().empty()) return false;
  // The tags PresentationalHint below answers for.
  static const std::u16string_view kTags[] = {u"a",      u"body",   u"br",     u"canvas", u"caption", u"col",   u"div",
                                               u"embed",  u"font",   u"h1",     u"h2",      u"h3",    u"h4",
                                               u"h5",     u"h6",     u"hr",     u"iframe",  u"img",   u"input", u"object",
                                               u"p",      u"table",  u"td",     u"th",      u"tr"};
  // The binary search needs kTags in ascending order; a tag put in the wrong place could be
  // missed, and its hints would silently vanish.
  return std::binary_search(std::begin(kTags), std::end(kTags), std::u16string_view(tag));
}

}  // namespace

// A quick test that may say true for an element that ends up with no hint, for instance one whose
// align value is unknown. A cell is let through even without attributes of its own, because its
// table's border and cellpadding reach it.
bool MayHavePresentationalHints(const Element* e) {
  if (!TakesHints(e)) return false;
  if (e->localName() == u"td" || e->localName() == u"th") return true;
  // Nor the element whose attributes are all ones no hint reads (class, id, style, ...).
  for (const Attribute& a : e->attributes())
    if (IsLowerAscii(a.name) ? HintReadsAttribute(a.name) : HintReadsAttribute(Lower(a.name))) return true;
  return false;
}

bool HintReadsAttribute(std::u16string_view name) {
  // Every attribute PresentationalHint below reads, sorted; keep the two together.
  static constexpr std::u16string_view kRead[] = {
      u"align",  u"background", u"bgcolor", u"border", u"cellpadding", u"cellspacing", u"clear", u"color",
      u"face",   u"height",     u"href",    u"hspace", u"link",        u"noshade",     u"nowrap",
      u"size",   u"text",       u"type",    u"valign",  u"vspace", u"width"};
  // The name has to be in lower case already, as the caller above makes sure; the comparison is
  // exact.
  return std::binary_search(std::begin(kRead), std::end(kRead), name);
}

// Gathers the ancestor attributes that PresentationalHint reads for this element, in a fixed
// order. A cell in a table with border="1" and no cellpadding gives "=1", a separator, "-", a
// separator; an element that depends on no ancestor gives an empty string.
std::u16string HintAncestorValues(const Element* e) {
  auto add = [](std::u16string& out, const Element* from, const char16_t* name) {
    const int i = from->findAttribute(name);
    // Absent ("-") and present but empty ("=") must stay distinct: a table with an empty border
    // attribute still draws a one-pixel border, one without the attribute draws none.
    out += i < 0 ? u"-" : u"=" + from->attributes()[static_cast<size_t>(i)].value;
    out += u'\x1f';
  };
  const std::u16string& tag = e->localName();
  std::u16string out;
  if (tag == u"td" || tag == u"th") {
    // Only the nearest table counts, as in PresentationalHint, so a nested table shields its cells
    // from the outer one.
    for (Node* p = e->parent(); p; p = p->parent())
      if (p->asElement() && p->asElement()->is(u"table")) {
        add(out, p->asElement(), u"border");
        add(out, p->asElement(), u"cellpadding");
        break;
      }
  } else if (tag == u"a") {
    if (Element* body = BodyAbove(e)) add(out, body, u"link");
  }
  return out;
}

const std::vector<std::u16string>& PresentationalHintKeys() {
  // Made on first use, then only read (the thread that styles pages).
  static const std::vector<std::u16string> keys = [] {
    const StyleKeys& k = StyleKeys::Get();
    std::vector<std::u16string> v = {k.width,           k.height,   k.textAlign,  k.floating,   k.verticalAlign,
                                     k.backgroundColor, k.backgroundImage, k.color, k.fontFamily, k.fontSize,
                                     k.whiteSpace,      k.borderSpacing,   k.clear};
    // Adds five keys for each of the four sides, 20 on top of the 13 above.
    for (int i = 0; i < 4; ++i)
      for (const StyleKey* side : {k.margin, k.padding, k.borderWidth, k.borderStyle, k.borderColor})
        v.push_back(side[i]);
    return v;
  }();
  return keys;
}

// The tests run from top to bottom and the first one to return decides. Some return whatever the
// attribute holds, even an empty string; others fall through on a value they don't know, and end
// at the empty result at the bottom. Colours and font names are passed on as written, without
// being checked here.
std::u16string PresentationalHint(Element* e, std::u16string_view key) {
  const StyleKeys& k = StyleKeys::Get();
  auto attr = [&](const char16_t* name) { return e->attribute(name); };
  // HTML's rules for dimension values: the leading number, a percentage when '%' follows it,
  // else pixels whatever follows ("22px", "150 px").
  auto lengthAttr = [&](const char16_t* name) -> std::u16string {
    std::u16string v = CssParser::NormaliseText(attr(name));
    size_t end = 0;
    while (end < v.size() && v[end] >= u'0' && v[end] <= u'9') ++end;
    // The value must begin with a digit, so "-5" and ".5" give no hint. "12.5%" gives "12.5%",
    // while "12." gives "12px" because the point needs a digit after it.
    if (end == 0) return {};
    if (end + 1 < v.size() && v[end] == u'.' && v[end + 1] >= u'0' && v[end + 1] <= u'9') {
      ++end;
      while (end < v.size() && v[end] >= u'0' && v[end] <= u'9') ++end;
    }
    const std::u16string number = v.substr(0, end);
    return number + (end < v.size() && v[end] == u'%' ? u"%" : u"px");
  };
  const std::u16string& tag = e->localName();
  bool cell = tag == u"td" || tag == u"th";
  if (!TakesHints(e)) return {};
  // An image button is sized by its width and height as a picture is.
  const bool picture = tag == u"img" || (tag == u"input" && Lower(CssParser::NormaliseText(attr(u"type"))) == u"image");
  if (key == k.width && (picture || tag == u"table" || cell || tag == u"col" || tag == u"hr" ||
                         tag == u"iframe" || tag == u"object" || tag == u"embed" || tag == u"canvas"))
    return lengthAttr(u"width");
  if (key == k.height && (picture || tag == u"table" || cell || tag == u"tr" || tag == u"iframe" ||
                          tag == u"object" || tag == u"embed" || tag == u"canvas"))
    return lengthAttr(u"height");
  if (key == k.textAlign && (cell || tag == u"tr" || tag == u"p" || tag == u"div" || tag == u"caption" ||
                             (tag.size() == 2 && tag[0] == u'h' && tag[1] >= u'1' && tag[1] <= u'6'))) {
    std::u16string a = Lower(CssParser::NormaliseText(attr(u"align")));
    if (a == u"left" || a == u"right" || a == u"center" || a == u"justify") return a;
    if (a == u"middle") return u"center";
  }
  // For a picture, align serves two properties: left and right make it float here, the other
  // values set its vertical alignment further down.
  if (key == k.floating && (tag == u"img" || tag == u"table")) {
    std::u16string a = Lower(CssParser::NormaliseText(attr(u"align")));
    if (a == u"left" || a == u"right") return a;
  }
  // Centring a table takes both side margins as auto; its align never becomes text-align, which
  // would move the text inside.
  if ((key == k.margin[1] || key == k.margin[3]) && tag == u"table" && Lower(CssParser::NormaliseText(attr(u"align"))) == u"center")
    return u"auto";
  if ((key == k.margin[1] || key == k.margin[3]) && tag == u"img") return lengthAttr(u"hspace");
  if ((key == k.margin[0] || key == k.margin[2]) && tag == u"img") return lengthAttr(u"vspace");
  if (key == k.clear && tag == u"br") {
    // The line after the break starts below the floats on that side; "all" is both.
    std::u16string a = Lower(CssParser::NormaliseText(attr(u"clear")));
    if (a == u"left" || a == u"right" || a == u"both") return a;
    if (a == u"all") return u"both";
  }
  if (key == k.verticalAlign && (cell || tag == u"tr")) {
    std::u16string a = Lower(CssParser::NormaliseText(attr(u"valign")));
    if (a == u"top" || a == u"middle" || a == u"bottom" || a == u"baseline") return a;
  }
  if (key == k.verticalAlign && tag == u"img") {
    std::u16string a = Lower(CssParser::NormaliseText(attr(u"align")));
    if (a == u"top" || a == u"middle" || a == u"bottom" || a == u"baseline") return a;
    if (a == u"absmiddle" || a == u"abscenter" || a == u"center") return u"middle";
    if (a == u"absbottom") return u"bottom";
    if (a == u"texttop") return u"text-top";
  }
  if (key == k.backgroundColor && (tag == u"body" || tag == u"table" || tag == u"tr" || cell))
    return CssParser::NormaliseText(attr(u"bgcolor"));
  if (key == k.backgroundImage && (tag == u"body" || tag == u"table" || cell)) {
    std::u16string b = CssParser::NormaliseText(attr(u"background"));
    // An empty attribute stays an empty string, so it doesn't turn into "url()".
    return b.empty() ? b : u"url(" + b + u")";
  }
  if (key == k.color && tag == u"body") return CssParser::NormaliseText(attr(u"text"));
  if (key == k.color && tag == u"font") return CssParser::NormaliseText(attr(u"color"));
  if (key == k.fontFamily && tag == u"font") return CssParser::NormaliseText(attr(u"face"));
  if (key == k.fontSize && tag == u"font") {
    std::u16string s = CssParser::NormaliseText(attr(u"size"));
    if (s.empty()) return s;
    int n = std::atoi(Utf16ToUtf8Lite(s).c_str());
    // A signed size is relative to 3: "+1" becomes 4, large, and "-1" becomes 2, small. The clamp
    // then keeps the index within 1 to 7, so "0" gives x-small and "+9" gives 48px; entry 0 only
    // pads the table.
    if (s[0] == u'+' || s[0] == u'-') n += 3;
    static const char16_t* kSizes[] = {u"x-small", u"x-small", u"small", u"medium", u"large", u"x-large", u"xx-large", u"48px"};
    return kSizes[std::clamp(n, 1, 7)];
  }
  if (key == k.whiteSpace && cell && e->hasAttribute(u"nowrap")) return u"nowrap";
  // A link takes the colour its page's BODY gives links (visited and active links are
  // not told apart here).
  if (key == k.color && tag == u"a" && e->hasAttribute(u"href")) {
    if (Element* body = BodyAbove(e)) return CssParser::NormaliseText(body->attribute(u"link"));
  }
  if (tag == u"img" && e->hasAttribute(u"border")) {
    // A value with no leading digit gives -1 and skips the loop. "0" still answers, with 0px and
    // none, while "2" gives 2px solid on each side.
    int border = IntegerAttribute(attr(u"border"));
    for (int i = 0; i < 4 && border >= 0; ++i) {
      if (key == k.borderWidth[i]) return Num(border) + u"px";
      if (key == k.borderStyle[i]) return border > 0 ? u"solid" : u"none";
    }
  }
  if (tag == u"hr") {
    // A rule of size n is n pixels tall with its borders; a rule of size 1 has no bottom border.
    int size = IntegerAttribute(attr(u"size"));
    // Two pixels go to the top and bottom borders, so size 5 gives a height of 3px and size 2 a
    // height of 0px. A missing size is -1 and leaves the height alone.
    if (key == k.height && size > 1) return Num(size - 2) + u"px";
    if (key == k.borderWidth[2] && size == 1) return u"0px";
    bool noshade = e->hasAttribute(u"noshade");
    for (int i = 0; i < 4 && noshade; ++i) {
      if (key == k.borderStyle[i]) return u"solid";
      if (key == k.borderColor[i]) return u"gray";
    }
    // The inside is filled with the colour of the borders, so the rule shows as one flat bar.
    if (key == k.backgroundColor && noshade) return u"gray";
    std::u16string a = Lower(CssParser::NormaliseText(attr(u"align")));
    // Only the margin on the named side is set to zero; the opposite one gets no hint.
    if (key == k.margin[3] && a == u"left") return u"0";
    if (key == k.margin[1] && a == u"right") return u"0";
  }
  if (tag == u"table" || cell) {
    // border, cellpadding and cellspacing of the table
    Element* table = e;
    if (cell) {
      // A cell starts from null, so one outside any table takes nothing from this block.
      table = nullptr;
      for (Node* p = e->parent(); p; p = p->parent())
        if (p->asElement() && p->asElement()->is(u"table")) {
          table = p->asElement();
          break;
        }
    }
    if (table) {
      std::u16string border = CssParser::NormaliseText(table->attribute(u"border"));
      // The attribute's presence is enough: an empty or non-numeric border counts as 1, and only
      // "0" turns it off.
      bool hasBorder = table->hasAttribute(u"border") && border != u"0";
      int bw = hasBorder ? std::max(1, std::atoi(Utf16ToUtf8Lite(border).c_str())) : 0;
      if (border.empty() && hasBorder) bw = 1;
      for (int i = 0; i < 4; ++i) {
        if (hasBorder && key == k.borderStyle[i]) return tag == u"table" ? u"outset" : u"inset";
        // The written width goes to the table's own frame only: border="5" gives the table 5px
        // outset and each cell 1px inset.
        if (hasBorder && key == k.borderWidth[i]) return tag == u"table" ? std::u16string(u"") + Num(bw) + u"px" : u"1px";
        if (hasBorder && key == k.borderColor[i]) return u"#808080";
        if (cell && key == k.padding[i] && table->hasAttribute(u"cellpadding")) {
          std::u16string v = CssParser::NormaliseText(table->attribute(u"cellpadding"));
          // Only plain digits count, so "4" gives 4px and "10%" gives nothing. The empty test is
          // needed because all_of is true for an empty string, which would otherwise yield a bare
          // "px".
          bool digits = !v.empty() && std::all_of(v.begin(), v.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
          if (digits) return v + u"px";
        }
      }
      // Spacing is answered for the table itself and not for its cells, which is why
      // HintAncestorValues leaves cellspacing out.
      if (tag == u"table" && key == k.borderSpacing && table->hasAttribute(u"cellspacing")) {
        std::u16string v = CssParser::NormaliseText(table->attribute(u"cellspacing"));
        bool digits = !v.empty() && std::all_of(v.begin(), v.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
        if (digits) return v + u"px";
      }
    }
  }
  return {};
}

}  // namespace engine
