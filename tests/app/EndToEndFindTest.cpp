// The find dialog on the running editor: finding, marking and replacing in the source view
// follow the options (case, whole words, scope) in text and in tags alike, the design page
// follows at the full update and undo brings the text back; a busy run can be cancelled and
// refuses everything else meanwhile; the element search lists and selects design elements.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"
#include "platform/win/MessageBox.h"
#include "source/FindDlg.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kFindCommand = 32860, kFindSourceToDesign = 32799, kFindUndo = 32926;

const char kFindPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>検索の見本</title>\n</head>\n"
    "<body>\n<p id=\"a\" class=\"note\">Apple apple pineapple APPLE</p>\n"
    "<p id=\"b\" style=\"color: red\">apple_pie apple-pie (apple)</p>\n"
    "<div id=\"c\" title=\"apple\"><span id=\"d\" style=\"COLOR: Blue\">りんごapple</span></div>\n</body>\n</html>\n";

class EndToEndFind : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-find-e2e", kFindPage);
    ASSERT_FALSE(HasFatalFailure());
    Answer(IDOK);
    driver->Command(kFindCommand);
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(::IsWindowVisible(Dialog()->GetSafeHwnd()));
  }
  CFindDlg* Dialog() const { return Frame()->GetFindDlg(); }
  std::u16string TextOf(const char16_t* id) const {
    CComBSTR text;
    static_cast<IHTMLElement*>(Page()->elementById(id))->get_innerText(&text);
    return std::u16string(text ? text : u"", SysStringLen(text));
  }
  std::u16string AttributeOf(const char16_t* id, const char16_t* name) const {
    CComVariant value;
    static_cast<IHTMLElement*>(Page()->elementById(id))->getAttribute(CComBSTR(name), 0, &value);
    return value.vt == VT_BSTR && value.bstrVal ? std::u16string(value.bstrVal) : std::u16string();
  }
  // Every message box answers `answer`; the record starts empty.
  void Answer(int answer) {
    driver->Display()->SetModalHook([answer](const ModalRequest&) { return answer; });
    driver->Display()->ClearModalRecord();
  }
  std::vector<std::u16string> Boxes() const {
    std::vector<std::u16string> texts;
    for (const ModalRequest& r : driver->Display()->ModalRecord()) texts.push_back(r.text);
    return texts;
  }
  void SetOptions(const std::u16string& text, const std::u16string& replacement, bool matchCase,
                  bool wholeWord, int scope) {
    Dialog()->SetDlgItemText(CFindDlg::kSearchText, text.c_str());
    Dialog()->SetDlgItemText(CFindDlg::kReplaceText, replacement.c_str());
    Dialog()->CheckDlgButton(CFindDlg::kMatchCase, matchCase ? BST_CHECKED : BST_UNCHECKED);
    Dialog()->CheckDlgButton(CFindDlg::kWholeWord, wholeWord ? BST_CHECKED : BST_UNCHECKED);
    Dialog()->GetDlgItem(CFindDlg::kScope)->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(scope));
  }
  // A click on a button of the dialog as its window receives it.
  void Click(UINT id) {
    Dialog()->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                          reinterpret_cast<LPARAM>(Dialog()->GetDlgItem(static_cast<int>(id))->GetSafeHwnd()));
  }
  void PostClick(UINT id) {
    ::PostMessageW(Dialog()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(Dialog()->GetDlgItem(static_cast<int>(id))->GetSafeHwnd()));
  }
  void SelectInSource(const std::u16string& part) {
    const size_t at = Source().find(part);
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(part);
    driver->SourceEdit()->SetSel(static_cast<LONG>(at), static_cast<LONG>(at + part.size()));
  }
  std::pair<LONG, LONG> SourceSelection() const {
    LONG a = 0, b = 0;
    driver->SourceEdit()->GetSel(a, b);
    return {a, b};
  }
  // Opens a condition list as its drop-down button does: the list is filled again.
  void Open(UINT id) {
    CWnd* list = Dialog()->GetDlgItem(static_cast<int>(id));
    Dialog()->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_DROPDOWN), reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
  }
  // Opens a condition list (its items are filled then) and picks the entry starting with `entry`.
  void Pick(UINT id, const std::u16string& entry) {
    CWnd* list = Dialog()->GetDlgItem(static_cast<int>(id));
    Dialog()->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_DROPDOWN), reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    const LRESULT at = list->SendMessage(CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry.c_str()));
    ASSERT_NE(at, CB_ERR) << Utf16ToUtf8(entry);
    list->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(at));
  }
  std::vector<std::u16string> ListEntries(UINT id) const {
    CWnd* list = Dialog()->GetDlgItem(static_cast<int>(id));
    std::vector<std::u16string> entries;
    const int n = static_cast<int>(list->SendMessage(CB_GETCOUNT));
    for (int i = 0; i < n; ++i) {
      std::u16string text(static_cast<size_t>(list->SendMessage(CB_GETLBTEXTLEN, i)), u'\0');
      list->SendMessage(CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      entries.push_back(text);
    }
    return entries;
  }
  std::vector<std::u16string> ResultHtml() const {
    std::vector<std::u16string> rows;
    for (INT_PTR i = 0; i < Dialog()->GetResults().GetSize(); ++i)
      rows.push_back(Dialog()->GetResults()[i].outerHtml.GetString());
    return rows;
  }
};

TEST_F(EndToEndFind, FindFromTheCursorWalksThroughTheHitsAndNeverWrapsAround) {
  SetOptions(u"apple", u"", false, true, 1);
  driver->SourceEdit()->SetSel(0, 0);
  const std::u16string source = Source();
  std::vector<LONG> starts;
  for (int i = 0; i < 10; ++i) {
    Click(CFindDlg::kFind);
    if (!Boxes().empty()) break;
    const auto [a, b] = SourceSelection();
    EXPECT_EQ(b - a, 5);
    EXPECT_EQ(source.substr(static_cast<size_t>(a), 5) == u"apple" || source.substr(static_cast<size_t>(a), 5) == u"Apple" ||
                  source.substr(static_cast<size_t>(a), 5) == u"APPLE",
              true);
    starts.push_back(a);
  }
  // Apple, apple, APPLE, apple-pie, (apple), title="apple"; not pineapple, apple_pie, りんごapple.
  EXPECT_EQ(starts.size(), 6u);
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_GT(starts[i], starts[i - 1]);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"見つかりませんでした"});
  EXPECT_EQ(driver->SourceEdit()->GetSafeHwnd() != nullptr, true);
}

struct ReplaceCase {
  const char16_t* text;
  bool matchCase;
  bool wholeWord;
  const char16_t* a;
  const char16_t* b;
  const char16_t* title;
  const char16_t* span;
};

TEST_F(EndToEndFind, ReplaceAllFollowsTheOptionsInTextAndTagsAndTheDesignFollowsAtTheFullUpdate) {
  const ReplaceCase cases[] = {
      {u"apple", false, false, u"X X pineX X", u"X_pie X-pie (X)", u"X", u"りんごX"},
      {u"apple", true, false, u"Apple X pineX APPLE", u"X_pie X-pie (X)", u"X", u"りんごX"},
      {u"apple", false, true, u"X X pineapple X", u"apple_pie X-pie (X)", u"X", u"りんごapple"},
      {u"APPLE", true, true, u"Apple apple pineapple X", u"apple_pie apple-pie (apple)", u"apple", u"りんごapple"},
  };
  const std::u16string original = Source();
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text) + (c.matchCase ? " case" : "") + (c.wholeWord ? " word" : ""));
    SetOptions(c.text, u"X", c.matchCase, c.wholeWord, 0);
    Click(CFindDlg::kReplaceAll);
    EXPECT_TRUE(Boxes().empty()) << "Replace all reports nothing";
    EXPECT_FALSE(Dialog()->IsBusy());
    EXPECT_NE(Source(), original);
    EXPECT_EQ(driver->SyncState(), 2) << "the design view waits for the full update";
    EXPECT_EQ(Frame()->IsModified(), 1);
    // Undo brings the text back at once.
    driver->Command(kFindUndo);
    EXPECT_EQ(Source(), original);
    // Replaced again, the design view follows at the full update.
    Click(CFindDlg::kReplaceAll);
    driver->Command(kFindSourceToDesign);
    ASSERT_TRUE(driver->WaitReady());
    EXPECT_EQ(TextOf(u"a"), c.a);
    EXPECT_EQ(TextOf(u"b"), c.b);
    EXPECT_EQ(AttributeOf(u"c", u"title"), c.title);
    EXPECT_EQ(TextOf(u"d"), c.span);
    // The page as it was for the next case.
    Answer(IDNO);
    ASSERT_TRUE(ShowPage(*driver, m_page.string()));
    ASSERT_EQ(Source(), original);
    Answer(IDOK);
  }
}

TEST_F(EndToEndFind, ReplaceInATagChangesTheAttributeAndASelectionScopeKeepsItsEnd) {
  // In a tag: the class name is source text like any other.
  SetOptions(u"note", u"remark", true, true, 0);
  Click(CFindDlg::kReplaceAll);
  driver->Command(kFindSourceToDesign);
  ASSERT_TRUE(driver->WaitReady());
  EXPECT_EQ(AttributeOf(u"a", u"className").empty() ? AttributeOf(u"a", u"class") : AttributeOf(u"a", u"className"),
            u"remark");

  // Within a selection: a longer replacement keeps the range end on the same text, and a hit
  // starting at the end of the selection still counts while the next one does not.
  SelectInSource(u"apple pineapple APPLE");
  const auto [a, b] = SourceSelection();
  driver->SourceEdit()->SetSel(a, b - 4);  // the selection ends inside "APPLE"
  SetOptions(u"apple", u"pear!", false, false, 2);
  Click(CFindDlg::kReplaceAll);
  EXPECT_NE(Source().find(u"Apple pear! pinepear! pear!"), std::u16string::npos) << Utf16ToUtf8(Source());
  EXPECT_NE(Source().find(u"apple_pie apple-pie (apple)"), std::u16string::npos);
  EXPECT_EQ(Dialog()->GetDlgItem(CFindDlg::kProgress)->SendMessage(WM_GETTEXTLENGTH) > 0, true);
}

TEST_F(EndToEndFind, ReplaceAllWithTheSearchTextInTheReplacementEndsAndAnEmptyReplacementRemovesEveryHit) {
  SetOptions(u"apple", u"apple apple", true, false, 0);
  Click(CFindDlg::kReplaceAll);
  // Seven lower-case occurrences were there; each became two.
  size_t n = 0;
  for (size_t at = Source().find(u"apple"); at != std::u16string::npos; at = Source().find(u"apple", at + 1)) ++n;
  EXPECT_EQ(n, 14u);
  SetOptions(u"apple", u"", true, false, 0);
  Click(CFindDlg::kReplaceAll);
  EXPECT_EQ(Source().find(u"apple"), std::u16string::npos);
  EXPECT_NE(Source().find(u"Apple   pine  APPLE"), std::u16string::npos) << Utf16ToUtf8(Source());
  EXPECT_NE(Source().find(u" _pie  -pie ( )"), std::u16string::npos);
}

TEST_F(EndToEndFind, MarkCountsOverlappingHitsAndColoursThem) {
  SelectInSource(u"APPLE");
  const LONG a = SourceSelection().first;
  driver->SourceEdit()->InsertText(a, u"QQQQ ");
  // Four repeated letters hold three overlapping hits; without match case the case differs.
  struct {
    const char16_t* text;
    bool matchCase;
    const char16_t* report;
  } cases[] = {{u"qq", true, u"0個見つけました。"}, {u"qq", false, u"3個見つけました。"}, {u"QQ", true, u"3個見つけました。"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    Answer(IDOK);
    SetOptions(c.text, u"", c.matchCase, false, 0);
    Click(CFindDlg::kMark);
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{c.report});
    EXPECT_EQ(driver->Display()->ModalRecord()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
  }
  for (LONG at : {a, a + 3}) {
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR | CFM_BACKCOLOR;
    driver->SourceEdit()->SetSel(at, at + 1);
    driver->SourceEdit()->GetSelectionCharFormat(cf);
    EXPECT_EQ(cf.crBackColor, Dialog()->GetMarkBackColour());
    EXPECT_EQ(cf.crTextColor, Dialog()->GetMarkTextColour());
  }
  EXPECT_EQ(Dialog()->GetMarkBackColour(), 0x00FF0000u);
  EXPECT_EQ(Dialog()->GetDlgItem(CFindDlg::kProgress)->SendMessage(WM_GETTEXTLENGTH), 0);
  CString caption;
  Dialog()->GetDlgItemText(CFindDlg::kMark, caption);
  EXPECT_EQ(caption, u"マーク");
}

TEST_F(EndToEndFind, ACancelClickStopsAMarkAfterTheCurrentHitAndABusyRunRefusesEverythingElse) {
  SetOptions(u"apple", u"", false, false, 0);
  // Waiting in the queue when the run starts: Find (refused while busy), then the cancel click.
  PostClick(CFindDlg::kFind);
  PostClick(CFindDlg::kMark);
  Click(CFindDlg::kMark);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"1個見つけました。"}) << "no 見つかりませんでした from the refused Find";
  EXPECT_FALSE(Dialog()->IsBusy());
  EXPECT_TRUE(::IsWindowEnabled(Frame()->GetSafeHwnd())) << "the main window is enabled again";
  EXPECT_TRUE(::IsWindowEnabled(Dialog()->GetDlgItem(CFindDlg::kFind)->GetSafeHwnd()));

  // Esc during a Replace all stops it too and leaves the dialog open; the next run goes in full.
  Answer(IDOK);
  SetOptions(u"apple", u"pear", false, false, 0);
  ::PostMessageW(Dialog()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  Click(CFindDlg::kReplaceAll);
  EXPECT_TRUE(::IsWindowVisible(Dialog()->GetSafeHwnd()));
  CString progress;
  Dialog()->GetDlgItemText(CFindDlg::kProgress, progress);
  EXPECT_EQ(progress, u"1個置換しました。");
  Click(CFindDlg::kReplaceAll);
  EXPECT_EQ(Source().find(u"apple"), std::u16string::npos);
  EXPECT_EQ(Source().find(u"Apple"), std::u16string::npos);
  CString caption;
  Dialog()->GetDlgItemText(CFindDlg::kReplaceAll, caption);
  EXPECT_EQ(caption, u"全て置換");
}

TEST_F(EndToEndFind, ReplaceWithConfirmationAsksAtEachHitAndRefusesAnEmptySearchText) {
  // Yes, No, Yes, then Cancel.
  std::vector<int> answers = {IDYES, IDNO, IDYES, IDCANCEL};
  size_t asked = 0;
  driver->Display()->SetModalHook([&](const ModalRequest& r) {
    EXPECT_EQ(r.text, u"置換しますか？");
    EXPECT_EQ(r.style & MB_TYPEMASK, MB_YESNOCANCEL);
    return asked < answers.size() ? answers[asked++] : IDCANCEL;
  });
  SetOptions(u"apple", u"pear", true, true, 0);
  Click(CFindDlg::kReplace);
  EXPECT_EQ(asked, 4u);
  EXPECT_NE(Source().find(u"Apple pear pineapple APPLE"), std::u16string::npos);
  EXPECT_NE(Source().find(u"apple_pie apple-pie (pear)"), std::u16string::npos);
  EXPECT_NE(Source().find(u"title=\"apple\""), std::u16string::npos);

  // An empty search text asks nothing and changes nothing (it would never advance).
  asked = 0;
  const std::u16string before = Source();
  SetOptions(u"", u"x", false, false, 0);
  Click(CFindDlg::kReplace);
  EXPECT_EQ(asked, 0u);
  EXPECT_EQ(Source(), before);
}

TEST_F(EndToEndFind, SearchTextsJoinTheTopOfTheListOnceWhateverTheirCase) {
  SetOptions(u"apple", u"", false, false, 0);
  Click(CFindDlg::kFind);
  SetOptions(u"APPLE", u"", false, false, 0);
  Click(CFindDlg::kFind);
  SetOptions(u"pie", u"", false, false, 0);
  Click(CFindDlg::kFind);
  CWnd* combo = Dialog()->GetDlgItem(CFindDlg::kSearchText);
  EXPECT_EQ(combo->SendMessage(CB_GETCOUNT), 2);
  // Hidden with Esc and shown again, the dialog keeps what the user left.
  Dialog()->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_FALSE(::IsWindowVisible(Dialog()->GetSafeHwnd()));
  driver->Command(kFindCommand);
  EXPECT_TRUE(::IsWindowVisible(Dialog()->GetSafeHwnd()));
  CString text;
  Dialog()->GetDlgItemText(CFindDlg::kSearchText, text);
  EXPECT_EQ(text, u"pie");
  EXPECT_EQ(combo->SendMessage(CB_GETCOUNT), 2);
}

TEST_F(EndToEndFind, TheElementSearchNarrowsItsListsAndListsTheMatchingElements) {
  // No condition: every element in document order.
  Click(CFindDlg::kUpdateList);
  const auto all = ResultHtml();
  ASSERT_GE(all.size(), 8u);
  EXPECT_EQ(Dialog()->GetResults()[0].sourceIndex, 0);
  for (INT_PTR i = 1; i < Dialog()->GetResults().GetSize(); ++i)
    EXPECT_GT(Dialog()->GetResults()[i].sourceIndex, Dialog()->GetResults()[i - 1].sourceIndex);

  // A tag narrows the attribute names to those of that tag, with counts.
  Pick(CFindDlg::kTag, u"P ");
  Pick(CFindDlg::kAttrName, u"id");
  EXPECT_EQ(ListEntries(CFindDlg::kAttrName),
            (std::vector<std::u16string>{u"className (1)", u"id (2)", u"style (1)"}));
  Click(CFindDlg::kUpdateList);
  EXPECT_EQ(ResultHtml().size(), 2u);

  // Name and value: exactly that value of that attribute.
  Pick(CFindDlg::kAttrValue, u"b ");
  Click(CFindDlg::kUpdateList);
  ASSERT_EQ(ResultHtml().size(), 1u);
  EXPECT_EQ(ResultHtml()[0].rfind(u"<P id=b", 0) == 0 || ResultHtml()[0].rfind(u"<p id=\"b\"", 0) == 0 ||
                ResultHtml()[0].find(u"apple_pie") != std::u16string::npos,
            true)
      << Utf16ToUtf8(ResultHtml()[0]);

  // Opening a list and closing it without a choice clears that condition.
  for (UINT id : {CFindDlg::kTag, CFindDlg::kAttrName, CFindDlg::kAttrValue}) {
    Open(id);
    EXPECT_TRUE(Dialog()->GetConditionValue(id).IsEmpty());
  }
  // Only a value: any specified attribute with it ("apple" is the DIV's title).
  Pick(CFindDlg::kAttrValue, u"apple");
  Click(CFindDlg::kUpdateList);
  ASSERT_EQ(ResultHtml().size(), 1u);
  EXPECT_EQ(Dialog()->GetResults()[0].element.GetTagName(), u"DIV");

  // The inline style value matches whatever its property and case.
  Open(CFindDlg::kAttrValue);
  EXPECT_EQ(Dialog()->MatchesConditions(Dialog()->GetResults()[0].element, 0, nullptr), 1);
  CComPtr<IHTMLElement> span(static_cast<IHTMLElement*>(Page()->elementById(u"d")));
  EXPECT_EQ(Dialog()->MatchesConditions(span, CFindDlg::kInlineValue, u"blue"), 1);
  EXPECT_EQ(Dialog()->MatchesConditions(span, CFindDlg::kInlineValue, u"red"), 0);
  EXPECT_EQ(Dialog()->MatchesConditions(span, CFindDlg::kInlineName, u"color"), 1);
}

TEST_F(EndToEndFind, TheCurrentStyleValueListWantsAPropertyFirstAndAClickSelectsTheElementInBothViews) {
  Click(CFindDlg::kUpdateList);
  Open(CFindDlg::kCurrentValue);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"まず、スタイル名を選択してください"});
  EXPECT_EQ(driver->Display()->ModalRecord()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);

  Pick(CFindDlg::kCurrentName, u"color");
  Pick(CFindDlg::kCurrentValue, u"red");
  Click(CFindDlg::kUpdateList);
  ASSERT_GE(ResultHtml().size(), 1u);
  EXPECT_NE(ResultHtml()[0].find(u"apple_pie"), std::u16string::npos);

  // A click beside the rows does nothing; a click on a row selects its element's source.
  NMITEMACTIVATE click{};
  click.hdr.hwndFrom = Dialog()->GetDlgItem(CFindDlg::kResults)->GetSafeHwnd();
  click.hdr.idFrom = CFindDlg::kResults;
  click.hdr.code = NM_CLICK;
  click.iItem = -1;
  driver->SourceEdit()->SetSel(0, 0);
  Dialog()->SendMessage(WM_NOTIFY, CFindDlg::kResults, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(SourceSelection(), (std::pair<LONG, LONG>{0, 0}));
  click.iItem = 0;
  Dialog()->SendMessage(WM_NOTIFY, CFindDlg::kResults, reinterpret_cast<LPARAM>(&click));
  const auto [a, b] = SourceSelection();
  const std::u16string selected = Source().substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
  EXPECT_EQ(selected.rfind(u"<p id=\"b\"", 0), 0u) << Utf16ToUtf8(selected);
}

// The colour button asks for the background, then (only when one was chosen) for the text
// colour, each dialog opening on the current colour; the button shows what was chosen and
// Mark paints with it.
TEST_F(EndToEndFind, TheColourButtonAsksForBackgroundThenTextAndShowsThem) {
  struct Case {
    const char* what;
    std::vector<std::optional<COLORREF>> answers;  // nullopt: cancelled
    COLORREF back, text;                          // the mark colours afterwards
  } cases[] = {
      {"both chosen", {RGB(255, 255, 0), RGB(128, 0, 0)}, RGB(255, 255, 0), RGB(128, 0, 0)},
      {"text cancelled", {RGB(0, 128, 0), std::nullopt}, RGB(0, 128, 0), RGB(128, 0, 0)},
      {"background cancelled: the text is not asked", {std::nullopt}, RGB(0, 128, 0), RGB(128, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<COLORREF> opened;
    size_t next = 0;
    const COLORREF back = Dialog()->GetMarkBackColour(), text = Dialog()->GetMarkTextColour();
    SetColorDialogHook([&](const ColorDialogRequest& request, ColorDialogAnswer* answer) {
      EXPECT_TRUE(request.fullOpen);
      opened.push_back(request.color);
      if (next >= c.answers.size() || !c.answers[next]) return ++next, false;
      answer->color = *c.answers[next++];
      return true;
    });
    Click(CFindDlg::kColours);
    SetColorDialogHook(nullptr);
    std::vector<COLORREF> expected{back};
    if (c.answers.size() > 1) expected.push_back(text);
    EXPECT_EQ(opened, expected) << "each dialog opens on the current colour";
    EXPECT_EQ(Dialog()->GetMarkBackColour(), c.back);
    EXPECT_EQ(Dialog()->GetMarkTextColour(), c.text);
  }
  // The button's face is the background colour, between the frame's edges.
  CWnd* button = Dialog()->GetDlgItem(CFindDlg::kColours);
  RECT r{};
  button->GetWindowRect(&r);
  Dialog()->ScreenToClient(&r);
  driver->Pump();
  cairo_surface_t* picture = CaptureWindow(Dialog()->GetSafeHwnd());
  ASSERT_NE(picture, nullptr);
  cairo_surface_flush(picture);
  int face = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture) +
                                                  y * cairo_image_surface_get_stride(picture));
    for (int x = r.left; x < r.right; ++x)
      if ((row[x] & 0xFFFFFF) == 0x008000) ++face;  // RGB(0, 128, 0) as the picture keeps it
  }
  cairo_surface_destroy(picture);
  EXPECT_GT(face, (r.right - r.left) * (r.bottom - r.top) / 3) << "the face shows the background colour";
  // Mark paints hits in the chosen colours.
  SetOptions(u"pineapple", u"", true, false, 0);
  Answer(IDOK);
  Click(CFindDlg::kMark);
  SelectInSource(u"pineapple");
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_COLOR | CFM_BACKCOLOR;
  driver->SourceEdit()->GetSelectionCharFormat(cf);
  EXPECT_EQ(cf.crBackColor, RGB(0, 128, 0));
  EXPECT_EQ(cf.crTextColor, RGB(128, 0, 0));
}

// One button of a dialog is its default, drawn with the heavy frame that Enter presses: Find.
TEST_F(EndToEndFind, FindIsTheOnlyDefaultButton) {
  std::vector<int> defaults;
  for (HWND child = ::GetWindow(Dialog()->GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if ((::GetWindowLongW(child, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON) defaults.push_back(::GetDlgCtrlID(child));
  EXPECT_EQ(defaults, std::vector<int>{static_cast<int>(CFindDlg::kFind)});
  EXPECT_EQ(LOWORD(Dialog()->SendMessage(DM_GETDEFID)), CFindDlg::kFind);
}

TEST_F(EndToEndFind, PictureOfTheDialog) {
  Click(CFindDlg::kUpdateList);
  const fs::path picture = fs::path(::testing::TempDir()) / "find-dialog.png";
  ASSERT_TRUE(CaptureWindowToPng(Dialog()->GetSafeHwnd(), picture.string().c_str()));
  EXPECT_GT(fs::file_size(picture), 1000u);
}

}  // namespace
