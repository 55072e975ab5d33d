// Finding the piece that reaches an offset by halving, as a description does among a
// region's children, tokens and sub-tokens: it must answer what reading them one by one
// answers, with empty pieces and gaps among them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "css/TextIndex.h"

namespace {

struct Piece {
  int start;
  int end;
};

struct Pieces {
  std::vector<Piece> items;
  int GetSize() const { return static_cast<int>(items.size()); }
  const Piece* operator[](int i) const { return &items[static_cast<std::size_t>(i)]; }
};

// What a reading from the first piece stops at: the first that holds the offset or starts
// after it.
int ReadOneByOne(const Pieces& pieces, int offset) {
  for (int i = 0; i < pieces.GetSize(); ++i)
    if (pieces[i]->end >= offset || pieces[i]->start > offset) return i;
  return pieces.GetSize();
}

TEST(TextIndex, FirstReachingAnswersAsReadingOneByOne) {
  const std::vector<std::vector<Piece>> cases = {
      {},
      {{0, 0}},
      {{0, 4}, {5, 9}, {10, 12}},            // tiling
      {{2, 3}, {7, 7}, {11, 20}},            // gaps before, between and after
      {{0, 3}, {4, 3}, {4, 6}},              // an empty piece between two that touch it
      {{0, 3}, {6, 5}, {6, 5}, {9, 12}},     // empty pieces in a gap, one after another
      {{3, 1}},                              // a prelude token ending two before its start
      {{0, 2}, {5, 3}, {8, 9}},              // the same between others
      {{1, 0}, {1, 4}, {5, 4}},              // empty first and last
  };
  for (const std::vector<Piece>& items : cases) {
    const Pieces pieces{items};
    std::string failures;
    for (int offset = -2; offset <= 24; ++offset)
      if (FirstReaching(pieces, offset) != ReadOneByOne(pieces, offset))
        failures += " " + std::to_string(offset);
    EXPECT_EQ(failures, "") << "pieces: " << items.size();
  }
}

}  // namespace
