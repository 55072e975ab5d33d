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
  ~CHeadlessDisplay() override;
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
  // Composed again only after a window changed or the stacking order did.
  cairo_surface_t* ScreenPicture() override;

  // Test controls. A null hook restores the default answer.
  void SetModalHook(ModalHook hook);
  std::vector<ModalRequest> ModalRecord();
  void ClearModalRecord();
  bool IsShown(HWND topLevel);
  int DamageCount(HWND topLevel);
  HCURSOR Cursor();
  bool CaretVisible(HWND* owner = nullptr, RECT* caret = nullptr);

 private:
  // Every member below is guarded by m_lock; any thread may call in.
  std::mutex m_lock;
  SIZE m_screenSize;
  ModalHook m_hook;
  std::vector<ModalRequest> m_record;
  std::set<HWND> m_shown;
  std::vector<std::pair<HWND, int>> m_damage;
  HCURSOR m_cursor = nullptr;
  HWND m_caretOwner = nullptr;
  RECT m_caret{};
  bool m_caretVisible = false;
  cairo_surface_t* m_screen = nullptr;  // the last composed screen
  std::vector<HWND> m_screenOrder;      // the top-level windows it was composed from
  bool m_screenDirty = true;
};

// Makes the process's headless display the backend (made once; later calls install and
// return the same one).
CHeadlessDisplay* InstallHeadlessDisplay();
