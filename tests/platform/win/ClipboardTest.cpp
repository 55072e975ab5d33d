#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/ServiceSlot.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/ShellDrop.h"

namespace {

HGLOBAL Block(const void* bytes, size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(memory), bytes, size);
  GlobalUnlock(memory);
  return memory;
}

TEST(GlobalMemory, LocksCountAndStaleHandlesAreRefused) {
  HGLOBAL memory = GlobalAlloc(GHND, 5);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(GlobalSize(memory), 5u);
  auto* bytes = static_cast<BYTE*>(GlobalLock(memory));
  EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 5), std::vector<BYTE>(5, 0));
  EXPECT_EQ(GlobalLock(memory), bytes);
  EXPECT_TRUE(GlobalUnlock(memory));    // one lock left
  // Growing a locked block would move it under its holder.
  EXPECT_EQ(GlobalReAlloc(memory, 4096, GMEM_MOVEABLE), nullptr);
  EXPECT_FALSE(GlobalUnlock(memory));   // none left
  ASSERT_EQ(GlobalReAlloc(memory, 4096, GMEM_MOVEABLE), memory);
  EXPECT_EQ(GlobalSize(memory), 4096u);
  EXPECT_EQ(GlobalFree(memory), nullptr);
  EXPECT_EQ(GlobalFree(memory), memory);
  EXPECT_EQ(GlobalLock(memory), nullptr);
  EXPECT_EQ(GlobalSize(memory), 0u);
}

TEST(Clipboard, RegisteredFormatsAreOneNumberPerNameWhateverItsCase) {
  const UINT html = RegisterClipboardFormatW(u"HTML Format");
  EXPECT_GE(html, QV_FIRST_REGISTERED_FORMAT);
  EXPECT_EQ(RegisterClipboardFormatW(u"html format"), html);
  const UINT other = RegisterClipboardFormatW(u"Performed DropEffect");
  EXPECT_NE(other, html);
  EXPECT_EQ(RegisterClipboardFormatW(u""), 0u);
  WCHAR name[8];
  EXPECT_EQ(GetClipboardFormatNameW(html, name, 8), 7);  // cut to fit, terminated
  EXPECT_EQ(std::u16string(name), u"HTML Fo");
  EXPECT_EQ(GetClipboardFormatNameW(CF_UNICODETEXT, name, 8), 0);
}

// Data goes on only between open and close, after this opener emptied it; the clipboard then
// owns the blocks, and a second set of a format frees the first.
TEST(Clipboard, SetNeedsOpenAndEmptyAndTheClipboardOwnsWhatIsSet) {
  HGLOBAL text = Block(u"abc", 8);
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, text), nullptr);  // not open
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, text), nullptr);  // not emptied
  ASSERT_TRUE(EmptyClipboard());
  const DWORD before = GetClipboardSequenceNumber();
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, text), text);
  HGLOBAL replacement = Block(u"xyz", 8);
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, replacement), replacement);
  EXPECT_EQ(GlobalSize(text), 0u);  // the replaced block was freed
  EXPECT_EQ(SetClipboardData(CF_TEXT, Block("t", 2)) != nullptr, true);
  EXPECT_GT(GetClipboardSequenceNumber(), before);
  EXPECT_EQ(CountClipboardFormats(), 2);
  EXPECT_EQ(EnumClipboardFormats(0), CF_UNICODETEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_UNICODETEXT), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0u);
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), replacement);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);  // closed
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(GlobalSize(replacement), 0u);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

TEST(Clipboard, AnotherThreadCannotOpenItWhileItIsOpen) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(OpenClipboard(nullptr));  // the same thread may open it again
  EXPECT_FALSE(std::async(std::launch::async, [] { return OpenClipboard(nullptr); }).get());
  ASSERT_TRUE(CloseClipboard());
  EXPECT_TRUE(std::async(std::launch::async, [] {
                return OpenClipboard(nullptr) && CloseClipboard();
              }).get());
}

// A file list block: the header, claiming the names are at `offset`, then the names.
HGLOBAL DropBlock(const std::string& names, BOOL wide, DWORD offset = sizeof(DROPFILES), POINT pt = {7, 9}) {
  std::string bytes(sizeof(DROPFILES), '\0');
  DROPFILES header{offset, pt, FALSE, wide};
  std::memcpy(bytes.data(), &header, sizeof header);
  bytes += names;
  return Block(bytes.data(), bytes.size());
}

std::string Wide(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

TEST(ShellDrop, FileListsAreReadWideOrNarrowAndMalformedOnesGiveNothing) {
  const struct {
    const char* name;
    HGLOBAL block;
    UINT count;
    std::u16string second;
  } cases[] = {
      {"wide", DropBlock(Wide(std::u16string(u"/a/one.htm\0/b/二.css\0\0", 21)), TRUE), 2, u"/b/二.css"},
      {"narrow UTF-8", DropBlock(std::string("/x\0/y/\xe4\xba\x8c\0\0", 11), FALSE), 2, u"/y/二"},
      {"empty list", DropBlock(std::string("\0\0", 2), TRUE), 0, u""},
      {"no final zero", DropBlock(Wide(u"/a/one.htm"), TRUE), 0, u""},
      {"offset past the end", DropBlock(Wide(std::u16string(u"/a\0\0", 4)), TRUE, 4096), 0, u""},
      {"offset inside the header", DropBlock(Wide(std::u16string(u"/a\0\0", 4)), TRUE, 4), 0, u""},
  };
  for (const auto& c : cases) {
    HDROP drop = reinterpret_cast<HDROP>(c.block);
    EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), c.count) << c.name;
    if (c.count >= 2) {
      EXPECT_EQ(DragQueryFileW(drop, 1, nullptr, 0), c.second.size()) << c.name;
      WCHAR name[260];
      EXPECT_EQ(DragQueryFileW(drop, 1, name, 260), c.second.size()) << c.name;
      EXPECT_EQ(std::u16string(name), c.second) << c.name;
      WCHAR shortName[3];
      EXPECT_EQ(DragQueryFileW(drop, 1, shortName, 3), 2u) << c.name;  // cut, terminated
      EXPECT_EQ(std::u16string(shortName), c.second.substr(0, 2)) << c.name;
      EXPECT_EQ(DragQueryFileW(drop, c.count, name, 260), 0u) << c.name;
      POINT at{};
      EXPECT_TRUE(DragQueryPoint(drop, &at));
      EXPECT_EQ(at.x, 7);
      EXPECT_EQ(at.y, 9);
    }
    DragFinish(drop);
    EXPECT_EQ(GlobalSize(c.block), 0u) << c.name;
  }
}

// Counts what the clipboard tells the display.
class ClipboardWatchingBackend : public IDisplayBackend {
 public:
  SIZE GetScreenSize() override { return SIZE{1024, 768}; }
  void OnTopLevelShown(HWND, bool) override {}
  void OnTopLevelMoved(HWND, const RECT&) override {}
  void OnTopLevelDestroyed(HWND) override {}
  void OnSurfaceDamaged(HWND, const RECT&) override {}
  void OnCursorChanged(HCURSOR) override {}
  void OnCaretChanged(HWND, const RECT&, bool) override {}
  int RunModal(const ModalRequest&) override { return 0; }
  void OnClipboardChanged() override {
    // Told without the clipboard's lock: the display reads the new copy at once.
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
    ++changes;
  }
  int changes = 0;
};

// The display sleeps until told of a copy, so every copy must tell it, once it is whole, and a
// paste (opened only to read) must not wake it.
TEST(Clipboard, EveryCopyTellsTheDisplayOnceAndALookTellsNothing) {
  ClipboardWatchingBackend display;
  ScopedServiceOverride<IDisplayBackend*> installed(g_displayBackend, &display);
  const char16_t text[] = u"copied";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, Block(text, sizeof text));
  EXPECT_EQ(display.changes, 0) << "told before the copy was whole";
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(display.changes, 1);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_NE(GetClipboardData(CF_UNICODETEXT), nullptr);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(display.changes, 1) << "a paste told the display";
  // Emptied only, by another thread: a change too.
  std::thread([] {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }).join();
  EXPECT_EQ(display.changes, 2);
  // A close that fails (nothing open) tells nothing.
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(display.changes, 2);
}

}  // namespace
