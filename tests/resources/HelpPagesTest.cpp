// The help pages that ship beside the program (resources/help, copied to QV_Help/) and the
// button pictures the bars, the quick-style panel and the help pages show: every link and
// picture of the help resolves inside it, every page is reached from the first one, every
// item of the main menu is explained somewhere, and every button has a picture of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/Resource.h"
#include "resources/Resources.h"
#include "tests/support/TestRegex.h"

namespace fs = std::filesystem;

namespace {

const fs::path kHelp = fs::path(QV_FIXTURES) / ".." / ".." / "resources" / "help";

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The links of a page or style sheet: href and src attributes and url() references.
std::vector<std::string> Links(const std::string& text) {
  // A link is in the first group when it is an attribute's, in the second when it is a url()'s.
  std::vector<std::string> found;
  for (const auto& link : testregex::FindAll(text, R"re((?:href|src)\s*=\s*"([^"]*)"|url\(\s*"?([^")]*)"?\s*\))re"))
    found.push_back(!link[1].empty() ? link[1] : link[2]);
  return found;
}

bool HasAnchor(const std::string& page, const std::string& name) {
  return page.find("id=\"" + name + "\"") != std::string::npos ||
         page.find("name=\"" + name + "\"") != std::string::npos;
}

std::vector<fs::path> HelpFiles(const char* extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kHelp))
    if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
  return files;
}

// The text a menu item shows, without its shortcut column, its access key and a trailing "...".
std::u16string Label(std::u16string text) {
  text = text.substr(0, text.find(u'\t'));
  static const std::u16string accessPrefix = u"(&";
  if (size_t open = text.find(accessPrefix); open != std::u16string::npos) text.erase(open, 4);
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, u"...") == 0) text.resize(text.size() - 3);
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

std::u16string MenuString(HMENU menu, int position) {
  char16_t buffer[256] = {};
  GetMenuStringW(menu, static_cast<UINT>(position), buffer, 256, MF_BYPOSITION);
  return buffer;
}

// Every label of the menu and its sub-menus; `skipItemsOf` names a sub-menu whose own items
// are left out (its title is kept).
void CollectLabels(HMENU menu, std::vector<std::u16string>& labels, const std::u16string& skipItemsOf) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const std::u16string text = MenuString(menu, i);
    if (text.empty()) continue;  // a separator
    labels.push_back(Label(text));
    if (HMENU sub = GetSubMenu(menu, i); sub && Label(text) != skipItemsOf) CollectLabels(sub, labels, skipItemsOf);
  }
}

// The pixels of a registered bitmap, top row first, as 0xRRGGBB.
std::vector<std::uint32_t> BitmapPixels(UINT id, int* width, int* height) {
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bitmap) return {};
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  *width = info.bmWidth;
  *height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  BITMAPINFO header{};
  header.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), *width, -*height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint32_t> pixels(static_cast<size_t>(*width) * static_cast<size_t>(*height));
  GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(*height), pixels.data(), &header, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// Width and height from a PNG file's header.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& bytes) {
  auto word = [&](size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) << 24 |
                                      static_cast<unsigned char>(bytes[at + 1]) << 16 |
                                      static_cast<unsigned char>(bytes[at + 2]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 3]));
  };
  return bytes.size() >= 24 ? std::make_pair(word(16), word(20)) : std::make_pair(0u, 0u);
}

class HelpPages : public ::testing::Test {
 protected:
  void SetUp() override { RegisterResources(); }
  void TearDown() override { AfxClearResources(); }
};

TEST_F(HelpPages, EveryLinkAndPictureResolvesInsideTheHelp) {
  ASSERT_TRUE(fs::exists(kHelp / "index.html"));
  std::vector<fs::path> files = HelpFiles(".html");
  const std::vector<fs::path> sheets = HelpFiles(".css");
  files.insert(files.end(), sheets.begin(), sheets.end());
  int checked = 0;
  for (const fs::path& file : files) {
    const std::string text = ReadFile(file);
    for (const std::string& link : Links(text)) {
      SCOPED_TRACE(file.filename().string() + " -> " + link);
      // The help is read from disk without a network: nothing outside the folder.
      EXPECT_EQ(link.find("://"), std::string::npos);
      ASSERT_FALSE(link.empty());
      EXPECT_NE(link[0], '/');
      const size_t hash = link.find('#');
      const std::string target = link.substr(0, hash);
      const fs::path resolved = target.empty() ? file : fs::weakly_canonical(file.parent_path() / target);
      const std::string root = fs::weakly_canonical(kHelp).string() + "/";
      EXPECT_EQ(resolved.string().rfind(root, 0), 0u) << "outside the help folder";
      ASSERT_TRUE(fs::is_regular_file(resolved));
      if (hash != std::string::npos) {
        EXPECT_TRUE(HasAnchor(ReadFile(resolved), link.substr(hash + 1)));
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
}

TEST_F(HelpPages, EveryPageIsReachedFromTheFirstPage) {
  std::set<std::string> reached{"index.html"};
  std::queue<std::string> next;
  next.push("index.html");
  while (!next.empty()) {
    const std::string page = next.front();
    next.pop();
    for (const std::string& link : Links(ReadFile(kHelp / page))) {
      const std::string target = link.substr(0, link.find('#'));
      if (target.size() > 5 && target.compare(target.size() - 5, 5, ".html") == 0 && reached.insert(target).second)
        next.push(target);
    }
  }
  for (const fs::path& page : HelpFiles(".html")) EXPECT_TRUE(reached.count(page.filename().string())) << page;
}

TEST_F(HelpPages, EveryItemOfTheMainMenuIsExplained) {
  std::u16string help;
  for (const fs::path& page : HelpFiles(".html")) help += Utf8ToUtf16(ReadFile(page));
  HMENU menu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
  ASSERT_NE(menu, nullptr);
  // The Insert menu's items name the tags and templates they insert; its page explains them
  // as a whole.
  std::vector<std::u16string> labels;
  CollectLabels(menu, labels, u"挿入");
  DestroyMenu(menu);
  ASSERT_GT(labels.size(), 50u);
  for (const std::u16string& label : labels) EXPECT_NE(help.find(label), std::u16string::npos) << Utf16ToUtf8(label);
  // The Help menu's two commands: the help itself opens its first page.
  EXPECT_NE(help.find(u"バージョン情報 Quorvane"), std::u16string::npos);
  EXPECT_TRUE(fs::exists(kHelp / "index.html"));
}

TEST_F(HelpPages, EveryButtonHasAPictureOfItsOwnAndTheHelpShowsTheSameStrips) {
  // The buttons of tool-bar resource 209: version, width, height, count, then the commands.
  HRSRC found = FindResourceW(AfxGetResourceHandle(), MAKEINTRESOURCEW(209), RT_TOOLBAR);
  ASSERT_NE(found, nullptr);
  const auto* words = static_cast<const WORD*>(LockResource(LoadResource(AfxGetResourceHandle(), found)));
  int buttons = 0;
  for (WORD i = 0; i < words[3]; ++i) buttons += words[4 + i] != 0 ? 1 : 0;

  struct Strip {
    UINT id;
    int pictures;
    std::set<int> clear;  // slots that carry no button
    const char* helpCopy;
    int extraInHelp;      // the preview button's other pictures, after the strip's own
  } strips[] = {
      {209, buttons, {}, "toolbar.png", 2},
      {269, 36, {3, 4}, "quickstyle.png", 0},
  };
  // Clear pixels are the buttons' face, which the bars see through as they see through their
  // classic grey; menus and button panels draw the pictures without a mask, on that face.
  constexpr std::uint32_t kFace = 0xF0F0F0, kClassicGrey = 0xC0C0C0;
  for (const Strip& s : strips) {
    SCOPED_TRACE(s.id);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = BitmapPixels(s.id, &width, &height);
    ASSERT_EQ(width, 16 * s.pictures);
    ASSERT_EQ(height, 15);
    std::map<std::vector<std::uint32_t>, int> seen;
    for (int n = 0; n < s.pictures; ++n) {
      std::vector<std::uint32_t> picture;
      int drawn = 0;
      for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x) {
          const std::uint32_t p = pixels[static_cast<size_t>(y * width + n * 16 + x)];
          picture.push_back(p);
          EXPECT_NE(p, kClassicGrey) << "picture " << n << " would be seen through at " << x << "," << y;
          drawn += p != kFace ? 1 : 0;
        }
      if (s.clear.count(n)) {
        EXPECT_EQ(drawn, 0) << "slot " << n;
        continue;
      }
      // A picture worth the name, and no two buttons of a strip alike.
      EXPECT_GT(drawn, 20) << "picture " << n;
      auto [it, fresh] = seen.emplace(picture, n);
      EXPECT_TRUE(fresh) << "picture " << n << " is the same as picture " << it->second;
    }
    const auto [helpWidth, helpHeight] = PngSize(ReadFile(kHelp / "images" / s.helpCopy));
    EXPECT_EQ(helpWidth, static_cast<std::uint32_t>(16 * (s.pictures + s.extraInHelp)));
    EXPECT_EQ(helpHeight, 15u);
  }
}

}  // namespace
