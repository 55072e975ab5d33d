// The answers File > Open asks for when a test opens a page through the menu: the file dialog
// names the page, and the charset chooser (asked for a page that declares none, where the
// command line's reading finds the charset in the bytes) says UTF-8, as the tests' pages are
// written. Both are put back when the holder goes.
#pragma once

#include <filesystem>
#include <string>

#include "foundation/CharsetChoice.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/win/CommonDialogs.h"

class ScopedOpenAnswers {
 public:
  explicit ScopedOpenAnswers(const std::filesystem::path& page)
      : m_chooser(g_charsetChooser, [](CWnd*, CString& charset, UINT& codePage) -> BOOL {
          charset = u"utf-8";
          codePage = 65001;
          return TRUE;
        }) {
    const std::u16string path = Utf8ToUtf16(page.string());
    SetFileDialogHook([path](const FileDialogRequest&, FileDialogAnswer* answer) {
      answer->names = {path};
      return true;
    });
  }
  ~ScopedOpenAnswers() { SetFileDialogHook(nullptr); }
  ScopedOpenAnswers(const ScopedOpenAnswers&) = delete;
  ScopedOpenAnswers& operator=(const ScopedOpenAnswers&) = delete;

 private:
  ScopedServiceOverride<CharsetChooser> m_chooser;
};
