#pragma once
// CTB_MultiColumn (dialog 321): the columns panel. It sets column-count and column-fill of
// the design view's target element from two lists, column-gap through an embedded value
// slider and column-rule through an embedded border slider. Each change is written at once
// and the element's source follows.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "panels/TB_Base.h"
#include "panels/TB_BorderSlider.h"
#include "panels/TB_Slider.h"

class CTB_MultiColumn : public CTB_Base {
  DECLARE_DYNAMIC(CTB_MultiColumn)

 public:
  static constexpr UINT IDD = 321;
  static constexpr int IDC_COUNT = 1012;
  static constexpr int IDC_FILL = 1013;
  static constexpr int IDC_GAP_ANCHOR = 1156;
  static constexpr int IDC_RULE_ANCHOR = 1155;

  explicit CTB_MultiColumn(CWnd* parent = nullptr);
  ~CTB_MultiColumn() override;

  BOOL OwnsWindow(HWND hwnd) override;
  BOOL OnInitDialog() override;

  // The element the panel edits while it is shown; empty otherwise.
  const CElementPtr& GetTarget() const { return m_element; }

  CElementPtr m_element;
  CTB_BorderSlider m_rule;
  CTB_Slider m_gap;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnShowWindow(BOOL show, UINT status);
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  void OnCountChanged();
  void OnFillChanged();

  // Takes the target and shows its column values in the lists and sliders.
  void Load();
  // Whether the keyboard focus is on the combo box, its edit field or its open list: only
  // the user's own choices write.
  BOOL HasListFocus(int id) const;
  // Writes one property and lets the main frame mark the document and update the source.
  void Write(LPCWSTR property, LPCWSTR value);
  void Refresh();
  // (x, y) in client coordinates just right of the static control `id`, at its top.
  POINT RightOf(int id) const;
};
