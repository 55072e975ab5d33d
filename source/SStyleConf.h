#pragma once
// CSStyleConf: the modeless dialog that customises how the source view shows the page: the
// CSS of each colouring class, per-tag overrides of those classes and each tag's wrap kind,
// on three tabbed pages. The main frame makes it hidden with its window and shows it for the
// Tools menu's item; OK and "キャンセル" only hide it, so edits not applied stay on the pages
// until a page fills itself again. Applied values go to the settings in memory; the source is
// coloured with them from the next colouring on.
//
// Threads: UI thread only.
#include <array>

#include "platform/mfc/CommonControlWnds.h"
#include "platform/mfc/Dialog.h"
#include "source/IE1.h"
#include "source/IE2.h"
#include "source/IE3.h"

class CSStyleConf : public CDialog {
 public:
  static constexpr UINT kTemplateId = 285;
  static constexpr UINT kTabId = 1126;
  static constexpr UINT kApplyId = 1004;

  CSStyleConf() : CDialog(kTemplateId, nullptr) {}

  // Makes the hidden dialog, owned by `owner`.
  BOOL CreateHidden(CWnd* owner);
  // Shows the page of the current tab and the dialog.
  void Open();

  CIE1 m_ie1;
  CIE2 m_ie2;
  CIE3 m_ie3;
  CTabCtrl m_tab;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  BOOL OnInitDialog() override;
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnTabChange(NMHDR* header, LRESULT* result);
  void OnApply();
  void OnOK() override;
  void OnCancel() override;
  DECLARE_MESSAGE_MAP()

 private:
  CSStylePage* PageOfTab(int tab);
  std::array<CSStylePage*, 3> Pages() { return {&m_ie1, &m_ie2, &m_ie3}; }
  void ShowCurrentPage();
  void Layout();
  SIZE m_minSize{};
};
