#pragma once
// CSStylePage: one page of the source display style dialog, an HTML page from the resources
// shown as a hidden child window of the dialog. It fills itself from the settings when its
// document has loaded, answers the clicks on its buttons, and writes its values back into
// the settings store (in memory; the store is written when the main window closes) when the
// dialog applies. The page shows no context menu, and Enter and Esc on a page act on the
// dialog around it.
//
// Threads: UI thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/DHtmlDialog.h"

namespace engine {
class Document;
class Element;
class Node;
}  // namespace engine

class CSStylePage : public CDHtmlDialog {
 public:
  // The three pages share one child-window template; `pageId` names the page's HTML. (A
  // template under the page's own id would clash with the class clear panel's dialog 286.)
  static constexpr UINT kFrameId = 2860;
  explicit CSStylePage(UINT pageId);

  // Creates the page as a hidden child of the dialog.
  BOOL CreatePage(CWnd* dialog);
  // The settings into the page, and the page into the settings. A page applies nothing
  // until it has been filled: its lists and areas would otherwise overwrite the settings
  // with the page's own defaults.
  virtual void Fill() = 0;
  virtual void Apply() = 0;
  BOOL IsFilled() const { return m_filled; }

  HRESULT ShowContextMenu(DWORD id, POINT* point, IUnknown* commandTarget, IDispatch* object) override;
  void OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) override;

  // ---- the page's elements (null or empty before the page has loaded) ----
  engine::Document* Page() const;
  engine::Element* ById(std::u16string_view id) const;
  // The elements of that tag (lower case) below root, in document order.
  static std::vector<engine::Element*> ByTag(engine::Node* root, std::u16string_view tag);
  std::u16string Value(engine::Element* control) const;
  void SetValue(engine::Element* control, std::u16string_view value) const;
  int SelectedIndex(engine::Element* select) const;
  void SetSelectedIndex(engine::Element* select, int index) const;

 protected:
  // A click on one of the page's buttons.
  virtual void OnButton(engine::Element* button) = 0;
  HRESULT OnButtonClick(IHTMLElement* element);
  void OnOK() override;
  void OnCancel() override;
  DECLARE_DHTML_EVENT_MAP()

 private:
  BOOL m_filled = FALSE;
};
