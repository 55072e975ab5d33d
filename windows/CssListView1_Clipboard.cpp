// The rule list's rows through the clipboard and by drag and drop: the selected rows leave as
// the row text (all seven cells), as CSS text and as the row text in narrow form; rows come in
// from the row text, from CSS text of other programs and from dropped style sheet files.
#include <algorithm>

#include "foundation/DataObj.h"
#include "foundation/DataObjReader.h"
#include "foundation/HtmlFile.h"
#include "foundation/IMainFrameHost.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/com/OleClipboard.h"
#include "platform/com/RefCounted.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Keys.h"
#include "platform/win/ShellDrop.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "windows/Css.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"

namespace {

// Written for rows of whichever list calls MakeRowData, so it does not tell which pane they came
// from.
constexpr const char16_t* kRowPrefix = u"FromUpperView";
// OnTimer acts on this id alone and hands the others to the base class, so it must differ from the
// ids the base uses.
constexpr UINT_PTR kDragScrollTimer = 0x4C31;
constexpr UINT kDragScrollDelay = 80;  // ms between rows while a drag rests at an edge

// A new data object holding the rows.
CComPtr<CDataObj> MakeRowData(CCssListView1& view, const CArray<int>& rows) {
  // Both texts are built here, while the row indices still hold; the object gets strings, not
  // rows, so the rows may be deleted once it has been handed over.
  CComPtr<CDataObj> data(new CDataObj);
  CCssListText text;
  CString xml, css;
  text.RowsToXml(view.GetListCtrl(), rows, kRowPrefix, xml);
  text.RowsToCss(view.GetListCtrl(), rows, css);
  // The view's window goes along as the source: DropEffectFor compares it with its own window to
  // tell a drag within one list from a drag between lists.
  data->SetCssListRows(view.m_hWnd, xml, css);
  return data;
}

}  // namespace

// ---- the drop target ------------------------------------------------------------------------------

class CCssListDropTarget final : public IDropTarget, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS
  explicit CCssListDropTarget(CCssListView1* view) : m_view(view) {}

  HRESULT DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    // Kept because DragOver is not given the data object; DragLeave and Drop let go of it.
    m_data = data;
    // The effect is worked out at the first move.
    if (effect) *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) override {
    DWORD chosen = DROPEFFECT_NONE;
    if (m_view && m_data) {
      // Scrolling comes before highlighting, so that the row marked is the one under the pointer
      // after the list has moved.
      m_view->ScrollForDragAt(POINT{point.x, point.y});
      m_view->HighlightDropRow(POINT{point.x, point.y});
      CDataObjReader reader;
      reader.Attach(m_data, FALSE);
      chosen = m_view->DropEffectFor(reader, keyState);
    }
    // On entry *effect holds what the source allows. A move (2) against a source that allows copy
    // and move (3) stays 2; against one that allows only copy (1) it becomes 0, no drop. An entry
    // value of 0 leaves the choice as it is.
    if (effect) *effect = chosen & (*effect ? *effect : chosen);
    return S_OK;
  }
  HRESULT DragLeave() override {
    if (m_view) {
      m_view->StopDragScroll();
      m_view->ClearDropHighlight();
    }
    m_data.Release();
    return S_OK;
  }
  HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override {
    DWORD chosen = DROPEFFECT_NONE;
    if (m_view && data) {
      CDataObjReader reader;
      reader.Attach(data, FALSE);
      // Worked out afresh from the keys held at the release, which may differ from those at the
      // last DragOver.
      chosen = m_view->DropEffectFor(reader, keyState);
      if (effect && *effect) chosen &= *effect;
      // The timer goes first, so that no further scroll moves another row under the drop point.
      m_view->StopDragScroll();
      // Called for its hit test: it answers the row under the point, or -1. The highlight it sets
      // is taken away at once, before new rows shift the indices.
      const int highlighted = m_view->HighlightDropRow(POINT{point.x, point.y});
      m_view->ClearDropHighlight();
      if (chosen != DROPEFFECT_NONE) {
        // New rows go in before the row under the pointer; a drop on no row appends them.
        const int row = highlighted >= 0 ? highlighted : m_view->GetListCtrl().GetItemCount();
        CHisGroup group(*m_view);
        m_view->InsertFromData(reader, row, TRUE);
      }
    }
    m_data.Release();
    if (effect) *effect = chosen;
    return S_OK;
  }
  // COM may hold a reference after the view is gone. With the view null, DragOver, DragLeave and
  // Drop do no work on the list and only answer.
  void Forget() { m_view = nullptr; }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDropTarget) return E_NOINTERFACE;
    *ppv = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  // Not owned; null after Forget, so each method tests it before use.
  CCssListView1* m_view;
  CComPtr<IDataObject> m_data;
};

void CCssListView1::RegisterDropTarget() {
  m_dropTarget = new CCssListDropTarget(this);
  // The view's own reference, apart from the one RegisterDragDrop takes; RevokeDropTarget gives it
  // back.
  m_dropTarget->AddRef();
  ::RegisterDragDrop(m_hWnd, m_dropTarget);
}

void CCssListView1::RevokeDropTarget() {
  if (!m_dropTarget) return;
  ::RevokeDragDrop(m_hWnd);
  // Must come before the Release, after which the object may no longer exist.
  m_dropTarget->Forget();
  m_dropTarget->Release();
  m_dropTarget = nullptr;
}

int CCssListView1::HighlightDropRow(POINT screen) {
  CListCtrl& list = GetListCtrl();
  POINT client = screen;
  ScreenToClient(&client);
  const int row = list.HitTest(CPoint(client));
  // With no row under the point, row is -1 and matches none, so the loop clears every highlight.
  // Rows already in the right state are not touched, which spares a redraw at each mouse move.
  for (int r = 0; r < list.GetItemCount(); ++r) {
    const bool want = r == row;
    const bool has = (list.GetItemState(r, LVIS_DROPHILITED) & LVIS_DROPHILITED) != 0;
    if (want != has) {
      list.SetItemState(r, want ? LVIS_DROPHILITED : 0, LVIS_DROPHILITED);
      list.RedrawItems(r, r);
    }
  }
  UpdateWindow();
  return row;
}

BOOL CCssListView1::ScrollForDragAt(POINT screen) {
  // Remembered for OnTimer, which has no pointer position of its own and repeats the scroll at
  // this point.
  m_dragScrollAt = screen;
  CListCtrl& list = GetListCtrl();
  POINT client = screen;
  ScreenToClient(&client);
  CRect area;
  GetClientRect(&area);
  CRect first;
  if (list.GetItemCount() == 0 || !list.GetItemRect(list.GetTopIndex(), &first, LVIR_BOUNDS)) return FALSE;
  const int row = first.Height();
  const int before = list.GetTopIndex();
  // The rows begin where the row shown first does, below the header.
  if (client.x >= area.left && client.x < area.right) {
    // With the first row at y 24, rows 20 high and 10 to a page, y 24 to 43 scrolls up, and y from
    // 24 + 9 * 20 = 204 to the bottom edge scrolls down.
    if (client.y >= first.top && client.y < first.top + row)
      list.Scroll(CSize(0, -row));
    else if (client.y < area.bottom && client.y >= first.top + (list.GetCountPerPage() - 1) * row)
      list.Scroll(CSize(0, row));
  }
  // An unchanged top row means the point is in neither zone or the list is at its end; either way
  // the timer has nothing left to do.
  if (list.GetTopIndex() == before) {
    StopDragScroll();
    return FALSE;
  }
  // Setting a timer with the same id restarts it, so repeated drag moves never pile up timers.
  SetTimer(kDragScrollTimer, kDragScrollDelay, nullptr);
  return TRUE;
}

void CCssListView1::StopDragScroll() { KillTimer(kDragScrollTimer); }

void CCssListView1::OnTimer(UINT_PTR id) {
  if (id != kDragScrollTimer) {
    CHisListView::OnTimer(id);
    return;
  }
  // After a scroll another row lies under the resting pointer, so the highlight has to follow.
  if (ScrollForDragAt(m_dragScrollAt)) HighlightDropRow(m_dragScrollAt);
}

void CCssListView1::ClearDropHighlight() {
  CListCtrl& list = GetListCtrl();
  for (int r = 0; r < list.GetItemCount(); ++r)
    if (list.GetItemState(r, LVIS_DROPHILITED) & LVIS_DROPHILITED) {
      list.SetItemState(r, 0, LVIS_DROPHILITED);
      list.RedrawItems(r, r);
    }
}

DWORD CCssListView1::DropEffectFor(CDataObjReader& reader, DWORD keyState) {
  const bool control = (keyState & MK_CONTROL) != 0;
  if (reader.HasText() || reader.HasUnicodeText() || reader.HasCssListData()) {
    // The other pane runs in the same process but has another window, so it counts as a foreign
    // source. Within one list a plain drag moves and Ctrl copies; from elsewhere a plain drag
    // copies and Ctrl moves.
    const bool ownList = reader.IsFromThisProcess() && reader.GetSourceWindow() == m_hWnd;
    if (ownList) return control ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    return control ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
  }
  return reader.HasFileDrop() ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

// ---- copy, cut, paste, drag ---------------------------------------------------------------------------

void CCssListView1::CopySelectedRows() {
  CArray<int> rows;
  GetSelectedRows(rows);
  if (rows.IsEmpty()) return;
  MakeRowData(*this, rows)->CopyToClipboard();
}

void CCssListView1::CutSelectedRows() {
  CWaitCursor wait;
  CArray<int> rows;
  GetSelectedRows(rows);
  if (rows.IsEmpty()) return;
  // Rows that could not reach the clipboard stay, or the cut would lose them.
  if (!MakeRowData(*this, rows)->CopyToClipboard()) return;
  CHisGroup group(*this);
  DeleteSelectedRows();
}

void CCssListView1::Paste() {
  CDataObjReader reader;
  if (!reader.AttachClipboard()) return;
  // With rows 2 and 5 selected the paste goes in at 2, and the selected rows stay. Without a
  // selection it is appended.
  const int first = GetFirstSelectedRow();
  CHisGroup group(*this);
  InsertFromData(reader, first >= 0 ? first : GetListCtrl().GetItemCount(), FALSE);
}

DWORD CCssListView1::DragSelectedRows() {
  CArray<int> rows;
  GetSelectedRows(rows);
  if (rows.IsEmpty()) return DROPEFFECT_NONE;
  CComPtr<CDataObj> data = MakeRowData(*this, rows);
  DWORD effect = DROPEFFECT_NONE;
  ::DoDragDrop(data, data, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  // The window is tested because DoDragDrop runs a message loop, in which the view can be
  // destroyed. The selection is read again rather than taken from rows: moving row 2 to the top of
  // its own list inserts a row at 0, and the original is by then row 3.
  if (effect == DROPEFFECT_MOVE && m_hWnd) {
    CHisGroup group(*this);
    DeleteSelectedRows();
  }
  return effect;
}

void CCssListView1::OnBeginDrag(NMHDR*, LRESULT* result) {
  *result = 0;
  DragSelectedRows();
}

// ---- rows in -------------------------------------------------------------------------------------------

int CCssListView1::InsertFromData(CDataObjReader& reader, int row, BOOL files) {
  // The first format on offer decides: if its text yields no rows, the later ones are not tried.
  if (reader.HasCssListData()) return InsertXmlRows(reader.GetUnicodeText(reader.m_cfCssListData), row);
  if (reader.HasUnicodeText())
    return InsertCssText(reader.GetUnicodeText(static_cast<CLIPFORMAT>(CF_UNICODETEXT)), row);
  if (reader.HasText()) {
    const std::string narrow = reader.GetAnsiText(static_cast<CLIPFORMAT>(CF_TEXT));
    return InsertCssText(CString(Utf8ToUtf16(narrow).c_str()), row);
  }
  if (!files || !reader.HasFileDrop()) return 0;
  HGLOBAL drop = reader.GetHDrop();
  if (!drop) return 0;
  // The paths are copied out first, since the handle is freed before the files are read.
  CStrArray paths;
  const HDROP handle = static_cast<HDROP>(drop);
  const UINT count = ::DragQueryFileW(handle, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = ::DragQueryFileW(handle, i, nullptr, 0);
    // The length leaves out the terminator that DragQueryFileW writes: a path of 12 units needs
    // 13, and the resize drops the extra one.
    std::u16string path(length + 1, u'\0');
    ::DragQueryFileW(handle, i, path.data(), length + 1);
    path.resize(length);
    paths.Add(CString(path.c_str()));
  }
  ::GlobalFree(drop);
  const int inserted = InsertDroppedFiles(paths, row);
  // The files were copied into rows, never moved: the shell must not delete them.
  reader.SetPerformedDropEffectNone();
  return inserted;
}

int CCssListView1::InsertXmlRows(LPCWSTR xml, int row) {
  CStrArray cells;
  const int rows = CCssListText().XmlToCells(xml, cells);
  if (rows <= 0) return 0;
  // The cells lie row after row in one array: 14 cells for 2 rows make k 7, and the second row
  // starts at cell 7. The test above also keeps this from dividing by zero.
  const int k = static_cast<int>(cells.GetSize()) / rows;
  CListCtrl& list = GetListCtrl();
  for (int i = 0; i < rows; ++i) {
    const int at = list.InsertItem(row + i, cells[i * k]);
    if (at < 0) continue;
    for (int c = 1; c < k; ++c) list.SetItemText(at, c, cells[i * k + c]);
  }
  return rows;
}

int CCssListView1::InsertCssText(LPCWSTR css, int row) {
  CStrArray groups;
  CHtmlStr(css).ListCssStatements2(groups);
  CListCtrl& list = GetListCtrl();
  int inserted = 0;
  // Four entries make a statement: at-rule head, selector head, block, comment. An incomplete
  // group at the end is passed over. The href and both order cells stay empty.
  for (INT_PTR k = 0; k + 3 < groups.GetSize(); k += 4) {
    const int at = list.InsertItem(row, CCssListText::HeadCell(groups[k + 1]));
    if (at < 0) continue;
    const CString& block = groups[k + 2];
    list.SetItemText(at, kColRule, CCssListText::BlockToRule(block));
    list.SetItemText(at, kColComment, groups[k + 3]);
    list.SetItemText(at, kColAt, CCssListText::HeadCell(groups[k]));
    // Moves on only after a successful insert, so the rows keep the order of the text without
    // gaps.
    ++row;
    ++inserted;
  }
  return inserted;
}

int CCssListView1::InsertDroppedFiles(const CStrArray& paths, int row) {
  CWaitCursor wait;
  const CString pageUrl = GetCss() ? GetCss()->PageUrl() : CString();
  // AddRuleRows and AddRuleRowsTo move this past the rows they add, so each file follows the one
  // before. From row 4, files of 3 and 2 rows take it to 7 and then 9, and the answer is 5.
  int counter = row;
  for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
    CHtmlStr fileUrl(paths[i]);
    fileUrl.PathToFileUrl();
    CString text;
    CHtmlFile file(PageViews());
    // A file that cannot be read ends the drop; the rows of the files before it stay.
    if (!file.ReadTextFromHref(text, fileUrl.GetText(), this)) break;
    CStrArray groups;
    CHtmlStr(text).ListCssStatements(groups);
    CString href;
    // The href is relative to the page where that can be worked out; for a page without a URL, or
    // when no relative form can be made, it is the full file URL.
    if (pageUrl.IsEmpty() || !CHtmlStr().MakeRelativeFileReference(pageUrl, fileUrl.GetText(), href))
      href = fileUrl.GetText();
    if (CCss* css = GetCss())
      css->AddRuleRows(groups, href, counter, this);
    else
      CCss::AddRuleRowsTo(GetListCtrl(), groups, href, counter);
  }
  return counter - row;
}
