// Files embedded at build time carry exactly the bytes of the file, and an embedded PNG is a
// usable image resource.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/win/Resource.h"
#include "resources/Resources.h"

// Compares byte arrays compiled into the test binary with the fixture files on disk, then uses two
// of them directly: the HTML page as a C string and the PNG as a bitmap registered under an id.
// Each name declared here supplies an array and a matching _size constant. The fixtures are read
// at run time from the QV_FIXTURES folder, so an embedded copy that no longer matches its file
// fails the comparison.
QV_EMBEDDED(tests_fixtures_resources_embed_red3x2_png);
QV_EMBEDDED(tests_fixtures_resources_embed_all_bytes_bin);
QV_EMBEDDED(tests_fixtures_resources_embed_empty_txt);
QV_EMBEDDED(tests_fixtures_resources_embed_page_html);

namespace {

// A file that cannot be opened yields an empty string. For empty.txt the size and byte comparisons
// would then still pass, so the stream check is what catches a missing fixture.
std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(QV_FIXTURES) + "/resources/embed/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbedTest, EveryFileIsEmbeddedByteForByteWithATrailingZero) {
  struct Case {
    const char* file;
    const unsigned char* bytes;
    std::size_t size;
  };
  const Case cases[] = {
      {"red3x2.png", qv_embedded_tests_fixtures_resources_embed_red3x2_png,
       qv_embedded_tests_fixtures_resources_embed_red3x2_png_size},
      // Every byte value, NULs inside and at the end included.
      {"all-bytes.bin", qv_embedded_tests_fixtures_resources_embed_all_bytes_bin,
       qv_embedded_tests_fixtures_resources_embed_all_bytes_bin_size},
      {"empty.txt", qv_embedded_tests_fixtures_resources_embed_empty_txt,
       qv_embedded_tests_fixtures_resources_embed_empty_txt_size},
      {"page.html", qv_embedded_tests_fixtures_resources_embed_page_html,
       qv_embedded_tests_fixtures_resources_embed_page_html_size},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string expected = ReadFixture(c.file);
    // Fatal, because memcmp below would read past a shorter embedded array.
    ASSERT_EQ(c.size, expected.size());
    EXPECT_EQ(0, std::memcmp(c.bytes, expected.data(), expected.size()));
    // The index one past the content must be readable; for empty.txt, with size 0, this is
    // bytes[0].
    EXPECT_EQ(0, c.bytes[c.size]);
  }
  // The loop only compares array and file with each other; this fixed length notices when the
  // fixture itself changes.
  EXPECT_EQ(515u, qv_embedded_tests_fixtures_resources_embed_all_bytes_bin_size);
}

TEST(EmbedTest, EmbeddedTextReadsAsUtf8CString) {
  const char* text = reinterpret_cast<const char*>(qv_embedded_tests_fixtures_resources_embed_page_html);
  EXPECT_NE(nullptr, std::strstr(text, "日本語のページ"));
}

TEST(EmbedTest, EmbeddedPngLoadsAsBitmapResource) {
  AfxRegisterImageResource(RT_BITMAP, 4001, qv_embedded_tests_fixtures_resources_embed_red3x2_png,
                           qv_embedded_tests_fixtures_resources_embed_red3x2_png_size);
  HBITMAP bitmap = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(4001));
  ASSERT_NE(nullptr, bitmap);
  BITMAP info{};
  ASSERT_NE(0, GetObjectW(bitmap, sizeof info, &info));
  EXPECT_EQ(3, info.bmWidth);
  EXPECT_EQ(2, info.bmHeight);
  DeleteObject(bitmap);
  AfxClearResources();
}

}  // namespace
