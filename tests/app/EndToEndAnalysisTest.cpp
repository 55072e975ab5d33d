// The analysis window on the running editor: made hidden with the first page and shown by its
// commands; its tree copies the element tree and follows the design selection or drives it;
// its property list edits attributes and styles into the page and the source; its CSS trace
// lists, for every element of real pages with several sheets, @import, @media, !important and
// inline styles, every property the cascade sets with the rules in cascade order, the winner
// first, each winner being the value in force.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/StyleSheet.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/CtrlView.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/MessageBox.h"
#include "source/ETreeImpl.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "source/SView2.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/app/EndToEndScreen.h"
#include "text/HtmlStr.h"
#include "windows/Anal.h"
#include "windows/ElemList.h"
#include "windows/ElemTree2.h"
#include "windows/IStyleEditors.h"
#include "windows/MidView.h"
#include "windows/StyleAppliedView.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kAnalysisWindow = 32810, kOpenAnalysisWindow = 33227, kStyleEdit = 33221, kAttributeEdit = 33222;

struct PageFiles {
  std::string html;
  std::vector<std::pair<std::string, std::string>> files;  // path under the page's folder, text
};

const PageFiles kShop{
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>分析の見本</title>\n"
    "<link rel=\"stylesheet\" href=\"css/site.css\">\n"
    "<style>\n@import url(\"css/extra.css\");\np { color: red; margin: 2px }\n#main p.note { color: green }\n"
    "@media screen { .note { font-size: 14px } }\n@media print { p { color: black } }\n"
    ".imp { color: orange !important }\n</style>\n</head>\n"
    "<body>\n<div id=\"main\" class=\"box\" style=\"letter-spacing: 1px\">\n"
    "<p id=\"a\" class=\"note\">Apple <b id=\"b\">bold</b></p>\n"
    "<p id=\"c\" class=\"imp\" style=\"color: blue\">Cherry</p>\n"
    "<ul id=\"list\"><li id=\"li1\">one</li><li id=\"li2\" style=\"font-weight: bold\">two</li></ul>\n"
    "</div>\n</body>\n</html>\n",
    {{"css/site.css", "body { font-family: serif }\ndiv.box { padding: 3px; color: navy }\n"},
     {"css/extra.css", "li { color: purple }\nul li { margin-left: 5px }\n"}}};

const PageFiles kNews{
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>news</title>\n"
    "<link rel=\"stylesheet\" href=\"base.css\">\n<link rel=\"stylesheet\" href=\"theme/dark.css\">\n"
    "<style>h1 { font-size: 30px } article h1 { font-size: 24px !important } .lead { font-style: italic }</style>\n"
    "</head>\n<body>\n<header id=\"top\"><h1 id=\"t\">Title</h1></header>\n"
    "<article class=\"post\"><h1 id=\"t2\" style=\"font-size: 10px; color: gray\">Post</h1>\n"
    "<p class=\"lead\">Lead <em>now</em></p><p>Body <span style=\"text-decoration: underline\">x</span></p></article>\n"
    "</body>\n</html>\n",
    {{"base.css", "@import \"reset.css\";\nbody { margin: 8px; line-height: 1.5 }\nh1 { color: black }\n"},
     {"reset.css", "* { margin: 0 }\nem { font-weight: bold }\n"},
     {"theme/dark.css", "@media screen { body { background-color: #222; color: #eee } }\n.post h1 { color: white }\n"}}};

const PageFiles kTable{
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>table</title>\n"
    "<link rel=\"stylesheet\" href=\"t.css\">\n"
    "<style>td { padding: 4px !important } tr:first-child td { font-weight: bold } table td.num { text-align: right }</style>\n"
    "</head>\n<body>\n<table id=\"grid\" style=\"border-collapse: collapse\"><tbody>\n"
    "<tr><td>a</td><td class=\"num\">1</td></tr>\n<tr><td style=\"padding: 9px\">b</td><td class=\"num\">2</td></tr>\n"
    "</tbody></table>\n<form><input id=\"q\" type=\"text\" value=\"v\"></form>\n</body>\n</html>\n",
    {{"t.css", "table { color: maroon; border-spacing: 2px }\ntd { padding: 1px; border: 1px solid gray }\n"
               "@media screen and (min-width: 100px) { td.num { color: teal } }\n"}}};

// The editors the window opens, answered by the test: each call is recorded with what it was
// given, and answers `answer` with `value`.
class AnalysisFakeEditors : public IStyleEditors {
 public:
  INT_PTR EditStyleText(CWnd*, IBarsAndPanels*, const CString& initial, CString& result) override {
    calls.push_back(u"style:" + std::u16string(initial.GetString()));
    result = value;
    return answer;
  }
  INT_PTR EditStyleProperty(CWnd*, IBarsAndPanels*, const CString& domName, CString& out) override {
    calls.push_back(u"property:" + std::u16string(domName.GetString()) + u"=" + out.GetString());
    out = value;
    return answer;
  }
  INT_PTR EditAttributes(CWnd*, const CStringArray& offered, const CStringArray& names, const CStringArray& values,
                         CString& result) override {
    std::u16string call = u"attributes:";
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
      call += std::u16string(names[i].GetString()) + u"=" + values[i].GetString() + u";";
    calls.push_back(call);
    offeredNames.clear();
    for (INT_PTR i = 0; i < offered.GetSize(); ++i) offeredNames.push_back(offered[i].GetString());
    result = value;
    return answer;
  }
  INT_PTR EditAttributeValue(CWnd*, const CString& name, CString& out) override {
    calls.push_back(u"attribute:" + std::u16string(name.GetString()) + u"=" + out.GetString());
    out = value;
    return answer;
  }

  std::vector<std::u16string> calls;
  std::vector<std::u16string> offeredNames;
  CString value;
  INT_PTR answer = IDOK;
};

class EndToEndAnalysis : public EndToEndSharedPageTest {
 protected:
  void Open(const PageFiles& page, const std::string& name = "qv-analysis-e2e") {
    const fs::path home = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    for (const auto& [path, text] : page.files) {
      fs::create_directories((home / path).parent_path());
      std::ofstream(home / path, std::ios::binary) << text;
    }
    OpenPage(name, page.html);
  }
  CAnal* Anal() const { return Frame()->GetAnal(); }
  CElemTree2* Tree() const { return Anal()->GetTreePane(); }
  CElemList* List() const { return Anal()->GetElemList(); }
  CStyleAppliedView* Trace() const { return Anal()->GetStyleAppliedView(); }
  engine::Element* E(const char16_t* id) const { return Page()->elementById(id); }
  CElementPtr Ptr(const char16_t* id) const { return CElementPtr(static_cast<IHTMLElement*>(E(id))); }
  int IndexOf(const char16_t* id) const { return Frame()->GetElementTree()->IndexOfElement(static_cast<IHTMLElement*>(E(id))); }
  void Show() {
    driver->Command(kAnalysisWindow);
    driver->Pump();
  }
  void SelectInTree(const char16_t* id) {
    Tree()->SelectTargetItem(IndexOf(id));
    driver->Pump();
  }
  int RowOf(const std::u16string& label) const {
    CListCtrl& list = List()->GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (std::u16string(list.GetItemText(i, 0).GetString()) == label) return i;
    return -1;
  }
  std::u16string Cell(const std::u16string& label, int column) const {
    const int row = RowOf(label);
    return row < 0 ? u"(no row)" : std::u16string(List()->GetListCtrl().GetItemText(row, column).GetString());
  }
  // A double click on the row as the list reports it to its dialog.
  void Activate(const std::u16string& label) {
    const int row = RowOf(label);
    ASSERT_GE(row, 0) << Utf16ToUtf8(label);
    NMITEMACTIVATE notify{};
    notify.hdr.hwndFrom = List()->GetSafeHwnd();
    notify.hdr.idFrom = 1;
    notify.hdr.code = LVN_ITEMACTIVATE;
    notify.iItem = row;
    List()->GetParent()->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&notify));
    driver->Pump();
  }
  std::vector<std::u16string> Boxes() const {
    std::vector<std::u16string> texts;
    for (const ModalRequest& r : driver->Display()->ModalRecord()) texts.push_back(r.text);
    return texts;
  }
  std::u16string Attribute(const char16_t* id, const char16_t* name) const {
    CComVariant value;
    static_cast<IHTMLElement*>(E(id))->getAttribute(CComBSTR(name), 2, &value);
    return value.vt == VT_BSTR && value.bstrVal ? std::u16string(value.bstrVal) : std::u16string(u"(none)");
  }
  std::u16string StyleText(const char16_t* id) const {
    CString text;
    Ptr(id).GetStyleText(text);
    return text.GetString();
  }
  // The element nodes of the main window's element tree.
  int ElementCount() const {
    int elements = 0;
    std::function<void(const CETreeNode&)> count = [&](const CETreeNode& node) {
      if (node.type != CETreeNode::kElement) return;
      ++elements;
      for (int i = 0; i < node.GetChildCount(); ++i) count(*node.GetChild(i));
    };
    count(Frame()->GetElementTree()->Root());
    return elements;
  }
  // Every element of the page the analysis tree shows, in tree order.
  std::vector<CElementPtr> TreeElements() const {
    std::vector<CElementPtr> out;
    for (const CElemTree2::CTreeRel& r : Tree()->GetItemTable()) {
      CElementPtr e;
      Frame()->GetElementTree()->ElementOfIndex(r.id, e);
      if (!e.IsEmpty()) out.push_back(e);
    }
    return out;
  }

  // For every element: the trace lists every property the cascade sets on the element or
  // passes down to it; per property the element itself first when it sets it, then the
  // ancestors the value comes through; per element its rules in cascade order; and the winner
  // is the value in force.
  void CheckTraceOfEveryElement() {
    engine::Cascade& cascade = Page()->cascade();
    const std::vector<CElementPtr> elements = TreeElements();
    ASSERT_GT(elements.size(), 8u);
    int checkedWinners = 0;
    for (const CElementPtr& element : elements) {
      auto* e = static_cast<engine::Element*>(static_cast<IHTMLElement*>(element));
      Trace()->SetElement(element);
      const CSApplied& model = Trace()->GetModel();
      std::vector<std::u16string> listed;
      for (const auto& p : model.GetProperties()) listed.push_back(p->name.GetString());
      for (const std::u16string& own : cascade.appliedProperties(e))
        EXPECT_NE(std::find(listed.begin(), listed.end(), own), listed.end())
            << Utf16ToUtf8(e->tagName()) << " " << Utf16ToUtf8(own);
      int rows = 1;
      for (const auto& p : model.GetProperties()) {
        const std::u16string name = p->name.GetString();
        const std::string where = Utf16ToUtf8(e->tagName()) + "#" + Utf16ToUtf8(e->attribute(u"id")) + " " + Utf16ToUtf8(name);
        ++rows;
        ASSERT_FALSE(p->steps.empty()) << where;
        const bool own = !cascade.appliedDeclarations(e, name).empty();
        EXPECT_EQ(static_cast<IHTMLElement*>(p->steps[0]->element) == static_cast<IHTMLElement*>(e), own) << where;
        for (const auto& step : p->steps) {
          auto* from = static_cast<engine::Element*>(static_cast<IHTMLElement*>(step->element));
          std::vector<engine::StyleRule*> expected;
          bool inlineSets = false;
          for (const engine::AppliedDeclaration& d : cascade.appliedDeclarations(from, name)) {
            if (d.origin == engine::StyleOrigin::Rule) expected.push_back(d.rule);
            if (d.origin == engine::StyleOrigin::Inline) inlineSets = true;
          }
          std::vector<engine::StyleRule*> got;
          for (const auto& rule : step->rules) {
            got.push_back(static_cast<engine::StyleRule*>(static_cast<IHTMLStyleSheetRule*>(rule->rule)));
            // The place is the rule's own sheet file.
            auto* sheet = static_cast<engine::StyleRule*>(static_cast<IHTMLStyleSheetRule*>(rule->rule))->sheet();
            CComBSTR href;
            if (sheet) sheet->get_href(&href);
            EXPECT_EQ(std::u16string(CHtmlStr(CString(href)).GetLastUrlSegment().GetString()),
                      std::u16string(CHtmlStr(rule->href).GetLastUrlSegment().GetString()))
                << where;
          }
          EXPECT_EQ(got, expected) << where << " through " << Utf16ToUtf8(from->tagName());
          EXPECT_EQ(step->isInline, inlineSets) << where;
          rows += static_cast<int>(step->rules.size()) + (step->isInline && step->inlineStyle ? 1 : 0);
        }
        // The winner: the first declaration of the first element of the chain gives the value
        // in force, unless it is a shorthand's part (whose whole value reads differently).
        auto* first = static_cast<engine::Element*>(static_cast<IHTMLElement*>(p->steps[0]->element));
        const std::vector<engine::AppliedDeclaration> declared = cascade.appliedDeclarations(first, name);
        ASSERT_FALSE(declared.empty()) << where;
        if (declared[0].name == name && declared[0].value != u"inherit" &&
            engine::ShorthandLonghands(engine::PropertyKey(name)).empty()) {
          EXPECT_EQ(Utf16ToUtf8(declared[0].value), Utf16ToUtf8(cascade.currentValue(e, name))) << where;
          ++checkedWinners;
        }
      }
      EXPECT_EQ(static_cast<int>(Trace()->GetTreeList().m_rows.size()), rows) << Utf16ToUtf8(e->tagName());
    }
    EXPECT_GT(checkedWinners, 10);
  }

  AnalysisFakeEditors editors;
  ScopedServiceOverride<IStyleEditors*> editorSlot{g_styleEditors, &editors};
};

}  // namespace

TEST_F(EndToEndAnalysis, TheWindowIsMadeHiddenWithThePageAndShownByItsCommandWithTheTreeOfElements) {
  Open(kShop);
  ASSERT_NE(Anal(), nullptr);
  ASSERT_TRUE(Anal()->GetSafeHwnd());
  EXPECT_FALSE(Anal()->IsWindowVisible()) << "made hidden at the first page ready";
  CString title;
  Anal()->GetWindowText(title);
  EXPECT_EQ(std::u16string(title.GetString()), u"ＨＴＭＬ分析・編集");
  Show();
  EXPECT_TRUE(Anal()->IsWindowVisible());
  EXPECT_EQ(Anal()->m_bShown, 1);

  // One item per element of the element tree, labelled by tag, class and id.
  const int elements = ElementCount();
  EXPECT_EQ(static_cast<int>(Tree()->GetItemTable().size()), elements);
  EXPECT_EQ(static_cast<int>(Tree()->GetTreeCtrl().GetCount()), elements);
  const struct {
    const char16_t* id;
    const char16_t* label;
  } labels[] = {{u"main", u"DIV .box #main"}, {u"a", u"P .note #a"}, {u"b", u"B #b"}};
  for (const auto& l : labels) {
    HTREEITEM item = Tree()->GetKeyedTree().ItemFromKey(Tree()->KeyOfNode(IndexOf(l.id)));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::u16string(Tree()->GetTreeCtrl().GetItemText(item).GetString()), l.label);
  }

  // The close box hides the window; the command shows the same window with its tree again.
  SelectInTree(u"c");
  Anal()->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_TRUE(Anal()->GetSafeHwnd());
  EXPECT_FALSE(Anal()->IsWindowVisible());
  Show();
  EXPECT_TRUE(Anal()->IsWindowVisible());
  EXPECT_EQ(Anal()->GetSelectedTreeNode(), IndexOf(u"c"));
  // The desktop's close box sends WM_CLOSE alone: that hides the window too.
  Anal()->SendMessage(WM_CLOSE);
  EXPECT_TRUE(Anal()->GetSafeHwnd());
  EXPECT_FALSE(Anal()->IsWindowVisible());
  Show();
  EXPECT_EQ(Anal()->GetSelectedTreeNode(), IndexOf(u"c"));

  // Only the whole wParam 2 rebuilds the tree (keys start again at 0).
  const int next = Tree()->GetKeyedTree().GetNextKey();
  Anal()->SendMessage(WM_APP_NOTIFY, MAKEWPARAM(2, 1), 0);
  EXPECT_EQ(Tree()->GetKeyedTree().GetNextKey(), next);
  Anal()->SendMessage(WM_APP_NOTIFY, 2, 0);
  EXPECT_EQ(Tree()->GetKeyedTree().GetNextKey(), elements);
  EXPECT_EQ(Anal()->GetSelectedTreeNode(), -1) << "a full rebuild loses the selection";

  // The four commands are enabled now.
  for (UINT id : {kAnalysisWindow, kOpenAnalysisWindow, kStyleEdit, kAttributeEdit}) {
    CTestCmdUI state;
    state.m_nID = id;
    state.DoUpdate(Frame(), FALSE);
    EXPECT_TRUE(state.m_bEnabled) << id;
  }
}

// A full update of a large page would rebuild the tree of a window nobody sees: the hidden
// window waits for its showing, then shows the tree of the page as it is then.
TEST_F(EndToEndAnalysis, TheHiddenWindowRebuildsItsTreeWhenShownAfterFullUpdates) {
  Open(kShop);
  Show();
  const size_t before = Tree()->GetItemTable().size();
  Anal()->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  ASSERT_FALSE(Anal()->IsWindowVisible());

  // Two elements put into the source, each carried by a full update, and an element update
  // after each: none reaches the hidden tree.
  for (const char16_t* tag : {u"<i id=\"z1\">z</i>", u"<i id=\"z2\">z</i>"}) {
    const int at = static_cast<int>(Source().find(u"Cherry"));
    ASSERT_GT(at, 0);
    driver->SourceEdit()->SetSel(at, at);
    driver->SourceEdit()->ReplaceSel(tag);
    driver->Command(command::kUpdateAllSourceToDesign);
    ASSERT_TRUE(driver->WaitReady());
    Frame()->AnalysisAfterElementUpdate(IndexOf(u"c"), IndexOf(u"c"));
    driver->Pump();
  }
  ASSERT_NE(E(u"z2"), nullptr) << Utf16ToUtf8(Source());
  EXPECT_EQ(Tree()->GetItemTable().size(), before) << "rebuilt while hidden";

  // Shown as the commands show it with an element: the whole tree first, then the selection.
  Anal()->ShowAndSelectElement(Ptr(u"c"));
  driver->Pump();
  EXPECT_TRUE(Anal()->IsWindowVisible());
  const int elements = ElementCount();
  EXPECT_EQ(static_cast<int>(Tree()->GetItemTable().size()), elements);
  EXPECT_EQ(static_cast<int>(Tree()->GetTreeCtrl().GetCount()), elements);
  for (const char16_t* id : {u"z1", u"z2", u"c", u"li2"}) {
    HTREEITEM item = Tree()->GetKeyedTree().ItemFromKey(Tree()->KeyOfNode(IndexOf(id)));
    ASSERT_NE(item, nullptr) << Utf16ToUtf8(id);
    EXPECT_EQ(std::u16string(Tree()->GetTreeCtrl().GetItemText(item).GetString()),
              std::u16string(CElemTree2::MakeLabel(*Frame()->GetElementTree()->GetNode(IndexOf(id))).GetString()));
  }
  EXPECT_EQ(Anal()->GetSelectedTreeNode(), IndexOf(u"c"));

  // Visible, a full update rebuilds at once.
  Frame()->AnalysisAfterFullUpdate();
  driver->Pump();
  EXPECT_EQ(Anal()->GetSelectedTreeNode(), -1) << "a full rebuild loses the selection";
  EXPECT_EQ(static_cast<int>(Tree()->GetItemTable().size()), elements);
}

TEST_F(EndToEndAnalysis, TheTreeFollowsTheDesignSelectionOrDrivesTheMainViewsByItsToggle) {
  Open(kShop);
  // Hidden: a design selection changes nothing here.
  Frame()->GetViewSync().OnDesignElementSelected(Ptr(u"a"));
  EXPECT_EQ(Anal()->GetSelectedTreeNode(), -1);
  Show();
  CString shown;
  Anal()->GetSourcePane()->GetRichSView2().GetWindowText(shown);
  EXPECT_EQ(std::u16string(shown.GetString()), u"") << "no element chosen yet";
  Frame()->GetViewSync().OnDesignElementSelected(Ptr(u"a"));
  driver->Pump();
  EXPECT_EQ(Anal()->GetSelectedTreeNode(), IndexOf(u"a"));
  // The middle pane and the source pane show the selected element.
  EXPECT_EQ(Cell(u"id", 1), u"a");
  EXPECT_EQ(Cell(u"className", 1), u"note") << "the attribute collection's own spelling";
  // The first fill of the list leaves its first row in view.
  EXPECT_EQ(List()->GetListCtrl().GetTopIndex(), 0);
  Anal()->GetSourcePane()->GetRichSView2().GetWindowText(shown);
  EXPECT_NE(std::u16string(shown.GetString()).find(u"Apple"), std::u16string::npos);
  EXPECT_EQ(std::u16string(shown.GetString()).find(u"Cherry"), std::u16string::npos);

  // While the main window leads, selecting here leaves the main views alone.
  LONG s0 = 0, e0 = 0;
  driver->SourceEdit()->GetSel(s0, e0);
  SelectInTree(u"c");
  LONG s1 = 0, e1 = 0;
  driver->SourceEdit()->GetSel(s1, e1);
  EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s0, e0));

  // The toggle: menu item, button and flag change together, and back again.
  CMenu* links = Anal()->GetMenu().GetSubMenu(0);
  ASSERT_NE(links, nullptr);
  Anal()->SendMessage(WM_COMMAND, command::kAnalLinkToThis);
  EXPECT_EQ(Anal()->m_bLinkFromMain, 0);
  EXPECT_EQ(links->GetMenuItemID(0), command::kAnalLinkToMain);
  CString text;
  links->GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(std::u16string(text.GetString()), u"メインウィンドウの選択範囲をこのウィンドウに反映");
  EXPECT_GE(Anal()->GetToolBar().CommandToIndex(command::kAnalLinkToMain), 0);
  EXPECT_LT(Anal()->GetToolBar().CommandToIndex(command::kAnalLinkToThis), 0);

  // Now a tree selection selects the element's whole source and the design element.
  SelectInTree(u"li2");
  // The list holds the style rows of this element's inline style, not those of the one before.
  EXPECT_GE(RowOf(u"(S) font-weight"), 0);
  EXPECT_NE(Cell(u"(S) font-weight", 2), u"") << "its inline value";
  EXPECT_EQ(RowOf(u"(S) color"), -1) << "the inline colour of the element chosen before";
  CETreeNode* node = Frame()->GetElementTree()->GetNode(IndexOf(u"li2"));
  ASSERT_NE(node, nullptr);
  LONG s2 = 0, e2 = 0;
  driver->SourceEdit()->GetSel(s2, e2);
  EXPECT_EQ(std::u16string(driver->SourceText().Mid(s2, e2 - s2).GetString()),
            u"<li id=\"li2\" style=\"font-weight: bold\">two</li>");
  CComPtr<IHTMLElement> selected;
  View()->GetSelectedElement(&selected);
  EXPECT_EQ(selected.p, static_cast<IHTMLElement*>(E(u"li2")));

  Anal()->SendMessage(WM_COMMAND, command::kAnalLinkToMain);
  EXPECT_EQ(Anal()->m_bLinkFromMain, 1);
  EXPECT_EQ(links->GetMenuItemID(0), command::kAnalLinkToThis);
  links->GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(std::u16string(text.GetString()), u"このウィンドウの選択範囲をメインウィンドウへ反映するようにする(&A)");

  // The right pane stops following while its toggle is off.
  Anal()->SendMessage(WM_COMMAND, command::kAnalRightPaneSync);
  EXPECT_EQ(Anal()->m_bRightPaneSync, 0);
  Anal()->GetSourcePane()->GetRichSView2().GetWindowText(shown);
  SelectInTree(u"a");
  CString after;
  Anal()->GetSourcePane()->GetRichSView2().GetWindowText(after);
  EXPECT_EQ(std::u16string(after.GetString()), std::u16string(shown.GetString()));
}

TEST_F(EndToEndAnalysis, EditsInThePropertyListChangeThePageAndItsSource) {
  Open(kShop);
  Show();
  SelectInTree(u"c");
  // The (S) rows list the properties the shown element declares inline, with their inline
  // and current values.
  EXPECT_EQ(Cell(u"(S) color", 2), u"blue");
  EXPECT_NE(Cell(u"(S) color", 3), u"");
  SelectInTree(u"a");
  EXPECT_EQ(RowOf(u"(S) color"), -1) << "p#a has no inline colour: no row stays from p#c";
  SelectInTree(u"c");

  struct Case {
    std::u16string row;
    CString value;
    const char16_t* call;
    std::u16string expectInSource;
  };
  const Case cases[] = {
      {u"(S) color", u"maroon", u"property:color=blue", u"color: maroon"},
      {u"className", u"imp big", u"attribute:className=imp", u"class=\"imp big\""},
  };
  for (const Case& c : cases) {
    editors.calls.clear();
    editors.value = c.value;
    Activate(c.row);
    ASSERT_EQ(editors.calls.size(), 1u) << Utf16ToUtf8(c.row);
    EXPECT_EQ(editors.calls[0], c.call);
    EXPECT_NE(Source().find(c.expectInSource), std::u16string::npos) << Utf16ToUtf8(c.row);
    EXPECT_EQ(Anal()->GetSelectedTreeNode(), IndexOf(u"c")) << "the rebuilt branch keeps the selection";
  }
  EXPECT_TRUE(Frame()->IsModified()) << "an edit here is a change of the page";
  EXPECT_EQ(Attribute(u"c", u"class"), u"imp big");
  EXPECT_EQ(Cell(u"className", 1), u"imp big");

  // An empty answer removes the attribute; Cancel changes nothing.
  editors.value = u"";
  Activate(u"className");
  EXPECT_EQ(Attribute(u"c", u"class"), u"(none)");
  EXPECT_EQ(Source().find(u"imp big"), std::u16string::npos);
  editors.answer = IDCANCEL;
  editors.value = u"x";
  Activate(u"id");
  EXPECT_EQ(Attribute(u"c", u"id"), u"c");
  editors.answer = IDOK;

  // Computed values and geometry are refused with a message; nothing is asked or changed.
  driver->Display()->SetModalHook([](const ModalRequest&) { return IDOK; });
  driver->Display()->ClearModalRecord();
  editors.calls.clear();
  const std::u16string before = Source();
  Activate(u"(C)fontSize");
  Activate(u"(P) sourceIndex");
  EXPECT_EQ(Boxes(), (std::vector<std::u16string>{u"計算値（Cで始まる要素）は、変更できません！",
                                                  u"プロパティー（Pで始まる要素）は、変更できません！"}));
  EXPECT_TRUE(editors.calls.empty());
  EXPECT_EQ(Source(), before);
  EXPECT_EQ(Attribute(u"c", u"(C)fontSize"), u"(none)");
}

TEST_F(EndToEndAnalysis, TheSelectorsEditTheWholeStyleAndEveryAttributeWithoutLosingEither) {
  Open(kShop);
  // 33221 with the source caret inside li2: the window shows it and edits its style.
  const size_t at = Source().find(u"two</li>");
  ASSERT_NE(at, std::u16string::npos);
  driver->SourceEdit()->SetSel(static_cast<LONG>(at), static_cast<LONG>(at));
  editors.value = u"font-weight: bold;color: teal";
  driver->Command(kStyleEdit);
  EXPECT_TRUE(Anal()->IsWindowVisible());
  EXPECT_EQ(Anal()->GetSelectedTreeNode(), IndexOf(u"li2"));
  ASSERT_EQ(editors.calls.size(), 1u);
  EXPECT_EQ(editors.calls[0], u"style:font-weight: bold");
  EXPECT_NE(StyleText(u"li2").find(u"teal"), std::u16string::npos);
  EXPECT_NE(Source().find(u"color: teal"), std::u16string::npos);

  // The attribute selector: the given attributes are offered without the style; the result
  // replaces them, a name without a value stays as an attribute, quotes inside values stay,
  // and the inline style survives the clearing.
  editors.calls.clear();
  editors.value = u"id=\"li2\" title='say \"hi\"' hidden lang=ja";
  driver->Command(kAttributeEdit);
  ASSERT_EQ(editors.calls.size(), 1u);
  EXPECT_EQ(editors.calls[0].substr(0, 19), u"attributes:id=li2;");
  EXPECT_EQ(Attribute(u"li2", u"title"), u"say \"hi\"");
  EXPECT_EQ(Attribute(u"li2", u"lang"), u"ja");
  EXPECT_NE(Attribute(u"li2", u"hidden"), u"(none)") << "an attribute written without a value is kept";
  EXPECT_NE(StyleText(u"li2").find(u"teal"), std::u16string::npos) << "clearing the attributes kept the style";
  EXPECT_NE(Source().find(u"lang=\"ja\""), std::u16string::npos);

  // The style text as the editor receives it: one declaration a line, no ";".
  EXPECT_EQ(std::u16string(CAnal::StyleTextForEditor(u"color: red;width: 1px;").GetString()), u"color: red\r\nwidth: 1px\r\n");
  EXPECT_EQ(std::u16string(CAnal::StyleTextForEditor(u"color: red").GetString()), u"color: red");
}

TEST_F(EndToEndAnalysis, TheTraceOfEveryElementOfThreePagesFollowsTheCascade) {
  for (const PageFiles* page : {&kShop, &kNews, &kTable}) {
    Open(*page, "qv-analysis-trace");
    Show();
    CheckTraceOfEveryElement();
    TearDown();
    driver.reset();
  }
}

TEST_F(EndToEndAnalysis, PicturesOfTheWindowWithEachPane) {
  Open(kShop);
  Show();
  Anal()->MoveWindow(40, 40, 1100, 520, TRUE);
  SelectInTree(u"c");
  CMidAnalDlg& middle = static_cast<CMidView*>(List()->GetParent()->GetParent())->GetDialog();
  driver->Pump();
  const char* folder = std::getenv("QV_PICTURE_DIR");
  RECT part{};
  ::GetWindowRect(Anal()->GetSafeHwnd(), &part);
  if (folder) EXPECT_TRUE(SaveScreenPart(driver->Display(), part, (fs::path(folder) / "analysis-list.png").string()));
  // The trace page: every property open.
  middle.SelectPage(1);
  for (CTLRowPtr& row : Trace()->GetTreeList().m_rows) row->m_expanded = 1;
  CIntArray widths;
  widths.ParseList(u"150,110,150,90");
  Trace()->SetColumnWidths(widths);
  Trace()->GetTreeList().RedrawNow();
  driver->Pump();
  EXPECT_TRUE(Trace()->IsWindowVisible());
  EXPECT_FALSE(List()->IsWindowVisible());
  // Sized with the pane while it was hidden: the rows fill the page.
  CRect traceClient;
  Trace()->GetTreeList().GetClientRect(&traceClient);
  EXPECT_GT(traceClient.Height(), 300);
  EXPECT_GT(Trace()->GetTreeList().m_lastDrawn, 5);
  if (folder) EXPECT_TRUE(SaveScreenPart(driver->Display(), part, (fs::path(folder) / "analysis-trace.png").string()));
  middle.SelectPage(0);
  EXPECT_TRUE(List()->IsWindowVisible());
}
