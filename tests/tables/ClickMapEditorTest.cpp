// The image-map area editor on its own: the markup and names it builds, the defaults a shape
// choice gives, the order of its input checks, the area list's add, update and delete, links
// that hold the list's own brackets, and the step help that follows the editor's state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"
#include "tables/ClickMap2.h"
#include "tables/ClickMapMarkup.h"
#include "text/StrArray.h"

namespace {

// The cases work in two layers. Those on CClickMapMarkup pass strings in and compare the text that
// comes out, with no window involved; those on the fixture create the editor on a headless display
// and drive its controls by messages, as a user's choice or click would. The outcome is read back
// from the control texts, from GetAreas and from the display's record of message boxes. Adding
// needs an image, a link and a shape, while update and delete act on the selected area, so the
// order of the choices matters.
std::u16string U(const CString& s) { return s.str(); }

// Reading accepts several spellings in either case and writing gives one, so a round trip
// normalises: circ is shown as 円形 and written back as circle. A name outside the table passes
// through unchanged, as default does in both directions.
TEST(ClickMapMarkup, ShapeNamesBothWays) {
  const struct {
    const char16_t* area;
    const char16_t* shown;
  } read[] = {{u"rect", u"四角形"}, {u"RECTANGLE", u"四角形"}, {u"circ", u"円形"}, {u"Circle", u"円形"},
              {u"poly", u"多角形"}, {u"polygon", u"多角形"}, {u"default", u"default"}, {u"", u""}};
  // The failing row's index is its distance from the start of the array, which works because c is
  // a reference to the element and not a copy.
  for (const auto& c : read) EXPECT_EQ(U(CClickMapMarkup::ShapeNameOf(c.area)), c.shown) << &c - read;
  const struct {
    const char16_t* shown;
    const char16_t* area;
  } written[] = {{u"四角形", u"rect"}, {u"円形", u"circle"}, {u"多角形", u"polygon"}, {u"default", u"default"}};
  for (const auto& c : written) EXPECT_EQ(U(CClickMapMarkup::AreaShapeOf(c.shown)), c.area) << &c - written;
}

// The number is the lowest free one counting from 1, not one above the highest: with new_map2
// alone taken, the answer is new_map1. A blank entry in the list takes no number.
TEST(ClickMapMarkup, NewMapNamesAndUseMapReferences) {
  const struct {
    std::vector<const char16_t*> taken;
    const char16_t* name;
  } cases[] = {
      {{}, u"new_map1"},
      {{u"new_map1", u"new_map2"}, u"new_map3"},
      {{u"New_map1"}, u"new_map1"},          // names differ by case
      {{u" new_map1 ", u""}, u"new_map2"},   // trimmed before comparing
      {{u"new_map2"}, u"new_map1"},
  };
  for (const auto& c : cases) {
    CStrArray taken;
    for (const char16_t* name : c.taken) taken.AddStr(name);
    EXPECT_EQ(U(CClickMapMarkup::NewMapName(taken)), c.name);
  }
  // Hashes are removed from both ends, however many, while one inside the name stays: ##m# gives m
  // and #a#b gives a#b. The first pair is written out because the braced ones after it take their
  // type from it.
  for (auto [use, name] : {std::pair{u"#m", u"m"}, {u"##m#", u"m"}, {u"m", u"m"}, {u"###", u""}, {u"#a#b", u"a#b"}})
    EXPECT_EQ(U(CClickMapMarkup::StripHashes(use)), name) << std::u16string(use).size();
}

// Values stand between single quotes, so an apostrophe left as it is would end the attribute
// early. The unknown shape star is written as it stands, and empty coordinates still give a coords
// attribute.
TEST(ClickMapMarkup, EveryValueIsQuotedSafely) {
  const std::vector<CMapAreaRecord> areas = {{u"四角形", u"1,2,3,4", u"a'b.html"},
                                             {u"star", u"1,2", u"\"><script>x</script>"},
                                             {u"円形", u"", u"【x】y&z"}};
  EXPECT_EQ(U(CClickMapMarkup::BuildMarkup(u"my 'pic'.png", u"m<1>", areas)),
            u"<img src='my &#39;pic&#39;.png' usemap='#m&lt;1&gt;' ><map name='m&lt;1&gt;' >"
            u"<area shape='rect' coords='1,2,3,4' href='a&#39;b.html' >"
            u"<area shape='star' coords='1,2' href='&quot;&gt;&lt;script&gt;x&lt;/script&gt;' >"
            u"<area shape='circle' coords='' href='【x】y&amp;z' ></map>");
  // With no areas the map element is still written, so the image's usemap has a target. The hash
  // belongs to that reference and not to the map's name.
  EXPECT_EQ(U(CClickMapMarkup::BuildMarkup(u"", u"new_map1", {})),
            u"<img src='' usemap='#new_map1' ><map name='new_map1' ></map>");
}

// The name is matched without regard to case and keeps its spelling, so SRC stays SRC. The new
// value gets single quotes whatever the old one had, and blanks around the equals sign go with the
// old value.
TEST(ClickMapMarkup, AnAttributeIsReplacedWhereItStandsOrAddedAndTheRestOfTheTagStays) {
  const struct {
    const char16_t* tag;
    const char16_t* name;
    const char16_t* value;
    const char16_t* expected;
  } cases[] = {
      {u"<img src=\"a.png\" width=\"10\" alt=\"図\">", u"src", u"b.png", u"<img src='b.png' width=\"10\" alt=\"図\">"},
      {u"<IMG  SRC=a.png\n  height=5>", u"src", u"b.png", u"<IMG  SRC='b.png'\n  height=5>"},
      {u"<img alt='x' src = 'a.png' >", u"src", u"it's.png", u"<img alt='x' src='it&#39;s.png' >"},
      // Not there: added after the last attribute, before the blanks and the slash.
      {u"<img src=\"a.png\">", u"usemap", u"#m", u"<img src=\"a.png\" usemap='#m'>"},
      {u"<img src=\"a.png\" />", u"usemap", u"#m", u"<img src=\"a.png\" usemap='#m' />"},
      {u"<img>", u"usemap", u"#m", u"<img usemap='#m'>"},
      // A name inside another attribute's value is no attribute.
      {u"<img alt=\"usemap=x\" usemap=\"#old\">", u"usemap", u"#m", u"<img alt=\"usemap=x\" usemap='#m'>"},
      {u"<img ismap usemap=#old>", u"usemap", u"#m", u"<img ismap usemap='#m'>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(U(CClickMapMarkup::WithAttribute(c.tag, c.name, c.value)), c.expected) << U(c.tag).size();
}

class ClickMapEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    display = InstallHeadlessDisplay();
    // Resources come before Create, which needs the dialog template that IDD names.
    RegisterResources();
    display->ClearModalRecord();
    // Answering IDOK lets the handler that raised a box carry on, and the box's text stays in the
    // record for Messages.
    display->SetModalHook([](const ModalRequest&) { return IDOK; });
    ASSERT_TRUE(editor.Create(CClickMap2::IDD, nullptr));
    // A page image in the list, as the editor lists the page's images.
    ::SendMessageW(Item(CClickMap2::IDC_IMAGE), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"pic.png"));
  }
  void TearDown() override {
    // The window goes first, while the hook can still answer a box raised during its destruction.
    editor.DestroyWindow();
    display->SetModalHook(nullptr);
    display->ClearModalRecord();
  }
  HWND Item(int id) { return ::GetDlgItem(editor.GetSafeHwnd(), id); }
  std::u16string Text(int id) {
    CString text;
    editor.GetDlgItemText(id, text);
    return text.str();
  }
  // CB_SETCURSEL sends no notification to the parent, so the command a user's choice would cause
  // is sent by hand. Without it the list would show the choice but the editor's handler would not
  // run.
  void Choose(int id, int index) {
    ::SendMessageW(Item(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    editor.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(Item(id)));
  }
  void Click(int id) { editor.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id))); }
  // Reading also empties the record, so a call returns just the boxes raised since the previous
  // call or since SetUp.
  std::vector<std::u16string> Messages() {
    std::vector<std::u16string> texts;
    for (const ModalRequest& r : display->ModalRecord()) texts.push_back(r.text);
    display->ClearModalRecord();
    return texts;
  }

  CHeadlessDisplay* display = nullptr;
  CClickMap2 editor;
};

// The coordinates 5,5,9 are set before each choice to show that existing text is overwritten. The
// defaults are a circle centred at 30,30 with radius 30, a square from 0,0 to 30,30, and a
// triangle through 0,0, 30,0 and 30,30.
TEST_F(ClickMapEditor, AShapeChoiceAlwaysGivesItsDefaultArea) {
  const struct {
    int shape;
    const char16_t* coords;
  } cases[] = {{kMapShapeCircle, u"30,30,30"}, {kMapShapeRect, u"0,0,30,30"}, {kMapShapePolygon, u"0,0,30,0,30,30"}};
  for (const auto& c : cases) {
    editor.SetCoordsText(u"5,5,9");
    Choose(CClickMap2::IDC_SHAPE, c.shape);
    EXPECT_EQ(Text(CClickMap2::IDC_COORDS), c.coords);
    EXPECT_EQ(editor.GetShape(), c.shape);
  }
  EXPECT_EQ(editor.GetLineColor(), CClickMap2::kDefaultLineColour);
}

// The checks stop at the first failure: the second row lacks both link and shape, yet one message
// about the link is expected. A link of two blanks counts as missing.
TEST_F(ClickMapEditor, AddChecksTheImageThenTheLinkThenTheShape) {
  const struct {
    bool image, link, shape;
    const char16_t* message;
  } cases[] = {{false, true, true, u"画像を選択してください！"},
               {true, false, false, u"リンク先を選択してください！"},
               {true, true, false, u"エリアの形状を選択してください！"}};
  for (const auto& c : cases) {
    ::SendMessageW(Item(CClickMap2::IDC_IMAGE), CB_SETCURSEL, c.image ? 0 : static_cast<WPARAM>(-1), 0);
    editor.SetDlgItemText(CClickMap2::IDC_LINK, c.link ? u"a.html" : u"  ");
    ::SendMessageW(Item(CClickMap2::IDC_SHAPE), CB_SETCURSEL, c.shape ? 0 : static_cast<WPARAM>(-1), 0);
    Click(CClickMap2::IDC_ADD);
    EXPECT_EQ(Messages(), std::vector<std::u16string>{c.message});
    EXPECT_TRUE(editor.GetAreas().empty());
  }
}

TEST_F(ClickMapEditor, AreasAreAddedUpdatedAndDeletedWithTheirLinksIntact) {
  ::SendMessageW(Item(CClickMap2::IDC_IMAGE), CB_SETCURSEL, 0, 0);
  // Links that hold the list's own brackets come back as they were typed.
  const char16_t* links[] = {u"【目次】.html", u"b.html】【c", u"plain.html"};
  // The shape constants double as list positions, so i selects a different shape for each area and
  // the position can be compared with GetShape below.
  for (int i = 0; i < 3; ++i) {
    Choose(CClickMap2::IDC_SHAPE, i);
    editor.SetDlgItemText(CClickMap2::IDC_LINK, links[i]);
    Click(CClickMap2::IDC_ADD);
  }
  EXPECT_EQ(Text(CClickMap2::IDC_COUNT), u"計：3個");
  EXPECT_EQ(Text(CClickMap2::IDC_AREAS), u"【多角形】0,0,30,0,30,30【plain.html】") << "the added area is selected";
  // Selecting an area loads its link and shape back into the fields. A row reads
  // 【shape】coordinates【link】, so taking b.html】【c from the row text by its brackets could cut it
  // short.
  for (int i = 0; i < 3; ++i) {
    Choose(CClickMap2::IDC_AREAS, i);
    EXPECT_EQ(Text(CClickMap2::IDC_LINK), links[i]);
    EXPECT_EQ(editor.GetShape(), i);
  }
  // Update in place keeps the selection; nothing selected refuses with a message.
  Choose(CClickMap2::IDC_AREAS, 1);
  editor.SetCoordsText(u"40,40,10");
  Click(CClickMap2::IDC_UPDATE);
  EXPECT_EQ(U(editor.GetAreas()[1].coords), u"40,40,10");
  // The selection has to survive the update, because the next one acts on the same area again.
  EXPECT_EQ(::SendMessageW(Item(CClickMap2::IDC_AREAS), CB_GETCURSEL, 0, 0), 1);
  // An update without coordinates removes the area.
  editor.SetCoordsText(u"");
  Click(CClickMap2::IDC_UPDATE);
  ASSERT_EQ(editor.GetAreas().size(), 2u);
  EXPECT_EQ(U(editor.GetAreas()[1].link), u"plain.html");
  EXPECT_EQ(Text(CClickMap2::IDC_COUNT), u"計：2個");
  EXPECT_EQ(::SendMessageW(Item(CClickMap2::IDC_AREAS), CB_GETCURSEL, 0, 0), CB_ERR);
  Click(CClickMap2::IDC_UPDATE);
  // One entry also proves that the adds and the two earlier updates raised no box, since the
  // record was last emptied in SetUp.
  EXPECT_EQ(Messages(), std::vector<std::u16string>{u"エリアが選択されていませんので更新できません！"});
  // Delete without a selection changes nothing; with one it removes that area only.
  Click(CClickMap2::IDC_DELETE);
  EXPECT_EQ(editor.GetAreas().size(), 2u);
  Choose(CClickMap2::IDC_AREAS, 0);
  // Typed after the area was chosen, so this text differs from the area's own coordinates and
  // shows that the delete leaves the field alone.
  editor.SetCoordsText(u"1,2,3,4");
  Click(CClickMap2::IDC_DELETE);
  ASSERT_EQ(editor.GetAreas().size(), 1u);
  EXPECT_EQ(U(editor.GetAreas()[0].link), u"plain.html");
  EXPECT_EQ(Text(CClickMap2::IDC_COORDS), u"1,2,3,4") << "the coordinates stay";
  EXPECT_TRUE(Messages().empty());
}

// The tip names what is still missing, so the steps below fill the fields one at a time and ask
// again: first nothing, then the image, the shape, and the link with an added area.
TEST_F(ClickMapEditor, TheStepHelpFollowsTheEditorsState) {
  EXPECT_EQ(U(editor.TipTextOf(CClickMap2::IDC_ADD)), u"まず、上の、画像を選択しましょう！");
  EXPECT_EQ(U(editor.TipTextOf(CClickMap2::IDC_IMAGE)),
            u"まず、現在編集・作成中のマップに結びつく画像をリストから選ぶか、右の[...]ボタンを押します");
  EXPECT_EQ(U(editor.TipTextOf(CClickMap2::IDC_DELETE)), u"エリアが選択されていません！");
  ::SendMessageW(Item(CClickMap2::IDC_IMAGE), CB_SETCURSEL, 0, 0);
  const struct {
    int id;
    const char16_t* tip;
  } empty[] = {{CClickMap2::IDC_ADD, u"リンク および 形 を入力してください"},
               {CClickMap2::IDC_UPDATE, u"エリアが選択されていません！"},
               {CClickMap2::IDC_AREAS, u"新しいエリアのリンク先と形状を指定し、追加ボタンを押す"},
               {CClickMap2::IDC_LINK, u"新規のリンク先を選択（入力）してください"},
               {CClickMap2::IDC_SHAPE, u"新規のエリアの形を選択してください"},
               {CClickMap2::IDC_COORDS, u"リンク および 形 を入力してください"},
               {CClickMap2::IDC_CHOOSE_IMAGE, u"パソコンにある画像ファイルを指定します"}};
  for (const auto& c : empty) EXPECT_EQ(U(editor.TipTextOf(c.id)), c.tip) << c.id;
  Choose(CClickMap2::IDC_SHAPE, kMapShapeCircle);
  EXPECT_EQ(U(editor.TipTextOf(CClickMap2::IDC_ADD)), u"リンク を入力してください");
  EXPECT_EQ(U(editor.TipTextOf(CClickMap2::IDC_COORDS)),
            u"円の中心座標と半径：　水平, 垂直, 円の半径 － 別ウィンドウでＧＵＩ編集");
  editor.SetDlgItemText(CClickMap2::IDC_LINK, u"a.html");
  Click(CClickMap2::IDC_ADD);
  // Adding selects the new area, so these controls now describe that area instead of asking for a
  // new one.
  const struct {
    int id;
    const char16_t* tip;
  } selected[] = {{CClickMap2::IDC_UPDATE, u"現在のエリアを更新します"},
                  {CClickMap2::IDC_AREAS, u"【　クリックエリアの形　】　形の座標の連なりなど　【　リンク先のＵＲＬ　】"},
                  {CClickMap2::IDC_LINK, u"選択されたエリアのリンク先を表示しています"},
                  {CClickMap2::IDC_SHAPE, u"選択されたエリアの形を表示しています"},
                  {CClickMap2::IDC_DELETE, u"上のコンボボックスにて選択されているエリアをリストから削除します"}};
  for (const auto& c : selected) EXPECT_EQ(U(editor.TipTextOf(c.id)), c.tip) << c.id;
  ::SendMessageW(Item(CClickMap2::IDC_AREAS), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  // One area is listed but none is selected, so the tip asks for a choice, where the empty list
  // above asked for a new area.
  EXPECT_EQ(U(editor.TipTextOf(CClickMap2::IDC_AREAS)),
            u"このマップが持つエリア一覧リストから、別ウィンドウに表示、編集したいものを選択");
}

}  // namespace
