// Markup that begins a block, inserted at the design caret inside a paragraph's text: the
// paragraph ends at the caret, the block follows it and the paragraph's rest goes on after the
// block, as the source's parser reads the text the page is written to. Inline markup stays in
// the paragraph.
#include "tests/design/DesignInputFixture.h"

using namespace designtest;

namespace {

class DesignBlockInsert : public DesignViewPage {};

TEST_F(DesignBlockInsert, ABlockEndsTheParagraphAtTheCaret) {
  struct Case {
    const char* what;
    const char* page;
    const char16_t* id;  // the caret in this element's first child
    LONG offset;
    const char16_t* html;
    const char* body;  // the body afterwards, "|" typed at the caret
  } cases[] = {
      {"a rule in the middle of the text", "<p id=p class=c>abcdef</p>", u"p", 3, u"<hr>",
       "<p id=\"p\" class=\"c\">abc</p><hr><p class=\"c\">|def</p>"},
      {"a list at the text's start goes before the paragraph", "<p id=p>abc</p>", u"p", 0, u"<ul><li>x</li></ul>",
       "<ul><li>x</li></ul><p id=\"p\">|abc</p>"},
      {"a division at the text's end goes after it", "<p id=p>abc</p><p>z</p>", u"p", 3, u"<div>x</div>",
       "<p id=\"p\">abc</p><div>x</div><p>|z</p>"},
      {"inside a word in bold, the bold part goes on too", "<p id=p>a<b id=b>bold</b>c</p>", u"b", 2,
       u"<h2>x</h2>", "<p id=\"p\">a<b id=\"b\">bo</b></p><h2>x</h2><p><b>|ld</b>c</p>"},
      {"a line break stays in the paragraph", "<p id=p>abcdef</p>", u"p", 3, u"<br>", "<p id=\"p\">abc<br>|def</p>"},
      {"a block in a button's text stays there", "<p id=p><button id=b>ok</button></p>", u"b", 1, u"<div>x</div>",
       "<p id=\"p\"><button id=\"b\">o<div>x</div>|k</button></p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.page);
    CaretAt(static_cast<engine::Node*>(Page()->elementById(c.id))->firstChild(), c.offset);
    view->InsertHtml(c.html);
    Type(u"|");
    CString body = BodyHtml();
    body.Remove(u'\n');
    EXPECT_EQ(Utf16ToUtf8(body.str()), c.body);
  }
}

}  // namespace
