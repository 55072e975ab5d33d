/*
 * Checks that the help page is a regular file, then starts the opener on it and judges by its exit
 * whether the page was shown. RunOpener polls the child until a deadline; one that outlives it
 * counts as a success and goes to a detached thread. Show turns the other verdicts into a message.
 */
#include "app/HelpViewer.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "platform/base/Utf.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShellExecute.h"

extern char** environ;

namespace {

constexpr char16_t kHelpTitle[] = u"ヘルプ";

// What became of the opener within the moment it is given.
enum class OpenerVerdict { NotStarted, Failed, Opened };

OpenerVerdict RunOpener(const std::string& page) {
  const char* program = g_shellOpenProgram.Get();
  if (!program) program = "xdg-open";
  std::string name(program), target(page);
  char* argv[] = {name.data(), target.data(), nullptr};
  pid_t child = 0;
  // Returns the error number itself instead of setting errno, and looks the program up in PATH.
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return OpenerVerdict::NotStarted;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(CHelpViewer::kOpenerVerdictMs);
  int status = 0;
  // This holds up the calling thread: with a 10 ms sleep, at most about 200 polls in 2000 ms.
  while (std::chrono::steady_clock::now() < until) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    // Exit code 0 alone is a success; a child ended by a signal counts as failed.
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? OpenerVerdict::Opened : OpenerVerdict::Failed;
    // The exit cannot be learned (ECHILD, say), so no failure is reported.
    if (done < 0 && errno != EINTR) return OpenerVerdict::Opened;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Still running: it found a browser and waits for it. Its exit is collected elsewhere, so
  // that it does not stay behind as a zombie.
  std::thread([child] {
    int ended = 0;
    // An interrupted wait is repeated; any other error ends the thread.
    while (waitpid(child, &ended, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return OpenerVerdict::Opened;
}

}  // namespace

bool CHelpViewer::Show(HWND owner, const CString& folder) {
  const std::u16string page = std::u16string(folder.GetString()) + u"/QV_Help/index.html";
  const std::string local = Utf16ToUtf8(page);
  struct stat info {};
  if (stat(local.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    const std::u16string text = u"ヘルプファイルが見つかりません。\n" + page;
    MessageBoxW(owner, text.c_str(), kHelpTitle, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  if (RunOpener(local) == OpenerVerdict::Opened) return true;
  const std::u16string text =
      u"ヘルプを表示するブラウザを起動できませんでした。\n"
      u"ブラウザをインストールするか、既定のブラウザを設定してから、もう一度お試しください。\n"
      u"ヘルプのページ：" + page;
  MessageBoxW(owner, text.c_str(), kHelpTitle, MB_OK | MB_ICONEXCLAMATION);
  return false;
}
