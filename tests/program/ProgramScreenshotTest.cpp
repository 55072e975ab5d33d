// The program's picture of its window (--screenshot) on a page of large pictures, which the
// design view decodes on workers and shows as empty placeholders meanwhile: the picture
// written shows them drawn, whether an <img> or a background draws them. Skipped only where
// no X server can run.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/wic/WicImage.h"
#include "tests/platform/display/XvfbSession.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A w x h picture of one colour (0xRRGGBB) as a 24-bit BMP file, rows bottom up.
void WriteBmp(const fs::path& path, int w, int h, uint32_t colour) {
  const int row = (w * 3 + 3) & ~3;
  const uint32_t pixels = static_cast<uint32_t>(row) * h;
  std::string bytes = "BM";
  auto put32 = [&bytes](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(v >> (8 * i));
  };
  auto put16 = [&bytes](uint16_t v) { bytes += static_cast<char>(v), bytes += static_cast<char>(v >> 8); };
  put32(54 + pixels), put32(0), put32(54);
  put32(40), put32(static_cast<uint32_t>(w)), put32(static_cast<uint32_t>(h)), put16(1), put16(24);
  put32(0), put32(pixels), put32(2835), put32(2835), put32(0), put32(0);
  std::string line(static_cast<size_t>(row), '\0');
  for (int x = 0; x < w; ++x) {
    line[x * 3] = static_cast<char>(colour), line[x * 3 + 1] = static_cast<char>(colour >> 8);
    line[x * 3 + 2] = static_cast<char>(colour >> 16);
  }
  for (int y = 0; y < h; ++y) bytes += line;
  std::ofstream(path, std::ios::binary) << bytes;
}

// How many pixels of the picture have the colour (0xRRGGBB).
long CountColour(const WicImage& picture, uint32_t colour) {
  long count = 0;
  for (uint32_t p : picture.pixels) count += (p & 0xFFFFFF) == colour;
  return count;
}

}  // namespace

TEST(ProgramScreenshot, APictureOfTheWindowShowsTheLargePicturesOfThePageNotTheirPlaceholders) {
  XvfbSession xvfb;
  std::string reason;
  if (!xvfb.Start(1280, 960, &reason)) GTEST_SKIP() << "no X server can run here: " << reason;
  const fs::path home = fs::temp_directory_path() / ("qv-program-screenshot-" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home / "pages");
  // Over 512 x 512 pixels each, so decoded on workers, and large enough that the page is
  // complete well before they are.
  WriteBmp(home / "pages" / "red.bmp", 4000, 3000, 0xFF0000);
  WriteBmp(home / "pages" / "green.bmp", 3000, 3000, 0x00FF00);
  const fs::path page = home / "pages" / "page.html";
  std::ofstream(page) << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title></head>\n"
                         "<body style=\"margin:0;background:#0000ff\"><img src=\"red.bmp\" width=\"240\" height=\"180\">"
                         "<div style=\"width:240px;height:120px;background:url(green.bmp)\"></div></body></html>\n";
  const fs::path picture = home / "window.png";

  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool own = false;
    for (const char* name : {"DISPLAY=", "HOME=", "XDG_", "QUORVANE_DISPLAY="}) own = own || entry.rfind(name, 0) == 0;
    if (!own) environment.push_back(entry);
  }
  environment.push_back("DISPLAY=" + xvfb.Name());
  environment.push_back("HOME=" + home.string());
  environment.push_back("XDG_CONFIG_HOME=" + (home / "c").string());
  environment.push_back("XDG_DATA_HOME=" + (home / "d").string());
  environment.push_back("XDG_CACHE_HOME=" + (home / "ca").string());
  std::vector<std::string> args{QV_PROGRAM, "--screenshot", picture.string(), page.string()};
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  for (std::string& e : environment) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, QV_PROGRAM, nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  WicImage shot;
  ASSERT_TRUE(WicDecodeFile(picture.string(), shot));
  // The picture shows scaled to 240 x 180 and the background tiles 240 x 120: most of each
  // area shows its colour (a placeholder shows the page's blue through it).
  EXPECT_GT(CountColour(shot, 0xFF0000), 240 * 180 * 3 / 4);
  EXPECT_GT(CountColour(shot, 0x00FF00), 240 * 120 * 3 / 4);
  fs::remove_all(home);
}
