// The style dialogs on the running editor: style paste composes five properties from the
// catalogue and styles a selection spanning two paragraphs; style clear removes two chosen
// properties from every element of a selection and nothing else; the selector dialog offers
// the page's class names and ids and builds a selector from them. Each change reaches the
// source view and marks the document.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "panels/TB_ClassClear.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/EventObject.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "windows/SelectorDlg.h"
#include "windows/StyleClearDlg.h"
#include "windows/StyleDialog.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

// The layout carries the tests. Paragraphs "a" and "b" each hold one bare text node, so character
// offsets apply to them directly. No white space stands between the children of "d", so its child
// offsets 0 to 2 span exactly "x" and "y". "z" repeats declarations of "x" outside the DIV, and
// "top" and "sheetonly" occur only in the style sheet.
const char kStyleDialogsPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>スタイルの見本</title>\n"
    "<style>.note { color: gray } #top { margin: 0 } .sheetonly { color: red }</style>\n</head>\n<body>\n"
    "<p id=\"a\" class=\"note lead\">りんごの話</p>\n<p id=\"b\">みかんの話</p>\n"
    "<div id=\"d\"><p id=\"x\" style=\"color: red; margin: 1px; padding: 2px\">赤<span id=\"s\" "
    "style=\"color: green; padding: 2px\">緑</span></p>"
    "<p id=\"y\" style=\"color: blue; padding: 3px; font-weight: bold\">青</p></div>\n"
    "<p id=\"z\" style=\"color: red; padding: 2px\">外</p>\n</body>\n</html>\n";

std::string U8(const std::u16string& text) { return Utf16ToUtf8(text); }

// Form state belongs to the host of the element's own document, so a control in a dialog's page is
// driven through that page's host, not the edited page's.
engine::FormControls& Forms(engine::Element* e) { return e->ownerDocument()->host().forms(); }

class EndToEndStyleDialogsTest : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-styledlg-e2e", kStyleDialogsPage); }

  std::string Source() const { return U8(driver->SourceText().GetString()); }
  // Looked up afresh on each call, so a check made after an edit sees the element the page holds
  // now; null when the id is gone.
  engine::Element* Id(const char16_t* id) const { return Page()->elementById(id); }
  std::string Style(const char16_t* id) const { return StyleOf(Id(id)); }
  // Reads the inline style as the engine serialises it, with a space after each colon. A null BSTR
  // counts as length 0 and the literal stands in for its pointer, so an element without a style
  // gives "".
  static std::string StyleOf(engine::Element* e) {
    CComPtr<IHTMLStyle> style;
    static_cast<IHTMLElement*>(e)->get_style(&style);
    CComBSTR text;
    style->get_cssText(&text);
    return U8(std::u16string(text ? text : u"", SysStringLen(text)));
  }
  // Reads the entries in list order. LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT
  // writes, hence the extra character; going through c_str() drops it again, so entries compare
  // equal to plain literals.
  static std::vector<std::string> Rows(CWnd* list) {
    std::vector<std::string> rows;
    const int count = static_cast<int>(list->SendMessage(LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
      std::u16string text(static_cast<size_t>(list->SendMessage(LB_GETTEXTLEN, i)) + 1, u'\0');
      list->SendMessage(LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      rows.push_back(U8(text.c_str()));
    }
    return rows;
  }
  void Picture(CWnd* window, const char* name) {
    EXPECT_TRUE(CaptureWindowToPng(window->GetSafeHwnd(), (fs::current_path() / name).string().c_str()));
  }

};

// Fills the catalogue row of the property: the text into its field, else the option chosen.
void Compose(CStyleDialog& dialog, const char16_t* property, const char16_t* number, const char16_t* choice) {
  std::vector<engine::Element*> rows;
  dialog.CollectRows(rows);
  for (engine::Element* row : rows) {
    auto* label = static_cast<engine::Element*>(row->firstChild());
    // The whole label must match, so asking for "color" does not stop at the "background-color"
    // row.
    if (label->innerText() != std::u16string(property) + u" :") continue;
    engine::Element* add = nullptr;
    for (engine::Node* n = row->firstChild(); n; n = n->nextSibling()) {
      if (!n->isElement()) continue;
      auto* e = static_cast<engine::Element*>(n);
      // A null number or choice leaves that kind of control alone. Both may be given:
      // letter-spacing takes "2" in its field and "px" in its list.
      if (e->nodeName() == u"INPUT" && number) Forms(e).setValue(e, number);
      if (e->nodeName() == u"SELECT" && choice) {
        const auto options = engine::FormControls::Options(e);
        for (size_t i = 0; i < options.size(); ++i)
          if (options[i]->innerText() == choice) Forms(e).setSelectedIndex(e, static_cast<int>(i));
      }
      // The row's add button is the one without a class; buttons that have one are passed over.
      if (e->nodeName() == u"BUTTON" && e->attribute(u"class").empty()) add = e;
    }
    // A failed ASSERT returns from this helper only; the calling test runs on with the failure
    // recorded.
    ASSERT_NE(add, nullptr);
    Forms(add).click(add, engine::EventData{});
    return;
  }
  // Reached only when no row carried the label, since a match returns from inside the loop.
  FAIL() << U8(property) << " is not in the catalogue";
}

}  // namespace

TEST_F(EndToEndStyleDialogsTest, StylePasteComposesFivePropertiesAndStylesASelectionOverTwoParagraphs) {
  // From the middle of the first paragraph to the middle of the second.
  SelectInDesign(Id(u"a")->firstChild(), 2, Id(u"b")->firstChild(), 3);
  driver->Command(32905);
  CStyleDialog* dialog = Frame()->GetStyleDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog->GetSafeHwnd()));
  // The dialog's page may not be there at once, so time is advanced in steps of 50, at most 200
  // times, until "ans" exists. Page() is tested first because it can still be null.
  for (int i = 0; i < 200 && !(dialog->Page() && dialog->Page()->elementById(u"ans")); ++i) driver->Advance(50);
  ASSERT_NE(dialog->Page()->elementById(u"ans"), nullptr);
  // The order of these calls is the order of the declarations expected in m_strStyle below.
  Compose(*dialog, u"color", u"rgb(200, 0, 0)", nullptr);
  Compose(*dialog, u"background-color", u"yellow", nullptr);
  Compose(*dialog, u"font-weight", nullptr, u"bold");
  Compose(*dialog, u"letter-spacing", u"2", u"px");
  Compose(*dialog, u"text-decoration", nullptr, u"underline");
  Picture(dialog, "style_paste.png");
  // Composing touches the dialog alone; the edited page must stay unmarked until the adopt button
  // is clicked.
  ASSERT_FALSE(Frame()->IsModified());
  engine::Element* adopt = dialog->Page()->elementById(u"ans_button");
  Forms(adopt).click(adopt, engine::EventData{});
  driver->Pump();
  EXPECT_FALSE(IsWindowVisible(dialog->GetSafeHwnd()));
  // The dialog's own text has no space after the property's colon and no closing semicolon, unlike
  // the serialised style checked on the spans further down.
  EXPECT_EQ(dialog->m_strStyle, CString(u"color:rgb(200, 0, 0);background-color:yellow;font-weight:bold;"
                                        u"letter-spacing:2px;text-decoration:underline"));
  // Both paragraphs' selected text is styled, the text outside the selection is not.
  const std::string first = U8(Id(u"a")->innerHtml()), second = U8(Id(u"b")->innerHtml());
  EXPECT_EQ(first.find("りん"), 0u) << first;
  EXPECT_NE(first.find("<span style="), std::string::npos) << first;
  EXPECT_NE(second.find("<span style="), std::string::npos) << second;
  // The style has to sit on a SPAN that is a direct child of each paragraph, while the paragraph
  // itself gets no style.
  for (engine::Element* p : {Id(u"a"), Id(u"b")}) {
    engine::Element* span = nullptr;
    for (engine::Node* n = p->firstChild(); n; n = n->nextSibling())
      if (n->isElement() && n->nodeName() == u"SPAN") span = static_cast<engine::Element*>(n);
    ASSERT_NE(span, nullptr) << U8(p->innerHtml());
    const std::string style = StyleOf(span);
    for (const char* declaration : {"color: rgb(200, 0, 0)", "background-color: yellow", "font-weight: bold",
                                    "letter-spacing: 2px", "text-decoration: underline"})
      EXPECT_NE(style.find(declaration), std::string::npos) << style;
    EXPECT_EQ(StyleOf(p), "");
  }
  // The selection began at offset 2 of "りんごの話", leaving "りん" before the span, and ended at offset
  // 3 of "みかんの話", leaving "の話" after it.
  EXPECT_EQ(U8(Id(u"a")->firstChild()->data()), "りん");
  EXPECT_EQ(U8(Id(u"b")->lastChild()->data()), "の話");
  // The source follows the page, and the page is marked.
  const std::string source = Source();
  EXPECT_NE(source.find("letter-spacing: 2px"), std::string::npos) << source;
  EXPECT_NE(source.find("background-color: yellow"), std::string::npos) << source;
  EXPECT_TRUE(Frame()->IsModified());
}

TEST_F(EndToEndStyleDialogsTest, StyleClearRemovesTheChosenPropertiesFromTheSelectionAlone) {
  // The selection over the DIV's two styled paragraphs.
  SelectInDesign(Id(u"d"), 0, Id(u"d"), 2);
  // The style clear panel on "choose them" ("part"); its first choice clears them all.
  if (auto* panel = dynamic_cast<CTB_StyleClear*>(Frame()->GetAssistPanel(32904)); panel && panel->GetSafeHwnd()) {
    // CheckDlgButton changes only the button it names, so both halves of the choice are set here.
    panel->CheckDlgButton(CTB_StyleClear::IDC_ALL, BST_UNCHECKED);
    panel->CheckDlgButton(CTB_StyleClear::IDC_PART, BST_CHECKED);
  }
  driver->Command(32904);
  CStyleClearDlg* dialog = Frame()->GetStyleClearDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog->GetSafeHwnd()));
  CWnd* list = dialog->GetDlgItem(1018);
  const std::vector<std::string> rows = Rows(list);
  // Document order: "x", its span, then "y". A declaration is listed once, so the span's
  // padding:2px adds no row after that of "x", while padding:3px has another value and gets its
  // own.
  EXPECT_EQ(rows, (std::vector<std::string>{"color:red", "margin:1px", "padding:2px", "color:green", "color:blue",
                                            "padding:3px", "font-weight:bold"}));
  Picture(dialog, "style_clear.png");
  // OK with no row chosen asks for a choice and changes nothing.
  driver->Display()->ClearModalRecord();
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  driver->Pump();
  // The record was cleared just before, so the one entry is the box raised by this OK.
  ASSERT_EQ(driver->Display()->ModalRecord().size(), 1u);
  EXPECT_TRUE(IsWindowVisible(dialog->GetSafeHwnd()));
  EXPECT_NE(Style(u"x").find("color"), std::string::npos);
  EXPECT_FALSE(Frame()->IsModified());
  // "color:red" names the colour whatever its value; "padding:2px" the padding.
  list->SendMessage(LB_SETSEL, TRUE, 0);
  // Rows 0 and 2 are "color:red" and "padding:2px"; both stay selected together.
  list->SendMessage(LB_SETSEL, TRUE, 2);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  driver->Pump();
  EXPECT_FALSE(IsWindowVisible(dialog->GetSafeHwnd()));
  // Of color, margin and padding only the margin was not chosen.
  EXPECT_EQ(Style(u"x"), "margin: 1px");
  // The span left without a style may be taken away; its text stays.
  EXPECT_TRUE(!Id(u"s") || Style(u"s").empty());
  EXPECT_EQ(U8(Id(u"x")->innerText()), "赤緑");
  // "y" had color: blue and padding: 3px. Both go although their values differ from the chosen
  // rows, because a row stands for its property.
  EXPECT_EQ(Style(u"y"), "font-weight: bold");
  // Outside the selection nothing changed.
  EXPECT_EQ(Style(u"z"), "color: red; padding: 2px");
  const std::string source = Source();
  EXPECT_NE(source.find("<p id=\"y\" style=\"font-weight: bold\">"), std::string::npos) << source;
  EXPECT_NE(source.find("<p id=\"z\" style=\"color: red; padding: 2px\">"), std::string::npos) << source;
  EXPECT_TRUE(Frame()->IsModified());
}

TEST_F(EndToEndStyleDialogsTest, SelectorDialogOffersThePagesNamesAndBuildsASelector) {
  // Declared outside the block so that the checks can run after the dialog is gone.
  std::vector<std::string> classes, ids, tags;
  CString result;
  {
    CSelectorDlg dialog(Frame(), Frame());
    dialog.m_strSelector = u"p";
    bool ran = false;
    // The lists fill as they drop down; the parts go in at the caret.
    auto drive = [&](CSelectorDlg& d) {
      auto fill = [&](int id) {
        // Sends the notification a combo box gives its parent on opening; the entries are read
        // only after the handler has returned.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_DROPDOWN), reinterpret_cast<LPARAM>(d.GetDlgItem(id)->GetSafeHwnd()));
        std::vector<std::string> entries;
        CWnd* combo = d.GetDlgItem(id);
        const int count = static_cast<int>(combo->SendMessage(CB_GETCOUNT));
        for (int i = 0; i < count; ++i) {
          std::u16string text(static_cast<size_t>(combo->SendMessage(CB_GETLBTEXTLEN, i)) + 1, u'\0');
          combo->SendMessage(CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
          entries.push_back(U8(text.c_str()));
        }
        return entries;
      };
      classes = fill(1012);
      ids = fill(1013);
      tags = fill(1014);
      // Puts the caret behind the initial "p". From there the text grows to "p.lead", then "p.lead
      // > ", then "p.lead > #top": the buttons supply the dot and the hash, and the explanation in
      // brackets after " > " is left out.
      d.GetDlgItem(1016)->SendMessage(EM_SETSEL, 1, 1);
      d.GetDlgItem(1012)->SetWindowText(u"lead");
      d.SendMessage(WM_COMMAND, MAKEWPARAM(1004, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(1004)->GetSafeHwnd()));
      d.GetDlgItem(1015)->SetWindowText(u" > （説明: 親要素 > 自分）");
      d.SendMessage(WM_COMMAND, MAKEWPARAM(1007, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(1007)->GetSafeHwnd()));
      d.GetDlgItem(1013)->SetWindowText(u"top");
      d.SendMessage(WM_COMMAND, MAKEWPARAM(1005, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(1005)->GetSafeHwnd()));
      Picture(&d, "selector.png");
      d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(IDOK)->GetSafeHwnd()));
      ran = true;
    };
    // Created modeless, so the test itself can send the messages in turn instead of waiting inside
    // a modal loop.
    ASSERT_TRUE(dialog.Create(CSelectorDlg::kTemplateId, Frame()));
    dialog.ShowWindow(SW_SHOW);
    driver->Pump();
    drive(dialog);
    ASSERT_TRUE(ran);
    // Copied while the dialog object still exists; the block ends right after.
    result = dialog.m_strResult;
    dialog.DestroyWindow();
  }
  // The page's names and the style sheet's, each once, sorted by the list.
  EXPECT_EQ(classes, (std::vector<std::string>{"lead", "note", "sheetonly"}));
  // "top" has no element on the page and comes from the style sheet's #top rule.
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "d", "s", "top", "x", "y", "z"}));
  // Only membership is checked for the tag list, and the name is expected in upper case.
  EXPECT_NE(std::find(tags.begin(), tags.end(), "SPAN"), tags.end());
  EXPECT_EQ(result, CString(u"p.lead > #top"));
}
