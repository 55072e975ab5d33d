#pragma once
// CDialog_ApplyStyle (dialog 276): the modal dialog in which the user gives a new value for
// one style property or one attribute of an element. Its list offers the values the page
// already uses for that name; a colour can be chosen into it. The dialog changes nothing
// itself: the caller writes the value it returns.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/String.h"

class IBarsAndPanels;

class CDialog_ApplyStyle : public CDialog {
  DECLARE_DYNAMIC(CDialog_ApplyStyle)

 public:
  static constexpr UINT IDD = 276;
  static constexpr int IDC_NAME = 1131;
  static constexpr int IDC_NAME_LABEL = 1133;
  static constexpr int IDC_VALUE_LABEL = 1134;
  static constexpr int IDC_VALUE = 1012;
  static constexpr int IDC_COLOUR = 1004;

  // `bars` lends the editor's colour dialog (null: the colour button chooses nothing).
  explicit CDialog_ApplyStyle(IBarsAndPanels* bars, CWnd* parent = nullptr) : CDialog(IDD, parent), m_bars(bars) {}
  ~CDialog_ApplyStyle() override;

  BOOL OnInitDialog() override;
  // The value becomes the text of the value box, typed or chosen, as it stands.
  void OnOK() override;

  CString m_name;
  CString m_value;
  CElementPtr m_element;
  int m_attributeMode = 0;

 protected:
  DECLARE_MESSAGE_MAP()
  // The editor's colour dialog; its colour as "#rrggbb" replaces the value box's text.
  void OnColorButton();
  void SetAttributeMode();

 private:
  IBarsAndPanels* m_bars;
};

// The colour the user chooses in the colour dialog the bars lend, run modally over the owner, as
// "#rrggbb"; FALSE when it was cancelled, gave no colour, or there are no bars to lend one.
BOOL ChooseColourText(IBarsAndPanels* bars, CWnd* owner, CString& text);
