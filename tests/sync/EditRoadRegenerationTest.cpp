// A run of design edits carried into the source: each changed element's source regenerated in
// order and the run's one undo step taken after them. An element the editing layer made is
// carried by its nearest ancestor the tree knows; a place that cannot be carried leaves the
// places after it to the full update and the signal showing the views out of step, and the
// step is taken all the same, so that undo brings back the text before the run byte for byte.
// The source selection then follows the design caret into the regenerated text, and only when
// every place was carried: the rest of the source is out of step with the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "sync/EditRoad.h"
#include "sync/ViewSync.h"
#include "tests/dialogs/SharedEditorTest.h"

namespace {

const char kRunPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"x-ua-compatible\" content=\"IE=edge\">\n<title>再生成の見本</title>\n</head>\n"
    "<body>\n<p id=\"a\">りんご</p>\n<p id=\"b\">みかん</p>\n</body>\n</html>\n";

class EditRoadRegeneration : public SharedEditorTest {
 protected:
  CEditRoad& Road() const { return Frame()->GetViewSync().GetEditRoad(); }
  engine::Element* ById(const char16_t* id) const { return driver->DesignDocument()->elementById(id); }
  static void SetHtml(engine::Element* element, const char16_t* html) {
    static_cast<IHTMLElement*>(element)->put_innerHTML(CComBSTR(html));
  }
  // The design caret put into a text at an offset (the source selection left where it is),
  // and the keyboard given to the page.
  void DesignCaretAt(engine::Node* text, LONG offset) const {
    CDesignView* view = Frame()->GetDesignView();
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(driver->DesignDocument()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    range->setStart(static_cast<IHTMLDOMNode*>(text), offset);
    range->collapse(VARIANT_TRUE);
    view->SetSelectionRange(range);
    ::SetFocus(view->GetDocumentView()->window());
  }
  // Undo until the text changes (the newest step holds the text as it stands).
  void UndoOnce() {
    const std::u16string before = Source();
    for (int i = 0; i < 3 && Source() == before; ++i)
      if (!Road().Undo()) break;
  }
};

TEST_F(EditRoadRegeneration, ARunRegeneratesItsPlacesInOrderAndIsOneStep) {
  const struct {
    const char* name;
    // The edit of the page: "a" and "b" get new content; `inserted` makes a B inside "a" that
    // the tree does not know; `detached` puts an element that is on no page before the rest.
    bool inserted;
    bool detached;
    bool inStep;                 // the views end in step
    const char* sourceHas;       // what the source shows after the run
    const char* sourceHasNot;    // what a carried place would have put there
  } cases[] = {
      {"two known places", false, false, true, "<p id=\"b\">みかん2</p>", nullptr},
      {"a made element goes by its ancestor", true, false, true, "<b>太</b>", nullptr},
      {"a place that cannot be carried stops the run", false, true, false, "<p id=\"a\">りんご</p>",
       "みかん2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenPage(kRunPage);
    const std::u16string before = Source();
    std::vector<CElementPtr> places;
    if (c.detached) places.push_back(CElementPtr(static_cast<IHTMLElement*>(
                        driver->DesignDocument()->createElement(u"span").p)));
    if (c.inserted) {
      SetHtml(ById(u"a"), u"りんご<b>太</b>");
      places.push_back(CElementPtr(static_cast<IHTMLElement*>(FirstOfTag(ById(u"a"), u"b"))));
    } else {
      SetHtml(ById(u"a"), u"りんご1");
      places.push_back(CElementPtr(static_cast<IHTMLElement*>(ById(u"a"))));
    }
    SetHtml(ById(u"b"), u"みかん2");
    places.push_back(CElementPtr(static_cast<IHTMLElement*>(ById(u"b"))));

    // The caret before the "ん" of "みかん2"; the source selection at the text's start.
    DesignCaretAt(ById(u"b")->firstChild(), 2);
    driver->SourceEdit()->SetSel(0, 0);

    Road().CommitDesignRun(places);
    LONG start = -1, end = -1;
    driver->SourceEdit()->GetSel(start, end);
    if (c.inStep)
      // The caret stands for the character after it.
      EXPECT_EQ(std::u16string(driver->SourceEdit()->GetRangeText(start, end).GetString()), u"ん");
    else
      EXPECT_TRUE(start == 0 && end == 0) << "a run not carried whole leaves the source selection: " << start << ".." << end;
    const std::string after = SourceOnOneLine(Source());
    EXPECT_NE(after.find(c.sourceHas), std::string::npos) << after;
    if (c.sourceHasNot) EXPECT_EQ(after.find(c.sourceHasNot), std::string::npos) << after;
    EXPECT_EQ(driver->SyncState() == 0, c.inStep);
    // One step for the run: the first undo brings back the text before it.
    if (c.inStep) {
      UndoOnce();
      EXPECT_EQ(Source(), before);
    }
  }
}

}  // namespace
