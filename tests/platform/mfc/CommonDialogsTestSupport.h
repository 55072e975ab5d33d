#pragma once
// What the common-dialog tests share: a temporary folder of pages to choose from, and an
// owner window that plays the user while a modal dialog waits for input.
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "MfcTestSupport.h"
#include "platform/base/Utf.h"
#include "platform/mfc/MessageMap.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

// A fresh folder holding sub/, sub/inner/, b.htm, index.html and notes.txt; removed after.
class TempPages {
 public:
  TempPages() {
    static int serial = 0;
    m_root = std::filesystem::temp_directory_path() /
             ("qv-dialogs-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(m_root / "sub" / "inner");
    for (const char* name : {"b.htm", "index.html", "notes.txt"}) std::ofstream(m_root / name) << "<p>x</p>";
  }
  ~TempPages() {
    std::error_code error;
    std::filesystem::remove_all(m_root, error);
  }
  std::u16string Folder() const { return Utf8ToUtf16(m_root.string()); }
  std::u16string Path(const char* relative) const { return Utf8ToUtf16((m_root / relative).string()); }

 private:
  std::filesystem::path m_root;
};

// A visible owner whose idle moments (WM_ENTERIDLE while its modal dialog waits) run the
// queued steps one at a time; each step gets the dialog's window.
class CScriptedOwner : public CWnd {
 public:
  std::deque<std::function<void(HWND dialog)>> m_steps;
  BOOL Make() { return CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr); }

 protected:
  LRESULT OnEnterIdle(WPARAM, LPARAM dialog) {
    if (m_steps.empty()) return 0;
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    step(reinterpret_cast<HWND>(dialog));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

inline std::u16string TextOf(HWND hwnd) {
  WCHAR text[512] = {};
  GetWindowTextW(hwnd, text, 512);
  return text;
}

inline void Press(UINT key, WCHAR character = 0) {
  InjectKey(key, true, character);
  InjectKey(key, false, character);
}

inline void Type(const char16_t* text) {
  for (; *text; ++text) {
    char16_t c = *text;
    UINT key = (c >= u'a' && c <= u'z') ? static_cast<UINT>(c - u'a' + 'A') : static_cast<UINT>(c);
    Press(key, c);
  }
}
