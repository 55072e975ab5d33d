#pragma once
// CClickMap1: the image window of the image-map editor. Its own page shows the image chosen in
// the area editor, with the map behaviour attached to it: the behaviour draws the area being
// edited over the image and turns drags into coordinates for the editor. The window owns the
// area editor and stands directly below it while the editor is open. The main frame makes it
// hidden and keeps it for its life; the insert command of clickable maps opens it.
//
// Threads: UI thread only; the engine calls the behaviour on the same thread.
#include "element/ElementPtr.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/DHtmlDialog.h"
#include "tables/ClickMap2.h"

class CMapBehave;

class CClickMap1 : public CDHtmlDialog {
 public:
  static constexpr UINT IDD = 225;
  // The page host flags: themed controls.
  static constexpr DWORD kHostFlags = 0x40000;

  // The area editor works on the page of the frame whose roles it is given.
  explicit CClickMap1(const FrameRoles& roles = FrameRoles{});
  ~CClickMap1() override;

  // Makes the window, hidden, owned by the parent, and its area editor.
  BOOL CreateHidden(CWnd* parent);

  // Opens the editor with the window below it: reads the page's images, links and
  // any map at the caret, and shows both. Nothing while they are open.
  void ShowEditor();
  // Shows an image (an absolute address) in the window, with a fresh behaviour once it is there.
  void LoadImage(const CString& url);
  // Lays the page out and paints it again, so the behaviour draws the editor's current area.
  void Relayout();
  // The area editor ended (OK or Cancel): the next insert command opens it again.
  void OnEditorClosed() { m_shown = 0; }
  int IsEditorShown() const { return m_shown; }

  CClickMap2& GetEditor() { return m_editor; }
  // The image of the window's page that carries the behaviour; empty before one is shown.
  const CElementPtr& GetImage() const { return m_image; }
  CMapBehave* GetBehavior() const { return m_behave; }
  LONG GetCookie() const { return m_cookie; }

  BOOL OnInitDialog() override;
  void OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) override;
  // The window's page offers no context menu.
  HRESULT ShowContextMenu(DWORD id, POINT* point, IUnknown* commandTarget, IDispatch* object) override;
  // The editor's OK and Cancel reach the window too: it hides.
  void OnOK() override;
  void OnCancel() override;

  HRESULT OnButtonOK(IHTMLElement* element);
  HRESULT OnButtonCancel(IHTMLElement* element);
  DECLARE_DHTML_EVENT_MAP()

 private:
  void PlaceBelowEditor();
  // The page's first image becomes the current image: 1. 0 when the page has none.
  int FindImage();
  void CreateBehavior();
  void AttachBehavior();
  void DetachBehavior();
  void ReleaseBehavior();

  CClickMap2 m_editor;
  CElementPtr m_image;
  CComPtr<CMapBehave> m_behave;
  LONG m_cookie = 0;
  int m_shown = 0;
  CString m_pendingImage;  // the image the page being loaded is to show
};
