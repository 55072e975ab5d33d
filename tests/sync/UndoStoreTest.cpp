// Snapshot undo: round trips, the order of many snapshots, dropping newer ones, damaged
// files, and stores that share a backup folder.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/source/StateTestControl.h"
#include "platform/base/Utf.h"
#include "platform/richedit/RichEdit.h"
#include "platform/richedit/RichText.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"
#include "sync/UndoStore.h"

namespace fs = std::filesystem;

namespace {

class UndoStoreTest : public StateTestControl {
 protected:
  CString Backup() const { return CString(Utf8ToUtf16(home.string()).c_str()); }
  fs::path Folder(const CUndoStore& store) const { return fs::path(Utf16ToUtf8(store.GetFolder().str())); }
  std::set<std::string> Files(const CUndoStore& store) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder(store))) names.insert(entry.path().filename().string());
    return names;
  }
  // Sets the text and takes a snapshot of it.
  void Snap(CUndoStore& store, const std::u16string& text) {
    SetText(text);
    ASSERT_TRUE(store.Take(control));
  }
  // Each snapshot file holds the bytes expected of it, and undo brings back each text, newest
  // first.
  void ExpectSnapshots(CUndoStore& store, const std::vector<std::string>& rtf, const std::vector<std::u16string>& texts) {
    for (size_t i = 0; i < rtf.size(); ++i) {
      std::ifstream in(Folder(store) / ("Undo_File_" + std::to_string(i) + ".rtf"), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(bytes, rtf[i]) << "snapshot " << i;
    }
    for (size_t i = texts.size(); i-- > 0;) {
      ASSERT_TRUE(store.RestoreOlder(control));
      EXPECT_EQ(Text(), texts[i]) << "snapshot " << i;
    }
  }
};

// The snapshots hold the page's text: nobody but the user may read them or list their
// folders, whatever the umask, also when an older folder of undo folders was readable.
TEST_F(UndoStoreTest, SnapshotsAndTheirFoldersAreTheUsersAlone) {
  const mode_t previous = ::umask(022);
  fs::create_directories(home / "Buffer_For_Undo");
  fs::permissions(home / "Buffer_For_Undo", fs::perms(0755));
  CUndoStore store;
  store.Reset(Backup());
  Snap(store, u"<p>private</p>");
  SetText(u"<p>streamed</p>");
  ASSERT_TRUE(store.TakeNamed(control, u"second"));
  store.Flush();
  ::umask(previous);
  EXPECT_EQ(fs::status(home / "Buffer_For_Undo").permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(Folder(store)).permissions(), fs::perms::owner_all);
  ASSERT_EQ(Files(store).size(), 2u);
  for (const std::string& name : Files(store))
    EXPECT_EQ(fs::status(Folder(store) / name).permissions(), fs::perms::owner_read | fs::perms::owner_write) << name;
}

TEST_F(UndoStoreTest, SnapshotRoundTripKeepsTextColoursAndLineBreaks) {
  CUndoStore store;
  store.Reset(Backup());
  const std::u16string page = u"<html>\r<body>\r<p class=\"見出し\">日本語の&amp;本文</p>\r</body>\r</html>";
  SetText(page);
  Colour(0, 6, RGB(0, 0, 255));
  Colour(18, 21, RGB(160, 0, 0));
  ASSERT_TRUE(store.TakeNamed(control, u"文字の編集"));
  EXPECT_EQ(Files(store), (std::set<std::string>{"Undo_File_0.rtf"}));

  SetText(u"something else");
  ASSERT_TRUE(store.RestoreOlder(control));
  EXPECT_EQ(Text(), page);
  EXPECT_EQ(ColourAt(1), RGB(0, 0, 255));
  EXPECT_EQ(ColourAt(19), RGB(160, 0, 0));
  EXPECT_NE(ColourAt(10), RGB(160, 0, 0));
}

// The RTF the control streams out now.
std::string StreamedRtf(CRichEditCtrl& control) {
  std::string bytes;
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&bytes), 0, [](DWORD_PTR cookie, LPBYTE data, LONG cb, LONG* pcb) -> DWORD {
                      reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(cb));
                      *pcb = cb;
                      return 0;
                    }};
  control.StreamOut(static_cast<int>(SF_RTF), stream);
  return bytes;
}

// A snapshot is the text and colours of the moment it was taken, in the bytes the control's
// own RTF stream gives, however the text changes while its file is being written.
TEST_F(UndoStoreTest, SnapshotFilesHoldTheControlsRtfOfTheMomentTheyWereTaken) {
  CUndoStore store;
  store.Reset(Backup());
  std::string big;
  for (int i = 0; i < 3000; ++i) big += "<p class=\"段落\">行 " + std::to_string(i) + "</p>\r";
  struct Case {
    std::u16string text;
    LONG from, to;
    COLORREF colour;
  } cases[] = {{u"", 0, 0, 0},
               {u"<p>一</p>", 1, 2, RGB(0, 0, 255)},
               {Utf8ToUtf16(big), 10, 20000, RGB(160, 0, 0)},
               {u"a\rb\r\rc", 0, 3, RGB(0, 128, 0)}};
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SetText(c.text);
    if (c.to > c.from) Colour(c.from, c.to, c.colour);
    expected.push_back(StreamedRtf(control));
    ASSERT_TRUE(store.Take(control));
    SetText(u"typed at once after the snapshot");
    Colour(0, 5, RGB(1, 2, 3));
  }
  store.Flush();
  std::vector<std::u16string> texts;
  for (const Case& c : cases) texts.push_back(c.text);
  ExpectSnapshots(store, expected, texts);
}

// Snapshots taken one after another while the earlier ones are already written, as typing
// takes them: each file is still the control's RTF of its moment, whatever the edit between
// them, and undo brings each text back.
TEST_F(UndoStoreTest, SnapshotsOfSmallEditsInTurnHoldTheRtfOfTheirMoment) {
  CUndoStore store;
  store.Reset(Backup());
  std::u16string page;
  for (int i = 0; i < 200; ++i) page += u"<p>段落 " + Utf8ToUtf16(std::to_string(i)) + u"</p>\r";
  SetText(page);
  Colour(3, 5, RGB(0, 0, 255));
  struct Step {
    LONG from, to;
    std::u16string put;
    COLORREF colour;  // 0: the text's colours stay
  } steps[] = {{10, 10, u"x", 0},
               {0, 0, u"<h1>前</h1>\r", 0},
               {40, 60, u"", 0},
               {100, 100, u"一\r二\r", RGB(160, 0, 0)},
               // A colour new to the page at its start: the colours after it are numbered anew.
               {0, 0, u"", RGB(0, 128, 0)},
               {-1, -1, u"\r<p>後</p>", 0},
               {0, -1, u"短い", 0}};
  std::vector<std::string> expected{StreamedRtf(control)};
  std::vector<std::u16string> texts{Text()};
  ASSERT_TRUE(store.Take(control));
  store.Flush();
  for (const Step& step : steps) {
    control.SetSel(step.from, step.to);
    control.ReplaceSel(reinterpret_cast<LPCWSTR>(step.put.c_str()), FALSE);
    if (step.colour) Colour(step.from, step.from + 2, step.colour);
    expected.push_back(StreamedRtf(control));
    texts.push_back(Text());
    ASSERT_TRUE(store.Take(control));
    store.Flush();
  }
  ExpectSnapshots(store, expected, texts);
}

// Snapshots of a large text taken faster than they are written: the later ones wait for room
// rather than each holding a copy in memory, and every file is still the text of its moment.
TEST_F(UndoStoreTest, SnapshotsTakenFasterThanTheyAreWrittenAreAllWritten) {
  CUndoStore store;
  store.Reset(Backup());
  std::u16string big;
  for (int i = 0; i < 3000; ++i) big += u"<p class=\"段落\">行 " + Utf8ToUtf16(std::to_string(i)) + u"</p>\r";
  SetText(big);
  // Recolouring two characters is quick and a snapshot of it brings a kept copy up to date at
  // once, while writing each file takes the whole text: the snapshots queue up.
  const int kSnapshots = 16;
  auto colourOf = [](int i) { return RGB(0, 0, 16 * i); };
  for (int i = 0; i < kSnapshots; ++i) {
    Colour(0, 2, colourOf(i));
    ASSERT_TRUE(store.Take(control));
  }
  store.Flush();
  std::vector<std::string> expected;
  for (int i = 0; i < kSnapshots; ++i) {
    Colour(0, 2, colourOf(i));
    expected.push_back(StreamedRtf(control));
  }
  ExpectSnapshots(store, expected, std::vector<std::u16string>(kSnapshots, Text()));
}

// Editing a large text at its start, middle and end (keys, pastes with line breaks, deletions
// within and across lines, recolourings), with snapshots taken in bursts faster than the writer
// writes them (so that the copies it keeps run out) and singly, and new snapshots after undo
// steps: every snapshot file holds the control's own RTF of its moment, and undo and redo
// bring back the text and colours of each snapshot in turn.
TEST_F(UndoStoreTest, SnapshotsOfEditsAllOverALargeTextHoldTheirMomentThroughUndoAndRedo) {
  CUndoStore store;
  store.Reset(Backup());
  std::u16string big;
  for (int i = 0; i < 2000; ++i) big += u"<p class=\"段落\">行 " + Utf8ToUtf16(std::to_string(i)) + u"</p>\r";
  SetText(big);
  Colour(0, 40, RGB(0, 0, 255));
  // What the store holds, oldest first, as the control streamed it when it was taken.
  struct Snapshot {
    std::string rtf;
    std::u16string text;
  };
  std::vector<Snapshot> held;
  int depth = 0, restored = -1;  // the store's undo steps and the snapshot last read back
  auto take = [&] {
    if (depth > 0) held.resize(static_cast<size_t>(restored) + 1);  // the undone ones go
    depth = 0;
    held.push_back(Snapshot{StreamedRtf(control), Text()});
    ASSERT_TRUE(store.Take(control));
  };
  auto expectShown = [&](int index, const std::string& what) {
    restored = index;
    EXPECT_EQ(Text(), held[static_cast<size_t>(index)].text) << what;
    EXPECT_EQ(StreamedRtf(control), held[static_cast<size_t>(index)].rtf) << what;
  };
  auto undo = [&](const std::string& what) {
    ASSERT_TRUE(store.RestoreOlder(control)) << what;
    expectShown(static_cast<int>(held.size()) - 1 - depth++, what);
  };
  auto redo = [&](const std::string& what) {
    ASSERT_TRUE(store.RestoreNewer(control)) << what;
    expectShown(static_cast<int>(held.size()) - depth--, what);
  };
  enum Place { kStart, kMiddle, kEnd };
  struct Edit {
    Place place;
    LONG offset;  // from the start or the middle, or back from the end
    LONG removed;
    std::u16string put;
    COLORREF colour;  // of the first characters put or left there; 0: none
  };
  auto apply = [&](const Edit& e) {
    const LONG length = static_cast<LONG>(Text().size());
    const LONG from = std::clamp<LONG>(
        e.place == kStart ? e.offset : e.place == kMiddle ? length / 2 + e.offset : length - e.offset, 0, length);
    control.SetSel(from, from + e.removed);
    control.ReplaceSel(reinterpret_cast<LPCWSTR>(e.put.c_str()), FALSE);
    if (e.colour) Colour(from, from + 6, e.colour);
  };
  // Each burst's snapshots are taken one after the other; the writer is waited for between
  // bursts only where told.
  struct Burst {
    std::vector<Edit> edits;
    bool flushAfter;
    int undoAfter;  // undo steps after the burst
  };
  const std::vector<Burst> bursts = {
      {{{kStart, 5, 0, u"x", 0}, {kMiddle, 3, 0, u"=", 0}, {kEnd, 8, 0, u"y", 0}}, false, 0},
      {{{kStart, 0, 0, u"<h1>一</h1>\r<p>二</p>\r", 0},
        {kMiddle, 0, 0, u"貼り付け\r\r行", RGB(160, 0, 0)},
        {kEnd, 0, 0, u"\r<p>後</p>", 0}},
       true,
       0},
      {{{kStart, 2, 1, u"", 0}, {kMiddle, 10, 300, u"", 0}, {kEnd, 50, 50, u"", RGB(0, 128, 0)}}, false, 3},
      {{{kMiddle, 1, 0, u"新", 0}, {kMiddle, 2, 0, u"z", 0}}, false, 1},
      {{{kStart, 0, 700, u"短い", 0}, {kMiddle, 0, 1, u"", 0}, {kEnd, 1, 0, u"\r", 0}, {kEnd, 0, 0, u"!", 0}},
       false,
       0},
      {{{kMiddle, 0, 0, u"w", 0}}, true, 0},
      {{{kEnd, 0, 0, u"v", 0}}, false, 0},
  };
  take();
  store.Flush();
  for (size_t b = 0; b < bursts.size(); ++b) {
    for (const Edit& e : bursts[b].edits) {
      apply(e);
      take();
    }
    if (bursts[b].flushAfter) store.Flush();
    for (int i = 0; i < bursts[b].undoAfter; ++i) undo("undo " + std::to_string(i) + " after burst " + std::to_string(b));
  }
  store.Flush();
  // The files, by number, are the snapshots held.
  std::vector<int> numbers;
  for (const std::string& name : Files(store)) numbers.push_back(std::stoi(name.substr(std::string("Undo_File_").size())));
  std::sort(numbers.begin(), numbers.end());
  ASSERT_EQ(numbers.size(), held.size());
  for (size_t i = 0; i < numbers.size(); ++i) {
    std::ifstream in(Folder(store) / ("Undo_File_" + std::to_string(numbers[i]) + ".rtf"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), held[i].rtf)
        << "snapshot " << i;
  }
  // Back to the oldest, then forward to the newest.
  for (size_t i = 0; i < held.size(); ++i) undo("undo to the start, step " + std::to_string(i));
  EXPECT_FALSE(store.RestoreOlder(control));
  while (depth > 0) redo("redo to the end at depth " + std::to_string(depth));
}

// The store's first snapshot, then two more at once (a full update's, then its confirming
// stage's): each of the two starts from a copy the store kept, so the UI thread does not copy
// the whole of a large text again. Whether a copy was at hand shows in the message the store
// sends the control to bring it up to date.
WNDPROC g_controlProc = nullptr;  // the test's thread only
std::vector<bool> g_copyAtHand;  // the test's thread only: whether each copy asked for was at hand
LRESULT CopyWatchingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == EM_COPYCONTENT && lParam)
    g_copyAtHand.push_back(*reinterpret_cast<const std::unique_ptr<CRichText>*>(lParam) != nullptr);
  return CallWindowProcW(g_controlProc, hwnd, message, wParam, lParam);
}

TEST_F(UndoStoreTest, SnapshotsCloseTogetherStartFromCopiesTheStoreKept) {
  CUndoStore store;
  store.Reset(Backup());
  std::u16string big;
  for (int i = 0; i < 2000; ++i) big += u"<p class=\"段落\">行 " + Utf8ToUtf16(std::to_string(i)) + u"</p>\r";
  SetText(big);
  g_copyAtHand.clear();
  g_controlProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CopyWatchingProc)));
  std::vector<std::string> expected{StreamedRtf(control)};
  ASSERT_TRUE(store.Take(control));
  store.Flush();
  const COLORREF colours[] = {RGB(0, 0, 255), RGB(160, 0, 0)};
  for (COLORREF colour : colours) {
    Colour(0, 4, colour);
    ASSERT_TRUE(store.Take(control));
  }
  SetWindowLongPtrW(control.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_controlProc));
  EXPECT_EQ(g_copyAtHand, (std::vector<bool>{false, true, true}));
  store.Flush();
  // The RTF of each moment, made again once the snapshots are taken.
  for (COLORREF colour : colours) {
    Colour(0, 4, colour);
    expected.push_back(StreamedRtf(control));
  }
  ExpectSnapshots(store, expected, std::vector<std::u16string>(3, big));
}

// A text written in slices with its copy brought along between them (a large page's full
// update, with an edit behind the end among them), then a new history's first snapshot and,
// moments later, the next one (the confirming stage's head insertion, then a recolouring of
// everything): each file still holds the RTF of its moment, and undo brings each text back.
TEST_F(UndoStoreTest, SnapshotsFromACopyPreparedAlongASlicedWritingHoldTheRtfOfTheirMoment) {
  CUndoStore store;
  store.Reset(Backup());
  SetText(u"<p>前のページ</p>");
  ASSERT_TRUE(store.Take(control));
  store.Flush();
  struct Slice {
    LONG from, to;  // replaced by `put`; -1: the end
    std::u16string put;
  } const slices[] = {{0, -1, u"<!DOCTYPE html>\r<html>\r"},
                      {-1, -1, u"<body>\r<p>一</p>\r"},
                      {-1, -1, u"<p>二</p>\r<p>三</p>\r"},
                      {7, 9, u"書き直し"},
                      {-1, -1, u"</body>\r</html>"}};
  for (const Slice& slice : slices) {
    control.SetSel(slice.from, slice.to);
    control.ReplaceSel(reinterpret_cast<LPCWSTR>(slice.put.c_str()), FALSE);
    store.PrepareCopy(control);
  }
  Colour(2, 6, RGB(0, 0, 255));
  store.Reset(Backup());
  std::vector<std::string> expected{StreamedRtf(control)};
  std::vector<std::u16string> texts{Text()};
  ASSERT_TRUE(store.Take(control));
  control.SetSel(0, 0);
  control.ReplaceSel(reinterpret_cast<LPCWSTR>(u"<meta>\r"), FALSE);
  Colour(0, static_cast<LONG>(Text().size()), RGB(160, 0, 0));
  expected.push_back(StreamedRtf(control));
  texts.push_back(Text());
  ASSERT_TRUE(store.Take(control));
  store.Flush();
  EXPECT_EQ(Files(store), (std::set<std::string>{"Undo_File_0.rtf", "Undo_File_1.rtf"}));
  ExpectSnapshots(store, expected, texts);
}

TEST_F(UndoStoreTest, UndoAndRedoFollowTheSnapshotNumbersAcrossManySnapshots) {
  CUndoStore store;
  store.Reset(Backup());
  // Twelve snapshots: "Undo_File_10.rtf" sorts before "Undo_File_2.rtf" by name, and all
  // are written within the same second.
  for (int i = 0; i < 12; ++i) Snap(store, u"text " + Utf8ToUtf16(std::to_string(i)));
  EXPECT_EQ(store.CountSnapshots(), 12);
  EXPECT_FALSE(store.CanRedo());
  SetText(u"typed after the last snapshot");

  // An undo at depth k reads the (k + 1)-th newest snapshot; a redo at depth k the k-th.
  struct Step {
    bool undo;
    bool replaced;
    const char16_t* text;
    int depth;
  } steps[] = {
      {true, true, u"text 11", 1}, {true, true, u"text 10", 2}, {true, true, u"text 9", 3},
      {false, true, u"text 9", 2}, {false, true, u"text 10", 1}, {false, true, u"text 11", 0},
      {false, false, u"text 11", 0},  // nothing newer
  };
  for (const Step& s : steps) {
    const BOOL replaced = s.undo ? store.RestoreOlder(control) : store.RestoreNewer(control);
    EXPECT_EQ(replaced != FALSE, s.replaced) << Utf16ToUtf8(s.text);
    EXPECT_EQ(Text(), s.text);
    EXPECT_EQ(store.GetDepth(), s.depth) << Utf16ToUtf8(s.text);
    EXPECT_EQ(store.CountSnapshots(), 12 - s.depth);
  }

  // Down to the oldest and no further.
  for (int i = 11; i >= 0; --i) ASSERT_TRUE(store.RestoreOlder(control));
  EXPECT_EQ(Text(), u"text 0");
  EXPECT_EQ(store.CountSnapshots(), 0);
  EXPECT_FALSE(store.RestoreOlder(control));
  EXPECT_EQ(Text(), u"text 0");
  EXPECT_EQ(store.GetDepth(), 12);
}

TEST_F(UndoStoreTest, NewSnapshotAfterUndoDropsTheNewerOnes) {
  CUndoStore store;
  store.Reset(Backup());
  Snap(store, u"A");
  Snap(store, u"B");
  Snap(store, u"C");
  ASSERT_TRUE(store.RestoreOlder(control));  // C
  ASSERT_TRUE(store.RestoreOlder(control));  // B
  EXPECT_EQ(Text(), u"B");
  EXPECT_EQ(store.CountSnapshots(), 1);
  EXPECT_TRUE(store.CanRedo());

  Snap(store, u"D");
  EXPECT_EQ(Files(store), (std::set<std::string>{"Undo_File_0.rtf", "Undo_File_1.rtf", "Undo_File_3.rtf"}));
  EXPECT_EQ(store.GetDepth(), 0);
  EXPECT_FALSE(store.CanRedo());
  EXPECT_FALSE(store.RestoreNewer(control));
  EXPECT_EQ(store.CountSnapshots(), 3);
  for (const char16_t* expected : {u"D", u"B", u"A"}) {
    ASSERT_TRUE(store.RestoreOlder(control));
    EXPECT_EQ(Text(), expected);
  }

  // A snapshot that cannot be written keeps the newer snapshots and the place in the history.
  ASSERT_TRUE(store.RestoreNewer(control));  // depth 2: two snapshots are newer
  fs::create_directory(Folder(store) / "Undo_File_4.rtf");  // the next name is taken by a folder
  SetText(u"unsaved");
  EXPECT_FALSE(store.Take(control));
  EXPECT_EQ(store.GetDepth(), 2);
  EXPECT_TRUE(store.CanRedo());
  EXPECT_TRUE(fs::exists(Folder(store) / "Undo_File_3.rtf"));
  EXPECT_EQ(Text(), u"unsaved");
  fs::remove(Folder(store) / "Undo_File_4.rtf");

  // A reset starts again at number 0 with an empty folder.
  store.Reset(Backup());
  EXPECT_TRUE(Files(store).empty());
  EXPECT_EQ(store.CountSnapshots(), 0);
  Snap(store, u"E");
  EXPECT_EQ(Files(store), (std::set<std::string>{"Undo_File_0.rtf"}));
}

// A change that belongs to the step before it replaces the newest snapshot: undo goes from it
// straight to the step before, and the count stays. After undo steps it is a new snapshot.
TEST_F(UndoStoreTest, ReplacingTheNewestSnapshotLeavesNoStepWithoutTheChange) {
  CUndoStore store;
  store.Reset(Backup());
  Snap(store, u"A");
  Snap(store, u"B");
  SetText(u"B+meta");
  ASSERT_TRUE(store.ReplaceNewest(control));
  EXPECT_EQ(store.CountSnapshots(), 2);
  EXPECT_EQ(Files(store), (std::set<std::string>{"Undo_File_0.rtf", "Undo_File_2.rtf"}));
  for (const char16_t* expected : {u"B+meta", u"A"}) {
    ASSERT_TRUE(store.RestoreOlder(control));
    EXPECT_EQ(Text(), expected);
  }
  EXPECT_FALSE(store.RestoreOlder(control));

  // Undone to A: the newest snapshot is not the text shown, so it is kept for nothing and the
  // text is a step after A.
  SetText(u"A+meta");
  ASSERT_TRUE(store.ReplaceNewest(control));
  EXPECT_EQ(store.GetDepth(), 0);
  EXPECT_EQ(store.CountSnapshots(), 2);
  for (const char16_t* expected : {u"A+meta", u"A"}) {
    ASSERT_TRUE(store.RestoreOlder(control));
    EXPECT_EQ(Text(), expected);
  }

  // The first snapshot of a history replaced: nothing older is left to go back to.
  store.Reset(Backup());
  Snap(store, u"opened");
  SetText(u"opened+meta");
  ASSERT_TRUE(store.ReplaceNewest(control));
  EXPECT_EQ(store.CountSnapshots(), 1);
  ASSERT_TRUE(store.RestoreOlder(control));
  EXPECT_EQ(Text(), u"opened+meta");
  EXPECT_FALSE(store.RestoreOlder(control));
}

TEST_F(UndoStoreTest, DamagedOrMissingSnapshotsFailWithoutTouchingTheText) {
  CUndoStore store;
  store.Reset(Backup());
  Snap(store, u"first");
  Snap(store, u"second");
  store.Flush();  // the damage below befalls finished snapshots
  SetText(u"current text");

  struct Damage {
    const char* name;
    std::string bytes;
  } damages[] = {{"empty file", ""}, {"not RTF", "plain text, no rich text"}, {"cut short", "{\\rtf1\\ansi {\\fonttbl"}};
  for (const Damage& d : damages) {
    { std::ofstream(Folder(store) / "Undo_File_1.rtf", std::ios::binary | std::ios::trunc) << d.bytes; }
    EXPECT_FALSE(store.RestoreOlder(control)) << d.name;
    EXPECT_EQ(Text(), u"current text") << d.name;
    EXPECT_EQ(store.GetDepth(), 0) << d.name;
  }

  // A snapshot deleted behind the store's back is no longer offered.
  fs::remove(Folder(store) / "Undo_File_1.rtf");
  EXPECT_EQ(store.CountSnapshots(), 1);
  ASSERT_TRUE(store.RestoreOlder(control));
  EXPECT_EQ(Text(), u"first");

  // Without its folder nothing is written and nothing is restored.
  SetText(u"current text");
  fs::remove_all(Folder(store));
  EXPECT_FALSE(store.Take(control));
  EXPECT_FALSE(store.RestoreOlder(control));
  EXPECT_FALSE(store.RestoreNewer(control));
  EXPECT_EQ(Text(), u"current text");

  // A store that was never given a backup folder takes nothing.
  CUndoStore unplaced;
  EXPECT_FALSE(unplaced.Take(control));
  EXPECT_EQ(unplaced.CountSnapshots(), 0);
}

TEST_F(UndoStoreTest, StoresSharingABackupFolderKeepApartAndClearUpAfterThemselves) {
  fs::path firstFolder;
  {
    CUndoStore first;
    first.Reset(Backup() + u"/");  // a trailing separator is accepted
    Snap(first, u"first store");
    firstFolder = Folder(first);
    EXPECT_EQ(firstFolder.parent_path().filename(), "Buffer_For_Undo");
    EXPECT_EQ(firstFolder.parent_path().parent_path(), home);
    {
      CUndoStore second;
      second.Reset(Backup());
      EXPECT_NE(Folder(second), firstFolder);
      Snap(second, u"second store");
      SetText(u"");
      ASSERT_TRUE(first.RestoreOlder(control));
      EXPECT_EQ(Text(), u"first store");
    }
    EXPECT_EQ(Files(first).size(), 1u);
    for (const auto& entry : fs::directory_iterator(firstFolder))
      EXPECT_EQ(entry.path().extension(), ".rtf");
  }
  EXPECT_FALSE(fs::exists(firstFolder));
}

// The count the undo command asks for at every idle pass comes from the store's kept list of
// its files; whatever happens to the folder, it equals the count of the snapshot files in it.
TEST_F(UndoStoreTest, KeptCountEqualsTheFilesInTheFolderThroughRandomSteps) {
  CUndoStore store;
  store.Reset(Backup());
  auto filesCounted = [&] {
    static const std::regex name("Undo_File_[0-9]{1,9}\\.rtf");
    int n = 0;
    for (const auto& entry : fs::directory_iterator(Folder(store)))
      if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), name)) ++n;
    return std::max(0, n - store.GetDepth());
  };
  std::mt19937 rng(59);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto anySnapshot = [&]() -> fs::path {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(Folder(store)))
      if (entry.path().extension() == ".rtf" && entry.is_regular_file()) found.push_back(entry.path());
    return found.empty() ? fs::path() : found[static_cast<size_t>(below(static_cast<int>(found.size())))];
  };
  int stranger = 900;
  for (int step = 0; step < 120; ++step) {
    std::string what;
    switch (below(10)) {
      case 0:
      case 1:
      case 2:
      case 3:
        what = "snapshot";
        SetText(u"text " + Utf8ToUtf16(std::to_string(step)));
        ASSERT_TRUE(store.Take(control));
        break;
      case 4:
        what = "undo";
        store.RestoreOlder(control);
        break;
      case 5:
        what = "redo";
        store.RestoreNewer(control);
        break;
      case 6: {
        what = "a snapshot removed behind the store's back";
        store.Flush();
        if (fs::path gone = anySnapshot(); !gone.empty()) fs::remove(gone);
        break;
      }
      case 7:
        what = "a snapshot's name made behind the store's back";
        std::ofstream(Folder(store) / ("Undo_File_" + std::to_string(stranger++) + ".rtf")) << "{\\rtf1 x}";
        break;
      case 8:
        what = "a folder or another file made in the folder";
        if (below(2))
          fs::create_directory(Folder(store) / ("Undo_File_" + std::to_string(stranger++) + ".rtf"));
        else
          std::ofstream(Folder(store) / "notes.txt") << "x";
        break;
      default: {
        what = "a snapshot renamed";
        store.Flush();
        if (fs::path from = anySnapshot(); !from.empty())
          fs::rename(from, Folder(store) / ("Undo_File_" + std::to_string(stranger++) + ".rtf"));
        break;
      }
    }
    // Asked twice: a second ask with nothing new answers the same.
    ASSERT_EQ(store.CountSnapshots(), filesCounted()) << "step " << step << ": " << what;
    ASSERT_EQ(store.CountSnapshots(), filesCounted()) << "step " << step << ": " << what;
  }
  // A reset starts from an empty folder again.
  store.Reset(Backup());
  EXPECT_EQ(store.CountSnapshots(), 0);
  Snap(store, u"again");
  EXPECT_EQ(store.CountSnapshots(), 1);
}

}  // namespace
