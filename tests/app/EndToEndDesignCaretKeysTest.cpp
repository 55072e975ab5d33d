// The caret keys and the mouse of the running editor's design view on a page in the browser's
// own styles (margins above and below each block): Home and End go to the edges of the caret's
// line, with Ctrl to the page's; a double click selects the word under it.
#include <gtest/gtest.h>

#include <string>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "design/ProcessSelectDrag.h"
#include "document/MarkupPtr.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/win/Input.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Window.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

const char kCaretKeysPage[] =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n</head>\n<body>\n"
    "<h1 id=\"h\">Heading words</h1>\n<p id=\"a\">alpha beta gamma</p>\n<p id=\"b\">delta epsilon<br>zeta eta</p>\n"
    "<ul>\n<li id=\"i\">item one</li>\n<li id=\"j\">item two</li>\n</ul>\n<p id=\"k\">日本語のテキストです。</p>\n"
    "<p id=\"q\" style=\"text-indent: 40px\">「東京」と大阪</p>\n<p id=\"r\">人々の声</p>\n"
    "<p id=\"s\" style=\"text-indent: 40px\">(note) far word</p>\n<p id=\"c\">last words</p>\n</body>\n</html>\n";

class EndToEndDesignCaretKeys : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-design-caret-keys-e2e", kCaretKeysPage); }

  engine::Node* TextOf(const char16_t* id, int child = 0) const {
    engine::Node* node = static_cast<engine::Node*>(Page()->elementById(id))->firstChild();
    for (int i = 0; i < child && node; ++i) node = node->nextSibling();
    return node;
  }
  std::string Inner(const char16_t* id) const {
    CComBSTR html;
    El(id)->get_innerHTML(&html);
    return Utf16ToUtf8(std::u16string(html ? html : u"", SysStringLen(html)));
  }
  void Key(UINT vk, bool ctrl = false) {
    if (ctrl)
      CtrlKey(vk);
    else
      driver->PressKey(PageWindow(), vk);
  }
  void Type(std::u16string_view text) { driver->TypeText(PageWindow(), text); }
  // A point a little right of a text boundary, halfway up its line, on the screen.
  POINT At(engine::Node* text, LONG offset) const {
    CMarkupPtr pointer;
    pointer.Create(static_cast<IHTMLDocument2*>(Page()));
    pointer.MoveToDomBoundary(static_cast<IHTMLDOMNode*>(text), offset);
    LONG x = 0, y = 0;
    pointer.GetPixelPos(x, y, nullptr);
    POINT point{x + 2, y - 5};
    ::ClientToScreen(PageWindow(), &point);
    return point;
  }
  void Click(POINT at) {
    InjectMouseMove(at);
    InjectMouseButton(MouseButton::Left, true, at);
    InjectMouseButton(MouseButton::Left, false, at);
    driver->Pump();
  }
  std::string Selected() const {
    CComPtr<IHTMLDOMRange> range;
    View()->GetSelectionRange(&range);
    CComBSTR text;
    if (range) range->toString(&text);
    return Utf16ToUtf8(std::u16string(text ? text : u"", SysStringLen(text)));
  }
};

TEST_F(EndToEndDesignCaretKeys, HomeAndEndGoToTheEdgesOfTheCaretsLine) {
  const struct {
    const char* what;
    const char16_t* id;
    int child;  // the element's child that holds the caret
    LONG offset;
    UINT key;
    bool ctrl;
    const char16_t* changed;  // the element typed into
    const char* expected;     // its HTML after typing "|"
  } cases[] = {
      {"Home in the second paragraph", u"a", 0, 8, VK_HOME, false, u"a", "|alpha beta gamma"},
      {"End in the second paragraph", u"a", 0, 8, VK_END, false, u"a", "alpha beta gamma|"},
      {"Home on a paragraph's first line above a break", u"b", 0, 8, VK_HOME, false, u"b", "|delta epsilon<br>zeta eta"},
      {"End on a paragraph's first line above a break", u"b", 0, 3, VK_END, false, u"b", "delta epsilon|<br>zeta eta"},
      {"Home after a break", u"b", 2, 6, VK_HOME, false, u"b", "delta epsilon<br>|zeta eta"},
      {"End after a break", u"b", 2, 2, VK_END, false, u"b", "delta epsilon<br>zeta eta|"},
      {"Home at the start of the line after a break", u"b", 2, 0, VK_HOME, false, u"b", "delta epsilon<br>|zeta eta"},
      {"End at the end of the line before a break", u"b", 0, 13, VK_END, false, u"b", "delta epsilon|<br>zeta eta"},
      {"Home at the start of a list item", u"j", 0, 0, VK_HOME, false, u"j", "|item two"},
      {"Home in a list item", u"j", 0, 5, VK_HOME, false, u"j", "|item two"},
      {"End in a list item", u"i", 0, 2, VK_END, false, u"i", "item one|"},
      {"Home in the last paragraph", u"c", 0, 6, VK_HOME, false, u"c", "|last words"},
      {"Home in the heading", u"h", 0, 9, VK_HOME, false, u"h", "|Heading words"},
      {"Ctrl+Home", u"b", 0, 3, VK_HOME, true, u"h", "|Heading words"},
      {"Ctrl+End", u"b", 0, 3, VK_END, true, u"c", "last words|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CaretIntoText(TextOf(c.id, c.child), c.offset);
    const std::string before = Inner(c.changed);
    Key(c.key, c.ctrl);
    Type(u"|");
    EXPECT_EQ(Inner(c.changed), c.expected);
    Key(VK_BACK);
    ASSERT_EQ(Inner(c.changed), before);
  }
}

// A double click selects the word under the pointer; a letter typed then goes in before the
// selection, as typing over any selection does, and Backspace takes it back.
TEST_F(EndToEndDesignCaretKeys, ADoubleClickSelectsTheWordUnderThePointer) {
  const struct {
    const char16_t* id;
    int child;
    LONG offset;  // a place inside the word
    const char* word;
    const char* expected;  // the element's HTML after typing "X"
  } cases[] = {
      {u"a", 0, 8, "beta", "alpha Xbeta gamma"},
      {u"a", 0, 1, "alpha", "Xalpha beta gamma"},
      {u"b", 2, 7, "eta", "delta epsilon<br>zeta Xeta"},
      // In Japanese a word ends where the script changes.
      {u"k", 0, 5, "テキスト", "日本語のXテキストです。"},
      {u"k", 0, 1, "日本語", "X日本語のテキストです。"},
      {u"r", 0, 1, "人々", "X人々の声"},
      // A mark or blank that starts a text touches no word.
      {u"q", 0, 0, "", "X「東京」と大阪"},
      {u"q", 0, 1, "東京", "「X東京」と大阪"},
      {u"s", 0, 0, "", "X(note) far word"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    driver->Advance(1000);  // never a double click with the press before
    const std::string before = Inner(c.id);
    const POINT at = At(TextOf(c.id, c.child), c.offset);
    Click(at);
    Click(at);
    EXPECT_EQ(Selected(), c.word);
    Type(u"X");
    EXPECT_EQ(Inner(c.id), c.expected);
    Key(VK_BACK);
    ASSERT_EQ(Inner(c.id), before);
  }
}

}  // namespace
