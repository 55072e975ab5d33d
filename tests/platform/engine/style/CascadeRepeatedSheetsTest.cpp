// A rule that a later rule of the same selector and declarations (from the same base) follows
// can win nothing: the cascade leaves it out of each element's winners, so that a page that
// repeats its sheets costs no more per element than one that does not. Every answer must stay
// as it is when every rule counts: compared here with the same page whose rules each carry a
// custom property of their own, which no two rules share (so that nothing is left out) and no
// comparison reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/StyleSheet.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

struct Rule {
  const char* selector;
  const char* declarations;
};
using CascadeRepeatedSheetsRules = std::vector<Rule>;

// A sheet of the page: a STYLE element (attributes, rules, and an @import before them when
// imports is set) or a LINK element to a file of the rules.
struct SheetCase {
  std::string attributes;
  CascadeRepeatedSheetsRules rules;
  std::string file;     // a LINK to this file (relative to the page) when set
  std::string imports;  // of a STYLE element: a file it imports first
};

// A STYLE element of the rules.
SheetCase StyleOf(const CascadeRepeatedSheetsRules& rules, std::string attributes = "") { return {std::move(attributes), rules, "", ""}; }
SheetCase Link(std::string file) { return {"", {}, std::move(file), ""}; }
SheetCase Importing(std::string file, const CascadeRepeatedSheetsRules& rules) { return {"", rules, "", std::move(file)}; }

struct PageCase {
  const char* name;
  std::vector<SheetCase> sheets;
  std::vector<std::pair<std::string, CascadeRepeatedSheetsRules>> files;  // written beside the page
};

const char* kBody =
    "<body><div id=main class=box><p id=p1>a <span id=s1>s</span></p>"
    "<p id=p2 class=x>b <em id=e1 style='color: lime'>e</em></p><h1 id=h class=x>h</h1>"
    "<ul><li id=l1>one<li id=l2 class=x>two</ul><div id=d2 title=t>d <b>b</b></div></div>"
    "<p class='x late' style='margin: 0 !important'>c</p></body>";

const char16_t* kCascadeRepeatedSheetsProperties[] = {u"color",           u"margin",           u"margin-top",      u"margin-left",
                                 u"font-weight",     u"font-style",       u"background",      u"background-image",
                                 u"display",         u"border-left",      u"border-left-color", u"text-decoration",
                                 u"list-style-type", u"padding",
                                 u"background-repeat", u"background-color", u"border-left-style", u"margin-right"};

// With marked, each rule gets a custom property no other rule has.
std::string RulesText(const CascadeRepeatedSheetsRules& rules, bool marked, int& mark) {
  std::string text;
  for (const Rule& r : rules) {
    text += std::string(r.selector) + " { " + r.declarations;
    if (marked) text += "; --qv-mark-" + std::to_string(mark++) + ": 0";
    text += " }\n";
  }
  return text;
}

// Writes the page (and its files) under dir and loads it.
CComPtr<Document> Write(const ScratchFolder& dir, const std::string& folder, const PageCase& page, bool marked) {
  int mark = 0;
  for (const auto& [name, rules] : page.files) dir.write(folder + "/" + name, RulesText(rules, marked, mark));
  std::string html = "<html><head>";
  for (const SheetCase& s : page.sheets) {
    if (!s.file.empty()) {
      html += "<link rel=stylesheet href='" + s.file + "' " + s.attributes + ">";
      continue;
    }
    html += "<style " + s.attributes + ">";
    if (!s.imports.empty()) html += "@import '" + s.imports + "';\n";
    html += RulesText(s.rules, marked, mark) + "</style>";
  }
  html += "</head>" + std::string(kBody) + "</html>";
  dir.write(folder + "/page.html", html);
  CComPtr<Document> doc = Document::Create();
  EXPECT_EQ(S_OK, doc->loadFromFile(dir.file(folder + "/page.html")));
  return doc;
}

bool IsMark(const std::u16string& key) { return key.starts_with(u"--qv-mark-"); }

// A rule's place: its sheet among the page's (imports counted after their importer) and its
// index there.
std::string PlaceOf(Cascade& cascade, const StyleRule* rule) {
  if (!rule) return "none";
  int index = 0;
  std::string found = "elsewhere";
  auto visit = [&](auto&& self, StyleSheet* sheet) -> void {
    const int here = index++;
    for (size_t i = 0; i < sheet->rules().size(); ++i)
      if (sheet->rules()[i] == rule) found = std::to_string(here) + "/" + std::to_string(i);
    for (const auto& imported : sheet->imports()) self(self, imported);
  };
  for (const auto& sheet : cascade.sheets()) visit(visit, sheet);
  return found;
}

// Each entry but the marks with its priority's layer and specificity and the rank of its place
// among them: the places themselves differ, as the marks take places of their own.
std::string Entries(const DeclaredValues* values) {
  std::string out;
  if (!values) return out;
  std::vector<uint64_t> priorities;
  for (const DeclaredEntry& e : values->all())
    if (!IsMark(e.key)) priorities.push_back(e.priority);
  std::sort(priorities.begin(), priorities.end());
  priorities.erase(std::unique(priorities.begin(), priorities.end()), priorities.end());
  for (const DeclaredEntry& e : values->all()) {
    if (IsMark(e.key)) continue;
    const auto rank = std::lower_bound(priorities.begin(), priorities.end(), e.priority) - priorities.begin();
    out += Narrow(e.key) + "|" + Narrow(e.name) + "|" + Narrow(e.value) + "|" + (e.important ? "!" : "") + "|" +
           std::to_string(e.priority >> 31) + "#" + std::to_string(rank) + "|" + (e.fromShorthand ? "s" : "") + "\n";
  }
  return out;
}

std::string Trace(Cascade& cascade, Element* e, const char16_t* name) {
  std::string out;
  for (const AppliedDeclaration& a : cascade.appliedDeclarations(e, name))
    out += std::to_string(static_cast<int>(a.origin)) + " " + PlaceOf(cascade, a.rule) + " " + Narrow(a.name) + ": " +
           Narrow(a.value) + (a.important ? " !" : "") + " @" + std::to_string(a.specificity.packed()) + "\n";
  return out;
}

std::vector<Element*> Elements(Document* doc) {
  std::vector<Element*> out;
  for (Node* n = doc->documentElement(); n; n = n->nextInTree(doc))
    if (Element* e = n->asElement()) out.push_back(e);
  return out;
}

// Every element's values, trace and kept declarations on the page against the marked page.
void ExpectSameAsRuleByRule(const PageCase& page) {
  SCOPED_TRACE(page.name);
  ScratchFolder dir("qv_repeated_");
  CComPtr<Document> doc = Write(dir, "page", page, false);
  CComPtr<Document> ref = Write(dir, "marked", page, true);
  Cascade& a = doc->cascade();
  Cascade& b = ref->cascade();
  std::vector<Element*> x = Elements(doc), y = Elements(ref);
  ASSERT_EQ(x.size(), y.size());
  size_t traced = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    SCOPED_TRACE(Narrow(x[i]->localName()) + " #" + std::to_string(i));
    // The kept declarations first, on a cold cascade: what the layout reads.
    Cascade::OwnDeclarations own = a.ownDeclarations(x[i]), mine = b.ownDeclarations(y[i]);
    EXPECT_EQ(Entries(own.values), Entries(mine.values));
    EXPECT_EQ(Entries(own.defaults), Entries(mine.defaults));
    for (const char16_t* name : kCascadeRepeatedSheetsProperties) {
      SCOPED_TRACE(Narrow(name));
      EXPECT_EQ(Narrow(a.currentValue(x[i], name)), Narrow(b.currentValue(y[i], name)));
      const std::string trace = Trace(a, x[i], name);
      EXPECT_EQ(trace, Trace(b, y[i], name));
      traced += !trace.empty();
      EXPECT_EQ(a.inheritanceTrace(x[i], name).size(), b.inheritanceTrace(y[i], name).size());
    }
  }
  EXPECT_GT(traced, 0u);
}

const CascadeRepeatedSheetsRules kSheet = {
    {"p", "color: red; margin: 1px 2px"},
    {".x", "font-weight: bold; color: green"},
    {"#main p", "margin-top: 5px"},
    {"li", "display: inline; background: url(dot.png) no-repeat"},
    {"h1, p.x", "color: teal; text-decoration: underline"},
    {"div[title]", "font-style: italic; padding: 1px 2px 3px"},
    {"span", "color: inherit; border-left: 2px solid red"},
};
const CascadeRepeatedSheetsRules kOther = {
    {"p", "color: blue; margin-left: 9px"},
    {".x", "color: purple !important; font-weight: normal"},
    {"li", "list-style-type: square; background-image: none"},
    {"*", "border-left-color: olive"},
};
CascadeRepeatedSheetsRules Changed(CascadeRepeatedSheetsRules rules, size_t index, const char* declarations) {
  rules[index].declarations = declarations;
  return rules;
}

}  // namespace

TEST(CascadeRepeatedSheets, AnswersAsWhenEveryRuleCounts) {
  const CascadeRepeatedSheetsRules important = {{"p", "margin: 1px; margin-top: 3px !important"}, {"p", "border-left: 2px solid red"}};
  const CascadeRepeatedSheetsRules between = {{"p", "margin-top: 8px !important; border-left-color: blue; margin-left: 4px"}};
  const PageCase cases[] = {
      {"three identical sheets", {StyleOf(kSheet), StyleOf(kSheet), StyleOf(kSheet)}, {}},
      {"identical sheets around another", {StyleOf(kSheet), StyleOf(kOther), StyleOf(kSheet)}, {}},
      {"a copy that differs in one rule",
       {StyleOf(kSheet), StyleOf(Changed(kSheet, 1, "font-weight: lighter; color: green")), StyleOf(kOther), StyleOf(kSheet)},
       {}},
      {"the last copy differs in one rule",
       {StyleOf(kSheet), StyleOf(kOther), StyleOf(kSheet), StyleOf(Changed(kSheet, 0, "color: red; margin: 1px 3px"))},
       {}},
      {"copies for print and for screen",
       {StyleOf(kSheet), StyleOf(kOther), StyleOf(kSheet, "media=print"), StyleOf(kOther, "media='screen'")},
       {}},
      {"a copy that is no sheet", {StyleOf(kSheet), StyleOf(kOther), StyleOf(kSheet, "type=text/plain")}, {}},
      {"rules repeated within one sheet",
       {StyleOf({{"p", "color: red"},
               {"p", "color: blue"},
               {"p", "color: red"},
               {".x", "color: green !important"},
               {"p.x", "color: navy !important"},
               {".x", "color: green !important"},
               {"p", "color: red"}})},
       {}},
      {"later rules that differ in values, importance or selector",
       {StyleOf({{"p", "background: url(a.png) no-repeat; border: 1px solid red; margin: 1px 2px"},
               {"p", "color: red !important"},
               {".x", "font-style: italic; display: block"}}),
        StyleOf({{"p", "background: blue; border: 2px; margin: 3px"},
               {"p", "color: red"},
               {"li", "font-style: italic; display: block"}})},
       {}},
      {"important declarations and shorthands between copies",
       {StyleOf(important), StyleOf(between), StyleOf(important), StyleOf(between), StyleOf(important)},
       {}},
      {"linked copies in two folders and the same file twice",
       {Link("a/s.css"), Link("b/s.css"), StyleOf(kOther), Link("a/s.css")},
       {{"a/s.css", kSheet}, {"b/s.css", kSheet}}},
      {"an imported copy and its importer's own",
       {Importing("a/s.css", kSheet), StyleOf(kOther), Importing("a/s.css", kSheet)},
       {{"a/s.css", kSheet}}},
  };
  for (const PageCase& c : cases) ExpectSameAsRuleByRule(c);
}

// The copy that overrides another stops doing so when an edit makes it differ, moves it out of
// the page's sheets or removes the rule; the earlier copy then answers again.
TEST(CascadeRepeatedSheets, EditsOfOneCopyLetTheOtherAnswer) {
  CComPtr<Document> doc = Load(
      u"<head><style>p { color: blue }</style><style>p { color: red } .x { font-weight: bold }</style>"
      u"<style id=last>p { color: red } .x { font-weight: bold }</style></head>"
      u"<body><p id=p1>a</p><p id=p2 class=x>b</p></body>");
  Cascade& cascade = doc->cascade();
  Element* p1 = doc->elementById(u"p1");
  Element* p2 = doc->elementById(u"p2");
  Element* last = doc->elementById(u"last");
  ASSERT_EQ(cascade.sheets().size(), 3u);
  CComPtr<StyleSheet> early = cascade.sheets()[1];
  auto winner = [&](Element* e, const char16_t* name) {
    std::vector<AppliedDeclaration> trace = cascade.appliedDeclarations(e, name);
    return trace.empty() ? std::string("none") : PlaceOf(cascade, trace.front().rule) + " " + Narrow(trace.front().value);
  };
  auto expect = [&](const char* step, const char* color, const char* weight, size_t colorRules) {
    SCOPED_TRACE(step);
    // The kept winners first (a cold cascade after each edit), then the trace.
    EXPECT_EQ(Narrow(cascade.currentValue(p1, u"color")), std::string(color).substr(std::string(color).find(' ') + 1));
    EXPECT_EQ(Narrow(cascade.currentValue(p2, u"font-weight")), std::string(weight).substr(std::string(weight).find(' ') + 1));
    EXPECT_EQ(winner(p1, u"color"), color);
    EXPECT_EQ(winner(p2, u"font-weight"), weight);
    EXPECT_EQ(cascade.appliedDeclarations(p1, u"color").size(), colorRules);
  };
  expect("as loaded", "2/0 red", "2/1 bold", 3);

  StyleSheet* copy = cascade.sheets()[2];
  ASSERT_EQ(S_OK, copy->rules()[0]->setSelectorText(u"div"));
  expect("the copy's selector changed", "1/0 red", "2/1 bold", 2);
  ASSERT_EQ(S_OK, copy->rules()[0]->setSelectorText(u"p"));
  expect("and back", "2/0 red", "2/1 bold", 3);

  ASSERT_EQ(S_OK, copy->deleteRule(1));
  expect("the copy's second rule deleted", "2/0 red", "1/1 bold", 3);
  LONG at = -1;
  ASSERT_EQ(S_OK, copy->insertRule(u".x", u"font-weight: bold", -1, &at));
  expect("and inserted again", "2/0 red", "2/1 bold", 3);

  // The earlier copy's rule gains a declaration: both count.
  early->rules()[0]->setDeclarations(CssParser::ParseDeclarations(u"color: red; font-style: italic"));
  expect("the earlier copy changed", "2/0 red", "2/1 bold", 3);
  EXPECT_EQ(Narrow(cascade.currentValue(p1, u"font-style")), "italic");
  early->rules()[0]->setDeclarations(CssParser::ParseDeclarations(u"color: red"));
  expect("and back", "2/0 red", "2/1 bold", 3);

  last->setAttribute(u"type", u"text/plain");
  expect("the copy is no sheet", "1/0 red", "1/1 bold", 2);
  last->removeAttribute(u"type");
  last->setAttribute(u"media", u"print");
  expect("the copy is for print", "1/0 red", "1/1 bold", 2);
  last->removeAttribute(u"media");
  expect("the copy is for every medium", "2/0 red", "2/1 bold", 3);

  Node* text = last->firstChild();
  ASSERT_TRUE(text && text->kind() == NodeKind::Text);
  Document::ReplaceData(text, 0, text->data().size(), u"p { color: blue }");
  expect("the copy's text replaced", "2/0 blue", "1/1 bold", 3);
  Document::ReplaceData(text, 0, text->data().size(), u"p { color: red } .x { font-weight: bold }");
  expect("and put back", "2/0 red", "2/1 bold", 3);
  Document::RemoveNode(last);
  expect("the copy removed", "1/0 red", "1/1 bold", 2);
}
