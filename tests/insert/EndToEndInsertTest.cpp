// The insertion commands in the running editor: every item of the Insert menu and the snippet
// commands of the insertion bar write at the source caret as one undoable edit and the design
// view shows the result after its refresh; the design templates go into the design page and
// reach the source; insertion is refused while design edits have not reached the source; the
// META dialogs and the drop-down builder write what was chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "insert/InsMetaDlgs.h"
#include "insert/InsOption.h"
#include "platform/base/Utf.h"
#include "platform/display/DesktopDragData.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "design/DesignView.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/DateTimePick.h"
#include "platform/win/ForeignDrop.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "tests/dialogs/SharedEditorTest.h"
#include "tests/dialogs/WhenModal.h"

namespace {

namespace fs = std::filesystem;

// The cases find their places in this page by its text: "ここ" and "段落" occur once each, so the
// first match is the right one. Repeating either word earlier in the page would move the
// insertions.
const char kInsertPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>挿入の見本</title>\n</head>\n"
    "<body>\n<div id=\"at\">ここ</div>\n<p id=\"p\">段落</p>\n</body>\n</html>\n";

// Call it before the command that opens the dialog: the cases read the source as soon as Command
// returns, so the dialog has to be driven and closed within that call. What `drive` captures by
// reference must live until then.
template <class Dialog>
void WhenModal(std::function<void(Dialog&)> drive) {
  modalstep::WhenModal<Dialog>([drive](Dialog& d) {
    drive(d);
    return true;
  });
}

// A failed picture is a non-fatal failure, so the caller goes on to close its dialog. The folder
// is relative to the working directory and may already exist.
void Picture(CWnd& window, const char* name) {
  fs::create_directories("pictures");
  EXPECT_TRUE(CaptureWindowToPng(window.GetSafeHwnd(), (std::string("pictures/") + name).c_str()));
}

class EndToEndInsert : public SharedEditorTest {
 protected:
  // A fatal failure in the base SetUp returns from that function only, so it is asked for here
  // before a page is opened in an editor that may not be up.
  void SetUp() override {
    SharedEditorTest::SetUp();
    if (HasFatalFailure()) return;
    OpenPage(kInsertPage);
  }

  // The caret just after the text "ここ" of the DIV.
  int PlaceCaret() {
    // Offsets count UTF-16 units, in the source text and in the edit control alike, so an offset
    // found in Source() goes straight into SetSel. With "ここ" at 100 the caret is 102. The check is
    // non-fatal because gtest's fatal ones need a function returning void.
    const size_t at = Source().find(u"ここ");
    EXPECT_NE(at, std::u16string::npos);
    const LONG caret = static_cast<LONG>(at + 2);
    // Placed where a person places it: in the source view.
    driver->Frame()->ActivateSourcePane();
    driver->SourceEdit()->SetSel(caret, caret);
    return static_cast<int>(caret);
  }
  // Serialises the design view's own tree, so an insertion made in the source shows here only
  // after Refresh(). With no document or no body it gives an empty string, and a search in it
  // fails instead of crashing.
  std::u16string DesignBody() const {
    engine::Document* document = driver->DesignDocument();
    return document && document->body() ? document->body()->innerHtml() : std::u16string();
  }
};

// Each case inserts twice: once to compare the source and undo it, once to see the element in the
// design view. The second insertion stays, so the page grows from case to case. That is why
// `before` is read anew each time and why no `tag` may match an element of an earlier case.
TEST_F(EndToEndInsert, EveryTagItemOfTheInsertMenuWritesItsElementAtTheCaretAsOneUndoableEdit) {
  struct Case {
    UINT id;
    const char* markup;  // as written into the source
    const char* tag;     // what the design view then holds
  } cases[] = {
      {command::kTagForm, "<form ></form>", "<form"},
      {command::kTagButton, "<button ></button>", "<button"},
      {command::kTagInputButton, "<input type=\"button\">", "<input type=\"button\""},
      {command::kTagInputCheckbox, "<input type=\"checkbox\">", "<input type=\"checkbox\""},
      {command::kTagInputRadio, "<input type=\"radio\">", "<input type=\"radio\""},
      {command::kTagInputReset, "<input type=\"reset\">", "<input type=\"reset\""},
      {command::kTagInputImage, "<input type=\"image\">", "<input type=\"image\""},
      {command::kTagInputSubmit, "<input type=\"submit\">", "<input type=\"submit\""},
      {command::kTagInputFile, "<input type=\"file\">", "<input type=\"file\""},
      {command::kTagInputPassword, "<input type=\"password\">", "<input type=\"password\""},
      {command::kTagInputText, "<input type=\"text\">", "<input type=\"text\""},
      {command::kTagTextarea, "<textarea ></textarea>", "<textarea"},
      {command::kTagInputHidden, "<input type=\"hidden\">", "<input type=\"hidden\""},
      {command::kTagH1, "<h1 ></h1>", "<h1"},
      {command::kTagH6, "<h6 ></h6>", "<h6"},
      {command::kTagHr, "<hr >", "<hr"},
      {command::kTagBr, "<br >", "<br"},
      {command::kTagNobr, "<nobr ></nobr>", "<nobr"},
      {command::kTagWbr, "<wbr >", "<wbr"},
      {command::kTagIframe, "<iframe ></iframe>", "<iframe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_TRUE(Enabled(c.id));
    const std::u16string before = Source();
    const int caret = PlaceCaret();
    driver->Command(c.id);
    const std::u16string markup = Utf8ToUtf16(c.markup);
    // Nothing is selected, so the text on both sides of the caret must come through unchanged.
    EXPECT_EQ(Source(), before.substr(0, caret) + markup + before.substr(caret));
    CHARRANGE sel{};
    driver->SourceEdit()->GetSel(sel);
    // With the caret at 102, "<hr >" has 5 units and the selection must start at 107.
    EXPECT_EQ(sel.cpMin, caret + static_cast<LONG>(markup.size())) << "the caret ends after the inserted text";
    driver->Command(command::kEditUndo);
    EXPECT_EQ(Source(), before) << "one undo takes the insertion back";
    // Placed again so that the second insertion does not depend on where the undo left the caret.
    PlaceCaret();
    driver->Command(c.id);
    Refresh();
    EXPECT_NE(DesignBody().find(Utf8ToUtf16(c.tag)), std::u16string::npos) << Utf16ToUtf8(DesignBody());
  }
}

// An element the parser moves out of where it was written (a rule inside a paragraph closes the
// paragraph) makes the update write that stretch of the source anew, and the caret's old
// neighbours are gone from it: the caret keeps its offset, but not inside a tag, where the
// next insertion broke the page (a second rule written into the paragraph's end tag left a
// stray "&gt;" in its text and lost the rule).
TEST_F(EndToEndInsert, ASecondInsertionAfterTheParserMovedTheFirstBreaksNoTag) {
  // Entities, a line break and a link with an escaped ">" in its title stand in the paragraph, so
  // the stretch that is written anew holds more than plain text.
  OpenPage(
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title></head>\n<body>\n"
      "<p>abc&nbsp;def <a href=\"x.html\" title=\"a &gt; b\">link</a> more<br>\nghi &amp; jkl</p>\n<p>second</p>\n"
      "</body>\n</html>\n");
  const size_t at = Source().find(u"jkl");
  ASSERT_NE(at, std::u16string::npos);
  driver->Frame()->ActivateSourcePane();
  // Between "j" and "kl": the rule splits the paragraph's last word. The parser closes the
  // paragraph at "<hr", leaves "kl" outside it, and makes an empty paragraph of the end tag that
  // is left over.
  driver->SourceEdit()->SetSel(static_cast<LONG>(at + 1), static_cast<LONG>(at + 1));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    driver->Command(command::kTagHr);
    Refresh();
    CHARRANGE sel{};
    driver->SourceEdit()->GetSel(sel);
    const std::u16string source = Source();
    // Looks back from the caret for the nearest "<" and the nearest ">"; the caret is inside a tag
    // when the "<" is the later one. In "ab</p>" a caret at 4 finds "<" at 2 and no ">", so it is
    // inside; at 6 it finds ">" at 5 and is outside. Each "<" and ">" in the source is taken to
    // belong to a tag.
    const size_t open = source.rfind(u'<', static_cast<size_t>(sel.cpMin) - 1);
    const size_t close = source.rfind(u'>', static_cast<size_t>(sel.cpMin) - 1);
    EXPECT_TRUE(open == std::u16string::npos || (close != std::u16string::npos && close > open))
        << "the caret stands inside a tag: " << Utf16ToUtf8(source.substr(open, 20));
  }
  const std::u16string body = DesignBody();
  size_t rules = 0;
  for (size_t i = body.find(u"<hr"); i != std::u16string::npos; i = body.find(u"<hr", i + 1)) ++rules;
  // Fewer than two means that a rule was lost, more that one was written twice.
  EXPECT_EQ(rules, 2u) << Utf16ToUtf8(body);
  // The link's title holds a ">" as well, so this check relies on innerHtml writing that character
  // unescaped inside an attribute value.
  EXPECT_EQ(body.find(u"&gt;"), std::u16string::npos) << Utf16ToUtf8(body);
}

// Unlike the tag items above, each case here is undone and refreshed before the next, so all of
// them start from the same page.
TEST_F(EndToEndInsert, SourceTemplatesAndSnippetCommandsReplaceTheSelection) {
  struct Case {
    UINT id;
    const char* written;
  } cases[] = {
      {command::kTemplateComboBox, "<select><option selected>選択肢１</option><option>選択肢２</option><option>選択肢３</option></select>"},
      {command::kTemplateNumberedList, "<ol type='1'><li>1番目のリスト</li><li>２番目のリスト</li><li>３番目のリスト</li></ol>"},
      {command::kTemplateColumns, "<div style='width:600px; column-count:3; column-rule:1px dotted grey;'>コンテンツ</div>"},
      {command::kInsertLineBreak, "<br>"},
      {command::kInsertCentred, "<center></center>"},
      {command::kInsertStyle, "<style type=\"text/css\"><!-- 【ここにスタイルを記述】   --></style>"},
      {command::kMetaKeywords, "<meta name=\"keywords\" content=\"game,food,business【カンマで区切ってキーワードを記述、この説明は削除してください】\">"},
      {command::kMetaNoCache, "<meta http-equiv=\"cache-control\" content=\"no-cache\">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_TRUE(Enabled(c.id));
    const std::u16string before = Source();
    const size_t word = before.find(u"段落");
    ASSERT_NE(word, std::u16string::npos);
    // Selected where a person selects it: in the source view.
    driver->Frame()->ActivateSourcePane();
    // The selection covers the two units of "段落", and the comparison below drops exactly these
    // two: the text must take their place, not stand beside them.
    driver->SourceEdit()->SetSel(static_cast<LONG>(word), static_cast<LONG>(word + 2));
    driver->Command(c.id);
    EXPECT_EQ(Source(), before.substr(0, word) + Utf8ToUtf16(c.written) + before.substr(word + 2));
    // Asked before the undo, while the insertion is still in the source.
    EXPECT_TRUE(driver->Frame()->IsModified());
    driver->Command(command::kEditUndo);
    EXPECT_EQ(Source(), before);
    Refresh();
  }
}

TEST_F(EndToEndInsert, CommandsThatOnlyOpenAToolLeaveThePageAlone) {
  const std::u16string before = Source();
  // Gives a command that wrongly wrote something a definite place to write it.
  PlaceCaret();
  for (UINT id : {command::kInsertImage, command::kInsertLink, command::kInsertScript, command::kInsertDecoration,
                  command::kInsertMeta}) {
    EXPECT_TRUE(Enabled(id)) << id;
    driver->Command(id);
  }
  // Lets delayed work of the five commands run first; compared at once, a late change to the
  // source would be missed.
  driver->Advance(1500);
  EXPECT_EQ(Source(), before);
  EXPECT_EQ(driver->SyncState(), 0) << "a pop-up that showed nothing does not mark the source as changed";
}

// The one case that goes the other way: the template changes the design page first, and the source
// has to follow.
TEST_F(EndToEndInsert, ADesignTemplateGoesIntoTheDesignPageWithItsRuleAndReachesTheSource) {
  // The page has no style sheet: one is made for the rule. The design caret is in the DIV.
  driver->Frame()->ActivateDesignPane();
  engine::Document* page = driver->DesignDocument();
  ASSERT_NE(page, nullptr);
  CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(page));
  ASSERT_TRUE(ranges);
  CComPtr<IHTMLDOMRange> range;
  ranges->createRange(&range);
  auto* text = static_cast<IHTMLDOMNode*>(page->elementById(u"at")->firstChild());
  // Start and end are both offset 1 in the text "ここ", which makes an empty range between its two
  // characters, a caret and not a selection.
  range->setStart(text, 1);
  range->setEnd(text, 1);
  driver->Frame()->GetDesignView()->SetSelectionRange(range);
  driver->Command(command::kTemplateRedDotList);
  // The design edit reaches the source with a delay, so time is moved on and the editor awaited
  // before the source is read.
  driver->Advance(3000);
  ASSERT_TRUE(driver->WaitReady());
  const std::string source = Utf16ToUtf8(Source());
  EXPECT_NE(source.find("red-circle"), std::string::npos) << source;
  // The list names the class, but only the style rule holds "li:before", so this shows that the
  // rule came along with the markup.
  EXPECT_NE(source.find("li:before"), std::string::npos) << source;
  EXPECT_NE(source.find("１番目のリスト"), std::string::npos) << source;
  EXPECT_EQ(driver->SyncState(), 0);
  EXPECT_NE(Utf16ToUtf8(DesignBody()).find("red-circle"), std::string::npos);
}

TEST_F(EndToEndInsert, InsertionWaitsWhileDesignEditsHaveNotReachedTheSource) {
  // Sets the state directly, without a real design edit; the refusal depends on the state alone.
  driver->Frame()->SetSyncStateDesignChanged();
  std::vector<ModalRequest> asked;
  // Answers each message box with OK and keeps its request, so the commands return and the
  // refusals can be counted.
  driver->Display()->SetModalHook([&asked](const ModalRequest& r) {
    asked.push_back(r);
    return IDOK;
  });
  const std::u16string before = Source();
  PlaceCaret();
  driver->Command(command::kTagH1);
  driver->Command(command::kInsertLineBreak);
  EXPECT_EQ(Source(), before) << "the refresh from the source would have thrown the design edits away";
  // One refusal per command: a tag item and a snippet command both have to ask. Fatal because the
  // first entry is read next.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_NE(asked[0].text.find(u"[↓]"), std::u16string::npos);
  // The hook refers to `asked`, which ends with this case.
  driver->Display()->SetModalHook(nullptr);
}

TEST_F(EndToEndInsert, MetaDialogsWriteTheirChoicesAndCancelWritesNothing) {
  // The robots dialog opens with both searches forbidden.
  WhenModal<CInsMeta_Search>([](CInsMeta_Search& d) {
    Picture(d, "meta_robots.png");
    // Posted, not sent: the dialog handles OK from its own message loop after this function has
    // returned, so `d` is not closed while it is still in use here.
    d.PostMessage(WM_COMMAND, IDOK);
  });
  std::u16string before = Source();
  int caret = PlaceCaret();
  driver->Command(command::kMetaRobots);
  EXPECT_EQ(Source(), before.substr(0, caret) + u"<meta name=\"robots\" content=\"none\">" + before.substr(caret));
  Refresh();

  // CheckDlgButton sets just the button it is given, so the old choice is cleared by hand before
  // the new one is set. The other pair stays forbidden, and "none", which stands for noindex and
  // nofollow together, becomes "nofollow".
  WhenModal<CInsMeta_Search>([](CInsMeta_Search& d) {
    d.CheckDlgButton(CInsMeta_Search::kThisForbidden, 0);
    d.CheckDlgButton(CInsMeta_Search::kThisAllowed, 1);
    d.PostMessage(WM_COMMAND, IDOK);
  });
  before = Source();
  caret = PlaceCaret();
  driver->Command(command::kMetaRobots);
  EXPECT_EQ(Source(), before.substr(0, caret) + u"<meta name=\"robots\" content=\"nofollow\">" + before.substr(caret));
  Refresh();

  // The move dialog: the delay list starts at 10; a typed target is kept inside its attribute.
  WhenModal<CInsMeta_Move>([](CInsMeta_Move& d) {
    // Both "&" and "'" are in the target because the address is written between single quotes
    // inside the attribute: "b='2'" has to come out as "b=&#39;2&#39;" and "&" as "&amp;".
    d.SetDlgItemText(CInsMeta_Move::kTarget, u"next.html?a=1&b='2'");
    Picture(d, "meta_refresh.png");
    d.PostMessage(WM_COMMAND, IDOK);
  });
  before = Source();
  caret = PlaceCaret();
  driver->Command(command::kMetaRefresh);
  EXPECT_EQ(Source(), before.substr(0, caret) +
                          u"<meta http-equiv=\"refresh\" content=\" 10; url='next.html?a=1&amp;b=&#39;2&#39;'\">" +
                          before.substr(caret));
  Refresh();

  // A delay that is no number of seconds is refused with a message and the dialog stays;
  // full-width digits count as digits.
  std::vector<ModalRequest> refused;
  driver->Display()->SetModalHook([&refused](const ModalRequest& r) {
    refused.push_back(r);
    return IDOK;
  });
  WhenModal<CInsMeta_Move>([](CInsMeta_Move& d) {
    d.SetDlgItemText(CInsMeta_Move::kDelay, u"abc");
    d.SetDlgItemText(CInsMeta_Move::kTarget, u"次.html");
    // Sent, not posted, so that the refusal, message box included, is over when the next line asks
    // whether the window still exists.
    d.SendMessage(WM_COMMAND, IDOK);
    const bool stayed = ::IsWindow(d.GetSafeHwnd()) != FALSE;
    d.SetDlgItemText(CInsMeta_Move::kDelay, u"５");
    if (stayed) d.PostMessage(WM_COMMAND, IDOK);
  });
  before = Source();
  caret = PlaceCaret();
  driver->Command(command::kMetaRefresh);
  // Exactly one message: "abc" was refused and the full-width "５" was not. The latter is written
  // as an ASCII 5 below.
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].text.find(u"秒数"), std::u16string::npos);
  EXPECT_EQ(Source(), before.substr(0, caret) + u"<meta http-equiv=\"refresh\" content=\" 5; url='次.html'\">" +
                          before.substr(caret));
  driver->Display()->SetModalHook(nullptr);
  Refresh();

  // Cancel writes nothing.
  WhenModal<CInsMeta_Expire>([](CInsMeta_Expire& d) {
    Picture(d, "meta_expires.png");
    d.PostMessage(WM_COMMAND, IDCANCEL);
  });
  before = Source();
  PlaceCaret();
  driver->Command(command::kMetaExpires);
  EXPECT_EQ(Source(), before);

  // The pickers' moment, a local time, is written as the same moment in GMT.
  const char* savedZone = getenv("TZ");
  // Copied because changing the environment may invalidate the pointer from getenv. The pointer
  // itself is kept only to tell an unset TZ from an empty one.
  const std::string saved = savedZone ? savedZone : "";
  // In a POSIX zone string the sign says what to add to local time to get GMT, so "JST-9" is nine
  // hours ahead of GMT. The C library takes the change up with tzset.
  setenv("TZ", "JST-9", 1);
  tzset();
  WhenModal<CInsMeta_Expire>([](CInsMeta_Expire& d) {
    // SYSTEMTIME runs year, month, day of week, day, hour, minute, second, millisecond. Only the
    // date of the first and the clock time of the second may count: 15 January 2024 with 09:04:05,
    // less nine hours, gives 00:04:05 GMT. The 15:00 and June 2000 values would show up if the
    // pickers were mixed up.
    SYSTEMTIME date{2024, 1, 0, 15, 0, 0, 0, 0}, time{2000, 6, 0, 1, 9, 4, 5, 0};
    ::SendMessageW(::GetDlgItem(d.GetSafeHwnd(), CInsMeta_Expire::kDate), DTM_SETSYSTEMTIME, GDT_VALID,
                   reinterpret_cast<LPARAM>(&date));
    ::SendMessageW(::GetDlgItem(d.GetSafeHwnd(), CInsMeta_Expire::kTime), DTM_SETSYSTEMTIME, GDT_VALID,
                   reinterpret_cast<LPARAM>(&time));
    Picture(d, "meta_expires_pickers.png");
    d.PostMessage(WM_COMMAND, IDOK);
  });
  before = Source();
  caret = PlaceCaret();
  driver->Command(command::kMetaExpires);
  // The zone belongs to the whole process, so it is put back before anything else runs, and
  // removed again if it was not set.
  if (savedZone) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  EXPECT_EQ(Source(), before.substr(0, caret) + u"<meta http-equiv=\"expires\" content=\"Mon, 15 Jan 2024 00:04:05 GMT\">" +
                          before.substr(caret));
}

TEST_F(EndToEndInsert, TheMoveDialogsTargetTakesDroppedTextUrlsAndFiles) {
  const fs::path folder = Pages();
  fs::create_directories(folder / "sub");
  std::ofstream(folder / "sub" / "next.html") << "<p>next</p>";
  // The cases run in order on one open dialog, and the field keeps its text between them. The
  // refused HTML drop therefore still expects "sub/next.html" from the file before it.
  struct Case {
    const char* what;
    std::map<std::string, std::string> types;
    DWORD effect;
    const char16_t* target;  // the field's text after the drop
  } cases[] = {
      {"text, its first line trimmed", {{"text/plain;charset=utf-8", "  https://example.com/次.html\nmore"}},
       DROPEFFECT_COPY, u"https://example.com/次.html"},
      {"an address", {{"text/uri-list", "http://example.org/a.html?b=1\r\n"}}, DROPEFFECT_COPY,
       u"http://example.org/a.html?b=1"},
      {"a file, relative to the page", {{"text/uri-list", "file://" + (folder / "sub" / "next.html").string() + "\r\n"}},
       DROPEFFECT_COPY, u"sub/next.html"},
      {"HTML alone gives no target", {{"text/html", "<b>x</b>"}}, DROPEFFECT_NONE, u"sub/next.html"},
  };
  WhenModal<CInsMeta_Move>([&cases](CInsMeta_Move& d) {
    IForeignDropSink* sink = g_foreignDropSink.Get();
    ASSERT_NE(sink, nullptr);
    const HWND field = ::GetDlgItem(d.GetSafeHwnd(), CInsMeta_Move::kTarget);
    RECT box{};
    ::GetWindowRect(field, &box);
    // The middle of the target field in screen coordinates, as GetWindowRect gives them, so the
    // drop lands on that field and not elsewhere in the dialog.
    const POINT at{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    // The source offers copy and move; the field must choose copy, or none when the data holds no
    // target.
    const DWORD ok = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    for (const Case& c : cases) {
      sink->Enter(DragDataFromDesktopTypes(c.types), at, 0, ok);
      // The answer while hovering must agree with that of the drop, since the pointer shows the
      // user the former.
      EXPECT_EQ(sink->Over(at, 0, ok), c.effect) << c.what;
      EXPECT_EQ(sink->Drop(at, 0, ok), c.effect) << c.what;
      CString text;
      d.GetDlgItemText(CInsMeta_Move::kTarget, text);
      EXPECT_EQ(std::u16string(text.GetString()), c.target) << c.what;
    }
    Picture(d, "meta_refresh_dropped.png");
    d.PostMessage(WM_COMMAND, IDOK);
  });
  const std::u16string before = Source();
  const int caret = PlaceCaret();
  driver->Command(command::kMetaRefresh);
  // The delay was not touched and is still the list's 10, so only the dropped target differs from
  // the dialog's opening state.
  EXPECT_EQ(Source(), before.substr(0, caret) + u"<meta http-equiv=\"refresh\" content=\" 10; url='sub/next.html'\">" +
                          before.substr(caret));
}

TEST_F(EndToEndInsert, TheDropDownBuilderWritesItsListAndReplacesTheListItWasOpenedOn) {
  WhenModal<CInsOption>([](CInsOption& d) {
    CString lines;
    d.GetDlgItemText(CInsOption::kLines, lines);
    // With no list selected the dialog opens on a sample that shows the notation: a line in
    // brackets starts a group, and the lines after it are its entries.
    EXPECT_EQ(Utf16ToUtf8(lines.str()), "[お菓子]\r\nチョコ\r\nクッキー\r\nポテトチップス\r\n[果物]\r\nりんご\r\nバナナ\r\n");
    Picture(d, "dropdown_builder.png");
    d.SetDlgItemText(CInsOption::kLines, u"[甲]\r\nx<y\r\n[乙]\r\nz\r\n");
    d.PostMessage(WM_COMMAND, IDOK);
  });
  std::u16string before = Source();
  const int caret = PlaceCaret();
  driver->Command(command::kInsertDropDownList);
  // "[甲]" becomes an optgroup with that label, "x<y" an option in it with its "<" escaped, and
  // "[乙]" closes the first group and opens the next.
  const std::u16string list =
      u"<select><optgroup label=\"甲\"><option>x&lt;y</option></optgroup><optgroup label=\"乙\"><option>z</option></optgroup></select>";
  EXPECT_EQ(Source(), before.substr(0, caret) + list + before.substr(caret));
  Refresh();

  // Opened with the design selection inside that list, the dialog lists its entries and the
  // new list takes the old one's place.
  engine::Document* document = driver->DesignDocument();
  ASSERT_NE(document, nullptr);
  std::u16string shown;
  WhenModal<CInsOption>([&shown](CInsOption& d) {
    CString lines;
    d.GetDlgItemText(CInsOption::kLines, lines);
    shown = lines.str();
    d.SetDlgItemText(CInsOption::kLines, u"一\r\n二\r\n");
    d.PostMessage(WM_COMMAND, IDOK);
  });
  driver->Frame()->ActivateDesignPane();
  engine::Element* select = nullptr;
  {
    // Makes sure that the refresh brought the list into the design page; otherwise the failure
    // prints the body.
    const std::u16string body = document->body()->innerHtml();
    ASSERT_NE(body.find(u"<select>"), std::u16string::npos) << Utf16ToUtf8(body);
  }
  select = FirstOfTag(document->body(), u"select");
  ASSERT_NE(select, nullptr);
  driver->Frame()->GetDesignView()->SelectElement(static_cast<IHTMLElement*>(select));
  before = Source();
  driver->Command(command::kInsertDropDownList);
  // Reading the list back is the reverse of writing it: the labels return in brackets and "x&lt;y"
  // as "x<y".
  EXPECT_EQ(Utf16ToUtf8(shown), "[甲]\r\nx<y\r\n[乙]\r\nz\r\n");
  (void)before;
  const std::u16string after = Source();
  // Entries with no bracket line before them become options directly under the select, with no
  // optgroup.
  EXPECT_NE(after.find(u"<select><option>一</option><option>二</option></select>"), std::u16string::npos)
      << Utf16ToUtf8(after);
  // "甲" stands nowhere else in the page, so its absence shows that the old list was replaced and
  // not merely joined by the new one.
  EXPECT_EQ(after.find(u"甲"), std::u16string::npos) << "the old list gave way: " << Utf16ToUtf8(after);
}

}  // namespace
