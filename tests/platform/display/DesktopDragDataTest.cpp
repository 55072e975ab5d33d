// What other programs offer in a drag becomes this program's clipboard formats.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/display/DesktopDragData.h"
#include "platform/display/HtmlClipboardFormat.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ShellDrop.h"

namespace {

// The result points into data and is good only while data lives and its list is unchanged; null
// means the format was not offered.
const std::string* Find(const ForeignDragData& data, UINT format) {
  for (const auto& [held, bytes] : data.formats)
    if (held == format) return &bytes;
  return nullptr;
}

// Reads up to the first UTF-16 NUL, so the stored bytes must include one. The marker text keeps a
// missing format apart from an empty text when a comparison fails.
std::u16string Text(const ForeignDragData& data) {
  const std::string* bytes = Find(data, CF_UNICODETEXT);
  if (!bytes) return u"(none)";
  return std::u16string(reinterpret_cast<const char16_t*>(bytes->data()));
}

std::vector<std::u16string> Files(const ForeignDragData& data) {
  std::vector<std::u16string> files;
  const std::string* bytes = Find(data, CF_HDROP);
  if (!bytes) return files;
  // DragQueryFileW takes a handle, not bytes, so the data first goes into a global block that
  // serves as the HDROP.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
  std::memcpy(GlobalLock(block), bytes->data(), bytes->size());
  GlobalUnlock(block);
  auto* drop = reinterpret_cast<HDROP>(block);
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    char16_t name[512] = {};
    DragQueryFileW(drop, i, name, 512);
    files.emplace_back(name);
  }
  GlobalFree(block);
  return files;
}

TEST(DesktopDragData, FileAddressesBecomeDroppedFiles) {
  struct Row {
    const char* uri;
    const char* path;
  };
  // An empty path means the address names no usable local file: another host, another scheme or an
  // encoded NUL. %E3%81%82 is the UTF-8 form of あ, and a percent sign without two hex digits stays
  // as it is.
  const Row rows[] = {
      {"file:///home/a/page.html", "/home/a/page.html"},
      {"file:///tmp/a%20b%E3%81%82.htm", "/tmp/a bあ.htm"},
      {"file://localhost/srv/x.css", "/srv/x.css"},
      {"file://otherhost/srv/x.css", ""},
      {"http://example.test/a.html", ""},
      {"file:///bad%00name", ""},
      {"file:///50%", "/50%"},
  };
  for (const Row& row : rows) EXPECT_EQ(LocalPathOfUri(row.uri), row.path) << row.uri;

  // The web address is no file, so it is missing from the file list but stays in the text; the
  // comment line is in neither.
  const ForeignDragData files = DragDataFromDesktopTypes(
      {{"text/uri-list", "# a comment\r\nfile:///tmp/one.html\r\nhttp://example.test/\r\nfile:///tmp/two%20.html\r\n"}});
  EXPECT_EQ(Files(files), (std::vector<std::u16string>{u"/tmp/one.html", u"/tmp/two .html"}));
  EXPECT_EQ(Text(files), u"file:///tmp/one.html\r\nhttp://example.test/\r\nfile:///tmp/two%20.html")
      << "the addresses stand for text when no text is offered";
}

TEST(DesktopDragData, TextAndHtmlKeepTheirCharacters) {
  // With several sources of text on offer, UTF8_STRING wins over text/plain and over the address
  // list.
  const ForeignDragData data = DragDataFromDesktopTypes(
      {{"UTF8_STRING", "日本語 text"}, {"text/plain", "ignored"}, {"text/uri-list", "file:///x"}, {"text/html", "<b>太字</b>"}});
  EXPECT_EQ(Text(data), u"日本語 text");
  // The clipboard form wraps the markup, so the fragment is taken out again before it is compared.
  const std::string* html = Find(data, RegisterClipboardFormatW(u"HTML Format"));
  ASSERT_NE(html, nullptr);
  EXPECT_EQ(FragmentFromClipboardHtml(html->c_str()), "<b>太字</b>");

  // HTML sent as UTF-16 with a byte-order mark.
  const std::u16string wide = u"<i>斜体</i>";
  // FF FE marks little-endian UTF-16. The code units are appended in the machine's own order, so
  // the two agree on a little-endian machine.
  std::string bytes = "\xFF\xFE";
  bytes.append(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
  const ForeignDragData utf16 = DragDataFromDesktopTypes({{"text/html", bytes}});
  html = Find(utf16, RegisterClipboardFormatW(u"HTML Format"));
  ASSERT_NE(html, nullptr);
  EXPECT_EQ(FragmentFromClipboardHtml(html->c_str()), "<i>斜体</i>");
  // HTML alone does not produce a text format.
  EXPECT_EQ(Find(utf16, CF_UNICODETEXT), nullptr);
  EXPECT_TRUE(DragDataFromDesktopTypes({}).formats.empty());
}

}  // namespace
