#pragma once
// CMidView and CMidAnalDlg: the middle column of the analysis window. The view hosts a child
// dialog (template 291) whose tab control switches between two pages: "属性・スタイル", the
// element's property list (CElemList), and "CSS追跡", the trace of the rules applied to it
// (CStyleAppliedView). The pages are hidden and shown, never rebuilt, so each keeps its rows
// and scroll position.
//
// Threads: UI thread only.
#include <vector>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/View.h"

class CElemList;
class CStyleAppliedView;

class CMidAnalDlg : public CDialogEx {
  DECLARE_DYNAMIC(CMidAnalDlg)

 public:
  static constexpr UINT kTemplate = 291;
  static constexpr int kTab = 1126;

  CMidAnalDlg();

  // Page 0, the property list, and page 1, the trace; an invalid-argument error before the
  // dialog made them.
  CElemList* GetElemList() const;
  CStyleAppliedView* GetStyleAppliedView() const;
  // Shows page 0 or 1 as the tab of that index does.
  void SelectPage(int tab);

  BOOL OnInitDialog() override;
  // A child pane: Enter and Escape must not end it.
  void OnOK() override {}
  void OnCancel() override {}
  void OnSize(UINT type, int cx, int cy);
  void OnTabSelChange(NMHDR* notify, LRESULT* result);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void CreatePages();
  void SetUpTabs();

  // The pages are views: each goes with its window, with this dialog.
  std::vector<CWnd*> m_pages;
  int m_initialised = 0;
};

class CMidView : public CView {
  DECLARE_DYNCREATE(CMidView)

 public:
  CMidView();

  CElemList* GetElemList() const { return m_dialog.GetElemList(); }
  CStyleAppliedView* GetStyleAppliedView() const { return m_dialog.GetStyleAppliedView(); }
  CMidAnalDlg& GetDialog() { return m_dialog; }

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnDraw(CDC*) override {}
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CMidAnalDlg m_dialog;
};
