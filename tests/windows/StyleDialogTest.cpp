// The style definition dialog over its catalogue page: the text the definition lines become,
// the categories, what each kind of row adds, adoption, the one-property run and the font
// button, driven through the page's own click events inside the modal run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommonDialogs.h"
#include "resources/Resources.h"
#include "tests/widgets/DialogTestUtil.h"
#include "tests/windows/StyleDialogTestUtil.h"
#include "windows/DefinitionPage.h"
#include "windows/StyleDialog.h"

namespace {

using namespace styletest;
using StyleDialogDialog = PageReady<CStyleDialog>;

std::vector<engine::Element*> StyleDialogRows(StyleDialogDialog& d) {
  std::vector<engine::Element*> rows;
  d.CollectRows(rows);
  return rows;
}

// Reads the current value of the text area, including lines added by buttons or typed by the user,
// with line breaks as LF.
CString Answer(StyleDialogDialog& d) {
  engine::Element* ans = d.Page()->elementById(u"ans");
  return CString(Forms(ans).value(ans).c_str());
}

class StyleDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
  }
  // The hook is not part of the fixture and would stay set for the next test, with references to
  // locals of a test that has ended.
  void TearDown() override { SetFontDialogHook(nullptr); }
  CWinApp m_app{u"Quorvane"};
};

}  // namespace

TEST(StyleDefinitionText, DefinitionLinesBecomeDeclarationText) {
  struct Case {
    const char16_t* lines;
    const char16_t* declarations;
  };
  // Blank lines are dropped, blanks around the name and value are trimmed, and the remaining lines
  // are joined by ";". A semicolon already ending a line is kept, so "color:red;" followed by
  // "width:1px" gives ";;". Repeated lines, empty values and lines without a colon pass through.
  const Case cases[] = {
      {u"\r\ncolor : red\r\nwidth : 10px", u"color:red;width:10px"},
      {u"color:red;\r\nwidth:1px", u"color:red;;width:1px"},
      {u"\r\ncolor : \r\nwidth : 1px", u"color:;width:1px"},
      {u"\r\n\r\n  \r\n", u""},
      {u"  margin  :  0 auto  ", u"margin:0 auto"},
      {u"\r\nwidth : 5px\r\nwidth : 5px", u"width:5px;width:5px"},
      {u"\r\n   nocolon", u"nocolon"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CStyleDialog::NormaliseDefinition(c.lines), CString(c.declarations)) << static_cast<int>(&c - cases);
}

TEST(StyleDefinitionText, OnePropertysValueIsItsOwnDeclarationsValueAlone) {
  struct Case {
    const char16_t* style;
    const char16_t* property;
    const char16_t* value;
  };
  // When a property occurs twice the last one counts, so "width:1px;width:2px" gives "2px". Names
  // are compared without regard to case, and the semicolon inside url(a;b.png) does not end the
  // declaration. Empty text or an empty value gives an empty result.
  const Case cases[] = {
      // A second adopted line stays out of the value.
      {u"color:red;width:10px", u"color", u"red"},
      {u"width:10px;color:red", u"color", u"red"},
      {u"width:1px;width:2px", u"width", u"2px"},
      {u"COLOR: blue", u"color", u"blue"},
      {u"background:url(a;b.png)", u"background", u"url(a;b.png)"},
      // Adopted under another name: the first declaration's value, as typed.
      {u"border:1px solid;color:red", u"border-top", u"1px solid"},
      {u"color:", u"color", u""},
      {u"", u"color", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CStyleDialog::ValueForProperty(c.style, c.property), CString(c.value)) << static_cast<int>(&c - cases);
  // The name ends at the first colon, ASCII or full-width, and loses its trailing blank:
  // "order：x:y" gives "order" although an ASCII colon follows later. A label without a colon is
  // returned whole.
  EXPECT_EQ(CStyleDialog::LabelProperty(u"width :"), CString(u"width"));
  EXPECT_EQ(CStyleDialog::LabelProperty(u"order：x:y"), CString(u"order"));
  EXPECT_EQ(CStyleDialog::LabelProperty(u"flex-wrap:"), CString(u"flex-wrap"));
  EXPECT_EQ(CStyleDialog::LabelProperty(u"名前だけ"), CString(u"名前だけ"));
}

TEST_F(StyleDialogTest, CategoriesShowTheirRowsAndAllShowsEveryRow) {
  StyleDialogDialog dialog;
  size_t rowCount = 0;
  std::vector<std::u16string> background, flex, all;
  LONG boxWidth = 0, boxRight = 0, viewWidth = 0, scrollBottom = 0;
  CRect client;
  dialog.onReady = [&](StyleDialogDialog& d) {
    // The elements are collected once and used after every category click. A category only changes
    // which of them are shown, and ShownNames looks at that state at the moment it is called.
    const auto rows = StyleDialogRows(d);
    rowCount = rows.size();
    // The definition box and the scrolling catalogue fit the dialog's client area.
    d.GetClientRect(&client);
    LONG left = 0, bodyWidth = 0;
    d.Page()->elementById(u"def")->get_offsetLeft(&left);
    d.Page()->elementById(u"def")->get_offsetWidth(&boxWidth);
    d.Page()->elementById(u"oBody")->get_clientWidth(&bodyWidth);
    // The right edge is the box's offset plus its width, compared after the run with the client
    // width of the body so that the box does not stick out sideways.
    boxRight = left + boxWidth;
    viewWidth = bodyWidth;
    LONG top = 0, height = 0;
    d.Page()->elementById(u"in_scroll")->get_offsetTop(&top);
    d.Page()->elementById(u"in_scroll")->get_offsetHeight(&height);
    scrollBottom = top + height;
    // Lets the waiting messages be handled before the picture is taken.
    dialogtest::PumpPending();
    EXPECT_TRUE(CaptureWindowToPng(d.GetSafeHwnd(), (std::string(QV_WINDOWS_PICTURES) + "/style_definition.png").c_str()));
    Click(d.Page()->elementById(u"button_g"));
    background = ShownNames(rows);
    Click(d.Page()->elementById(u"button_x"));
    flex = ShownNames(rows);
    Click(d.Page()->elementById(u"button_z"));
    all = ShownNames(rows);
    d.EndDialog(IDCANCEL);
  };
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  // The total is fixed by the catalogue page, so adding or removing a row there means changing
  // this number here and in the other tests that use it. The same count for "all" below shows that
  // no row stays hidden.
  EXPECT_EQ(rowCount, 233u);
  EXPECT_LE(boxRight, viewWidth);
  EXPECT_GT(boxWidth, client.Width() / 2);
  EXPECT_LE(scrollBottom, client.Height());
  EXPECT_EQ(all.size(), 233u);
  // Compares whole labels, so the names looked for must include the " :" that the page shows after
  // the property.
  auto has = [](const std::vector<std::u16string>& names, const std::u16string& label) {
    return std::find(names.begin(), names.end(), label) != names.end();
  };
  // StyleDialogRows without a category letter appear under "全て" only.
  for (const char16_t* label : {u"cursor :", u"quotes :"}) {
    EXPECT_TRUE(has(all, label));
    EXPECT_FALSE(has(background, label));
    EXPECT_FALSE(has(flex, label));
  }
  EXPECT_TRUE(has(background, u"background-color :"));
  EXPECT_TRUE(has(background, u"z-index :"));
  EXPECT_FALSE(has(background, u"width :"));
  EXPECT_TRUE(has(flex, u"flex-wrap :"));
  EXPECT_FALSE(has(flex, u"background-color :"));
  // The exact count also catches a foreign row slipping into this category, which the single
  // checks above would miss.
  EXPECT_EQ(flex.size(), 10u);
}

TEST_F(StyleDialogTest, AddButtonsWriteTheirRowsValuesAndAdoptionJoinsThem) {
  StyleDialogDialog dialog;
  CString shown;
  dialog.onReady = [&](StyleDialogDialog& d) {
    const auto rows = StyleDialogRows(d);
    // Number and unit: a keyword unit with an empty number, then a number with a unit.
    engine::Element* width = RowNamed(rows, u"width");
    ASSERT_NE(width, nullptr);
    // The number field is still empty here, so the value is the unit alone and the line becomes
    // "width : auto".
    SelectOption(Children(width, u"SELECT")[0], u"auto");
    Click(AddButton(width));
    Forms(width).setValue(Children(width, u"INPUT")[0], u"50");
    SelectOption(Children(width, u"SELECT")[0], u"%");
    // The second add for the same row appends "width : 50%" as a new line and leaves the "auto"
    // line in place.
    Click(AddButton(width));
    // The corner radius has its button before its field.
    engine::Element* corner = RowNamed(rows, u"border-top-left-radius");
    Forms(corner).setValue(Children(corner, u"INPUT")[0], u"5");
    SelectOption(Children(corner, u"SELECT")[0], u"px");
    Click(AddButton(corner));
    // Two fields around the unit list: both texts in child order.
    engine::Element* columns = RowNamed(rows, u"column-width");
    Forms(columns).setValue(Children(columns, u"INPUT")[0], u"3");
    SelectOption(Children(columns, u"SELECT")[0], u"em");
    Forms(columns).setValue(Children(columns, u"INPUT")[1], u"!");
    // The parts are joined without blanks in the order they stand in the row: "3", "em" and "!"
    // give "3em!".
    Click(AddButton(columns));
    // A choice list, and a colour field with its preset text.
    engine::Element* display = RowNamed(rows, u"display");
    SelectOption(Children(display, u"SELECT")[0], u"block");
    Click(AddButton(display));
    Click(AddButton(RowNamed(rows, u"color")));
    // Adding the unchanged preset a second time must give a second identical line, since repeats
    // are not filtered out.
    Click(AddButton(RowNamed(rows, u"color")));
    SelectOption(d.Page()->elementById(u"invade"), u"高");
    // The text is read before the adopt button is clicked, because adoption ends the modal run.
    shown = Answer(d);
    Click(d.Page()->elementById(u"ans_button"));
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // Each add starts a line of its own (the text area keeps its line breaks as LF).
  EXPECT_EQ(shown, CString(u"\nwidth : auto\nwidth : 50%\nborder-top-left-radius : 5px\ncolumn-width : 3em!"
                           u"\ndisplay : block\ncolor : red\ncolor : red"));
  // The text area began with an empty line, and adoption drops it: the result starts with "width"
  // and not with a semicolon.
  EXPECT_EQ(dialog.m_strStyle, CString(u"width:auto;width:50%;border-top-left-radius:5px;column-width:3em!;"
                                       u"display:block;color:red;color:red"));
  // The choice "高" made in the "invade" list comes back as the number 3.
  EXPECT_EQ(dialog.m_nPenetration, 3);
}

TEST_F(StyleDialogTest, OnePropertyRunShowsItsRowAloneAndGivesItsValue) {
  StyleDialogDialog dialog;
  std::vector<std::u16string> shown;
  std::u16string barDisplay, penetration;
  dialog.onReady = [&](StyleDialogDialog& d) {
    const auto rows = StyleDialogRows(d);
    shown = ShownNames(rows);
    CComPtr<IHTMLStyle> style;
    d.Page()->elementById(u"category")->get_style(&style);
    CComBSTR value;
    style->get_display(&value);
    // The style may hand back a null string when nothing is set, and a std::u16string must not be
    // built from a null pointer.
    barDisplay = std::u16string(value ? value : u"");
    CComPtr<IHTMLStyle> aqua;
    d.Page()->elementById(u"inv_aqua")->get_style(&aqua);
    CComBSTR visibility;
    aqua->get_visibility(&visibility);
    // The penetration choice is hidden by visibility, unlike the category bar, which is taken out
    // by display, so two different style properties are read.
    penetration = std::u16string(visibility ? visibility : u"");
    engine::Element* row = RowNamed(rows, u"border-top-width");
    Forms(row).setValue(Children(row, u"INPUT")[0], u"3");
    SelectOption(Children(row, u"SELECT")[0], u"px");
    Click(AddButton(row));
    // A second line typed by hand must not end up in the value.
    engine::Element* ans = d.Page()->elementById(u"ans");
    // The area now holds the added "border-top-width : 3px" line and this one. Only the value of
    // the edited property may be returned, so the result is "3px" without name or colour.
    Forms(ans).setValue(ans, Forms(ans).value(ans) + u"\r\ncolor : red");
    Click(d.Page()->elementById(u"ans_button"));
  };
  // The property is given in its script spelling. The dialog turns "borderTopWidth" into
  // "border-top-width", finds the row by that name and keeps it in m_strProperty.
  ASSERT_EQ(dialog.EditProperty(u"borderTopWidth"), IDOK);
  EXPECT_EQ(shown, std::vector<std::u16string>{u"border-top-width :"});
  EXPECT_EQ(barDisplay, u"none");
  EXPECT_EQ(penetration, u"hidden");
  EXPECT_EQ(dialog.m_strProperty, CString(u"border-top-width"));
  EXPECT_EQ(dialog.m_strStyle, CString(u"3px"));
}

// With no matching row to single out, the dialog falls back to the full catalogue instead of
// showing an empty page.
TEST_F(StyleDialogTest, OnePropertyRunForAPropertyNotInTheCatalogueShowsEveryRow) {
  StyleDialogDialog dialog;
  size_t shown = 0;
  // Set before the run so that the check at the end can tell an untouched text from one that was
  // cleared or overwritten.
  dialog.m_strStyle = u"kept";
  dialog.onReady = [&](StyleDialogDialog& d) {
    shown = ShownNames(StyleDialogRows(d)).size();
    d.EndDialog(IDCANCEL);
  };
  ASSERT_EQ(dialog.EditProperty(u"noSuchThing"), IDCANCEL);
  EXPECT_EQ(shown, 233u);
  // Cancel leaves the earlier text.
  EXPECT_EQ(dialog.m_strStyle, CString(u"kept"));
}

TEST_F(StyleDialogTest, InitialTextFillsTheAreaAndTheFontButtonFillsItsField) {
  const std::vector<std::u16string> families = FontFamilyNames();
  ASSERT_FALSE(families.empty());
  // Answers in place of the real font dialog, which would wait for a user. Returning true stands
  // for OK, and the face name set here is the part expected in the field.
  SetFontDialogHook([&](const FontDialogRequest&, FontDialogAnswer* answer) {
    answer->faceName = families.front();
    answer->pointSize = 120;
    return true;
  });
  StyleDialogDialog dialog;
  // The initial text has to be set before DoModal, since the callback already finds it in the text
  // area.
  dialog.m_strInitial = u"color : red\r\nmargin : 0";
  CString before;
  std::u16string face;
  dialog.onReady = [&](StyleDialogDialog& d) {
    before = Answer(d);
    engine::Element* row = RowNamed(StyleDialogRows(d), u"font-family");
    ASSERT_NE(row, nullptr);
    for (engine::Element* b : Children(row, u"BUTTON"))
      if (b->attribute(u"class") == u"font_dlg") Click(b);
    face = Forms(row).value(Children(row, u"INPUT")[0]);
    // The font button only fills the field. It takes the row's add button to put the "font-family"
    // line under the two initial ones.
    Click(AddButton(row));
    Click(d.Page()->elementById(u"ans_button"));
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The initial text went in with CRLF and is read back with LF, as the text area keeps its
  // breaks.
  EXPECT_EQ(before, CString(u"color : red\nmargin : 0"));
  EXPECT_EQ(face, families.front());
  EXPECT_EQ(dialog.m_strStyle, CString(u"color:red;margin:0;font-family:") + CString(families.front()));
}

TEST_F(StyleDialogTest, OkByTheKeyboardAdoptsTheTextAsTheAdoptButtonDoes) {
  StyleDialogDialog dialog;
  dialog.onReady = [&](StyleDialogDialog& d) {
    engine::Element* ans = d.Page()->elementById(u"ans");
    Forms(ans).setValue(ans, u"width : 3px\r\nheight : 1em");
    // A WM_COMMAND with IDOK and no control handle, as the dialog gets it from the Enter key. It
    // must read the text area just as the page's own button does, or the typed lines would be
    // lost.
    d.SendMessage(WM_COMMAND, IDOK);
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_strStyle, CString(u"width:3px;height:1em"));
}

TEST_F(StyleDialogTest, EveryColourAndFontButtonHasAFieldBeforeItToFill) {
  StyleDialogDialog dialog;
  int pickers = 0, withField = 0;
  engine::Element* firstOfCorner = nullptr;
  dialog.onReady = [&](StyleDialogDialog& d) {
    for (engine::Element* row : StyleDialogRows(d)) {
      for (engine::Element* button : Children(row, u"BUTTON")) {
        const std::u16string kind = button->attribute(u"class");
        // Other buttons, such as the add button, need no field before them and are not counted.
        if (kind != u"col_dlg" && kind != u"font_dlg") continue;
        ++pickers;
        if (CDefinitionPage::FindInputBefore(button) != nullptr) ++withField;
      }
    }
    // The corner radius's add button stands first: no field precedes it.
    firstOfCorner = CDefinitionPage::FindInputBefore(AddButton(RowNamed(StyleDialogRows(d), u"border-top-right-radius")));
    d.EndDialog(IDCANCEL);
  };
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  // Checking the exact number as well keeps the test from passing when no picker is found at all.
  // Equal counts then mean that each picker has a field to fill.
  EXPECT_EQ(pickers, 23);
  EXPECT_EQ(withField, 23);
  // The search only looks at what stands before the button, so the field that follows the add
  // button in this row must not be returned.
  EXPECT_EQ(firstOfCorner, nullptr);
}
