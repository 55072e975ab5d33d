// The style-sheet model read from pages of the engine: several sheets, imports and @media,
// the running order, the rows of the CSS window, matching and the collections.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "css/Cascade.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "tests/text/CssTextTestUtil.h"
#include "text/IntArray.h"
#include "text/StrArray.h"

namespace {

// Writes small sites to a temporary folder, opens their pages in the engine and checks the model
// that CCascade builds from their sheets. Files have to be written before Open loads the page that
// links them. LoadAll then turns the document's sheets into a cascades list and numbers their
// rules in one run. Those numbers tie the tests together: they index the flattened rows, are the
// answers of matching, and are what FindRuleByNumber looks up. The fixture repeats this setup for
// each of its tests, while the import test builds a site of its own.
class Site {
 public:
  Site() {
    // The process id keeps test processes running at the same time apart, and the counter
    // separates several sites within one process.
    path = std::filesystem::temp_directory_path() /
           ("qv_cascade_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path);
  }
  // The folder belongs to this object and goes with all its content, so a document should not need
  // its files after its site is gone.
  ~Site() { std::filesystem::remove_all(path); }
  void Write(const std::string& name, const std::string& text) const {
    // A name may contain a subfolder, which is created here; a folder that already exists is no
    // error.
    std::filesystem::create_directories((path / name).parent_path());
    // Binary mode writes the text byte for byte. The temporary stream closes at the end of the
    // statement, so the file is complete before a page reads it.
    std::ofstream(path / name, std::ios::binary) << text;
  }
  CComPtr<engine::Document> Open(const std::string& name) const {
    CComPtr<engine::Document> doc = engine::Document::Create();
    // An ASSERT would not compile here, since it returns without a value and this function returns
    // a document.
    EXPECT_EQ(S_OK, doc->loadFromFile((path / name).string()));
    return doc;
  }
  std::filesystem::path path;
  static inline int counter = 0;
};

// The page's sheets loaded as the CSS window loads them, numbered from 0.
cascades LoadAll(engine::Document* doc, CCascade::in_str_array* rows = nullptr) {
  cascades list;
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  doc->get_styleSheets(&sheets);
  LONG n = 0;
  // Without a collection n stays 0, and the result is an empty list with no rows.
  if (sheets) sheets->get_length(&n);
  for (LONG i = 0; i < n; ++i) {
    CComVariant index(i, VT_I4);
    CComVariant item;
    sheets->item(&index, &item);
    CComPtr<IHTMLStyleSheet> sheet;
    item.pdispVal->QueryInterface(IID_IHTMLStyleSheet, reinterpret_cast<void**>(&sheet));
    CCascade model;
    model.Load(sheet, FALSE);
    list.Add(model);
  }
  // The running number is static and outlives a load. Without this reset a second load in the same
  // process would go on from the last number, and every expected order below would be off.
  CCascade::runningOrder = 0;
  CCascade::in_str_array all;
  // The loop takes references because the numbers are stored in the models of the list. One array
  // serves all sheets, so a rule's number is also its index in the rows.
  for (CCascade& c : list) c.NumberAndFlatten(all);
  if (rows) *rows = all;
  return list;
}

CComPtr<IHTMLElement> SheetsElementById(engine::Document* doc, LPCWSTR id) {
  CComPtr<IHTMLElement> e;
  doc->getElementById(CComBSTR(id), &e);
  return e;
}

std::vector<int> Numbers(const cascades& list, IHTMLElement* element) {
  std::vector<int> out;
  for (const CCascade& c : list) {
    // A new array is needed for each sheet because the call empties the one it is given. Joining
    // the results in sheet order keeps them ascending, as later sheets hold the higher numbers.
    CIntArray numbers;
    c.GetMatchingRuleNumbers(element, numbers);
    for (int n : numbers) out.push_back(n);
  }
  return out;
}

using csstext_test::V;

class StyleSheetModel : public ::testing::Test {
 protected:
  void SetUp() override {
    // Numbers that follow from these files: the three rules of one.css get 0 to 2, the li rule of
    // two.css 3, the .a rule inside @media 4 and em 5.
    site.Write("one.css", "@import 'two.css';\n.a, p.b { color: red }\nh1, h2 { margin: 0 }\n"
                          "#main { background: url(data:image/png;base64,AAA=) navy }\n");
    site.Write("two.css", "li { color: #abc }\n");
    site.Write("page.html",
               "<html><head><link rel=stylesheet href='one.css' title=first>"
               "<style id=s2>@media screen { .a { padding: 1px } } em { color: green }</style>"
               "</head><body><div id=main class=a><h2 id=h>t</h2><p class=b id=p>x</p>"
               "<ul><li id=li>i</li></ul></div></body></html>");
    doc = site.Open("page.html");
    list = LoadAll(doc, &rows);
  }
  // Declared first and so destroyed last: the list and the document are released before the folder
  // is deleted.
  Site site;
  CComPtr<engine::Document> doc;
  cascades list;
  CCascade::in_str_array rows;
};

TEST_F(StyleSheetModel, RulesAreNumberedSheetByImportsDepthFirst) {
  ASSERT_EQ(list.GetSize(), 2);
  ASSERT_EQ(list[0].m_rules.GetSize(), 3);
  ASSERT_EQ(list[0].imports.GetSize(), 1);
  // The .a rule inside @media counts among the sheet's own rules, next to em.
  ASSERT_EQ(list[1].m_rules.GetSize(), 2);
  EXPECT_EQ(list[0].m_rules[0].order, 0);
  EXPECT_EQ(list[0].m_rules[2].order, 2);
  // An import stands first in the text but is numbered after all the rules of the sheet that
  // imports it.
  EXPECT_EQ(list[0].imports[0].m_rules[0].order, 3);
  EXPECT_EQ(list[1].m_rules[0].order, 4);
  EXPECT_EQ(list[1].m_rules[1].order, 5);

  ASSERT_EQ(rows.GetSize(), 6);
  // Rows hold a normalised text: the blank after the comma of the source is gone, while a
  // declaration gets a blank on both sides of its colon.
  EXPECT_EQ(rows[0].selector.str(), u".a,p.b");
  EXPECT_EQ(rows[0].declarations.str(), u"color : red");
  EXPECT_EQ(rows[0].href.str(), u"one.css");
  EXPECT_EQ(rows[3].selector.str(), u"li");
  EXPECT_EQ(rows[3].href.str(), u"two.css");
  EXPECT_EQ(rows[4].selector.str(), u".a");  // a rule of @media at its place
  EXPECT_EQ(rows[5].href.str(), u"");
  EXPECT_EQ(list[0].title.str(), u"first");
  EXPECT_EQ(list[1].id.str(), u"s2");
}

TEST_F(StyleSheetModel, ADataUrlDeclarationStaysWhole) {
  const CCascade::css& main = list[0].m_rules[2].declarations;
  // The semicolon before base64 lies inside url() and must not end the declaration; a split there
  // would give two.
  ASSERT_EQ(main.GetSize(), 1);
  EXPECT_NE(main[0].value.Find(u"base64,AAA="), -1) << main[0].value.ToUtf8();
  EXPECT_NE(main[0].value.Find(u"navy"), -1);
}

TEST_F(StyleSheetModel, MatchingGivesAscendingOrderNumbers) {
  EXPECT_EQ(Numbers(list, SheetsElementById(doc, u"h")), (std::vector<int>{1}));  // h1, h2 matches an h2
  EXPECT_EQ(Numbers(list, SheetsElementById(doc, u"p")), (std::vector<int>{0}));
  // The div has class a and id main: .a gives 0, #main gives 2 and the .a inside @media screen
  // gives 4.
  EXPECT_EQ(Numbers(list, SheetsElementById(doc, u"main")), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(Numbers(list, SheetsElementById(doc, u"li")), (std::vector<int>{3}));
  EXPECT_EQ(Numbers(list, nullptr), (std::vector<int>{}));
}

TEST_F(StyleSheetModel, Collections) {
  CStrArray classes, ids, tags, hrefs, colors, values;
  list.CollectClassNames(classes);
  // Names come in the order of first use and once each: .a occurs in rules 0 and 4 but is listed a
  // single time.
  EXPECT_EQ(V(classes), (std::vector<std::u16string>{u"a", u"b"}));
  list.CollectIds(ids);
  EXPECT_EQ(V(ids), (std::vector<std::u16string>{u"main"}));
  list.CollectTagNames(tags);
  EXPECT_EQ(V(tags), (std::vector<std::u16string>{u"p", u"h1", u"h2", u"li", u"em"}));
  // The returned number is not the size of the array: it is 2 here, while three entries are
  // collected, the last being the empty href of the style element.
  EXPECT_EQ(list.CollectHrefs(hrefs), 2);
  EXPECT_EQ(V(hrefs), (std::vector<std::u16string>{u"one.css", u"two.css", u""}));
  list.CollectColors(colors);
  EXPECT_EQ(V(colors), (std::vector<std::u16string>{u"red", u"navy", u"#abc", u"green"}));
  // The property name is found whatever its case. The navy of the background is left out, as only
  // values of color itself are collected.
  EXPECT_EQ(list.CollectPropertyValues(u"COLOR", values), 2);
  EXPECT_EQ(V(values), (std::vector<std::u16string>{u"red", u"#abc", u"green"}));
}

TEST_F(StyleSheetModel, FindRuleByNumberAnswersThatRule) {
  for (int n : {0, 2, 3, 5}) {
    CComPtr<IHTMLStyleSheetRule> engineRule;
    list.FindRuleByNumber(n, &engineRule);
    ASSERT_TRUE(engineRule) << n;
    CComBSTR selector;
    engineRule->get_selectorText(&selector);
    CCascade::sel parsed;
    // The selector text of the engine may be spaced differently, so it is parsed and written out
    // again to get the form used in the rows.
    parsed.Parse(CString(selector).GetString());
    CString text;
    parsed.Text(text);
    EXPECT_EQ(text.str(), rows[n].selector.str()) << n;
  }
  CComPtr<IHTMLStyleSheetRule> none;
  // Six rules take the numbers 0 to 5, so 6 is the first without a rule and the pointer stays
  // null.
  list.FindRuleByNumber(6, &none);
  EXPECT_FALSE(none);
}

TEST_F(StyleSheetModel, CopiesHoldTheirOwnRulesAndTheSheet) {
  CCascade copy(list[0]);
  EXPECT_EQ(copy.m_rules.GetSize(), 3);
  EXPECT_EQ(copy.sheet, list[0].sheet);
  copy.Clear();
  EXPECT_EQ(copy.sheet, nullptr);
  EXPECT_EQ(list[0].m_rules.GetSize(), 3);
  EXPECT_NE(list[0].sheet, nullptr);
}

TEST(StyleSheetModelImports, EachImportHoldsOnlyItsOwnImport) {
  Site site;
  site.Write("a.css", "@import 'b.css'; @import 'c.css'; x{}");
  site.Write("b.css", "@import 'd.css'; b{}");
  site.Write("c.css", "@import 'e.css'; c{}");
  site.Write("d.css", "d{}");
  site.Write("e.css", "e{}");
  site.Write("page.html", "<html><head><link rel=stylesheet href=a.css></head><body></body></html>");
  CComPtr<engine::Document> doc = site.Open("page.html");
  CCascade::in_str_array rows;
  cascades list = LoadAll(doc, &rows);
  ASSERT_EQ(list.GetSize(), 1);
  ASSERT_EQ(list[0].imports.GetSize(), 2);
  ASSERT_EQ(list[0].imports[0].imports.GetSize(), 1);
  EXPECT_EQ(list[0].imports[0].imports[0].href.str(), u"d.css");
  ASSERT_EQ(list[0].imports[1].imports.GetSize(), 1);
  EXPECT_EQ(list[0].imports[1].imports[0].href.str(), u"e.css");
  std::vector<std::u16string> order;
  for (const CCascade::in_str& row : rows) order.push_back(row.selector.str());
  // Each sheet is followed at once by its own imports: d comes right after b, where a walk level
  // by level would put c first.
  EXPECT_EQ(order, (std::vector<std::u16string>{u"x", u"b", u"d", u"c", u"e"}));
}

TEST(StyleSheetModelLoad, NullSheetLeavesTheModelUnchanged) {
  CCascade model;
  model.Load(nullptr, FALSE);
  model.LoadRules(nullptr);
  model.LoadImports(nullptr);
  EXPECT_EQ(model.m_rules.GetSize(), 0);
  EXPECT_EQ(model.sheet, nullptr);
  CIntArray numbers;
  // A leftover entry shows that the result array is emptied even when there is no sheet and no
  // element.
  numbers.Add(9);
  model.GetMatchingRuleNumbers(nullptr, numbers);
  EXPECT_EQ(numbers.GetSize(), 0);
}

}  // namespace
