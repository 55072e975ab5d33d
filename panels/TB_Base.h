#pragma once
// CTB_Base: the base of every style tool panel. A panel is a caption-less modeless dialog made
// once, hidden, that pops up beside a button without taking the activation, tells its direct
// children about commands, hot-button changes and its own hiding (codes 27, 28, 29), posts its
// owner (or the main frame) what the user did (codes 44 to 47), and records one "StyleEdit"
// undo snapshot of the source text when it is hidden after it changed the document.
//
// A panel reaches the page only through the frame's roles its maker handed it (GiveRoles); a
// panel hosted in another panel serves the same frame and takes its host's.
//
// Threads: UI thread only, like every window.
#include "foundation/FrameRoles.h"
#include "foundation/StyleChange.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/String.h"

struct IHTMLElement;
class CElementPtr;
class MyBitmap;

class CTB_Base : public CDialog {
  DECLARE_DYNAMIC(CTB_Base)

 public:
  // The window is made later by the creator (Create(templateId, parent)).
  CTB_Base(UINT templateId, CWnd* parent);
  ~CTB_Base() override;

  // ---- the panel's own operations, in their order ----
  // Places the panel below `anchor` (screen coordinates), flipped to stay on the screen, and
  // shows it without activating it.
  virtual void ShowAt(const RECT* anchor);
  // Hides the panel and sends APN_PANEL_HIDDEN to its direct children.
  virtual void HidePanel();
  // The parameter text of the panel for the command that opened it; "" here.
  virtual CString& GetParameter(CString& out);
  // Called by ShowAt before the panel is placed.
  virtual void RefreshBeforeShow();
  // Whether the window under the mouse belongs to this visible panel: the panel, a descendant,
  // or the open drop-down list of one of its combo boxes.
  virtual BOOL OwnsWindow(HWND hwnd);
  // Moves a value between the panel and `element` (may be null); the detail is the subclass's.
  virtual void Exchange(IHTMLElement* element, int detail);
  // A hosted panel reported APN_PANEL_DIRTY / APN_PANEL_SLIDER_RELEASED / APN_PANEL_VALUE_SET.
  virtual void OnChildSliderChanging(CTB_Base* child, int detail);
  virtual void OnChildSliderReleased(CTB_Base* child, int detail);
  virtual void OnChildValueEdited(CTB_Base* child, int detail);
  // Binds the panel to one CSS property of `element`; the value slider panel implements it.
  virtual void BindToElement(const CString& property, IHTMLElement* element);

  // ---- non-virtual operations ----
  // The element the design view's commands act on; false without one.
  bool GetDesignTarget(CElementPtr& element) const;
  void SetDirty() { m_dirty = 1; }
  // SetDirty, then APN_PANEL_DIRTY (high word 0, lParam this panel) to the owner.
  void NotifyDirty();
  // Posts WM_APP_NOTIFY (wParam, lParam) to the owner, or the main window without one; code
  // APN_PANEL_VALUE_SET marks the panel dirty first.
  void PostToOwner(WPARAM wParam, LPARAM lParam);
  // Creates the panel from `templateId` as a borderless child of `parent` at (x, y) in the
  // parent's client coordinates, with `caption` in its static 1136, and shows it.
  BOOL CreateEmbedded(int x, int y, CWnd* parent, const CString& caption, UINT templateId);
  void ShowInPlace() { ShowWindow(SW_SHOW); }
  // Hides the panel when `point` (screen) lies outside its window rectangle (edges inside).
  void HideIfPointOutside(POINT point);

  // The frame's roles, with the sink of the panel's style changes, handed by the panel's maker
  // before the panel's window is made; any may be null (that part of the page then stays as it
  // is).
  void GiveRoles(const FrameRoles& roles) { m_roles = roles; }
  const FrameRoles& Roles() const { return m_roles; }
  // The property the panel's choice sets over the design view's selection, and how far it
  // reaches; a panel without one reports its choice to its owner instead.
  void SetStyleProperty(const CString& property, StyleChange::Reach reach) {
    m_styleProperty = property;
    m_styleReach = reach;
  }

  void SetOwnerWnd(CWnd* owner) { m_owner = owner; }
  CWnd* GetOwnerWnd() const { return m_owner; }
  BOOL IsDirty() const { return m_dirty != 0; }
  BOOL WasShown() const { return m_shown != 0; }
  const RECT& GetInitialRect() const { return m_initialRect; }

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoDataExchange(CDataExchange* dx) override;

  // Sends WM_APP_NOTIFY (wParam, lParam) to each direct child window, not deeper.
  void SendToChildren(WPARAM wParam, LPARAM lParam);
  // A panel with a style property hands the chosen value to its style sink, as one undo step;
  // false, doing nothing, for a panel without one. The second form names the property, for a
  // panel whose choice decides it (the decorative line's side).
  bool HandStyleChange(const CString& value);
  bool HandStyleChange(const CString& property, const CString& value);
  // A choice made in the panel: handed as a style change (an empty value changes nothing), or
  // reported to the owner (NotifyDirty) by a panel without a style property.
  void ReportChoice(const CString& value);
  // On hiding: a panel that was shown and changed the document records "StyleEdit" once.
  void CommitStyleEdit();
  // Whether `hwnd` is the open drop-down list of a combo box among the panel's descendants.
  BOOL OwnsComboList(HWND hwnd);
  // Hands a hosted slider's report (codes 44, 46 and 47, lParam the slider) to the three
  // OnChildSlider... hooks; FALSE for any other code.
  BOOL DispatchSliderNotify(WPARAM wParam, LPARAM lParam);
  // WM_PAINT of a panel whose picture fills it: the picture stretched over the client area,
  // under the panel's buttons.
  void PaintStretchedPicture(MyBitmap& picture);

  DECLARE_MESSAGE_MAP()
  void OnShowWindow(BOOL show, UINT status);
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);

  FrameRoles m_roles;
  CString m_styleProperty;  // empty: the panel sets no property itself
  StyleChange::Reach m_styleReach = StyleChange::Reach::Block;
  RECT m_initialRect{};     // screen rectangle right after creation; the size ShowAt uses
  CWnd* m_owner = nullptr;  // receives the panel's codes; null: the main window
  int m_shown = 0;
  int m_dirty = 0;
};
