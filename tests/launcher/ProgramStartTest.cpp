// Starting the two programs the launcher hands over to: the install step is run to its end
// and how it ended is reported; the partner's installer is started on its own. A program that
// cannot be started is reported with the reason, never taken for started.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "LauncherTestUtil.h"
#include "launcher/ProgramStart.h"
#include "launcher/SentoloSystem.h"
#include "platform/base/Utf.h"

namespace {

using launchertest::ReadFile;
using launchertest::Scratch;

std::u16string U(const std::string& text) { return Utf8ToUtf16(text); }

// Waits up to five seconds for a file a started program writes.
std::string WaitFor(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    std::string text = ReadFile(path);
    if (!text.empty() && text.back() == '\n') return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ReadFile(path);
}

TEST(ProgramStart, TheInstallStepIsRunToItsEndAndItsOutcomeReported) {
  Scratch scratch;
  struct Case {
    const char* name;
    std::string script;  // empty: no file at all
    bool executable;
    bool done;
    std::u16string detail;  // a failure's without the program's own name in front
  } cases[] = {
      {"success: the last line of its output", "#!/bin/sh\necho installing\necho /p/bin/quorvane\necho '' \n", true,
       true, u"/p/bin/quorvane"},
      {"success without output", "#!/bin/sh\nexit 0\n", true, true, u""},
      {"a failure: its code and the end of its error output",
       "#!/bin/sh\necho fine\nfor i in 1 2 3 4 5 6 7 8; do echo \"line $i\" >&2; done\nexit 3\n", true, false,
       u"が終了コード 3 で終わりました。\r\nline 3\r\nline 4\r\nline 5\r\nline 6\r\nline 7\r\nline 8"},
      {"stopped by a signal", "#!/bin/sh\nkill -TERM $$\n", true, false, u"がシグナル 15 で止まりました。"},
      {"missing", "", false, false, u"がありません。"},
      {"not executable", "#!/bin/sh\nexit 0\n", false, false, u"を実行する権限がありません。"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = scratch / ("step" + std::to_string(++n));
    if (!c.script.empty()) scratch.Write("step" + std::to_string(n), c.script, c.executable);
    const StepResult result = RunToEnd(path, {});
    EXPECT_EQ(result.done, c.done);
    EXPECT_EQ(result.detail, c.done ? c.detail : u"「" + U(path) + u"」" + c.detail);
  }
}

TEST(ProgramStart, AStepThatWritesMuchToBothOutputsDoesNotStallAndGetsNoInput) {
  Scratch scratch;
  // Far more than a pipe holds, on both outputs, and a read of its input that must end at once.
  const std::string step = scratch.Write(
      "step",
      "#!/bin/sh\nread line || echo no-input\ni=0\nwhile [ $i -lt 3000 ]; do\n"
      "  echo \"out $i ................................\"\n  echo \"err $i .........................\" >&2\n"
      "  i=$((i+1))\ndone\necho done-last\n",
      true);
  const StepResult result = RunToEnd(step, {});
  EXPECT_TRUE(result.done);
  EXPECT_EQ(result.detail, u"done-last");
}

TEST(ProgramStart, ProgramsDoNotInheritTheLaunchersIgnoredBrokenPipe) {
  Scratch scratch;
  const std::string step = scratch.Write("signals", "#!/bin/sh\ngrep SigIgn /proc/$$/status | cut -f2\n", true);
  const auto old = std::signal(SIGPIPE, SIG_IGN);
  const StepResult result = RunToEnd(step, {});
  std::signal(SIGPIPE, old);
  ASSERT_TRUE(result.done);
  const unsigned long ignored = std::stoul(Utf16ToUtf8(result.detail), nullptr, 16);
  EXPECT_EQ(ignored & (1ul << (SIGPIPE - 1)), 0u);
}

TEST(ProgramStart, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
  Scratch scratch;
  const std::string seen = scratch / "seen";
  const std::string program = scratch.Write(
      "show", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + seen + "'\necho >> '" + seen + "'\n",
      true);
  ASSERT_TRUE(RunToEnd(program, {"a b", "$HOME", "*", "'q'"}).done);
  EXPECT_EQ(ReadFile(seen), "[a b][$HOME][*]['q']\n");
}

TEST(ProgramStart, APartnersInstallerStartsOnItsOwnWithNothingOnItsOutputs) {
  Scratch scratch;
  const std::string seen = scratch / "seen";
  // It reports its arguments and what its input and output are, then lingers: the start does
  // not wait for it.
  const std::string program = scratch.Write(
      "partner",
      "#!/bin/sh\nin=$(readlink /proc/$$/fd/0)\nout=$(readlink /proc/$$/fd/1)\nprintf '%s|' \"$@\" > '" + seen +
          ".tmp'\nprintf '%s\\n%s\\n' \"$in\" \"$out\" >> '" + seen + ".tmp'\nmv '" + seen + ".tmp' '" + seen +
          "'\nsleep 2\n",
      true);
  const auto before = std::chrono::steady_clock::now();
  const StepResult started = StartDetached(program, {"/VERYSILENT", "/pc=X"});
  EXPECT_TRUE(started.done);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  EXPECT_EQ(WaitFor(seen), "/VERYSILENT|/pc=X|/dev/null\n/dev/null\n");

  const StepResult missing = StartDetached(scratch / "nothing", {});
  EXPECT_FALSE(missing.done);
  EXPECT_EQ(missing.detail, u"「" + U(scratch / "nothing") + u"」がありません。");
  const StepResult text = StartDetached(scratch.Write("notes.txt", "just text\n"), {});
  EXPECT_FALSE(text.done);
  EXPECT_EQ(text.detail, u"「" + U(scratch / "notes.txt") + u"」を実行する権限がありません。");
}

TEST(SentoloSystem, StartsTheProgramsBesideTheLauncherUnderTheirNames) {
  Scratch scratch;
  const std::string seen = scratch / "partner-seen";
  scratch.Write("Orbellesetup", "#!/bin/sh\nprintf '%s ' \"$@\" > '" + seen + ".tmp'\necho >> '" + seen +
                                    ".tmp'\nmv '" + seen + ".tmp' '" + seen + "'\n",
                true);
  scratch.Write("subfile", "#!/bin/sh\necho \"installed by $0\"\n", true);
  CSentoloSystem system("/proc/self/exe", U(scratch.Path().string() + "/"));
  EXPECT_TRUE(system.StartPartnerInstaller().done);
  EXPECT_EQ(WaitFor(seen), "/VERYSILENT /pc=QUORVANE /tag=SENTOLO \n");
  const StepResult install = system.RunInstallStep();
  EXPECT_TRUE(install.done);
  EXPECT_EQ(install.detail, u"installed by " + U(scratch / "subfile"));

  // Without them beside it, both say so.
  Scratch empty;
  CSentoloSystem bare("/proc/self/exe", U(empty.Path().string() + "/"));
  const StepResult partner = bare.StartPartnerInstaller();
  EXPECT_FALSE(partner.done);
  EXPECT_EQ(partner.detail, u"「" + U(empty / "Orbellesetup") + u"」がありません。");
  const StepResult step = bare.RunInstallStep();
  EXPECT_FALSE(step.done);
  EXPECT_EQ(step.detail, u"「" + U(empty / "subfile") + u"」がありません。");
}

}  // namespace
