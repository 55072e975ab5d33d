/*
 * Gathers pictures into the image box in labelled groups and keeps the group list in step with it.
 * Collecting and adding put pictures into the box under a label and then offer the same label to
 * the list; removing reads the label back from the list and hands it to the box. The box is
 * created with the dialog and placed again on each size change. Tool tip texts are supplied on
 * demand: mouse messages are relayed to the tip window, which asks for its text through OnNotify.
 */
#include "panels/TB_InsImg.h"

#include <algorithm>

#include "foundation/FileDialogs.h"
#include "foundation/FindData.h"
#include "foundation/IPageViews.h"
#include "document/DocHelper.h"
#include "panels/DlgCombo.h"
#include "panels/ImgButton.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Window.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

BEGIN_MESSAGE_MAP(CTB_InsImg, CTB_Base)
  ON_WM_SIZE()
  ON_BN_CLICKED(CTB_InsImg::IDC_COLLECT, OnCollectPageImages)
  ON_BN_CLICKED(CTB_InsImg::IDC_CLEAR_ALL, OnClearAll)
  ON_BN_CLICKED(CTB_InsImg::IDC_REMOVE, OnRemoveFolder)
  ON_BN_CLICKED(CTB_InsImg::IDC_ADD, OnAdd)
END_MESSAGE_MAP()

namespace {

// The design view's page; false without one.
bool DesignDocument(IPageViews* views, CComPtr<IHTMLDocument2>& document) {
  // Success takes both a return value of 0 and a document actually delivered, so callers may use
  // the pointer without a further test.
  return views != nullptr && views->GetDesignDocument(&document) == 0 && document;
}

// Without a design page the address is empty, and MakeRelative passes that on as the base.
CString DesignUrl(IPageViews* views) {
  CComPtr<IHTMLDocument2> document;
  if (!DesignDocument(views, document)) return CString();
  CComBSTR url;
  document->get_URL(&url);
  return CString(url);
}

}  // namespace

CTB_InsImg::CTB_InsImg() : CTB_Base(IDD, nullptr) {}

CTB_InsImg::~CTB_InsImg() = default;

// The box goes into mode 0 whatever the pointer is; passing null does not bring back the earlier
// mode.
void CTB_InsImg::SetImageButton(CImgButton* button) {
  m_imageButton = button;
  m_box.m_insertMode = 0;
}

HWND CTB_InsImg::GetImageButtonWindow() const { return m_imageButton ? m_imageButton->GetSafeHwnd() : nullptr; }

BOOL CTB_InsImg::OnInitDialog() {
  CTB_Base::OnInitDialog();
  m_box.GiveRoles(m_roles);
  if (m_box.CreateBox(this)) m_box.ShowWindow(SW_SHOW);
  // A WM_SIZE that came before the box had its window was ignored by LayoutBox, so the first
  // placement is made here.
  LayoutBox();
  CreateToolTips();
  return TRUE;
}

void CTB_InsImg::OnSize(UINT type, int cx, int cy) {
  CTB_Base::OnSize(type, cx, cy);
  LayoutBox();
}

void CTB_InsImg::LayoutBox() {
  CWnd* combo = GetSafeHwnd() ? GetDlgItem(IDC_GROUPS) : nullptr;
  // Size messages can arrive before the group list or the box exists; there is nothing to place
  // then.
  if (combo == nullptr || m_box.GetSafeHwnd() == nullptr) return;
  RECT panel{}, list{};
  // GetWindowRect gives screen coordinates, while the box is placed in the panel's client
  // coordinates, so both rectangles are converted. With the list ending at 40 and the panel at
  // 300, the box starts at 42 and is 301 - 42 = 259 high.
  GetWindowRect(&panel);
  combo->GetWindowRect(&list);
  ScreenToClient(&panel);
  ScreenToClient(&list);
  // From edge to edge of the panel's window (its frame hides what lies under it), from just
  // below the list to the bottom.
  m_box.MoveWindow(panel.left, list.bottom + 2, panel.right + 1 - panel.left, panel.bottom + 1 - (list.bottom + 2),
                   TRUE);
}

// ---- tool tips ------------------------------------------------------------------------------

void CTB_InsImg::CreateToolTips() {
  if (!m_toolTip.Create(this, TTS_ALWAYSTIP)) return;
  m_toolTip.Activate(TRUE);
  // Each tool is registered with a text callback instead of a string, so TipTextOf is the one
  // place that holds the texts. A control missing from the dialog is skipped.
  for (int id : {IDC_COLLECT, IDC_GROUPS, IDC_REMOVE, IDC_ADD, IDC_CLEAR_ALL})
    if (CWnd* control = GetDlgItem(id)) m_toolTip.AddTool(control, LPSTR_TEXTCALLBACKW);
}

CString CTB_InsImg::TipTextOf(int controlId) {
  switch (controlId) {
    case IDC_COLLECT:
      return u"このページで使われている画像を集めます";
    case IDC_CLEAR_ALL:
      return u"下ウィンドウの画像を全て消去します";
    case IDC_GROUPS:
      return u"画像を収集したフォルダです。下ウィンドウから画像を消去する時に、選択します";
    case IDC_REMOVE:
      return u"左のコンボに表示されているフォルダ由来の画像を下ウィンドウから消去します";
    case IDC_ADD:
      return u"画像を追加するためのダイアログボックスを表示します";
    default:
      return CString();
  }
}

// The record's buffer has 80 places, so at most 79 characters are copied.
void CTB_InsImg::CopyTipText(NMTTDISPINFOW* info, const CString& text) {
  std::fill(std::begin(info->szText), std::end(info->szText), WCHAR(0));
  // The last place keeps its zero, so a longer text is cut rather than overrunning the record.
  const int count = std::min<int>(text.GetLength(), static_cast<int>(std::size(info->szText)) - 1);
  for (int i = 0; i < count; ++i) info->szText[i] = text[i];
}

void CTB_InsImg::OnToolTipText(NMTTDISPINFOW* info) {
  UINT_PTR id = info->hdr.idFrom;
  // With TTF_IDISHWND set, idFrom holds the control's window handle, not its id. It has to be
  // turned into the id first, or TipTextOf would match no case.
  if (info->uFlags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
  CopyTipText(info, TipTextOf(static_cast<int>(id)));
}

BOOL CTB_InsImg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // Only requests from this panel's own tip window are answered here; the base class still gets
  // every notification afterwards.
  if (header != nullptr && header->code == TTN_GETDISPINFOW && m_toolTip.GetSafeHwnd() != nullptr &&
      header->hwndFrom == m_toolTip.GetSafeHwnd())
    OnToolTipText(reinterpret_cast<NMTTDISPINFOW*>(lParam));
  return CTB_Base::OnNotify(wParam, lParam, result);
}

BOOL CTB_InsImg::PreTranslateMessage(MSG* msg) {
  // The mouse messages go to the controls, so the tip window has to be shown them to know when the
  // pointer rests on a tool. The message itself continues to the base class.
  if (m_toolTip.GetSafeHwnd() != nullptr &&
      (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP || msg->message == WM_MOUSEMOVE))
    m_toolTip.RelayEvent(msg);
  return CTB_Base::PreTranslateMessage(msg);
}

// ---- groups -----------------------------------------------------------------------------------

void CTB_InsImg::AddFolderToList(const CString& label) {
  CDlgCombo combo(*this, IDC_GROUPS);
  // The search from -1 covers the whole list and ignores case. A label already present ends the
  // method here and leaves the selection as it was.
  if (!combo || combo->FindStringExact(-1, label) != CB_ERR) return;
  const int at = combo->AddString(label);
  if (at >= 0) combo->SetCurSel(at);
}

void CTB_InsImg::OnCollectPageImages() {
  CStrArray sources;
  CComPtr<IHTMLDocument2> document;
  if (DesignDocument(m_roles.views, document)) {
    CDocHelper helper;
    // Detach gives up the smart pointer's reference without releasing it, so document is null from
    // here on and must not be used again.
    helper.Attach(document.Detach());
    helper.CollectAttributeValuesOfTag(u"img", u"src", sources);
  }
  sources.RemoveDuplicates();
  // Without a design page the sources are empty, yet the label is still offered to the group list.
  m_box.AddImages(kPageImagesLabel, sources);
  AddFolderToList(kPageImagesLabel);
}

void CTB_InsImg::OnClearAll() {
  m_box.RemoveAll();
  if (CDlgCombo combo(*this, IDC_GROUPS); combo) combo->ResetContent();
}

void CTB_InsImg::OnRemoveFolder() {
  CDlgCombo combo(*this, IDC_GROUPS);
  if (!combo) return;
  const int selected = combo->GetCurSel();
  if (selected == CB_ERR) return;
  CString label;
  // The label must be read before the entry is deleted, because afterwards the index stands for
  // another entry or none. It is the key by which the box finds the group.
  combo->GetLBText(selected, label);
  combo->DeleteString(static_cast<UINT>(selected));
  combo->SetCurSel(-1);
  m_box.RemoveGroup(label);
}

CString CTB_InsImg::MakeRelative(const CString& path) const {
  CString relative;
  // On failure the output is overwritten with the path, so nothing the call may have left in it is
  // returned.
  if (!CHtmlStr().MakeRelativeReference(DesignUrl(m_roles.views), path, relative)) relative = path;
  return relative;
}

BOOL CTB_InsImg::ResolveFolderChoice(CString& path) {
  const int at = path.Find(kWholeFolderName);
  if (at < 0) return FALSE;
  // The separator just before the proposed name ends the folder.
  int cut = at;
  // For "C:/pics/" followed by the proposed name, the name is found at 8 and the slash at 7 is
  // dropped too, leaving "C:/pics". Whatever follows the name is cut as well. The test for cut > 0
  // keeps a name at the very start from reading before the string.
  if (cut > 0 && (path[cut - 1] == u'/' || path[cut - 1] == u'\\')) --cut;
  path = path.Left(cut);
  return TRUE;
}

void CTB_InsImg::ListFolderImages(const CString& folder, CStrArray& files) {
  CFindDataArray found;
  ListFolderFilesByExtension(found, folder, u"jpg");
  ListFolderFilesByExtension(found, folder, u"gif");
  ListFolderFilesByExtension(found, folder, u"jpeg");
  ListFolderFilesByExtension(found, folder, u"png");
  ListFolderFilesByExtension(found, folder, u"svg");
  CStrArray names;
  CollectFileNames(found, names);
  // "a.jpg" in "C:/pics" becomes "C:/pics/a.jpg". The paths are appended, so entries the caller
  // already had in the array stay and take part in the removal of repeats.
  for (INT_PTR i = 0; i < names.GetSize(); ++i) files.AddStr(folder + u"/" + names[i]);
  files.RemoveDuplicates();
}

void CTB_InsImg::OnAdd() {
  CString path;
  CStrArray names;
  if (!ChooseImageFiles(path, names, u"画像を含むフォルダまたは画像ファイルを指定：")) return;
  // The label is made before ResolveFolderChoice shortens the path, so the label of a whole folder
  // still ends in the proposed name and differs from that of a single file there.
  const CString label = MakeRelative(path);
  if (ResolveFolderChoice(path)) {
    // The whole folder takes precedence over the number of names; after that, two or more names
    // form one group, and otherwise the path itself is the single picture.
    CStrArray files;
    ListFolderImages(path, files);
    m_box.AddImages(label, files);
  } else if (names.GetSize() >= 2) {
    m_box.AddFolderImages(label, names);
  } else {
    m_box.AddImage(label, path);
  }
  AddFolderToList(label);
}
