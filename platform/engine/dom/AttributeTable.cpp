/*
 * Translates between the markup name of an attribute and the spelling it is reported under, and
 * lists the attributes offered for a tag. FindSpelling scans one table for the two functions that
 * need the reported spelling; MarkupAttributeName goes the other way by lowering the name and
 * handling the few that differ in more than case. OfferedAttributes joins the names of a tag with
 * the common ones and caches each list behind a mutex. The tables are constant, so that cache is
 * the one piece of state that changes.
 */
#include "platform/engine/dom/AttributeTable.h"

#include <map>
#include <mutex>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/CaseFold.h"

namespace engine {

namespace {

// Attributes whose reported spelling is not the markup name.
struct Spelling {
  // Must be in lower case, because FindSpelling lowers the name it is given but not this one.
  std::u16string_view markup;
  std::u16string_view reported;
};
// A name missing here is reported just as it was passed in. An entry whose two spellings differ in
// more than case, such as class and className, also needs a line in MarkupAttributeName, or the
// way back fails.
constexpr Spelling kSpellings[] = {
    {u"class", u"className"},         {u"for", u"htmlFor"},           {u"accept-charset", u"acceptCharset"},
    {u"http-equiv", u"httpEquiv"},    {u"accesskey", u"accessKey"},   {u"alink", u"aLink"},
    {u"bgcolor", u"bgColor"},         {u"cellpadding", u"cellPadding"}, {u"cellspacing", u"cellSpacing"},
    {u"charoff", u"charOff"},         {u"codebase", u"codeBase"},     {u"codetype", u"codeType"},
    {u"colspan", u"colSpan"},         {u"contenteditable", u"contentEditable"}, {u"datetime", u"dateTime"},
    {u"frameborder", u"frameBorder"}, {u"ismap", u"isMap"},           {u"longdesc", u"longDesc"},
    {u"marginheight", u"marginHeight"}, {u"marginwidth", u"marginWidth"}, {u"maxlength", u"maxLength"},
    {u"nohref", u"noHref"},           {u"noresize", u"noResize"},     {u"noshade", u"noShade"},
    {u"nowrap", u"noWrap"},           {u"readonly", u"readOnly"},     {u"rowspan", u"rowSpan"},
    {u"tabindex", u"tabIndex"},       {u"usemap", u"useMap"},         {u"valign", u"vAlign"},
    {u"valuetype", u"valueType"},     {u"vlink", u"vLink"},
};

// Offered for every tag, known or not, after the names of the tag itself.
constexpr const char16_t* kCommon[] = {
    u"id",          u"class",       u"style",      u"title",       u"lang",        u"dir",
    u"accesskey",   u"tabindex",    u"contenteditable", u"onclick", u"ondblclick", u"onmousedown",
    u"onmouseup",   u"onmouseover", u"onmousemove", u"onmouseout", u"onkeypress",  u"onkeydown",
    u"onkeyup",
};

struct TagAttributes {
  const char16_t* tag;
  // Refers to an array it does not own. This works because the rows of kTags are initialised in
  // place and live as long as the program; an entry filled from a temporary list elsewhere would
  // be left dangling.
  std::initializer_list<const char16_t*> names;
};

// Tags are compared exactly, so they are written in lower case and must be asked for that way. Two
// rows for one tag would be joined, and a name repeated within the rows would be offered twice,
// since just the common names are checked for duplicates.
const TagAttributes kTags[] = {
    {u"a", {u"charset", u"type", u"name", u"href", u"hreflang", u"target", u"rel", u"rev", u"shape", u"coords", u"onfocus", u"onblur"}},
    {u"area", {u"shape", u"coords", u"href", u"nohref", u"alt", u"target", u"onfocus", u"onblur"}},
    {u"audio", {u"src", u"controls", u"autoplay", u"loop", u"muted", u"preload"}},
    {u"base", {u"href", u"target"}},
    {u"basefont", {u"size", u"color", u"face"}},
    {u"blockquote", {u"cite"}},
    {u"body", {u"onload", u"onunload", u"background", u"bgcolor", u"text", u"link", u"vlink", u"alink"}},
    {u"br", {u"clear"}},
    {u"button", {u"name", u"value", u"type", u"disabled", u"onfocus", u"onblur"}},
    {u"canvas", {u"width", u"height"}},
    {u"caption", {u"align"}},
    {u"col", {u"span", u"width", u"align", u"char", u"charoff", u"valign"}},
    {u"colgroup", {u"span", u"width", u"align", u"char", u"charoff", u"valign"}},
    {u"del", {u"cite", u"datetime"}},
    {u"div", {u"align"}},
    {u"embed", {u"src", u"type", u"width", u"height"}},
    {u"font", {u"size", u"color", u"face"}},
    {u"form", {u"action", u"method", u"enctype", u"accept-charset", u"accept", u"name", u"target", u"onsubmit", u"onreset"}},
    {u"frame", {u"longdesc", u"name", u"src", u"frameborder", u"marginwidth", u"marginheight", u"noresize", u"scrolling"}},
    {u"frameset", {u"rows", u"cols", u"onload", u"onunload"}},
    {u"h1", {u"align"}}, {u"h2", {u"align"}}, {u"h3", {u"align"}},
    {u"h4", {u"align"}}, {u"h5", {u"align"}}, {u"h6", {u"align"}},
    {u"head", {u"profile"}},
    {u"hr", {u"align", u"noshade", u"size", u"width", u"color"}},
    {u"html", {u"version"}},
    {u"iframe", {u"longdesc", u"name", u"src", u"frameborder", u"marginwidth", u"marginheight", u"scrolling", u"align", u"height", u"width"}},
    {u"img", {u"src", u"alt", u"longdesc", u"name", u"height", u"width", u"usemap", u"ismap", u"align", u"border", u"hspace", u"vspace"}},
    {u"input", {u"type", u"name", u"value", u"checked", u"disabled", u"readonly", u"size", u"maxlength", u"src", u"alt", u"usemap", u"accept", u"align", u"onfocus", u"onblur", u"onselect", u"onchange"}},
    {u"ins", {u"cite", u"datetime"}},
    {u"label", {u"for", u"onfocus", u"onblur"}},
    {u"legend", {u"align"}},
    {u"li", {u"type", u"value"}},
    {u"link", {u"charset", u"href", u"hreflang", u"type", u"rel", u"rev", u"media", u"target"}},
    {u"map", {u"name"}},
    {u"meta", {u"http-equiv", u"name", u"content", u"scheme", u"charset"}},
    {u"object", {u"declare", u"classid", u"codebase", u"data", u"type", u"codetype", u"archive", u"standby", u"height", u"width", u"usemap", u"name", u"align", u"border", u"hspace", u"vspace"}},
    {u"ol", {u"type", u"compact", u"start"}},
    {u"optgroup", {u"disabled", u"label"}},
    {u"option", {u"selected", u"disabled", u"label", u"value"}},
    {u"p", {u"align"}},
    {u"param", {u"name", u"value", u"valuetype", u"type"}},
    {u"pre", {u"width"}},
    {u"q", {u"cite"}},
    {u"script", {u"charset", u"type", u"src", u"defer", u"language", u"event", u"for"}},
    {u"select", {u"name", u"size", u"multiple", u"disabled", u"onfocus", u"onblur", u"onchange"}},
    {u"source", {u"src", u"type", u"media"}},
    {u"style", {u"type", u"media"}},
    {u"table", {u"summary", u"width", u"border", u"frame", u"rules", u"cellspacing", u"cellpadding", u"align", u"bgcolor", u"background"}},
    {u"tbody", {u"align", u"char", u"charoff", u"valign"}},
    {u"td", {u"abbr", u"axis", u"headers", u"scope", u"rowspan", u"colspan", u"align", u"char", u"charoff", u"valign", u"nowrap", u"bgcolor", u"width", u"height", u"background"}},
    {u"textarea", {u"name", u"rows", u"cols", u"disabled", u"readonly", u"onselect", u"onchange", u"onfocus", u"onblur"}},
    {u"tfoot", {u"align", u"char", u"charoff", u"valign"}},
    {u"th", {u"abbr", u"axis", u"headers", u"scope", u"rowspan", u"colspan", u"align", u"char", u"charoff", u"valign", u"nowrap", u"bgcolor", u"width", u"height", u"background"}},
    {u"thead", {u"align", u"char", u"charoff", u"valign"}},
    {u"tr", {u"align", u"char", u"charoff", u"valign", u"bgcolor"}},
    {u"ul", {u"type", u"compact"}},
    {u"video", {u"src", u"controls", u"autoplay", u"loop", u"muted", u"preload", u"poster", u"width", u"height"}},
};

}  // namespace

namespace {

// The spelling of an attribute whose markup name, lowered unit by unit as Lower does, is
// s.markup: compared in place, since case-sensitive look-ups ask it of every attribute.
const Spelling* FindSpelling(std::u16string_view markupName) {
  for (const auto& s : kSpellings) {
    // Equal lengths are what keep s.markup[i] in range below. ColSpan and colspan both have 7
    // units and match once lowered, so i reaches 7 and the entry for colSpan is returned.
    if (s.markup.size() != markupName.size()) continue;
    size_t i = 0;
    while (i < markupName.size() && CharToLower16(markupName[i]) == s.markup[i]) ++i;
    if (i == markupName.size()) return &s;
  }
  return nullptr;
}

}  // namespace

// An unlisted name keeps its case: HREF comes back as HREF, while CLASS comes back as className.
std::u16string ReportedAttributeName(std::u16string_view markupName) {
  const Spelling* s = FindSpelling(markupName);
  return std::u16string(s ? s->reported : markupName);
}

// Gives the same answer as comparing with ReportedAttributeName, but without building a string.
// The case of name counts: for class, className matches and classname does not.
bool IsReportedAttributeName(std::u16string_view markupName, std::u16string_view name) {
  const Spelling* s = FindSpelling(markupName);
  return (s ? s->reported : markupName) == name;
}

// Takes either spelling. colSpan needs no more than lowering to become colspan; className lowers
// to classname, which is no markup name and so is mapped to class. A name that is already in
// markup form passes through in lower case.
std::u16string MarkupAttributeName(std::u16string_view anyName) {
  std::u16string lower = Lower(anyName);
  if (lower == u"classname") return u"class";
  if (lower == u"htmlfor") return u"for";
  if (lower == u"acceptcharset") return u"accept-charset";
  if (lower == u"httpequiv") return u"http-equiv";
  return lower;
}

// The reference stays valid after the lock is released, because entries are not erased or changed
// once made and std::map does not move them when it grows. An unknown tag gets an entry too,
// holding the common names alone.
const std::vector<std::u16string>& OfferedAttributes(std::u16string_view tag) {
  static std::mutex mutex;
  // std::less<> lets find() take the string_view directly, so a hit in the cache builds no string.
  static std::map<std::u16string, std::vector<std::u16string>, std::less<>> cache;
  // Held while the list is built as well, so two threads asking for the same new tag cannot both
  // fill it in.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(tag);
  if (it != cache.end()) return it->second;
  std::vector<std::u16string> names;
  for (const auto& t : kTags)
    if (tag == t.tag)
      for (const char16_t* n : t.names) names.emplace_back(n);
  // Tag names come first and keep their table order. For br that is clear followed by the 19
  // common names, 20 in all; a common name that the tag's row already lists would keep its earlier
  // place and not be added again.
  for (const char16_t* n : kCommon) {
    bool present = false;
    for (const auto& have : names) present = present || have == n;
    if (!present) names.emplace_back(n);
  }
  return cache.emplace(std::u16string(tag), std::move(names)).first->second;
}

}  // namespace engine
