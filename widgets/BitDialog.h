#pragma once
// The bases of the editor's tool dialogs, which live as long as the main window and are shown
// and hidden many times: OK and Cancel hide a modeless dialog instead of ending it (or do
// nothing while its keep-visible toggle is on), showing it reloads its contents (Refresh), and
// a caption-button strip at its top-right corner offers reload and keep-visible. Both can also
// run modally; a dialog that ever ran modally keeps OK and Cancel ending it. UI thread only.
#include "foundation/SizeDialog.h"
#include "platform/mfc/DHtmlDialog.h"
#include "widgets/PseudoSys.h"

class CBitDialog : public CSizeDialog {
 public:
  // Dialog 108 by default.
  explicit CBitDialog(CWnd* parent = nullptr) : CBitDialog(108, parent) {}
  CBitDialog(UINT templateId, CWnd* parent) : CSizeDialog(templateId, parent), strip(this) {}

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange*) override {}
  // Reloads the dialog's contents from the current page or selection; nothing here.
  virtual void Refresh() {}

  CPseudoSys strip;
  BOOL keepVisible = FALSE;
  BOOL modal = FALSE;

 protected:
  void OnMoving(UINT side, LPRECT rect);
  void OnSizing(UINT side, LPRECT rect);
  LRESULT OnPseudoSys(WPARAM code, LPARAM lParam);
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()
};

class CBitDHtmlDialog : public CDHtmlDialog {
 public:
  // Dialog 109 with page 110 by default.
  explicit CBitDHtmlDialog(CWnd* parent = nullptr) : CBitDHtmlDialog(109, 110, parent) {}
  CBitDHtmlDialog(UINT templateId, UINT htmlResId, CWnd* parent)
      : CDHtmlDialog(templateId, htmlResId, parent), strip(this) {}

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  virtual void Refresh() {}
  // The page shows no context menu.
  HRESULT ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_OK; }
  // For dialogs with nothing to reload.
  void DisableStripAction() { strip.DisableAction(); }

  CPseudoSys strip;
  BOOL keepVisible = FALSE;
  BOOL modal = FALSE;

 protected:
  void OnMoving(UINT side, LPRECT rect);
  void OnSizing(UINT side, LPRECT rect);
  LRESULT OnPseudoSys(WPARAM code, LPARAM lParam);
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()
};
