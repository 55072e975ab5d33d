// The editor's install step of this build, run as the launcher runs it: the program, its help
// pages beside it, the link in bin and the desktop entry land under the prefix, and the step
// names the program it installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LauncherTestUtil.h"
#include "launcher/ProgramStart.h"
#include "platform/base/Utf.h"

namespace {

namespace fs = std::filesystem;
using launchertest::Scratch;
using launchertest::ScopedEnv;

TEST(InstallStep, PutsTheEditorWithItsHelpPagesAndItsEntryUnderThePrefix) {
  Scratch scratch;
  const std::string prefix = scratch / "my apps";
  ScopedEnv where("QUORVANE_PREFIX", prefix.c_str());
  ScopedEnv unstaged("DESTDIR", nullptr);
  const StepResult installed = RunToEnd(QV_INSTALL_STEP, {});
  ASSERT_TRUE(installed.done) << Utf16ToUtf8(installed.detail);
  EXPECT_EQ(Utf16ToUtf8(installed.detail), prefix + "/bin/quorvane");
  std::error_code missing;
  const fs::path program = fs::canonical(prefix + "/bin/quorvane", missing);
  ASSERT_FALSE(missing) << "no program where the step says it installed one";
  EXPECT_EQ(program, fs::canonical(prefix + "/lib/quorvane/quorvane"));
  EXPECT_EQ(fs::file_size(program), fs::file_size(QV_EDITOR_PROGRAM));
  // The help command opens QV_Help/index.html in the program's folder.
  EXPECT_TRUE(fs::is_regular_file(prefix + "/lib/quorvane/QV_Help/index.html"));
  EXPECT_TRUE(fs::is_regular_file(prefix + "/share/applications/quorvane.desktop"));
}

}  // namespace
