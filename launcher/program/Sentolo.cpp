// The sentolo program: the setup launcher. It registers its resources, opens the display,
// and makes its one pass (RunSentolo) on this system.
//
// It installs the editor built beside it: the editor's program file is the one this build
// made (QV_EDITOR_PROGRAM), and the install step "subfile" lies in the launcher's folder.
#include <csignal>

#include "launcher/LauncherFolder.h"
#include "launcher/Sentolo.h"
#include "launcher/SentoloResources.h"
#include "launcher/SentoloSystem.h"
#include "platform/display/DisplayChoice.h"
#include "platform/win/WinTypes.h"

#ifndef QV_EDITOR_PROGRAM
#define QV_EDITOR_PROGRAM ""
#endif

// The launcher's entry; its arguments are not used.
int wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  RegisterSentoloResources();
  // Without a display the machine check refuses, and says why on the error output.
  InstallDisplayFromEnvironment(false);
  CSentoloSystem system(QV_EDITOR_PROGRAM, LauncherFolder());
  return RunSentolo(system);
}

int main() {
  // The install step's output is passed on to the launcher's own: an output nobody reads any
  // more must not end the launcher before it has said how the installation went.
  std::signal(SIGPIPE, SIG_IGN);
  return wWinMain(nullptr, nullptr, nullptr, 0);
}
