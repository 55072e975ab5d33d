// The design view's clipboard: what a copy of the own selection or of the selected element puts
// on the clipboard reads back the same, and a paste takes the HTML, else the Unicode text, else
// the plain text the clipboard offers, at the own selection.
#include <functional>

#include "foundation/DataObj.h"
#include "foundation/DataObjReader.h"
#include "platform/win/Clipboard.h"
#include "tests/design/DesignInputFixture.h"

using namespace designtest;

namespace {

class DesignClipboard : public DesignViewPage {
 protected:
  void Offer(void (*fill)(CDataObj&)) {
    CComPtr<CDataObj> data(new CDataObj);
    fill(*data);
    data->CopyToClipboard();
  }
};

TEST_F(DesignClipboard, ACopyOfTheSelectionReadsBackAsItsHtmlAndText) {
  Show("<p id=p>a<b id=b>bc<i>de</i></b>f</p>");
  CComPtr<IHTMLDOMNode> italic;
  Node(u"b")->get_lastChild(&italic);
  CComPtr<IHTMLDOMNode> de;
  italic->get_firstChild(&de);
  SelectSpan(TextOf(u"b"), 1, de, 1);
  view->CopySelection();
  CDataObjReader reader;
  ASSERT_TRUE(reader.AttachClipboard());
  ASSERT_TRUE(reader.HasHtmlFormat());
  CString fragment;
  ASSERT_TRUE(reader.GetHtmlFormatFragment(fragment));
  EXPECT_EQ(Utf16ToUtf8(fragment.str()), "c<i>d</i>");
  EXPECT_EQ(Utf16ToUtf8(reader.GetUnicodeText(CF_UNICODETEXT).str()), "cd");
  CString whole;
  ASSERT_TRUE(reader.GetHtmlFormatText(whole));
  EXPECT_NE(whole.Find(u"<p id=\"p\"><b id=\"b\">"), -1) << "the tags around the selection";
  EXPECT_TRUE(reader.IsFromDesignView());
}

// A selection across inline markup copied and pasted at another place of the page comes
// back with the same markup.
TEST_F(DesignClipboard, ACopiedSelectionPastedElsewhereReproducesItsMarkup) {
  Show("<p id=p>a<b id=b>bc<i>de</i></b>f</p><p id=q>xy</p>");
  CComPtr<IHTMLDOMNode> italic;
  Node(u"b")->get_lastChild(&italic);
  CComPtr<IHTMLDOMNode> de;
  italic->get_firstChild(&de);
  SelectSpan(TextOf(u"b"), 1, de, 1);  // "c<i>d</i>"
  view->CopySelection();
  CaretAt(TextOf(u"q"), 1);
  view->PasteFromClipboard();
  EXPECT_EQ(InnerUtf8(u"q"), "xc<i>d</i>y");
  EXPECT_EQ(InnerUtf8(u"p"), "a<b id=\"b\">bc<i>de</i></b>f") << "the copy left the original alone";
}

TEST_F(DesignClipboard, PasteTakesHtmlThenUnicodeThenPlainText) {
  struct Case {
    const char* what;
    void (*fill)(CDataObj&);
    const char* expected;
  } cases[] = {
      {"HTML before text",
       [](CDataObj& d) {
         d.SetFromDesignSelection(u"x", u"<b>x</b>", u"", u"");
       },
       "a<b>x</b>b"},
      {"Unicode text", [](CDataObj& d) { d.SetUnicodeText(u"日本<i>"); }, "a日本&lt;i&gt;b"},
      {"plain text in the program's code page", [](CDataObj& d) { d.SetAnsiTextAndLocale(u"かな"); }, "aかなb"},
  };
  // At a caret, and over a selection, which the paste replaces whatever the clipboard holds.
  for (const Case& c : cases)
    for (const bool overSelection : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (overSelection ? ", over a selection" : ", at a caret"));
      Show(overSelection ? "<p id=p>azzb</p>" : "<p id=p>ab</p>");
      SelectSpan(TextOf(u"p"), 1, TextOf(u"p"), overSelection ? 3 : 1);
      Offer(c.fill);
      view->PasteFromClipboard();
      EXPECT_EQ(InnerUtf8(u"p"), c.expected);
    }
}

TEST_F(DesignClipboard, AnEmptyClipboardPastesNothing) {
  Show("<p id=p>ab</p>");
  CaretAt(TextOf(u"p"), 1);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  ::CloseClipboard();
  CComPtr<IHTMLElement> produced;
  view->PasteFromClipboard(&produced);
  EXPECT_EQ(InnerUtf8(u"p"), "ab");
  EXPECT_FALSE(produced);
}

TEST_F(DesignClipboard, TheSelectedElementIsCopiedWholeAndPastedBeforeAnother) {
  Show("<div id=box><p id=a>one</p><p id=b>two</p></div>");
  view->SelectElement(El(u"a"));
  view->CopySelectedElement();
  view->PasteIntoElement(El(u"b"));
  EXPECT_EQ(InnerUtf8(u"box"), "<p id=\"a\">one</p><p id=\"a\">one</p><p id=\"b\">two</p>");
}

TEST_F(DesignClipboard, CutDeletesTheSelectionAndGivesTheCaretsElement) {
  Show("<p id=p>abcdef</p>");
  SelectSpan(TextOf(u"p"), 1, TextOf(u"p"), 4);
  CComPtr<IHTMLElement> at;
  view->CutSelection(&at);
  EXPECT_EQ(InnerUtf8(u"p"), "aef");
  ASSERT_TRUE(at);
  EXPECT_TRUE(CElementPtr(at.p).IsSameObject(El(u"p")));
  // A caret has nothing to cut.
  at.Release();
  view->CutSelection(&at);
  EXPECT_EQ(InnerUtf8(u"p"), "aef");
  EXPECT_FALSE(at);
}

// A selection from one paragraph into the next: whatever takes its place (a paste, the text
// typed after a cut or after Backspace) goes in where the selection began, inside the first
// paragraph, never between the two paragraphs.
TEST_F(DesignClipboard, WhatReplacesASelectionAcrossParagraphsGoesWhereItBegan) {
  const struct {
    const char* what;
    std::function<void(CDesignView&)> replace;
    const char* first;  // #a afterwards
  } cases[] = {
      {"pasted text",
       [this](CDesignView& v) {
         Offer([](CDataObj& d) { d.SetUnicodeText(u"日本"); });
         v.PasteFromClipboard();
       },
       "ab日本"},
      {"pasted HTML",
       [this](CDesignView& v) {
         Offer([](CDataObj& d) { d.SetFromDesignSelection(u"x", u"<b>x</b>", u"", u""); });
         v.PasteFromClipboard();
       },
       "ab<b>x</b>"},
      {"a cut, then typing",
       [this](CDesignView& v) {
         v.CutSelection();
         Type(u"t");
       },
       "abt"},
      {"Backspace, then typing",
       [this](CDesignView&) {
         Key(VK_BACK, u'\b');
         Type(u"t");
       },
       "abt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Show("<div id=box><p id=a>abcd</p><p id=b>efgh</p></div>");
    SelectSpan(TextOf(u"a"), 2, TextOf(u"b"), 2);
    c.replace(*view);
    EXPECT_EQ(InnerUtf8(u"a"), c.first);
    EXPECT_EQ(InnerUtf8(u"b"), "gh");
    EXPECT_EQ(InnerUtf8(u"box").find("</p><"), InnerUtf8(u"box").find("</p><p id=\"b\">"))
        << "nothing between the paragraphs: " << InnerUtf8(u"box");
  }
}

}  // namespace
