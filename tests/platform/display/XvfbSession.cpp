/*
 * Runs a private X server and helper programs as child processes, and lets tests act on that
 * display and look at it. A session forks Xvfb, reads the display number from a pipe and keeps the
 * process id and the name. That name goes to XTestDriver, which opens its own connection, and to
 * RunProgram and StartProgram, which place it in the child's DISPLAY. StopProgram ends a child and
 * reaps it. PumpUntil keeps the program's message loop turning between checks, while Screenshot
 * and DifferingPixels reduce what is on the screen to a number.
 */
#include "XvfbSession.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/win/Message.h"

std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The search ends once `start` passes the length: "/usr/bin:/bin" has 13 characters, so `start`
  // goes 0, 9, 14 and the loop stops after two folders.
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

namespace {

pid_t Spawn(const std::vector<std::string>& args, const std::string& displayName, const std::string& input,
            int* outputFd) {
  int in[2], out[2];
  if (pipe(in) != 0) return -1;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return -1;
  }
  // Looked up before the fork, so a missing program gives -1 without a child and the child has
  // little left to do before execv.
  const std::string program = FindProgram(args[0].c_str());
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // putenv keeps the pointer instead of copying, so this string has to live until execv.
  const std::string display = "DISPLAY=" + displayName;
  pid_t pid = program.empty() ? -1 : fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
    // If the child kept its copy of the write end, it would never see the end of its own standard
    // input.
    close(in[1]);
    close(out[0]);
    putenv(const_cast<char*>(display.c_str()));
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output inherited
    // from the test process, which would otherwise run twice.
    _exit(127);
  }
  close(in[0]);
  // With the parent's copy closed, reading the other end reports end of file once the child side
  // is gone.
  close(out[1]);
  if (pid > 0 && !input.empty() && write(in[1], input.data(), input.size()) < 0) std::perror("input of a test program");
  // Closing the pipe is what tells the child that its input is complete, also when `input` is
  // empty.
  close(in[1]);
  if (pid < 0 || !outputFd) {
    close(out[0]);
  } else {
    *outputFd = out[0];
  }
  return pid;
}

}  // namespace

bool RunProgram(const std::vector<std::string>& args, const std::string& displayName, const std::string& input,
                std::string* output, int timeoutMs) {
  int fd = -1;
  const pid_t pid = Spawn(args, displayName, input, &fd);
  if (pid < 0) return false;
  output->clear();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool open = true;
  while (open && std::chrono::steady_clock::now() < deadline) {
    pollfd wait{fd, POLLIN, 0};
    // Short waits of 50 ms let the loop look at the deadline even when the program prints nothing.
    if (poll(&wait, 1, 50) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0)
      open = false;
    else
      output->append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  if (open) {  // still running at the deadline
    StopProgram(pid);
    return false;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal counts as failure, as does any exit code but 0, including the 127 of a
  // failed execv.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

pid_t StartProgram(const std::vector<std::string>& args, const std::string& displayName, const std::string& input) {
  return Spawn(args, displayName, input, nullptr);
}

void StopProgram(pid_t pid) {
  // kill() takes 0 and negative numbers for whole groups of processes, so the -1 of a session that
  // never started must not reach it.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  // 50 rounds of 20 ms give the program about a second to end by itself before it is killed.
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  // SIGKILL cannot be caught, so a wait without limit is acceptable here; it also removes the
  // zombie.
  waitpid(pid, nullptr, 0);
}

bool XvfbSession::Start(int width, int height, std::string* reason, int firstDisplay) {
  const std::string program = FindProgram("Xvfb");
  if (program.empty()) {
    *reason = "Xvfb is not installed";
    return false;
  }
  if (firstDisplay >= 0) {
    // A number whose lock file exists is someone else's; a server that finds its number taken
    // meanwhile exits, and the next number is tried.
    for (int number = firstDisplay; number < firstDisplay + 32; ++number) {
      const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
      if (access(lock.c_str(), F_OK) == 0) continue;
      // Any failure leads to the next number: with `firstDisplay` 90 the candidates are :90 to
      // :121.
      if (StartOn(program, width, height, ":" + std::to_string(number), reason)) return true;
    }
    *reason = "no free display number from :" + std::to_string(firstDisplay);
    return false;
  }
  return StartOn(program, width, height, "", reason);
}

bool XvfbSession::StartOn(const std::string& program, int width, int height, const std::string& display,
                          std::string* reason) {
  int ready[2];
  if (pipe(ready) != 0) {
    *reason = "no pipe";
    return false;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // pipe() leaves close-on-exec off, so the descriptor keeps this number in the server after
  // execl.
  const std::string fd = std::to_string(ready[1]);
  m_pid = fork();
  if (m_pid == 0) {
    // The server never outlives the test.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(ready[0]);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    // -displayfd: the server takes a free display number and writes it here once it listens.
    if (display.empty())
      execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
            "-noreset", static_cast<char*>(nullptr));
    else
      execl(program.c_str(), "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
            "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // If the parent kept the write end, a server that exits early would cause no end of file, and
  // the loop below would wait out its full minute.
  close(ready[1]);
  if (m_pid < 0) {
    close(ready[0]);
    *reason = "cannot start Xvfb";
    return false;
  }
  std::string number;
  // The server answers within a second on an idle machine; one busy with other tests may
  // take far longer, and the wait ends as soon as it answers.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd wait{ready[0], POLLIN, 0};
    if (poll(&wait, 1, 100) <= 0) continue;
    char c;
    // Reads byte by byte up to the line end, so "99" and a newline give the name ":99". End of
    // file before that means that the server is gone.
    if (read(ready[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (number.empty()) {
    StopProgram(m_pid);
    // The process has been reaped, so its id may be given to another one; -1 keeps the destructor
    // from signalling it.
    m_pid = -1;
    *reason = "Xvfb did not start";
    return false;
  }
  m_name = ":" + number;
  return true;
}

// Does nothing after KeepUntilExit(), which sets the id to -1.
XvfbSession::~XvfbSession() { StopProgram(m_pid); }

XTestDriver::XTestDriver(const std::string& displayName) {
  m_display = XOpenDisplay(displayName.c_str());
  int event, error, major, minor;
  // A server without XTest is treated like a failed connection, so Ok() answers for both.
  if (m_display && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
    XCloseDisplay(m_display);
    m_display = nullptr;
  }
}

XTestDriver::~XTestDriver() {
  if (m_display) XCloseDisplay(m_display);
}

void XTestDriver::MoveTo(int x, int y) {
  XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
  // Returns only when the server has processed the motion, so a click that follows lands at the
  // new place.
  XSync(m_display, False);
}

void XTestDriver::Click(int button) {
  XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), True, CurrentTime);
  XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), False, CurrentTime);
  XSync(m_display, False);
}

void XTestDriver::Press(unsigned long keysym) {
  const KeyCode code = XKeysymToKeycode(m_display, keysym);
  XTestFakeKeyEvent(m_display, code, True, CurrentTime);
  XTestFakeKeyEvent(m_display, code, False, CurrentTime);
  XSync(m_display, False);
}

unsigned long XTestDriver::FindWindow(const std::string& title) {
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  unsigned long found = 0;
  // Looks only at direct children of the root; a window that a window manager has put inside a
  // frame is not found.
  if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) return 0;
  const Atom name = XInternAtom(m_display, "_NET_WM_NAME", False), utf8 = XInternAtom(m_display, "UTF8_STRING", False);
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so up to 4096 bytes of the title are read; a longer one is
    // cut and does not match.
    if (XGetWindowProperty(m_display, children[i], name, 0, 1024, False, utf8, &type, &format, &items, &after, &data) ==
            Success &&
        data) {
      if (title == std::string(reinterpret_cast<char*>(data), items)) found = children[i];
      XFree(data);
    }
  }
  if (children) XFree(children);
  return found;
}

void XTestDriver::Type(const std::string& text) {
  const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
  for (char c : text) {
    char name[2] = {c, 0};
    // The keysym of a letter or digit is named by the character itself, but that of a space is not
    // " ".
    KeySym keysym = c == ' ' ? XK_space : XStringToKeysym(name);
    KeyCode code = XKeysymToKeycode(m_display, keysym);
    // Characters without a key on the current map are left out silently.
    if (!code) continue;
    // Shift is needed when the symbol is not the key's first one.
    const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != keysym;
    // For 'A' the key's first symbol is 'a', which differs, so Shift is held around the key; for
    // 'a' it is not.
    if (shifted) XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    if (shifted) XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
    XSync(m_display, False);
  }
}

cairo_surface_t* XTestDriver::Screenshot() {
  const int screen = DefaultScreen(m_display);
  const int width = DisplayWidth(m_display, screen), height = DisplayHeight(m_display, screen);
  XImage* image = XGetImage(m_display, RootWindow(m_display, screen), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // Without an image the caller still gets a picture of the right size, all zero as cairo creates
  // it.
  if (!image) return picture;
  unsigned char* data = cairo_image_surface_get_data(picture);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(picture))[x] =
          static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);  // Xvfb's 24-bit visual is 0xRRGGBB
  // The pixels were written behind cairo's back, so it has to be told before it uses the surface
  // again.
  cairo_surface_mark_dirty(picture);
  XDestroyImage(image);
  return picture;
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    MSG msg;
    // A window asked to paint for ever must end as a failure, not hang the test.
    for (int n = 0; n < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // Asked once per round after the messages are handled, so `done` may do work of its own. One
    // that never holds makes this a plain delay with messages handled.
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int DifferingPixels(cairo_surface_t* screen, cairo_surface_t* window, POINT place) {
  cairo_surface_flush(screen);
  cairo_surface_flush(window);
  const int width = cairo_image_surface_get_width(window), height = cairo_image_surface_get_height(window);
  const int screenW = cairo_image_surface_get_width(screen), screenH = cairo_image_surface_get_height(screen);
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A window 80 wide at x 600 on a screen 640 wide has 40 columns beyond the edge, and each
      // pixel in them counts as different.
      if (place.x + x >= screenW || place.y + y >= screenH) {
        ++differing;
        continue;
      }
      const auto* from = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(window) +
                                                                y * cairo_image_surface_get_stride(window));
      const auto* on = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(screen) +
                                                              (place.y + y) * cairo_image_surface_get_stride(screen));
      // The top byte is unused in RGB24 and alpha in ARGB32, so only the colour bits are compared.
      if ((from[x] & 0xFFFFFF) != (on[place.x + x] & 0xFFFFFF)) ++differing;
    }
  return differing;
}
