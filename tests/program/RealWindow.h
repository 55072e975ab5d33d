#pragma once
// The editor in its real X11 window, typed into as a person types: an X server of the test's
// own (Xvfb on a display number from :168 on), the desktop's Japanese input method on it
// (uim-xim with Anthy, in the Japanese locale compiled into a folder of the test's own), and
// the editor started in this process on that display as the program starts, its messages
// handled on the test's thread. Keys and clicks go through the X server (XTest), so they take
// the path a person's do: the X window, the input method, the window system, the views'
// pre-translation.
//
// Threads: the session and the editor belong to the test's thread; the input method and the
// X server are processes of their own, stopped by their ids when the tests end.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "app/StartUpProgram.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"
#include "tests/platform/display/XvfbSession.h"

class CMainFrame;
class CDesignView;
class CRichSView;
class CQuorvaneApp;

// The X server, the input method and the process's environment for them; made once.
class RealDesktop {
 public:
  // The one desktop of the process, started on first use; null (with the reason) when no X
  // server can run here.
  static RealDesktop* Get(std::string* reason);
  ~RealDesktop();
  const std::string& DisplayName() const { return m_xvfb.Name(); }
  // Why the input method is not there (empty when it is).
  const std::string& InputMethodProblem() const { return m_imProblem; }

 private:
  RealDesktop() = default;
  bool Start(std::string* reason);
  bool StartInputMethod();

  XvfbSession m_xvfb;
  pid_t m_inputMethod = -1;
  std::string m_imProblem;
  std::string m_folder;  // the locale and the input method's home
};

// How an editor starts: by default on the built-in settings, as a first run does; `usedBefore`
// reads the settings the registry holds, as every later run does (the splash shows then).
struct RealStart {
  bool usedBefore = false;
};

// One editor on the desktop, on a page of its own.
class RealEditor {
 public:
  RealEditor();
  ~RealEditor();
  // Writes `html` to a page in a folder of its own and opens it as the program does; false
  // with the reason when the editor did not show it.
  bool Start(const std::string& html, std::string* reason, const RealStart& how = {});
  void Close();

  // Handles the editor's messages for `ms` of real time, or until `done` holds. A wait for
  // what the editor or the input method does in answer to a key or a click ends as soon as it
  // shows, so it may wait long: a machine busy with other tests may take many seconds to show
  // what an idle one shows at once.
  static constexpr int kPatienceMs = 90000;
  void Pump(int ms);
  bool PumpUntil(const std::function<bool()>& done, int ms = kPatienceMs);

  CMainFrame* Frame() const;
  CDesignView* Design() const;
  CRichSView* Source() const;
  // The design page's body text and the source view's text.
  CString DesignText() const;
  CString SourceText() const;
  // The screen point of a character boundary: `offset` characters into the text of the element
  // with the id, on the line's middle; and of a character offset of the source view.
  POINT DesignPoint(const char16_t* id, int offset) const;
  POINT SourcePoint(int offset) const;
  // The design selection's active end on the screen: the baseline's left end.
  POINT DesignCaretPoint() const;

  // Keys and clicks through the X server.
  void Click(POINT screen);
  // A click that puts the source view's caret at a character offset; false when it did not
  // land there (the view scrolled under the pointer meanwhile, as the views' updates may).
  bool ClickSource(int offset);
  void Type(const std::string& letters);
  // A key by its X keysym, with Control and Shift held as asked.
  void Key(unsigned long keysym, bool control = false, bool shift = false);

  std::string PagePath() const { return m_page; }

 private:
  CProgramServices m_services;  // what Start's start-up registered
  std::unique_ptr<CQuorvaneApp> m_app;
  std::unique_ptr<XTestDriver> m_driver;
  std::string m_page;
};

// The mapped top-level X window with this WM_CLASS name (0 when none), and its place.
unsigned long FindXWindowOfClass(const std::string& displayName, const std::string& name, RECT* place);
// Folder for the pictures the tests leave for a person to look at.
std::string PictureFolder();
// A picture of the whole screen, as `name`.png in that folder.
void SaveScreen(const std::string& displayName, const std::string& name);
