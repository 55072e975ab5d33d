// Commands that once wrote the whole source anew from the page change it only where they mean
// to: the user's capitals, quotes, line breaks and the compatibility META stay everywhere else,
// and one undo gives back the text.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/MainFrame.h"
#include "panels/TB_Animation.h"
#include "panels/TB_ClassClear.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "resources/CommandIds.h"
#include "tests/app/EndToEndPageBytes.h"
#include "windows/Css.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"

namespace {

// The user's page: capitals, quotes of both kinds and none, attributes over two lines, the
// compatibility META as the editor writes it.
const char kKeptPage[] =
    "<!DOCTYPE html>\n<HTML>\n<HEAD>\n<META charset=\"utf-8\">\n<TITLE>t</TITLE>\n"
    "<META content='IE=edge' http-equiv='x-ua-compatible'>\n"
    "<STYLE>\n.box { color: red }\n.x { color: blue }\n</STYLE>\n</HEAD>\n<BODY>\n"
    "<DIV CLASS=\"box\"\n     ID=\"d\">\n  <P Class='lead box' id=\"p\">one <SPAN class=\"x\">two</SPAN> <B class=\"x\">three</B></P>\n"
    "  <P class=box id=\"q\">four</P>\n</DIV>\n<UL>\n  <LI ID=\"li\" Class=x>keep</LI>\n"
    "  <LI ID=\"li2\" ONCLICK=\"go()\">two</LI>\n</UL>\n</BODY>\n</HTML>\n";

// The same page without the compatibility META, which a full update writes into the source.
const char kPageWithoutMeta[] =
    "<!DOCTYPE html>\n<HTML>\n<HEAD>\n<META charset=\"utf-8\">\n<TITLE>t</TITLE>\n"
    "<STYLE>\n.box { color: red }\n.x { color: blue }\n</STYLE>\n</HEAD>\n<BODY>\n<P class=box id=\"q\">four</P>\n</BODY>\n</HTML>\n";

// A linked sheet apart from the STYLE: both go, each from its own place.
const char kPageWithLink[] =
    "<!DOCTYPE html>\n<HTML>\n<HEAD>\n<META charset=\"utf-8\">\n<LINK REL=\"stylesheet\" HREF=\"a.css\">\n<TITLE>t</TITLE>\n"
    "<META content='IE=edge' http-equiv='x-ua-compatible'>\n"
    "<STYLE>\n.box { color: red }\n.x { color: blue }\n</STYLE>\n</HEAD>\n<BODY>\n<P class=box id=\"q\">four</P>\n</BODY>\n</HTML>\n";

class EndToEndPageKeptBytes : public EndToEndPageBytesTest {
 protected:
  void SetUp() override { Show(kKeptPage); }
  // Opened as File > Open opens it, so that the source is the file's own text.
  void Show(const char* page) {
    WritePage("qv-keptbytes-e2e", page);
    std::ofstream(m_home / "a.css", std::ios::binary) << ".a { color: olive }\n";
    StartOnPage();
    m_before = Source();
  }
  // The design selection from the offset in the first text of one element to the offset in the
  // first text of the other.
  void SelectAcross(const char16_t* from, LONG fromOffset, const char16_t* to, LONG toOffset) {
    Frame()->ActivateDesignPane();
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(Page()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    range->setStart(static_cast<IHTMLDOMNode*>(Page()->elementById(from)->firstChild()), fromOffset);
    range->setEnd(static_cast<IHTMLDOMNode*>(Page()->elementById(to)->firstChild()), toOffset);
    View()->SetSelectionRange(range);
    driver->Pump();
  }
  // An animation between two widths attached to the element, started by a click on it.
  void AttachAnimation(const char16_t* id) {
    Frame()->ActivateDesignPane();
    View()->SelectElement(El(id));
    driver->Pump();
    CTB_Base* panel = ShowPanelFor(command::kAnimation);
    ASSERT_NE(dynamic_cast<CTB_Animation*>(panel), nullptr);
    panel->SetDlgItemText(CTB_Animation::IDC_FROM, u"width: 120px");
    panel->SetDlgItemText(CTB_Animation::IDC_TO, u"width: 300px");
    panel->SetDlgItemText(CTB_Animation::IDC_START_EVENT, u"onclick");
    HWND button = ::GetDlgItem(panel->GetSafeHwnd(), CTB_Animation::IDC_SET_START);
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(CTB_Animation::IDC_SET_START, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    driver->Pump();
  }
};

// Edit > Clear classes with the panel's "all" over a range of the design view: the tags that
// lost their classes change, and the SPAN left bare goes; nothing else is written anew.
TEST_F(EndToEndPageKeptBytes, ClearingEveryClassOverARangeChangesOnlyTheTagsThatLostThem) {
  const struct {
    const char* name;
    const char16_t *from, *to;
    LONG fromOffset, toOffset;
    std::vector<std::pair<std::u16string, std::u16string>> changes;
  } cases[] = {
      {"within a paragraph: a SPAN unwrapped, a B's class gone", u"p", u"q", 2, 0,
       {{u"<SPAN class=\"x\">two</SPAN> <B class=\"x\">three</B>", u"two <B>three</B>"}}},
      {"across two paragraphs", u"p", u"li", 0, 2,
       {{u"<P Class='lead box' id=\"p\">one <SPAN class=\"x\">two</SPAN> <B class=\"x\">three</B>",
         u"<P id=\"p\">one two <B>three</B>"},
        {u"<P class=box id=\"q\">", u"<P id=\"q\">"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto* choice = dynamic_cast<CTB_ClassClear*>(ShowPanelFor(command::kClassClear));
    ASSERT_NE(choice, nullptr);
    choice->CheckDlgButton(CTB_ClassClear::IDC_ALL, BST_CHECKED);
    choice->CheckDlgButton(CTB_ClassClear::IDC_PART, BST_UNCHECKED);
    SelectAcross(c.from, c.fromOffset, c.to, c.toOffset);
    driver->Command(command::kClassClear);
    driver->Pump();
    std::u16string expected = m_before;
    for (const auto& [was, now] : c.changes) expected = Replaced(expected, was, now);
    ExpectSourceThenUndo(expected);
  }
}

// The animation panel's start event: the keyframes go at the end of the page's STYLE, the times
// and the handler into the element's start tag; the rest of the source keeps its bytes.
TEST_F(EndToEndPageKeptBytes, AttachingAnAnimationChangesOnlyTheElementsTagAndTheStyle) {
  AttachAnimation(u"li");
  const std::u16string after = Source();
  // Up to the STYLE's text, and from its end tag to the LI, and from the LI's text on, the
  // source reads as before; the STYLE's rules are followed by the new one.
  const size_t style = m_before.find(u"<STYLE>") + 7, styleEnd = m_before.find(u"</STYLE>");
  const size_t li = m_before.find(u"<LI "), liText = m_before.find(u">keep");
  const size_t styleEndAfter = after.find(u"</STYLE>"), liAfter = after.find(u"<LI ");
  ASSERT_NE(styleEndAfter, std::u16string::npos) << Utf16ToUtf8(after);
  ASSERT_NE(liAfter, std::u16string::npos) << Utf16ToUtf8(after);
  EXPECT_EQ(Utf16ToUtf8(after.substr(0, style)), Utf16ToUtf8(m_before.substr(0, style)));
  const std::u16string rules = after.substr(style, styleEndAfter - style);
  const size_t oldRules = rules.find(u".box { color: red }\r.x { color: blue }\r"), keyframes = rules.find(u"@keyframes animation1");
  EXPECT_NE(oldRules, std::u16string::npos) << Utf16ToUtf8(rules);
  EXPECT_NE(keyframes, std::u16string::npos) << Utf16ToUtf8(rules);
  EXPECT_LT(oldRules, keyframes) << Utf16ToUtf8(rules);
  EXPECT_EQ(Utf16ToUtf8(after.substr(styleEndAfter, liAfter - styleEndAfter)), Utf16ToUtf8(m_before.substr(styleEnd, li - styleEnd)));
  EXPECT_EQ(Utf16ToUtf8(after.substr(after.size() - (m_before.size() - liText))), Utf16ToUtf8(m_before.substr(liText)));
  const std::u16string tag = after.substr(liAfter, after.find(u">keep") - liAfter);
  EXPECT_EQ(tag.find(u"<LI ID=\"li\" Class=x"), 0u) << Utf16ToUtf8(tag);
  EXPECT_NE(tag.find(u"onclick=\"this.style.animationName='animation1'\""), std::u16string::npos) << Utf16ToUtf8(tag);
  EXPECT_NE(tag.find(u"animation-duration"), std::u16string::npos) << Utf16ToUtf8(tag);
  ExpectSourceThenUndo(after);
}

// An element that already handles the event: its handler takes the new script, where a second
// attribute of the same name was written beside the first.
TEST_F(EndToEndPageKeptBytes, AttachingAnAnimationToAHandledEventReplacesItsScript) {
  AttachAnimation(u"li2");
  const std::u16string after = Source();
  const size_t tag = after.find(u"<LI ID=\"li2\""), tagEnd = after.find(u">two", tag);
  ASSERT_NE(tagEnd, std::u16string::npos) << Utf16ToUtf8(after);
  const std::u16string start = after.substr(tag, tagEnd - tag);
  EXPECT_NE(start.find(u"=\"this.style.animationName='animation1'\""), std::u16string::npos) << Utf16ToUtf8(start);
  EXPECT_EQ(start.find(u"go()"), std::u16string::npos) << Utf16ToUtf8(start);
  std::u16string lower = start;
  for (char16_t& ch : lower)
    if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
  int handlers = 0;
  for (size_t at = lower.find(u"onclick"); at != std::u16string::npos; at = lower.find(u"onclick", at + 1)) ++handlers;
  EXPECT_EQ(handlers, 1) << Utf16ToUtf8(start);
  EXPECT_EQ(Utf16ToUtf8(after.substr(tagEnd)), Utf16ToUtf8(m_before.substr(m_before.find(u">two</LI>"))));
  ExpectSourceThenUndo(after);
}

// The CSS window's save puts the page's rules into a new STYLE: the head keeps its other tags
// as the source spells them, the compatibility META among them, and the body its bytes.
TEST_F(EndToEndPageKeptBytes, SavingTheCssWindowChangesOnlyThePagesStyle) {
  const struct {
    const char* name;
    const char* page;
    bool fullUpdate;  // the whole source written from the page first, which adds the META
  } cases[] = {
      {"as the file spells it", kKeptPage, false},
      {"the META a full update wrote", kPageWithoutMeta, true},
      {"a LINK taken out as well", kPageWithLink, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.page);
    if (c.fullUpdate) {
      driver->Command(command::kUpdateAllDesignToSource);
      driver->Advance(1000);
      driver->Pump();
      m_before = Source();
      ASSERT_NE(m_before.find(u"x-ua-compatible"), std::u16string::npos) << Utf16ToUtf8(m_before);
    }
    SaveCssWindowWithRule(u".box", u" color: green ");
    ASSERT_FALSE(HasFatalFailure());
    CCss* css = Frame()->GetCssWindow();
    const std::u16string after = Source();
    std::u16string before = m_before;
    // The linked sheet is imported by a new STYLE of its own: its LINK goes with the line it
    // stood on.
    if (const size_t link = before.find(u"<LINK "); link != std::u16string::npos) {
      const std::u16string line = before.substr(link, before.find(u'\r', link) + 1 - link);
      EXPECT_EQ(after.find(line), std::u16string::npos) << Utf16ToUtf8(after);
      before = Replaced(before, line, u"");
      EXPECT_NE(after.find(u"@import url(\"a.css\")"), std::u16string::npos) << Utf16ToUtf8(after);
    }
    // The new STYLE elements stand where the old STYLE stood.
    const size_t style = std::min(before.find(u"<STYLE"), before.find(u"<style"));
    const size_t styleEnd = std::min(before.find(u"</STYLE>"), before.find(u"</style>")) + 8;
    const size_t styleAfter = after.find(u"<style"), endAfter = after.rfind(u"</style>") + 8;
    ASSERT_NE(styleAfter, std::u16string::npos) << Utf16ToUtf8(after);
    ASSERT_NE(after.rfind(u"</style>"), std::u16string::npos) << Utf16ToUtf8(after);
    ASSERT_NE(style, std::u16string::npos);
    EXPECT_EQ(Utf16ToUtf8(after.substr(0, styleAfter)), Utf16ToUtf8(before.substr(0, style)));
    EXPECT_EQ(Utf16ToUtf8(after.substr(endAfter)), Utf16ToUtf8(before.substr(styleEnd)));
    EXPECT_NE(after.substr(styleAfter, endAfter - styleAfter).find(u".box { color: green }"), std::u16string::npos)
        << Utf16ToUtf8(after);
    ExpectSourceThenUndo(after);
    css->ShowWindow(SW_HIDE);
  }
}

}  // namespace
