#pragma once
// CDHtmlDialog: a dialog whose face is an HTML page shown by the engine. The frame comes
// from the dialog template (in dialog units); the page fills its client area, loaded from
// an RT_HTML resource (in the charset it declares) or a file. Values move between the
// dialog's members and the page's elements through the DDX_DHtml_ functions, by element
// id, and the page's events reach the dialog's handlers through its DHTML event map.
// Scripts of the page are not run; handlers in the dialog do their work.
#include "platform/com/ComPtr.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/host/HostInterfaces.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Dialog.h"

struct IHTMLDocument2;
struct IHTMLElement;
class CDHtmlDialog;
class CDHtmlEventSink;

// How an event map entry picks the elements it is for.
enum DHtmlEventMapEntryType {
  DHTMLEVENTMAPENTRY_NAME,  // the element of that id (or inside it); a null name: the document
  DHTMLEVENTMAPENTRY_TAG,   // every element of that tag name (or inside one)
  DHTMLEVENTMAPENTRY_END,
};

using DHEVTFUNCCONTROL = HRESULT (CDHtmlDialog::*)(IHTMLElement* element);

struct DHtmlEventMapEntry {
  DHtmlEventMapEntryType nType;
  DISPID dispId;
  LPCWSTR szName;
  DHEVTFUNCCONTROL pfnEventFunc;
};

#define DECLARE_DHTML_EVENT_MAP() const DHtmlEventMapEntry* GetDHtmlEventMap() override;
#define BEGIN_DHTML_EVENT_MAP(theClass)                          \
  const DHtmlEventMapEntry* theClass::GetDHtmlEventMap() {      \
    using ThisClass = theClass;                                 \
    static const DHtmlEventMapEntry entries[] = {
#define DHTML_EVENT(dispid, elemName, memberFxn) \
  {DHTMLEVENTMAPENTRY_NAME, dispid, elemName, static_cast<DHEVTFUNCCONTROL>(&ThisClass::memberFxn)},
#define DHTML_EVENT_TAG(dispid, tagName, memberFxn) \
  {DHTMLEVENTMAPENTRY_TAG, dispid, tagName, static_cast<DHEVTFUNCCONTROL>(&ThisClass::memberFxn)},
#define DHTML_EVENT_ONCLICK(elemName, memberFxn) DHTML_EVENT(DISPID_HTMLELEMENTEVENTS_ONCLICK, elemName, memberFxn)
#define DHTML_EVENT_ONCHANGE(elemName, memberFxn) DHTML_EVENT(DISPID_HTMLELEMENTEVENTS_ONCHANGE, elemName, memberFxn)
#define DHTML_EVENT_ONFOCUSOUT(elemName, memberFxn) DHTML_EVENT(DISPID_HTMLELEMENTEVENTS_ONFOCUSOUT, elemName, memberFxn)
#define DHTML_EVENT_ONKEYDOWN(elemName, memberFxn) DHTML_EVENT(DISPID_HTMLELEMENTEVENTS_ONKEYDOWN, elemName, memberFxn)
#define DHTML_EVENT_ONKEYPRESS(elemName, memberFxn) DHTML_EVENT(DISPID_HTMLELEMENTEVENTS_ONKEYPRESS, elemName, memberFxn)
#define DHTML_EVENT_ONKEYUP(elemName, memberFxn) DHTML_EVENT(DISPID_HTMLELEMENTEVENTS_ONKEYUP, elemName, memberFxn)
#define END_DHTML_EVENT_MAP()                          \
  {DHTMLEVENTMAPENTRY_END, 0, nullptr, nullptr},       \
  }                                                    \
  ;                                                    \
  return entries;                                      \
  }

// The numbers the page's events are told by.
constexpr DISPID DISPID_HTMLELEMENTEVENTS_ONCLICK = DISPID_EVMETH_ONCLICK;  // -600
constexpr DISPID DISPID_HTMLELEMENTEVENTS_ONKEYDOWN = DISPID_EVMETH_ONKEYDOWN;
constexpr DISPID DISPID_HTMLELEMENTEVENTS_ONKEYPRESS = DISPID_EVMETH_ONKEYPRESS;
constexpr DISPID DISPID_HTMLELEMENTEVENTS_ONKEYUP = DISPID_EVMETH_ONKEYUP;
constexpr DISPID DISPID_HTMLELEMENTEVENTS_ONCHANGE = DISPID_EVMETH_ONCHANGE;
constexpr DISPID DISPID_HTMLELEMENTEVENTS_ONFOCUSOUT = DISPID_EVMETH_ONFOCUSOUT;
constexpr DISPID DISPID_HTMLDOCUMENTEVENTS_ONCLICK = DISPID_EVMETH_ONCLICK;
constexpr DISPID DISPID_HTMLDOCUMENTEVENTS_ONFOCUSOUT = DISPID_EVMETH_ONFOCUSOUT;

class CDHtmlDialog : public CDialog, private engine::DocumentViewSite {
  DECLARE_DYNAMIC(CDHtmlDialog)

 public:
  CDHtmlDialog();
  // The template gives the frame; the HTML resource (0 for none) the page.
  explicit CDHtmlDialog(UINT templateId, UINT htmlResId = 0, CWnd* parent = nullptr);
  ~CDHtmlDialog() override;

  UINT m_nHtmlResID = 0;
  // The DOCHOSTUIFLAG_ bits the page is shown with, read as each page starts loading.
  DWORD m_dwHostFlags = DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_NO3DBORDER;
  void SetHostFlags(DWORD flags) { m_dwHostFlags = flags; }

  // Makes the page's view and starts loading the page resource. The values move into the
  // page (UpdateData(FALSE)) once the page is complete, not here.
  BOOL OnInitDialog() override;
  // Starts loading an RT_HTML resource: its bytes are read in the charset they declare
  // (a byte-order mark or META charset, UTF-8 otherwise). FALSE when there is no such
  // resource or no view yet.
  BOOL LoadFromResource(UINT htmlResId);
  // Starts loading a file: URL or an absolute path. FALSE without a view or for other URLs.
  BOOL Navigate(LPCWSTR url);
  // The page is complete: its events are connected and the values moved into it.
  virtual void OnDocumentComplete(LPDISPATCH disp, LPCWSTR url);

  // The page shown, with a reference for the caller; E_NOINTERFACE before there is one.
  HRESULT GetDHtmlDocument(IHTMLDocument2** document);
  // The element of that id, with a reference; E_NOINTERFACE when there is none.
  HRESULT GetElement(LPCWSTR id, IHTMLElement** element);
  // The engine's side: the window showing the page, and the page.
  engine::DocumentView* GetDocumentView() const { return m_view; }

  // What the dialog answers the view. The context menu: S_OK the dialog showed its own (or
  // none), S_FALSE leaves the menu to the dialog's window (WM_CONTEXTMENU).
  virtual HRESULT ShowContextMenu(DWORD id, POINT* point, IUnknown* commandTarget, IDispatch* object);
  virtual HRESULT GetHostInfo(DOCHOSTUIINFO* info);
  // A key before the page sees it: Esc cancels the dialog and Enter ends it with OK (S_OK),
  // except where the page's focused control takes Enter itself (a text area, a button, an
  // open list); other keys go to the page (S_FALSE).
  virtual HRESULT TranslateAccelerator(MSG* msg, const GUID* group, DWORD command);

  // Every event of the page, before the event map: TRUE when the dialog handled it (the
  // map is then skipped) with *result the answer.
  virtual BOOL DHtmlEventHook(HRESULT* result, DISPID id, DISPPARAMS* params, VARIANT* varResult,
                              EXCEPINFO* exception, UINT* argError);
  virtual const DHtmlEventMapEntry* GetDHtmlEventMap();
  // The page's event whose handlers run now (window.event); E_FAIL between events.
  HRESULT GetEvent(IHTMLEventObj** event);

  // Called by the dialog's event sink for each event of the page.
  HRESULT OnPageEvent(DISPID id);

  void OnSize(UINT type, int cx, int cy);
  void OnDestroy();
  void OnSetFocus(CWnd* oldWnd);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

 private:
  void OnPageInteractive(const std::u16string& url) override;
  void OnPageComplete(const std::u16string& url) override;
  IUnknown* ControlSite() override;
  void disconnect();

  engine::DocumentView* m_view = nullptr;  // lives with its child window
  CComPtr<CDHtmlEventSink> m_site;               // the view's host handler and the page's event sink
  DWORD m_sinkCookie = 0;
  std::u16string m_pendingHtml;  // a resource page waiting for the blank page to be ready
  std::u16string m_pendingUrl;
  bool m_hasPending = false;
};

// The values of page elements by id. An id the page lacks leaves the member as it is on
// the way out and the page unchanged on the way in.
// The value of a text field or text area (its text, as typed).
void DDX_DHtml_ElementText(CDataExchange* dx, LPCWSTR id, CString& value);
void DDX_DHtml_ElementInnerText(CDataExchange* dx, LPCWSTR id, CString& value);
void DDX_DHtml_ElementInnerHtml(CDataExchange* dx, LPCWSTR id, CString& value);
// A check box: BST_CHECKED (1) or BST_UNCHECKED (0).
void DDX_DHtml_CheckBox(CDataExchange* dx, LPCWSTR id, int& value);
// The radio buttons named `name`: the index of the checked one in page order, -1 for none.
void DDX_DHtml_Radio(CDataExchange* dx, LPCWSTR name, long& value);
// A select's selected index (-1 none), and its value (an unknown value selects none).
void DDX_DHtml_SelectIndex(CDataExchange* dx, LPCWSTR id, long& value);
void DDX_DHtml_SelectValue(CDataExchange* dx, LPCWSTR id, CString& value);
