// The attribute definition dialog over its page of attribute rows, and the attribute text of
// one name and value: rows shown by mode, the box filled with an element's attributes, what an
// add button writes, and values that read back whole whatever quotes they hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/WinApp.h"
#include "resources/Resources.h"
#include "tests/widgets/DialogTestUtil.h"
#include "tests/windows/StyleDialogTestUtil.h"
#include "text/StrArray.h"
#include "windows/AttrDialog.h"
#include "windows/AttrPair.h"

namespace {

using namespace styletest;
using AttrDialogDialog = PageReady<CAttrDialog>;

// The tests use these elements inside onReady, while the dialog and its page are open.
std::vector<engine::Element*> AttrDialogRows(AttrDialogDialog& d) {
  std::vector<engine::Element*> rows;
  d.CollectRows(rows);
  return rows;
}

// Reads the current text of the answer box through the form state, which follows typing and added
// attributes.
std::u16string Answer(AttrDialogDialog& d) {
  engine::Element* ans = d.Page()->elementById(u"ans");
  return Forms(ans).value(ans);
}

class AttrDialogTest : public ::testing::Test {
 protected:
  // The display and the resources must be in place before a dialog is created. The application
  // object is a member, so it already exists when this runs.
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
  }
  CWinApp m_app{u"Quorvane"};
};

// The value the engine's parser reads from the attribute text in a start tag.
std::u16string ParsedValue(engine::Document* page, const CString& attributeText, const char16_t* name) {
  engine::Element* holder = page->elementById(u"tl");
  // The element's former content is replaced by the probe tag, so read whatever is needed from it
  // beforehand.
  holder->setInnerHtml((u"<b " + attributeText + u">x</b>").GetString());
  auto* b = static_cast<engine::Element*>(holder->firstChild());
  // The marker keeps a tag that did not parse apart from an attribute whose value is empty.
  return b != nullptr ? b->attribute(name) : u"(none)";
}

}  // namespace

TEST(AttrText, EveryValueIsWrittenSoThatItReadsBackWhole) {
  struct Case {
    const char16_t* value;
    const char16_t* text;
  };
  // Double quotes are the normal choice. A value holding just double quotes goes into apostrophes,
  // and one holding both kinds goes into double quotes with its own written as &quot;. Every '&'
  // becomes &amp; as well, so the literal text &lt; is stored as &amp;lt; and decodes to &lt;
  // again, not to a less-than sign.
  const Case cases[] = {
      {u"photo", u"alt=\"photo\""},
      {u"", u"alt=\"\""},
      {u"say \"hi\"", u"alt='say \"hi\"'"},
      {u"it's", u"alt=\"it's\""},
      // Both kinds: no quote can enclose it unescaped.
      {u"it's \"x\"", u"alt=\"it's &quot;x&quot;\""},
      // The box is read as start-tag text, its references decoded: a '&' must not start one.
      {u"a & b", u"alt=\"a &amp; b\""},
      {u"a &lt; b", u"alt=\"a &amp;lt; b\""},
      {u"?q=1&amp;r=2", u"alt=\"?q=1&amp;amp;r=2\""},
      {u"say \"&quot;\"", u"alt='say \"&amp;quot;\"'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CAttrPair(u"alt", c.value).Format(), CString(c.text)) << static_cast<int>(&c - cases);
    // Mode 1 reads the value back from the text the box holds.
    EXPECT_EQ(CAttrDialog::FirstAttributeValue(CAttrPair(u"alt", c.value).Format()), CString(c.value))
        << static_cast<int>(&c - cases);
  }
  // The result is that of replacing '&' before the quotes. In the other order the '&' of a freshly
  // written &quot; would be escaped a second time.
  EXPECT_EQ(CAttrPair::QuoteValue(u"&quot;\"&"), CString(u"\"&amp;quot;&quot;&amp;\""));
  EXPECT_TRUE(CAttrPair(u"a", u"x'y").HasQuote());
  // An apostrophe counts as a quote, but not as a double one.
  EXPECT_FALSE(CAttrPair(u"a", u"x'y").HasDoubleQuote());
  EXPECT_TRUE(CAttrPair(u"a", u"x'y").HasApostrophe());
}

TEST(AttrText, FirstAttributesValueIsTakenFromTheBoxText) {
  struct Case {
    const char16_t* box;
    const char16_t* value;
  };
  // The value ends at the quote that opened it, so the other kind may stand inside, and an
  // unclosed quote runs to the end of the text. Unquoted text is trimmed, and references are
  // decoded.
  const Case cases[] = {
      {u"\r\nalt=\"photo\" ", u"photo"},
      {u"word", u"word"},  // no "=": the whole text
      {u"alt=\"\"", u""},
      {u"alt=", u""},
      {u"alt='a \"b\"'", u"a \"b\""},
      {u"alt=\"it's &quot;x&quot;\" ", u"it's \"x\""},
      // A second attribute added after the first stays out of the value.
      {u"\r\nalt=\"one\" \r\nalt=\"two\" ", u"one"},
      {u"alt= plain text ", u"plain text"},
      {u"alt=\"unclosed", u"unclosed"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CAttrDialog::FirstAttributeValue(c.box), CString(c.value)) << static_cast<int>(&c - cases);
  // The key is what stands before the "=", trimmed of the characters in the second argument.
  // Without a "=" there is no key, and the result is empty.
  EXPECT_EQ(CAttrDialog::LabelKey(u"accept =", u" \u00A0"), CString(u"accept"));
  EXPECT_EQ(CAttrDialog::LabelKey(u" default = ", u" \n"), CString(u"default"));
  EXPECT_EQ(CAttrDialog::LabelKey(u"nodelimiter", u" \n"), CString());
}

TEST_F(AttrDialogTest, ModeOneShowsTheRowsOfTheNameOrEveryRowForAnUnknownName) {
  struct Case {
    const char16_t* name;
    size_t shown;
  };
  // 109 is the number of all rows on the page, so the last two cases show that an unknown or empty
  // name switches the filter off instead of hiding everything.
  const Case cases[] = {{u"type", 7}, {u"alt", 1}, {u"noSuchAttribute", 109}, {u"", 109}};
  for (const Case& c : cases) {
    AttrDialogDialog dialog;
    size_t shown = 0, rows = 0;
    dialog.m_nMode = 1;
    dialog.m_strAttrName = c.name;
    // DoModal does not return until the dialog ends, so the page is examined in this callback,
    // which must also close the dialog. The results go into outer variables and are checked
    // afterwards.
    dialog.onReady = [&](AttrDialogDialog& d) {
      rows = AttrDialogRows(d).size();
      shown = ShownNames(AttrDialogRows(d)).size();
      d.EndDialog(IDCANCEL);
    };
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(rows, 109u);
    EXPECT_EQ(shown, c.shown) << static_cast<int>(&c - cases);
  }
}

TEST_F(AttrDialogTest, ElementModePrefillsItsAttributesAndShowsTheOfferedRows) {
  // Names and values are parallel arrays matched by index: href goes with a.html, title with the
  // quoted text. The offered names are a separate list that decides which rows show; data-x is not
  // among them, yet it is still written into the box.
  CStrArray offered, names, values;
  for (const char16_t* name : {u"type", u"href", u"title"}) offered.AddStr(name);
  for (const char16_t* name : {u"href", u"title", u"data-x"}) names.AddStr(name);
  for (const char16_t* value : {u"a.html", u"say \"hi\"", u"it's \"x\""}) values.AddStr(value);
  AttrDialogDialog dialog;
  dialog.m_nMode = 2;
  dialog.m_pOffered = &offered;
  dialog.m_pGivenNames = &names;
  dialog.m_pGivenValues = &values;
  std::vector<std::u16string> shown;
  std::u16string prefilled;
  std::u16string title, data, added;
  dialog.onReady = [&](AttrDialogDialog& d) {
    shown = ShownNames(AttrDialogRows(d));
    // Read before the add button is clicked, since that click changes the box.
    prefilled = Answer(d);
    dialogtest::PumpPending();
    EXPECT_TRUE(CaptureWindowToPng(d.GetSafeHwnd(), (std::string(QV_WINDOWS_PICTURES) + "/attr_definition.png").c_str()));
    // A typed value with both kinds of quote still reads back whole.
    engine::Element* row = RowNamed(AttrDialogRows(d), u"title");
    Forms(row).setValue(Children(row, u"INPUT")[0], u"5' \"x\"");
    // The click appends to the box. It does not replace the title already there, so the final text
    // holds two title attributes.
    Click(AddButton(row));
    title = ParsedValue(d.Page(), CAttrPair(u"title", u"say \"hi\"").Format(), u"title");
    data = ParsedValue(d.Page(), CAttrPair(u"data-x", u"it's \"x\"").Format(), u"data-x");
    Click(d.Page()->elementById(u"ans_button"));
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shown.size(), 9u);  // seven type rows, href and title
  EXPECT_EQ(prefilled, u"\nhref=\"a.html\"\ntitle='say \"hi\"'\ndata-x=\"it's &quot;x&quot;\"");
  // The added text starts on a new line and ends with a space. Its value has both kinds of quote,
  // so the double ones appear as &quot;.
  EXPECT_EQ(dialog.m_strResult, CString(prefilled.c_str()) + u"\ntitle=\"5' &quot;x&quot;\" ");
  EXPECT_EQ(title, u"say \"hi\"");
  EXPECT_EQ(data, u"it's \"x\"");
}

TEST_F(AttrDialogTest, ElementModeWithOfferedNamesMatchingNoRowHidesEveryRow) {
  CStrArray offered;
  offered.AddStr(u"nothing-like-it");
  AttrDialogDialog dialog;
  dialog.m_nMode = 2;
  dialog.m_pOffered = &offered;
  // Starts at 1 so that a callback that never ran could not pass for the expected 0.
  size_t shown = 1;
  dialog.onReady = [&](AttrDialogDialog& d) {
    shown = ShownNames(AttrDialogRows(d)).size();
    d.EndDialog(IDCANCEL);
  };
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  // Unlike an unknown name in mode 1, an offered list without a match does not fall back to
  // showing every row.
  EXPECT_EQ(shown, 0u);
  EXPECT_TRUE(dialog.m_strResult.IsEmpty());
}

TEST_F(AttrDialogTest, EditValueGivesTheComposedValueOfItsAttribute) {
  struct Case {
    const char16_t* attribute;
    std::vector<const char16_t*> choices;  // text for the INPUTs, then options for the SELECTs
    const char16_t* value;
  };
  // The parts are joined in the order the attribute needs, not the order they are entered: for
  // action the chosen "http:" goes in front of the typed "/send.cgi", while for height the unit
  // follows the number. An attribute without fields gives an empty value.
  const Case cases[] = {
      {u"height", {u"100", u"%"}, u"100%"},
      {u"action", {u"/send.cgi", u"http:"}, u"http:/send.cgi"},
      {u"seamless", {}, u""},
      {u"alt", {u"a \"quoted\" word"}, u"a \"quoted\" word"},
  };
  for (const Case& c : cases) {
    AttrDialogDialog dialog;
    dialog.onReady = [&](AttrDialogDialog& d) {
      engine::Element* row = RowNamed(AttrDialogRows(d), c.attribute);
      ASSERT_NE(row, nullptr);
      // One index runs through both loops, so the inputs take the first texts and the selects take
      // what is left. Fields beyond the list keep their content.
      size_t next = 0;
      for (engine::Element* input : Children(row, u"INPUT"))
        if (next < c.choices.size()) Forms(input).setValue(input, c.choices[next++]);
      for (engine::Element* select : Children(row, u"SELECT"))
        if (next < c.choices.size()) SelectOption(select, c.choices[next++]);
      Click(AddButton(row));
      Click(d.Page()->elementById(u"ans_button"));
    };
    // EditValue runs the dialog itself and returns its end code. The result is the bare value,
    // with no name, enclosing quotes or references, as the alt case shows.
    ASSERT_EQ(dialog.EditValue(c.attribute), IDOK);
    EXPECT_EQ(dialog.m_strResult, CString(c.value)) << static_cast<int>(&c - cases);
  }
}

TEST_F(AttrDialogTest, OkByTheKeyboardTakesTheBoxText) {
  AttrDialogDialog dialog;
  dialog.onReady = [&](AttrDialogDialog& d) {
    engine::Element* ans = d.Page()->elementById(u"ans");
    Forms(ans).setValue(ans, u"id=\"x\"");
    // This is the command a dialog receives when Enter is pressed. It must take over the box text
    // just as the page's own button does, although that button is not clicked here.
    d.SendMessage(WM_COMMAND, IDOK);
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_strResult, CString(u"id=\"x\""));
}
