// A command that wraps or moves text in the design view (bold or a colour over a selection)
// gives the element new nodes whose texts are pieces of the old ones: written again, they keep
// the source the file has for them, character references and line breaks, and read as the
// same text; a text the command changed is written from the tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/source/ETreeTestUtil.h"

using namespace etreetest;

namespace {

// In place of an inner HTML: the node after the element taken out.
const char16_t kTakeNext[] = u"(the node after it taken out)";

TEST_F(ETreeTest, TextsACommandWrapsKeepTheSourceTheFileHasForThem) {
  const struct {
    const char* how;
    const char16_t* body;      // BODY's content in the file
    const char16_t* holder;    // the element regenerated
    // Ids and their new inner HTML (a comment "split" taken out after); none: a mark put in at
    // the start and taken out; kTakeNext.
    std::vector<std::pair<const char16_t*, const char16_t*>> changed;
    const char16_t* expected;  // BODY's content in the source after
  } cases[] = {
      {"bold over a reference",
       u"<p id=\"p\">Copyright &copy; 2005 <i>Ann</i> and co</p>", u"p",
       {{u"p", u"Copy<b>right \u00a9 20</b>05 <i>Ann</i> and co"}},
       u"<p id=\"p\">Copy<b>right &copy; 20</b>05 <i>Ann</i> and co</p>"},
      {"a colour over a whole text with line breaks",
       u"<p id=\"p\">Fish &amp;\n  chips &eacute;</p>", u"p",
       {{u"p", u"<span style=\"color: red\">Fish &amp; chips \u00e9</span>"}},
       u"<p id=\"p\"><span style=\"color: red\">Fish &amp;\n  chips &eacute;</span></p>"},
      {"bold over two paragraphs",
       u"<p id=\"a\">one &copy;</p>\n<p id=\"b\">&reg; two</p>", u"body",
       {{u"a", u"one <b>\u00a9</b>"}, {u"b", u"<b>\u00ae</b> two"}},
       u"<p id=\"a\">one <b>&copy;</b></p>\n<p id=\"b\"><b>&reg;</b> two</p>"},
      {"bold over two paragraphs, a mark put between them and taken out",
       u"<P ID=\"a\">one &copy;</P>\n<p id=\"b\">&reg; two</p>", u"body",
       {{u"a", u"one <b>\u00a9</b>"}, {u"body", nullptr}, {u"b", u"<b>\u00ae</b> two"}},
       u"<P ID=\"a\">one <b>&copy;</b></P>\n<p id=\"b\"><b>&reg;</b> two</p>"},
      {"Delete across two paragraphs and the blank between them",
       u"<P ID=\"a\">one &copy;\n  two</P>\n<p id=\"b\">three &reg; four</p>", u"body",
       {{u"a", u"one \u00a9"}, {u"a", kTakeNext}, {u"b", u"\u00ae four"}},
       u"<P ID=\"a\">one &copy;</P>\n<p id=\"b\">&reg; four</p>"},
      {"letters typed at a text's end, then bold over the last of them",
       u"<p id=\"p\">Copyright &copy; 2005  Ann</p>", u"p",
       {{u"p", u"Copyright \u00a9 2005  Ann and <b>co</b>"}},
       u"<p id=\"p\">Copyright &copy; 2005  Ann and <b>co</b></p>"},
      {"a text replaced by one it shares little with",
       u"<p id=\"p\">Fish &amp; chips</p>", u"p",
       {{u"p", u"Peas &amp; <b>rice</b>"}},
       u"<p id=\"p\">Peas &amp; <b>rice</b></p>"},
      {"a text moved into a script, which reads no references",
       u"<p id=\"p\">x &copy; y</p>", u"p",
       {{u"p", u"x <script>\u00a9</script> y"}},
       u"<p id=\"p\">x \n<script>\n\u00a9\n</script> y</p>"},
      {"bold in a preformatted text",
       u"<pre id=\"p\">a &lt;\n&copy; b</pre>", u"p",
       {{u"p", u"a <b>&lt;\n\u00a9</b> b"}},
       u"<pre id=\"p\">a <b>&lt;\n&copy;</b> b</pre>"},
      {"bold at the start of a PRE after the line feed every reading drops",
       u"<pre id=\"p\">\nabc</pre>", u"p",
       {{u"p", u"<b>ab</b>c"}},
       u"<pre id=\"p\">\n<b>ab</b>c</pre>"},
      {"bold in a PRE whose text begins with a line feed",
       u"<pre id=\"p\">\n\nabc</pre>", u"p",
       {{u"p", u"\n<b>abc</b>"}},
       u"<pre id=\"p\">\n\n<b>abc</b></pre>"},
      {"a PRE's first element taken out before a line feed",
       u"<pre id=\"p\"><i>a</i>\nbc</pre>", u"p",
       {{u"p", u"\n<b>bc</b>"}},
       u"<pre id=\"p\">\n\n<b>bc</b></pre>"},
      {"a word pasted into a text with line breaks",
       u"<p id=\"p\">Because closures work by\n  assembling a tiny function at runtime, they require special\n  allocation.</p>",
       u"p",
       {{u"p", u"Because closures work by assembling a tiny function a<!--split-->e <em>closure </em>t runtime, they "
               u"require special allocation."}},
       u"<p id=\"p\">Because closures work by\n  assembling a tiny function ae <em>closure </em>t runtime, they require "
       u"special\n  allocation.</p>"},
      {"a text the command changed",
       u"<p id=\"p\">a &copy; b &reg;</p>", u"p",
       {{u"p", u"a <b>new</b> b \u00ae"}},
       u"<p id=\"p\">a <b>new</b> b &reg;</p>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const std::u16string head = u"<html><head><title>t</title></head><body id=\"body\">\n";
    const std::u16string tail = u"\n</body></html>";
    ASSERT_TRUE(LoadAndMap(head + c.body + tail));
    for (const auto& [id, inner] : c.changed) {
      if (!inner) {
        engine::Node* element = engine::Node::FromUnknown(ById(id).m_element);
        CComPtr<engine::CommentNode> mark = doc->createComment(u"mark");
        ASSERT_EQ(engine::Document::InsertNode(element, mark, element->firstChild()), S_OK);
        ASSERT_EQ(engine::Document::RemoveNode(mark), S_OK);
        continue;
      }
      if (inner == kTakeNext) {
        ASSERT_EQ(engine::Document::RemoveNode(engine::Node::FromUnknown(ById(id).m_element)->nextSibling()), S_OK);
        continue;
      }
      CComBSTR html(inner);
      ASSERT_EQ(ById(id)->put_innerHTML(html), S_OK);
      // A comment "split" parts two texts the page holds side by side, as a paste leaves them.
      engine::Node* element = engine::Node::FromUnknown(ById(id).m_element);
      for (size_t i = 0; i < element->childCount(); ++i)
        if (element->child(i)->kind() == engine::NodeKind::Comment && element->child(i)->data() == u"split")
          ASSERT_EQ(engine::Document::RemoveNode(element->child(i--)), S_OK);
    }
    int oldIndex = -1, newIndex = -1;
    ASSERT_EQ(Regenerate(ById(c.holder).m_element, oldIndex, newIndex), 1);
    EXPECT_EQ(ShownText(), Shown(CETreeMapper::AsViewText(CString((head + c.expected + tail).c_str()))));
  }
}

}  // namespace
