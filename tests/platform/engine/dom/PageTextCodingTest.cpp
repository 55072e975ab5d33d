// The page's fast text conversions give exactly what the general ones give, for well-formed
// text and for every kind of broken sequence.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/base/Utf.h"
#include "platform/engine/dom/PageTextCoding.h"

using namespace engine;

namespace {

std::u16string Decoded(std::string_view bytes, std::u16string before = {}) {
  AppendUtf8AsUtf16(before, bytes);
  return before;
}

TEST(PageTextCodingTest, Utf8ReadsAsTheGeneralDecoderReads) {
  const std::string cases[] = {
      "",
      "plain ASCII <p>text</p>",
      "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x98\x80 end",  // 2, 3 and 4 bytes
      "\xC0\xAF overlong slash",
      "\xE0\x80\xAF overlong in three",
      "\xF0\x80\x80\xAF overlong in four",
      "\xED\xA0\x80 encoded surrogate",
      "\xF4\x90\x80\x80 past U+10FFFF",
      "\xF8\x88\x80\x80\x80 five-byte form",
      "cut at the end \xE6\x97",
      "cut in the middle \xE6\x97x and on",
      "\x80\x80 lone continuation bytes",
      "\xFF\xFE",
      "ok \xE6\x97\xA5 then bad \xC3 then good \xE6\x9C\xAC",
  };
  for (const auto& bytes : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(Decoded(bytes), Utf8ToUtf16(bytes));
    EXPECT_EQ(Decoded(bytes, u"kept "), u"kept " + Utf8ToUtf16(bytes));
  }
  // Random bytes, mostly high ones, so that broken sequences of every shape turn up.
  std::mt19937 random(37);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(random() % 24, '\0');
    for (auto& b : bytes) b = static_cast<char>(random() % 3 ? 0x80 + random() % 0x80 : random() % 0x80);
    ASSERT_EQ(Decoded(bytes), Utf8ToUtf16(bytes)) << round;
  }
}

TEST(PageTextCodingTest, Utf16WritesAsTheGeneralEncoderWrites) {
  const std::u16string cases[] = {
      u"",
      u"plain ASCII",
      u"\u00e9t\u00e9 \u65e5\u672c\u8a9e \U0001F600 \u07FF\u0800\uFFFF",
      std::u16string(u"lone high \xD800 here"),
      std::u16string(u"lone low \xDC00 here"),
      std::u16string(u"high at the end \xD83D"),
      std::u16string(u"reversed \xDE00\xD83D pair"),
  };
  for (const auto& text : cases) EXPECT_EQ(PageToUtf8(text), Utf16ToUtf8(text));
  std::mt19937 random(38);
  for (int round = 0; round < 2000; ++round) {
    std::u16string text(random() % 24, u'\0');
    for (auto& c : text) c = static_cast<char16_t>(random() % 2 ? 0xD700 + random() % 0x900 : random() % 0x10000);
    ASSERT_EQ(PageToUtf8(text), Utf16ToUtf8(text)) << round;
  }
}

// Markup is read and written eight bytes (four units) at a time while it is ASCII: every
// other sequence, well-formed or broken, at every place within and after such a run.
TEST(PageTextCodingTest, AsciiRunsOfEveryLengthBesideOtherSequences) {
  const std::string others[] = {"", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\xC3", "\xE6\x97", "\x80", "\xED\xA0\x80"};
  for (size_t before = 0; before <= 17; ++before)
    for (size_t after = 0; after <= 17; after += 4)
      for (const auto& other : others) {
        const std::string bytes = std::string(before, 'a') + other + std::string(after, '<');
        ASSERT_EQ(Decoded(bytes), Utf8ToUtf16(bytes)) << before << " " << after;
      }
  const std::u16string units[] = {u"", u"\u00e9", u"\u65e5", u"\U0001F600", std::u16string(1, char16_t(0xD800)),
                                  std::u16string(1, char16_t(0xDC00)), u"\u007f\u0080"};
  for (size_t before = 0; before <= 9; ++before)
    for (size_t after = 0; after <= 9; ++after)
      for (const auto& other : units) {
        const std::u16string text = std::u16string(before, u'a') + other + std::u16string(after, u'>');
        ASSERT_EQ(PageToUtf8(text), Utf16ToUtf8(text)) << before << " " << after;
      }
}

}  // namespace
