#pragma once
// What the page-setup and print dialog tests share: an owner window that plays the user while
// a modal dialog waits (each WM_ENTERIDLE runs the next step), keys, the printer settings
// blocks, and the page sizes of a printed PDF.
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/DevMode.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"
#include "tests/support/TestRegex.h"

namespace printertest {

// The steps the owner runs, one per idle moment of its modal dialog; test thread only.
inline std::deque<std::function<void(HWND dialog)>>& Steps() {
  static std::deque<std::function<void(HWND)>> steps;
  return steps;
}

inline LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE && !Steps().empty()) {
    auto step = std::move(Steps().front());
    Steps().pop_front();
    step(reinterpret_cast<HWND>(lParam));
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

inline HWND MakeOwner() {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"QvPrinterDialogOwner";
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowExW(0, u"QvPrinterDialogOwner", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                         nullptr, nullptr, nullptr);
}

inline void Press(UINT key, WCHAR character = 0) {
  InjectKey(key, true, character);
  InjectKey(key, false, character);
}

inline void Type(const char16_t* text) {
  for (; *text; ++text) Press(*text == u'.' ? VK_OEM_PERIOD : static_cast<UINT>(*text), *text);
}

inline DEVMODEW DevModeOf(HGLOBAL block) {
  DEVMODEW mode{};
  if (block && GlobalSize(block) >= sizeof mode) {
    mode = *static_cast<const DEVMODEW*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  return mode;
}

// The device name a DEVNAMES block names.
inline std::u16string DeviceOf(HGLOBAL block) {
  if (!block || GlobalSize(block) < sizeof(DEVNAMES)) return u"";
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(block));
  std::u16string device(reinterpret_cast<const char16_t*>(names) + names->wDeviceOffset);
  GlobalUnlock(block);
  return device;
}

inline std::filesystem::path TempPdf(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + ".pdf");
}

// The MediaBox of every page of a PDF file, as "width x height" in points (rounded).
inline std::vector<std::string> PdfPageSizes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  const std::string pdf = bytes.str();
  std::vector<std::string> sizes;
  for (const auto& box : testregex::FindAll(pdf, R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])")) {
    sizes.push_back(std::to_string(static_cast<long>(std::stod(box[1]) + 0.5)) + " x " +
                    std::to_string(static_cast<long>(std::stod(box[2]) + 0.5)));
  }
  return sizes;
}

}  // namespace printertest
