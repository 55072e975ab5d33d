/*
 * Lets the user pick an href for the selected rows of the CSS list. Refresh gathers the hrefs
 * already in the list and the first selected row's own into the combo; OnOK writes the combo's
 * text back to the selected rows. A file that is browsed for or dropped passes through URL form
 * and lands in the combo as a reference relative to the page where one can be made. Nothing
 * reaches the list before OnOK.
 */
#include "windows/HrefDlg.h"

#include "foundation/HtmlFile.h"
#include "foundation/IMainFrameHost.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/win/Controls.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShellDrop.h"
#include "platform/win/Window.h"
#include "text/HtmlStr.h"
#include "windows/Css.h"
#include "windows/CssListText.h"
#include "windows/HisListView.h"

namespace {
constexpr int kHrefCombo = 1012;
constexpr int kBrowse = 1004;


// The combo's list holds the texts (it sorts them itself); its edit field the current text.
void FillCombo(CWnd* combo, const CStrArray& texts, const CString& current) {
  if (!combo) return;
  combo->SendMessage(CB_RESETCONTENT);
  for (INT_PTR i = 0; i < texts.GetSize(); ++i)
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i].GetString()));
  // Set last, because resetting the combo also clears its edit field.
  combo->SetWindowText(current);
}

bool StartsNoCase(const CString& text, const char16_t* prefix, int n) {
  return text.GetLength() >= n && text.Left(n).CompareNoCase(prefix) == 0;
}
}  // namespace

BEGIN_MESSAGE_MAP(CHrefDlg, CBitDialog)
  ON_BN_CLICKED(kBrowse, OnBrowse)
  ON_MESSAGE(WM_DROPFILES, OnDropFilesMessage)
END_MESSAGE_MAP()

BOOL CHrefDlg::OnInitDialog() {
  CBitDialog::OnInitDialog();
  m_anchored[0].SubclassAndAnchor(IDOK, this, 4);
  m_anchored[1].SubclassAndAnchor(IDCANCEL, this, 4);
  m_anchored[2].SubclassAndAnchor(kBrowse, this, 4);
  m_anchored[3].SubclassAndAnchor(kHrefCombo, this, 5);
  FillCombo(GetDlgItem(kHrefCombo), m_knownHrefs, m_currentHref);
  return TRUE;
}

// Adds to the given array without emptying it, which Refresh does beforehand. Rows sharing an href
// give one entry.
void CHrefDlg::CollectHrefs(CStrArray& hrefs) const {
  if (!m_list || !m_list->m_hWnd) return;
  CListCtrl& list = m_list->GetListCtrl();
  for (int row = 0; row < list.GetItemCount(); ++row) hrefs.AddUnique(list.GetItemText(row, kColHref));
}

void CHrefDlg::Refresh() {
  CWaitCursor wait;
  m_knownHrefs.RemoveAll();
  CollectHrefs(m_knownHrefs);
  m_currentHref.Empty();
  if (m_list && m_list->m_hWnd) {
    CListCtrl& list = m_list->GetListCtrl();
    // With several rows selected only the first supplies the current text; with none it stays
    // empty.
    const int first = list.GetNextItem(-1, LVNI_SELECTED);
    if (first >= 0) m_currentHref = list.GetItemText(first, kColHref);
  }
  FillCombo(GetDlgItem(kHrefCombo), m_knownHrefs, m_currentHref);
}

void CHrefDlg::Show() {
  // The refresh slot runs when the dialog is shown.
  if (IsWindowVisible())
    Refresh();
  else
    CenterWindow();  // it opens over the CSS window
  ShowWindow(SW_SHOW);
}

void CHrefDlg::OnOK() {
  // Without a live list the dialog just closes and m_chosenHref keeps its former value.
  if (!m_list || !m_list->m_hWnd) {
    CBitDialog::OnOK();
    return;
  }
  // Declared before the first cell change, so earlier edits stay a step of their own and all rows
  // changed here are undone together.
  CHisGroup group(*m_list);
  GetDlgItemText(kHrefCombo, m_chosenHref);
  CListCtrl& list = m_list->GetListCtrl();
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
    list.SetItemText(row, kColHref, m_chosenHref);
  CBitDialog::OnOK();
}

// Empty when there is no list or its frame is not a CCss; callers then skip making a relative
// reference.
CString CHrefDlg::PageUrl() const {
  CCss* css = m_list ? dynamic_cast<CCss*>(m_list->GetParentFrame()) : nullptr;
  return css ? css->PageUrl() : CString();
}

// Names starting with http, mail or ftp in any case come back as they are. Others are taken as
// files: a plain path is turned into a file URL first, while a name starting with "file" is used
// directly. Without a page, or when no relative form can be made, the file URL is the result.
CString CHrefDlg::RelativeToPage(const CString& name, const CString& page) {
  if (StartsNoCase(name, u"http", 4) || StartsNoCase(name, u"mail", 4) || StartsNoCase(name, u"ftp", 3)) return name;
  CString fileUrl = name;
  if (!StartsNoCase(name, u"file", 4)) {
    CHtmlStr url(name);
    url.PathToFileUrl();
    fileUrl = url.GetText();
  }
  CString relative;
  if (page.IsEmpty() || !CHtmlStr().MakeRelativeFileReference(page, fileUrl, relative)) return fileUrl;
  return relative;
}

void CHrefDlg::TakeFileName(const CString& path) { SetDlgItemText(kHrefCombo, RelativeToPage(path, PageUrl())); }

LRESULT CHrefDlg::OnDropFilesMessage(WPARAM wParam, LPARAM) {
  OnDropFiles(reinterpret_cast<HDROP>(wParam));
  return 0;
}

// Takes the file at index 0 only, so further files of the same drop are ignored. The drop handle
// is released even when no name was read.
void CHrefDlg::OnDropFiles(HDROP drop) {
  char16_t name[261] = {};
  if (::DragQueryFileW(drop, 0, name, 261) > 0) TakeFileName(CString(name));
  ::DragFinish(drop);
}

void CHrefDlg::OnBrowse() {
  CString base = PageUrl();
  base.Replace(u"\\", u"/");
  CString typed;
  GetDlgItemText(kHrefCombo, typed);
  CHtmlStr combiner;
  CString combined;
  // The typed reference is resolved against the page and turned into a path, so the file dialog is
  // given the file the field now names.
  combiner.CombineUrl(base, typed, combined);
  CHtmlStr path(combined);
  path.FileUrlToPath();
  CString chosen = path.GetText();
  CHtmlFile file;
  // A cancelled dialog leaves the combo's text untouched.
  if (!file.CssFileDialog(chosen, u"外部CSSファイルの指定") || chosen.IsEmpty()) return;
  CHtmlStr url(chosen);
  url.PathToFileUrl();
  CString relative;
  // The fallback here is the chosen path itself, unlike RelativeToPage, which falls back to the
  // file URL.
  if (base.IsEmpty() || !CHtmlStr().MakeRelativeFileReference(base, url.GetText(), relative)) relative = chosen;
  SetDlgItemText(kHrefCombo, relative);
}
