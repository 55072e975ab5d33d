// Markup pointers made for the page a design view shows: at the start of its document, the
// direct form keeping the engine pointer it already holds, the services and the container of the
// view's page, and the end of the view's own selection; without a view nothing is made.
#include <gtest/gtest.h>

#include "document/IMainDesignView.h"
#include "document/MarkupPtr.h"
#include "platform/base/ServiceSlot.h"
#include "tests/design/DesignInputFixture.h"

namespace {

class MarkupPtrView : public designtest::DesignViewPage {
 protected:
  // Whether the pointer stands where a pointer placed at the DOM boundary stands.
  bool At(const CMarkupPtr& pointer, IHTMLDOMNode* container, int offset) {
    CMarkupPtr expected;
    expected.Create(Page());
    expected.MoveToDomBoundary(container, offset);
    BOOL same = FALSE;
    return pointer.m_pointer && expected.m_pointer && SUCCEEDED(pointer->IsEqualTo(expected, &same)) && same;
  }
  bool AtStart(const CMarkupPtr& pointer) {
    CMarkupPtr start;
    start.Create(Page());
    BOOL same = FALSE;
    return pointer.m_pointer && SUCCEEDED(pointer->IsEqualTo(start, &same)) && same;
  }
};

TEST_F(MarkupPtrView, PointersMadeForAViewStandInThePageItShows) {
  Show("<p id=\"a\">alpha</p><p id=\"b\">beta</p>");
  CMarkupPtr made;
  ASSERT_EQ(made.CreateForView(view), 0);
  EXPECT_TRUE(AtStart(made));
  CComPtr<IHTMLDocument2> owner;
  made->OwningDoc(&owner);
  EXPECT_EQ(owner.p, static_cast<IHTMLDocument2*>(Page()));

  // The direct form keeps the engine pointer a wrapper holds and moves it to the start.
  made.MoveToDomBoundary(TextOf(u"b"), 2);
  IMarkupPointer2* held = made.m_pointer;
  ASSERT_EQ(made.CreateForViewDirect(view), 0);
  EXPECT_EQ(made.m_pointer.p, held);
  EXPECT_TRUE(AtStart(made));
  CMarkupPtr fresh;
  ASSERT_EQ(fresh.CreateForViewDirect(view), 0);
  EXPECT_TRUE(AtStart(fresh));

  CComPtr<IMarkupServices> services;
  CComPtr<IMarkupContainer> container;
  EXPECT_EQ(GetMarkupServicesOfView(services, view), 0);
  EXPECT_EQ(GetMarkupContainerOfView(container, view), 0);
  EXPECT_TRUE(services && container);

  // Without a view each gives 1 and the wrapper stays empty.
  CMarkupPtr none;
  EXPECT_EQ(none.CreateForView(nullptr), 1);
  EXPECT_EQ(none.CreateForViewDirect(nullptr), 1);
  EXPECT_EQ(none.MoveToSelectionEndInView(nullptr), 1);
  EXPECT_TRUE(none.IsEmpty());
  CComPtr<IMarkupServices> noServices;
  CComPtr<IMarkupContainer> noContainer;
  EXPECT_EQ(GetMarkupServicesOfView(noServices, nullptr), 1);
  EXPECT_EQ(GetMarkupContainerOfView(noContainer, nullptr), 1);
}

TEST_F(MarkupPtrView, TheSelectionEndOfAViewIsWhereItsOwnSelectionEnds) {
  Show("<p id=\"a\">alpha</p><p id=\"b\">beta</p>");
  ScopedServiceOverride<IMainDesignView*> registered{g_mainDesignView, view};
  // Caret and span: the pointer goes to the end the selection controller keeps active.
  struct Case {
    LONG from, to;
  } cases[] = {{3, 3}, {1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    SelectSpan(TextOf(u"a"), c.from, TextOf(u"a"), c.to);
    CMarkupPtr pointer;
    EXPECT_EQ(pointer.MoveToSelectionEndInView(view), 0);
    EXPECT_TRUE(At(pointer, TextOf(u"a"), c.from) || At(pointer, TextOf(u"a"), c.to));
  }
}

// A boundary in a text after an element: the pointer stands before the same character, past
// the texts (and no comment's words) between the element and that text.
TEST_F(MarkupPtrView, APointerPlacedInATextAfterAnElementStandsBeforeItsCharacter) {
  Show("<p id=p><b>x</b>ab<!-- note -->cd<i>y</i>ef</p>");
  CComPtr<IHTMLDOMNode> ef, i, cd;
  Node(u"p")->get_lastChild(&ef);
  ef->get_previousSibling(&i);
  i->get_previousSibling(&cd);
  struct Case {
    IHTMLDOMNode* text;
    int offset;
    const char16_t* right;
  } cases[] = {{cd, 1, u"d"}, {ef, 1, u"f"}};
  for (const Case& c : cases) {
    CMarkupPtr pointer;
    pointer.Create(Page());
    pointer.MoveToDomBoundary(c.text, c.offset);
    EXPECT_EQ(pointer.GetCharRight(), CString(c.right)) << Utf16ToUtf8(c.right);
  }
}

}  // namespace
