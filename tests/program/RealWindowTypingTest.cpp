// Typing as a person types, in the editor's real X11 window with the desktop's Japanese input
// method: romaji converted and committed in each view reaching the other, a long commit
// arriving whole, Backspace, Escape and clicks during a composition, the candidate list beside
// the text, undo and redo in each view, Home, End and Shift with arrows in the design view, and
// the caret drawn where the text goes. Skipped only where no X server can run.
#include <gtest/gtest.h>

#include <cairo.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "RealWindow.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/imm/CompositionWindow.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Window.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "source/RichSView.h"
#include "sync/EditRoad.h"
#include "sync/ViewSync.h"

// Last: Xlib's macros would rename the window system's own names.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace {

const char* const kPage =
    "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>typing</title>\n"
    "<style>body { font-family: sans-serif; font-size: 20px; margin: 20px; } p { margin: 0 0 20px; }</style>\n"
    "</head><body>\n<p id=\"one\">abcdef</p>\n<p id=\"two\">ghijkl</p>\n</body></html>\n";

// For the failure messages.
std::string Show(const CString& text) { return Utf16ToUtf8(std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength()))); }

int Count(const CString& text, const CString& what) {
  int count = 0;
  for (int at = text.Find(what); at >= 0; at = text.Find(what, at + what.GetLength())) ++count;
  return count;
}

class RealWindowTyping : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    RealDesktop* desktop = RealDesktop::Get(&reason);
    if (!desktop) GTEST_SKIP() << "no X server can run here: " << reason;
    ASSERT_TRUE(editor.Start(kPage, &reason)) << reason;
    imProblem = desktop->InputMethodProblem();
    display = desktop->DisplayName();
  }
  void TearDown() override {
    // What the screen showed when a test failed, for the person who reads the failure.
    if (HasFailure() && !display.empty())
      SaveScreen(display, std::string("failed-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    editor.Close();
  }

  // The input method's composition as the composition window shows it ("" when none shows).
  CString Composition() {
    HWND shown = GetShownCompositionWindow();
    char16_t text[1024] = {};
    if (shown) ::GetWindowTextW(shown, text, 1024);
    return CString(text);
  }
  // The input method's Japanese mode on or off (Shift+Space toggles it; the input method may
  // keep the mode an earlier window left). Probed at the caret with "a", which is taken back.
  void Japanese(bool on) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      const CString design = editor.DesignText(), source = editor.SourceText();
      editor.Type("a");
      // The letter shows either as a composition (Japanese mode) or in the text itself; either
      // may be slow to come on a busy machine.
      editor.PumpUntil([&] {
        return !Composition().IsEmpty() || editor.DesignText() != design || editor.SourceText() != source;
      });
      const bool composing = !Composition().IsEmpty();
      if (composing)
        editor.Key(XK_Escape);
      else
        editor.Key(XK_BackSpace);
      editor.PumpUntil([&] { return Composition().IsEmpty() && editor.DesignText() == design && editor.SourceText() == source; },
                       20000);
      if (composing == on) return;
      editor.Key(XK_space, false, true);
    }
  }
  void JapaneseOn() { Japanese(true); }
  bool WaitComposition(const CString& text) {
    return editor.PumpUntil([&] { return Composition() == text; });
  }
  // A composition of romaji, converted with Space; answers what the conversion shows.
  CString Convert(const std::string& romaji) {
    editor.Type(romaji);
    editor.PumpUntil([&] { return !Composition().IsEmpty(); });
    const CString typed = Composition();
    editor.Key(XK_space);
    editor.PumpUntil([&] { return Composition() != typed && !Composition().IsEmpty(); });
    return Composition();
  }

  RealEditor editor;
  std::string imProblem;
  std::string display;
};

#define REQUIRE_INPUT_METHOD() ASSERT_TRUE(imProblem.empty()) << imProblem

TEST_F(RealWindowTyping, NihongoConvertedAndCommittedInEachViewReachesTheOtherView) {
  REQUIRE_INPUT_METHOD();
  // Design view: between c and d.
  editor.Click(editor.DesignPoint(u"one", 3));
  JapaneseOn();
  const CString design = Convert("nihongo");
  ASSERT_FALSE(design.IsEmpty());
  EXPECT_TRUE(design != CString(u"にほんご")) << "Space converts";
  editor.Key(XK_Return);
  ASSERT_TRUE(editor.PumpUntil([&] { return editor.DesignText().Find(u"abc" + design + u"def") >= 0; }))
      << Show(editor.DesignText());
  EXPECT_TRUE(Composition().IsEmpty());
  ASSERT_TRUE(editor.PumpUntil([&] { return editor.SourceText().Find(u"abc" + design + u"def") >= 0; }))
      << "the source view follows";
  EXPECT_EQ(Count(editor.DesignText(), design), 1) << "nothing doubled";
  editor.Pump(1500);  // a person's pace between the views

  // Source view: between i and j.
  const int at = editor.SourceText().Find(u"ghijkl");
  ASSERT_GE(at, 0);
  ASSERT_TRUE(editor.ClickSource(at + 3));
  const CString source = Convert("nihongo");
  ASSERT_FALSE(source.IsEmpty());
  editor.Key(XK_Return);
  ASSERT_TRUE(editor.PumpUntil([&] { return editor.SourceText().Find(u"ghi" + source + u"jkl") >= 0; }))
      << Show(editor.SourceText());
  ASSERT_TRUE(editor.PumpUntil([&] { return editor.DesignText().Find(u"ghi" + source + u"jkl") >= 0; }))
      << "the design view follows: " << Show(editor.DesignText());
  EXPECT_EQ(Count(editor.SourceText(), u"ghi" + source), 1) << "nothing doubled";
}

// A commit far longer than one look-up's first buffer (256 bytes): 160 characters, 480 bytes
// of UTF-8. (uim-xim stops drawing an on-the-spot composition whose message passes 1024 bytes,
// about 166 characters, and is stuck from then on: a longer one cannot be typed through it.)
TEST_F(RealWindowTyping, ALongCommitArrivesWholeInEachView) {
  REQUIRE_INPUT_METHOD();
  const CString long160(std::u16string(160, u'あ').c_str());
  editor.Click(editor.DesignPoint(u"one", 6));
  JapaneseOn();
  editor.Type(std::string(160, 'a'));
  ASSERT_TRUE(WaitComposition(long160)) << Composition().GetLength() << " characters composed";
  editor.Key(XK_Return);
  ASSERT_TRUE(editor.PumpUntil([&] { return editor.DesignText().Find(u"abcdef" + long160) >= 0; }))
      << Show(editor.DesignText());
  EXPECT_LT(editor.DesignText().Find(long160 + u"あ"), 0) << "nothing doubled";
  ASSERT_TRUE(editor.PumpUntil([&] { return editor.SourceText().Find(long160) >= 0; }));
  editor.Pump(1500);

  const int at = editor.SourceText().Find(u"ghijkl");
  ASSERT_TRUE(editor.ClickSource(at));
  editor.Type(std::string(160, 'a'));
  ASSERT_TRUE(WaitComposition(long160)) << Composition().GetLength() << " characters composed";
  editor.Key(XK_Return);
  ASSERT_TRUE(editor.PumpUntil([&] { return editor.SourceText().Find(long160 + u"ghijkl") >= 0; }))
      << Show(editor.SourceText());
  ASSERT_TRUE(editor.PumpUntil([&] { return editor.DesignText().Find(long160 + u"ghijkl") >= 0; }));
}

TEST_F(RealWindowTyping, BackspaceAndEscapeDuringACompositionChangeOnlyTheComposition) {
  REQUIRE_INPUT_METHOD();
  struct View {
    const char* name;
    std::function<void()> place;
    std::function<CString()> text;
    const char16_t* before;  // the text the composition goes into the middle of
    const char16_t* after;
  } views[] = {
      {"design", [&] { editor.Click(editor.DesignPoint(u"two", 3)); }, [&] { return editor.DesignText(); }, u"ghi", u"jkl"},
      {"source", [&] { EXPECT_TRUE(editor.ClickSource(editor.SourceText().Find(u"abcdef") + 3)); },
       [&] { return editor.SourceText(); }, u"abc", u"def"},
  };
  bool on = false;
  for (const View& view : views) {
    SCOPED_TRACE(view.name);
    const CString before(view.before), after(view.after);
    view.place();
    if (!on) JapaneseOn();
    on = true;
    editor.Type("nihongo");
    ASSERT_TRUE(WaitComposition(u"にほんご"));
    editor.Key(XK_BackSpace);
    ASSERT_TRUE(WaitComposition(u"にほん")) << "Backspace takes the composition's last character";
    editor.Key(XK_Return);
    ASSERT_TRUE(editor.PumpUntil([&] { return view.text().Find(before + u"にほん" + after) >= 0; }))
        << Show(view.text());
    EXPECT_EQ(Count(view.text(), u"にほん"), view.name[0] == 'd' ? 1 : 2) << "nothing doubled";
    editor.Type("kanji");
    ASSERT_TRUE(WaitComposition(u"かんじ"));
    editor.Key(XK_Escape);
    ASSERT_TRUE(editor.PumpUntil([&] { return Composition().IsEmpty(); })) << "Escape drops the composition";
    editor.Type("a");
    editor.Key(XK_Return);
    ASSERT_TRUE(editor.PumpUntil([&] { return view.text().Find(before + u"にほんあ" + after) >= 0; }))
        << Show(view.text());
    EXPECT_LT(view.text().Find(u"かんじ"), 0);
    // The other view follows before the next view's turn.
    editor.Pump(2000);
  }
}

TEST_F(RealWindowTyping, AClickDuringACompositionCommitsItWhereItWasTyped) {
  REQUIRE_INPUT_METHOD();
  editor.Click(editor.DesignPoint(u"one", 3));
  JapaneseOn();
  editor.Type("nihongo");
  ASSERT_TRUE(WaitComposition(u"にほんご"));
  // Elsewhere in the same view: the composition goes in at its own place, the caret moves.
  editor.Click(editor.DesignPoint(u"two", 2));
  ASSERT_TRUE(editor.PumpUntil([&] { return editor.DesignText().Find(u"abcにほんごdef") >= 0; }))
      << Show(editor.DesignText());
  EXPECT_TRUE(Composition().IsEmpty());
  editor.Type("a");
  editor.Key(XK_Return);
  ASSERT_TRUE(editor.PumpUntil([&] { return editor.DesignText().Find(u"ghあijkl") >= 0; })) << Show(editor.DesignText());
  EXPECT_EQ(Count(editor.DesignText(), u"にほんご"), 1);

  // Into the other view: the composition stays with the design view.
  editor.Click(editor.DesignPoint(u"one", 1));
  editor.Type("kana");
  ASSERT_TRUE(WaitComposition(u"かな"));
  editor.Pump(1500);
  const int at = editor.SourceText().Find(u"abc");
  editor.SourcePoint(at);  // scrolled to first, as a person would
  editor.Pump(300);
  editor.Click(editor.SourcePoint(at));
  ASSERT_TRUE(editor.PumpUntil([&] { return editor.DesignText().Find(u"aかなbc") >= 0; })) << Show(editor.DesignText());
  editor.Type("i");
  editor.Key(XK_Return);
  ASSERT_TRUE(editor.PumpUntil([&] { return editor.SourceText().Find(u"いa") >= 0; })) << "typing goes on in the source";
}

// The candidate list opens beside the converted text; a picture of it is left for a person.
TEST_F(RealWindowTyping, TheCandidateListOpensBesideTheClauseBeingConverted) {
  REQUIRE_INPUT_METHOD();
  editor.Click(editor.DesignPoint(u"one", 3));
  const POINT caret = editor.DesignCaretPoint();
  JapaneseOn();
  Convert("kanjiwonyuuryokusuru");
  // The clause being converted is marked in the composition.
  HWND shown = GetShownCompositionWindow();
  ASSERT_NE(shown, nullptr);
  cairo_surface_t* surface = GetWindowSurface(shown);
  ASSERT_NE(surface, nullptr);
  cairo_surface_flush(surface);
  int marked = 0;
  for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                               y * cairo_image_surface_get_stride(surface));
      if ((row[x] & 0xFFFFFF) == 0x000080) ++marked;
    }
  EXPECT_GT(marked, 50) << "the converting clause is shown reversed";
  // A second Space opens the list. The list is a program of the input method's own, started on
  // first use: on a loaded machine it may take many seconds to show.
  editor.Key(XK_space);
  RECT list{};
  ASSERT_TRUE(editor.PumpUntil([&] { return FindXWindowOfClass(display, "uim-candwin-gtk", &list) != 0; }))
      << "the candidate list opens";
  editor.Pump(500);
  FindXWindowOfClass(display, "uim-candwin-gtk", &list);
  EXPECT_LE(std::abs(list.left - caret.x), 50) << "list at x " << list.left << ", caret at " << caret.x;
  EXPECT_GE(list.top, caret.y - 5);
  EXPECT_LE(list.top - caret.y, 50) << "list at y " << list.top << ", caret baseline at " << caret.y;
  // The picture: the composition with its clause and the list beside it.
  XTestDriver camera(display);
  cairo_surface_t* screen = camera.Screenshot();
  const int left = std::max<int>(0, caret.x - 200), top = std::max<int>(0, caret.y - 80);
  cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, 400);
  cairo_t* cr = cairo_create(part);
  cairo_set_source_surface(cr, screen, -left, -top);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(part, (PictureFolder() + "/candidate-list.png").c_str());
  cairo_surface_destroy(part);
  cairo_surface_destroy(screen);
  editor.Key(XK_Escape);
  editor.Key(XK_Escape);
  editor.Key(XK_Escape);
}

// A composition longer than the rest of the line opens at the caret, above the main window,
// and wraps under its start instead of moving left over the text before it.
TEST_F(RealWindowTyping, ALongCompositionOpensAtTheCaretNotAtTheMargin) {
  REQUIRE_INPUT_METHOD();
  editor.Click(editor.DesignPoint(u"one", 3));
  const POINT caret = editor.DesignCaretPoint();
  JapaneseOn();
  const CString sixty(std::u16string(60, u'あ').c_str());
  editor.Type(std::string(60, 'a'));
  ASSERT_TRUE(WaitComposition(sixty)) << Show(Composition());
  HWND shown = GetShownCompositionWindow();
  ASSERT_NE(shown, nullptr);
  RECT place{}, page{};
  ::GetWindowRect(shown, &place);
  ::GetWindowRect(editor.Design()->GetSafeHwnd(), &page);
  EXPECT_GT(60 * 20, page.right - caret.x) << "longer than the rest of the line";
  EXPECT_LE(std::abs(place.left - caret.x), 2) << "composition at x " << place.left << ", caret at " << caret.x;
  EXPECT_LE(place.top, caret.y);
  EXPECT_GE(place.top, caret.y - 40) << "on the caret's line";
  EXPECT_LE(place.right, page.right + 1) << "wrapped within the page";
  editor.Pump(200);
  SaveScreen(display, "long-composition-at-caret");
  editor.Key(XK_Escape);
  ASSERT_TRUE(editor.PumpUntil([&] { return Composition().IsEmpty(); }));
  EXPECT_TRUE(editor.DesignText().Find(u"abcdef") >= 0) << "Escape leaves the text as it was";
}

// Watches the X focus from a connection of its own and answers a message box that takes it
// with Return, as a person would; the test's thread is inside the box's loop meanwhile. The
// window that has the focus now (the editor's) is read before the watching starts, so a box
// that shows before the watcher's thread runs is still told from it; the focus coming back is
// seen whenever it comes, however slowly a loaded machine closes the box.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(const std::string& display) {
    Window main = 0;
    {
      XTestDriver probe(display);
      int revert = 0;
      if (probe.Ok()) XGetInputFocus(probe.Connection(), &main, &revert);
    }
    m_thread = std::thread([this, display, main] {
      XTestDriver driver(display);
      Display* x = driver.Connection();
      Window answered = 0;
      while (!m_stop) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        if (focus != main && focus > 1 && focus != answered) {
          ++m_seen;
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          driver.Press(XK_Return);
          answered = focus;  // one Return per box: a second would reach the editor
        } else if (focus == main && m_seen > 0) {
          m_focusBack = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    });
  }
  ~BoxAnswerer() {
    m_stop = true;
    m_thread.join();
  }
  int Seen() const { return m_seen; }
  bool FocusCameBack() const { return m_focusBack; }

 private:
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_seen{0};
  std::atomic<bool> m_focusBack{false};
  std::thread m_thread;
};

TEST_F(RealWindowTyping, UndoAndRedoKeysWorkInTheSourceViewAfterTypingThereAndAreRefusedInTheDesignView) {
  CMainFrame* frame = editor.Frame();
  // Source view: the frame follows the click into it.
  const CString original = editor.SourceText();
  ASSERT_TRUE(editor.ClickSource(original.Find(u"ghijkl") + 3));
  EXPECT_FALSE(frame->IsDesignViewActive());
  Japanese(false);
  editor.Type("xyz");
  ASSERT_TRUE(editor.PumpUntil([&] { return editor.SourceText().Find(u"ghixyzjkl") >= 0; }));
  editor.Pump(2500);  // the colouring after typing takes the undo snapshot
  {
    BoxAnswerer answerer(display);
    editor.Key(XK_z, true);
    editor.Key(XK_z, true);
    ASSERT_TRUE(editor.PumpUntil([&] { return editor.SourceText().Find(u"ghixyzjkl") < 0; }))
        << "Ctrl+Z undoes the typing";
    EXPECT_EQ(frame->GetSyncState(), 3);
    editor.Key(XK_r, true);
    editor.Key(XK_r, true);
    ASSERT_TRUE(editor.PumpUntil([&] { return editor.SourceText().Find(u"ghixyzjkl") >= 0; }))
        << "Ctrl+R redoes it";
    editor.Pump(500);
    EXPECT_EQ(answerer.Seen(), 0) << "no refusal in the source view";
  }
  // Design view: the undo keys are refused there with a message, and the source pane is made
  // the active one; the keyboard comes back to the editor when the box closes.
  for (unsigned long key : {XK_z, XK_r}) {
    SCOPED_TRACE(key == XK_z ? "Ctrl+Z" : "Ctrl+R");
    if (key == XK_r) {
      // Redo is offered only with something to redo: the last typing undone in the source pane,
      // where undo works. Typing in the design view then would start a new step and leave
      // nothing to redo, so the design view gets only the click.
      editor.Pump(2500);  // the colouring after typing takes the undo snapshot
      const CString typed = editor.SourceText();
      editor.Key(XK_z, true);
      ASSERT_TRUE(editor.PumpUntil([&] { return editor.SourceText() != typed && frame->GetViewSync().GetEditRoad().CanRedo(); }))
          << "Ctrl+Z in the source pane leaves a step to redo";
    }
    editor.Click(editor.DesignPoint(u"one", 2));
    EXPECT_TRUE(frame->IsDesignViewActive());
    if (key == XK_z) editor.Type("q");
    BoxAnswerer answerer(display);
    editor.Key(key, true);
    ASSERT_TRUE(editor.PumpUntil([&] { return answerer.Seen() > 0 && answerer.FocusCameBack(); }))
        << "the refusal shows and the keyboard comes back (boxes seen " << answerer.Seen() << ", keyboard back "
        << answerer.FocusCameBack() << ", design active " << frame->IsDesignViewActive() << ", can undo "
        << frame->GetViewSync().GetEditRoad().CanUndo() << ", can redo " << frame->GetViewSync().GetEditRoad().CanRedo() << ")";
    EXPECT_FALSE(frame->IsDesignViewActive());
    // A letter of each key's own: the redo may leave the source's selection over the letter
    // typed after the undo, which the new one then replaces.
    const std::string letter = key == XK_z ? "w" : "u";
    const CString typed = CString::FromUtf8(letter);
    const int before = Count(editor.SourceText(), typed);
    editor.Type(letter);
    EXPECT_TRUE(editor.PumpUntil([&] { return Count(editor.SourceText(), typed) > before; }))
        << "typing after the box goes on in the source pane, without a click";
  }
  // The keyboard went to no window of the editor's (no window manager gives it back): a click
  // in the editor does.
  {
    XTestDriver other(display);
    XSetInputFocus(other.Connection(), None, RevertToNone, CurrentTime);
    XSync(other.Connection(), False);
  }
  editor.Pump(200);
  ASSERT_TRUE(editor.ClickSource(editor.SourceText().Find(u"ghixyzjkl") + 3));
  const int before = Count(editor.SourceText(), u"v");
  editor.Type("v");
  EXPECT_TRUE(editor.PumpUntil([&] { return Count(editor.SourceText(), u"v") > before; }))
      << "the click brought the keyboard back";
}

// Through the real key path: Shift with the arrows extends the design selection from where the
// caret stood, an arrow without Shift collapses it, and Home and End take the caret to its
// line's edges, where typing then lands.
TEST_F(RealWindowTyping, ShiftWithArrowsExtendsTheDesignSelectionAndHomeAndEndGoToTheLinesEdges) {
  editor.Click(editor.DesignPoint(u"one", 3));
  Japanese(false);
  // The second press comes after the double-click time: a double click would select the word.
  editor.Pump(800);
  editor.Click(editor.DesignPoint(u"one", 3));
  editor.Pump(1500);  // the views settle after the click, at a person's pace
  auto selected = [&] {
    CComPtr<IHTMLDOMRange> range;
    editor.Design()->GetSelectionRange(&range);
    CComBSTR text;
    if (range) range->toString(&text);
    return CString(text);
  };
  for (int i = 0; i < 2; ++i) editor.Key(XK_Right, false, true);
  EXPECT_EQ(Show(selected()), "de");
  editor.Key(XK_Left, false, true);
  EXPECT_EQ(Show(selected()), "d");
  for (int i = 0; i < 3; ++i) editor.Key(XK_Left, false, true);
  EXPECT_EQ(Show(selected()), "bc") << "back past the anchor, the selection runs the other way";
  editor.Key(XK_Right);
  EXPECT_EQ(Show(selected()), "") << "an arrow alone collapses it";
  editor.Key(XK_Home);
  editor.Type("w");
  editor.Key(XK_End);
  editor.Type("x");
  ASSERT_TRUE(editor.PumpUntil([&] { return editor.DesignText().Find(u"wabcdefx") >= 0; })) << Show(editor.DesignText());
}

// The caret's pixels: a bar blinking right behind the text at a paragraph's end, and there
// again after typing.
TEST_F(RealWindowTyping, TheCaretBlinksWhereTheTextGoesAtAParagraphsEndAndAfterTyping) {
  XTestDriver camera(display);
  // The columns of the line band that differ between two pictures, and the band's rightmost
  // dark column in the darker-free one.
  auto watch = [&](POINT baseline, int* bar, int* textRight) {
    std::vector<cairo_surface_t*> pictures;
    for (int i = 0; i < 8; ++i) {
      editor.Pump(150);
      pictures.push_back(camera.Screenshot());
    }
    auto dark = [](cairo_surface_t* s, int x, int y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                               y * cairo_image_surface_get_stride(s));
      const std::uint32_t p = row[x];
      return ((p >> 16) & 0xFF) < 110 && ((p >> 8) & 0xFF) < 110 && (p & 0xFF) < 110;
    };
    *bar = -1;
    *textRight = -1;
    for (size_t a = 0; a < pictures.size() && *bar < 0; ++a)
      for (size_t b = 0; b < pictures.size() && *bar < 0; ++b)
        for (int x = baseline.x - 40; x < baseline.x + 40 && *bar < 0; ++x) {
          int lit = 0;
          for (int y = baseline.y - 16; y <= baseline.y + 3; ++y)
            if (dark(pictures[a], x, y) && !dark(pictures[b], x, y)) ++lit;
          if (lit >= 10) {
            *bar = x;
            for (int tx = baseline.x - 200; tx < baseline.x + 40; ++tx)
              for (int y = baseline.y - 16; y <= baseline.y + 3; ++y)
                if (dark(pictures[b], tx, y)) *textRight = tx;
          }
        }
    for (cairo_surface_t* p : pictures) cairo_surface_destroy(p);
  };
  struct Step {
    const char* what;
    std::function<void()> act;
  } steps[] = {
      {"a click at the paragraph's end",
       [&] {
         // The input method's mode is settled elsewhere first.
         editor.Click(editor.DesignPoint(u"two", 3));
         Japanese(false);
         editor.Pump(1500);
         editor.Click(editor.DesignPoint(u"one", 6));
         editor.Pump(300);
       }},
      {"after typing there", [&] { editor.Type("ff"); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    const POINT caret = editor.DesignCaretPoint();
    int bar = -1, textRight = -1;
    watch(caret, &bar, &textRight);
    ASSERT_GE(bar, 0) << "a caret blinks near " << caret.x << "," << caret.y;
    EXPECT_LE(std::abs(bar - caret.x), 2);
    EXPECT_GE(bar, textRight - 1) << "behind the text, not over it";
    EXPECT_LE(bar, textRight + 4);
  }
}

}  // namespace
