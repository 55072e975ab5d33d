// The attribute and style dialogs of the analysis window on an element whose style attribute is
// written by hand: comments, upper-case names, !important, shorthand and longhand mixed, a url
// with a ";" in its quotes, a class attribute of several classes, and a link whose values hold
// character references. Cancelled, a dialog changes nothing; taken as offered or with one
// attribute changed, only that attribute's text differs in the source, and one undo in the
// source gives back the text before it byte for byte.
// The style dialog is offered one declaration a line, a url's ";" left inside its value.
// Clearing every style or every class of a chosen element changes its start tag alone.
#include <gtest/gtest.h>

#include <string>

#include "app/MainFrame.h"
#include "panels/TB_ClassClear.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/dialogs/WhenModal.h"
#include "tests/windows/StyleDialogTestUtil.h"
#include "windows/Anal.h"
#include "windows/AttrDialog.h"
#include "windows/StyleDialog.h"

namespace {

const char kHandWrittenStylePage[] =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Hand-written style</title>\n</head>\n<body>\n"
    "<p id=\"p1\" class=\"lead  note wide\" style=\"/* lead */ COLOR: red; margin: 4px 2px !important; "
    "margin-left: 9px; background: url('a;b.png') no-repeat; /* tail */ FONT-SIZE: 12px\">First paragraph.</p>\n"
    "<p id=\"p2\">Second <a id=\"ln\" href=\"find.html?q=1&amp;amp;r=2\" title=\"a &amp;lt; b &amp; c\">link</a>.</p>\n"
    "</body>\n</html>\n";

const char16_t kStyleAsWritten[] =
    u"style=\"/* lead */ COLOR: red; margin: 4px 2px !important; margin-left: 9px; "
    u"background: url('a;b.png') no-repeat; /* tail */ FONT-SIZE: 12px\"";

class EndToEndStyleAttributeKept : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    WritePage("qv-style-attribute-kept", kHandWrittenStylePage);
    StartOnPage();
    ASSERT_NE(El(u"p1"), nullptr);
  }
  void CaretInto(const char16_t* text) {
    const size_t at = Source().find(text);
    ASSERT_NE(at, std::u16string::npos);
    driver->SourceEdit()->SetSel(static_cast<LONG>(at + 1), static_cast<LONG>(at + 1));
  }
  void UndoInSource() {
    ::SetFocus(driver->SourceWindow());
    InjectKey(VK_CONTROL, true);
    InjectKey('Z', true);
    InjectKey('Z', false);
    InjectKey(VK_CONTROL, false);
    driver->Pump();
  }
};

TEST_F(EndToEndStyleAttributeKept, TheAttributeDialogChangesOnlyTheAttributeTheUserChanged) {
  using namespace styletest;
  struct Case {
    const char* what;
    const char16_t* element;  // a text the source caret is put into
    bool taken;
    const char16_t* from;  // a text of the offered lines the user replaces, or null
    const char16_t* to;
    const char16_t* sourceFrom;  // what of the source that makes the only difference
    const char16_t* sourceTo;
  };
  const Case cases[] = {
      {"cancelled", u"First paragraph", false, nullptr, nullptr, nullptr, nullptr},
      {"taken as offered", u"First paragraph", true, nullptr, nullptr, nullptr, nullptr},
      {"the id changed", u"First paragraph", true, u"id=\"p1\"", u"id=\"p9\"", u"id=\"p1\"", u"id=\"p9\""},
      {"a class added", u"First paragraph", true, u"wide\"", u"wide more\"", u"wide\"", u"wide more\""},
      // A new attribute goes after the others, the style among them.
      {"an attribute added", u"First paragraph", true, u"id=\"p1\"", u"id=\"p1\"\ntitle=\"new\"", u"FONT-SIZE: 12px\"",
       u"FONT-SIZE: 12px\" title=\"new\""},
      {"the class removed", u"First paragraph", true, u"className=\"lead  note wide\"", u"", u" class=\"lead  note wide\"", u""},
      // Values with character references: taken as offered, they read back as they were.
      {"a link taken as offered", u"link</a>", true, nullptr, nullptr, nullptr, nullptr},
      {"a link's id changed", u"link</a>", true, u"id=\"ln\"", u"id=\"ln2\"", u"id=\"ln\"", u"id=\"ln2\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaretInto(c.element);
    const std::u16string before = Source();
    ASSERT_NE(before.find(kStyleAsWritten), std::u16string::npos);
    std::u16string offered;
    bool shown = false;
    modalstep::WhenModal<CAttrDialog>([&](CAttrDialog& d) {
      engine::Document* page = d.Page();
      engine::Element* ans = ReadyAnswerBox(page);
      if (!ans) return false;
      shown = true;
      offered = Forms(ans).value(ans);
      if (c.from) {
        std::u16string lines = offered;
        const size_t at = lines.find(c.from);
        if (at != std::u16string::npos) lines.replace(at, std::u16string(c.from).size(), c.to);
        Forms(ans).setValue(ans, lines);
      }
      if (c.taken)
        Click(page->elementById(u"ans_button"));
      else
        d.EndDialog(IDCANCEL);
      return true;
    });
    driver->Command(command::kAttributeEdit);
    ASSERT_TRUE(shown);
    std::u16string expected = before;
    if (c.sourceFrom) {
      const size_t at = expected.find(c.sourceFrom);
      ASSERT_NE(at, std::u16string::npos);
      expected.replace(at, std::u16string(c.sourceFrom).size(), c.sourceTo);
    }
    EXPECT_EQ(Utf16ToUtf8(Source()), Utf16ToUtf8(expected)) << "offered: " << Utf16ToUtf8(offered);
    if (!c.taken) EXPECT_FALSE(Frame()->IsModified());
    if (Source() == before) continue;
    UndoInSource();
    EXPECT_EQ(Utf16ToUtf8(Source()), Utf16ToUtf8(before)) << "undo";
    driver->Command(command::kUpdateAllSourceToDesign);
    ASSERT_TRUE(driver->WaitReady(10000));
  }
}

// Clearing every style of a chosen element takes its style attribute and nothing else: the
// rest of the page keeps its text, and one undo gives it back. The whole source was written
// anew, every other line's layout with it.
TEST_F(EndToEndStyleAttributeKept, ClearingTheStyleOfAChosenElementChangesItsStartTagAlone) {
  Frame()->ActivateDesignPane();
  View()->SelectElement(El(u"p1"));
  driver->Pump();
  auto* choice = dynamic_cast<CTB_StyleClear*>(ShowPanelFor(command::kStyleClear));
  ASSERT_NE(choice, nullptr);
  choice->CheckDlgButton(CTB_StyleClear::IDC_ALL, BST_CHECKED);
  choice->CheckDlgButton(CTB_StyleClear::IDC_PART, BST_UNCHECKED);
  const std::u16string before = Source();
  driver->Command(command::kStyleClear);
  driver->Pump();
  std::u16string expected = before;
  const size_t at = expected.find(std::u16string(u" ") + kStyleAsWritten);
  ASSERT_NE(at, std::u16string::npos);
  expected.erase(at, std::u16string(kStyleAsWritten).size() + 1);
  EXPECT_EQ(Utf16ToUtf8(Source()), Utf16ToUtf8(expected));
  EXPECT_TRUE(Frame()->IsModified());
  UndoInSource();
  EXPECT_EQ(Utf16ToUtf8(Source()), Utf16ToUtf8(before)) << "undo";
}

// The same for every class of a chosen element: its start tag changes, the rest of the page
// keeps its text.
TEST_F(EndToEndStyleAttributeKept, ClearingTheClassesOfAChosenElementChangesItsStartTagAlone) {
  Frame()->ActivateDesignPane();
  View()->SelectElement(El(u"p1"));
  driver->Pump();
  auto* choice = dynamic_cast<CTB_ClassClear*>(ShowPanelFor(command::kClassClear));
  ASSERT_NE(choice, nullptr);
  choice->CheckDlgButton(CTB_ClassClear::IDC_ALL, BST_CHECKED);
  choice->CheckDlgButton(CTB_ClassClear::IDC_PART, BST_UNCHECKED);
  const std::u16string before = Source();
  driver->Command(command::kClassClear);
  driver->Pump();
  const std::u16string after = Source();
  const size_t tag = before.find(u"<p id=\"p1\"");
  ASSERT_NE(tag, std::u16string::npos);
  const size_t end = before.find(u'>', tag) + 1;
  const size_t endAfter = after.find(u'>', tag) + 1;
  EXPECT_EQ(Utf16ToUtf8(after.substr(0, tag)), Utf16ToUtf8(before.substr(0, tag)));
  EXPECT_EQ(Utf16ToUtf8(after.substr(endAfter)), Utf16ToUtf8(before.substr(end)));
  EXPECT_EQ(after.substr(tag, endAfter - tag).find(u"class"), std::u16string::npos)
      << "no class attribute, not an empty one: " << Utf16ToUtf8(after.substr(tag, endAfter - tag));
  EXPECT_NE(after.substr(tag, endAfter - tag).find(kStyleAsWritten), std::u16string::npos);
  UndoInSource();
  EXPECT_EQ(Utf16ToUtf8(Source()), Utf16ToUtf8(before)) << "undo";
}

TEST_F(EndToEndStyleAttributeKept, TheStyleDialogIsOfferedOneWholeDeclarationALine) {
  using namespace styletest;
  CaretInto(u"First paragraph");
  std::u16string offered;
  modalstep::WhenModal<CStyleDialog>([&](CStyleDialog& d) {
    engine::Document* page = d.Page();
    engine::Element* ans = page ? page->elementById(u"ans") : nullptr;
    if (!ans) return false;
    offered = Forms(ans).value(ans);
    d.EndDialog(IDCANCEL);
    return true;
  });
  const std::u16string before = Source();
  driver->Command(command::kStyleEdit);
  // The url keeps its ";" on its line; every other line is a declaration of its own.
  EXPECT_NE(offered.find(u"background: url('a;b.png') no-repeat"), std::u16string::npos) << Utf16ToUtf8(offered);
  size_t lines = 1;
  for (char16_t ch : offered) lines += ch == u'\n';
  EXPECT_EQ(lines, 5u) << Utf16ToUtf8(offered);
  // Cancelled, it changed nothing.
  EXPECT_EQ(Utf16ToUtf8(Source()), Utf16ToUtf8(before));
  EXPECT_FALSE(Frame()->IsModified());
}

// The editor's text for a style: one declaration a line, none cut inside its value.
TEST_F(EndToEndStyleAttributeKept, TheStyleTextForTheEditorCutsOnlyBetweenDeclarations) {
  struct Case {
    const char16_t* style;
    const char16_t* lines;
  };
  const Case cases[] = {
      {u"color: red;width: 1px;", u"color: red\r\nwidth: 1px\r\n"},
      {u"color: red", u"color: red"},
      {u"background: url('a;b.png') no-repeat; color: red", u"background: url('a;b.png') no-repeat\r\n color: red"},
      {u"background-image: url(\"x;y\")", u"background-image: url(\"x;y\")"},
      {u"content: \"a; b\"; color: red", u"content: \"a; b\"\r\n color: red"},
      {u"font-family: 'A;B', serif", u"font-family: 'A;B', serif"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf16ToUtf8(CAnal::StyleTextForEditor(c.style).GetString()), Utf16ToUtf8(c.lines)) << Utf16ToUtf8(c.style);
}

}  // namespace
