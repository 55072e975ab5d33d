// The chunked byte buffer: reading across chunks, and copying rich text between controls.
#include <cstring>
#include <string>

#include "StateTestControl.h"
#include "source/ByteDataA.h"

namespace {

// The length is passed explicitly, so an empty string reaches AppendChunk as a size of 0.
void Append(CByteDataA& data, const std::string& bytes) {
  data.AppendChunk(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
}

TEST(ByteDataATest, ReadsAcrossChunksAndStopsAtTheEnd) {
  CByteDataA data;
  Append(data, "abc");
  Append(data, "");  // no chunk
  Append(data, "defg");
  Append(data, "h");
  // GetSize counts chunks while TotalSize counts bytes: 3 + 4 + 1 = 8, and the empty append adds
  // to neither.
  EXPECT_EQ(data.GetSize(), 3);
  EXPECT_EQ(data.TotalSize(), 8);

  // The chunks start at positions 0, 3 and 7, so position 6 is offset 3 of chunk 1. A position at
  // or past the end gives the chunk count, 3, with offset 0.
  struct Case {
    int pos, chunk, offset;
  } cases[] = {{0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {6, 1, 3}, {7, 2, 0}, {8, 3, 0}, {100, 3, 0}};
  for (const Case& c : cases) {
    // Starts at -1 so that an offset FindChunk never wrote can't pass for an expected 0.
    int offset = -1;
    EXPECT_EQ(data.FindChunk(c.pos, offset), c.chunk) << c.pos;
    EXPECT_EQ(offset, c.offset) << c.pos;
  }

  BYTE buffer[16] = {};
  EXPECT_EQ(data.Read(buffer, 2), 2);
  EXPECT_EQ(data.Read(buffer + 2, 5), 5);  // crosses from the first chunk into the second
  // Seven bytes are already consumed, so a request for 16 returns just the "h" that is left.
  EXPECT_EQ(data.Read(buffer + 7, 16), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), "abcdefgh");
  EXPECT_EQ(data.Read(buffer, 4), 0);

  data.Rewind();
  EXPECT_EQ(data.Read(buffer, 16), 8);
  data.Reset();
  EXPECT_EQ(data.TotalSize(), 0);
  EXPECT_EQ(data.Read(buffer, 16), 0);
}

// The smallest indent, 360, is taken off both: 360 becomes 0, written as a bare \li, and 1080
// becomes 720. The input is split between \li and its number, so the chunks must be joined before
// the indents are read.
TEST(ByteDataATest, NormalizeRtfMovesTheSmallestIndentToZeroAndEndsInNul) {
  CByteDataA data;
  Append(data, "{\\rtf1\\pard\\li360 a\\par\\pard\\li");
  Append(data, "1080 b\\par}");
  data.NormalizeRtf();
  EXPECT_EQ(data.GetSize(), 1);
  const std::string expected = "{\\rtf1\\pard\\li a\\par\\pard\\li720 b\\par}";
  // The closing NUL counts towards the size.
  EXPECT_EQ(data.TotalSize(), static_cast<int>(expected.size()) + 1);
  data.Rewind();
  EXPECT_EQ(std::u16string(data.ReadAllAsText().GetString()),
            std::u16string(expected.begin(), expected.end()));
}

using ByteDataACopyTest = StateTestControl;

TEST_F(ByteDataACopyTest, CopiesTheWholeTextOrTheSelectionWithItsColours) {
  SetText(u"<p>日本語</p>\rsecond");
  Colour(3, 6, RGB(200, 0, 0));
  CRichEditCtrl other;
  ASSERT_TRUE(other.Create(WS_CHILD | ES_MULTILINE, RECT{0, 0, 200, 100}, &host, 8));

  CByteDataA data;
  ASSERT_TRUE(data.CopyRichText(control, other, FALSE, FALSE));
  EXPECT_GT(data.GetSize(), 0);
  EXPECT_EQ(other.GetTextLength(), control.GetTextLength());
  WCHAR text[32] = {};
  other.GetTextRange(0, other.GetTextLength(), text);
  EXPECT_EQ(std::u16string(text), u"<p>日本語</p>\rsecond");
  // Character 4 lies inside the run 3 to 6 coloured in the source.
  other.SetSel(4, 5);
  CHARFORMAT2 format{};
  format.cbSize = sizeof format;
  other.GetSelectionCharFormat(format);
  EXPECT_EQ(format.crTextColor, RGB(200, 0, 0));

  // The selection only, into the selection of the other control.
  control.SetSel(3, 6);
  // The three selected characters "<p>" are replaced by the three copied ones, so the new run
  // stands before the old one and the length stays the same.
  other.SetSel(0, 3);
  ASSERT_TRUE(data.CopyRichText(control, other, TRUE, TRUE));
  // Cleared so that text from the earlier read can't satisfy the comparison.
  std::fill(std::begin(text), std::end(text), 0);
  other.GetTextRange(0, 6, text);
  EXPECT_EQ(std::u16string(text), u"日本語日本語");

  // Nothing to read leaves the control's text alone.
  data.Reset();
  EXPECT_FALSE(data.StreamInto(other, FALSE));
  EXPECT_EQ(other.GetTextLength(), control.GetTextLength());
  std::fill(std::begin(text), std::end(text), 0);
  other.GetTextRange(0, 6, text);
  EXPECT_EQ(std::u16string(text), u"日本語日本語");
  other.DestroyWindow();
}

}  // namespace
