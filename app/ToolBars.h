#pragma once
// CToolBars: the tool bars of one frame. The main window's five bars are all made from the one
// tool-bar resource and then cut down to the button lists of the settings, so any button can
// go to any bar. The set knows whether the customisation dialog is open (only then can buttons
// be dragged), holds the changeable buttons (one place that shows one of several commands in
// turn), and remembers what the last drag of a button came to.
//
// Threads: UI thread only.
#include <memory>
#include <vector>

#include "app/DuvraToolBar.h"
#include "foundation/FrameRoles.h"

class CAssists;
class CFrameWnd;
class CToolBarCustom;

class CToolBars {
 public:
  // One variant of a changeable button: its picture (owned by the group) and its command.
  struct stChangeableButton {
    HICON icon = nullptr;
    int commandId = 0;
  };
  // One changeable button: its variants and the one shown now (-1: none).
  class changeables {
   public:
    explicit changeables(CToolBars* set) : m_set(set) {}
    ~changeables();
    changeables(changeables&& other) noexcept;
    changeables& operator=(changeables&&) = delete;
    changeables(const changeables&) = delete;

    int IndexOf(int commandId) const;
    // Every button of variant a shows variant b (its picture and command); b becomes current.
    void SwitchTo(int a, int b, bool redraw);
    void Rotate();
    void SelectCommand(int commandId);
    void Refresh();
    void SetVariantImage(int variant, HBITMAP bitmap);
    // A new current variant: the command with the picture of its button (none when no bar has it).
    void AddCurrentButton(int commandId);
    void AddVariantFromBitmap(UINT bitmapId, int commandId);
    void AddVariant(HICON icon, int commandId);

    std::vector<stChangeableButton> variants;
    int current = -1;

   private:
    CToolBars* m_set;
  };

  CToolBars();
  virtual ~CToolBars();
  CToolBars(const CToolBars&) = delete;
  CToolBars& operator=(const CToolBars&) = delete;

  // ---- building ----
  // The main window's five bars (control ids 209-213), the dialog's list, the preview group
  // and the layouts of the settings.
  void CreateBars(CFrameWnd* frame, CToolBarCustom* customDialog);
  CDuvraToolBar* CreateBar(UINT resourceId, UINT controlId);
  // Appends an owned bar to the set (the set becomes its owner).
  void SetBarAt(CDuvraToolBarPtr bar);
  void FillCustomizeList();
  void ApplyLayouts();
  void SetBarLayout(int barIndex, const CIntArray& ids);
  int GetLayoutLength(int n) const;
  // The button lists of the bars into the settings store (for every bar that has a layout).
  void StoreLayouts() const;

  // ---- changeable buttons ----
  void ClearChangeables();
  void RegisterChangeable(int commandId);
  void AddChangeableVariant(int groupCommandId, UINT bitmapId, int variantCommandId);
  void RegisterMainChangeables();
  void RotateChangeableButton(int commandId);
  void SelectChangeable(int commandId);
  void SetChangeableBitmap(int commandId, UINT bitmapId);
  void RefreshChangeables();
  const std::vector<changeables>& GetChangeables() const { return m_changeables; }

  // ---- customising and state ----
  void ShowCustomizeDialog();
  BOOL IsCustomizing() const { return m_customizing != 0; }
  void SetCustomizing(BOOL on) { m_customizing = on ? 1 : 0; }
  void ShowBars(BOOL show);
  void LoadState();
  void SaveState();

  // ---- lookups ----
  int GetBarCount() const { return static_cast<int>(m_bars.size()); }
  CDuvraToolBar* GetBar(int index) const;
  CDuvraToolBar* FindBarById(UINT controlId) const;
  int FindCommand(int commandId, CDuvraToolBar*& bar, int& barIndex, int startBar, int startButton) const;
  HICON GetCommandIcon(int commandId) const;
  void CollectButtonImages(CIntArray& images, CIntArray& commands) const;
  HIMAGELIST CopyImageList() const;
  void ClearInsertMarks();
  void ClearHotItems();
  void CollectButtonsByState(BYTE value, BYTE mask, CIntArray& bars, CIntArray& buttons) const;
  BOOL GetButtonScreenRect(int barIndex, int buttonIndex, RECT& rect) const;
  BOOL FindHotButton(int& barIndex, int& button) const;
  CFrameWnd* GetFrame() const { return m_frame; }

  // ---- assist panels (ToolBars_Assists.cpp) ----
  // Makes the registry of the main tool bars' panels, owned by the set; `owner` receives the
  // panels' codes, the panels the frame's roles.
  void CreateAssistPanels(CWnd* owner, const FrameRoles& roles);
  CAssists* GetAssists() const { return m_assists.get(); }
  // Mouse moves: over a bar, shows the panel of the button under the cursor (hides all over
  // a bar's empty part); over a shown panel, nothing.
  void TrackAssistPanel(const MSG& msg);
  // Button downs: outside every shown panel, hides them all.
  void HideAssistPanelOnClick(const MSG& msg);
  // Whether a visible bar of the set is the window or one of its ancestors.
  BOOL IsOverBars(HWND hwnd) const;
  // Shows the panel of the bar's button under the message's point beside that button.
  void ShowPanelAt(CDuvraToolBar* bar, const MSG& msg);

  // ---- what the last button drag came to ----
  enum class DropOutcome { None, Inserted, MissedButton };
  void SetDropOutcome(DropOutcome outcome) { m_dropOutcome = outcome; }
  DropOutcome GetDropOutcome() const { return m_dropOutcome; }

 private:
  CFrameWnd* m_frame = nullptr;
  CToolBarCustom* m_customDialog = nullptr;
  std::vector<CDuvraToolBarPtr> m_bars;
  std::vector<changeables> m_changeables;
  int m_customizing = 0;
  DropOutcome m_dropOutcome = DropOutcome::None;
  struct AssistsDeleter {
    void operator()(CAssists* assists) const;
  };
  std::unique_ptr<CAssists, AssistsDeleter> m_assists;
};

// The main set's tool-bar resource, its first bar's control id and the number of bars.
constexpr UINT kMainToolBarResource = 209;
constexpr int kMainToolBarCount = 5;
// The profile section of the bars' places and visibility.
constexpr char16_t kBarStateSection[] = u"BarState";
