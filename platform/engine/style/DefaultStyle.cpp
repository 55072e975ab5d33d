#include "platform/engine/style/DefaultStyle.h"

#include <unordered_map>

#include "platform/engine/style/CssParser.h"
#include "platform/engine/style/DeclaredValues.h"

namespace engine {

namespace {

// What an engine shows before any sheet of the page: the fonts of headings,
// emphasis, code and links.
constexpr const char16_t* kDefaultSheet =
    u"h1{font-size:2em;font-weight:bold} h2{font-size:1.5em;font-weight:bold} "
    u"h3{font-size:1.17em;font-weight:bold} h4{font-weight:bold} h5{font-size:.83em;font-weight:bold} "
    u"h6{font-size:.67em;font-weight:bold} b,strong,th{font-weight:bold} "
    u"i,em,cite,var,dfn,address{font-style:italic} small,sub,sup{font-size:smaller} big{font-size:larger} "
    u"code,kbd,pre,samp,tt,listing,xmp,plaintext{font-family:monospace} u,ins{text-decoration:underline} "
    u"s,strike,del{text-decoration:line-through} a:link{color:#0000ee;text-decoration:underline} "
    // Buttons of the input kind look as <button> does; check boxes and radio buttons
    // stand a little apart from the text around them. (The type is matched as written
    // in lower case: selectors here compare attribute values exactly.)
    u"input[type=submit],input[type=reset],input[type=button]{border:2px outset #c0c0c0;padding:1px 6px;"
    u"box-sizing:border-box} "
    u"input[type=checkbox],input[type=radio]{margin:3px 3px 3px 4px} "
    // Lists inside lists keep no space above and below, and their bullets change.
    u"dir dir,dir dl,dir menu,dir ol,dir ul,dl dir,dl dl,dl menu,dl ol,dl ul,menu dir,menu dl,menu menu,menu ol,"
    u"menu ul,ol dir,ol dl,ol menu,ol ol,ol ul,ul dir,ul dl,ul menu,ul ol,ul ul{margin-top:0;margin-bottom:0} "
    u"ol ul,ul ul,menu ul,dir ul,ol menu,ul menu,menu menu,dir menu,ol dir,ul dir,menu dir,dir dir"
    u"{list-style-type:circle} "
    u"ol ol ul,ol ul ul,ul ol ul,ul ul ul{list-style-type:square}";

// What a browser shows before any sheet, beyond the fonts the cascade's own
// defaults give: display kinds, margins, paddings, borders, alignments.
struct TagDefaults {
  Display display = Display::Inline;
  std::u16string css;  // further defaults as declarations ("" for none)
};

const std::unordered_map<std::u16string, TagDefaults>& DefaultsTable() {
  static const std::unordered_map<std::u16string, TagDefaults> table = [] {
    std::unordered_map<std::u16string, TagDefaults> t;
    for (const char16_t* tag : {u"html", u"div", u"address", u"center", u"form", u"header", u"footer", u"nav",
                                u"section", u"article", u"aside", u"main", u"figcaption", u"details", u"summary",
                                u"optgroup", u"hgroup"})
      t[tag] = {Display::Block, {}};
    for (const char16_t* tag : {u"head", u"script", u"style", u"title", u"meta", u"link", u"base", u"template",
                                u"param", u"area", u"datalist", u"option", u"noframes", u"noembed"})
      t[tag] = {Display::None, {}};
    t[u"body"] = {Display::Block, u"margin:8px"};
    t[u"p"] = {Display::Block, u"margin:1em 0"};
    t[u"dl"] = {Display::Block, u"margin:1em 0"};
    t[u"dt"] = {Display::Block, {}};
    t[u"dd"] = {Display::Block, u"margin-left:40px"};
    t[u"blockquote"] = {Display::Block, u"margin:1em 40px"};
    t[u"figure"] = {Display::Block, u"margin:1em 40px"};
    t[u"pre"] = {Display::Block, u"margin:1em 0;white-space:pre"};
    t[u"listing"] = {Display::Block, u"margin:1em 0;white-space:pre"};
    t[u"xmp"] = {Display::Block, u"margin:1em 0;white-space:pre"};
    t[u"plaintext"] = {Display::Block, u"white-space:pre"};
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
    t[u"li"] = {Display::ListItem, {}};
    // A rule is a formatting root of its own, as in browsers: an empty one with no border
    // keeps its margins apart instead of letting them collapse through it.
    t[u"hr"] = {Display::Block, u"margin:.5em auto;border:1px inset #808080;overflow:hidden"};
    t[u"legend"] = {Display::Block, u"padding:0 2px"};
    t[u"fieldset"] = {Display::Block, u"margin:0 2px;border:2px groove #c0c0c0;padding:.35em .75em .625em"};
    t[u"table"] = {Display::Table, u"border-collapse:separate;border-spacing:2px;box-sizing:border-box;text-indent:0"};
    t[u"caption"] = {Display::TableCaption, u"text-align:center"};
    t[u"thead"] = {Display::TableHeaderGroup, u"vertical-align:middle"};
    t[u"tbody"] = {Display::TableRowGroup, u"vertical-align:middle"};
    t[u"tfoot"] = {Display::TableFooterGroup, u"vertical-align:middle"};
    t[u"tr"] = {Display::TableRow, {}};
    t[u"td"] = {Display::TableCell, u"padding:1px"};
    t[u"th"] = {Display::TableCell, u"padding:1px;font-weight:bold;text-align:center"};
    t[u"col"] = {Display::TableColumn, {}};
    t[u"colgroup"] = {Display::TableColumnGroup, {}};
    for (const char16_t* tag : {u"img", u"object", u"embed", u"video", u"canvas"}) t[tag] = {Display::InlineBlock, {}};
    // Controls set their text in a small font of their own, whatever the page around
    // them uses, unless a sheet of the page says otherwise.
    const std::u16string font =
        u"font-family:sans-serif;font-size:13.333333px;font-weight:normal;font-style:normal;line-height:normal;"
        u"letter-spacing:normal;word-spacing:normal;text-transform:none;text-indent:0;";
    t[u"input"] = {Display::InlineBlock, font + u"border:2px inset #a0a0a0;padding:1px 2px"};
    // A text area sets its text in the fixed-pitch face, as browsers do.
    t[u"textarea"] = {Display::InlineBlock, font + u"font-family:monospace;border:1px solid #767676;padding:2px"};
    // A width set on a button or a list is that of its border box, as in browsers.
    t[u"select"] = {Display::InlineBlock, font + u"border:1px solid #767676;box-sizing:border-box"};
    t[u"button"] = {Display::InlineBlock, font + u"border:2px outset #c0c0c0;padding:1px 6px;box-sizing:border-box"};
    t[u"iframe"] = {Display::InlineBlock, u"border:2px inset #a0a0a0"};
    t[u"sub"] = {Display::Inline, u"vertical-align:sub"};
    t[u"sup"] = {Display::Inline, u"vertical-align:super"};
    t[u"nobr"] = {Display::Inline, u"white-space:nowrap"};
    return t;
  }();
  return table;
}

// The declared values of a defaults text, parsed once per tag. Grows on the thread
// that lays out and styles pages (the UI thread); no other thread may call it.
}  // namespace

const DeclaredValues* TagDefaultValues(const std::u16string& tag) {
  // The table first: most tags have no defaults text, and those are answered with one lookup
  // by name. Parsed ones are kept by their entry of the table, so the map stays within it.
  const auto& table = DefaultsTable();
  auto t = table.find(tag);
  if (t == table.end() || t->second.css.empty()) return nullptr;
  static std::unordered_map<const void*, DeclaredValues> parsed;
  auto it = parsed.find(&t->second);
  if (it != parsed.end()) return &it->second;
  DeclaredValues v = DeclaredValues::OfBlock(CssParser::ParseDeclarations(t->second.css));
  return &parsed.emplace(&t->second, std::move(v)).first->second;
}


Display TagDefaultDisplay(const std::u16string& tag) {
  auto it = DefaultsTable().find(tag);
  return it == DefaultsTable().end() ? Display::Inline : it->second.display;
}

const char16_t* DefaultSheetText() { return kDefaultSheet; }

}  // namespace engine
