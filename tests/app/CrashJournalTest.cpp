// The crash journal and the sessions of editors that are gone: the journal's text is the
// observed text exactly after any sequence of changes, however the process ends between two
// of them; a running editor's session is never taken for a gone one; what a gone editor left
// behind is removed, and nothing else.
#include "app/CrashJournal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "app/EndedSessions.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/Serializer.h"
#include "platform/richedit/RichText.h"

namespace {

namespace fs = std::filesystem;

// The id of a process that has certainly ended.
int EndedPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// The folder of the journal copied as the session of an editor that ended without closing
// (the copy's lock is held by nobody).
std::string LeaveAsEnded(const CCrashJournal& journal, const std::string& sessions, int pid) {
  const std::string copy = sessions + "/" + std::to_string(pid) + "-0";
  fs::copy(journal.GetFolder(), copy, fs::copy_options::recursive);
  return copy;
}

std::u16string Journalled(const CCrashJournal& journal) {
  std::u16string text;
  EXPECT_TRUE(CCrashJournal::ReadText(journal.GetFolder(), text));
  return text;
}

TEST(CrashJournal, TheJournalsTextIsTheTextAfterEveryChange) {
  TempFolder dir;
  CCrashJournal journal;
  ASSERT_TRUE(journal.Begin(CString::FromUtf8(dir.File("Sessions"))));
  CRichText text;
  text.SetObserver(&journal);
  std::u16string none;
  // Nothing is kept before the first change.
  EXPECT_FALSE(CCrashJournal::ReadText(journal.GetFolder(), none));

  // Typing, breaks in their three spellings, deletions across paragraphs, a whole new text,
  // characters outside the basic plane; checked after every step, as a kill may come anywhere.
  text.Replace(0, 0, u"<html><body>\r\n<p>日本語</p>\n</body></html>", 0);
  EXPECT_EQ(Journalled(journal), text.Text(0, text.Length()));
  std::mt19937 random(7);
  for (int step = 0; step < 300; ++step) {
    const LONG length = text.Length();
    const LONG from = static_cast<LONG>(random() % (length + 1));
    const LONG to = std::min<LONG>(length, from + static_cast<LONG>(random() % 6));
    static const char16_t* const kPieces[] = {u"a", u"\r\n", u"\n", u"漢字", u"", u"\r", u"😀x"};
    text.Replace(from, to, kPieces[random() % 7], 0);
    ASSERT_EQ(Journalled(journal), text.Text(0, text.Length())) << "step " << step;
  }
  // A change larger than everything journalled so far writes the text anew.
  const std::u16string big(3 << 20, u'x');
  text.Replace(0, text.Length(), big, 0);
  EXPECT_EQ(Journalled(journal), text.Text(0, text.Length()));
  EXPECT_LT(fs::file_size(journal.GetFolder() + "/edits"), 100u);
  text.Replace(5, 6, u"y", 0);
  EXPECT_EQ(Journalled(journal), text.Text(0, text.Length()));
  text.SetObserver(nullptr);

  // A clean end removes the session.
  const std::string folder = journal.GetFolder();
  journal.End();
  EXPECT_FALSE(fs::exists(folder));
}

TEST(CrashJournal, AChangeCutShortOrOfAnEarlierTextIsNotApplied) {
  TempFolder dir;
  CCrashJournal journal;
  ASSERT_TRUE(journal.Begin(CString::FromUtf8(dir.File("Sessions"))));
  CRichText text;
  text.SetObserver(&journal);
  text.Replace(0, 0, u"abc", 0);
  text.Replace(3, 3, u"def", 0);
  const std::string edits = journal.GetFolder() + "/edits";
  const auto whole = fs::file_size(edits);
  text.Replace(6, 6, u"ghi", 0);
  // The last change, cut short by a kill in the middle of its write.
  fs::resize_file(edits, fs::file_size(edits) - 1);
  EXPECT_EQ(Journalled(journal), u"abcdef");
  fs::resize_file(edits, whole + 5);
  EXPECT_EQ(Journalled(journal), u"abcdef");
  // Changes that belong to an earlier text (a kill between writing the text and its changes).
  fs::copy_file(edits, dir.File("old-edits"));
  text.Replace(0, text.Length(), std::u16string(2 << 20, u'z'), 0);
  fs::copy_file(dir.File("old-edits"), edits, fs::copy_options::overwrite_existing);
  EXPECT_EQ(Journalled(journal), std::u16string(2 << 20, u'z'));
  text.SetObserver(nullptr);
}

TEST(CrashJournal, ClearingTheModifiedMarkForgetsTheText) {
  TempFolder dir;
  CCrashJournal journal;
  ASSERT_TRUE(journal.Begin(CString::FromUtf8(dir.File("Sessions"))));
  CRichText text;
  text.SetObserver(&journal);
  journal.NoteModified(true);
  text.Replace(0, 0, u"typed", 0);
  journal.NoteModified(false);
  std::u16string kept;
  EXPECT_FALSE(CCrashJournal::ReadText(journal.GetFolder(), kept));
  // The next change starts it again from the whole text.
  text.Replace(5, 5, u"!", 0);
  EXPECT_EQ(Journalled(journal), u"typed!");
  text.SetObserver(nullptr);
}

// While the document is unmodified nothing is offered back, so its changes may wait in memory
// (a page's open writes its text in many pieces); they are in the journal once the modified mark
// is set, whichever way it came, and a kill after that finds the whole text.
TEST(CrashJournal, ChangesOfAnUnmodifiedDocumentAreJournalledByTheModifiedMark) {
  TempFolder dir;
  CCrashJournal journal;
  ASSERT_TRUE(journal.Begin(CString::FromUtf8(dir.File("Sessions"))));
  CRichText text;
  text.SetObserver(&journal);
  journal.NoteModified(false);
  for (const bool typedFirst : {true, false}) {
    SCOPED_TRACE(typedFirst ? "the key, then the mark" : "the mark, then the key");
    text.Replace(0, text.Length(), u"<p>opened</p>", 0);
    for (int piece = 0; piece < 50; ++piece) text.Replace(text.Length(), text.Length(), u"<p>written</p>", 0);
    if (typedFirst) text.Replace(3, 3, u"x", 0);
    journal.NoteModified(true);
    if (!typedFirst) text.Replace(3, 3, u"x", 0);
    EXPECT_EQ(Journalled(journal), text.Text(0, text.Length()));
    journal.NoteModified(false);
  }
  text.SetObserver(nullptr);
}

// The design view's page stands in for the text from a design edit until the source text
// changes (the re-sync wrote the edit into it, or the user typed there) or is given up.
TEST(CrashJournal, TheDesignPageStandsInForTheTextUntilTheTextChanges) {
  TempFolder dir;
  CCrashJournal journal;
  ASSERT_TRUE(journal.Begin(CString::FromUtf8(dir.File("Sessions"))));
  CRichText text;
  text.SetObserver(&journal);
  journal.NoteModified(true);
  text.Replace(0, 0, u"<p>a</p>", 0);
  // Its breaks in every spelling read back as the text's; each page replaces the one before.
  journal.NoteDesignPage(u"<p>ab</p>\r\n<p>c</p>\n<p>d</p>\r");
  EXPECT_EQ(Journalled(journal), u"<p>ab</p>\r<p>c</p>\r<p>d</p>\r");
  journal.NoteDesignPage(u"<p>abc</p>");
  EXPECT_EQ(Journalled(journal), u"<p>abc</p>");
  // The page cut short by a kill in the middle of its write is not offered.
  const std::string page = journal.GetFolder() + "/design";
  fs::copy_file(page, dir.File("whole-page"));
  fs::resize_file(page, fs::file_size(page) - 1);
  EXPECT_EQ(Journalled(journal), u"<p>a</p>");
  fs::copy_file(dir.File("whole-page"), page, fs::copy_options::overwrite_existing);
  // The source text caught up: its own changes count again.
  text.Replace(4, 4, u"bc", 0);
  EXPECT_EQ(Journalled(journal), u"<p>abc</p>");
  text.Replace(6, 6, u"!", 0);
  EXPECT_EQ(Journalled(journal), u"<p>abc!</p>");
  // A page given up with the modified mark is forgotten with the text.
  journal.NoteDesignPage(u"<p>abc!?</p>");
  journal.NoteModified(false);
  std::u16string kept;
  EXPECT_FALSE(CCrashJournal::ReadText(journal.GetFolder(), kept));
  text.SetObserver(nullptr);
}

// The design view's keys kept as changes of the text: read back over the text they were
// written for, replacing the page noted before them and replaced by a page noted after them,
// and left out once the text changed (the source took them) or when "edits" is no longer the
// one they were written for.
TEST(CrashJournal, TheDesignKeysStandInForTheTextTheyWereWrittenFor) {
  TempFolder dir;
  CCrashJournal journal;
  ASSERT_TRUE(journal.Begin(CString::FromUtf8(dir.File("Sessions"))));
  CRichText text;
  text.SetObserver(&journal);
  journal.NoteModified(true);
  text.Replace(0, 0, u"<P>a &copy; b</P>", 0);
  // The last in the text first, each applied to what the ones before left.
  const auto textOf = [&text] { return text.Text(0, text.Length()); };
  ASSERT_TRUE(journal.NoteDesignKeys({{13, 13, u"!"}, {4, 4, u"x"}}, textOf));
  EXPECT_EQ(Journalled(journal), u"<P>ax &copy; b!</P>");
  journal.NoteDesignPage(u"<p>page</p>");
  EXPECT_EQ(Journalled(journal), u"<p>page</p>");
  ASSERT_TRUE(journal.NoteDesignKeys({{4, 4, u"y"}}, textOf));
  EXPECT_EQ(Journalled(journal), u"<P>ay &copy; b</P>");
  EXPECT_FALSE(fs::exists(journal.GetFolder() + "/design"));
  // "edits" grown behind the keys' back (a kill between a change and the keys' removal).
  const std::string keys = journal.GetFolder() + "/keys";
  fs::copy_file(keys, dir.File("keys"));
  text.Replace(0, 0, u"\r", 0);
  EXPECT_EQ(Journalled(journal), u"\r<P>a &copy; b</P>");
  EXPECT_FALSE(fs::exists(keys));
  fs::copy_file(dir.File("keys"), keys);
  EXPECT_EQ(Journalled(journal), u"\r<P>a &copy; b</P>");
  // A save forgets the text: the first keys after it write it whole, where they could not
  // stand for the page and the page written anew was noted instead.
  journal.NoteModified(false);
  journal.NoteModified(true);
  ASSERT_TRUE(journal.NoteDesignKeys({{5, 5, u"z"}}, textOf));
  EXPECT_EQ(Journalled(journal), u"\r<P>az &copy; b</P>");
  text.SetObserver(nullptr);
}

// The source written anew from the page takes several changes: a kill between two of them
// must find the page, not a text half written.
TEST(CrashJournal, ThePageStandsInUntilARewriteFromItEnds) {
  TempFolder dir;
  CCrashJournal journal;
  ASSERT_TRUE(journal.Begin(CString::FromUtf8(dir.File("Sessions"))));
  CRichText text;
  text.SetObserver(&journal);
  journal.NoteModified(true);
  text.Replace(0, 0, u"<p>a</p>", 0);
  journal.NoteDesignPage(u"<p>abc</p>");
  journal.BeginRewriteFromPage();
  journal.BeginRewriteFromPage();
  text.Replace(0, 8, u"", 0);
  EXPECT_EQ(Journalled(journal), u"<p>abc</p>");
  journal.EndRewriteFromPage();
  text.Replace(0, 0, u"<p>abc</p>", 0);
  EXPECT_EQ(Journalled(journal), u"<p>abc</p>");
  journal.EndRewriteFromPage();
  // Written whole: the text's own changes count again.
  text.Replace(6, 6, u"!", 0);
  EXPECT_EQ(Journalled(journal), u"<p>abc!</p>");
  // A rewrite that changed nothing leaves the page standing in.
  journal.NoteDesignPage(u"<p>abc!?</p>");
  journal.BeginRewriteFromPage();
  journal.EndRewriteFromPage();
  EXPECT_EQ(Journalled(journal), u"<p>abc!?</p>");
  // A rewrite in many pieces, the way a large element is written: the page stands in until
  // the end, then the text holds every piece in order, and the changes after it count.
  journal.BeginRewriteFromPage();
  text.Replace(0, text.Length(), u"", 0);
  std::u16string written;
  for (int i = 0; i < 200; ++i) {
    const std::u16string piece = i % 2 ? u"x</span>" : u"<span>";
    text.Replace(static_cast<LONG>(written.size()), static_cast<LONG>(written.size()), piece, 0);
    written += piece;
  }
  EXPECT_EQ(Journalled(journal), u"<p>abc!?</p>");
  journal.EndRewriteFromPage();
  EXPECT_EQ(Journalled(journal), written);
  text.Replace(0, 0, u"<p>", 0);
  EXPECT_EQ(Journalled(journal), u"<p>" + written);
  text.SetObserver(nullptr);
}

// An edit of the page tells the journal the source text's changes only at its end, together:
// the page stands in until then, the text then holds every change in order and the page goes;
// inside a full update's rewrite it stands in until the full update ends too. A batch whose
// change makes the journal write the whole text (the text after the last change) has the
// changes after that one in it already.
TEST(CrashJournal, AnEditsChangesToldAtItsEndAreKeptOnceThenThePageGoes) {
  TempFolder dir;
  CCrashJournal journal;
  ASSERT_TRUE(journal.Begin(CString::FromUtf8(dir.File("Sessions"))));
  CRichText text;
  text.SetObserver(&journal);
  journal.NoteModified(true);
  text.Replace(0, 0, u"<p>a</p>", 0);
  journal.NoteDesignPage(u"<p>abc</p>");
  // The edit's changes are made while they are held for its end.
  const auto edit = [&](const std::vector<CTextChange>& changes) {
    text.SetObserver(nullptr);
    for (const CTextChange& change : changes) text.Replace(change.from, change.to, change.inserted, 0);
    text.SetObserver(&journal);
    journal.OnTextBatch(text, CTextChanges{&text, changes});
  };
  edit({{0, 8, u""}, {0, 0, u"<p>ab"}, {5, 5, u"c</p>"}});
  EXPECT_EQ(Journalled(journal), u"<p>abc</p>");
  // The text holds the page now: its own changes count again.
  text.Replace(6, 6, u"!", 0);
  EXPECT_EQ(Journalled(journal), u"<p>abc!</p>");

  journal.NoteDesignPage(u"<p>abc!?</p>");
  journal.BeginRewriteFromPage();
  edit({{0, text.Length(), u"<p>abc!?"}});
  text.Replace(8, 8, u"</p>", 0);
  EXPECT_EQ(Journalled(journal), u"<p>abc!?</p>") << "the full update's rewrite goes on";
  journal.EndRewriteFromPage();
  text.Replace(0, 0, u"<br>", 0);
  EXPECT_EQ(Journalled(journal), u"<br><p>abc!?</p>");
  text.SetObserver(nullptr);

  // A journal with no text yet writes the whole text at the batch's first change.
  CCrashJournal fresh;
  ASSERT_TRUE(fresh.Begin(CString::FromUtf8(dir.File("Fresh"))));
  fresh.NoteModified(true);
  CRichText other;
  const std::vector<CTextChange> changes = {{0, 0, u"<p>ab"}, {5, 5, u"c</p>"}, {0, 0, u"<br>"}};
  for (const CTextChange& change : changes) other.Replace(change.from, change.to, change.inserted, 0);
  fresh.OnTextBatch(other, CTextChanges{&other, changes});
  EXPECT_EQ(Journalled(fresh), u"<br><p>abc</p>") << "a change applied twice";
}

// An edit of the source text told at its end (an insertion at the source caret) is the text's
// own change, as a key in the source is: the page that stood in for the text is older than it
// from the first change on. A change the journal cannot append (here: the file-size limit, as
// a full disk would) then writes the whole text, where the page stands in only for a rewrite
// from it whose end could not be written.
TEST(CrashJournal, ASourceEditToldAtItsEndIsTheTextEvenWhenItsChangesCannotBeAppended) {
  const struct {
    const char* what;
    bool fromPage;
    bool appendsFail;
    bool pageOffered;  // else the text after the edit
  } cases[] = {
      {"a source edit", false, false, false},
      {"a source edit whose changes cannot be appended", false, true, false},
      {"a rewrite from the page", true, false, false},
      {"a rewrite from the page whose changes cannot be appended", true, true, true},
  };
  TempFolder dir;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CCrashJournal journal;
    ASSERT_TRUE(journal.Begin(CString::FromUtf8(dir.File("Sessions" + std::to_string(n++)))));
    journal.NoteModified(true);
    CRichText text;
    text.SetObserver(&journal);
    text.Replace(0, 0, u"<p>a</p>", 0);
    // Changes enough that the changes' file outgrows a text written whole.
    for (int i = 0; i < 100; ++i) {
      text.Replace(4, 4, u"b", 0);
      text.Replace(4, 5, u"", 0);
    }
    ASSERT_EQ(Journalled(journal), u"<p>a</p>");
    const std::u16string page = u"<p>a</p><p>page</p>";
    journal.NoteDesignPage(page);
    const std::vector<CTextChange> changes = {{3, 3, u"typed "}, {0, 0, u"<br>"}};
    text.SetObserver(nullptr);
    for (const CTextChange& change : changes) text.Replace(change.from, change.to, change.inserted, 0);

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    if (c.appendsFail) {
      struct rlimit limited = saved;
      limited.rlim_cur = fs::file_size(journal.GetFolder() + "/edits");
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    journal.OnTextBatch(text, CTextChanges{&text, changes, c.fromPage});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(Utf16ToUtf8(Journalled(journal)), Utf16ToUtf8(c.pageOffered ? page : u"<br><p>typed a</p>"));
  }
}

// The design page journalled after each edit of the page: written whole once, then as the
// stretch each edit changed; the page read back is the page's text after every kind of edit,
// a kill in the middle of a change's write leaves the page before it, and an edit does not
// write the whole page again.
TEST(CrashJournal, TheDesignPageReadBackIsThePageAfterEveryEdit) {
  using engine::Document;
  TempFolder dir;
  CCrashJournal journal;
  ASSERT_TRUE(journal.Begin(CString::FromUtf8(dir.File("Sessions"))));
  journal.NoteModified(true);
  CComPtr<Document> page = Document::Create();
  std::u16string body;
  for (int i = 0; i < 300; ++i) body += u"<p id=p" + Utf8ToUtf16(std::to_string(i)) + u">段落 & <b>太字</b></p>\n";
  page->loadFromString(u"<!DOCTYPE html><html><head><title>t</title></head><body>" + body +
                       u"<script>if (a < b) x();</script><div><div><div id=deep>奥</div></div></div></body></html>");
  const std::u16string prolog = u"<!DOCTYPE html>\n";
  // The page's text with its breaks as the source edit holds them.
  const auto pageText = [&] {
    std::u16string text;
    for (char16_t c : prolog + engine::OuterHtml(page->documentElement())) text.push_back(c == u'\n' ? u'\r' : c);
    return text;
  };
  // The prolog comes from the design view, which a key should not have to ask.
  int asked = 0;
  const auto askProlog = [&] {
    ++asked;
    return prolog;
  };
  journal.NoteDesignDocument(page, askProlog);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Journalled(journal), pageText());
  const std::string design = journal.GetFolder() + "/design";
  const auto wholePage = fs::file_size(design);
  engine::Element* p1 = page->elementById(u"p1");
  engine::Element* deep = page->elementById(u"deep");
  const struct {
    const char* what;
    std::function<void()> edit;
  } edits[] = {
      {"a character typed", [&] { Document::ReplaceData(p1->firstChild(), 2, 0, u"x"); }},
      {"a character typed before markup to escape", [&] { Document::ReplaceData(p1->firstChild(), 0, 0, u"<&>"); }},
      {"characters deleted", [&] { Document::ReplaceData(p1->firstChild(), 0, 2, u""); }},
      {"an attribute set", [&] { Document::SetAttribute(p1, u"style", u"color:\"red\""); }},
      {"an element inserted", [&] { Document::InsertNode(p1, page->createElement(u"br"), p1->firstChild()); }},
      {"an element removed", [&] { Document::RemoveNode(page->elementById(u"p5")); }},
      {"two places apart", [&] {
         Document::ReplaceData(deep->firstChild(), 0, 0, u"深");
         Document::ReplaceData(page->elementById(u"p7")->firstChild(), 0, 0, u"y");
       }},
      {"raw text", [&] { Document::ReplaceData(page->body()->lastChild()->previousSibling()->firstChild(), 0, 0, u"<"); }},
      {"nothing", [] {}},
      {"outside the root", [&] { Document::InsertNode(page, page->createComment(u"c"), nullptr); }},
      {"after a change outside the root", [&] { Document::ReplaceData(deep->firstChild(), 0, 0, u"更"); }},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.what);
    edit.edit();
    journal.NoteDesignDocument(page, askProlog);
    EXPECT_EQ(Journalled(journal), pageText());
  }
  // One key writes the stretch it changed, not the page again.
  const auto before = fs::file_size(design);
  const int askedBefore = asked;
  Document::ReplaceData(deep->firstChild(), 0, 0, u"k");
  journal.NoteDesignDocument(page, askProlog);
  EXPECT_LT(fs::file_size(design) - before, wholePage / 10);
  EXPECT_EQ(asked, askedBefore) << "the prolog asked for a stretch";
  // A kill in the middle of a change's write: the page before that change.
  const std::u16string beforeKey = pageText();
  Document::ReplaceData(deep->firstChild(), 0, 0, u"m");
  journal.NoteDesignDocument(page, askProlog);
  fs::resize_file(design, fs::file_size(design) - 1);
  EXPECT_EQ(Journalled(journal), beforeKey);
}

TEST(CrashJournal, RecordValuesSurviveTabsAndLineBreaks) {
  for (const std::string value : {"plain", "a\tb", "line\nbreak", "back\\slash\\n", ""}) {
    EXPECT_EQ(CCrashJournal::Unescape(CCrashJournal::Escape(value)), value);
    EXPECT_EQ(CCrashJournal::Escape(value).find_first_of("\t\n"), std::string::npos);
  }
}

// ---- the sessions of editors that are gone ----------------------------------------------------

TEST(EndedSessions, ARunningEditorsSessionIsNeverTakenForAGoneOne) {
  TempFolder dir;
  const std::string sessions = dir.File("Sessions");
  CCrashJournal running;
  ASSERT_TRUE(running.Begin(CString::FromUtf8(sessions)));
  running.NoteModified(true);
  CEndedSessions found;
  found.Find(CString::FromUtf8(sessions));
  EXPECT_TRUE(found.Sessions().empty());
  found.RemoveAll(CString());
  EXPECT_TRUE(fs::exists(running.GetFolder() + "/record"));
}

TEST(EndedSessions, AGoneEditorsTextIsOfferedAndWhatItLeftIsRemoved) {
  TempFolder dir;
  const std::string sessions = dir.File("Sessions");
  const std::string pages = dir.File("pages");
  const std::string backup = dir.File("backup");
  fs::create_directories(pages);
  const int gone = EndedPid();
  const std::string undo = backup + "/Buffer_For_Undo/" + std::to_string(gone) + "-3";
  const std::string otherUndo = backup + "/Buffer_For_Undo/" + std::to_string(EndedPid()) + "-0";
  const std::string ownUndo = backup + "/Buffer_For_Undo/" + std::to_string(::getpid()) + "-9";
  for (const std::string& folder : {undo, otherUndo, ownUndo}) {
    fs::create_directories(folder);
    WriteBytes(folder + "/Undo_File_0.rtf", "{\\rtf1 x}");
  }
  // What a killed save leaves, what a running editor of another id is making, and files of
  // the user that only look alike.
  const std::string stale = pages + "/.qv-save-" + std::to_string(gone) + "-12.tmp";
  const std::string running = pages + "/.qv-save-" + std::to_string(::getpid()) + "-1.tmp";
  const std::string users = pages + "/.qv-save-" + std::to_string(gone) + "-notes.txt";
  const std::string copy = pages + "/(~-~)quorvane-back~d.htm";
  const std::string notACopy = pages + "/page.htm";
  for (const std::string& file : {stale, running, users, copy, notACopy}) WriteBytes(file, "x");

  {
    CCrashJournal journal;
    ASSERT_TRUE(journal.Begin(CString::FromUtf8(sessions)));
    journal.NoteDocument(CString::FromUtf8(pages + "/page.htm"));
    journal.NoteWorkingCopy(CString::FromUtf8(copy));
    journal.NoteWorkingCopy(CString::FromUtf8(notACopy));
    journal.NoteTemporaryFolder(pages + "/");
    journal.NoteUndoFolder(CString::FromUtf8(undo));
    journal.NoteModified(true);
    CRichText text;
    text.SetObserver(&journal);
    text.Replace(0, 0, u"<p>打った文字</p>", 0);
    text.SetObserver(nullptr);
    LeaveAsEnded(journal, sessions, gone);
  }

  CEndedSessions found;
  found.Find(CString::FromUtf8(sessions));
  ASSERT_EQ(found.Sessions().size(), 1u);
  const ended_session& session = found.Sessions()[0];
  EXPECT_EQ(session.pid, gone);
  EXPECT_EQ(session.document, CString::FromUtf8(pages + "/page.htm"));
  EXPECT_TRUE(CEndedSessions::HasTextToOffer(session));
  EXPECT_EQ(session.text, u"<p>打った文字</p>");
  EXPECT_EQ(session.signal, 0);

  // A second start meanwhile finds it taken.
  CEndedSessions second;
  second.Find(CString::FromUtf8(sessions));
  EXPECT_TRUE(second.Sessions().empty());

  found.RemoveAll(CString::FromUtf8(backup));
  EXPECT_FALSE(fs::exists(session.folder));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_FALSE(fs::exists(undo));
  EXPECT_FALSE(fs::exists(otherUndo));
  EXPECT_TRUE(fs::exists(ownUndo));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(users));
  EXPECT_TRUE(fs::exists(notACopy));
}

TEST(EndedSessions, ASavedTextIsNotOfferedButItsLeftoversGoAllTheSame) {
  TempFolder dir;
  const std::string sessions = dir.File("Sessions");
  const int gone = EndedPid();
  {
    CCrashJournal journal;
    ASSERT_TRUE(journal.Begin(CString::FromUtf8(sessions)));
    CRichText text;
    text.SetObserver(&journal);
    journal.NoteModified(true);
    text.Replace(0, 0, u"saved", 0);
    journal.NoteModified(false);
    text.SetObserver(nullptr);
    LeaveAsEnded(journal, sessions, gone);
  }
  CEndedSessions found;
  found.Find(CString::FromUtf8(sessions));
  ASSERT_EQ(found.Sessions().size(), 1u);
  EXPECT_FALSE(CEndedSessions::HasTextToOffer(found.Sessions()[0]));
  found.RemoveAll(CString());
  EXPECT_TRUE(fs::is_empty(sessions));
}

}  // namespace
