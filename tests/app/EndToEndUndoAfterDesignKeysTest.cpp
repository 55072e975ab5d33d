// Undo asked for in the design view while its keys still wait for their second: the refusal
// sends the user to the source, and the keys' run is a step the undo takes back at once. Left
// queued, the run reached the source only after the undo, and wrote the design page's paragraph
// over what the user typed there since (on a busy machine, the first key after the box).
#include <gtest/gtest.h>

#include <string>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

const char kPage[] =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n"
    "<p id=\"a\">abcdef</p>\n<p id=\"b\">ghijkl</p>\n</body>\n</html>\n";

class EndToEndUndoAfterDesignKeys : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-undo-after-design-keys", kPage); }
};

TEST_F(EndToEndUndoAfterDesignKeys, KeysTypedInTheSourceAfterTheRefusalStayThere) {
  Frame()->ActivateDesignPane();
  IHTMLDOMNode* text = static_cast<engine::Node*>(Page()->elementById(u"a"))->firstChild();
  CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
  CComPtr<IHTMLDOMRange> range;
  ranges->createRange(&range);
  range->setStart(text, 2);
  range->setEnd(text, 2);
  View()->SetSelectionRange(range);
  ::SetFocus(PageWindow());
  driver->TypeText(PageWindow(), u"q");

  driver->Command(command::kEditUndo);
  EXPECT_FALSE(driver->Display()->ModalRecord().empty()) << "the refusal shows";
  EXPECT_FALSE(Frame()->IsDesignViewActive());
  const size_t paragraph = Source().find(u"abcdef");
  ASSERT_NE(paragraph, std::u16string::npos) << "the undo takes the design keys back";
  driver->SourceEdit()->SetSel(static_cast<LONG>(paragraph) + 2, static_cast<LONG>(paragraph) + 2);
  driver->TypeText(driver->SourceWindow(), u"w");
  driver->Advance(1500);  // past the design keys' second
  EXPECT_NE(Source().find(u"abwcdef"), std::u16string::npos);
}

}  // namespace
