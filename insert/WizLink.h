#pragma once
// The link wizard: padding, font size and target of a link, and its frame, text colour,
// decoration and background in its four states. The controls of each state target a
// placeholder class whose rule the refresh moves onto the state's pseudo-class.
//
// A click on the sample link leads to its target file, as a browser would, once the user has
// agreed to leave the wizard's page (and its settings); the page's context menu and the
// window's system menu (Alt+Space) then offer the way back (command 33250), which shows the
// wizard's page afresh.
#include "insert/WizBase.h"

class CStrArray;

class CWizLink : public CWizBase {
 public:
  static constexpr UINT kTemplateId = 195;
  static constexpr UINT kPageId = 121;
  explicit CWizLink(CWnd* parent = nullptr) : CWizBase(kTemplateId, kPageId, parent) {}

  // Puts the way back ("←戻る", command 33250) first in the window's system menu.
  BOOL OnInitDialog() override;
  void UpdateSample() override;
  void OnWizardButton() override;
  // The sample becomes a fresh link, not yet visited.
  void ResetSample();
  // Keeps the selectors that begin with "anchor" (without regard to case).
  static void KeepAnchorRules(CStrArray& selectors, CStrArray& declarations);
  static void RenameAnchorSelectors(const CString& name, CStrArray& selectors);
  HRESULT OnButtonOK(IHTMLElement* element);
  // The menu with the way back, at the point.
  HRESULT ShowContextMenu(DWORD id, POINT* point, IUnknown* commandTarget, IDispatch* object) override;
  // Asked before the sample link leaves the wizard's page for `url`: true to go.
  virtual bool OnBeforeNavigate(const CString& url);
  // Shows the wizard's page again after the sample link led elsewhere.
  void OnWizardBack();
  // The way back chosen from the system menu; every system command then has its default too.
  void OnSysCommand(UINT id, LPARAM lParam);
  // True while the view shows the sample link's target instead of the wizard's page.
  bool IsAwayFromPage() const { return m_away; }

 protected:
  // Follows a click on (or inside) the sample link to a file: true when the click was the
  // sample link's.
  bool FollowSampleLink(IHTMLElement* clicked);
  DECLARE_DHTML_EVENT_MAP()
  DECLARE_MESSAGE_MAP()

 private:
  bool m_away = false;
};
