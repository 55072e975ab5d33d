#pragma once
// CClassPasteDlg ("クラス・ペースト", template 165): lists every class name of the page (used
// by elements, then those only the style sheets name; list 1019) and gives the chosen ones to
// the selected element or to the design selection, as far as the penetration level of list
// 1012 asks ("低", "中", "高": 1 to 3). Made by the main frame, shown by its command; every
// showing reloads the list. UI thread only.
#include "text/StrArray.h"
#include "widgets/BitDialog.h"

class IPageViews;
class IViewSync;

class CClassPasteDlg : public CBitDialog {
 public:
  // The classes of the page the views show are offered and pasted over its design selection.
  CClassPasteDlg(IPageViews* views, IViewSync* sync, CWnd* parent = nullptr)
      : CBitDialog(165, parent), m_views(views), m_sync(sync) {}
  BOOL OnInitDialog() override;
  void Refresh() override { FillClassList(); }
  void FillClassList();
  void OnOK() override;

  CStrArray m_classes;  // the names chosen at the last OK
  int m_invasion = 2;   // the penetration level chosen at the last OK

 private:
  IPageViews* m_views;
  IViewSync* m_sync;  // where the paste commits its edit; null commits nothing
};
