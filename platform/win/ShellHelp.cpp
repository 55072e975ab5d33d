/*
 * Turns a help request into the path of an HTML page, checks with stat that it is a regular file
 * and hands it to ShellExecuteW; either failure shows a message and answers null.
 */
#include "platform/win/ShellHelp.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "platform/base/Utf.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShellExecute.h"

HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR) {
  if (command > HH_DISPLAY_SEARCH || !file || !*file) return nullptr;
  std::u16string page(file);
  std::replace(page.begin(), page.end(), u'\\', u'/');
  const size_t dot = page.rfind(u'.');
  // The name "a.b/help" stays whole because its dot lies before the slash. Without a slash, npos +
  // 1 wraps to 0.
  if (dot != std::u16string::npos && dot > page.rfind(u'/') + 1) page.erase(dot);
  page += u"/index.html";
  struct stat info {};
  if (stat(Utf16ToUtf8(page).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    const std::u16string text = u"ヘルプファイルが見つかりません。\n" + page;
    MessageBoxW(caller, text.c_str(), u"ヘルプ", MB_OK | MB_ICONINFORMATION);
    return nullptr;
  }
  const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(caller, u"open", page.c_str(), nullptr, nullptr, 1));
  if (result <= 32) {
    MessageBoxW(caller, u"ヘルプを表示するブラウザを起動できませんでした。", u"ヘルプ", MB_OK | MB_ICONINFORMATION);
    return nullptr;
  }
  return caller ? caller : HWND_MESSAGE;
}
