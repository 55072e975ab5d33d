#include "RealWindow.h"

#include <fcntl.h>
#include <gnu/libc-version.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/MainFrame.h"
#include "app/StartUpProgram.h"
#include "foundation/QuorvaneApp.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/base/Utf.h"
#include "platform/display/DisplayChoice.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/mfc/CommandLineInfo.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "platform/com/ComBSTR.h"

// Last: Xlib's macros would rename the window system's own names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

constexpr int kFirstDisplay = 168;  // numbers of these tests' own, away from everyone else's
constexpr int kScreenWidth = 1280, kScreenHeight = 900;
// How long a program of the desktop (the input method, the editor's first page) may take to
// be ready on a machine busy with other tests; the waits end as soon as it is.
constexpr auto kPatience = std::chrono::milliseconds(RealEditor::kPatienceMs);

std::string Run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// Starts a program with its output thrown away; its process id, or -1.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // it ends with the tests
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// The session's process-wide desktop; made on the test's thread and kept to the end.
std::unique_ptr<RealDesktop>& TheDesktop() {
  static std::unique_ptr<RealDesktop> desktop;
  return desktop;
}

}  // namespace

RealDesktop* RealDesktop::Get(std::string* reason) {
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::unique_ptr<RealDesktop> desktop(new RealDesktop);
    if (desktop->Start(&failure)) TheDesktop() = std::move(desktop);
  }
  if (!TheDesktop()) *reason = failure;
  return TheDesktop().get();
}

RealDesktop::~RealDesktop() {
  // The editor's display keeps its connection to the end, and Xlib ends a process whose server
  // went away: the server and the input method end with the process instead.
  m_xvfb.KeepUntilExit();
}

bool RealDesktop::Start(std::string* reason) {
  if (!m_xvfb.Start(kScreenWidth, kScreenHeight, reason, kFirstDisplay)) return false;
  const char* temporary = std::getenv("TMPDIR");
  m_folder = std::string(temporary && *temporary ? temporary : "/tmp") + "/realwindow-" + std::to_string(getpid());
  std::filesystem::create_directories(m_folder);
  // Without the input method the tests that need it fail, saying why.
  StartInputMethod();
  // The editor in this process shows on the test's display, through its input method.
  setenv("DISPLAY", DisplayName().c_str(), 1);
  unsetenv("QUORVANE_DISPLAY");
  return true;
}

namespace {

// The Japanese locale compiled once for the build tree, in a folder named after the C library's
// version (a compiled locale is read only by the library that wrote it): compiling it takes
// many seconds on a busy machine, and every test process of every run needs the same one.
// Processes that start together take turns by a lock on the folder; the one that finds it
// missing compiles into a scratch folder and renames that into place whole, so nobody reads
// a half-written locale. Answers the folder to give as LOCPATH, or "" with the reason.
std::string CompiledJapaneseLocale(std::string* problem) {
  const std::string locales = std::string(QV_OUTPUT_DIR) + "/locale-" + gnu_get_libc_version();
  const std::string compiled = locales + "/ja_JP.UTF-8";
  std::filesystem::create_directories(locales);
  const int lock = open((locales + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock >= 0) flock(lock, LOCK_EX);
  if (!std::filesystem::exists(compiled + "/LC_CTYPE")) {
    const std::string scratch = locales + "/scratch-" + std::to_string(getpid());
    Run("localedef -i ja_JP -f UTF-8 '" + scratch + "' 2>&1");
    std::error_code ignored;
    if (std::filesystem::exists(scratch + "/LC_CTYPE")) {
      std::filesystem::remove_all(compiled, ignored);
      std::filesystem::rename(scratch, compiled, ignored);
    }
    std::filesystem::remove_all(scratch, ignored);
  }
  if (lock >= 0) close(lock);  // closing releases the lock
  if (std::filesystem::exists(compiled + "/LC_CTYPE")) return locales;
  *problem = "localedef could not compile ja_JP.UTF-8";
  return {};
}

}  // namespace

bool RealDesktop::StartInputMethod() {
  // A Japanese user's locale: the input method serves only the locales it knows, and a fresh
  // machine has compiled none but C. It is compiled from the system's sources.
  if (!std::filesystem::exists("/usr/share/i18n/locales/ja_JP")) {
    m_imProblem = "the Japanese locale's source is missing (Debian package locales)";
    return false;
  }
  const std::string locales = CompiledJapaneseLocale(&m_imProblem);
  if (locales.empty()) return false;
  setenv("LOCPATH", locales.c_str(), 1);
  setenv("LANG", "ja_JP.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  setenv("XMODIFIERS", "@im=uim", 1);
  if (FindProgram("uim-xim").empty()) {
    m_imProblem = "uim-xim is not installed (Debian packages uim-xim, uim-anthy)";
    return false;
  }
  // The input method's helper programs meet through a socket under the runtime folder: one of
  // this desktop's own, so that desktops of test processes running side by side never share
  // an input method's state.
  const std::string runtime = m_folder + "/run";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("DISPLAY", DisplayName().c_str(), 1);
  m_inputMethod = Spawn({"uim-xim", "--engine=anthy-utf8"});
  // Ready once it owns its server selection; a machine busy with other tests may take long.
  Display* x = XOpenDisplay(DisplayName().c_str());
  bool ready = false;
  if (x) {
    const Atom server = XInternAtom(x, "@server=uim", False);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!ready && std::chrono::steady_clock::now() < deadline) {
      ready = XGetSelectionOwner(x, server) != None;
      if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(x);
  }
  if (!ready) m_imProblem = "uim-xim did not start on " + DisplayName();
  return ready;
}

RealEditor::RealEditor() = default;

RealEditor::~RealEditor() { Close(); }

bool RealEditor::Start(const std::string& html, std::string* reason, const RealStart& how) {
  RealDesktop* desktop = RealDesktop::Get(reason);
  if (!desktop) return false;
  const char* temporary = std::getenv("TMPDIR");
  static int count = 0;
  const std::string folder = std::string(temporary && *temporary ? temporary : "/tmp") + "/realpage-" +
                             std::to_string(getpid()) + "-" + std::to_string(++count);
  std::filesystem::create_directories(folder);
  m_page = folder + "/page.html";
  std::ofstream(m_page) << html;
  // The program's own start-up.
  m_services = StartUpProgram();
  if (!InstallDisplayFromEnvironment(false)) {
    *reason = "the editor could not open " + desktop->DisplayName();
    return false;
  }
  GetSettings().InitDefaults();
  A_settings::SetResetRequested(!how.usedBefore);
  AfxSetCommandLineArgs({Utf8ToUtf16(m_page)});
  m_app = std::make_unique<CQuorvaneApp>();
  if (!m_app->InitInstance() || !m_app->m_pMainWnd) {
    m_app.reset();
    *reason = "the editor did not start";
    return false;
  }
  m_driver = std::make_unique<XTestDriver>(desktop->DisplayName());
  const bool shown = PumpUntil(
      [this] {
        CMainFrame* frame = Frame();
        CDesignView* view = Design();
        return frame && frame->IsFirstPageReady() && view && view->IsBodyComplete() &&
               view->GetLocationURL() != u"about:blank" && frame->GetSyncState() == 0 &&
               DesignText().Find(u"abcdef") >= 0 && SourceText().Find(u"abcdef") >= 0;
      });
  if (!shown) *reason = "the page did not show";
  // Let the windows settle on the screen and take the keyboard.
  Pump(300);
  return shown;
}

void RealEditor::Close() {
  if (!m_app) return;
  // As the program ends after its picture: the frame goes first, asking nothing.
  if (CMainFrame* frame = Frame(); frame && frame->GetSafeHwnd()) frame->DestroyWindow();
  Pump(200);
  m_app->ExitInstance();
  m_app.reset();
  m_driver.reset();
  m_services.Withdraw();
}

void RealEditor::Pump(int ms) {
  PumpUntil([] { return false; }, ms);
}

bool RealEditor::PumpUntil(const std::function<bool()>& done, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  CWinThread* thread = AfxGetThread();
  for (;;) {
    MSG msg;
    // Through the thread's pump, so the views' pre-translation sees every key, as in the program.
    for (int i = 0; i < 10000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i) {
      if (msg.message == WM_QUIT) {
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
        break;
      }
      if (thread)
        thread->PumpMessage();
      else if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
    }
    if (thread) thread->OnIdle(0);
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

CMainFrame* RealEditor::Frame() const { return m_app ? dynamic_cast<CMainFrame*>(m_app->m_pMainWnd) : nullptr; }

CDesignView* RealEditor::Design() const {
  CMainFrame* frame = Frame();
  return frame ? frame->GetDesignView() : nullptr;
}

CRichSView* RealEditor::Source() const {
  CMainFrame* frame = Frame();
  return frame ? frame->GetSourceEdit() : nullptr;
}

CString RealEditor::DesignText() const {
  CDesignView* view = Design();
  CComPtr<IHTMLDocument2> document;
  if (view) view->GetDocument2(&document);
  CComPtr<IHTMLElement> body;
  if (document) document->get_body(&body);
  CComBSTR text;
  if (body) body->get_innerText(&text);
  return CString(text);
}

CString RealEditor::SourceText() const {
  CRichSView* edit = Source();
  return edit && edit->GetSafeHwnd() ? edit->GetRangeText(0, edit->GetTextLength()) : CString();
}

namespace {

HWND PageWindow(CDesignView* view) {
  engine::DocumentView* page = view ? view->GetDocumentView() : nullptr;
  return page ? page->window() : nullptr;
}

// The screen place of a markup pointer: the baseline's left end.
POINT ScreenOf(CDesignView* view, CMarkupPtr& pointer) {
  LONG x = 0, y = 0;
  pointer.GetPixelPos(x, y, nullptr);
  POINT at{x, y};
  ::ClientToScreen(PageWindow(view), &at);
  return at;
}

}  // namespace

POINT RealEditor::DesignPoint(const char16_t* id, int offset) const {
  CDesignView* view = Design();
  CComPtr<IHTMLDocument2> document;
  if (view) view->GetDocument2(&document);
  CComQIPtr<IHTMLDocument3> document3(document.p);
  CComPtr<IHTMLElement> element;
  if (document3) document3->getElementById(CComBSTR(id), &element);
  CComQIPtr<IHTMLDOMNode> node(element.p);
  CComPtr<IHTMLDOMNode> text;
  if (node) node->get_firstChild(&text);
  CMarkupPtr at;
  at.MoveToDomBoundary(text, offset);
  POINT point = ScreenOf(view, at);
  point.y -= 5;  // the line's middle, above the baseline
  return point;
}

POINT RealEditor::DesignCaretPoint() const {
  CDesignView* view = Design();
  CComPtr<IHTMLDocument2> document;
  if (view) view->GetDocument2(&document);
  CMarkupPtr start, end;
  if (!document || start.Create(document) != 0 || end.Create(document) != 0) return POINT{0, 0};
  view->GetSelectionPointers(start, end);
  return ScreenOf(view, start);
}

POINT RealEditor::SourcePoint(int offset) const {
  CRichSView* edit = Source();
  POINTL at{0, 0};
  // The place is brought into view first, as a person scrolls to it before clicking.
  if (edit) {
    // By scrolling alone: a selection made here would be carried into the design view.
    const LONG line = static_cast<LONG>(edit->SendMessage(EM_EXLINEFROMCHAR, 0, offset));
    const LONG first = static_cast<LONG>(edit->SendMessage(EM_GETFIRSTVISIBLELINE, 0, 0));
    edit->SendMessage(EM_LINESCROLL, 0, line - first - 2);
    edit->SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), offset);
  }
  POINT point{at.x + 1, at.y + 6};
  if (edit) ::ClientToScreen(edit->GetSafeHwnd(), &point);
  return point;
}

void RealEditor::Click(POINT screen) {
  m_driver->MoveTo(screen.x, screen.y);
  m_driver->Click(1);
  Pump(150);
}

bool RealEditor::ClickSource(int offset) {
  const auto caretThere = [this, offset] {
    CHARRANGE range{};
    if (CRichSView* edit = Source()) edit->SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range.cpMin == offset && range.cpMax == offset;
  };
  for (int attempt = 0; attempt < 3; ++attempt) {
    SourcePoint(offset);
    Pump(300);  // whatever moves the view now moves it before the point is read
    Click(SourcePoint(offset));
    // A busy machine may hand the click on late; one that landed elsewhere is tried again.
    if (PumpUntil(caretThere, 5000)) return true;
  }
  return false;
}

void RealEditor::Type(const std::string& letters) {
  for (char c : letters) {
    m_driver->Type(std::string(1, c));
    Pump(15);
  }
  Pump(100);
}

void RealEditor::Key(unsigned long keysym, bool control, bool shift) {
  Display* x = m_driver->Connection();
  const KeyCode ctrl = XKeysymToKeycode(x, XK_Control_L), shiftKey = XKeysymToKeycode(x, XK_Shift_L);
  const KeyCode code = XKeysymToKeycode(x, keysym);
  if (control) XTestFakeKeyEvent(x, ctrl, True, CurrentTime);
  if (shift) XTestFakeKeyEvent(x, shiftKey, True, CurrentTime);
  XTestFakeKeyEvent(x, code, True, CurrentTime);
  XTestFakeKeyEvent(x, code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(x, shiftKey, False, CurrentTime);
  if (control) XTestFakeKeyEvent(x, ctrl, False, CurrentTime);
  XSync(x, False);
  Pump(120);
}

unsigned long FindXWindowOfClass(const std::string& displayName, const std::string& name, RECT* place) {
  Display* x = XOpenDisplay(displayName.c_str());
  if (!x) return 0;
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  unsigned long found = 0;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && !found; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(x, children[i], &attributes) || attributes.map_state != IsViewable) continue;
      XClassHint hint{};
      if (!XGetClassHint(x, children[i], &hint)) continue;
      if (hint.res_name && name == hint.res_name && attributes.width > 20) {
        found = children[i];
        if (place) *place = RECT{attributes.x, attributes.y, attributes.x + attributes.width, attributes.y + attributes.height};
      }
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    }
  }
  if (children) XFree(children);
  XCloseDisplay(x);
  return found;
}

std::string PictureFolder() { return QV_OUTPUT_DIR; }

void SaveScreen(const std::string& displayName, const std::string& name) {
  XTestDriver camera(displayName);
  if (!camera.Ok()) return;
  cairo_surface_t* screen = camera.Screenshot();
  cairo_surface_write_to_png(screen, (PictureFolder() + "/" + name + ".png").c_str());
  cairo_surface_destroy(screen);
}
