#pragma once
// CTB_Preview (dialog 278): the preview panel of the main tool bars. Below a strip of slot
// buttons it shows the edited page in a small browser window; its slot's configuration panel
// (CTB_Prevconf, dialog 281) shows the slot full size, tiled with the others or not at all,
// and sets its zoom. The slot button, like the tool-bar command, reloads the preview from the
// current source text.
//
// CPrevAssists: the panel's registry, holding the slot's configuration panel.
//
// Threads: UI thread only.
#include <vector>

#include "panels/Assists.h"
#include "panels/ButtonsWnd.h"

class CIE;

// How one slot is shown, with its configuration panel and its window.
struct PrevStat {
  int mode = 1;                          // 0 full panel, 1 automatic (tiled), 2 hidden
  class CTB_Prevconf* config = nullptr;  // not owned: the registry owns it
  int buttonId = 1004;
  CIE* window = nullptr;                 // owned by the panel
};

class CTB_Prevconf : public CTB_Base {
  DECLARE_DYNAMIC(CTB_Prevconf)

 public:
  static constexpr UINT IDD = 281;
  static constexpr int IDC_FULL = 1006;
  static constexpr int IDC_AUTO = 1007;
  static constexpr int IDC_OFF = 1008;
  static constexpr int IDC_ZOOM = 1027;
  static constexpr int IDC_ZOOM_TEXT = 1135;

  explicit CTB_Prevconf(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_Prevconf() override;

  // 0 when "全画面" is checked, else 1 for "自動", else 2.
  int GetMode() const;
  void SetMode(int mode);
  // Range 5 to 100, at 50.
  void InitSlider();
  // Shows the panel, then its trackbar and text take the zoom its slot's window reports.
  void ShowAt(const RECT* anchor) override;
  BOOL OnInitDialog() override;

  int m_slot = 0;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnModeClicked();
  // The trackbar moved: the slot's window takes the zoom at once.
  LRESULT OnTrackbarScroll(WPARAM wParam, LPARAM lParam);
  // The preview window of the panel's slot; null without one.
  HWND SlotWindow() const;
  void ShowZoom(int percent);
};

class CPrevAssists : public CAssists {
 public:
  using CAssists::CAssists;
  void CreatePanels() override;
};

class CTB_Preview : public CButtonsWnd {
  DECLARE_DYNAMIC(CTB_Preview)

 public:
  static constexpr UINT IDD = 278;
  static constexpr int IDC_SLOT = 1004;
  static constexpr int kStripHeight = 35;

  CTB_Preview();
  ~CTB_Preview() override;

  // Loads the current source into the slot's preview window, under the wait cursor.
  void ReloadActivePreview();
  // Full panel, one automatic slot filling the area, or the automatic slots tiled in two
  // columns; every window is then told to fit its page.
  void LayoutPreviews();

  RECT& Layout(RECT& bounds) override {
    bounds = RECT{};
    return bounds;
  }
  void FitToButtons() override {}
  void CreateAssistList() override;
  BOOL OnInitDialog() override;

  std::vector<PrevStat>& GetSlots() { return m_slots; }

 protected:
  DECLARE_MESSAGE_MAP()
  void OnSlotClicked();
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnPreviewNotify(WPARAM wParam, LPARAM lParam);
  void CreatePreview();

  std::vector<PrevStat> m_slots;
};
