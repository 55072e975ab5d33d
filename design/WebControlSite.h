#pragma once
// CWebControlSite: the control site in which the design view hosts the engine. It answers the
// engine's host questions: the program's own context menu instead of the engine's, the
// program's drop target instead of the engine's (registered on the design view window), the
// host flags, and no to every other customisation and every service.
//
// UI thread only: the engine asks its host on the thread that shows it.
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/engine/host/HostInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"

class CDesignView;
class CInterDropTarget;
class CCmdTarget;

class CWebControlSite final : public IDocHostUIHandler, public IServiceProvider, public CRefCounted {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return AddRefImpl(); }
  ULONG Release() override { return ReleaseImpl(); }

  explicit CWebControlSite(CDesignView* view);

  // Set by the design view right after it makes the site: the drop target then goes on the
  // view's window.
  int designView = 0;

  // The program's "text_select" menu at the screen point, with the anchor and style items
  // when the selection's element calls for them; the engine shows nothing of its own.
  virtual int ShowOwnContextMenu(DWORD id, POINT* screenPoint, IDispatch* object);
  // TRUE: the engine handles every key itself (the view's own keys were taken before).
  virtual int TranslateAcceleratorHook(MSG* msg, const GUID* group, DWORD command);
  HWND GetDesignViewWindow() const;
  CInterDropTarget* GetDropTargetObject() const { return dropTarget; }
  // The view is going: the site forgets it and its target leaves the view's window.
  void DetachView();

  // IDocHostUIHandler
  HRESULT ShowContextMenu(DWORD id, POINT* screenPoint, IUnknown* commandTarget, IDispatch* object) override;
  HRESULT GetHostInfo(DOCHOSTUIINFO* info) override;
  HRESULT ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*, IOleInPlaceUIWindow*) override {
    return S_OK;
  }
  HRESULT HideUI() override { return S_OK; }
  HRESULT UpdateUI() override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }
  HRESULT OnDocWindowActivate(BOOL) override { return S_OK; }
  HRESULT OnFrameWindowActivate(BOOL) override { return S_OK; }
  HRESULT ResizeBorder(const RECT*, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  HRESULT TranslateAccelerator(MSG* msg, const GUID* group, DWORD command) override;
  HRESULT GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_INVALIDARG; }
  HRESULT GetDropTarget(IDropTarget* engineTarget, IDropTarget** target) override;
  HRESULT GetExternal(IDispatch** external) override;
  HRESULT TranslateUrl(DWORD translate, LPWSTR url, LPWSTR* translated) override;
  HRESULT FilterDataObject(IDataObject* data, IDataObject** filtered) override;

  // IServiceProvider
  HRESULT QueryService(REFGUID service, REFIID riid, void** ppv) override;

 private:
  ~CWebControlSite() override;

  CDesignView* m_view;
  CInterDropTarget* dropTarget;  // one reference, made with the site
};
