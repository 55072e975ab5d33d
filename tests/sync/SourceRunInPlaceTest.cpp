// Keys typed in the source view reach the design page through the quick update of the run they
// were typed in. A key in a text changes the page's text node in place, the node kept (a new
// node there lays out the run's whole block again, on a large page a pause at every key);
// whatever the key did, the page is then the one a fresh reading of the source gives, and a
// word the design view then types into that text is written into the source once, where it
// was typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/dom/Node.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Keys.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndTree.h"
#include "tests/dialogs/SharedEditorTest.h"
#include "tests/sync/SourceCaretAfter.h"

namespace {

const char kRunsPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"x-ua-compatible\" content=\"IE=edge\">\n<title>文字の見本</title>\n</head>\n"
    "<body>\n<div id=\"t\">abc<b>x</b>yz</div>\n<p id=\"a\">りんご</p>\nown text\n"
    "<p id=\"c\">salt &amp; pepper</p>\n<pre id=\"pre\">\nline one\nline two</pre>\n"
    "<p id=\"e\"><i>i</i></p>\n<p id=\"f\"></p>\n<table id=\"tb\"><tr><td>ce</td><td>ll</td></tr></table>\n<table id=\"tw\"><tr><td>ww</td>\n<td>xx</td></tr></table>\n<textarea id=\"ta\">note</textarea>\n<script id=\"s\">var a = \"x &amp; y\";\nvar b = 1;</script>\n</body>\n</html>\n";

class SourceRunInPlace : public SharedEditorTest {
 protected:

  // The design page's first text node holding `text` (outside SCRIPT, STYLE and comments).
  engine::Node* TextHolding(std::u16string_view text) const {
    std::vector<engine::Node*> texts;
    CollectTextNodes(driver->DesignDocument()->body(), texts);
    const auto found = std::find_if(texts.begin(), texts.end(),
                                    [&](engine::Node* t) { return t->data().find(text) != std::u16string::npos; });
    return found == texts.end() ? nullptr : *found;
  }

  // The text that a fresh reading of the source holds where the page holds `text`, line
  // breaks, blanks and references as the parser gives them.
  std::u16string FreshTextAt(engine::Node* text, std::u16string_view source) const {
    std::vector<engine::Node*> page, fresh;
    CollectTextNodes(driver->DesignDocument()->body(), page);
    CComPtr<engine::Document> document = engine::Document::Create();
    document->loadFromString(source);
    CollectTextNodes(document->body(), fresh);
    const auto at = std::find(page.begin(), page.end(), text);
    if (at == page.end() || page.size() != fresh.size()) return u"(no such text in the fresh reading)";
    return fresh[static_cast<size_t>(at - page.begin())]->data();
  }

  // The nodes under the node as names, a text as "#text" and an empty one as "#empty": the
  // comparison of whole pages passes over empty texts, which a fresh reading never makes. Blank
  // texts are left out, as that comparison leaves them: the source's line breaks between blocks.
  static std::u16string Shape(const engine::Node* node) {
    std::u16string shape;
    for (const engine::Node* c = node ? node->firstChild() : nullptr; c; c = c->nextSibling()) {
      if (c->kind() == engine::NodeKind::Text) {
        const std::u16string& data = c->data();
        if (data.empty())
          shape += u"#empty ";
        else if (data.find_first_not_of(u" \t\r\n") != std::u16string::npos)
          shape += u"#text ";
      } else
        shape += c->nodeName() + u"(" + Shape(c) + u") ";
    }
    return shape;
  }

  // The first element of the element tree whose children are not its page node's child nodes
  // one for one, named; empty when every one's are.
  static std::string TreeUnlikePage(const CETreeNode& node) {
    engine::Node* page = node.m_elem.m_element ? engine::Node::FromUnknown(node.m_elem.m_element) : nullptr;
    if (node.type != CETreeNode::kElement || !page) return {};
    if (static_cast<size_t>(node.GetChildCount()) != page->childCount())
      return Utf16ToUtf8(page->nodeName()) + ": " + std::to_string(node.GetChildCount()) + " nodes in the tree, " +
             std::to_string(page->childCount()) + " in the page";
    for (int i = 0; i < node.GetChildCount(); ++i)
      if (std::string unlike = TreeUnlikePage(*node.GetChild(i)); !unlike.empty()) return unlike;
    return {};
  }

  // The design view's caret into the text node at the offset, the design pane active.
  void CaretIntoText(engine::Node* text, LONG offset) {
    Frame()->ActivateDesignPane();
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(driver->DesignDocument()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    range->setStart(static_cast<IHTMLDOMNode*>(text), offset);
    range->collapse(VARIANT_TRUE);
    Frame()->GetDesignView()->ClearSelectedElement();
    Frame()->GetDesignView()->SetSelectionRange(range);
    ::SetFocus(Frame()->GetDesignView()->GetDocumentView()->window());
    driver->Pump();
  }
};

TEST_F(SourceRunInPlace, AKeyInATextEditsThePagesTextNodeAndThePageIsTheSourcesAfterwards) {
  const struct {
    const char* what;
    const char16_t* at;      // the caret stands just after this text of the source
    int select;              // characters before the caret selected first
    const char16_t* typed;   // what is typed there (nothing: the Delete key)
    const char16_t* before;  // a text of the page's node typed into, before the key
    const char16_t* after;   // the same node's text afterwards (null: no text is checked)
    bool kept;               // the page keeps that text node
    int designAt;            // where in `after` the design view then types (-1: it does not)
  } cases[] = {
      {"a letter in the middle of a text", u"<p id=\"a\">り", 0, u"q", u"りんご", u"りqんご", true, 3},
      {"a letter before a text's first character", u"<p id=\"a\">", 0, u"q", u"りんご", u"qりんご", true, 1},
      {"a letter after a text's last character", u"<p id=\"a\">りんご", 0, u"q", u"りんご", u"りんごq", true, 2},
      {"a letter in a text after an inline element", u"<b>x</b>y", 0, u"q", u"yz", u"yqz", true, -1},
      {"a letter in BODY's own text between blocks", u"own", 0, u"q", u"own text", u"ownq text", true, 2},
      {"a letter between two blocks in BODY", u"</div>", 0, u"q", nullptr, u"q", false, -1},
      {"a character reference typed", u"salt ", 0, u"&lt;", u"salt & pepper", u"salt <& pepper", true, -1},
      {"a text next to a reference", u"pepp", 0, u"q", u"salt & pepper", u"salt & peppqer", true, -1},
      {"a letter in PRE's first line", u"line", 0, u"q", u"line one", u"lineq one", true, -1},
      {"a text emptied", u"<p id=\"a\">りんご", 3, u"", u"りんご", nullptr, false, -1},
      {"a text after an inline element emptied", u"<b>x</b>yz", 2, u"", nullptr, nullptr, false, -1},
      {"PRE's lines emptied, its first line break left", u"line two", 17, u"", nullptr, nullptr, false, -1},
      {"a script's text emptied", u"var b = 1;", 31, u"", nullptr, nullptr, false, -1},
      {"a letter after an element where no text stood", u"<p id=\"e\"><i>i</i>", 0, u"q", nullptr, u"q", false, 1},
      {"a letter before an element at its parent's start", u"<p id=\"e\">", 0, u"q", nullptr, u"q", false, 1},
      {"a letter between two table cells", u"<td>ce</td>", 0, u"q", nullptr, nullptr, false, -1},
      {"a letter between two table cells on their own lines", u"<td>ww</td>", 0, u"q", nullptr, nullptr, false, -1},
      {"a letter in an empty paragraph", u"<p id=\"f\">", 0, u"q", nullptr, u"q", false, 1},
      {"a text that gains a tag", u"<p id=\"a\">り", 0, u"<i>", u"りんご", nullptr, false, -1},
      {"a letter in TEXTAREA", u"<textarea id=\"ta\">no", 0, u"q", u"note", u"noqte", false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPage(kRunsPage);
    ASSERT_FALSE(HasFatalFailure());
    CComPtr<IHTMLDOMNode> held;
    if (c.before) {
      engine::Node* text = TextHolding(c.before);
      ASSERT_NE(text, nullptr);
      held = static_cast<IHTMLDOMNode*>(text);
    }
    Frame()->ActivateSourcePane();
    ::SetFocus(driver->SourceWindow());
    const std::u16string source = Source();
    const LONG caret = SourceCaretAfter(source, c.at);
    ASSERT_GE(caret, 0) << SourceOnOneLine(source);
    driver->SourceEdit()->SetSel(caret - c.select, caret);
    if (*c.typed)
      driver->TypeText(driver->SourceWindow(), c.typed);
    else
      driver->PressKey(driver->SourceWindow(), VK_DELETE);
    // The queue's second, the refresh delay and the page's loading, on the editor's clock.
    driver->Advance(4000, 50);
    const std::u16string typed = Source();
    ASSERT_NE(typed, source) << "the key changed nothing";
    if (c.what == std::string_view("a text that gains a tag") ||
        std::string_view(c.what).starts_with("a letter between two table cells")) {
      // Not a text any more, or a text the parser moves out of the table: the views say they
      // are out of step until the user's full update.
      EXPECT_EQ(driver->SyncState(), 2);
      driver->Command(command::kUpdateAllSourceToDesign);
      ASSERT_TRUE(driver->WaitReady());
    }
    EXPECT_EQ(driver->SyncState(), 0) << "the views are not in step: " << SourceOnOneLine(typed);
    EXPECT_EQ(CanonicalBody(driver->DesignDocument()), CanonicalBodyOfText(typed))
        << "the design page is not the source's: " << SourceOnOneLine(typed);
    CComPtr<engine::Document> fresh = engine::Document::Create();
    fresh->loadFromString(typed);
    EXPECT_EQ(Utf16ToUtf8(Shape(driver->DesignDocument()->body())), Utf16ToUtf8(Shape(fresh->body())));
    EXPECT_EQ(TreeUnlikePage(Frame()->GetElementTree()->Root()), "");
    if (!c.after) continue;
    engine::Node* text = TextHolding(c.after);
    ASSERT_NE(text, nullptr) << "no text of the page holds " << Utf16ToUtf8(c.after);
    EXPECT_EQ(Utf16ToUtf8(text->data()), Utf16ToUtf8(FreshTextAt(text, typed)));
    if (c.kept) EXPECT_EQ(static_cast<IHTMLDOMNode*>(text), held.p) << "the page's text node was replaced";
    if (c.designAt < 0) continue;

    // A word typed into that text in the design view reaches the source once, where it went.
    const LONG at = static_cast<LONG>(text->data().find(c.after)) + c.designAt;
    CaretIntoText(text, at);
    driver->TypeText(Frame()->GetDesignView()->GetDocumentView()->window(), u"zw");
    driver->Advance(4000, 50);
    std::u16string word = c.after;
    word.insert(static_cast<size_t>(c.designAt), u"zw");
    const std::u16string written = Source();
    EXPECT_NE(written.find(word), std::u16string::npos) << SourceOnOneLine(written);
    EXPECT_EQ(written.find(u"zw"), written.rfind(u"zw")) << "typed twice: " << SourceOnOneLine(written);
    EXPECT_EQ(CanonicalBody(driver->DesignDocument()), CanonicalBodyOfText(written))
        << "after the design edit: " << SourceOnOneLine(written);
  }
}

// A script's text is taken as the parser takes it: a reference there is the script's own
// characters, which a decoding would change, and its line breaks are read as LF.
TEST_F(SourceRunInPlace, ALetterTypedInAScriptKeepsItsReferencesAsWritten) {
  OpenPage(kRunsPage);
  ASSERT_FALSE(HasFatalFailure());
  Frame()->ActivateSourcePane();
  ::SetFocus(driver->SourceWindow());
  const std::u16string source = Source();
  const LONG caret = SourceCaretAfter(source, u"var a = \"x");
  ASSERT_GE(caret, 0) << SourceOnOneLine(source);
  driver->SourceEdit()->SetSel(caret, caret);
  driver->TypeText(driver->SourceWindow(), u"q");
  driver->Advance(4000, 50);
  engine::Element* script = driver->DesignDocument()->elementById(u"s");
  ASSERT_NE(script, nullptr);
  ASSERT_NE(script->firstChild(), nullptr);
  EXPECT_EQ(Utf16ToUtf8(script->firstChild()->data()), "var a = \"xq &amp; y\";\nvar b = 1;");
}

}  // namespace
