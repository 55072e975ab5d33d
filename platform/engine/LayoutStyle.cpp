/*
 * Turns the text values of CSS properties into the typed, pixel-based BoxStyle that layout works
 * from. ComputeBoxStyle does this for one element: it asks a Resolver for each property's text,
 * which comes from the page's rules, then from HTML attributes, then from a built-in table per
 * tag, and hands the text to small parsers. A value that cannot be read mostly leaves the
 * inherited or initial one in place. The order inside matters: zoom scales the font size, and both
 * scale the other lengths, so they are computed first. A parent's style must be complete before
 * its child's is computed, and the key and default tables are built on first use and then shared.
 */
#include "platform/engine/LayoutStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "platform/base/CharClass.h"
#include "platform/engine/Cascade.h"
#include "platform/engine/CaseFold.h"
#include "platform/engine/CssParser.h"
#include "platform/engine/Element.h"
#include "platform/engine/StylePropertyNames.h"

namespace engine {

// Gives whole pixels. Auto gives the fallback, and so does a percentage whose base is not known; a
// pixel length ignores the base. For example 25% of 200 is 50, and 33.3% of 200 is 66.6, rounded
// to 67. The clamp to ten million either way keeps the rounded value inside an int.
int Length::resolve(int base, int fallback, bool baseKnown) const {
  switch (kind) {
    case Kind::Auto: return fallback;
    case Kind::Px: return static_cast<int>(std::lround(std::clamp(value, -1e7, 1e7)));
    case Kind::Percent:
      if (!baseKnown) return fallback;
      return static_cast<int>(std::lround(std::clamp(value * base / 100.0, -1e7, 1e7)));
  }
  return fallback;
}

namespace {

std::u16string Trimmed(std::u16string_view s) { return CssParser::NormaliseText(s); }

// Splits a value into number and unit: "12px" gives 12 and "px". The unit is a view into v, so v's
// text must outlive it. A number too large to be finite is refused, and n may have been written
// even when the result is false.
bool ParseNumber(std::u16string_view v, double& n, std::u16string_view& unit) {
  size_t end = 0;
  if (!CssParser::LeadingNumber(v, n, end) || !std::isfinite(n)) return false;
  unit = v.substr(end);
  return true;
}

// The value of one hex digit in either case, or -1 for another character, which ParseCssColor uses
// as its validity test.
int Hex(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  c = CharToLower16(c);
  return c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
}

// What relative units are measured against. The font size already includes the zoom, so em and ex
// lengths are not multiplied by zoom again, while absolute units are.
struct Context {
  double fontPx = 16;      // the element's font size (em)
  double parentFontPx = 16;
  double zoom = 1;
};

// A length in pixels; false for a value that is no length. Percentages stay percentages.
bool ParseLength(std::u16string_view text, const Context& ctx, Length& out, bool allowPercent = true) {
  std::u16string v = Lower(Trimmed(text));
  if (v.empty()) return false;
  // "auto" counts as a success, so a caller that has no use for it must test isAuto itself.
  if (v == u"auto") return out = Length{}, true;
  double n = 0;
  std::u16string_view unit;
  if (!ParseNumber(v, n, unit)) return false;
  double px = 0;
  // Percentages are not scaled by zoom, because the base they are later taken of is already in
  // zoomed pixels.
  if (unit == u"%") {
    if (!allowPercent) return false;
    out = Length::Percent(n);
    return true;
  }
  // At zoom 1, 12pt gives 12 * 96 / 72 = 16 px. With a font of 20 px, 2em gives 40 px whatever the
  // zoom. An unknown unit fails and leaves out untouched.
  if (unit == u"px") px = n * ctx.zoom;
  else if (unit.empty()) px = n * ctx.zoom;  // unitless lengths as pixels, as legacy pages write them
  else if (unit == u"pt") px = n * 96.0 / 72.0 * ctx.zoom;
  else if (unit == u"pc") px = n * 16.0 * ctx.zoom;
  else if (unit == u"in") px = n * 96.0 * ctx.zoom;
  else if (unit == u"cm") px = n * 96.0 / 2.54 * ctx.zoom;
  else if (unit == u"mm") px = n * 96.0 / 25.4 * ctx.zoom;
  else if (unit == u"em") px = n * ctx.fontPx;
  else if (unit == u"ex") px = n * ctx.fontPx / 2;
  else if (unit == u"rem") px = n * 16.0 * ctx.zoom;
  else if (unit == u"vw" || unit == u"vh") px = n * 10.0 * ctx.zoom;  // no viewport known here: a 1000-px one
  else return false;
  // The sign is not checked here: margins and offsets may be negative, and properties that may not
  // be refuse it themselves.
  out = Length::Px(px);
  return true;
}

// Tries the size keywords, then the two relative words, then a length. Keywords are scaled by
// zoom; "smaller" and "larger" step from the parent's size, so a parent of 18 px gives 15 or 21.6.
bool ParseFontSize(std::u16string_view text, double parent, double zoom, double& out) {
  std::u16string v = Lower(Trimmed(text));
  static const std::pair<std::u16string_view, double> kKeywords[] = {
      {u"xx-small", 9}, {u"x-small", 10}, {u"small", 13}, {u"medium", 16}, {u"large", 18}, {u"x-large", 24}, {u"xx-large", 32}};
  for (const auto& [name, px] : kKeywords)
    if (v == name) return out = px * zoom, true;
  if (v == u"smaller") return out = parent / 1.2, true;
  if (v == u"larger") return out = parent * 1.2, true;
  // Within font-size, em means the parent's font size, as the element's own is just being worked
  // out. So the parent's size fills both places in the context.
  Context ctx{parent, parent, zoom};
  Length l;
  if (!ParseLength(v, ctx, l) || l.isAuto()) return false;
  // A percentage is taken of the parent's size at once: 150% of 16 gives 24.
  out = l.kind == Length::Kind::Percent ? l.value * parent / 100.0 : l.value;
  // out may already hold the refused size here, so callers must not read it when the result is
  // false.
  if (out < 0) return false;
  out = std::min(out, 4096.0);
  return true;
}

// The lookup keys of the properties read below, made once so that styling an element does not
// build them again for each property. Members that are arrays of four hold one key per side.
struct Keys {
  std::u16string display, position, floating, clear, overflow, overflowX, overflowY, visibility, boxSizing, width,
      height, minWidth, maxWidth, minHeight, maxHeight, margin[4], padding[4], borderWidth[4], borderStyle[4],
      borderColor[4], offset[4], zIndex, color, backgroundColor, backgroundImage, backgroundRepeat,
      backgroundPosition, fontFamily, fontSize, fontWeight, fontStyle, textDecoration, textAlign, whiteSpace,
      lineHeight, verticalAlign, textIndent, listStyleType, listStylePosition, borderSpacing, borderCollapse, zoom;
  Keys() {
    auto k = [](const char16_t* n) { return PropertyKey(n); };
    display = k(u"display"), position = k(u"position"), floating = k(u"float"), clear = k(u"clear");
    overflow = k(u"overflow"), overflowX = k(u"overflow-x"), overflowY = k(u"overflow-y");
    visibility = k(u"visibility"), boxSizing = k(u"box-sizing");
    width = k(u"width"), height = k(u"height"), minWidth = k(u"min-width"), maxWidth = k(u"max-width");
    minHeight = k(u"min-height"), maxHeight = k(u"max-height");
    // This order (top, right, bottom, left) is the index order of the margin, padding, border and
    // offset arrays in BoxStyle as well. Layout relies on it when it reads offset[3] as left, so
    // the two must change together.
    const char16_t* sides[4] = {u"top", u"right", u"bottom", u"left"};
    for (int i = 0; i < 4; ++i) {
      std::u16string s = sides[i];
      margin[i] = PropertyKey(u"margin-" + s);
      padding[i] = PropertyKey(u"padding-" + s);
      borderWidth[i] = PropertyKey(u"border-" + s + u"-width");
      borderStyle[i] = PropertyKey(u"border-" + s + u"-style");
      borderColor[i] = PropertyKey(u"border-" + s + u"-color");
      // The offset properties are named by the bare side, such as "top", with no prefix.
      offset[i] = PropertyKey(s);
    }
    zIndex = k(u"z-index"), color = k(u"color"), backgroundColor = k(u"background-color");
    backgroundImage = k(u"background-image"), backgroundRepeat = k(u"background-repeat");
    backgroundPosition = k(u"background-position");
    fontFamily = k(u"font-family"), fontSize = k(u"font-size"), fontWeight = k(u"font-weight");
    fontStyle = k(u"font-style"), textDecoration = k(u"text-decoration"), textAlign = k(u"text-align");
    whiteSpace = k(u"white-space"), lineHeight = k(u"line-height"), verticalAlign = k(u"vertical-align");
    textIndent = k(u"text-indent"), listStyleType = k(u"list-style-type");
    listStylePosition = k(u"list-style-position"), borderSpacing = k(u"border-spacing");
    borderCollapse = k(u"border-collapse"), zoom = k(u"zoom");
  }
};

// The single shared set of keys, built on the first call; C++ makes the initialisation of a local
// static happen once even with several threads.
const Keys& K() {
  static const Keys keys;
  return keys;
}

// What a browser shows before any sheet, beyond the fonts the cascade's own
// defaults give: display kinds, margins, paddings, borders, alignments.
struct TagDefaults {
  Display display = Display::Inline;
  // Null when the display kind is the whole default; TagDefaultValues then has nothing to parse.
  const char16_t* css = nullptr;  // further defaults as declarations
};

// Tag names are in lower case, so lookups must use a lowered name. A tag that is absent is inline
// with no further defaults, which is also how ComputeBoxStyle treats unknown elements.
const std::unordered_map<std::u16string, TagDefaults>& DefaultsTable() {
  static const std::unordered_map<std::u16string, TagDefaults> table = [] {
    std::unordered_map<std::u16string, TagDefaults> t;
    for (const char16_t* tag : {u"html", u"div", u"address", u"center", u"form", u"header", u"footer", u"nav",
                                u"section", u"article", u"aside", u"main", u"figcaption", u"details", u"summary",
                                u"optgroup", u"legend", u"hgroup"})
      t[tag] = {Display::Block, nullptr};
    // Options get no boxes of their own: a select is sized as one replaced box, and
    // BlockLayout::replacedSize walks its options for the widest text.
    for (const char16_t* tag : {u"head", u"script", u"style", u"title", u"meta", u"link", u"base", u"template",
                                u"noscript", u"param", u"area", u"datalist", u"option", u"noframes", u"noembed"})
      t[tag] = {Display::None, nullptr};
    t[u"body"] = {Display::Block, u"margin:8px"};
    t[u"p"] = {Display::Block, u"margin:1em 0"};
    t[u"dl"] = {Display::Block, u"margin:1em 0"};
    t[u"dt"] = {Display::Block, nullptr};
    t[u"dd"] = {Display::Block, u"margin-left:40px"};
    t[u"blockquote"] = {Display::Block, u"margin:1em 40px"};
    t[u"figure"] = {Display::Block, u"margin:1em 40px"};
    t[u"pre"] = {Display::Block, u"margin:1em 0;white-space:pre"};
    t[u"listing"] = {Display::Block, u"margin:1em 0;white-space:pre"};
    t[u"xmp"] = {Display::Block, u"margin:1em 0;white-space:pre"};
    t[u"plaintext"] = {Display::Block, u"white-space:pre"};
    // Heading margins are in em of the heading's own font size, so they follow a page that changes
    // it: .67em at 32 px is 21.44 px.
    t[u"h1"] = {Display::Block, u"margin:.67em 0"};
    t[u"h2"] = {Display::Block, u"margin:.83em 0"};
    t[u"h3"] = {Display::Block, u"margin:1em 0"};
    t[u"h4"] = {Display::Block, u"margin:1.33em 0"};
    t[u"h5"] = {Display::Block, u"margin:1.67em 0"};
    t[u"h6"] = {Display::Block, u"margin:2.33em 0"};
    t[u"ul"] = {Display::Block, u"margin:1em 0;padding-left:40px"};
    t[u"ol"] = {Display::Block, u"margin:1em 0;padding-left:40px;list-style-type:decimal"};
    t[u"menu"] = {Display::Block, u"margin:1em 0;padding-left:40px"};
    t[u"dir"] = {Display::Block, u"margin:1em 0;padding-left:40px"};
    t[u"li"] = {Display::ListItem, nullptr};
    t[u"hr"] = {Display::Block, u"margin:.5em auto;border:1px inset #808080"};
    t[u"fieldset"] = {Display::Block, u"margin:0 2px;border:2px groove #c0c0c0;padding:.35em .75em .625em"};
    t[u"table"] = {Display::Table, u"border-spacing:2px"};
    t[u"caption"] = {Display::TableCaption, u"text-align:center"};
    // The alignment set on the row groups reaches the cells in two steps: ComputeBoxStyle passes
    // it from group to row and from row to cell where neither sets its own.
    t[u"thead"] = {Display::TableHeaderGroup, u"vertical-align:middle"};
    t[u"tbody"] = {Display::TableRowGroup, u"vertical-align:middle"};
    t[u"tfoot"] = {Display::TableFooterGroup, u"vertical-align:middle"};
    t[u"tr"] = {Display::TableRow, nullptr};
    t[u"td"] = {Display::TableCell, u"padding:1px"};
    t[u"th"] = {Display::TableCell, u"padding:1px;font-weight:bold;text-align:center"};
    t[u"col"] = {Display::TableColumn, nullptr};
    t[u"colgroup"] = {Display::TableColumnGroup, nullptr};
    for (const char16_t* tag : {u"img", u"object", u"embed", u"video", u"canvas"}) t[tag] = {Display::InlineBlock, nullptr};
    // These edges go around the content size that replacedSize works out; checkboxes and radio
    // buttons drop them there.
    for (const char16_t* tag : {u"input", u"select", u"textarea"})
      t[tag] = {Display::InlineBlock, u"border:2px inset #a0a0a0;padding:1px 2px"};
    t[u"button"] = {Display::InlineBlock, u"border:2px outset #c0c0c0;padding:1px 6px"};
    t[u"iframe"] = {Display::InlineBlock, u"border:2px inset #a0a0a0"};
    t[u"sub"] = {Display::Inline, u"vertical-align:sub"};
    t[u"sup"] = {Display::Inline, u"vertical-align:super"};
    t[u"nobr"] = {Display::Inline, u"white-space:nowrap"};
    return t;
  }();
  return table;
}

// The declared values of a defaults text, parsed once per tag.
const DeclaredValues* TagDefaultValues(const std::u16string& tag) {
  // The cache grows while pointers into it are held by Resolver. That works because an
  // unordered_map does not move its elements when it rehashes; a container that does would leave
  // those pointers dangling. It is filled without a lock, so calls must not overlap on several
  // threads.
  static std::unordered_map<std::u16string, DeclaredValues> parsed;
  auto it = parsed.find(tag);
  if (it != parsed.end()) return &it->second;
  const auto& table = DefaultsTable();
  auto t = table.find(tag);
  // Tags without default declarations give null and are not cached, so Resolver has to test the
  // pointer.
  if (t == table.end() || !t->second.css) return nullptr;
  DeclaredValues v = DeclaredValues::OfBlock(CssParser::ParseDeclarations(t->second.css));
  return &parsed.emplace(tag, std::move(v)).first->second;
}

// Prepares attribute text for atoi: a character outside ASCII becomes '?', where atoi stops
// reading.
std::string Utf16ToUtf8Lite(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// Decimal digits and the minus sign have the same codes in both encodings, so copying the
// characters one by one is a full conversion.
std::u16string Num(int n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// What the element's attributes ask for (presentational hints), below the page's rules.
std::u16string AttributeHint(Element* e, const std::u16string& key) {
  // Answers for one property key at a time, with CSS text that goes through the same parsers as a
  // page's value. An empty result means the attributes say nothing, and Resolver then turns to the
  // tag's built-in value.
  const Keys& k = K();
  auto attr = [&](const char16_t* name) { return e->attribute(name); };
  // Makes a CSS length of an old-style number: "120" becomes "120px" and "50%" stays as it is.
  // Text with other characters, such as "12em", gives no hint.
  auto lengthAttr = [&](const char16_t* name) -> std::u16string {
    std::u16string v = Trimmed(attr(name));
    if (v.empty()) return v;
    if (v.back() == u'%') return v;
    for (char16_t c : v)
      if (!(c >= u'0' && c <= u'9') && c != u'.') return {};
    return v + u"px";
  };
  const std::u16string& tag = e->localName();
  bool cell = tag == u"td" || tag == u"th";
  if (key == k.width && (tag == u"img" || tag == u"table" || cell || tag == u"col" || tag == u"hr" ||
                         tag == u"iframe" || tag == u"object" || tag == u"embed" || tag == u"canvas"))
    return lengthAttr(u"width");
  if (key == k.height && (tag == u"img" || tag == u"table" || cell || tag == u"tr" || tag == u"iframe" ||
                          tag == u"object" || tag == u"embed" || tag == u"canvas"))
    return lengthAttr(u"height");
  if (key == k.textAlign && (cell || tag == u"tr" || tag == u"p" || tag == u"div" || tag == u"caption" ||
                             (tag.size() == 2 && tag[0] == u'h' && tag[1] >= u'1' && tag[1] <= u'6'))) {
    std::u16string a = Lower(Trimmed(attr(u"align")));
    if (a == u"left" || a == u"right" || a == u"center" || a == u"justify") return a;
    // "middle" is not a text-align value, so it is translated to the one that is.
    if (a == u"middle") return u"center";
  }
  if (key == k.floating && (tag == u"img" || tag == u"table")) {
    std::u16string a = Lower(Trimmed(attr(u"align")));
    if (a == u"left" || a == u"right") return a;
  }
  // A centred table is expressed as auto left and right margins, which is how CSS centres a block.
  // The test needs both sides, since each margin is asked for by its own key.
  if ((key == k.margin[1] || key == k.margin[3]) && tag == u"table" && Lower(Trimmed(attr(u"align"))) == u"center")
    return u"auto";
  if ((key == k.margin[1] || key == k.margin[3]) && tag == u"img") return lengthAttr(u"hspace");
  if ((key == k.margin[0] || key == k.margin[2]) && tag == u"img") return lengthAttr(u"vspace");
  if (key == k.verticalAlign && (cell || tag == u"tr")) {
    std::u16string a = Lower(Trimmed(attr(u"valign")));
    if (a == u"top" || a == u"middle" || a == u"bottom" || a == u"baseline") return a;
  }
  if (key == k.verticalAlign && tag == u"img") {
    std::u16string a = Lower(Trimmed(attr(u"align")));
    if (a == u"top" || a == u"middle" || a == u"bottom") return a;
    if (a == u"absmiddle") return u"middle";
  }
  if (key == k.backgroundColor && (tag == u"body" || tag == u"table" || tag == u"tr" || cell))
    return Trimmed(attr(u"bgcolor"));
  // The attribute holds a bare address, so it is wrapped in url() here and unwrapped again by
  // ComputeBoxStyle, the same way as a page's background-image. An empty one stays empty instead
  // of becoming "url()".
  if (key == k.backgroundImage && (tag == u"body" || tag == u"table" || cell)) {
    std::u16string b = Trimmed(attr(u"background"));
    return b.empty() ? b : u"url(" + b + u")";
  }
  if (key == k.color && tag == u"body") return Trimmed(attr(u"text"));
  if (key == k.color && tag == u"font") return Trimmed(attr(u"color"));
  if (key == k.fontFamily && tag == u"font") return Trimmed(attr(u"face"));
  if (key == k.fontSize && tag == u"font") {
    std::u16string s = Trimmed(attr(u"size"));
    if (s.empty()) return s;
    // A signed size is relative to 3, the normal size. So "+1" gives 4, which is "large", "-2"
    // gives 1, which is "x-small", and a plain "5" gives "x-large". Results are held to 1 to 7;
    // entry 0 of the table just fills the unused index.
    int n = std::atoi(Utf16ToUtf8Lite(s).c_str());
    if (s[0] == u'+' || s[0] == u'-') n += 3;
    static const char16_t* kSizes[] = {u"x-small", u"x-small", u"small", u"medium", u"large", u"x-large", u"xx-large", u"48px"};
    return kSizes[std::clamp(n, 1, 7)];
  }
  if (key == k.whiteSpace && cell && e->hasAttribute(u"nowrap")) return u"nowrap";
  if (tag == u"table" || cell) {
    // border, cellpadding and cellspacing of the table
    Element* table = e;
    // A cell takes border and padding from its table's attributes, so the nearest table ancestor
    // is looked up; with nested tables the inner one counts. A cell outside a table finds none and
    // gets no hint here.
    if (cell) {
      table = nullptr;
      for (Node* p = e->parent(); p; p = p->parent())
        if (p->asElement() && p->asElement()->is(u"table")) {
          table = p->asElement();
          break;
        }
    }
    if (table) {
      std::u16string border = Trimmed(table->attribute(u"border"));
      // border="0" means no border, while the attribute without a value means one of 1 px: atoi
      // gives 0 for the empty text and the width is raised to 1.
      bool hasBorder = table->hasAttribute(u"border") && border != u"0";
      int bw = hasBorder ? std::max(1, std::atoi(Utf16ToUtf8Lite(border).c_str())) : 0;
      if (border.empty() && hasBorder) bw = 1;
      for (int i = 0; i < 4; ++i) {
        if (hasBorder && key == k.borderStyle[i]) return tag == u"table" ? u"outset" : u"inset";
        // The attribute's number sets the table's outer frame, and the cells keep thin lines:
        // border="5" gives the table 5px and each of its cells 1px.
        if (hasBorder && key == k.borderWidth[i]) return tag == u"table" ? std::u16string(u"") + Num(bw) + u"px" : u"1px";
        if (hasBorder && key == k.borderColor[i]) return u"#808080";
        // This outranks the 1px padding of td and th in the default table, because hints are
        // consulted before the defaults. So cellpadding="0" really removes it. Text other than
        // plain digits gives no hint.
        if (cell && key == k.padding[i] && table->hasAttribute(u"cellpadding")) {
          std::u16string v = Trimmed(table->attribute(u"cellpadding"));
          bool digits = !v.empty() && std::all_of(v.begin(), v.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
          if (digits) return v + u"px";
        }
      }
      if (tag == u"table" && key == k.borderSpacing && table->hasAttribute(u"cellspacing")) {
        std::u16string v = Trimmed(table->attribute(u"cellspacing"));
        bool digits = !v.empty() && std::all_of(v.begin(), v.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
        if (digits) return v + u"px";
      }
    }
  }
  return {};
}

}  // namespace

// Reads a hex, rgb() or named colour into a 32-bit value with red in the low byte, then green,
// then blue: "#ff8000" gives 0x000080FF. False means there is no colour to paint, either because
// the text is "transparent" or because it cannot be read, and out is then untouched, so callers
// keep the colour they had.
bool ParseCssColor(std::u16string_view value, uint32_t& out) {
  std::u16string v = Lower(Trimmed(value));
  auto rgb = [&](int r, int g, int b) {
    out = static_cast<uint32_t>(std::clamp(r, 0, 255) | (std::clamp(g, 0, 255) << 8) | (std::clamp(b, 0, 255) << 16));
    return true;
  };
  if (v.empty() || v == u"transparent") return false;
  // Old pages write colours without the '#', such as "ff0000". At least one decimal digit is asked
  // for, so that a word spelled with the letters a to f is left to the name table.
  bool hashless = v[0] != u'#' && (v.size() == 6 || v.size() == 3) &&
                  std::all_of(v.begin(), v.end(), [](char16_t c) { return Hex(c) >= 0; }) &&
                  std::any_of(v.begin(), v.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  if (v[0] == u'#' || hashless) {
    std::u16string h = v[0] == u'#' ? v.substr(1) : v;
    for (char16_t c : h)
      if (Hex(c) < 0) return false;
    // One digit stands for a doubled pair, and 17 is 0x11: "f" gives 255 and "8" gives 136, the
    // same as "ff" and "88".
    if (h.size() == 3) return rgb(Hex(h[0]) * 17, Hex(h[1]) * 17, Hex(h[2]) * 17);
    if (h.size() == 6) return rgb(Hex(h[0]) * 16 + Hex(h[1]), Hex(h[2]) * 16 + Hex(h[3]), Hex(h[4]) * 16 + Hex(h[5]));
    return false;
  }
  // Matches rgba() as well, since it starts with the same letters. Commas, blanks and a slash all
  // part the components, so "rgb(1, 2, 3)" and "rgb(1 2 3 / 50%)" go through the same loop.
  if (v.rfind(u"rgb", 0) == 0) {
    size_t open = v.find(u'('), close = v.find(u')');
    if (open == std::u16string::npos || close == std::u16string::npos || close < open) return false;
    std::u16string inner = v.substr(open + 1, close - open - 1);
    // The fourth part is the alpha, opaque unless given.
    int parts[4] = {0, 0, 0, 255};
    size_t pos = 0;
    for (int k = 0; k < 4; ++k) {
      while (pos < inner.size() && (inner[pos] == u' ' || inner[pos] == u',' || inner[pos] == u'/')) ++pos;
      if (pos >= inner.size()) {
        // A missing red, green or blue makes the value unreadable; a missing alpha ends the loop
        // and leaves 255.
        if (k < 3) return false;
        break;
      }
      double n = 0;
      std::u16string_view unit;
      size_t end = pos;
      while (end < inner.size() && inner[end] != u' ' && inner[end] != u',' && inner[end] != u'/') ++end;
      if (!ParseNumber(std::u16string_view(inner).substr(pos, end - pos), n, unit)) return false;
      // Percentages of all four parts, and a bare alpha, are brought to the range 0 to 255. An
      // alpha of .5 gives 127.5, rounded to 128. The bare colour parts are in that range already.
      if (unit == u"%") n = n * 255.0 / 100.0;
      else if (k == 3) n *= 255.0;
      parts[k] = static_cast<int>(std::lround(std::clamp(n, 0.0, 255.0)));
      pos = end;
    }
    if (parts[3] == 0) return false;  // fully transparent
    // The result has no room for alpha, so a partly transparent colour comes out as its solid
    // colour.
    return rgb(parts[0], parts[1], parts[2]);
  }
  // The values here are written with red in the high byte, as in CSS hex notation. They differ
  // from the result's order, so they must pass through rgb() below and not be returned directly.
  static const std::unordered_map<std::u16string, uint32_t> kNames = {
      {u"black", 0x000000}, {u"silver", 0xC0C0C0}, {u"gray", 0x808080}, {u"grey", 0x808080}, {u"white", 0xFFFFFF},
      {u"maroon", 0x800000}, {u"red", 0xFF0000}, {u"purple", 0x800080}, {u"fuchsia", 0xFF00FF},
      {u"green", 0x008000}, {u"lime", 0x00FF00}, {u"olive", 0x808000}, {u"yellow", 0xFFFF00}, {u"navy", 0x000080},
      {u"blue", 0x0000FF}, {u"teal", 0x008080}, {u"aqua", 0x00FFFF}, {u"orange", 0xFFA500},
      {u"magenta", 0xFF00FF}, {u"cyan", 0x00FFFF}, {u"pink", 0xFFC0CB}, {u"brown", 0xA52A2A},
      {u"gold", 0xFFD700}, {u"beige", 0xF5F5DC}, {u"ivory", 0xFFFFF0}, {u"khaki", 0xF0E68C},
      {u"lavender", 0xE6E6FA}, {u"linen", 0xFAF0E6}, {u"salmon", 0xFA8072}, {u"tan", 0xD2B48C},
      {u"violet", 0xEE82EE}, {u"wheat", 0xF5DEB3}, {u"coral", 0xFF7F50}, {u"crimson", 0xDC143C},
      {u"indigo", 0x4B0082}, {u"orchid", 0xDA70D6}, {u"plum", 0xDDA0DD}, {u"skyblue", 0x87CEEB},
      {u"lightblue", 0xADD8E6}, {u"lightgray", 0xD3D3D3}, {u"lightgrey", 0xD3D3D3}, {u"darkgray", 0xA9A9A9},
      {u"darkgrey", 0xA9A9A9}, {u"dimgray", 0x696969}, {u"lightgreen", 0x90EE90}, {u"darkgreen", 0x006400},
      {u"darkblue", 0x00008B}, {u"darkred", 0x8B0000}, {u"lightyellow", 0xFFFFE0}, {u"whitesmoke", 0xF5F5F5},
      {u"gainsboro", 0xDCDCDC}, {u"steelblue", 0x4682B4}, {u"royalblue", 0x4169E1}, {u"tomato", 0xFF6347},
      {u"seagreen", 0x2E8B57}, {u"slategray", 0x708090}, {u"midnightblue", 0x191970}, {u"chocolate", 0xD2691E},
      {u"firebrick", 0xB22222}, {u"honeydew", 0xF0FFF0}, {u"aliceblue", 0xF0F8FF}, {u"mintcream", 0xF5FFFA},
      {u"lemonchiffon", 0xFFFACD}, {u"cornsilk", 0xFFF8DC}, {u"snow", 0xFFFAFA}, {u"azure", 0xF0FFFF},
      {u"darkorange", 0xFF8C00}, {u"forestgreen", 0x228B22}, {u"dodgerblue", 0x1E90FF},
      {u"cornflowerblue", 0x6495ED}, {u"lightcyan", 0xE0FFFF}, {u"lightpink", 0xFFB6C1},
      // system colours, as the classic scheme draws them
      {u"window", 0xFFFFFF}, {u"windowtext", 0x000000}, {u"buttonface", 0xF0F0F0}, {u"buttontext", 0x000000},
      {u"threedface", 0xF0F0F0}, {u"highlight", 0x3399FF}, {u"highlighttext", 0xFFFFFF}, {u"graytext", 0x6D6D6D},
      {u"menu", 0xF0F0F0}, {u"menutext", 0x000000}, {u"infobackground", 0xFFFFE1}, {u"infotext", 0x000000},
      {u"background", 0x000000}, {u"activecaption", 0x99B4D1}, {u"inactivecaption", 0xBFCDDB},
      {u"captiontext", 0x000000}, {u"buttonshadow", 0xA0A0A0}, {u"buttonhighlight", 0xFFFFFF},
      {u"threedshadow", 0xA0A0A0}, {u"threedhighlight", 0xFFFFFF}, {u"threeddarkshadow", 0x696969},
      {u"threedlightshadow", 0xE3E3E3}, {u"windowframe", 0x646464}, {u"scrollbar", 0xC8C8C8},
      {u"appworkspace", 0xABABAB}, {u"activeborder", 0xB4B4B4}, {u"inactiveborder", 0xF4F7FC},
      {u"inactivecaptiontext", 0x000000},
  };
  auto it = kNames.find(v);
  if (it == kNames.end()) return false;
  return rgb(static_cast<int>(it->second >> 16), static_cast<int>((it->second >> 8) & 0xFF),
             static_cast<int>(it->second & 0xFF));
}

// One shared, read-only style, which ComputeBoxStyle uses as the parent of an element that has
// none. The static pointer keeps it alive, so a reference to it stays valid.
std::shared_ptr<const BoxStyle> InitialBoxStyle() {
  static const std::shared_ptr<const BoxStyle> initial = [] {
    auto s = std::make_shared<BoxStyle>();
    s->display = Display::Block;
    s->font.family = u"";
    return s;
  }();
  return initial;
}

std::shared_ptr<const BoxStyle> AnonymousBoxStyle(const BoxStyle& parent, Display display) {
  auto s = std::make_shared<BoxStyle>();
  // inherited values only
  s->display = display;
  // Margins, padding, borders, sizes and background are not copied and keep BoxStyle's own initial
  // values. Copying them would apply the parent's box a second time around the anonymous one.
  s->color = parent.color;
  s->font = parent.font;
  s->underline = parent.underline, s->overline = parent.overline, s->lineThrough = parent.lineThrough;
  s->textAlign = parent.textAlign, s->whiteSpace = parent.whiteSpace, s->lineHeight = parent.lineHeight;
  s->visible = parent.visible, s->listStyle = parent.listStyle, s->listInside = parent.listInside;
  s->borderSpacing = parent.borderSpacing, s->borderCollapse = parent.borderCollapse;
  s->zoom = parent.zoom;
  return s;
}

namespace {

// Looks up property texts for one element while its style is computed. It keeps a reference to the
// cascade and a bare pointer to the element, so it must not outlive them; ComputeBoxStyle uses it
// as a local.
class Resolver {
 public:
  Resolver(Cascade& cascade, Element* e, const BoxStyle* parent)
      : m_cascade(cascade), m_element(e), m_parent(parent), m_tag(Lower(e->localName())) {
    // The default table is for elements with an empty scope. One with a scope gets no defaults
    // even if its local name matches a tag there, and ComputeBoxStyle applies the same test to the
    // display kind.
    m_defaults = e->scope().empty() ? TagDefaultValues(m_tag) : nullptr;
  }

  // The value in force for the key: the page's, the attributes', the built-in one.
  std::u16string get(const std::u16string& key) {
    // Empty text stands for "not set" and passes the question on to the next source. A page's
    // value therefore hides an attribute even if it later turns out to be unreadable; there is no
    // second try with the attribute.
    std::u16string v = m_cascade.ownValue(m_element, key);
    if (v.empty()) v = AttributeHint(m_element, key);
    if (v.empty() && m_defaults) v = m_defaults->value(key);
    v = Trimmed(v);
    // drop !important leftovers and lower nothing: callers lower keywords
    return v;
  }
  // For values compared with keywords. Font names and addresses must be read with get() instead,
  // because lowering would change them.
  std::u16string keyword(const std::u16string& key) { return Lower(get(key)); }
  // Few properties need this test. For most inherited ones the parent's value is put in place
  // beforehand, and "inherit" matches no keyword, so that value simply stays.
  bool inherits(const std::u16string& v) const { return v == u"inherit"; }
  const std::u16string& tag() const { return m_tag; }

 private:
  Cascade& m_cascade;
  Element* m_element;
  const BoxStyle* m_parent;
  std::u16string m_tag;
  const DeclaredValues* m_defaults = nullptr;
};

BorderStyle ParseBorderStyle(const std::u16string& v) {
  static const std::pair<std::u16string_view, BorderStyle> kStyles[] = {
      {u"none", BorderStyle::None}, {u"hidden", BorderStyle::Hidden}, {u"solid", BorderStyle::Solid},
      {u"dotted", BorderStyle::Dotted}, {u"dashed", BorderStyle::Dashed}, {u"double", BorderStyle::Double},
      {u"groove", BorderStyle::Groove}, {u"ridge", BorderStyle::Ridge}, {u"inset", BorderStyle::Inset},
      {u"outset", BorderStyle::Outset}};
  for (const auto& [name, style] : kStyles)
    if (v == name) return style;
  // An unknown style counts as none, which also makes the border's width zero in ComputeBoxStyle.
  return BorderStyle::None;
}

// The fallback lets the two axis properties start from the overflow shorthand, so an axis that is
// not set or not readable takes the shorthand's result.
Overflow ParseOverflow(const std::u16string& v, Overflow fallback) {
  if (v == u"hidden" || v == u"clip") return Overflow::Hidden;
  if (v == u"scroll") return Overflow::Scroll;
  if (v == u"auto" || v == u"overlay") return Overflow::Auto;
  if (v == u"visible") return Overflow::Visible;
  return fallback;
}

// Maps vendor spellings to the standard kinds, and simplifies a few: "contents" is laid out as
// inline, and "flow-root" and "run-in" as block. An unknown keyword gives the fallback, which is
// the tag's default kind.
Display ParseDisplay(const std::u16string& v, Display fallback) {
  static const std::pair<std::u16string_view, Display> kKinds[] = {
      {u"none", Display::None}, {u"block", Display::Block}, {u"inline", Display::Inline},
      {u"inline-block", Display::InlineBlock}, {u"list-item", Display::ListItem}, {u"table", Display::Table},
      {u"inline-table", Display::InlineTable}, {u"table-row-group", Display::TableRowGroup},
      {u"table-header-group", Display::TableHeaderGroup}, {u"table-footer-group", Display::TableFooterGroup},
      {u"table-row", Display::TableRow}, {u"table-cell", Display::TableCell},
      {u"table-caption", Display::TableCaption}, {u"table-column", Display::TableColumn},
      {u"table-column-group", Display::TableColumnGroup}, {u"flex", Display::Flex},
      {u"-ms-flexbox", Display::Flex}, {u"-webkit-flex", Display::Flex}, {u"inline-flex", Display::InlineFlex},
      {u"-ms-inline-flexbox", Display::InlineFlex}, {u"grid", Display::Grid}, {u"-ms-grid", Display::Grid},
      {u"inline-grid", Display::InlineGrid}, {u"-ms-inline-grid", Display::InlineGrid},
      {u"flow-root", Display::Block}, {u"run-in", Display::Block}, {u"contents", Display::Inline}};
  for (const auto& [name, kind] : kKinds)
    if (v == name) return kind;
  return fallback;
}

// Serves four alignment properties that do not accept the same words. It takes the full set, and
// ComputeFlexAndGrid afterwards replaces the results that make no sense for the property at hand.
FlexAlign ParseFlexAlign(const std::u16string& v, FlexAlign fallback) {
  static const std::pair<std::u16string_view, FlexAlign> kAligns[] = {
      {u"auto", FlexAlign::Auto}, {u"flex-start", FlexAlign::FlexStart}, {u"start", FlexAlign::FlexStart},
      {u"flex-end", FlexAlign::FlexEnd}, {u"end", FlexAlign::FlexEnd}, {u"center", FlexAlign::Center},
      {u"stretch", FlexAlign::Stretch}, {u"baseline", FlexAlign::Baseline},
      {u"space-between", FlexAlign::SpaceBetween}, {u"space-around", FlexAlign::SpaceAround},
      {u"normal", FlexAlign::Stretch}};
  for (const auto& [name, align] : kAligns)
    if (v == name) return align;
  return fallback;
}

// A non-negative number without a unit.
bool ParseFactor(std::u16string_view v, double& out) {
  double n = 0;
  std::u16string_view unit;
  // On failure out keeps its value. The longhands flex-grow and flex-shrink depend on this: an
  // absent one must not wipe out what the flex shorthand set.
  if (!ParseNumber(v, n, unit) || !unit.empty() || n < 0) return false;
  out = std::min(n, 1e6);
  return true;
}

// A whole number within bounds, as the grid line and span properties take.
bool ParseWhole(std::u16string_view v, int low, int& out) {
  double n = 0;
  std::u16string_view unit;
  if (!ParseNumber(v, n, unit) || !unit.empty()) return false;
  // Fractions are rounded down and the result is held between low and 10000, so "2.7" gives 2, and
  // a grid line of 0 becomes 1 when low is 1. The clamp comes before the cast, as a huge double
  // does not fit an int. Unreadable text leaves out alone.
  out = static_cast<int>(std::clamp(std::floor(n), static_cast<double>(low), 10000.0));
  return true;
}

// Track lists: lengths, percentages, "auto" and fractions ("1fr"), separated by blanks.
std::vector<GridTrack> ParseTracks(const std::u16string& v, const Context& ctx) {
  // "100px 1fr auto" gives three tracks: a length, a fraction of 1 and an auto track. The limit of
  // 1000 tracks bounds the work a page can ask for.
  std::vector<GridTrack> tracks;
  size_t i = 0;
  while (i < v.size() && tracks.size() < 1000) {
    while (i < v.size() && CharIsWideSpace(v[i])) ++i;
    size_t start = i;
    while (i < v.size() && !CharIsWideSpace(v[i])) ++i;
    // Reached with an empty word when blanks end the text.
    if (start == i) break;
    std::u16string word = Lower(v.substr(start, i - start));
    GridTrack t;
    double n = 0;
    std::u16string_view unit;
    // The content keywords are treated as auto tracks; no separate kind is kept for them.
    if (word == u"auto" || word == u"min-content" || word == u"max-content") {
      t.kind = GridTrack::Kind::Auto;
    } else if (ParseNumber(word, n, unit) && unit == u"fr" && n >= 0) {
      t.kind = GridTrack::Kind::Fr;
      t.fr = std::min(n, 1e6);
    } else if (Length l; ParseLength(word, ctx, l) && !l.isAuto() && l.value >= 0) {
      t.kind = GridTrack::Kind::Length;
      t.length = l;
    } else {
      // Dropping a single bad word would shift the tracks after it to other columns, so the whole
      // list is given up.
      return {};  // an unreadable list is no list
    }
    tracks.push_back(t);
  }
  return tracks;
}

// Fills the flex and grid part of the style. R needs keyword() and get() as Resolver has them. The
// context must already carry the final font size and zoom, because basis and track lengths may be
// in em.
template <class R>
void ComputeFlexAndGrid(R& r, const Context& ctx, BoxStyle& s) {
  static const std::u16string kDirection = PropertyKey(u"flex-direction"), kWrap = PropertyKey(u"flex-wrap"),
                              kFlow = PropertyKey(u"flex-flow"), kJustify = PropertyKey(u"justify-content"),
                              kAlignItems = PropertyKey(u"align-items"), kAlignSelf = PropertyKey(u"align-self"),
                              kAlignContent = PropertyKey(u"align-content"), kFlex = PropertyKey(u"flex"),
                              kGrow = PropertyKey(u"flex-grow"), kShrink = PropertyKey(u"flex-shrink"),
                              kBasis = PropertyKey(u"flex-basis"), kOrder = PropertyKey(u"order"),
                              kColumns = PropertyKey(u"-ms-grid-columns"), kRows = PropertyKey(u"-ms-grid-rows"),
                              kColumn = PropertyKey(u"-ms-grid-column"), kRow = PropertyKey(u"-ms-grid-row"),
                              kColumnSpan = PropertyKey(u"-ms-grid-column-span"),
                              kRowSpan = PropertyKey(u"-ms-grid-row-span");
  // Splits at blanks and stops after 8 words, more than the shorthands read here can use.
  auto words = [](const std::u16string& v) {
    std::vector<std::u16string> out;
    size_t i = 0;
    while (i < v.size() && out.size() < 8) {
      while (i < v.size() && CharIsWideSpace(v[i])) ++i;
      size_t start = i;
      while (i < v.size() && !CharIsWideSpace(v[i])) ++i;
      if (start < i) out.push_back(v.substr(start, i - start));
    }
    return out;
  };
  // Takes a direction word or a wrap word, because flex-flow mixes both in either order. A word it
  // does not know changes nothing, so an unset property leaves the style as it was.
  auto direction = [&](const std::u16string& v) {
    if (v == u"row") s.flexDirection = FlexDirection::Row;
    else if (v == u"row-reverse") s.flexDirection = FlexDirection::RowReverse;
    else if (v == u"column") s.flexDirection = FlexDirection::Column;
    else if (v == u"column-reverse") s.flexDirection = FlexDirection::ColumnReverse;
    else if (v == u"nowrap") s.flexWrap = FlexWrap::NoWrap;
    else if (v == u"wrap") s.flexWrap = FlexWrap::Wrap;
    else if (v == u"wrap-reverse") s.flexWrap = FlexWrap::WrapReverse;
  };
  // The shorthand goes first so that flex-direction and flex-wrap, when set, override it.
  for (const auto& w : words(r.keyword(kFlow))) direction(w);
  direction(r.keyword(kDirection));
  direction(r.keyword(kWrap));
  s.justifyContent = ParseFlexAlign(r.keyword(kJustify), FlexAlign::FlexStart);
  // These three do not distribute items along the main axis, so they mean packing at the start.
  // "normal" arrives here as Stretch and ends up as FlexStart too.
  if (s.justifyContent == FlexAlign::Stretch || s.justifyContent == FlexAlign::Auto ||
      s.justifyContent == FlexAlign::Baseline)
    s.justifyContent = FlexAlign::FlexStart;
  s.alignItems = ParseFlexAlign(r.keyword(kAlignItems), FlexAlign::Stretch);
  if (s.alignItems == FlexAlign::Auto || s.alignItems == FlexAlign::SpaceBetween ||
      s.alignItems == FlexAlign::SpaceAround)
    s.alignItems = FlexAlign::Stretch;
  // Auto is kept for align-self, unlike for align-items, where it is turned into Stretch. The
  // spacing values apply to groups of lines or items, not to a single item, so they become Auto.
  s.alignSelf = ParseFlexAlign(r.keyword(kAlignSelf), FlexAlign::Auto);
  if (s.alignSelf == FlexAlign::SpaceBetween || s.alignSelf == FlexAlign::SpaceAround) s.alignSelf = FlexAlign::Auto;
  s.alignContent = ParseFlexAlign(r.keyword(kAlignContent), FlexAlign::Stretch);
  if (s.alignContent == FlexAlign::Auto || s.alignContent == FlexAlign::Baseline) s.alignContent = FlexAlign::Stretch;

  // The shorthand first ("none", "auto", "<grow> [<shrink>] [<basis>]"), then the longhands.
  std::u16string flex = r.keyword(kFlex);
  // "none" and "auto" set the two factors and leave the basis at its initial value.
  if (flex == u"none") {
    s.flexGrow = s.flexShrink = 0;
  } else if (flex == u"auto") {
    s.flexGrow = s.flexShrink = 1;
  } else if (!flex.empty()) {
    std::vector<std::u16string> parts = words(flex);
    int factors = 0;
    bool basisSet = false;
    for (const auto& w : parts) {
      double n = 0;
      Length l;
      // The first two bare numbers are grow and shrink, and the next readable length is the basis.
      // "2 1 100px" gives grow 2, shrink 1 and a basis of 100 px; in "1 1 0" both factors are
      // taken, so the 0 is read as a length. Numbers after the basis are ignored.
      if (factors < 2 && !basisSet && ParseFactor(w, n)) {
        (factors++ == 0 ? s.flexGrow : s.flexShrink) = n;
      } else if (!basisSet && ParseLength(w, ctx, l)) {
        s.flexBasis = l;
        basisSet = true;
      }
    }
    // A bare number means a basis of zero.
    if (factors > 0 && !basisSet) s.flexBasis = Length::Px(0);
  }
  ParseFactor(r.keyword(kGrow), s.flexGrow);
  ParseFactor(r.keyword(kShrink), s.flexShrink);
  // Unlike the factors, the basis may be auto or a percentage; a negative one is ignored and the
  // shorthand's stays.
  if (Length l; ParseLength(r.keyword(kBasis), ctx, l) && (l.isAuto() || l.value >= 0)) s.flexBasis = l;
  ParseWhole(r.keyword(kOrder), -10000, s.order);

  // Reads the text with get(), as ParseTracks lowers the words itself.
  s.gridColumns = ParseTracks(r.get(kColumns), ctx);
  s.gridRows = ParseTracks(r.get(kRows), ctx);
  // Lines and spans start at 1, so smaller numbers are raised to it.
  ParseWhole(r.keyword(kColumn), 1, s.gridColumn);
  ParseWhole(r.keyword(kRow), 1, s.gridRow);
  ParseWhole(r.keyword(kColumnSpan), 1, s.gridColumnSpan);
  ParseWhole(r.keyword(kRowSpan), 1, s.gridRowSpan);
}

}  // namespace

// Computes one element's full style. A null parentStyle marks the top element, which inherits from
// the initial style. The new BoxStyle starts with initial values, so inherited properties are
// copied from the parent explicitly before the element's own value is tried, and the others are
// just overwritten when set.
std::shared_ptr<const BoxStyle> ComputeBoxStyle(Cascade& cascade, Element* e, const BoxStyle* parentStyle) {
  const BoxStyle& parent = parentStyle ? *parentStyle : *InitialBoxStyle();
  auto out = std::make_shared<BoxStyle>();
  BoxStyle& s = *out;
  const Keys& k = K();
  Resolver r(cascade, e, parentStyle);

  // zoom first: it scales every absolute length below
  s.zoom = parent.zoom;
  {
    std::u16string z = r.keyword(k.zoom);
    double n = 0;
    std::u16string_view unit;
    // Zoom multiplies down the tree: "200%" inside a parent at 1.5 gives 3. Zero and negative
    // values are ignored, as is a number with another unit, and the bounds stop deep nesting from
    // running to extremes.
    if (!z.empty() && z != u"normal" && ParseNumber(z, n, unit) && n > 0) {
      if (unit == u"%") n /= 100.0;
      if (unit.empty() || unit == u"%") s.zoom = std::clamp(parent.zoom * n, 0.01, 100.0);
    }
  }

  // fonts
  double fontPx = parent.font.sizePx;
  {
    std::u16string v = r.keyword(k.fontSize);
    double px = 0;
    // Three cases: a size of its own, the 16 px start for the top element, and an inherited size.
    // The inherited one already includes the parent's zoom, so it is rescaled by the change alone:
    // 20 px under a zoom going from 1 to 2 becomes 40.
    if (!v.empty() && !r.inherits(v) && ParseFontSize(v, parent.font.sizePx, s.zoom, px)) fontPx = px;
    else if (parentStyle == nullptr) fontPx = 16 * s.zoom;
    else if (s.zoom != parent.zoom) fontPx = parent.font.sizePx * s.zoom / parent.zoom;
  }
  s.font.sizePx = std::max(0, static_cast<int>(std::lround(fontPx)));
  // The context keeps the unrounded size although the font itself gets whole pixels. With 13.6 px
  // the font is 14, but 10em stays 136 px instead of 140.
  Context ctx{fontPx, static_cast<double>(parent.font.sizePx), s.zoom};
  s.font.family = parent.font.family;
  {
    // Read with its case kept. Just the first family of the list is used, and a matching pair of
    // quotes around it is removed, so that 'A B', serif gives A B.
    std::u16string v = r.get(k.fontFamily);
    if (!v.empty() && !r.inherits(Lower(v))) {
      size_t comma = CssParser::FindTopLevel(v, 0, v.size(), u",");
      std::u16string first = Trimmed(std::u16string_view(v).substr(0, comma));
      if (first.size() >= 2 && (first[0] == u'"' || first[0] == u'\'') && first.back() == first[0])
        first = first.substr(1, first.size() - 2);
      s.font.family = first;
    }
  }
  s.font.weight = parent.font.weight;
  {
    std::u16string v = r.keyword(k.fontWeight);
    double n = 0;
    std::u16string_view unit;
    // The relative words step from the parent's weight: bolder than 400 is 700, and lighter than
    // 700 is 400. Numbers are rounded to a full hundred between 100 and 900, so 440 becomes 400
    // and 450 becomes 500.
    if (v == u"normal") s.font.weight = 400;
    else if (v == u"bold") s.font.weight = 700;
    else if (v == u"bolder") s.font.weight = parent.font.weight < 350 ? 400 : parent.font.weight < 550 ? 700 : 900;
    else if (v == u"lighter") s.font.weight = parent.font.weight < 550 ? 100 : parent.font.weight < 750 ? 400 : 700;
    else if (ParseNumber(v, n, unit) && unit.empty() && n >= 1 && n <= 1000)
      s.font.weight = std::clamp(static_cast<int>(std::lround(n / 100.0)) * 100, 100, 900);
  }
  s.font.italic = parent.font.italic;
  {
    std::u16string v = r.keyword(k.fontStyle);
    if (v == u"italic" || v == u"oblique") s.font.italic = true;
    else if (v == u"normal") s.font.italic = false;
  }

  // inherited text values
  s.color = parent.color;
  {
    uint32_t c = 0;
    // "inherit", "transparent" and unreadable text all fail to parse, and the parent's colour
    // stays.
    if (ParseCssColor(r.get(k.color), c)) s.color = c;
  }
  s.underline = parent.underline, s.overline = parent.overline, s.lineThrough = parent.lineThrough;
  {
    std::u16string v = r.keyword(k.textDecoration);
    if (v == u"none") {
      // a decoration of an ancestor still runs through; "none" only declines to add one
    } else if (!v.empty()) {
      // The words are searched for within the text because the property can hold several at once,
      // and each adds to what the ancestors already draw.
      if (v.find(u"underline") != std::u16string::npos) s.underline = true;
      if (v.find(u"overline") != std::u16string::npos) s.overline = true;
      if (v.find(u"line-through") != std::u16string::npos) s.lineThrough = true;
    }
  }
  s.textAlign = parent.textAlign;
  {
    std::u16string v = r.keyword(k.textAlign);
    if (v == u"left" || v == u"start" || v == u"-webkit-left") s.textAlign = TextAlign::Left;
    else if (v == u"right" || v == u"end" || v == u"-webkit-right") s.textAlign = TextAlign::Right;
    else if (v == u"center" || v == u"-webkit-center") s.textAlign = TextAlign::Center;
    else if (v == u"justify") s.textAlign = TextAlign::Justify;
    // The center element centres its content through this line, as the default table gives it no
    // text-align. A declared value switches it off.
    if (r.tag() == u"center" && v.empty()) s.textAlign = TextAlign::Center;
  }
  s.whiteSpace = parent.whiteSpace;
  {
    std::u16string v = r.keyword(k.whiteSpace);
    if (v == u"normal") s.whiteSpace = WhiteSpace::Normal;
    else if (v == u"pre") s.whiteSpace = WhiteSpace::Pre;
    else if (v == u"nowrap") s.whiteSpace = WhiteSpace::NoWrap;
    else if (v == u"pre-wrap") s.whiteSpace = WhiteSpace::PreWrap;
    else if (v == u"pre-line") s.whiteSpace = WhiteSpace::PreLine;
  }
  s.lineHeight = parent.lineHeight;
  {
    std::u16string v = r.keyword(k.lineHeight);
    double n = 0;
    std::u16string_view unit;
    Length l;
    // -1 stands for "normal", where layout takes the font's own height; BlockLayout::replacedSize
    // tests for it with >= 0.
    if (v == u"normal") s.lineHeight = -1;
    else if (ParseNumber(v, n, unit) && unit.empty() && n >= 0) s.lineHeight = static_cast<int>(std::lround(n * fontPx));
    else if (ParseLength(v, ctx, l) && !l.isAuto()) {
      double px = l.kind == Length::Kind::Percent ? l.value * fontPx / 100.0 : l.value;
      if (px >= 0) s.lineHeight = static_cast<int>(std::lround(std::min(px, 1e6)));
    }
  }
  s.visible = parent.visible;
  {
    std::u16string v = r.keyword(k.visibility);
    if (v == u"hidden" || v == u"collapse") s.visible = false;
    else if (v == u"visible") s.visible = true;
  }
  s.textIndent = parent.textIndent;
  {
    Length l;
    // A pixel length ignores the base, so resolve(0) just rounds and clamps it.
    if (ParseLength(r.get(k.textIndent), ctx, l) && l.kind == Length::Kind::Px) s.textIndent = l.resolve(0);
  }
  s.listStyle = parent.listStyle;
  {
    std::u16string v = r.keyword(k.listStyleType);
    static const std::pair<std::u16string_view, ListStyle> kTypes[] = {
        {u"disc", ListStyle::Disc}, {u"circle", ListStyle::Circle}, {u"square", ListStyle::Square},
        {u"decimal", ListStyle::Decimal}, {u"lower-alpha", ListStyle::LowerAlpha},
        {u"lower-latin", ListStyle::LowerAlpha}, {u"upper-alpha", ListStyle::UpperAlpha},
        {u"upper-latin", ListStyle::UpperAlpha}, {u"lower-roman", ListStyle::LowerRoman},
        {u"upper-roman", ListStyle::UpperRoman}, {u"none", ListStyle::None}};
    for (const auto& [name, type] : kTypes)
      if (v == name) s.listStyle = type;
    std::u16string typeAttr = e->attribute(u"type");
    if (v.empty() && (r.tag() == u"ol" || r.tag() == u"li" || r.tag() == u"ul") && !typeAttr.empty()) {
      // The one-letter values are compared with their case kept, since "a" and "A" ask for
      // different markers; the shape names are accepted in either case.
      if (typeAttr == u"1") s.listStyle = ListStyle::Decimal;
      else if (typeAttr == u"a") s.listStyle = ListStyle::LowerAlpha;
      else if (typeAttr == u"A") s.listStyle = ListStyle::UpperAlpha;
      else if (typeAttr == u"i") s.listStyle = ListStyle::LowerRoman;
      else if (typeAttr == u"I") s.listStyle = ListStyle::UpperRoman;
      else if (Lower(typeAttr) == u"circle") s.listStyle = ListStyle::Circle;
      else if (Lower(typeAttr) == u"square") s.listStyle = ListStyle::Square;
      else if (Lower(typeAttr) == u"disc") s.listStyle = ListStyle::Disc;
    }
    std::u16string pos = r.keyword(k.listStylePosition);
    s.listInside = pos.empty() ? parent.listInside : pos == u"inside";
  }
  s.borderSpacing = parent.borderSpacing;
  {
    Length l;
    std::u16string v = r.get(k.borderSpacing);
    // One spacing serves both directions, so of "4px 2px" the first length is used. Without a
    // blank, find gives npos and substr takes the whole text.
    size_t space = v.find(u' ');
    if (ParseLength(v.substr(0, space), ctx, l, false) && l.kind == Length::Kind::Px)
      s.borderSpacing = std::clamp(l.resolve(0), 0, 1000);
  }
  {
    std::u16string v = r.keyword(k.borderCollapse);
    s.borderCollapse = v.empty() ? parent.borderCollapse : v == u"collapse";
  }

  // the box
  Display fallback = Display::Inline;
  if (e->scope().empty()) {
    auto it = DefaultsTable().find(r.tag());
    if (it != DefaultsTable().end()) fallback = it->second.display;
  }
  // The page's keyword comes first, and an unset or unknown one leaves the tag's default kind, or
  // inline for a tag the table does not list.
  s.display = ParseDisplay(r.keyword(k.display), fallback);
  if (e->hasAttribute(u"hidden")) s.display = Display::None;
  {
    std::u16string v = r.keyword(k.position);
    // Sticky boxes are treated as relative ones, so they keep their place in the flow.
    s.position = v == u"relative" ? Position::Relative
                 : v == u"absolute" ? Position::Absolute
                 : v == u"fixed" ? Position::Fixed
                 : v == u"sticky" || v == u"-webkit-sticky" ? Position::Relative
                                                            : Position::Static;
  }
  {
    std::u16string v = r.keyword(k.floating);
    s.floating = v == u"left" ? Float::Left : v == u"right" ? Float::Right : Float::None;
    // An absolute or fixed box does not float. This reads the position, so the position must be
    // set before it.
    if (s.isOutOfFlow()) s.floating = Float::None;
  }
  {
    std::u16string v = r.keyword(k.clear);
    s.clear = v == u"left" ? Clear::Left : v == u"right" ? Clear::Right : v == u"both" ? Clear::Both : Clear::None;
  }
  {
    Overflow both = ParseOverflow(r.keyword(k.overflow), Overflow::Visible);
    s.overflowX = ParseOverflow(r.keyword(k.overflowX), both);
    s.overflowY = ParseOverflow(r.keyword(k.overflowY), both);
    // One axis cannot stay visible while the other clips or scrolls, so the visible one becomes
    // auto. With overflow-x: hidden alone, the vertical axis ends up as auto.
    if (s.overflowX != Overflow::Visible && s.overflowY == Overflow::Visible) s.overflowY = Overflow::Auto;
    if (s.overflowY != Overflow::Visible && s.overflowX == Overflow::Visible) s.overflowX = Overflow::Auto;
  }
  s.boxSizing = r.keyword(k.boxSizing) == u"border-box" ? BoxSizing::BorderBox : BoxSizing::ContentBox;
  // Falls back for text that is unset or unreadable, and for "auto" where the property has no such
  // value.
  auto length = [&](const std::u16string& key, Length fallbackLength, bool allowAuto = true) {
    Length l;
    if (!ParseLength(r.get(key), ctx, l) || (!allowAuto && l.isAuto())) return fallbackLength;
    return l;
  };
  s.width = length(k.width, Length());
  s.height = length(k.height, Length());
  // The two kinds of limit differ when unset: a minimum is 0 px, a maximum is auto, meaning no
  // limit. "none" is not a length, so max-width: none ends up as auto as well.
  s.minWidth = length(k.minWidth, Length::Px(0), false);
  s.minHeight = length(k.minHeight, Length::Px(0), false);
  s.maxWidth = length(k.maxWidth, Length());
  s.maxHeight = length(k.maxHeight, Length());
  // A negative size is not valid, so it counts as unset rather than as zero, which would make the
  // box vanish.
  if (s.width.kind == Length::Kind::Px && s.width.value < 0) s.width = Length();
  if (s.height.kind == Length::Kind::Px && s.height.value < 0) s.height = Length();
  for (int i = 0; i < 4; ++i) {
    // Margins may be auto or negative, padding neither. An unset offset stays auto, which is how
    // BlockLayout::layoutOutOfFlow tells a side that is set from one that is not.
    s.margin[i] = length(k.margin[i], Length::Px(0));
    s.padding[i] = length(k.padding[i], Length::Px(0), false);
    if (s.padding[i].value < 0) s.padding[i] = Length::Px(0);
    s.offset[i] = length(k.offset[i], Length());
    BorderSide& b = s.border[i];
    b.style = ParseBorderStyle(r.keyword(k.borderStyle[i]));
    // A border takes the text colour unless it has its own, so the colour must be computed before
    // this loop.
    b.color = s.color;
    uint32_t c = 0;
    if (ParseCssColor(r.get(k.borderColor[i]), c)) b.color = c;
    std::u16string w = r.keyword(k.borderWidth[i]);
    int px = 3 * s.zoom;  // medium
    Length l;
    if (w == u"thin") px = 1;
    else if (w == u"thick") px = static_cast<int>(5 * s.zoom);
    else if (ParseLength(w, ctx, l, false) && l.kind == Length::Kind::Px) px = std::clamp(l.resolve(0), 0, 10000);
    if (px > 0 && px < 1) px = 1;
    // A border without a visible style takes no room, whatever width is declared; border-width:
    // 5px alone gives 0.
    b.width = (b.style == BorderStyle::None || b.style == BorderStyle::Hidden) ? 0 : px;
  }
  {
    std::u16string v = r.keyword(k.zIndex);
    double n = 0;
    std::u16string_view unit;
    // "auto" is no number, so it leaves the initial state in place. An explicit 0 does clear
    // zIndexAuto, which keeps the two apart.
    if (ParseNumber(v, n, unit) && unit.empty()) {
      s.zIndexAuto = false;
      s.zIndex = static_cast<int>(std::clamp(n, -1e9, 1e9));
    }
  }
  {
    uint32_t c = 0;
    if (ParseCssColor(r.get(k.backgroundColor), c)) {
      s.backgroundColor = c;
      s.hasBackground = true;
    }
    // Read with its case kept, because addresses can be case-sensitive; just the comparison with
    // "url(" uses a lowered copy. The prefix test also proves the text is not empty before back()
    // looks at it.
    std::u16string img = r.get(k.backgroundImage);
    if (Lower(img).rfind(u"url(", 0) == 0 && img.back() == u')') {
      // Drops the four characters of "url(" and the closing bracket: url(a.png) has 10 characters,
      // of which 5 from index 4 remain.
      std::u16string url = Trimmed(std::u16string_view(img).substr(4, img.size() - 5));
      if (url.size() >= 2 && (url[0] == u'"' || url[0] == u'\'') && url.back() == url[0]) url = url.substr(1, url.size() - 2);
      s.backgroundImage = url;
    }
    std::u16string rep = r.keyword(k.backgroundRepeat);
    if (rep == u"no-repeat") s.repeatX = s.repeatY = false;
    else if (rep == u"repeat-x") s.repeatY = false;
    else if (rep == u"repeat-y") s.repeatX = false;
    std::u16string pos = r.keyword(k.backgroundPosition);
    if (!pos.empty()) {
      size_t space = pos.find(u' ');
      // With one value given, the other axis is centred.
      std::u16string a = pos.substr(0, space), b = space == std::u16string::npos ? u"center" : Trimmed(pos.substr(space));
      auto axis = [&](std::u16string v, bool horizontal) {
        // Keywords become percentages, which layout can apply once the area and picture sizes are
        // known. Unreadable text gives 0 px.
        if (v == u"left" || v == u"top") return Length::Percent(0);
        if (v == u"center") return Length::Percent(50);
        if (v == u"right" || v == u"bottom") return Length::Percent(100);
        Length l;
        return ParseLength(v, ctx, l) && !l.isAuto() ? l : Length::Px(0);
      };
      // Index 0 is the horizontal axis. "top left" is turned round to left, top, and a lone "top"
      // gives centre horizontally and top vertically.
      if (a == u"top" || a == u"bottom") std::swap(a, b);
      s.backgroundPosition[0] = axis(a, true);
      s.backgroundPosition[1] = axis(b, false);
    }
  }
  {
    std::u16string v = r.keyword(k.verticalAlign);
    static const std::pair<std::u16string_view, VerticalAlign> kAligns[] = {
        {u"baseline", VerticalAlign::Baseline}, {u"top", VerticalAlign::Top}, {u"middle", VerticalAlign::Middle},
        {u"bottom", VerticalAlign::Bottom}, {u"text-top", VerticalAlign::TextTop},
        {u"text-bottom", VerticalAlign::TextBottom}, {u"sub", VerticalAlign::Sub}, {u"super", VerticalAlign::Super}};
    bool found = false;
    for (const auto& [name, align] : kAligns)
      if (v == name) s.verticalAlign = align, found = true;
    Length l;
    // A length or percentage shifts the box by a distance. The percentage is of the line height,
    // or of the font size when the line height is normal: 50% of a 24 px line is 12.
    if (!found && ParseLength(v, ctx, l) && !l.isAuto()) {
      s.verticalAlign = VerticalAlign::Length;
      s.verticalAlignPx = l.resolve(s.lineHeight >= 0 ? s.lineHeight : s.font.sizePx);
      found = true;
    }
    // Table cells take the alignment of their row or row group when they set none.
    if (!found && s.display == Display::TableCell) {
      // A cell under a row or row group copies its parent's value, and one elsewhere is centred. A
      // baseline value is kept when it comes from a row, but turned into middle when the parent is
      // something else.
      s.verticalAlign = parent.display == Display::TableRow || parent.display == Display::TableRowGroup ||
                                parent.display == Display::TableHeaderGroup || parent.display == Display::TableFooterGroup
                            ? parent.verticalAlign
                            : VerticalAlign::Middle;
      if (s.verticalAlign == VerticalAlign::Baseline && parent.display != Display::TableRow) s.verticalAlign = VerticalAlign::Middle;
    }
    // Rows hand on the alignment of their group, which is what lets a value on tbody reach the
    // cells.
    if (!found && s.display == Display::TableRow) s.verticalAlign = parent.verticalAlign;
  }
  ComputeFlexAndGrid(r, ctx, s);
  // Floated and positioned boxes are blocks (CSS 2.1 section 9.7).
  if (s.floating != Float::None || s.isOutOfFlow()) {
    // The kind is changed last because the cell and row alignment above still needs the original
    // one. A floated td thus gets its cell alignment first and then becomes a block.
    if (s.display == Display::Inline || s.display == Display::InlineBlock || s.display == Display::TableRow ||
        s.display == Display::TableCell || s.display == Display::TableRowGroup || s.display == Display::TableCaption)
      s.display = Display::Block;
    else if (s.display == Display::InlineTable)
      s.display = Display::Table;
  }
  return out;
}

}  // namespace engine
