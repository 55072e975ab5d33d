#pragma once
// CDefinitionDialog: the frame of the style and attribute definition dialogs (CStyleDialog,
// CAttrDialog), DHTML dialogs over a definition page (CDefinitionPage). The page's OK and
// Cancel buttons act as the dialog's own, its other buttons go to OnButtonClick, a font button
// fills the text field before it with the chosen face, and the page follows the dialog's size.
// UI thread only.
#include <vector>

#include "widgets/BitDialog.h"

namespace engine {
class Document;
class Element;
}  // namespace engine

class CDefinitionDialog : public CBitDHtmlDialog {
  DECLARE_DYNAMIC(CDefinitionDialog)

 public:
  // ---- Page (public for the dialogs' tests) ----
  engine::Document* Page() const;
  // The row elements (LI) of the catalogue, in page order.
  void CollectRows(std::vector<engine::Element*>& rows) const;
  // What a click on a page button does (the page's buttons all arrive here).
  virtual void OnButtonClick(engine::Element* button) = 0;
  // Lays the page out in the dialog's client area.
  void FitPage();

 protected:
  CDefinitionDialog(UINT templateId, UINT pageId, CWnd* parent);

  // The strip has nothing to reload in these dialogs.
  BOOL OnInitDialog() override;
  void OnSize(UINT type, int cx, int cy);
  HRESULT OnButtonOK(IHTMLElement* element);
  HRESULT OnButtonCancel(IHTMLElement* element);
  HRESULT OnPageButton(IHTMLElement* element);
  void OnFontButton(engine::Element* button);
  DECLARE_DHTML_EVENT_MAP()
  DECLARE_MESSAGE_MAP()
};
