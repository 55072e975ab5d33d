/*
 * Answers yes-or-no questions about an element from its tag name alone, each by a search through a
 * fixed list of names. The questions are independent and their lists overlap: hr is both void and
 * block, and plaintext is raw text, block and preformatted at once. The comparison is exact, so a
 * name in upper case or with a prefix is in none of the lists.
 */
#include "platform/engine/dom/TagInfo.h"

#include <algorithm>
#include <initializer_list>

namespace engine {

namespace {
// Compares the characters, not the pointers, so a view into a longer string matches too. An empty
// name equals no entry and gives false.
bool In(std::u16string_view name, std::initializer_list<std::u16string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

bool IsVoidTag(std::u16string_view name) {
  return In(name, {u"area", u"base", u"basefont", u"bgsound", u"br", u"col", u"embed", u"frame", u"hr", u"img",
                   u"input", u"keygen", u"link", u"meta", u"param", u"source", u"track", u"wbr"});
}

bool IsRawTextTag(std::u16string_view name) {
  return In(name, {u"style", u"script", u"xmp", u"iframe", u"noembed", u"noframes", u"plaintext"});
}

bool IsBlockTag(std::u16string_view name) {
  return In(name, {u"address", u"article", u"aside", u"blockquote", u"body", u"caption", u"center", u"dd",
                   u"details", u"dialog", u"dir", u"div", u"dl", u"dt", u"fieldset", u"figcaption", u"figure",
                   u"footer", u"form", u"frameset", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"header",
                   u"hgroup", u"hr", u"html", u"legend", u"li", u"listing", u"main", u"menu", u"nav", u"ol",
                   u"optgroup", u"option", u"p", u"plaintext", u"pre", u"section", u"summary", u"table",
                   u"tbody", u"tfoot", u"thead", u"tr", u"ul", u"xmp"});
}

bool IsHiddenTag(std::u16string_view name) {
  return In(name, {u"head", u"title", u"meta", u"link", u"base", u"script", u"style", u"template",
                   u"noframes", u"param", u"datalist", u"comment"});
}

bool IsPreformattedTag(std::u16string_view name) {
  return In(name, {u"pre", u"textarea", u"listing", u"plaintext", u"xmp"});
}

}  // namespace engine
