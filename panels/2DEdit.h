#pragma once
// C2DEdit: the "2-D Edit" tool window (dialog 181), the editor's property sheet for one element
// of the design page: its positioning scheme and position, size, margins, paddings, border
// widths, styles and colours, font colour, face, style, weight and size, spacing, alignment,
// clear, float, overflow and display. Every property has a check box; the controls of a
// property are enabled only while its box is checked, and only a checked property is written.
//
// Every change the window makes to the element reaches the source at once (the frame marks the
// document and regenerates the element's source), and each finished action (a choice in a list,
// a click, the end of a slider drag, leaving an edit, the update button) is one undo step.
//
// The main frame owns the one window; it shows it while dragging of positioned elements is on
// and refreshes it whenever the design selection moves to an element.
//
// Threads: UI thread only.
#include <memory>
#include <vector>

#include "element/ElementPtr.h"
#include "panels/CaretFollower.h"
#include "panels/Complex.h"
#include "panels/SimpleCombo.h"
#include "panels/TB_Color.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/GdiObject.h"

class CColorCpx;

class C2DEdit : public CDialog {
 public:
  static constexpr UINT IDD = 181;
  // Controls the position group reads and writes.
  static constexpr int IDC_UPDATE = 1004;
  static constexpr int IDC_PARENT_LABEL = 1024;
  static constexpr int IDC_PARENT_GEOMETRY = 1025;
  static constexpr int IDC_POSITION = 1091;
  static constexpr int IDC_SCHEME = 1013;
  static constexpr int IDC_X = 1016;
  static constexpr int IDC_X_UNIT = 1066;
  static constexpr int IDC_Y = 1018;
  static constexpr int IDC_Y_UNIT = 1012;
  static constexpr int IDC_WIDTH_BOX = 1065;
  static constexpr int IDC_WIDTH = 1019;
  static constexpr int IDC_WIDTH_UNIT = 1063;
  static constexpr int IDC_HEIGHT_BOX = 1116;
  static constexpr int IDC_HEIGHT = 1020;
  static constexpr int IDC_HEIGHT_UNIT = 1064;

  // The window edits the design view's page through the frame's roles (any may be null).
  explicit C2DEdit(CWnd* parent = nullptr, const FrameRoles& roles = {});
  ~C2DEdit() override;

  // ---- the whole window ----
  // Refreshes every control group from the element: the position group, the value editors,
  // the keyword lists and the colour groups.
  void UpdateFromElement(IHTMLElement* element);
  // 1 while dragging of positioned elements is on; the window follows the selection only then.
  void SetTracking(int tracking) { m_tracking = tracking; }
  int GetTracking() const { return m_tracking; }
  IHTMLElement* GetElement() const { return m_element; }
  int IsReady() const { return m_ready; }

  // ---- the position group (2DEdit_Position.cpp) ----
  // Units per pixel of a unit list's unit for a property, for no axis and for each axis.
  struct UnitFactorSet {
    double generic = 1;
    double vertical = 1;
    double horizontal = 1;
  };
  void RefreshPosition(IHTMLElement* element);
  // The hook of a drag with 2-D positioning on: the element being dragged becomes the window's
  // element (whether or not it follows the selection), the position group shows where the
  // proposed rectangle puts it, and the rectangle is adjusted in place: that of a relatively
  // positioned element is turned into left and top coordinates.
  void AdjustDragRect(IHTMLElement* element, RECT& rect);
  // Moves the design view's 2-D edit behaviour, whose drags reach AdjustDragRect, from the
  // window's element to `element` (null: takes it off). Call it before the window's element
  // changes; the window's element itself stays.
  void AttachBehavior(IHTMLElement* element);
  void OnPositionChange();
  void UpdatePositionAndSize();
  UnitFactorSet GetUnitFactors(int unitListId, LPCWSTR property);
  // "div #box .note": tag name, then the id and the class name when they are not empty.
  static CString DescribeElement(const CElementPtr& element);
  void ShowParentInfo(IHTMLElement* element);
  // The pixel shift that keeps the element in place when it moves between "relative" and
  // another scheme; leaves the element "relative" when it measured.
  POINT SchemeShift(const CString& before, const CString& target);

  // ---- what the window's parts call back ----
  // Runs a write to the element; when its inline style changed, the frame marks the document
  // and regenerates the element's source, and the change waits for its undo step.
  template <typename Write>
  void WriteTracked(IHTMLElement* element, Write&& write) {
    const CString before = StyleTextOf(element);
    write();
    if (element && StyleTextOf(element) != before) ElementChanged(element);
  }
  // Ends an action: a change made since the last one becomes one undo step.
  void FinishEdit();
  // The change waiting for its undo step was recorded by the colour panel as it hid.
  void EditRecordedByPanel() { m_editPending = false; }
  CTB_Color& GetColorPanel() { return m_colorPanel; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT OnTrackbarScroll(WPARAM wParam, LPARAM lParam);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  // While the window is shown, an element the user moved the caret to (by a key or a click in
  // either view) is shown as an element the design view selected is.
  void OnTimer(UINT_PTR id);
  void OnUpdateButton();
  void OnPositionUnitChanged();
  DECLARE_MESSAGE_MAP()

 private:
  static CString StyleTextOf(IHTMLElement* element);
  void ElementChanged(IHTMLElement* element);
  void FillLists();
  void BuildEditors();
  void DisableUnchecked();
  // The first group whose check box is `id`, or -1.
  int FindGroup(int checkId) const;
  void EnableGroup(int group);
  void ApplyBorderDefault(int group);
  CComplex* FindEditor(int controlId);
  CSimpleCombo* FindCombo(int controlId);
  CColorCpx* FindColorGroupOfButton(int buttonId);
  bool IsChecked(int id) const;
  CString ItemText(int id) const;
  void SetItemText(int id, const CString& text);
  // Left and top of the element in pixels as the scheme measures them.
  POINT MeasurePosition(const CString& scheme);
  // The element's inline value of the property in pixels along one axis; 0 when it has none.
  double InlinePixels(LPCWSTR property, bool horizontal);
  POINT InlineMargins();
  void ShowPositionTexts(int left, int top, int width, int height);

  CElementPtr m_element;
  int m_tracking = 0;
  std::vector<std::vector<int>> m_groups;
  std::vector<CComplex> m_cpx;
  int m_ready = 0;
  CCaretFollower m_follower;
  CBrush m_swatchBrush;
  std::vector<CSimpleCombo> m_combos;
  std::vector<std::unique_ptr<CColorCpx>> m_colours;
  CTB_Color m_colorPanel;
  bool m_editPending = false;  // a change waits for its undo step
  FrameRoles m_roles;
};
