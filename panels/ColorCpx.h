#pragma once
// CColorCpx: one colour group of the 2-D Edit window (a check button, a colour edit and a
// swatch) bound to one colour property of an element. It is an invisible child window of the
// window so that the shared colour panel can post it the chosen colour: a click on its checked
// button opens the panel beside the button, and the colour chosen there goes into the edit,
// the swatch and the element.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "platform/mfc/Wnd.h"

class C2DEdit;
class CTB_Color;

class CColorCpx : public CWnd {
 public:
  CColorCpx(int buttonId, int editId, int swatchId, C2DEdit* dialog, LPCWSTR attribute, CTB_Color* panel);
  ~CColorCpx() override;

  // The invisible child window "for-message" of the dialog.
  BOOL CreateForMessages();
  // The inline value becomes the edit's text, and the swatch shows it at once.
  void ReadFromElement(IHTMLElement* element);
  // A click on the button: when it is checked the colour panel opens beside it for `element`.
  void OnButton(IHTMLElement* element);
  // The panel's colour text into the edit, the swatch and the element; the panel hides.
  void OnColorChosen();
  // The colour the edit's text names; false when the text is no colour.
  bool GetSwatchColor(COLORREF& colour) const;

  int GetButtonId() const { return m_buttonId; }
  int GetEditId() const { return m_editId; }
  int GetSwatchId() const { return m_swatchId; }

 protected:
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void RedrawSwatch() const;

  int m_buttonId;
  int m_editId;
  int m_swatchId;
  C2DEdit* m_dialog;  // not owned
  CString m_attribute;
  CTB_Color* m_panel;  // the dialog's colour panel; not owned
  CElementPtr m_element;
};
