// Typing in the design view and a kill before the source caught up: the design view reaches the
// source text only a second after the last key, and an editor killed in that second must still
// give back every key at the next start. Each case types without a pause and reads what a start
// would offer back, then lets the pause pass, after which the journal gives back exactly the
// source text again; the last goes the whole road of a start (written as a backup, offered,
// opened).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CrashJournal.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/win/Keys.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "sync/ViewSync.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

const char kJournalPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>控え</title>\n</head>\n"
    "<body>\n<p id=\"a\">First</p>\n<p id=\"b\">Second</p>\n<p id=\"c\">Third paragraph</p>\n"
    "<p id=\"d\">Fourth</p>\n</body>\n</html>\n";

// Where the caret goes, what is typed there ('\r' is Enter, '\b' Backspace), and what the
// text offered back must hold afterwards, in this order.
struct DesignTyping {
  const char* what;
  const char16_t* id;
  LONG at;
  std::u16string keys;
  std::vector<std::u16string> offered;
};

const DesignTyping kTypings[] = {
    {"letters and spaces, as many as a kill once took", u"a", 5, u"the lazy dog jumps over fox",
     {u"Firstthe lazy dog jumps over fox"}},
    {"Japanese and punctuation, which no key of their own makes", u"b", 3, u"日本語、です!", {u"Sec日本語、です!ond"}},
    {"Enter breaking the line between typed words", u"c", 5, u"one\rtwo", {u"Thirdone", u"two paragraph"}},
    {"Backspace taking typed characters back", u"d", 6, u"xyz\b\bq", {u"Fourthxq"}},
};

// The id of a process that has certainly ended.
int EndedPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

class EndToEndDesignJournal : public EndToEndSharedPageTest {
 protected:
  // The running editor's own session folder.
  fs::path OwnSession() const {
    std::error_code error;
    const std::string own = std::to_string(::getpid()) + "-";
    for (const auto& entry : fs::directory_iterator(CCrashJournal::DefaultSessionsFolder().ToUtf8(), error))
      if (entry.path().filename().string().rfind(own, 0) == 0) return entry.path();
    return {};
  }
  // What a start would offer back if the editor were killed now.
  std::u16string Offered() const {
    std::u16string text;
    EXPECT_TRUE(CCrashJournal::ReadText(OwnSession().string(), text));
    return text;
  }
  void Type(const std::u16string& keys) {
    for (char16_t key : keys) {
      if (key == u'\r')
        driver->PressKey(View()->GetSafeHwnd(), VK_RETURN);
      else if (key == u'\b')
        driver->PressKey(View()->GetSafeHwnd(), VK_BACK);
      else
        driver->TypeText(View()->GetSafeHwnd(), std::u16string(1, key));
    }
  }
  static void ExpectInOrder(const std::u16string& text, const std::vector<std::u16string>& parts) {
    size_t from = 0;
    for (const std::u16string& part : parts) {
      const size_t at = text.find(part, from);
      EXPECT_NE(at, std::u16string::npos) << Utf16ToUtf8(part) << " missing from\n" << Utf16ToUtf8(text);
      if (at != std::u16string::npos) from = at + part.size();
    }
  }
};

TEST_F(EndToEndDesignJournal, EveryKeyTypedInTheDesignViewIsOfferedBackAfterAKill) {
  OpenPage("qv-design-journal-e2e", kJournalPage);
  ASSERT_FALSE(OwnSession().empty());
  for (const DesignTyping& typing : kTypings) {
    SCOPED_TRACE(typing.what);
    SelectInDesign(typing.id, typing.at, typing.at);
    ::SetFocus(PageWindow());
    const std::u16string before = Source();
    Type(typing.keys);
    // Enter makes a paragraph, which the source takes at once; letters wait for the pause.
    if (typing.keys.find(u'\r') == std::u16string::npos)
      ASSERT_EQ(Source(), before) << "the source caught up before the pause: this case proves nothing";
    ExpectInOrder(Offered(), typing.offered);
    // After the pause the source holds the keys, and the journal gives back that text.
    driver->Advance(1500);
    ExpectInOrder(Source(), typing.offered);
    EXPECT_EQ(Offered(), Source());
  }
  // A key in the source view after the run is journalled as it is typed: the run's changes
  // were held only until its end.
  const std::u16string run = Source();
  ::SetFocus(driver->SourceWindow());
  driver->TypeText(driver->SourceWindow(), u"s");
  ASSERT_NE(Source(), run);
  EXPECT_EQ(Offered(), Source());
  driver->Advance(1500);

  // The next start, killed right after the last key: the journal left as an editor that is
  // gone leaves it, offered back, opened on Yes.
  const DesignTyping last = {"", u"a", 0, u"zq 終わり", {u"zq 終わりFirstthe lazy dog"}};
  SelectInDesign(last.id, last.at, last.at);
  ::SetFocus(PageWindow());
  Type(last.keys);
  const fs::path gone = OwnSession().parent_path() / (std::to_string(EndedPid()) + "-0");
  fs::copy(OwnSession(), gone, fs::copy_options::recursive);
  // The running editor catches up meanwhile, as a new one would have nothing pending.
  driver->Advance(1500);
  CHeadlessDisplay* display = driver->Display();
  display->ClearModalRecord();
  display->SetModalHook([](const ModalRequest&) { return IDYES; });
  ASSERT_TRUE(Frame()->OfferEndedSessions());
  display->SetModalHook([](const ModalRequest&) { return IDNO; });
  ASSERT_TRUE(driver->WaitReady());
  EXPECT_FALSE(fs::exists(gone));
  const std::u16string reopened = Source();
  for (const DesignTyping& typing : kTypings) ExpectInOrder(reopened, typing.offered);
  ExpectInOrder(reopened, last.offered);
}

// A page as people's tools write it: tags in capitals broken over lines, character references,
// two blanks in a row.
const char kWrittenPage[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<HTML\n><HEAD\n><TITLE\n>控え</TITLE\n></HEAD\n"
    "><BODY\n><P\nCLASS=\"COPYRIGHT\"\nID=\"a\"\n>Copyright &copy; 2005  Joey Hess</P\n><P\nID=\"b\"\n>Some <B\nID=\"c\"\n>bold</B\n>"
    " text &amp; more</P\n></BODY\n></HTML\n>\n";

// Keys that change only the characters of texts are offered back in the page as the user wrote
// it, as the source takes them after the pause: the page written anew from the design view
// (tags lowered, the file's line breaks and references gone) would replace the user's file
// with another the moment they saved what was offered.
TEST_F(EndToEndDesignJournal, KeysTypedInTheDesignViewAreOfferedBackInThePageAsTheUserWroteIt) {
  WritePage("qv-design-journal-written-e2e", kWrittenPage);
  StartOnPage();
  ASSERT_FALSE(OwnSession().empty());
  struct Step {
    const char16_t* id;
    LONG at;
    std::u16string keys;
  };
  const struct {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"letters before a reference", {{u"a", 9, u"ed"}}},
      {"Backspace over a reference's character", {{u"a", 13, u"\b\b"}}},
      {"letters inside bold", {{u"c", 2, u"ld and bo"}}},
      {"keys in two paragraphs before one pause", {{u"b", 4, u" plain"}, {u"a", 0, u"(c) "}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string before = Source();
    for (const Step& step : c.steps) {
      SelectInDesign(step.id, step.at, step.at);
      ::SetFocus(PageWindow());
      Type(step.keys);
    }
    ASSERT_EQ(Source(), before) << "the source caught up before the pause: this case proves nothing";
    const std::u16string offered = Offered();
    driver->Advance(1500);
    ASSERT_NE(Source(), before);
    EXPECT_EQ(offered, Source());
    EXPECT_NE(Source().find(u"<P\rCLASS=\"COPYRIGHT\""), std::u16string::npos) << Utf16ToUtf8(Source());
    EXPECT_NE(Source().find(u"&amp; more"), std::u16string::npos) << Utf16ToUtf8(Source());
  }
}

// Keys that make or join a paragraph, or change a text the pass to the source writes as it
// stands (PRE), go to the source at once, by the pass the pause would run, so that a kill right
// after them gives back the page as the user wrote it with the keys in it: the page written
// anew from the design view (every tag lowered, the file's line breaks and references lost)
// stood in for the text until the pause.
TEST_F(EndToEndDesignJournal, StructuralKeysInTheDesignViewAreOfferedBackInThePageAsTheUserWroteIt) {
  WritePage("qv-design-journal-enter-e2e",
            std::string(kWrittenPage).insert(std::string(kWrittenPage).find("</BODY"), "<PRE\nID=\"p\"\n>one\ntwo</PRE\n><PRE ID=\"q\">\nthree</PRE>"));
  StartOnPage();
  ASSERT_FALSE(OwnSession().empty());
  const struct {
    const char* what;
    const char16_t* id;
    LONG at;
    std::u16string keys;
    const char16_t* offered;
  } cases[] = {
      {"Enter in a paragraph", u"b", 2, u"\r", u"So"},
      {"Backspace joining a paragraph to the one before", u"b", 0, u"\b", u"Copyright"},
      {"letters in PRE", u"p", 3, u"xy", u"onexy"},
      {"letters in PRE after the line feed a reading drops", u"q", 2, u"xy", u"<PRE ID=\"q\">\rthxyree</PRE>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string before = Source();
    SelectInDesign(c.id, c.at, c.at);
    ::SetFocus(PageWindow());
    Type(c.keys);
    const std::u16string offered = Offered();
    EXPECT_NE(offered, before);
    EXPECT_NE(offered.find(c.offered), std::u16string::npos) << Utf16ToUtf8(offered);
    EXPECT_NE(offered.find(u"<P\rCLASS=\"COPYRIGHT\""), std::u16string::npos) << Utf16ToUtf8(offered);
    EXPECT_NE(offered.find(u"&amp; more"), std::u16string::npos) << Utf16ToUtf8(offered);
    EXPECT_NE(offered.find(u"</BODY\r>"), std::u16string::npos) << Utf16ToUtf8(offered);
    driver->Advance(1500);
    EXPECT_EQ(Offered(), Source());
  }
}

// Ctrl+S pressed within the second after the last key in the design view saves the keys: the
// file lacked them while both views showed them a moment later, and the modified mark was
// cleared over them.
TEST_F(EndToEndDesignJournal, ASaveRightAfterKeysInTheDesignViewWritesThem) {
  WritePage("qv-design-journal-save-e2e", kWrittenPage);
  StartOnPage();
  ASSERT_FALSE(HasFatalFailure());
  SelectInDesign(u"a", 9, 9);
  ::SetFocus(PageWindow());
  Type(u"ed");
  ASSERT_EQ(Source().find(u"Copyrighted"), std::u16string::npos) << "the source caught up before the save";
  CtrlKey('S');
  std::ifstream in(m_page, std::ios::binary);
  std::stringstream saved;
  saved << in.rdbuf();
  EXPECT_NE(saved.str().find("Copyrighted &copy; 2005"), std::string::npos) << saved.str();
  EXPECT_FALSE(Frame()->IsModified());
  driver->Advance(1500);
  EXPECT_FALSE(Frame()->IsModified()) << "the keys reached the source after the save";
  // The save forgot the journal's text: the first key after it is offered back in the page as
  // the user wrote it, not in the page written anew from the design view.
  SelectInDesign(u"a", 3, 3);
  ::SetFocus(PageWindow());
  Type(u"w");
  const std::u16string offered = Offered();
  EXPECT_NE(offered.find(u"<P\rCLASS=\"COPYRIGHT\""), std::u16string::npos) << Utf16ToUtf8(offered);
  EXPECT_NE(offered.find(u"Copwyrighted &copy; 2005"), std::u16string::npos) << Utf16ToUtf8(offered);
}

// A design edit the views cannot carry (text a drag moved within the page) waits for the
// user's full update: until then the page stands in for the source, so that a kill before that
// update gives the edit back.
TEST_F(EndToEndDesignJournal, AnEditLeftToTheFullUpdateIsOfferedBackBeforeThatUpdate) {
  OpenPage("qv-design-journal-left-e2e", kJournalPage);
  ASSERT_FALSE(OwnSession().empty());
  ASSERT_FALSE(Frame()->IsModified());
  // What the end of a drag within the page does: the text moved, the edit committed.
  engine::Element* fourth = Page()->elementById(u"d");
  engine::Document::ReplaceData(Page()->elementById(u"c")->firstChild(), 0, 0, u"Fourth ");
  engine::Document::RemoveNode(fourth);
  Frame()->GetViewSync().CommitEdit(CEditCommit{true, CEditCommit::Follow::AtFullUpdate, nullptr, u"DnD"});
  ASSERT_EQ(driver->SyncState(), 1);
  const std::u16string offered = Offered();
  EXPECT_NE(offered.find(u"Fourth Third paragraph"), std::u16string::npos) << Utf16ToUtf8(offered);
  EXPECT_EQ(offered.find(u"id=\"d\""), std::u16string::npos) << Utf16ToUtf8(offered);
  // The user's full update writes the edit into the source, which the journal gives back.
  Frame()->OnUpdateAllDesignToSource();
  driver->Pump();
  ASSERT_NE(Source().find(u"Fourth Third paragraph"), std::u16string::npos);
  EXPECT_EQ(Offered(), Source());
}

// A commit an exception leaves halfway (here: the hook told of each regenerated element
// throws) still hands the journal the text's changes it made, and their hold ends with it: a key
// typed in the source afterwards is journalled as it is typed, not kept back in memory for a
// commit's end that never comes.
TEST_F(EndToEndDesignJournal, ACommitLeftByAnExceptionStillHandsOnTheTextsChanges) {
  OpenPage("qv-design-journal-throw-e2e", kJournalPage);
  ASSERT_FALSE(OwnSession().empty());
  CViewSync& sync = Frame()->GetViewSync();
  const struct {
    const char* what;
    const char16_t* id;
    std::function<void(IHTMLElement*)> commit;
  } cases[] = {
      {"an element's edit", u"a",
       [&](IHTMLElement* element) {
         sync.CommitEdit(CEditCommit{true, CEditCommit::Follow::Element, element, u"編集"});
       }},
      {"a run of design keys", u"b", [&](IHTMLElement* element) { sync.GetEditRoad().CommitDesignRun({element}); }},
  };
  // A key typed in the source inside the text of the last paragraph.
  const auto typeInSource = [&](const char16_t* key) {
    const size_t at = Source().find(u"Fourth");
    ASSERT_NE(at, std::u16string::npos);
    ::SetFocus(driver->SourceWindow());
    driver->SourceEdit()->SetSel(static_cast<LONG>(at), static_cast<LONG>(at));
    driver->TypeText(driver->SourceWindow(), key);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The document modified first, so that the journal offers its text.
    typeInSource(u"s");
    driver->Advance(1500);
    ASSERT_EQ(Offered(), Source());
    engine::Element* element = Page()->elementById(c.id);
    engine::Document::ReplaceData(element->firstChild(), 0, 0, u"new ");
    sync.GetHooks().elementUpdated = [](int, int) { throw std::runtime_error("regenerated"); };
    EXPECT_THROW(c.commit(static_cast<IHTMLElement*>(element)), std::runtime_error);
    sync.GetHooks().elementUpdated = nullptr;
    ASSERT_NE(Source().find(u"new "), std::u16string::npos) << "the source was regenerated before the throw";
    EXPECT_EQ(Offered(), Source()) << "the regenerated text";
    typeInSource(u"t");
    EXPECT_EQ(Offered(), Source()) << "a key after it";
    driver->Advance(1500);
  }
}

}  // namespace

