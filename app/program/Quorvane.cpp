// The quorvane program: the process start-up in its fixed order (the toolkits' services, the
// resources, the display), then the application object's start-up and message loop.
//
// Switches of the program itself, taken out before the application sees the command line:
//   --headless         windows paint into memory and nothing appears on a screen (the same as
//                      QUORVANE_DISPLAY=headless in the environment);
//   --reset-settings   start from the built-in settings, as holding Shift at start does on a
//                      desktop (there is no keyboard to hold down in a headless run).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/QuorvaneApp.h"
#include "app/Settings.h"
#include "document/StartUp.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/CommandLineInfo.h"
#include "resources/Resources.h"

int main(int argc, char** argv) {
  bool headless = false;
  bool resetSettings = false;
  if (const char* display = std::getenv("QUORVANE_DISPLAY"))
    headless = std::strcmp(display, "headless") == 0;
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0)
      headless = true;
    else if (std::strcmp(argv[i], "--reset-settings") == 0)
      resetSettings = true;
    else
      args.push_back(Utf8ToUtf16(argv[i]));
  }

  StartUp();
  RegisterResources();
  if (!headless) {
    std::fprintf(stderr, "quorvane: no display to show windows on; run with --headless\n");
    return 1;
  }
  InstallHeadlessDisplay();

  // Read when the main frame loads the settings.
  A_settings::SetResetRequested(resetSettings);

  CQuorvaneApp app;
  AfxSetCommandLineArgs(std::move(args));
  return AfxWinMain();
}
