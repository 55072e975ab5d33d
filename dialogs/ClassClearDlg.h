#pragma once
// CClassClearDlg ("クラス・クリア", template 166): lists the class names used inside the
// selected element or the design selection (list 1020) and removes the chosen ones there.
// Made by the main frame, shown by its command; every showing reloads the list. UI thread only.
#include "text/StrArray.h"
#include "widgets/BitDialog.h"

class IPageViews;
class IViewSync;

class CClassClearDlg : public CBitDialog {
 public:
  // The classes around the design selection of the views are offered and cleared.
  CClassClearDlg(IPageViews* views, IViewSync* sync, CWnd* parent = nullptr)
      : CBitDialog(166, parent), m_views(views), m_sync(sync) {}
  void Refresh() override { FillClassList(); }
  void FillClassList();
  void OnOK() override;

  CStrArray m_classes;  // the names chosen at the last OK

 private:
  IPageViews* m_views;
  IViewSync* m_sync;  // where the clearing commits its edit; null commits nothing
};
