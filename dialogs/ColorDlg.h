#pragma once
// The dialog in which the user picks a CSS colour as text: a page with a field for the
// colour, the colours the edited page already uses, the 140 named colours, the system
// colours and a button that opens the eyedropper colour dialog. The result is a colour text
// (a hexadecimal value, a name or a system-colour keyword), not a number.
#include "platform/mfc/String.h"
#include "widgets/BitDialog.h"
#include "widgets/ColorPick.h"

class CStrArray;
namespace engine {
class Element;
}

class CColorDlg : public CBitDHtmlDialog {
 public:
  static constexpr UINT kTemplateId = 146;
  static constexpr UINT kPageId = 145;

  explicit CColorDlg(CWnd* parent = nullptr);

  // The field starts with `text`, and the result replaces it.
  void SetInitialText(LPCWSTR text);
  INT_PTR DoModal() override;
  // The colour `text` stands for (CSS syntax with colour names) in `color`; FALSE when the
  // text is no colour (then `color` holds what the parser made of it anyway).
  static BOOL ParseColour(LPCWSTR text, COLORREF& color);
  // A colour text as the field may hold it, cut down to one colour: from a "#" its
  // hexadecimal digits (at most six), else the first line.
  static CString NormaliseColourText(const CString& text);
  // Rebuilds the table of used colours from the design view's page.
  void Refresh() override;
  // The table of used colours, four to a row; an empty array empties the table and its caption.
  void WriteColourTable(const CStrArray& colours);

  CColorPick m_colorPick;
  int m_initialGiven = 0;
  // After IDOK the result is in m_initialText when an initial text was given, else in
  // m_chosenText.
  CString m_initialText;
  CString m_chosenText;
  int m_invasion = 2;
  int m_modalRun = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) override;
  HRESULT OnButtonOK(IHTMLElement* element);
  HRESULT OnPickColor(IHTMLElement* element);
  // A colour button of the tables: its text goes into the field.
  HRESULT OnColourButton(IHTMLElement* element);
  DECLARE_DHTML_EVENT_MAP()

 private:
  engine::Element* PageElement(const char16_t* id) const;
  CString FieldText() const;
  void SetFieldText(const CString& text);
  void FillUsedColours();
  void CollectUsedColours(CStrArray& colours) const;
  BOOL AppendColourRow(engine::Element* body, const CStrArray& colours, int& index);
  void HideInvasionControls(BOOL hide);
};
