#pragma once
// The headless display: windows paint into in-memory surfaces and nothing appears on a
// screen. Message boxes are answered by a hook (by default with their default button) and
// every one asked is recorded, so tests can check texts and steer answers.
#include <functional>
#include <mutex>
#include <set>
#include <vector>

#include "platform/win/DisplayBackend.h"

class CHeadlessDisplay : public IDisplayBackend {
 public:
  using ModalHook = std::function<int(const ModalRequest&)>;

  explicit CHeadlessDisplay(SIZE screen = SIZE{1920, 1080});

  // IDisplayBackend
  SIZE GetScreenSize() override;
  void OnTopLevelShown(HWND hwnd, bool visible) override;
  void OnTopLevelMoved(HWND hwnd, const RECT& screenRect) override;
  void OnTopLevelDestroyed(HWND hwnd) override;
  void OnSurfaceDamaged(HWND hwnd, const RECT& area) override;
  void OnCursorChanged(HCURSOR cursor) override;
  void OnCaretChanged(HWND owner, const RECT& caret, bool visible) override;
  int RunModal(const ModalRequest& request) override;

  // Test controls. A null hook restores the default answer.
  void SetModalHook(ModalHook hook);
  std::vector<ModalRequest> ModalRecord();
  void ClearModalRecord();
  bool IsShown(HWND topLevel);
  int DamageCount(HWND topLevel);
  HCURSOR Cursor();
  bool CaretVisible(HWND* owner = nullptr, RECT* caret = nullptr);

 private:
  std::mutex m_lock;
  SIZE m_screen;
  ModalHook m_hook;
  std::vector<ModalRequest> m_record;
  std::set<HWND> m_shown;
  std::vector<std::pair<HWND, int>> m_damage;
  HCURSOR m_cursor = nullptr;
  HWND m_caretOwner = nullptr;
  RECT m_caret{};
  bool m_caretVisible = false;
};

// Installs the process's headless display (once; later calls return the same one).
CHeadlessDisplay* InstallHeadlessDisplay();
