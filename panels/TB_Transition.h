#pragma once
// CTB_Transition (dialog 315): the panel of "トランジション". It edits the element's transition
// list one item (one animated property) at a time: the current item, its duration, timing
// function and delay, and a list of properties to add (with a dialog for any other property).
// The trial panel under its test button lets the page play the current item's transition.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "panels/DlgBn.h"
#include "panels/TB_Base.h"
#include "panels/TB_TransitionTest.h"
#include "widgets/MyBitmap.h"

class CTB_Transition : public CTB_Base {
  DECLARE_DYNAMIC(CTB_Transition)

 public:
  static constexpr UINT IDD = 315;
  static constexpr UINT IDR_PICTURE = 314;
  static constexpr int IDC_ITEMS = 1013;
  static constexpr int IDC_ADD = 1012;
  static constexpr int IDC_DURATION = 1014;
  static constexpr int IDC_DELAY = 1015;
  static constexpr int IDC_TIMING = 1016;
  static constexpr int IDC_TEST = 1004;

  explicit CTB_Transition(CWnd* parent = nullptr);
  ~CTB_Transition() override;

  BOOL OnInitDialog() override;
  BOOL OwnsWindow(HWND hwnd) override;

  // Writes the item of the property (replacing its times, or appended); a blank property
  // writes nothing.
  void ApplyItem(const CString& property, const CString& duration, const CString& timing, const CString& delay);
  // Selects the property's item, or appends it and writes it with the chosen or default values.
  void AddItem(const CString& property);
  void Refresh();

  int GetCurrentItem() const { return m_current; }
  IHTMLElement* GetElement() const { return m_element; }
  CDlgBn& GetTestButton() { return m_testButton; }

  CTB_TransitionTest m_test;

 protected:
  void FillLists();
  void ClearControls();
  void ShowTestPanel();
  void BindTestPanel();
  void ShowValue(int id, const CString& text);
  CString SelectedOr(int id, const char16_t* fallback);
  CString TextOr(int id, const char16_t* fallback);
  BOOL AskCustomProperty(CString& property);

  void OnItemSelect();
  void OnAddSelect();
  void OnValueSelect();
  void OnValueEdit();
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  void OnPaint();
  void OnMouseMove(UINT flags, CPoint point);
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

 private:
  MyBitmap m_picture;
  CElementPtr m_element;
  int m_current = 0;
  CDlgBn m_testButton;
};
