// The desktop entry the install step writes: made when the prefix is known, it names the
// installed program and icon by their full paths (quoted, so a prefix with blanks works), and
// DESTDIR stages the file without entering the paths it names.
#include <gtest/gtest.h>

#include <string>

#include "LauncherTestUtil.h"
#include "launcher/ProgramStart.h"
#include "platform/base/Utf.h"

namespace {

using launchertest::ReadFile;
using launchertest::Scratch;
using launchertest::ScopedEnv;

TEST(DesktopEntry, NamesTheInstalledProgramAndIconUnderThePrefix) {
  Scratch scratch;
  const std::string prefix = scratch / "my apps";
  for (const bool staged : {false, true}) {
    SCOPED_TRACE(staged);
    const std::string stage = staged ? scratch / "stage" : "";
    ScopedEnv destdir("DESTDIR", staged ? stage.c_str() : nullptr);
    const StepResult made = RunToEnd(QV_CMAKE_COMMAND, {"-DCMAKE_INSTALL_PREFIX=" + prefix,
                                                        "-DQV_DESKTOP_TEMPLATE=" QV_DESKTOP_DIR "/quorvane.desktop.in",
                                                        "-P", QV_DESKTOP_DIR "/InstallDesktopEntry.cmake"});
    ASSERT_TRUE(made.done) << Utf16ToUtf8(made.detail);
    const std::string entry = ReadFile(stage + prefix + "/share/applications/quorvane.desktop");
    EXPECT_EQ(entry,
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Quorvane\n"
              "GenericName=HTML Editor\n"
              "GenericName[ja]=HTML編集ソフト\n"
              "Exec=\"" + prefix + "/bin/quorvane\" %f\n"
              "TryExec=" + prefix + "/bin/quorvane\n"
              "Icon=" + prefix + "/share/icons/hicolor/32x32/apps/quorvane.png\n"
              "Terminal=false\n"
              "Categories=Development;WebDevelopment;\n"
              "MimeType=text/html;\n");
  }
}

}  // namespace
