// The large node texts a worker keeps through the view's numbered edits: after every run each
// held text is the view's text of its range, the view's twin knows the same ranges, and a
// record names a text only as long as the worker can give it.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "source/SourcePieces.h"

namespace {

struct Page {
  std::u16string text;
  long long seq = 1;  // the number of the text as it stands
  std::vector<text_edit> pending;

  void Edit(int first, int removed, const std::u16string& inserted) {
    text.replace(static_cast<std::size_t>(first), static_cast<std::size_t>(removed), inserted);
    pending.push_back(text_edit{first, removed, CString(inserted)});
    ++seq;
  }
  // The run a record carries: the edits since the last one.
  CTextEditRun Run() {
    CTextEditRun run;
    run.firstSeq = seq - static_cast<long long>(pending.size()) + 1;
    run.edits = pending;
    pending.clear();
    return run;
  }
  CString Piece(int start, int end) const {
    return CString(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  }
};

// Every held text equals the page's text of its range, and the twin holds the same ranges.
void ExpectInStep(const CSourcePieces& worker, const CSourcePieces& twin, const Page& page,
                  const std::vector<std::pair<int, int>>& ranges) {
  for (const auto& [start, end] : ranges) {
    const int slot = twin.Find(start, end);
    EXPECT_EQ(worker.Find(start, end), slot) << start << "-" << end;
    if (slot < 0) continue;
    EXPECT_EQ(worker.Text(slot).str(), page.Piece(start, end).str()) << start << "-" << end;
  }
}

TEST(SourcePiecesTest, EditsMoveChangeOrDropThePieces) {
  // One piece [10, 20) of a 40-character text, one edit, where the piece is afterwards
  // ([-1, -1]: dropped).
  struct Case {
    const char* what;
    int first, removed;
    const char16_t* inserted;
    int start, end;
  } cases[] = {
      {"insertion before", 2, 0, u"abc", 13, 23},
      {"deletion before", 0, 5, u"", 5, 15},
      {"insertion at the first character", 10, 0, u"xy", 12, 22},
      {"replacement inside", 12, 3, u"A", 10, 18},
      {"deletion of the first character", 10, 1, u"", 10, 19},
      {"insertion at the last character", 19, 0, u"Z", 10, 21},
      {"insertion right after", 20, 0, u"Z", 10, 20},
      {"deletion after", 25, 5, u"", 10, 20},
      {"across the first character", 8, 4, u"", -1, -1},
      {"across the last character", 18, 4, u"q", -1, -1},
      {"the whole piece and more", 5, 20, u"", -1, -1},
  };
  for (const Case& c : cases) {
    Page page;
    page.text = u"0123456789abcdefghijklmnopqrstuvwxyzABCD";
    CSourcePieces worker(true), twin(false);
    CTextEditRun first = page.Run();
    worker.Receive(first);
    twin.Receive(first);
    const int slot = twin.Place(10, 20);
    worker.Hold(slot, 10, page.Piece(10, 20));
    const long long stamp = worker.Stamp(slot);
    page.Edit(c.first, c.removed, c.inserted);
    const CTextEditRun run = page.Run();
    worker.Receive(run);
    twin.Receive(run);
    worker.Receive(run);  // a run received again changes nothing
    if (c.start < 0) {
      EXPECT_EQ(worker.Find(10, 20), -1) << c.what;
      EXPECT_EQ(twin.Find(10, 20), -1) << c.what;
      continue;
    }
    ExpectInStep(worker, twin, page, {{c.start, c.end}});
    EXPECT_EQ(worker.Find(c.start, c.end), slot) << c.what;
    // The stamp changes with the piece's characters only.
    const bool touched = c.first + c.removed > 10 && c.first < 20;
    EXPECT_EQ(worker.Stamp(slot) != stamp, touched) << c.what;
  }
}

TEST(SourcePiecesTest, RandomEditsKeepEveryHeldTextEqualToThePage) {
  std::mt19937 random(37);
  Page page;
  for (int i = 0; i < 400; ++i) page.text += static_cast<char16_t>(u'a' + i % 26);
  CSourcePieces worker(true), twin(false);
  for (int round = 0; round < 300; ++round) {
    const int length = static_cast<int>(page.text.size());
    const int n = static_cast<int>(random() % 4);
    for (int k = 0; k < n; ++k) {
      const int first = static_cast<int>(random() % static_cast<unsigned>(page.text.size()));
      const int removed = std::min(static_cast<int>(random() % 4), static_cast<int>(page.text.size()) - first);
      page.Edit(first, removed, std::u16string(random() % 3, u'#'));
    }
    const CTextEditRun run = page.Run();
    twin.Receive(run);
    worker.Receive(run);
    // Now and then a new piece of the text as it stands, as a record hands it over.
    if (round % 7 == 0 && length > 60) {
      const int start = static_cast<int>(random() % static_cast<unsigned>(length - 50));
      const int end = start + 10 + static_cast<int>(random() % 40);
      worker.Hold(twin.Place(start, end), start, page.Piece(start, end));
    }
    if (round % 10 != 9) continue;
    // Every range either side holds (as the edits moved it), found by asking for each one.
    std::vector<std::pair<int, int>> now;
    const int size = static_cast<int>(page.text.size());
    for (int start = 0; start < size; ++start)
      for (int end = start + 1; end <= std::min(start + 120, size); ++end)
        if (twin.Find(start, end) >= 0 || worker.Find(start, end) >= 0) now.emplace_back(start, end);
    EXPECT_FALSE(now.empty());
    ASSERT_NO_FATAL_FAILURE(ExpectInStep(worker, twin, page, now)) << "round " << round;
  }
}

TEST(SourcePiecesTest, RecordsNameATextOnlyWhileTheWorkerHoldsIt) {
  Page page;
  page.text = std::u16string(100, u'x');
  CSourcePieces worker(true), twin(false);
  long long stamp = 0;
  int missing = 0;

  // A record that hands its text over: the worker holds it from then on.
  CTextEditRun run = page.Run();
  twin.Receive(run);
  const int slot = twin.Place(20, 60);
  const CString text = page.Piece(20, 60);
  const CString* got = worker.Resolve(run, 20, text, piece_ref{slot, 0, 40}, stamp, missing);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->str(), text.str());
  EXPECT_GT(stamp, 0);
  EXPECT_EQ(missing, CSourcePieces::kNotMissing);

  // An edit inside, then a record that names the text: the edited text, another stamp.
  page.Edit(30, 2, u"yyy");
  run = page.Run();
  twin.Receive(run);
  const long long before = stamp;
  got = worker.Resolve(run, 20, CString(), piece_ref{twin.Find(20, 61), 1, 41}, stamp, missing);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->str(), page.Piece(20, 61).str());
  EXPECT_NE(stamp, before);

  // A record with its own (small) text: the worker keeps to it.
  EXPECT_EQ(worker.Resolve(run, 5, u"xx", piece_ref{}, stamp, missing), nullptr);
  EXPECT_EQ(missing, CSourcePieces::kNotMissing);
  EXPECT_EQ(stamp, 0);

  // A record older than what the worker received (one that waited behind newer ones) is
  // stale; one whose run shows lost edits finds nothing held: lost.
  page.Edit(0, 0, u"z");
  const CTextEditRun newer = page.Run();
  worker.Receive(newer);
  worker.Resolve(run, 20, CString(), piece_ref{0, 1, 41}, stamp, missing);
  EXPECT_EQ(missing, CSourcePieces::kStale);
  page.Edit(0, 0, u"z");
  page.Run();  // never delivered
  page.Edit(0, 0, u"z");
  EXPECT_EQ(worker.Resolve(page.Run(), 23, CString(), piece_ref{0, 1, 41}, stamp, missing), nullptr);
  EXPECT_EQ(missing, CSourcePieces::kLost);
  EXPECT_EQ(worker.Find(23, 64), -1);
}

// A text read once for one worker goes to a second one shared, with the edits made since it
// was read in the second one's run: each worker's text is the page's text of the range as
// the edits moved it, the shared text itself never changes, and a run that lacks an edit
// since the reading, or an edit across the range's edge, makes the worker say it is lost.
TEST(SourcePiecesTest, ASharedTextReachesASecondWorkerThroughTheEditsSince) {
  struct Case {
    const char* what;
    std::vector<text_edit> edits;  // made after the reading, before the second hand-over
    bool skipped;                  // the second worker's run misses the first of them
    int start, end;                // the range afterwards; -1: no hand-over
  } cases[] = {
      {"no edit", {}, false, 20, 60},
      {"insertion before", {{2, 0, CString(u"abc")}}, false, 23, 63},
      {"replacement inside", {{30, 4, CString(u"Z")}}, false, 20, 57},
      {"insertion at the last character, deletion at the first", {{59, 0, CString(u"yy")}, {20, 1, CString()}}, false, 20, 61},
      {"edits after", {{70, 5, CString()}}, false, 20, 60},
      {"across the first character", {{18, 4, CString()}}, false, -1, -1},
      {"an edit the run lacks", {{2, 0, CString(u"q")}, {30, 0, CString(u"r")}}, true, -1, -1},
  };
  for (const Case& c : cases) {
    Page page;
    for (int i = 0; i < 100; ++i) page.text += static_cast<char16_t>(u'a' + i % 26);
    CSourcePieces first(true), second(true), twin1(false), twin2(false);
    CTextEditRun run = page.Run();
    twin1.Receive(run);
    twin2.Receive(run);
    second.Receive(run);
    const shared_piece read{std::make_shared<CString>(page.Piece(20, 60)), page.seq, 20};
    const std::u16string asRead = read.text->str();
    long long stamp = 0;
    int missing = 0;
    const CString* got = first.Resolve(run, 20, CString(), piece_ref{twin1.Place(20, 60), 0, 40, read}, stamp, missing);
    ASSERT_NE(got, nullptr) << c.what;
    EXPECT_EQ(got, read.text.get()) << c.what << ": taken as it is";
    for (std::size_t k = 0; k < c.edits.size(); ++k) {
      const text_edit& e = c.edits[k];
      page.Edit(e.first, e.removed, e.inserted.str());
      if (k == 0 && c.skipped) page.Run();  // a record that never arrived
    }
    run = page.Run();
    int from = 0, to = 0;
    const bool follows = read.FollowTo(run, from, to);
    EXPECT_EQ(follows, c.start >= 0) << c.what;
    if (c.start < 0) {
      twin2.Receive(run);
      EXPECT_EQ(second.Resolve(run, 20, CString(), piece_ref{twin2.Place(20, 60), 0, 40, read}, stamp, missing), nullptr);
      EXPECT_EQ(missing, CSourcePieces::kLost) << c.what;
      continue;
    }
    EXPECT_EQ(from, c.start) << c.what;
    EXPECT_EQ(to, c.end) << c.what;
    twin2.Receive(run);
    got = second.Resolve(run, from, CString(), piece_ref{twin2.Place(from, to), 0, to - from, read}, stamp, missing);
    ASSERT_NE(got, nullptr) << c.what;
    EXPECT_EQ(got->str(), page.Piece(c.start, c.end).str()) << c.what;
    // The first worker follows the same edits on a copy of its own.
    first.Receive(run);
    twin1.Receive(run);
    ExpectInStep(first, twin1, page, {{c.start, c.end}});
    EXPECT_EQ(read.text->str(), asRead) << c.what << ": the shared text never changes";
  }

  // A record that waited behind newer ones stands for the shared text only at the version it
  // was read at.
  Page page;
  page.text = std::u16string(100, u'x');
  CSourcePieces worker(true), twin(false);
  const CTextEditRun old = page.Run();
  const shared_piece read{std::make_shared<CString>(page.Piece(10, 50)), page.seq, 10};
  page.Edit(0, 0, u"n");
  worker.Receive(page.Run());
  long long stamp = 0;
  int missing = 0;
  EXPECT_EQ(worker.Resolve(old, 10, CString(), piece_ref{twin.Place(10, 50), 0, 40, read}, stamp, missing),
            read.text.get());
  EXPECT_EQ(missing, CSourcePieces::kNotMissing);
  shared_piece earlier = read;  // read before an edit the record's run does not hold
  earlier.version -= 1;
  EXPECT_EQ(worker.Resolve(old, 10, CString(), piece_ref{0, 0, 40, earlier}, stamp, missing), nullptr);
  EXPECT_EQ(missing, CSourcePieces::kStale);

  // The last holder of a shared text takes it over at the first edit inside, without a copy.
  Page alone;
  alone.text = std::u16string(200, u'w');
  CSourcePieces last(true), lastTwin(false);
  const CTextEditRun start = alone.Run();
  lastTwin.Receive(start);
  auto text = std::make_shared<CString>(alone.Piece(0, 100));
  const char16_t* const chars = text->GetString();
  shared_piece given{std::move(text), alone.seq, 0};
  ASSERT_NE(last.Resolve(start, 0, CString(), piece_ref{lastTwin.Place(0, 100), 0, 100, given}, stamp, missing), nullptr);
  given = shared_piece();
  alone.Edit(10, 5, u"");
  const CTextEditRun cut = alone.Run();
  lastTwin.Receive(cut);
  const CString* got = last.Resolve(cut, 0, CString(), piece_ref{lastTwin.Find(0, 95), 1, 95, {}}, stamp, missing);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->str(), alone.Piece(0, 95).str());
  EXPECT_EQ(got->GetString(), chars);
}

}  // namespace
