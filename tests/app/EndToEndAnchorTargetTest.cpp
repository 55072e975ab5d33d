// "アンカー参照先を表示" (138) in the running editor: from a caret in a link, in either view, the
// element the link points to (by its name or its id) is selected in both views; outside a link,
// or for a link to another page, nothing moves.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

constexpr UINT kShowAnchorTarget = 138;

const char kAnchorTargetPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>参照の見本</title>\n</head>\n"
    "<body>\n<p id=\"links\"><a id=\"toName\" href=\"#mark\">名前へ</a> <a id=\"toId\" href=\"#sec\">見出しへ</a> "
    "<a id=\"away\" href=\"other.html#sec\">よそへ</a> ふつうの文</p>\n"
    "<p>あいだの段落</p>\n<p><a name=\"mark\" id=\"named\">目印</a></p>\n<h2 id=\"sec\">二つ目の節</h2>\n</body>\n</html>\n";

class EndToEndAnchorTarget : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-anchor-e2e", kAnchorTargetPage); }

  // The design view's selected element's id, empty when none is selected.
  std::u16string SelectedId() {
    CComPtr<IHTMLElement> selected;
    if (!View()->GetSelectedElement(&selected) || !selected) return u"";
    CComBSTR id;
    selected->get_id(&id);
    return std::u16string(id ? id : u"", SysStringLen(id));
  }
  std::u16string SourceSelection() const {
    LONG a = 0, b = 0;
    driver->SourceEdit()->GetSel(a, b);
    return Source().substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
  }
};

TEST_F(EndToEndAnchorTarget, TheLinksTargetIsSelectedInBothViewsFromEitherView) {
  const struct {
    const char16_t* link;  // the link whose text holds the caret
    const char16_t* text;  // its text
    const char16_t* target;  // the id of the element selected, empty for none
    const char16_t* sourceText;  // what the source selection starts with
  } cases[] = {
      {u"toName", u"名前へ", u"named", u"<a name=\"mark\""},
      {u"toId", u"見出しへ", u"sec", u"<h2 id=\"sec\">"},
      {u"away", u"よそへ", u"", nullptr},
  };
  for (bool design : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(Utf16ToUtf8(c.link) + (design ? " in the design view" : " in the source view"));
      View()->ClearSelectedElement();
      if (design) {
        SelectInDesign(c.link, 1, 1);
      } else {
        Frame()->ActivateSourcePane();
        const size_t at = Source().find(c.text);
        ASSERT_NE(at, std::u16string::npos);
        driver->SourceEdit()->SetSel(static_cast<LONG>(at) + 1, static_cast<LONG>(at) + 1);
      }
      const std::u16string before = SourceSelection();
      driver->Command(kShowAnchorTarget);
      EXPECT_EQ(SelectedId(), c.target);
      if (c.sourceText)
        EXPECT_EQ(SourceSelection().rfind(c.sourceText, 0), 0u) << Utf16ToUtf8(SourceSelection());
      else
        EXPECT_EQ(SourceSelection(), before);
    }
  }
}

TEST_F(EndToEndAnchorTarget, ACaretOutsideAnyLinkChangesNothing) {
  SelectInDesign(u"links", 0, 0);
  View()->ClearSelectedElement();
  Frame()->ActivateDesignPane();
  // The caret in the plain text after the links.
  CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
  CComPtr<IHTMLDOMRange> range;
  ranges->createRange(&range);
  engine::Node* last = Page()->elementById(u"links")->lastChild();
  range->setStart(static_cast<IHTMLDOMNode*>(last), 2);
  range->collapse(VARIANT_TRUE);
  View()->SetSelectionRange(range);
  driver->Command(kShowAnchorTarget);
  EXPECT_EQ(SelectedId(), u"");
  EXPECT_EQ(Frame()->IsModified(), 0);
}

}  // namespace
