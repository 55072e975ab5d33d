#pragma once
// CDlgWrap<T>: shows a tool-bar panel (a modeless dialog class T with its template id T::IDD)
// inside the small modal "入力ウィンドウ" with OK and Cancel, so that a panel can also be used
// from a menu. The panel is made from a copy of its template turned into a child window (the
// resource itself is never changed), and the host is fitted around it with its buttons along
// the bottom. Enter or Escape handled by the panel closes the host with OK or Cancel.
//
// The caller reads the result from the panel (Panel()) after DoModal answered IDOK.
//
// Threads: UI thread only.
#include <memory>

#include "platform/mfc/Dialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

constexpr UINT kDlgWrapTemplate = 273;

template <class T>
class CDlgWrap : public CDialog {
 public:
  // The hosted panel: the panel class whose OK and Cancel also end the host.
  class T2 : public T {
   public:
    explicit T2(CDlgWrap* host) : m_host(host) {}
    ~T2() override = default;
    void OnOK() override {
      T::OnOK();
      m_host->OnOK();
    }
    void OnCancel() override {
      T::EndDialog(IDCANCEL);
      m_host->OnCancel();
    }

   private:
    CDlgWrap* m_host;
  };

  CDlgWrap() : CDialog(kDlgWrapTemplate, nullptr), m_panel(std::make_unique<T2>(this)) {}
  // The panel goes before the dialog part.
  ~CDlgWrap() override {
    if (m_panel && m_panel->GetSafeHwnd()) m_panel->DestroyWindow();
    m_panel.reset();
  }

  T& Panel() { return *m_panel; }
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    const DialogTemplate* resource = AfxFindDialogTemplate(T::IDD);
    if (!resource) return TRUE;
    // The panel becomes a child of the host; the resource stays as it is.
    DialogTemplate child = *resource;
    child.style = (child.style | WS_CHILD) & ~(WS_POPUP | WS_BORDER | WS_THICKFRAME);
    if (!m_panel->CreateIndirect(&child, this)) return TRUE;
    m_panel->ShowWindow(SW_SHOW);
    FitAroundPanel();
    return TRUE;
  }

 private:
  void FitAroundPanel() {
    RECT window{}, client{}, panel{}, cancelRect{}, okRect{};
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    m_panel->GetWindowRect(&panel);
    CWnd* ok = GetDlgItem(IDOK);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    if (!ok || !cancel) return;
    ok->GetWindowRect(&okRect);
    cancel->GetWindowRect(&cancelRect);
    const int cancelHeight = cancelRect.bottom - cancelRect.top;
    // The frame's thickness on each side, around the panel, and room for the buttons below.
    const RECT fitted{panel.left - (client.left - window.left), panel.top - (client.top - window.top),
                      panel.right + (window.right - client.right),
                      panel.bottom + (window.bottom - client.bottom) + 3 + cancelHeight};
    MoveWindow(&fitted, TRUE);
    // The panel keeps its place at the top-left of the client area.
    m_panel->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT inner{};
    GetClientRect(&inner);
    const int okWidth = okRect.right - okRect.left, okHeight = okRect.bottom - okRect.top;
    const int cancelWidth = cancelRect.right - cancelRect.left;
    const int okLeft = inner.right - 1 - okWidth;
    const int top = inner.bottom - 1 - okHeight;
    ok->MoveWindow(okLeft, top, okWidth, okHeight, TRUE);
    cancel->MoveWindow(okLeft - 1 - cancelWidth, inner.bottom - 1 - cancelHeight, cancelWidth, cancelHeight, TRUE);
  }

  std::unique_ptr<T2> m_panel;
};
