// The document toolkit's operations on the design view's own selection, on pages shown in
// the engine's view: a fake design view keeps the selection as two DOM boundaries and
// records what the toolkit asks of its selection controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/DesignDrag.h"
#include "document/DocHelper.h"
#include "document/IMainDesignView.h"
#include "element/ElementPtr.h"
#include "platform/engine/dom/Document.h"
#include "tests/document/MarkupPtrTestUtil.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;
using namespace toolkittest;

namespace {

// A node of the page: the element with the id, or its index-th child node.
CComPtr<IHTMLDOMNode> DesignSelectionNodeOf(engine::Document* doc, const char16_t* id, int child) {
  // With a negative child the element itself comes back as a node. Otherwise the walk counts text
  // nodes as well as elements: in p1 of kStylePage child 0 is the text "one ", 1 the B and 2 the
  // space after it. An index past the last child ends the walk on null.
  CComPtr<IHTMLDOMNode> node;
  ById(doc, id)->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node));
  if (child < 0 || !node) return node;
  CComPtr<IHTMLDOMNode> at = node;
  node.Release();
  CComPtr<IHTMLDOMNode> c;
  at->get_firstChild(&c);
  for (int i = 0; i < child && c; ++i) {
    CComPtr<IHTMLDOMNode> next;
    c->get_nextSibling(&next);
    c = next;
  }
  return c;
}

// None of these methods changes the page: an insertion, a deletion or a style is only noted in
// calls. A change that a test finds in the document was therefore made by the toolkit itself.
struct FakeView : IMainDesignView {
  HWND window = nullptr;
  // Held without a reference of its own; Open sets it again for each page. GetShownDocument adds a
  // reference for its caller.
  IHTMLDocument2* document = nullptr;
  CComPtr<IHTMLDOMNode> startNode, endNode;
  LONG startOffset = 0, endOffset = 0;
  std::vector<std::string> calls;
  CElementPtr caretElement;
  CComPtr<IHTMLDOMRange> styledRange;

  void Select(IHTMLDOMNode* s, LONG so, IHTMLDOMNode* e, LONG eo) {
    startNode = s;
    startOffset = so;
    endNode = e;
    endOffset = eo;
  }
  HWND GetViewWindow() override { return window; }
  void GetShownDocument(IHTMLDocument2** out) override {
    *out = document;
    if (document) document->AddRef();
  }
  // The pointer moves here, not the caret: a new markup pointer is made in the shown document and
  // put at the selection's end boundary. So even when the toolkit reads no range, it can still get
  // a caret position from this view.
  void MoveCaretToPointer(CMarkupPtr& pointer) override {
    pointer.m_pointer.Release();
    pointer.Create(document);
    pointer.MoveToDomBoundary(endNode, endOffset);
  }
  // Without a start node the range stays as the caller passed it.
  void CopySelectionTo(IHTMLDOMRange* range) override {
    if (!startNode) return;
    range->setStart(startNode, startOffset);
    range->setEnd(endNode, endOffset);
  }
  void SetSelectionRange(IHTMLDOMRange* range, int notify) override {
    // The getters below write through the raw member p, which would overwrite the old node without
    // releasing it, so each pointer is emptied first.
    startNode.Release();
    range->get_startContainer(&startNode.p);
    range->get_startOffset(&startOffset);
    endNode.Release();
    range->get_endContainer(&endNode.p);
    range->get_endOffset(&endOffset);
    calls.push_back("range " + std::to_string(notify));
  }
  void InsertHtml(LPCWSTR html) override { calls.push_back("html " + U8(CString(html))); }
  void InsertText(LPCWSTR text) override { calls.push_back("text " + U8(CString(text))); }
  void InsertHtmlAtDragCaret(LPCWSTR html) override { calls.push_back("drop html " + U8(CString(html))); }
  void InsertTextAtDragCaret(LPCWSTR text) override { calls.push_back("drop text " + U8(CString(text))); }
  void DeleteSelection() override { calls.push_back("delete"); }
  // Both element queries answer caretElement, whatever the two boundaries say, so a test has to
  // set it itself.
  void GetCaretElementPtr(CElementPtr& element) override { element = caretElement; }
  void GetSelectionStartElementPtr(CElementPtr& element) override { element = caretElement; }
  // The range is kept so that a test can read its text after the call; the declaration and the
  // mode go into the log as "style color:red 2".
  void ApplyStyleToRange(IHTMLDOMRange* range, LPCWSTR declaration, int mode) override {
    styledRange = range;
    calls.push_back("style " + U8(CString(declaration)) + " " + std::to_string(mode));
  }
};

class DesignSelection : public ::testing::Test {
 protected:
  void Open(const std::string& html) {
    // A new file each time: the view keeps a page it already shows.
    static int opened = 0;
    doc = page.Open(FileUrl(WritePage("design_selection_" + std::to_string(++opened) + ".html", html)));
    // A failure here returns from Open only; the calling test goes on.
    ASSERT_NE(doc, nullptr);
    // The reference added here is the one handed over to the helper with Attach.
    Doc(doc)->AddRef();
    helper.Attach(static_cast<IUnknown*>(Doc(doc)));
    // The window ties the view to the page: a test that clears it gets a registered view that the
    // helper does not take as the page's host.
    view.window = page.top;
    view.document = Doc(doc);
  }
  // The selection from the id's child (or the element for -1) at an offset to another.
  void Select(const char16_t* sid, int schild, LONG so, const char16_t* eid, int echild, LONG eo) {
    view.Select(DesignSelectionNodeOf(doc, sid, schild), so, DesignSelectionNodeOf(doc, eid, echild), eo);
  }
  std::string Inline(const char16_t* id, const char16_t* property) {
    CString value;
    ById(doc, id).GetInlineStyleValue(property, value);
    return U8(value);
  }
  // Declared before helper and view, so it is destroyed after them, once they have dropped their
  // pointers into the page.
  ShownPage page{400, 300};
  engine::Document* doc = nullptr;
  CDocHelper helper;
  FakeView view;
};

// The child indexes in the cases depend on this exact markup: p1 has five child nodes, "one ", b1,
// a space, i1 and " tail". Added white space or tags would shift them.
constexpr const char* kStylePage =
    "<body id=bd><p id=p1>one <b id=b1>bold</b> <i id=i1>it</i> tail</p><p id=p2>two <span id=s2>in</span></p>"
    "<p id=p3>three <u id=u3>under</u> end</p>"
    "<table id=t><tbody id=tb><tr id=r><td id=c1>x</td><td id=c2>y</td></tr></tbody></table><p id=p4>z</p></body>";

// A range styles the outermost elements that lie wholly inside it. From offset 2 in p1's first
// text to offset 3 in p3's, b1, i1 and p2 are enclosed; s2 is not styled separately because p2
// already is, and p1 and p3 are only partly covered. The element handed back is then their common
// ancestor, the BODY. Inside one text the element around it is used instead.
TEST_F(DesignSelection, StyleOfTheSelectionGoesToTheCaretElementOrTheEnclosedElements) {
  struct Case {
    const char* what;
    const char16_t *sid;
    int schild;
    LONG so;
    const char16_t* eid;
    int echild;
    LONG eo;
    int op;  // 0 set, 1 step, 2 apply
    const char16_t* property;
    const char16_t* value;
    // A range over the table's contents puts the padding on the cells c1 and c2, while a range
    // around the whole table puts it on t itself. An empty string means that no inline style was
    // written, as for the step inside one text, which still hands p2 back.
    const char* styled;   // ids with their new inline value
    const char* handed;   // id of the element handed back
  } cases[] = {
      {"a caret in a paragraph", u"p2", 0, 2, u"p2", 0, 2, 0, u"color", u"red", "p2:red", "p2"},
      {"a caret in a span", u"s2", 0, 1, u"s2", 0, 1, 0, u"color", u"red", "s2:red", "s2"},
      {"one paragraph's middle to a later one's", u"p1", 0, 2, u"p3", 0, 3, 0, u"color", u"red",
       "b1:red i1:red p2:red", "bd"},
      {"a set inside the text of one element", u"p2", 0, 1, u"p2", 0, 3, 0, u"color", u"red", "p2:red", "p2"},
      {"a step inside the text of one element", u"p2", 0, 1, u"p2", 0, 3, 1, u"margin-left", u"", "", "p2"},
      {"a paragraph and a table set with padding", u"p2", 1, 0, u"p4", 0, 1, 0, u"padding", u"4px",
       "p3:4px t:4px", "bd"},
      {"a whole body section set with padding", u"t", -1, 0, u"t", -1, 1, 0, u"padding", u"4px", "c1:4px c2:4px",
       "t"},
      {"apply with a caret in text", u"p3", 0, 2, u"p3", 0, 2, 2, u"color", u"blue", "p3:blue", "p3"},
      {"apply starting between elements", u"p1", -1, 1, u"p1", 2, 2, 2, u"color", u"blue", "", ""},
  };
  for (const Case& c : cases) {
    // Styles set by one case would show up in the next, so each case gets a new page.
    Open(kStylePage);
    Select(c.sid, c.schild, c.so, c.eid, c.echild, c.eo);
    ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &view);
    // Starts out null in each round, so a call that hands nothing back compares as "".
    CComPtr<IHTMLElement> handed;
    if (c.op == 0) helper.SetStyleOfSelection(c.property, c.value, &handed);
    // The step is fixed at 2 here; the value column is not used for it.
    if (c.op == 1) helper.StepStyleOfSelection(c.property, 2, &handed);
    if (c.op == 2) helper.ApplyStyleToSelection(c.property, c.value, &handed);
    std::string styled;
    // The ids are read in document order, so the expected strings list them in that order, not in
    // the order they were styled.
    for (const char16_t* id : {u"p1", u"b1", u"i1", u"p2", u"s2", u"p3", u"u3", u"t", u"tb", u"r", u"c1", u"c2", u"p4"}) {
      const std::string value = Inline(id, c.property);
      if (!value.empty()) styled += (styled.empty() ? "" : " ") + U8(CString(id)) + ":" + value;
    }
    EXPECT_EQ(styled, c.styled) << c.what;
    EXPECT_EQ(handed ? U8(CElementPtr(handed.p).GetId()) : "", c.handed) << c.what;
  }
}

// The fake only records the request, so the text of the range it was given is what proves the
// right part was passed on. "one " from offset 1 gives "ne ", then come "bold", a space, "it" and
// " tail", then "tw" from p2; toString puts nothing between the paragraphs.
TEST_F(DesignSelection, ApplyOverTextHandsTheRangeToTheStyleEngine) {
  Open(kStylePage);
  Select(u"p1", 0, 1, u"p2", 0, 2);
  ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &view);
  CComPtr<IHTMLElement> handed;
  helper.ApplyStyleToSelection(u"color", u"red", &handed);
  EXPECT_EQ(view.calls, std::vector<std::string>{"style color:red 2"});
  ASSERT_TRUE(view.styledRange);
  CComBSTR text;
  view.styledRange->toString(&text);
  EXPECT_EQ(U8(CString(static_cast<BSTR>(text))), "ne bold it tailtw");
  EXPECT_EQ(U8(CElementPtr(handed.p).GetTagName()), "BODY");
}

TEST_F(DesignSelection, ARangeIsReadOnlyFromTheViewHostingThePage) {
  Open(kStylePage);
  Select(u"p1", 0, 2, u"p3", 0, 3);
  // The copy has the same selection and document, so the missing window alone makes the difference
  // in the block below.
  FakeView elsewhere = view;
  elsewhere.window = nullptr;  // a view showing no page
  {
    ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &elsewhere);
    EXPECT_EQ(helper.GetHtmlView(), nullptr);
    CMarkupPtr start, end;
    start.Create(Doc(doc));
    end.Create(Doc(doc));
    // No range is read although the copied selection has one, because this view does not host the
    // page.
    EXPECT_EQ(helper.GetSelectedRangeEnds(start, end), 0);
    // Only a caret is left, at the end the main design view keeps.
    helper.SetStyleOfSelection(u"color", u"red");
    // The selection's end lies in p3's text, so p3 takes the colour. Had the range been used, p2,
    // which it encloses, would be red as well.
    EXPECT_EQ(Inline(u"p3", u"color"), "red");
    EXPECT_EQ(Inline(u"p2", u"color"), "");
  }
  ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &view);
  EXPECT_EQ(helper.GetHtmlView(), &view);
  // A pointer wrapper answers the main view only once it holds a pointer.
  CMarkupPtr pointer;
  EXPECT_EQ(pointer.GetDesignViewIfHeld(), nullptr);
  pointer.Create(Doc(doc));
  EXPECT_EQ(pointer.GetDesignViewIfHeld(), &view);
}

// The element depends on what follows the start. Offset 4 in "one " is the end of that text with
// the B's start tag next, so b1 is named; offset 4 in " end" has only the end tag of p3 after it,
// so p3 is. A caret gives 0 and no element.
TEST_F(DesignSelection, SelectedRangeEndsAndTheElementAtTheSelectionStart) {
  struct Case {
    const char* what;
    const char16_t* sid;
    int schild;
    LONG so;
    const char16_t* eid;
    int echild;
    LONG eo;
    int ends;
    const char* element;
  } cases[] = {
      {"a caret", u"p2", 0, 2, u"p2", 0, 2, 0, ""},
      {"right before a B's start tag", u"p1", 0, 4, u"p1", 2, 1, 1, "b1"},
      {"inside the text of a paragraph", u"p3", 0, 1, u"p3", 0, 3, 1, "p3"},
      {"right before the paragraph's end tag", u"p3", 2, 4, u"p4", 0, 1, 1, "p3"},
  };
  for (const Case& c : cases) {
    Open("<body><p id=p1>one <b id=b1>bold</b> tail</p><p id=p2>two</p><p id=p3>th <u>u</u> end</p>"
         "<p id=p4>z</p></body>");
    Select(c.sid, c.schild, c.so, c.eid, c.echild, c.eo);
    ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &view);
    CMarkupPtr start, end;
    start.Create(Doc(doc));
    end.Create(Doc(doc));
    // The position is taken before the call so that the caret case can show that the start pointer
    // has not moved.
    const LONG before = start.GetMarkupPosition();
    EXPECT_EQ(helper.GetSelectedRangeEnds(start, end), c.ends) << c.what;
    if (!c.ends) EXPECT_EQ(start.GetMarkupPosition(), before) << c.what;
    CElementPtr element;
    helper.GetElementAtSelectionStart(element);
    EXPECT_EQ(element.IsEmpty() ? "" : U8(element.GetId()), c.element) << c.what;
  }
}

TEST_F(DesignSelection, InsertionsGoToTheSelectionController) {
  Open("<body><p id=p>text</p></body>");
  // The fake gives this element for the caret, so it is what the text insertion and the deletion
  // hand back below.
  view.caretElement = ById(doc, u"p");
  CElementPtr caret;
  helper.InsertHtmlAtSelection(u"<b>x</b>");  // no view registered: nothing
  EXPECT_TRUE(view.calls.empty());
  ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &view);
  const char16_t* cfHtml =
      u"Version:0.9\r\n<html><body><!--StartFragment--><i>f</i><!--EndFragment--></body></html>";
  helper.InsertHtmlAtSelection(u"<b>x</b>");
  helper.InsertHtmlAtDropCaret(u"<u>y</u>");
  helper.InsertTextAtDropCaret(u"a<b");
  helper.InsertTextAtSelection(u"plain", caret);
  // The two clipboard calls differ in their target: this one goes to the drag caret, logged as
  // "drop html", the next one to the selection, logged as "html".
  helper.InsertClipboardFragment(cfHtml);
  helper.InsertClipboardFragmentAtSelection(cfHtml);
  CElementPtr deleted;
  helper.DeleteDesignSelection(&deleted);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"html <b>x</b>", "drop html <u>y</u>", "drop text a<b",
                                                  "text plain", "drop html <i>f</i>", "html <i>f</i>",
                                                  "delete"}));
  EXPECT_EQ(U8(caret.GetId()), "p");
  EXPECT_EQ(U8(deleted.GetId()), "p");
}

// The range runs from offset 2 in "one " to offset 3 in " three", so its text is "e ", "two" and "
// th". Deleting it leaves "on" and "ree", which join to "onree".
TEST_F(DesignSelection, TextHtmlAndDeletionOfTheSelection) {
  Open("<body><p id=p>one <b>two</b> three</p></body>");
  Select(u"p", 0, 2, u"p", 2, 3);
  ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &view);
  CString text, html;
  EXPECT_EQ(U8(helper.GetDesignSelectionText(text)), "e two th");
  helper.GetDesignSelectionHtml(html);
  EXPECT_NE(U8(html).find("two"), std::string::npos);
  helper.DeleteDesignSelectionContents();
  CString inner;
  ById(doc, u"p").GetInnerText(inner);
  EXPECT_EQ(U8(inner), "onree");
  EXPECT_TRUE(view.calls.empty());  // the controller is not told
}

// The copy without a window shows that a registered view is not enough: unless it hosts the page,
// nothing is inserted.
TEST_F(DesignSelection, LineBreakReplacesTheSelection) {
  Open("<body><p id=p>abcdef</p></body>");
  Select(u"p", 0, 3, u"p", 0, 3);
  {
    FakeView none = view;
    none.window = nullptr;
    ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &none);
    helper.InsertLineBreakAtSelection();
  }
  CString inner;
  ById(doc, u"p").GetInnerHtml(inner);
  EXPECT_EQ(U8(inner), "abcdef");  // no view, no selection to replace
  ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &view);
  helper.InsertLineBreakAtSelection();
  // The deletion is requested even for a bare caret. The fake removes nothing, so the break goes
  // in at offset 3 and splits "abcdef" into "abc" and "def".
  EXPECT_EQ(view.calls, std::vector<std::string>{"delete"});
  ById(doc, u"p").GetInnerHtml(inner);
  EXPECT_EQ(U8(inner.MakeLower()), "abc<br>def");
}

TEST_F(DesignSelection, TheSelectionIsSetAndWidenedThroughTheHostingView) {
  Open("<body><p id=p>one <b id=b>bold</b> two</p></body>");
  Select(u"b", 0, 1, u"b", 0, 3);
  {
    ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &view);
    // The selection covers only "ol" inside the B and is widened to the whole "bold". It is set
    // without notification, hence "range 0".
    helper.SelectSelectionAncestor();
    ASSERT_EQ(view.calls, std::vector<std::string>{"range 0"});
    CComPtr<IHTMLDOMRange> range;
    helper.CreateRange(&range);
    // This reads back the boundaries that the fake took over in SetSelectionRange, so the text
    // checked is that of the widened selection.
    helper.CopyDesignSelectionTo(range);
    CComBSTR text;
    range->toString(&text);
    EXPECT_EQ(U8(CString(static_cast<BSTR>(text))), "bold");
    helper.SetDesignSelectionRange(range, TRUE);
    EXPECT_EQ(view.calls.back(), "range 1");
    EXPECT_FALSE(helper.HasDesignRange());
  }
  // Emptied first, so that an entry found afterwards could only come from the call without a view.
  view.calls.clear();
  helper.SelectSelectionAncestor();  // no view: nothing
  EXPECT_TRUE(view.calls.empty());
}

}  // namespace
