// The image insertion panel in a running editor: the box filling the panel under the group
// list at any size, the tool tips asked for by control, collecting the page's images, adding
// a whole folder, several files or one file through the picture dialog, and removing groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "panels/DlgCombo.h"
#include "panels/TB_InsImg.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "tests/panels/ImagePanelTestSupport.h"

using namespace imagepanel;

namespace {

class TB_InsImgTest : public EditorWithPictures {
 protected:
  void SetUp() override {
    EditorWithPictures::SetUp();
    if (HasFatalFailure()) return;
    m_panel.GiveRoles(driver->Frame()->Roles());
    ASSERT_TRUE(m_panel.Create(CTB_InsImg::IDD, nullptr));
    WaitForBox(m_panel.m_box);
    const RECT anchor{120, 80, 160, 100};
    m_panel.ShowAt(&anchor);
    driver->Advance(100);
  }
  void TearDown() override {
    m_panel.DestroyWindow();
    EditorWithPictures::TearDown();
  }
  std::vector<CString> Labels() {
    CDlgCombo groups(m_panel, CTB_InsImg::IDC_GROUPS);
    std::vector<CString> labels;
    for (int i = 0; i < groups->GetCount(); ++i) {
      CString text;
      groups->GetLBText(i, text);
      labels.push_back(text);
    }
    return labels;
  }
  CString SelectedLabel() {
    CDlgCombo groups(m_panel, CTB_InsImg::IDC_GROUPS);
    CString text;
    if (groups->GetCurSel() >= 0) groups->GetLBText(groups->GetCurSel(), text);
    return text;
  }
  int Selected() { return CDlgCombo(m_panel, CTB_InsImg::IDC_GROUPS)->GetCurSel(); }
  void Select(const char16_t* label) {
    CDlgCombo groups(m_panel, CTB_InsImg::IDC_GROUPS);
    groups->SetCurSel(label ? groups->FindStringExact(-1, label) : -1);
  }
  void Click(int id) {
    dialogtest::ClickControl(m_panel.GetSafeHwnd(), id);
    driver->Advance(50);
  }

  CTB_InsImg m_panel;
};

}  // namespace

TEST_F(TB_InsImgTest, TheBoxFillsThePanelBelowTheGroupListAtEverySize) {
  EXPECT_EQ(m_panel.m_box.m_insertMode, 1);
  EXPECT_TRUE(m_panel.m_box.IsWindowVisible());
  const RECT made = WindowRect(m_panel.GetSafeHwnd());
  struct Case {
    const char* size;
    int width, height;
  };
  for (const Case& c : {Case{"as made", made.right - made.left, made.bottom - made.top},
                        Case{"larger", made.right - made.left + 160, made.bottom - made.top + 120},
                        Case{"smaller", made.right - made.left - 60, made.bottom - made.top - 80}}) {
    m_panel.MoveWindow(made.left, made.top, c.width, c.height);
    RECT client{};
    m_panel.GetClientRect(&client);
    m_panel.ClientToScreen(&client);
    const RECT list = WindowRect(m_panel.GetDlgItem(CTB_InsImg::IDC_GROUPS)->GetSafeHwnd());
    const RECT box = WindowRect(m_panel.m_box.GetSafeHwnd());
    EXPECT_EQ(box.top, list.bottom + 2) << c.size;
    EXPECT_LE(box.left, client.left) << c.size;
    EXPECT_GE(box.right, client.right) << c.size;
    EXPECT_GE(box.bottom, client.bottom) << c.size;
    EXPECT_GT(client.bottom - box.top, 100) << c.size;
  }
}

TEST_F(TB_InsImgTest, EachControlGetsItsTipOnRequestAndALongTextIsCut) {
  ASSERT_NE(m_panel.m_toolTip.GetSafeHwnd(), nullptr);
  EXPECT_EQ(m_panel.m_toolTip.GetToolCount(), 5);
  struct Case {
    int id;
    const char16_t* tip;
  };
  const Case cases[] = {
      {1059, u"このページで使われている画像を集めます"},
      {1004, u"下ウィンドウの画像を全て消去します"},
      {1012, u"画像を収集したフォルダです。下ウィンドウから画像を消去する時に、選択します"},
      {1031, u"左のコンボに表示されているフォルダ由来の画像を下ウィンドウから消去します"},
      {1032, u"画像を追加するためのダイアログボックスを表示します"},
  };
  for (const Case& c : cases) {
    NMTTDISPINFOW info{};
    std::fill(std::begin(info.szText), std::end(info.szText), u'#');
    info.hdr.hwndFrom = m_panel.m_toolTip.GetSafeHwnd();
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(m_panel.GetDlgItem(c.id)->GetSafeHwnd());
    info.hdr.code = TTN_GETDISPINFOW;
    info.uFlags = TTF_IDISHWND;
    m_panel.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(std::u16string(info.szText), std::u16string(c.tip)) << c.id;
    // What the copy did not fill was cleared, not left as it was.
    EXPECT_EQ(info.szText[79], u'\0') << c.id;
  }
  // A text longer than the record's buffer is cut to fit, ending with its zero.
  NMTTDISPINFOW info{};
  CTB_InsImg::CopyTipText(&info, CString(std::u16string(100, u'あ').c_str()));
  EXPECT_EQ(std::u16string(info.szText), std::u16string(79, u'あ'));
  // A tool named by id, not by window, gets the text of that id; an unknown one none.
  std::fill(std::begin(info.szText), std::end(info.szText), u'#');
  info.hdr = NMHDR{m_panel.m_toolTip.GetSafeHwnd(), 1031, TTN_GETDISPINFOW};
  info.uFlags = 0;
  m_panel.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(std::u16string(info.szText), std::u16string(cases[3].tip));
  info.hdr.idFrom = 4242;
  m_panel.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.szText[0], u'\0');
}

TEST_F(TB_InsImgTest, CollectingThePageImagesTwiceListsThemTwiceUnderOneLabel) {
  Click(CTB_InsImg::IDC_COLLECT);
  // The page repeats img/blue.bmp; a repeat within one collection is left out.
  EXPECT_EQ(Titles(m_panel.m_box), (std::vector<std::u16string>{u"img/blue.bmp", u"img/red.bmp"}));
  Click(CTB_InsImg::IDC_COLLECT);
  EXPECT_EQ(Titles(m_panel.m_box),
            (std::vector<std::u16string>{u"img/blue.bmp", u"img/red.bmp", u"img/blue.bmp", u"img/red.bmp"}));
  EXPECT_EQ(Classes(m_panel.m_box), std::vector<std::u16string>(4, u"used_in_this_page"));
  EXPECT_EQ(Labels(), std::vector<CString>{CString(u"used_in_this_page")});
  EXPECT_EQ(SelectedLabel(), CString(u"used_in_this_page"));
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(TB_InsImgTest, TheDialogAddsAWholeFolderSeveralFilesOrOneFile) {
  const fs::path pics = Pages() / "pics";
  const std::u16string wholeFolder = u"このフォルダの画像ファイル全て";
  struct Case {
    const char* what;
    std::vector<std::u16string> names;
    fs::path folder;
    const char16_t* label;
    std::vector<std::u16string> titles;  // of the pictures this choice adds
  };
  const std::vector<Case> cases = {
      // The proposed name chooses every jpg and then every gif of the folder shown, and the
      // label keeps the name.
      {"whole folder", {wholeFolder}, pics, u"pics/このフォルダの画像ファイル全て", {u"pics/a.jpg", u"pics/c.jpg", u"pics/b.gif"}},
      {"several files", {u"b.gif", u"a.jpg"}, pics, u"pics", {u"pics/b.gif", u"pics/a.jpg"}},
      {"one file", {u"green.bmp"}, Pages() / "img2", u"img2/green.bmp", {u"img2/green.bmp"}},
  };
  size_t before = 0;
  for (const Case& c : cases) {
    AnswerDialog(c.names, c.folder);
    Click(CTB_InsImg::IDC_ADD);
    ASSERT_FALSE(m_requests.empty()) << c.what;
    EXPECT_EQ(m_requests.back().title, u"画像を含むフォルダまたは画像ファイルを指定：") << c.what;
    EXPECT_EQ(m_requests.back().fileName, wholeFolder) << c.what;
    ASSERT_FALSE(m_requests.back().filters.empty()) << c.what;
    EXPECT_EQ(m_requests.back().filters[0].first, u"Image Files (*.gif, *.jpg, *.jpeg, *.png, *.svg)") << c.what;
    std::vector<std::u16string> titles = Titles(m_panel.m_box);
    std::vector<std::u16string> classes = Classes(m_panel.m_box);
    ASSERT_EQ(titles.size(), before + c.titles.size()) << c.what;
    std::vector<std::u16string> added(titles.begin() + static_cast<std::ptrdiff_t>(before), titles.end());
    if (c.names[0] == wholeFolder) {
      // The folder lists its files in no fixed order within one kind: the jpgs, then the gif.
      EXPECT_EQ(std::set<std::u16string>(added.begin(), added.begin() + 2),
                (std::set<std::u16string>{u"pics/a.jpg", u"pics/c.jpg"}));
      EXPECT_EQ(added[2], u"pics/b.gif");
    } else {
      EXPECT_EQ(added, c.titles) << c.what;
    }
    for (size_t i = before; i < classes.size(); ++i) EXPECT_EQ(classes[i], c.label) << c.what;
    EXPECT_EQ(SelectedLabel(), CString(c.label)) << c.what;
    before = titles.size();
  }
  // The list is sorted.
  EXPECT_EQ(Labels(), (std::vector<CString>{CString(u"img2/green.bmp"), CString(u"pics"),
                                            CString(u"pics/このフォルダの画像ファイル全て")}));
  // Cancel changes nothing.
  AnswerDialog({}, pics);
  Click(CTB_InsImg::IDC_ADD);
  EXPECT_EQ(Titles(m_panel.m_box).size(), before);
  EXPECT_EQ(Labels().size(), 3u);
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(TB_InsImgTest, RemovingAGroupTakesAllItsPicturesAndNeedsASelection) {
  const fs::path pics = Pages() / "pics";
  AnswerDialog({u"このフォルダの画像ファイル全て"}, pics);
  Click(CTB_InsImg::IDC_ADD);
  Click(CTB_InsImg::IDC_COLLECT);
  Click(CTB_InsImg::IDC_ADD);  // the same folder again: its pictures twice, its label once
  EXPECT_EQ(Titles(m_panel.m_box).size(), 8u);
  EXPECT_EQ(Labels().size(), 2u);

  // With no group selected nothing is removed.
  Select(nullptr);
  Click(CTB_InsImg::IDC_REMOVE);
  EXPECT_EQ(Titles(m_panel.m_box).size(), 8u);
  EXPECT_EQ(Labels().size(), 2u);

  Select(u"pics/このフォルダの画像ファイル全て");
  Click(CTB_InsImg::IDC_REMOVE);
  EXPECT_EQ(Titles(m_panel.m_box), (std::vector<std::u16string>{u"img/blue.bmp", u"img/red.bmp"}));
  EXPECT_EQ(Labels(), std::vector<CString>{CString(u"used_in_this_page")});
  EXPECT_EQ(Selected(), CB_ERR);

  Click(CTB_InsImg::IDC_CLEAR_ALL);
  EXPECT_TRUE(Images(m_panel.m_box).empty());
  EXPECT_TRUE(Labels().empty());
}
