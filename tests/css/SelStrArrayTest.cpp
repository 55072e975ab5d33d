// The CSS window's rows of parsed selectors over a report list: matching rows to an element,
// collecting class names, renaming a class and writing the texts back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "css/SelStrArray.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/mfc/ListCtrl.h"
#include "text/StrArray.h"

namespace {

struct RuleList {
  CListCtrl list;
  RuleList(std::initializer_list<const char16_t*> selectors) {
    InitCommonControls();
    HWND hwnd = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_POPUP | LVS_REPORT, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    list.Attach(hwnd);
    list.InsertColumn(0, u"セレクタ", LVCFMT_LEFT, 150);
    list.InsertColumn(1, u"宣言", LVCFMT_LEFT, 150);
    int row = 0;
    for (const char16_t* s : selectors) {
      list.InsertItem(row, s);
      list.SetItemText(row, 1, u"color : red");
      ++row;
    }
  }
  ~RuleList() { list.DestroyWindow(); }
  std::vector<int> Selected() const {
    std::vector<int> out;
    for (int i = -1; (i = list.GetNextItem(i, LVNI_SELECTED)) >= 0;) out.push_back(i);
    return out;
  }
};

struct Page {
  CComPtr<engine::Document> doc = engine::Document::Create();
  Page() { doc->loadFromString(u"<body><div id=d class='a b'>x</div><p class=a>y</p></body>"); }
  CComPtr<IHTMLElement> ById(const char16_t* id) {
    CComPtr<IHTMLElement> e;
    doc->getElementById(CComBSTR(id), &e);
    return e;
  }
};

TEST(SelStrArray, SelectsExactlyTheRowsWhoseSelectorMatches) {
  Page page;
  CComPtr<IHTMLElement> div = page.ById(u"d");
  ASSERT_TRUE(div);
  RuleList rules({u"div.a", u"p", u".b, span", u"#d", u"div:not(.a)"});
  CSelStrArray rows;
  rules.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  rows.SelectMatchingRows(rules.list, 0, div);
  EXPECT_EQ(rules.Selected(), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(rows.GetSize(), 5);
  // Another column's text is what is matched when asked; nothing there is a selector of the div.
  rows.SelectMatchingRows(rules.list, 1, div);
  EXPECT_TRUE(rules.Selected().empty());
  // Without an element nothing changes.
  rules.list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
  rows.SelectMatchingRows(rules.list, 0, nullptr);
  EXPECT_EQ(rules.Selected(), (std::vector<int>{4}));

  EXPECT_FALSE(rows.MatchRow(9, nullptr, u"div"));
  EXPECT_EQ(rows.GetSize(), 5);
  EXPECT_TRUE(rows.MatchRow(9, div, u"div"));  // grows with empty rows up to it
  EXPECT_EQ(rows.GetSize(), 10);
  EXPECT_FALSE(rows.MatchRow(9, div, u"span"));
}

TEST(SelStrArray, RenamesAClassInEveryRowButNotInsideNotAndWritesColumnZeroBack) {
  RuleList rules({u"div.a", u"p", u".a .b", u"div:not(.a)"});
  CSelStrArray rows;
  CStrArray names;
  EXPECT_EQ(rows.ReparseAndCollectClassNames(rules.list, names), 4);
  ASSERT_EQ(names.GetSize(), 2);  // each once, none from inside :not()
  EXPECT_EQ(names[0], CString(u"a"));
  EXPECT_EQ(names[1], CString(u"b"));

  rows.RenameClass(u"a", u"x", rules.list);
  rows.WriteBackToList(rules.list);
  std::u16string first(rules.list.GetItemText(0, 0)), third(rules.list.GetItemText(2, 0)), fourth(rules.list.GetItemText(3, 0));
  EXPECT_NE(first.find(u".x"), std::u16string::npos) << std::string(first.begin(), first.end());
  EXPECT_EQ(first.find(u".a"), std::u16string::npos);
  EXPECT_NE(third.find(u".x"), std::u16string::npos);
  EXPECT_NE(third.find(u".b"), std::u16string::npos);
  EXPECT_NE(fourth.find(u":not(.a)"), std::u16string::npos);
  EXPECT_EQ(rules.list.GetItemText(1, 0), CString(u"p"));
  EXPECT_EQ(rules.list.GetItemText(0, 1), CString(u"color : red"));  // other columns stay

  // The rows were re-read from the list before renaming: an edited row is renamed too.
  rules.list.SetItemText(1, 0, u"p.x");
  rows.RenameClass(u"x", u"y", rules.list);
  rows.WriteBackToList(rules.list);
  std::u16string second(rules.list.GetItemText(1, 0));
  EXPECT_NE(second.find(u".y"), std::u16string::npos);
}

TEST(SelAndStr, AnUnchangedTextKeepsItsParsedAndRenamedSelectors) {
  CSelAndStr row;
  row.SetText(u"div.a");
  row.m_sel.RenameClass(u"a", u"z");
  row.SetText(u"div.a");  // the same text: not parsed again
  row.RegenerateText();
  EXPECT_NE(std::u16string(row.m_str).find(u".z"), std::u16string::npos);
  row.SetText(u"DIV.a");  // differs by case: parsed anew
  CStrArray names;
  row.m_sel.CollectClassNames(names);
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_EQ(names[0], CString(u"a"));
}

}  // namespace
