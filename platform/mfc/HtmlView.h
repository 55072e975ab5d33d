#pragma once
// CHtmlView: a view that shows a page through the engine. Navigation completes
// asynchronously: Navigate2 returns at once and the page passes through the ready
// states loading, interactive and complete as the message queue runs, with
// OnNavigateComplete2 and OnDocumentComplete told on the way.
#include "platform/engine/host/DocumentView.h"
#include "platform/mfc/String.h"
#include "platform/mfc/View.h"

class COleControlSite;

// The ambient property through which the view's control asks for download-control flags.
constexpr DISPID DISPID_AMBIENT_DLCONTROL = -5512;

class CHtmlView : public CView, private engine::DocumentViewSite {
  DECLARE_DYNCREATE(CHtmlView)

 public:
  CHtmlView();

  // "about:blank" or a file: URL; other URLs are not loaded (and nothing is told).
  // The flags, target, headers and post data of the platform's signature are not used.
  void Navigate2(LPCWSTR url, DWORD flags = 0, LPCWSTR targetFrame = nullptr, LPCWSTR headers = nullptr,
                 LPVOID postData = nullptr, DWORD postDataLength = 0);
  void GoBack();
  void GoForward();
  // The page shown, with a reference for the caller; null before the window exists.
  LPDISPATCH GetHtmlDocument() const;
  CString GetLocationURL() const;
  // The control site the engine consults (IDocHostUIHandler for context menus, host
  // flags and accelerators); it takes effect from the next navigation on, and for menus
  // and keys at once. Null removes it.
  void SetControlSite(IUnknown* site) { m_controlSite = site; }
  // The engine's side of the view: its window and page.
  engine::DocumentView* GetDocumentView() const { return m_documentView; }

  // The control's properties. Silent: the stand-in never shows dialogs, so only the
  // value is kept. Drop target: whether the engine's window takes drops, through the
  // drop target the control site's GetDropTarget gives (on by default).
  void SetSilent(BOOL silent) { m_silent = silent; }
  BOOL GetSilent() const { return m_silent; }
  void SetRegisterAsDropTarget(BOOL registered);
  BOOL GetRegisterAsDropTarget() const { return m_registerAsDropTarget; }

  // Each call loads about:blank, so a view updated twice loads it twice.
  void OnInitialUpdate() override;
  virtual void OnNavigateComplete2(LPCWSTR url);
  virtual void OnDocumentComplete(LPCWSTR url);
  // An ambient property the control asks for; TRUE with the value set when answered.
  // The view asks for DISPID_AMBIENT_DLCONTROL (VT_I4, DLCTL_ flags) as each page loads.
  virtual BOOL OnAmbientProperty(COleControlSite* site, DISPID id, VARIANT* value);

  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* oldWnd);
  void OnDestroy();

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

 private:
  void OnPageInteractive(const std::u16string& url) override;
  void OnPageComplete(const std::u16string& url) override;
  bool DownloadControl(DWORD& flags) override;
  IUnknown* ControlSite() override { return m_controlSite; }

  engine::DocumentView* m_documentView = nullptr;  // lives with its child window
  BOOL m_silent = FALSE;
  BOOL m_registerAsDropTarget = TRUE;
  CComPtr<IUnknown> m_controlSite;
};
