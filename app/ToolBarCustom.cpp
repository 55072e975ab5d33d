/*
 * Lists the bars' buttons in a dialog and starts a drag when one is pulled out. FillButtonList
 * keeps each command in its row's lParam and the picture index in the row's image; OnBeginDrag
 * reads both back and packs them into a CTBDataObj. The drop outcome kept by m_bars then decides
 * who destroys the dragged icon. Dragging works only while the bars are in customizing mode, which
 * both OK and Cancel end.
 */
#include "app/ToolBarCustom.h"

#include "app/TBDataObj.h"
#include "app/ToolBars.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/ImageList.h"
#include "platform/mfc/String.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Icon.h"
#include "platform/win/MessageBox.h"
#include "text/IntArray.h"

BEGIN_MESSAGE_MAP(CToolBarCustom, CDialog)
  ON_WM_SHOWWINDOW()
  ON_WM_SYSCOMMAND()
  ON_NOTIFY(LVN_BEGINDRAG, kToolBarCustomList, OnBeginDrag)
END_MESSAGE_MAP()

CToolBarCustom::CToolBarCustom(CWnd* parent) : CDialog(kToolBarCustomDialog, parent) {}

CToolBarCustom::~CToolBarCustom() {
  // The window is destroyed here, while m_list and this class's handlers still exist.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CToolBarCustom::CreateHidden(CWnd* parent) { return Create(kToolBarCustomDialog, parent); }

void CToolBarCustom::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // DDX_Control subclasses the list control, which may happen only once, so later exchanges skip
  // it.
  if (!m_list.GetSafeHwnd()) DDX_Control(dx, kToolBarCustomList, m_list);
}

BOOL CToolBarCustom::OnInitDialog() {
  // The base call runs the data exchange that attaches m_list; InsertColumn would do nothing
  // before it.
  CDialog::OnInitDialog();
  InsertColumn();
  return TRUE;
}

void CToolBarCustom::InsertColumn() {
  if (m_list.GetSafeHwnd()) m_list.InsertColumn(0, u"ボタン", LVCFMT_LEFT, 250);
}

void CToolBarCustom::FillButtonList(CToolBars& bars) {
  if (!m_list.GetSafeHwnd()) return;
  HIMAGELIST images = bars.CopyImageList();
  CIntArray imageIndexes, commands;
  bars.CollectButtonImages(imageIndexes, commands);
  m_list.DeleteAllItems();
  for (INT_PTR i = 0; i < commands.GetSize(); ++i) {
    CString text;
    text.LoadString(static_cast<UINT>(commands[i]));
    // The status-bar prompt only: the text stops at the first control character.
    int end = 0;
    while (end < text.GetLength() && text[end] >= u' ') ++end;
    // For example, "Save the page\nSave" becomes "Save the page".
    text = text.Left(end);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<LPWSTR>(text.GetString());
    item.iImage = imageIndexes[i];
    item.lParam = static_cast<LPARAM>(commands[i]);
    m_list.InsertItem(&item);
  }
  // The list owns the copy from here on (it does not share image lists).
  if (HIMAGELIST old = reinterpret_cast<HIMAGELIST>(
          m_list.SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images))))
    if (old != images) ImageList_Destroy(old);
}

void CToolBarCustom::OnOK() {
  if (m_bars) m_bars->SetCustomizing(FALSE);
  EndDialog(IDOK);
}

void CToolBarCustom::OnCancel() {
  if (m_bars) m_bars->SetCustomizing(FALSE);
  EndDialog(IDCANCEL);
}

void CToolBarCustom::ClearInsertMarks() {
  if (m_bars) m_bars->ClearInsertMarks();
}

void CToolBarCustom::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  // Runs on showing and on hiding alike, so no mark outlasts either change.
  ClearInsertMarks();
}

void CToolBarCustom::OnSysCommand(UINT id, LPARAM lParam) {
  // The system uses the low four bits of the id itself, so they are masked off: 0xF063 still
  // compares equal to SC_CLOSE, 0xF060.
  if ((id & 0xFFF0) == SC_CLOSE) ClearInsertMarks();
  CDialog::OnSysCommand(id, lParam);
}

void CToolBarCustom::OnBeginDrag(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  if (!m_bars || !m_bars->IsCustomizing() || !header) return;
  const auto* notice = reinterpret_cast<const NMLISTVIEW*>(header);
  if (notice->iItem < 0) return;
  LVITEMW item{};
  item.mask = LVIF_IMAGE | LVIF_PARAM;
  item.iItem = notice->iItem;
  if (!m_list.GetItem(&item)) return;
  auto images = reinterpret_cast<HIMAGELIST>(m_list.SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL));
  // ImageList_GetIcon makes a new icon that the caller must destroy, unless the drop takes it
  // over.
  HICON icon = images ? ImageList_GetIcon(images, item.iImage, ILD_NORMAL) : nullptr;
  CComPtr<CTBDataObj> data(new CTBDataObj);
  data->SetToolBarButton(0, static_cast<UINT>(item.lParam), icon, 0);
  // Reset before the drag, so that an earlier drag's Inserted cannot be taken for this one's and
  // leave the icon undestroyed.
  m_bars->SetDropOutcome(CToolBars::DropOutcome::None);
  DWORD effect = DROPEFFECT_NONE;
  ::DoDragDrop(data, data, DROPEFFECT_MOVE, &effect);
  // A drop on a button of a bar took the icon; otherwise it is still this drag's.
  if (m_bars->GetDropOutcome() != CToolBars::DropOutcome::Inserted && icon) ::DestroyIcon(icon);
  m_bars->SetDropOutcome(CToolBars::DropOutcome::None);
}
