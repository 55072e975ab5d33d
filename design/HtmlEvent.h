#pragma once
// CHtmlEvent: the automation object the program assigns to an event-handler property of the
// design document or of an element (onselectionchange, ondragstart...). The engine calls the
// object's default dispatch member when the event fires, so every subclass is reached through
// that one member, whatever event it is attached to, and does its work in OnEvent.
//
// Sinks live as members of their owners (the main frame, the 2-D edit panel), never on the
// heap: each holds one reference of its own from construction on, so the references the
// engine takes and releases never destroy it.
//
// Threads: UI thread only; the engine calls the sinks inside its own event dispatch.
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/CmdTarget.h"
#include "platform/win/WinTypes.h"

class CHtmlView;
class CWnd;

// The dispatch interface of the program's type library that the sinks answer for.
extern const IID IID_IHtmlEvent;

// What the selection-change sink reports to: the design view's hook for a change of the
// engine's own selection. A window that does not implement it hears nothing, which is what the
// program wants: the design view keeps its own selection.
class IDocumentSelectionHook {
 public:
  virtual void OnDocumentSelectionChange() = 0;

 protected:
  ~IDocumentSelectionHook() = default;
};

class CHtmlEvent : public CCmdTarget, public IDispatch {
  DECLARE_DYNAMIC(CHtmlEvent)

 public:
  CHtmlEvent();
  ~CHtmlEvent() override;
  CHtmlEvent(const CHtmlEvent&) = delete;
  CHtmlEvent& operator=(const CHtmlEvent&) = delete;

  // The object's IDispatch, with a reference for the caller when addRef is TRUE.
  IDispatch* GetIDispatch(BOOL addRef);
  ULONG GetRefCount() const { return m_refs; }

  // ---- IUnknown: IUnknown, IDispatch and IHtmlEvent all give the one IDispatch ----
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  // Never destroys the object: its owner does.
  ULONG Release() override;

  // ---- IDispatch: one member, "onselectionchange", dispatch id 0, no parameters ----
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;

  // The view becomes the owner window and this object the handler of its document's
  // onselectionchange; nothing is set when the view shows no document.
  void AttachToDocumentSelectionChange(CHtmlView* view);
  CWnd* GetOwnerWindow() const { return m_pOwnerWnd; }

  // The event: nothing here; each subclass fills it in.
  virtual void OnEvent();

  DECLARE_MESSAGE_MAP()

 protected:
  // The automation side is ready from construction on.
  void EnableAutomation() { m_automation = 1; }
  // The dispatch map's one member.
  void InvokeEvent() { OnEvent(); }
  // A VT_DISPATCH variant holding this object's IDispatch (with its own reference).
  void MakeHandlerVariant(VARIANT& value);

  CWnd* m_pOwnerWnd = nullptr;

 private:
  ULONG m_refs = 1;  // the object's own reference
  int m_automation = 0;
};

// The design document's selection-change handler: tells the owner window's hook.
class CDesignEvent : public CHtmlEvent {
 public:
  ~CDesignEvent() override = default;
  void OnEvent() override;
};

// The sinks below notify their target window: SendMessage(target, WM_APP_NOTIFY, code, 0), so
// that the receiver acts while the engine still dispatches the event and can change the
// current event object. A null target window receives nothing.

// The design document's drag-start handler: code 25 makes the design view cancel the engine's
// drag and start its own drag of the design selection.
class COnDragStart : public CHtmlEvent {
 public:
  ~COnDragStart() override = default;
  // Nothing is set without a document.
  void Attach(IHTMLDocument2* document, HWND target);
  void OnEvent() override;
  HWND GetTargetWindow() const { return m_hTargetWnd; }

 private:
  HWND m_hTargetWnd = nullptr;
};

// An element's drag handler (code 6).
class COnDragEvent : public CHtmlEvent {
 public:
  ~COnDragEvent() override = default;
  // Nothing is set when the element gives no IHTMLElement2.
  void Attach(IHTMLElement* element, HWND target);
  void OnEvent() override;
  HWND GetTargetWindow() const { return m_hTargetWnd; }

 private:
  HWND m_hTargetWnd = nullptr;
};

// The document's mouse-move handler (code 9).
class COnMouseMove : public CHtmlEvent {
 public:
  ~COnMouseMove() override = default;
  void Attach(IHTMLDocument2* document, HWND target);
  void OnEvent() override;
  HWND GetTargetWindow() const { return m_hTargetWnd; }

 private:
  HWND m_hTargetWnd = nullptr;
};

// The document's mouse-out handler (code 13).
class COnMouseOut : public CHtmlEvent {
 public:
  ~COnMouseOut() override = default;
  void Attach(IHTMLDocument2* document, HWND target);
  void OnEvent() override;
  HWND GetTargetWindow() const { return m_hTargetWnd; }

 private:
  HWND m_hTargetWnd = nullptr;
};
