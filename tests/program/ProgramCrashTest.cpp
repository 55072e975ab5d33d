// The editor program started as a person starts it, on an X server of the test's own: a page
// opened, a line typed into its design view without a pause, the program ended by a signal
// as soon as the view shows the line, and started again: it offers the page back with every
// character typed. Skipped only where no X server can run.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/display/XvfbSession.h"

// Last: Xlib's macros would rename the window system's own names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The page's background, which tells the design view apart on the screen.
constexpr unsigned long kPageColour = 0x00FF80;
constexpr char kTyped[] = "qwxzkeptafterthecrash";

struct Area {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};

bool PollFor(const std::function<bool()>& done, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

class ProgramCrash : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    std::string reason;
    if (!m_xvfb.Start(1280, 960, &reason)) GTEST_SKIP() << "no X server can run here: " << reason;
    m_x = XOpenDisplay(m_xvfb.Name().c_str());
    ASSERT_NE(m_x, nullptr);
    // A window asked about may go meanwhile (a message box closed): that is no failure.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    m_home = fs::temp_directory_path() / ("qv-program-crash-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(GetParam()));
    fs::remove_all(m_home);
    fs::create_directories(m_home / "pages");
    m_page = m_home / "pages" / "page.html";
    std::ofstream(m_page) << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title></head>\n"
                             "<body style=\"background:#00ff80;font-size:32px\"><p>abc</p></body></html>\n";
  }
  void TearDown() override {
    End(SIGKILL);
    if (m_x) XCloseDisplay(m_x);
    if (!m_home.empty()) fs::remove_all(m_home);
  }

  // The program started with these arguments, in the test's home and on its X server.
  void Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      for (const char* own : {"DISPLAY=", "HOME=", "XDG_", "QUORVANE_DISPLAY="})
        if (entry.rfind(own, 0) == 0) goto skipped;
      environment.push_back(entry);
    skipped:;
    }
    environment.push_back("DISPLAY=" + m_xvfb.Name());
    environment.push_back("HOME=" + m_home.string());
    environment.push_back("XDG_CONFIG_HOME=" + (m_home / "c").string());
    environment.push_back("XDG_DATA_HOME=" + (m_home / "d").string());
    environment.push_back("XDG_CACHE_HOME=" + (m_home / "ca").string());
    std::vector<std::string> args{QV_PROGRAM};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : environment) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&m_pid, QV_PROGRAM, nullptr, nullptr, argv.data(), envp.data()), 0);
  }
  void End(int signal) {
    if (m_pid <= 0) return;
    ::kill(m_pid, signal);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
  }

  // The pixels of an area of the screen, 0xRRGGBB, row by row.
  std::vector<unsigned long> Screen(const Area& area) {
    std::vector<unsigned long> pixels;
    const int w = area.right - area.left, h = area.bottom - area.top;
    XImage* image = XGetImage(m_x, DefaultRootWindow(m_x), area.left, area.top, w, h, AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = XGetPixel(image, x, y) & 0xFFFFFF;
    XDestroyImage(image);
    return pixels;
  }
  Area WholeScreen() {
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_x, DefaultRootWindow(m_x), &attributes);
    return {0, 0, attributes.width, attributes.height};
  }
  // Where the page's background shows: the design view.
  Area PageArea() {
    const Area screen = WholeScreen();
    const int w = screen.right;
    const std::vector<unsigned long> pixels = Screen(screen);
    Area area{screen.right, screen.bottom, 0, 0};
    for (size_t i = 0; i < pixels.size(); ++i)
      if (pixels[i] == kPageColour) {
        const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        area.left = std::min(area.left, x), area.top = std::min(area.top, y);
        area.right = std::max(area.right, x + 1), area.bottom = std::max(area.bottom, y + 1);
      }
    return area;
  }
  // The rightmost pixel of the page's text (and caret) in the area; -1 when none shows.
  int TextEnd(const Area& area) {
    const int w = area.right - area.left;
    const std::vector<unsigned long> pixels = Screen(area);
    int end = -1;
    for (size_t i = 0; i < pixels.size(); ++i)
      if (pixels[i] != kPageColour) end = std::max(end, area.left + static_cast<int>(i % w));
    return end;
  }
  void Key(KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(m_x, symbol);
    XTestFakeKeyEvent(m_x, code, True, CurrentTime);
    XTestFakeKeyEvent(m_x, code, False, CurrentTime);
  }
  void Click(int x, int y) {
    XTestFakeMotionEvent(m_x, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(m_x, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_x, 1, False, CurrentTime);
    XSync(m_x, False);
  }
  // The titles of the windows on the screen.
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_x, DefaultRootWindow(m_x), &root, &parent, &children, &count)) return titles;
    for (unsigned i = 0; i < count; ++i) {
      XTextProperty property{};
      if (XGetWMName(m_x, children[i], &property) && property.value) {
        titles.emplace_back(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
      }
    }
    if (children) XFree(children);
    return titles;
  }
  bool TitleShows(const std::string& part) {
    for (const std::string& title : Titles())
      if (title.find(part) != std::string::npos) return true;
    return false;
  }

  XvfbSession m_xvfb;
  Display* m_x = nullptr;
  fs::path m_home, m_page;
  pid_t m_pid = -1;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

TEST_P(ProgramCrash, EveryCharacterTypedInTheDesignViewIsOfferedBackAtTheNextStart) {
  Start({m_page.string()});
  Area page;
  ASSERT_TRUE(PollFor([&] { page = PageArea(); return !page.empty() && TextEnd(page) >= 0; }, 120))
      << "the design view did not show the page";
  // The caret at the end of the page, where a click below the text puts it.
  const Area line = page;
  const int textEnd = TextEnd(page);
  Click(page.left + 300, page.top + (page.bottom - page.top) / 2);
  for (const char* c = kTyped; *c; ++c) Key(XStringToKeysym(std::string(1, *c).c_str()));
  XSync(m_x, False);
  // Ended as soon as the view shows every character (its text no longer grows), well before
  // the source view would take the design view's text in.
  int shown = textEnd, still = 0;
  ASSERT_TRUE(PollFor([&] {
    const int now = TextEnd(line);
    still = now <= shown + 2 ? still + 1 : 0;  // the caret's blinking aside
    shown = std::max(shown, now);
    return still >= 2 && shown > textEnd + 200;
  }, 60)) << "the design view did not show what was typed";
  End(GetParam());
  EXPECT_EQ(ReadAll(m_page).find(kTyped), std::string::npos) << "the page itself was not saved";

  // Started again as a person starts it: told, offered the text back, and Yes (the default)
  // opens it.
  Start({});
  const fs::path backup = m_home / "ca" / "Quorvane" / "ForBackup" / "TimedBackup" / "page(back1).html";
  ASSERT_TRUE(PollFor([&] { return fs::exists(backup); }, 120)) << "no backup was written";
  const std::string recovered = ReadAll(backup);
  EXPECT_NE(recovered.find("abc"), std::string::npos) << recovered;
  EXPECT_NE(recovered.find(kTyped), std::string::npos) << recovered;
  int polls = 0;
  ASSERT_TRUE(PollFor([&] {
    if (++polls % 20 == 0) {
      Key(XK_Return);
      XSync(m_x, False);
    }
    return TitleShows("page(back1).html");
  }, 60)) << "the text was not offered back";
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramCrash, ::testing::Values(SIGKILL, SIGSEGV, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGKILL ? "Kill" : info.param == SIGSEGV ? "Fault" : "Terminate");
                         });
