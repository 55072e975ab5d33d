// Form controls on a shown page: their live state against their attributes, typing and
// the caret in fields (input method results too), focus and Tab order, clicks on check
// boxes, radio buttons, labels and lists with their events, and the picture they make.
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/imm/ImeInjection.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/String.h"
#include "platform/win/Keys.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;
using engine::Element;
using engine::FormControls;

namespace {

constexpr const char* kForm =
    "<body style='margin:0'>"
    "<form id=f1>"
    "<input id=name value='Taro' style='position:absolute;left:10px;top:10px;width:150px'>"
    "<input id=pw type=password value='x' style='position:absolute;left:200px;top:10px'>"
    "<input id=num type=number value='5' style='position:absolute;left:10px;top:300px'>"
    "<input id=hid type=hidden value='h'>"
    "<input id=cb type=checkbox style='position:absolute;left:10px;top:50px'>"
    "<label id=cblabel for=cb style='position:absolute;left:40px;top:50px'>Newsletter</label>"
    "<input id=r1 type=radio name=plan checked style='position:absolute;left:10px;top:80px'>"
    "<input id=r2 type=radio name=plan style='position:absolute;left:40px;top:80px'>"
    "<select id=sel style='position:absolute;left:10px;top:110px'>"
    "<option>Free</option><optgroup label=Paid><option value=std>Standard</option>"
    "<option disabled>Gold</option><option>Premium</option></optgroup></select>"
    "<select id=list size=3 style='position:absolute;left:200px;top:110px'>"
    "<option>One</option><option>Two</option><option>Three</option><option>Four</option><option>Five</option>"
    "</select>"
    "<textarea id=ta rows=3 cols=20 style='position:absolute;left:10px;top:200px'>a\nb</textarea>"
    "<button id=go tabindex=1 style='position:absolute;left:300px;top:50px'>Go</button>"
    "<input id=off disabled style='position:absolute;left:300px;top:300px'>"
    "<span id=skip tabindex=-1>skip</span>"
    "</form>"
    "<form><input id=r3 type=radio name=plan checked style='position:absolute;left:70px;top:80px'></form>"
    "</body>";

class FormControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = page.Open(FileUrl(WritePage("form_controls.html", kForm)));
    ASSERT_NE(doc, nullptr);
  }
  Element* El(const char16_t* id) { return doc->elementById(id); }
  FormControls& forms() { return doc->host().forms(); }
  POINT Center(const char16_t* id) {
    RECT r = doc->layout().boundingClientRect(El(id));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Click(POINT at) {
    page.Press(at);
    page.Release(at);
  }
  void Type(std::u16string_view text) {
    for (char16_t c : text) SendMessageW(page.view->window(), WM_CHAR, c, 0);
  }
  void Key(UINT vk) { SendMessageW(page.view->window(), WM_KEYDOWN, vk, 0); }
  // Records the events of the given types at the document, as "type:id".
  void Record(std::initializer_list<const char16_t*> types) {
    if (!window) doc->get_parentWindow(&window);
    for (const char16_t* type : types) {
      doc->host().setHandler(doc, type, Handler::Of([this] {
        CComPtr<IHTMLEventObj> event;
        window->get_event(&event);
        CComBSTR type;
        event->get_type(&type);
        CComPtr<IHTMLElement> src;
        event->get_srcElement(&src);
        CComBSTR id;
        if (src) src->get_id(&id);
        log.push_back(Utf16ToUtf8(CString(type).str()) + ":" + Utf16ToUtf8(CString(id).str()));
      }));
    }
  }

  ShownPage page{560, 520};
  engine::Document* doc = nullptr;
  // Handlers reach the window through the fixture: one of their own would keep the page alive.
  CComPtr<IHTMLWindow2> window;
  std::vector<std::string> log;
};

TEST_F(FormControlTest, TheValueAndCheckedPropertiesFollowTheirAttributesUntilSet) {
  Element* name = El(u"name");
  CComBSTR value;
  name->get_value(&value);
  EXPECT_EQ(CString(value).str(), u"Taro");
  // While nobody set the value, the attribute is the value.
  name->setAttribute(u"value", u"Hanako");
  EXPECT_EQ(forms().value(name), u"Hanako");
  name->put_value(CComBSTR(u"Jiro"));
  name->setAttribute(u"value", u"Saburo");
  EXPECT_EQ(forms().value(name), u"Jiro");
  CComBSTR defaultValue;
  name->get_defaultValue(&defaultValue);
  EXPECT_EQ(CString(defaultValue).str(), u"Saburo");
  // A single-line field keeps no line breaks; a text area's default is its text.
  forms().setValue(name, u"a\r\nb");
  EXPECT_EQ(forms().value(name), u"ab");
  EXPECT_EQ(forms().defaultValue(El(u"ta")), u"a\nb");

  Element* cb = El(u"cb");
  VARIANT_BOOL on = VARIANT_TRUE;
  cb->get_checked(&on);
  EXPECT_EQ(on, VARIANT_FALSE);
  cb->put_defaultChecked(VARIANT_TRUE);
  cb->get_status(&on);
  EXPECT_EQ(on, VARIANT_TRUE);
  cb->put_status(VARIANT_FALSE);
  cb->put_defaultChecked(VARIANT_TRUE);
  cb->get_checked(&on);
  EXPECT_EQ(on, VARIANT_FALSE) << "a check box set by a caller no longer follows its attribute";
  EXPECT_TRUE(cb->hasAttribute(u"checked"));
  EXPECT_EQ(forms().value(cb), u"on");
}

TEST_F(FormControlTest, RadioButtonsOfOneNameAndFormUncheckEachOther) {
  EXPECT_TRUE(forms().checked(El(u"r1")));
  EXPECT_TRUE(forms().checked(El(u"r3"))) << "another form's group is its own";
  El(u"r2")->put_checked(VARIANT_TRUE);
  EXPECT_FALSE(forms().checked(El(u"r1")));
  EXPECT_TRUE(forms().checked(El(u"r2")));
  EXPECT_TRUE(forms().checked(El(u"r3")));
  // Clicked, a radio button checks itself and unchecks the group.
  Click(Center(u"r1"));
  EXPECT_TRUE(forms().checked(El(u"r1")));
  EXPECT_FALSE(forms().checked(El(u"r2")));
}

TEST_F(FormControlTest, SelectsKeepTheirSelectionAcrossOptionGroups) {
  Element* sel = El(u"sel");
  Element* list = El(u"list");
  LONG index = 7;
  sel->get_selectedIndex(&index);
  EXPECT_EQ(index, 0) << "a drop-down list shows its first option";
  list->get_selectedIndex(&index);
  EXPECT_EQ(index, -1) << "a list box may show none";
  sel->put_selectedIndex(3);
  EXPECT_EQ(forms().value(sel), u"Premium");
  forms().setValue(sel, u"std");
  EXPECT_EQ(forms().selectedIndex(sel), 1);
  EXPECT_TRUE(forms().optionSelected(FormControls::Options(sel)[1]));
  EXPECT_FALSE(forms().optionSelected(FormControls::Options(sel)[0]));
  sel->put_selectedIndex(-1);
  sel->get_selectedIndex(&index);
  EXPECT_EQ(index, -1) << "a drop-down list set to no selection shows none";
  EXPECT_EQ(forms().value(sel), u"");
}

TEST_F(FormControlTest, TypingEditsTheFocusedFieldAtItsCaret) {
  Click(Center(u"name"));
  ASSERT_EQ(forms().focused(), El(u"name"));
  Key(VK_END);
  Type(u"!x");
  EXPECT_EQ(forms().value(El(u"name")), u"Taro!x");
  Key(VK_LEFT);
  Key(VK_LEFT);
  Key(VK_BACK);
  EXPECT_EQ(forms().value(El(u"name")), u"Tar!x");
  Key(VK_DELETE);
  EXPECT_EQ(forms().value(El(u"name")), u"Tarx");
  Key(VK_HOME);
  Type(u"<");
  EXPECT_EQ(forms().value(El(u"name")), u"<Tarx");
  // A selection made with Shift is replaced by what is typed.
  forms().keyDown(VK_END, true, false);
  EXPECT_EQ(forms().anchor(El(u"name")), 1);
  EXPECT_EQ(forms().caret(El(u"name")), 5);
  Type(u"Z");
  EXPECT_EQ(forms().value(El(u"name")), u"<Z");
  // Backspace and Delete at the ends change nothing.
  Key(VK_DELETE);
  Key(VK_HOME);
  Key(VK_BACK);
  EXPECT_EQ(forms().value(El(u"name")), u"<Z");
  // The attribute stays as the page wrote it.
  EXPECT_EQ(El(u"name")->attribute(u"value"), u"Taro");
}

TEST_F(FormControlTest, APressPlacesTheCaretAndADragSelects) {
  Element* name = El(u"name");
  RECT content = forms().contentRect(name);
  int mid = (content.top + content.bottom) / 2;
  page.Press(POINT{content.left + 1, mid});
  EXPECT_EQ(forms().caret(name), 0);
  page.Move(POINT{content.right - 2, mid}, true);
  page.Release(POINT{content.right - 2, mid});
  EXPECT_EQ(forms().anchor(name), 0);
  EXPECT_EQ(forms().caret(name), 4);
  EXPECT_FALSE(forms().selecting());
}

TEST_F(FormControlTest, InputMethodResultsAndOtherFieldsTakeTheirCharacters) {
  Click(Center(u"ta"));
  ASSERT_EQ(forms().focused(), El(u"ta"));
  forms().keyDown(VK_HOME, false, true);  // the start of the text
  Key(VK_END);                            // the end of its line "a"
  ASSERT_TRUE(InjectImeComposition(u"にほん"));
  ASSERT_TRUE(InjectImeResult(u"日本"));
  Pump();
  EXPECT_EQ(forms().value(El(u"ta")), u"a日本\nb");
  Key(VK_DOWN);
  Type(u"\r");
  EXPECT_EQ(forms().value(El(u"ta")), u"a日本\nb\n");
  // Lines past the area's three rows scroll it, and a press reads the lines shown.
  Type(u"c\rd\re");
  Element* ta = El(u"ta");
  int row = forms().rowHeight(ta);
  EXPECT_EQ(forms().textScrollY(ta), 2 * row);
  RECT area = forms().contentRect(ta);
  page.Press(POINT{area.left + 1, area.top + row / 2});
  page.Release(POINT{area.left + 1, area.top + row / 2});
  EXPECT_EQ(forms().caret(ta), 6) << "the start of the line \"c\", the first one shown";
  EXPECT_EQ(forms().textScrollY(ta), 2 * row) << "the lines stay while the caret's line is in view";
  // A number field takes digits only and steps with the arrows.
  Click(Center(u"num"));
  Key(VK_END);
  Type(u"2x");
  EXPECT_EQ(forms().value(El(u"num")), u"52");
  Key(VK_UP);
  EXPECT_EQ(forms().value(El(u"num")), u"53");
  // A password field keeps what was typed and shows dots.
  Click(Center(u"pw"));
  Key(VK_END);
  Type(u"yz");
  EXPECT_EQ(forms().value(El(u"pw")), u"xyz");
  EXPECT_EQ(forms().shownText(El(u"pw")), u"\u25CF\u25CF\u25CF");
}

TEST_F(FormControlTest, TabFollowsTabIndexThenDocumentOrderAndTellsChanges) {
  Record({u"focusin", u"focusout", u"change"});
  std::vector<std::u16string> order;
  Key(VK_TAB);
  for (int i = 0; i < 12 && forms().focused(); ++i) {
    order.push_back(CString(forms().focused()->attribute(u"id").c_str()).str());
    if (order.back() == u"name") Type(u"!");
    Key(VK_TAB);
  }
  std::vector<std::u16string> expected{u"go", u"name", u"pw", u"num", u"cb", u"r1", u"r2",
                                       u"sel", u"list", u"ta", u"r3"};
  EXPECT_EQ(order, expected) << "hidden, disabled and tabindex=-1 are passed over";
  EXPECT_EQ(forms().focused(), nullptr);
  // Tab selects a field's text, so the typed "!" replaced it; its change is told as it loses the focus.
  EXPECT_EQ(forms().value(El(u"name")), u"!");
  std::vector<std::string> expectedLog{"focusin:go", "focusout:go", "focusin:name", "change:name", "focusout:name",
                                       "focusin:pw"};
  ASSERT_GE(log.size(), expectedLog.size());
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 6), expectedLog);
  // Shift+Tab from nothing goes to the last.
  forms().keyDown(VK_TAB, true, false);
  EXPECT_EQ(forms().focused(), El(u"r3"));
}

TEST_F(FormControlTest, ClicksCheckAndTellChangesUnlessThePageCancelsThem) {
  Record({u"click", u"change"});
  Click(Center(u"cb"));
  EXPECT_TRUE(forms().checked(El(u"cb")));
  // A label passes its click to the control it names.
  Click(Center(u"cblabel"));
  EXPECT_FALSE(forms().checked(El(u"cb")));
  EXPECT_EQ(forms().focused(), El(u"cb"));
  std::vector<std::string> expected{"click:cb", "change:cb", "click:cblabel", "click:cb", "change:cb"};
  EXPECT_EQ(log, expected);
  // A cancelled click leaves the box as it was and tells no change.
  doc->host().setHandler(El(u"cb"), u"click", Handler::Of([this] {
    CComPtr<IHTMLEventObj> event;
    window->get_event(&event);
    event->put_returnValue(CComVariant(false));
  }));
  log.clear();
  Click(Center(u"cb"));
  EXPECT_FALSE(forms().checked(El(u"cb")));
  EXPECT_EQ(log, std::vector<std::string>{"click:cb"});
  // A disabled control takes no click at all.
  log.clear();
  Click(Center(u"off"));
  EXPECT_TRUE(log.empty());
  EXPECT_NE(forms().focused(), El(u"off"));
  // Space clicks the focused box, as the mouse does.
  forms().focus(El(u"cb"));
  doc->host().setHandler(El(u"cb"), u"click", CComVariant());
  Key(VK_SPACE);
  EXPECT_TRUE(forms().checked(El(u"cb")));
}

TEST_F(FormControlTest, ADropDownListOpensChoosesAndSkipsDisabledOptions) {
  Record({u"change"});
  Element* sel = El(u"sel");
  Click(Center(u"sel"));
  ASSERT_EQ(forms().openList(), sel);
  RECT list = forms().openListRect();
  int row = forms().rowHeight(sel);
  // Rows: Free, the heading "Paid", Standard, Gold, Premium. The heading chooses nothing.
  Click(POINT{list.left + 5, list.top + 1 + row + row / 2});
  EXPECT_EQ(forms().openList(), nullptr);
  EXPECT_EQ(forms().selectedIndex(sel), 0);
  Click(Center(u"sel"));
  Click(POINT{list.left + 5, list.top + 1 + 4 * row + row / 2});
  EXPECT_EQ(forms().value(sel), u"Premium");
  // The keyboard steps over the disabled option.
  Key(VK_UP);
  EXPECT_EQ(forms().value(sel), u"std");
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(forms().selectedIndex(sel), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"change:sel", "change:sel", "change:sel"}));
  // A list box chooses the row clicked.
  RECT content = forms().contentRect(El(u"list"));
  Click(POINT{content.left + 5, content.top + row + row / 2});
  EXPECT_EQ(forms().value(El(u"list")), u"Two");
  // A list box longer than its rows scrolls to keep its choice in view; a click reads the rows shown.
  Key(VK_END);
  EXPECT_EQ(forms().value(El(u"list")), u"Five");
  EXPECT_EQ(forms().firstRow(El(u"list")), 2);
  Click(POINT{content.left + 5, content.top + row / 2});
  EXPECT_EQ(forms().value(El(u"list")), u"Three");
  EXPECT_EQ(forms().firstRow(El(u"list")), 2);
}

// A text area wraps its lines to its width, as browsers do: after blanks (which hang at the
// end of their line), between Japanese characters (no line starts with a closing mark), and
// where a word wider than the area reaches the edge; wrap="off" keeps each line whole. The
// caret keys and a press go by the lines shown.
TEST_F(FormControlTest, ATextAreaWrapsItsLinesToItsWidth) {
  doc = page.Open(FileUrl(WritePage("form_wrap_measure.html", "<textarea id=w style='font:13px monospace'></textarea>")));
  ASSERT_NE(doc, nullptr);
  const engine::BoxStyle* style = doc->layout().styleOf(El(u"w"));
  ASSERT_NE(style, nullptr);
  const int cw = doc->layout().measurer().width(style->font, u"x");
  ASSERT_GT(cw, 0);
  // Room for ten narrow characters and a half.
  const std::string width = std::to_string(10 * cw + cw / 2);
  const std::string page1 =
      "<body style='margin:0'><textarea id=w style='position:absolute;left:0;top:0;font:13px monospace;padding:0;"
      "width:" + width + "px;height:300px'></textarea>"
      "<textarea id=off wrap=off style='position:absolute;left:0;top:320px;font:13px monospace;padding:0;"
      "width:" + width + "px;height:60px'></textarea></body>";
  doc = page.Open(FileUrl(WritePage("form_wrap.html", page1)));
  ASSERT_NE(doc, nullptr);
  Element* area = El(u"w");
  style = doc->layout().styleOf(area);
  ASSERT_NE(style, nullptr);

  auto shown = [&](Element* e) {
    std::vector<std::u16string> lines;
    const std::u16string text = forms().shownText(e);
    for (const FormControls::TextLine& line : forms().textLines(e))
      lines.push_back(text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length)));
    return lines;
  };
  struct Case {
    const char16_t* text;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"alpha beta gamma", {u"alpha beta ", u"gamma"}},
      {u"one two  three", {u"one two  ", u"three"}},
      {u"abcdefghijklmnopqrstuvwxy", {u"abcdefghij", u"klmnopqrst", u"uvwxy"}},
      {u"abcdefghijkl\nmn", {u"abcdefghij", u"kl", u"mn"}},
      {u"short", {u"short"}},
      {u"", {u""}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    forms().setValue(area, cases[i].text);
    EXPECT_EQ(shown(area), cases[i].lines);
  }
  // Japanese wraps between characters, never before a closing mark, and loses nothing.
  const std::u16string japanese = u"あいうえおかきくけこ、さしすせそ。たちつてと";
  forms().setValue(area, japanese);
  std::u16string joined;
  const std::vector<std::u16string> jlines = shown(area);
  ASSERT_GT(jlines.size(), 1u);
  for (const std::u16string& line : jlines) {
    joined += line;
    EXPECT_NE(line.front(), u'、');
    EXPECT_NE(line.front(), u'。');
    EXPECT_LE(doc->layout().measurer().width(style->font, line), 10 * cw + cw / 2);
  }
  EXPECT_EQ(joined, japanese);
  // wrap="off": one line, however long.
  forms().setValue(El(u"off"), u"abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(shown(El(u"off")), std::vector<std::u16string>{u"abcdefghijklmnopqrstuvwxy"});

  // The caret keys: End stops before the hanging blank, Down and Up keep the caret's x.
  forms().setValue(area, u"alpha beta gamma");
  Click(Center(u"w"));
  ASSERT_EQ(forms().focused(), area);
  forms().keyDown(VK_HOME, false, true);
  Key(VK_END);
  EXPECT_EQ(forms().caret(area), 10);
  Key(VK_DOWN);
  EXPECT_EQ(forms().caret(area), 16) << "the end of \"gamma\", the nearest place under the caret";
  Key(VK_HOME);
  EXPECT_EQ(forms().caret(area), 11);
  Key(VK_UP);
  EXPECT_EQ(forms().caret(area), 0);
  // A press on the second line shown lands in it.
  const RECT content = forms().contentRect(area);
  const int row = forms().rowHeight(area);
  Click(POINT{content.left + 1, content.top + row + row / 2});
  EXPECT_EQ(forms().caret(area), 11);
  Click(POINT{content.right - 1, content.top + row / 2});
  EXPECT_EQ(forms().caret(area), 10) << "the end of the first line shown, before its hanging blank";
  // The second line is drawn under the first, inside the area.
  forms().setValue(area, u"abcdefghijklmnopqrstuvwxy");
  bool ink = false;
  for (int y = content.top + row; y < content.top + 2 * row && !ink; ++y)
    for (int x = content.left; x < content.left + 3 * cw && !ink; ++x) ink = page.Pixel(x, y) != page.Pixel(content.right - 2, content.bottom - 2);
  EXPECT_TRUE(ink) << "no text on the second line";
}

// A page with every kind of control, in the order a settings page has them.
constexpr const char* kEveryKind =
    "<body style='margin:8px;font-family:sans-serif'>"
    "<style>label.k{display:inline-block;width:90px} p{margin:6px 0}</style>"
    "<p><label class=k for=t>Text</label><input id=t value='Taro'></p>"
    "<p><label class=k>Password</label><input type=password value='secret'></p>"
    "<p><label class=k>Number</label><input type=number value='12' size=6><input type=hidden value=h></p>"
    "<p><label class=k>Options</label><label><input type=checkbox checked> Bold</label> "
    "<label><input id=italic type=checkbox> Italic</label> <input type=checkbox disabled> Off</p>"
    "<p><label class=k>Align</label><input type=radio name=a checked> Left <input type=radio name=a> Centre"
    " <input type=radio name=a> Right</p>"
    "<p><label class=k>List</label><select size=4 multiple><optgroup label=Block><option selected>div</option>"
    "<option>p</option></optgroup><optgroup label=Inline><option selected>span</option></optgroup></select></p>"
    "<p><label class=k>Comment</label><textarea rows=3 cols=24>First line\nSecond line</textarea></p>"
    "<p><input type=submit> <input type=reset> <input type=button value='Apply'> <button>Preview</button> "
    "<input disabled value='disabled'></p>"
    "<p><label class=k>Size</label><select id=size><option>Small</option><option selected>Medium</option>"
    "<option>Large</option></select></p>"
    "</body>";

TEST_F(FormControlTest, APageOfEveryControlKindIsDrawn) {
  // The picture is for looking at; its pixels are checked where the state shows.
  doc = page.Open(FileUrl(WritePage("form_every_kind.html", kEveryKind)));
  ASSERT_NE(doc, nullptr);
  Element* text = nullptr;
  Element* size = nullptr;
  for (engine::Node* n = doc->documentElement(); n; n = n->nextInTree(doc->documentElement())) {
    Element* e = n->asElement();
    if (e && e->attribute(u"id") == u"t") text = e;
    if (e && e->attribute(u"id") == u"size") size = e;
  }
  ASSERT_TRUE(text && size);
  forms().setValue(text, u"Taro Yamada");
  // The label's click checks the box it holds; the select's list is open over the page.
  Click(Center(u"italic"));
  Click(Center(u"size"));
  ASSERT_EQ(forms().openList(), size);
  cairo_surface_t* picture = page.Picture();
  ASSERT_EQ(cairo_surface_write_to_png(picture, (std::string(QV_OUTPUT_DIR) + "/form_controls.png").c_str()),
            CAIRO_STATUS_SUCCESS);
  EXPECT_TRUE(forms().checked(El(u"italic")));
  // The open list's chosen row shows in the selection colour, the others in the field's.
  RECT list = forms().openListRect();
  int row = forms().rowHeight(size);
  EXPECT_EQ(page.Pixel(list.right - 3, list.top + 1 + row + row / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(page.Pixel(list.right - 3, list.top + 1 + row / 2), GetSysColor(COLOR_WINDOW));
}

}  // namespace
