// The parser's object memory: cuts in order and aligned, large requests from the general
// heap, a block started over once everything cut from it went, and objects that outlive the
// thread that made them or go on another thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CssTestUtil.h"
#include "css/NodeArena.h"

using namespace csstest;

TEST(CssNodeArena, CutsComeInOrderAlignedAndApart) {
  std::vector<std::pair<void*, std::size_t>> cuts;
  for (std::size_t size : {1u, 16u, 24u, 88u, 160u, 64u, 512u, 17u}) cuts.emplace_back(cssarena::Allocate(size), size);
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    const auto at = reinterpret_cast<std::uintptr_t>(cuts[i].first);
    EXPECT_EQ(at % 16, 0u) << i;
    // Written whole: the sanitizer would see a cut that overlaps another or lies in poisoned room.
    std::fill_n(static_cast<unsigned char*>(cuts[i].first), cuts[i].second, static_cast<unsigned char>(i));
  }
  for (std::size_t i = 0; i < cuts.size(); ++i)
    EXPECT_EQ(*static_cast<unsigned char*>(cuts[i].first), static_cast<unsigned char>(i)) << i;
  for (const auto& [p, size] : cuts) cssarena::Free(p, size);

  void* large = cssarena::Allocate(cssarena::kLargestCut + 1);
  std::fill_n(static_cast<unsigned char*>(large), cssarena::kLargestCut + 1, 0xAB);
  cssarena::Free(large, cssarena::kLargestCut + 1);
  cssarena::Free(nullptr, 8);
}

TEST(CssNodeArena, ABlockIsStartedOverOnceNothingCutFromItLives) {
  // A thread of its own has a block of its own, with nothing else in it.
  std::thread([] {
    void* first = cssarena::Allocate(160);
    void* second = cssarena::Allocate(64);
    EXPECT_GT(second, first);
    cssarena::Free(first, 160);
    // The second still lives: the block goes on from where it was.
    void* third = cssarena::Allocate(64);
    EXPECT_GT(third, second);
    cssarena::Free(second, 64);
    cssarena::Free(third, 64);
    void* again = cssarena::Allocate(160);
    EXPECT_EQ(again, first);
    cssarena::Free(again, 160);
  }).join();
}

TEST(CssNodeArena, AParseMadeOnAThreadThatEndedGoesOnAnother) {
  // The long sheet fills more than one block; the thread ends while the parser lives.
  std::string sheet;
  for (int i = 0; i < 20000; ++i) sheet += "a.b" + std::to_string(i) + " > c { color: red; margin: 0 1px }\n";
  std::unique_ptr<Parsed> parsed;
  std::thread([&] { parsed = std::make_unique<Parsed>(sheet.c_str()); }).join();
  ASSERT_GE(parsed->Root().children.GetSize(), 40000);
  const CArea& rule = *parsed->Root().children[39999];
  EXPECT_EQ(rule.kind, CArea::kRule);
  EXPECT_EQ(parsed->TextOf(rule.start, rule.end), "{ color: red; margin: 0 1px }");
  // Freed here, on the test's thread, while another thread parses its own sheet.
  const std::string wanted = Tokens(Parsed("p { margin: 0 }").Root());
  std::thread other([&] {
    Parsed small("p { margin: 0 }");
    EXPECT_EQ(Tokens(small.Root()), wanted);
  });
  parsed.reset();
  other.join();
}
