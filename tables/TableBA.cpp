// The set of table behaviours: attaching, detaching, the table under a point, routing the
// view's mouse and choosing the target table.
#include "tables/TableBA.h"

#include "foundation/TransferTokens.h"

#include "design/DesignView.h"
#include "document/DocHelper.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"

// ---- One entry ------------------------------------------------------------------------------------

CTBehaveAndFactory::CTBehaveAndFactory(CTableBA* owner) {
  // The local pointer holds the new object only until the constructor ends. The reference that
  // QueryInterface puts into m_factory then keeps the raw m_behave valid.
  CComPtr<CTableBehave> behave = CTableBehave::Create();
  behave->SetOwner(owner);
  m_behave = behave;
  behave->QueryInterface(IID_IElementBehaviorFactory, reinterpret_cast<void**>(&m_factory));
}

void CTBehaveAndFactory::Attach(const CElementPtr& table) {
  if (table.IsEmpty()) return;
  m_table = table;
  AddBehavior();
  // The behaviour takes its table and listens to the document even when AddBehavior could not
  // attach it.
  if (m_behave) {
    m_behave->SetTable(table);
    m_behave->AdviseDocumentEvents();
  }
}

void CTBehaveAndFactory::AddBehavior() {
  CComQIPtr<IHTMLElement2> element(static_cast<IHTMLElement*>(m_table));
  if (!element || !m_factory) return;
  // The engine gets the factory as an object inside the VARIANT, next to the name in url. The
  // cookie it returns is the only handle by which removeBehavior can undo this.
  CComVariant factory(m_factory.p);
  CComBSTR url(kTableBehaveName);
  LONG cookie = -1;
  // A failure keeps the cookie -1; the behaviour still takes its table and hears the page.
  if (SUCCEEDED(element->addBehavior(url, &factory, &cookie))) m_cookie = cookie;
}

void CTBehaveAndFactory::RemoveBehavior() {
  if (m_table.IsEmpty()) return;
  CComQIPtr<IHTMLElement2> element(static_cast<IHTMLElement*>(m_table));
  VARIANT_BOOL removed = VARIANT_FALSE;
  // The cookie -1 means that nothing was attached, so there is nothing to take off the element.
  // ReleaseTable below still runs in that case.
  if (element && m_cookie != -1) element->removeBehavior(m_cookie, &removed);
  m_cookie = -1;
  if (m_behave) m_behave->ReleaseTable();
}

void CTBehaveAndFactory::Release() {
  if (!m_behave) return;
  // A drag or copy named the behaviour by a token that holds it; once off its table it is
  // nobody's source any more and must be free to go.
  CTransferTokens::RevokeObject(static_cast<IDispatch*>(m_behave));
  m_behave->UnadviseDocumentEvents();
  RemoveBehavior();
  // The owner is cleared before m_factory lets go, because that may be the last reference and the
  // destructor calls ForgetBehaviour on an owner it still has. m_behave is not usable after
  // m_factory.Release, so everything that needs it comes first.
  m_behave->SetOwner(nullptr);
  m_behave = nullptr;
  m_factory.Release();
  m_table = CElementPtr();
}

// ---- The set ----------------------------------------------------------------------------------------

CTableBA::~CTableBA() { DetachAll(); }

CDesignView* CTableBA::View() const { return m_view; }

IViewSync* CTableBA::GetViewSync() const {
  CDesignView* view = View();
  return view ? view->Roles().sync : nullptr;
}

HWND CTableBA::GetViewWindow() const {
  CDesignView* view = View();
  return view ? view->GetSafeHwnd() : nullptr;
}

HWND CTableBA::GetPageWindow() const {
  CDesignView* view = View();
  if (!view) return nullptr;
  // Without a document view, or before it has a window, the view's own window stands in.
  if (engine::DocumentView* page = view->GetDocumentView(); page && page->window()) return page->window();
  return view->GetSafeHwnd();
}

// With no window to convert by, the point comes back unchanged, still in screen coordinates.
POINT CTableBA::ToPagePoint(POINT screen) const {
  if (HWND window = GetPageWindow()) ::ScreenToClient(window, &screen);
  return screen;
}

void CTableBA::FindTables(CElementPtrA& tables) const {
  CDesignView* view = View();
  if (!view) return;
  CDocHelper document;
  CComPtr<IHTMLDocument2> held;
  view->GetDocument2(&held);
  // Detach passes the held reference on to the helper, so held does not release it as well.
  document.Attach(held.Detach());
  if (document.IsEmpty()) return;
  document.CollectTables(u"table", tables);
}

// Entries are appended without looking for existing ones, so a set that is already attached needs
// DetachAll first, or its tables get a second entry and behaviour.
void CTableBA::AttachAll() {
  CElementPtrA tables;
  FindTables(tables);
  for (INT_PTR i = 0; i < tables.GetSize(); ++i) {
    CTBehaveAndFactory entry(this);
    entry.Attach(tables[i]);
    // The array keeps a copy with its own references and the same cookie. The local entry may then
    // vanish, as its destruction does not detach anything.
    Add(entry);
  }
}

void CTableBA::DetachAll() {
  // Dropping an entry does not detach its behaviour, so each one is released explicitly before the
  // array is emptied.
  for (INT_PTR i = 0; i < GetSize(); ++i) ElementAt(i).Release();
  RemoveAll();
  m_capturing = nullptr;
  // The remembered undo target named an entry of the array just emptied; kept, it could name
  // another table, or none, once the set is attached again.
  m_lastTarget = -1;
}

// Called from the behaviour's destructor, so the pointer is only compared and never used. The
// entry stays in place with a null m_behave, which keeps the indices of the others; users of an
// entry therefore test m_behave first.
void CTableBA::ForgetBehaviour(const CTableBehave* behave) {
  if (m_capturing == behave) m_capturing = nullptr;
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (ElementAt(i).m_behave == behave) ElementAt(i).m_behave = nullptr;
}

// The result points into the array and holds only until entries are added or removed.
CTBehaveAndFactory* CTableBA::FindEntry(IHTMLElement* element) {
  if (!element) return nullptr;
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (ElementAt(i).m_table.IsSameObject(element)) return &ElementAt(i);
  return nullptr;
}

// ---- Points and mouse ---------------------------------------------------------------------------

bool CTableBA::IsPointOverTable(POINT point) {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (ElementAt(i).m_table.ContainsPoint(point)) return true;
  return false;
}

// The caller owns the reference returned in table; null means that no table lies under the point.
void CTableBA::TableAtPoint(POINT point, IHTMLElement** table) {
  if (!table) return;
  *table = nullptr;
  // With an outer table at index 0 and a nested one at index 1, the outer is taken first and then
  // replaced, being an ancestor of the other. In the opposite order the nested one is taken first
  // and stays.
  CElementPtr result;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CElementPtr& candidate = ElementAt(i).m_table;
    if (!candidate.ContainsPoint(point)) continue;
    // The innermost table wins; of two that do not nest, the earlier one.
    if (result.IsEmpty() || result.IsAncestorOf(candidate)) result = candidate;
  }
  if (!result.IsEmpty()) {
    *table = result.m_element;
    (*table)->AddRef();
  }
}

bool CTableBA::RouteMouseMessage(const MSG& msg) {
  if (msg.message != WM_MOUSEMOVE && msg.message != WM_LBUTTONDOWN && msg.message != WM_LBUTTONUP) return false;
  if (IsEmpty()) return false;
  // A capturing behaviour goes before the table under the pointer, so a drag that leaves its table
  // still receives its moves and the button release.
  CTableBehave* behave = m_capturing;
  if (!behave) {
    CComPtr<IHTMLElement> table;
    TableAtPoint(ToPagePoint(msg.pt), &table);
    CTBehaveAndFactory* entry = FindEntry(table);
    behave = entry ? entry->m_behave : nullptr;
  }
  if (!behave) return false;
  // Handling the message may lead to the entry being released; this reference keeps the object
  // alive until the call returns.
  CComPtr<CTableBehave> keep(behave);
  return behave->RouteMouse(msg);
}

bool CTableBA::SetCursorAtPoint(const MSG& msg) {
  // Capture plays no part here: the cursor comes from the innermost table under the pointer.
  const POINT point = ToPagePoint(msg.pt);
  CComPtr<IHTMLElement> table;
  TableAtPoint(point, &table);
  CTBehaveAndFactory* entry = FindEntry(table);
  if (!entry || !entry->m_behave) return false;
  entry->m_behave->SetCursorAt(point);
  return true;
}

void CTableBA::ClearSelectionsExcept(const CElementPtr& table) {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CTableBehave* behave = ElementAt(i).m_behave;
    if (behave && !behave->IsOnTable(table)) behave->ClearSelection();
  }
}

// ---- Target table ---------------------------------------------------------------------------------

int CTableBA::FindSelectedTable() const {
  // If several tables have a selection, the one with the lowest index wins.
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).m_behave && GetAt(i).m_behave->HasSelection()) return static_cast<int>(i);
  return -1;
}

int CTableBA::FindTargetTableQuiet() const {
  const int selected = FindSelectedTable();
  if (selected >= 0) return selected;
  // A lone table needs no selection to be the target. With two tables and no selection the answer
  // is -1, as the choice would be ambiguous.
  return GetSize() == 1 && GetAt(0).m_behave ? 0 : -1;
}

int CTableBA::FindTargetTable() {
  const int target = FindTargetTableQuiet();
  if (target >= 0) return target;
  // The first message says that there are several tables and asks the user to select a cell in
  // one; the second says that there is no table.
  if (GetSize() > 1)
    ShowTargetMessage(u"表が複数あります。どれかセルを選択して操作対象となる表を選択してください。", MB_ICONEXCLAMATION);
  else
    ShowTargetMessage(u"表がありません！", MB_ICONERROR);
  return -1;
}

void CTableBA::ShowTargetMessage(LPCWSTR text, UINT type) { AfxMessageBox(text, type | MB_OK); }

void CTableBA::GetTargetTableElement(IHTMLElement** element) const {
  if (!element) return;
  *element = nullptr;
  // Only a table with a selection counts here, so a lone table without one gives null although
  // FindTargetTable would accept it. The caller releases the element returned.
  const int selected = FindSelectedTable();
  if (selected < 0) return;
  *element = GetAt(selected).m_table.m_element;
  if (*element) (*element)->AddRef();
}

// The pointer is borrowed from the entry and carries no reference. An index from FindTargetTable
// implies a behaviour that is not null, so null here means the user has already had the message.
CTableBehave* CTableBA::Target() {
  const int index = FindTargetTable();
  return index >= 0 ? ElementAt(index).m_behave : nullptr;
}
