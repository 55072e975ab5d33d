/*
 * Runs the controls of the area editor: fills the link and image lists from the page, gives the
 * map behaviour the shape, coordinates and line colour, and words the tool tips by what has been
 * entered so far. The area being edited lives only in the controls, while finished areas live in
 * m_areas, where entry i of the area list stands for m_areas[i]; code that changes one must change
 * the other. OnInitDialog prepares the controls once, and the two Fill methods can run again
 * later. Changes reach the picture through Relayout, after which the behaviour reads the inputs
 * anew.
 */
#include "tables/ClickMap2.h"

#include <algorithm>
#include <iterator>

#include "foundation/DesignPage.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "tables/ClickMap1.h"
#include "text/HtmlStr.h"
#include "text/IntArray.h"
#include "text/StrArray.h"
#include "widgets/ColorPick.h"

// The lists answer to CBN_SELENDOK, which comes from a choice the user confirms and not from
// CB_SETCURSEL, so code can select entries without running these handlers. The link box has no
// handler: its text is read when an area is added or updated.
BEGIN_MESSAGE_MAP(CClickMap2, CSizeDialog)
  ON_CONTROL(CBN_SELENDOK, CClickMap2::IDC_IMAGE, OnImageChosen)
  ON_BN_CLICKED(CClickMap2::IDC_CHOOSE_IMAGE, OnChooseImageFile)
  ON_CONTROL(CBN_SELENDOK, CClickMap2::IDC_SHAPE, OnShapeChosen)
  ON_CONTROL(CBN_SELENDOK, CClickMap2::IDC_AREAS, OnAreaChosen)
  ON_BN_CLICKED(CClickMap2::IDC_ADD, OnAdd)
  ON_BN_CLICKED(CClickMap2::IDC_UPDATE, OnUpdate)
  ON_BN_CLICKED(CClickMap2::IDC_DELETE, OnDelete)
  ON_BN_CLICKED(CClickMap2::IDC_LINE_COLOUR, OnLineColour)
  ON_EN_CHANGE(CClickMap2::IDC_COORDS, OnCoordsChanged)
  ON_EN_KILLFOCUS(CClickMap2::IDC_COORDS, OnCoordsChanged)
END_MESSAGE_MAP()

namespace {

constexpr const char16_t* kChooseImageFirst = u"まず、上の、画像を選択しましょう！";
constexpr const char16_t* kNoAreaSelected = u"エリアが選択されていません！";

// Trimmed, empty ones left out, relative to the page, each once (the first kept).
void AddReferences(const CStrArray& values, CStrArray& out) {
  // Two passes, because two spellings of one target can become equal only once they are relative.
  // The output is not emptied, so FillLinkList can call this twice, and an href equal to an anchor
  // already listed is dropped.
  CStrArray kept;
  for (const CString& value : values) {
    CString trimmed(value);
    trimmed.Trim();
    if (!trimmed.IsEmpty()) kept.AddStr(trimmed);
  }
  kept.MakeRelativeToDocumentAll();
  for (const CString& entry : kept) out.AddUnique(entry);
}

}  // namespace

// Only the template id is handed on; the window comes later, which is why the readers and setters
// below check m_hWnd.
CClickMap2::CClickMap2() : CSizeDialog(IDD, nullptr) {}

CClickMap2::~CClickMap2() = default;

// ---- what the behaviour reads and writes ----

void CClickMap2::GetCoords(CIntArray& coords) { coords.ParseList(ItemText(IDC_COORDS)); }

// The position in the shape list, comparable with kMapShapeRect and its siblings; -1 while no
// shape is chosen or there is no window.
int CClickMap2::GetShape() { return SelectedIndex(IDC_SHAPE); }

// The button is the only place the colour is kept, so OnLineColour has to set it there before
// asking for a new layout.
COLORREF CClickMap2::GetLineColor() { return m_lineColour.faceColor; }

// Without a window the text is dropped, not kept for later; the position and help texts are
// treated alike.
void CClickMap2::SetCoordsText(const CString& text) {
  if (m_hWnd) SetDlgItemText(IDC_COORDS, text);
}

void CClickMap2::SetPositionText(const CString& text) {
  if (m_hWnd) SetDlgItemText(IDC_POSITION, text);
}

// Corners 10, 20 and 110, 70 give "10,20,110,70", the order the rectangle's tool tip names.
void CClickMap2::SetRectCoordinates(int left, int top, int right, int bottom) {
  SetCoordsText(FormatString(u"%d,%d,%d,%d", left, top, right, bottom));
}

void CClickMap2::SetHelpText(LPCWSTR text) {
  if (m_hWnd) SetDlgItemText(IDC_STEP_HELP, text);
}

// ---- controls ----

CString CClickMap2::ItemText(int id) const {
  CString text;
  if (!m_hWnd) return text;
  // A list's choice is read from the list itself: while the choice is being confirmed the
  // box may not show it yet.
  if (id == IDC_IMAGE || id == IDC_SHAPE || id == IDC_AREAS) {
    HWND list = ::GetDlgItem(m_hWnd, id);
    const int at = list ? static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0)) : -1;
    // No selection reads as empty, even if the box shows typed text. So image, shape and area
    // count as given only when they are entries of their lists.
    if (at < 0) return text;
    const int length = static_cast<int>(::SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0));
    // One unit more than the length, for the terminating null that CB_GETLBTEXT writes. An error
    // length of -1 is raised to 0, which still leaves a buffer of one unit.
    std::u16string item(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
    ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<size_t>(std::max(length, 0)));
    return CString(item.c_str());
  }
  // The link and the coordinates come from the box as shown, so a link typed by hand counts
  // although the list does not hold it.
  GetDlgItemText(id, text);
  return text;
}

// Serves the checks for missing input, where blanks alone count as nothing.
CString CClickMap2::TrimmedText(int id) const {
  CString text = ItemText(id);
  text.Trim();
  return text;
}

// -1 stands for a missing window, a missing control and an empty selection alike, so callers need
// one test only.
int CClickMap2::SelectedIndex(int id) const {
  HWND control = m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr;
  return control ? static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0)) : -1;
}

// Compares entry by entry because the list's own search ignores case: "Photo.png" and "photo.png"
// must remain two entries.
void CClickMap2::SelectOrAdd(int id, const CString& text) {
  HWND control = ::GetDlgItem(m_hWnd, id);
  if (!control) return;
  const int count = static_cast<int>(::SendMessageW(control, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const int length = static_cast<int>(::SendMessageW(control, CB_GETLBTEXTLEN, i, 0));
    std::u16string item(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
    ::SendMessageW(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<size_t>(std::max(length, 0)));
    if (CString(item.c_str()) == text) {
      ::SendMessageW(control, CB_SETCURSEL, i, 0);
      return;
    }
  }
  // The returned index says where the entry landed; a negative one is an error, and the selection
  // then stays as it was.
  const LRESULT at = ::SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
  if (at >= 0) ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

// Counts the records, not the list entries. ClearAreas does not call this, so whoever empties or
// changes m_areas refreshes the number afterwards.
void CClickMap2::ShowAreaCount() {
  if (m_hWnd) SetDlgItemText(IDC_COUNT, FormatString(u"計：%d個", static_cast<int>(m_areas.size())));
}

void CClickMap2::Relayout() {
  if (m_owner) m_owner->Relayout();
}

// Empties records and entries together, so that an old index can't point at a record that is gone.
void CClickMap2::ClearAreas() {
  m_areas.clear();
  if (HWND list = m_hWnd ? ::GetDlgItem(m_hWnd, IDC_AREAS) : nullptr) {
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
}

// Takes the texts unchecked; OnAdd and OnUpdate run CheckAreaInput before relying on the result.
CMapAreaRecord CClickMap2::AreaOfInputs() const {
  return CMapAreaRecord{ItemText(IDC_SHAPE), ItemText(IDC_COORDS), ItemText(IDC_LINK)};
}

// ---- initialisation ----

BOOL CClickMap2::OnInitDialog() {
  CSizeDialog::OnInitDialog();
  // The position of each name is its shape number: GetShape returns it and OnAreaChosen selects by
  // it. The entries must therefore keep the order of kShapeNames.
  if (HWND shapes = ::GetDlgItem(m_hWnd, IDC_SHAPE))
    for (const char16_t* name : CClickMapMarkup::kShapeNames)
      ::SendMessageW(shapes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  FillLinkList();
  FillImageList();
  m_lineColour.SubclassButtonAnchored(IDC_LINE_COLOUR, this, CColButton::kAnchorTop | CColButton::kAnchorRight);
  m_lineColour.SetColor(kDefaultLineColour);
  RedrawWindow();
  AttachAnchors();
  CreateToolTips();
  ShowAreaCount();
  return TRUE;
}

// Row i of the table is bound to m_anchored[i]. The colour button is not listed, since
// OnInitDialog gives it its anchors while subclassing it.
void CClickMap2::AttachAnchors() {
  struct Anchor {
    int id;
    int anchors;
  };
  const Anchor anchors[] = {
      {IDC_IMAGE, ANCHOR_LEFT | ANCHOR_RIGHT},
      {IDC_CHOOSE_IMAGE, ANCHOR_TOP | ANCHOR_RIGHT},
      {IDOK, ANCHOR_TOP | ANCHOR_RIGHT},
      {IDCANCEL, ANCHOR_TOP | ANCHOR_RIGHT},
      {IDC_COUNT, 0},
      {IDC_AREAS, ANCHOR_LEFT | ANCHOR_RIGHT},
      {IDC_LINK, ANCHOR_LEFT | ANCHOR_RIGHT},
      {IDC_SHAPE, ANCHOR_TOP | ANCHOR_RIGHT},
      {IDC_ADD, ANCHOR_TOP | ANCHOR_RIGHT},
      {IDC_UPDATE, ANCHOR_TOP | ANCHOR_RIGHT},
      {IDC_DELETE, ANCHOR_TOP | ANCHOR_RIGHT},
      {IDC_COORDS, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM},
      {IDC_POSITION, ANCHOR_LEFT | ANCHOR_BOTTOM},
  };
  // A row added without raising kAnchoredCount would write past m_anchored, so a mismatch stops
  // the build.
  static_assert(std::size(anchors) == kAnchoredCount);
  for (size_t i = 0; i < std::size(anchors); ++i) m_anchored[i].SubclassAndAnchor(anchors[i].id, this, anchors[i].anchors);
}

void CClickMap2::CreateToolTips() {
  // The editor also works without tips: PreTranslateMessage and OnNotify both test for the tip
  // window first.
  if (!m_toolTip.Create(this, TTS_ALWAYSTIP)) return;
  m_toolTip.Activate(TRUE);
  // With the callback text the tip asks through TTN_GETDISPINFOW when it is about to show, so the
  // wording follows the editor's state at that moment.
  for (int id : {IDC_IMAGE, IDC_CHOOSE_IMAGE, IDC_AREAS, IDC_LINK, IDC_SHAPE, IDC_ADD, IDC_UPDATE, IDC_COORDS,
                 IDC_LINE_COLOUR, IDC_DELETE})
    if (CWnd* control = GetDlgItem(id)) m_toolTip.AddTool(control, LPSTR_TEXTCALLBACKW);
}

BOOL CClickMap2::PreTranslateMessage(MSG* msg) {
  // The tip learns of the mouse only through these relayed messages. They are passed on before the
  // base class, which may consume the message.
  if (m_toolTip.GetSafeHwnd() &&
      (msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP))
    m_toolTip.RelayEvent(msg);
  return CSizeDialog::PreTranslateMessage(msg);
}

BOOL CClickMap2::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->code == TTN_GETDISPINFOW && m_toolTip.GetSafeHwnd() &&
      header->hwndFrom == m_toolTip.GetSafeHwnd()) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    UINT_PTR id = info->hdr.idFrom;
    // Tools added by window carry the window handle as their id; TipTextOf needs the control id.
    if (info->uFlags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    const CString tip = TipTextOf(static_cast<int>(id));
    std::fill(std::begin(info->szText), std::end(info->szText), WCHAR(0));
    // One unit stays free for the terminating null left by the fill: szText holds 80 units, so at
    // most 79 characters are copied and a longer tip is cut.
    const int count = std::min<int>(tip.GetLength(), static_cast<int>(std::size(info->szText)) - 1);
    for (int i = 0; i < count; ++i) info->szText[i] = tip[i];
  }
  return CSizeDialog::OnNotify(wParam, lParam, result);
}

// ---- step help ----

CString CClickMap2::MissingInputTip() const {
  // TipTextOf asks only when at least one of the two is missing. With both missing the result is
  // "リンク および 形 を入力してください"; with only the shape missing, "形 を入力してください".
  const bool noLink = TrimmedText(IDC_LINK).IsEmpty();
  const bool noShape = TrimmedText(IDC_SHAPE).IsEmpty();
  CString tip;
  if (noLink) tip += u"リンク";
  if (noLink && noShape) tip += u" および ";
  if (noShape) tip += u"形";
  return tip + u" を入力してください";
}

CString CClickMap2::TipTextOf(int controlId) const {
  const bool noImage = ItemText(IDC_IMAGE).IsEmpty();
  const bool areaSelected = !ItemText(IDC_AREAS).IsEmpty();
  const bool hasLink = !ItemText(IDC_LINK).IsEmpty();
  const bool hasShape = !ItemText(IDC_SHAPE).IsEmpty();
  // Until an image is chosen, the controls that describe an area all give the same first step. The
  // image list, the file button, delete and the line colour keep their own tips.
  switch (controlId) {
    case IDC_ADD:
    case IDC_UPDATE:
    case IDC_SHAPE:
    case IDC_AREAS:
    case IDC_LINK:
    case IDC_COORDS:
      if (noImage) return kChooseImageFirst;
      break;
    default:
      break;
  }
  switch (controlId) {
    case IDC_IMAGE:
      return noImage ? u"まず、現在編集・作成中のマップに結びつく画像をリストから選ぶか、右の[...]ボタンを押します"
                     : u"現在編集中のマップに結びつく画像（リストには、ページで使われている画像の一覧）";
    case IDC_CHOOSE_IMAGE:
      return u"パソコンにある画像ファイルを指定します";
    case IDC_AREAS:
      if (areaSelected) return u"【　クリックエリアの形　】　形の座標の連なりなど　【　リンク先のＵＲＬ　】";
      if (!m_areas.empty()) return u"このマップが持つエリア一覧リストから、別ウィンドウに表示、編集したいものを選択";
      return u"新しいエリアのリンク先と形状を指定し、追加ボタンを押す";
    case IDC_LINK:
      return CString(areaSelected ? u"選択されたエリアの" : u"新規の") +
             (hasLink ? u"リンク先を表示しています" : u"リンク先を選択（入力）してください");
    case IDC_SHAPE:
      return CString(areaSelected ? u"選択されたエリアの" : u"新規のエリアの") +
             (hasShape ? u"形を表示しています" : u"形を選択してください");
    case IDC_COORDS:
      switch (SelectedIndex(IDC_SHAPE)) {
        case kMapShapeRect:
          return u"四角形の枠座標： 左端, 上端, 右端, 下端 の順 － 別ウィンドウでＧＵＩ編集";
        case kMapShapeCircle:
          return u"円の中心座標と半径：　水平, 垂直, 円の半径 － 別ウィンドウでＧＵＩ編集";
        case kMapShapePolygon:
          return u"多角形の頂点座標：　水平, 垂直　を、頂点の数だけ繰り返し － 別ウィンドウでＧＵＩ編集";
        default:
          // Without a shape the add button's tip fits, as it names what is missing. The call goes
          // one level deep only, because that case does not come back here.
          return TipTextOf(IDC_ADD);
      }
    case IDC_ADD:
      return hasLink && hasShape ? CString(u"上のエリアコンボボックスに現在編集中のエリアを追加します") : MissingInputTip();
    case IDC_UPDATE:
      if (!areaSelected) return kNoAreaSelected;
      return hasLink && hasShape ? CString(u"現在のエリアを更新します") : MissingInputTip();
    case IDC_DELETE:
      return areaSelected ? CString(u"上のコンボボックスにて選択されているエリアをリストから削除します")
                          : CString(kNoAreaSelected);
    case IDC_LINE_COLOUR:
      return u"編集時に見にくい場合、線の色を変えます";
    default:
      return CString();
  }
}

// ---- the lists of the page ----

void CClickMap2::FillLinkList() {
  HWND list = m_hWnd ? ::GetDlgItem(m_hWnd, IDC_LINK) : nullptr;
  if (!list) return;
  ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
  CDocHelper page;
  // The list has been emptied by now, so without a page it stays empty instead of offering links
  // of an earlier one.
  if (!GetDesignPage(m_roles.views, page)) return;
  CStrArray names, hrefs, links;
  page.CollectAttributeValuesOfTag(u"a", u"name", names);
  CStrArray anchors;
  for (const CString& name : names) {
    CString trimmed(name);
    trimmed.Trim();
    // An anchor named "top" is offered as "#top", the form in which a link addresses it.
    if (!trimmed.IsEmpty()) anchors.AddStr(u"#" + trimmed);
  }
  AddReferences(anchors, links);
  // Collects href from every tag, not just from links; the anchors went in first and so stand at
  // the top.
  page.CollectAttributeValues(u"href", hrefs);
  AddReferences(hrefs, links);
  for (const CString& link : links) ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(link.GetString()));
}

void CClickMap2::FillImageList() {
  HWND list = m_hWnd ? ::GetDlgItem(m_hWnd, IDC_IMAGE) : nullptr;
  if (!list) return;
  ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
  CDocHelper page;
  if (!GetDesignPage(m_roles.views, page)) return;
  CStrArray sources, images;
  page.CollectAttributeValuesOfTag(u"img", u"src", sources);
  AddReferences(sources, images);
  for (const CString& image : images) ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(image.GetString()));
}

void CClickMap2::FillImageListRaw() {
  HWND list = m_hWnd ? ::GetDlgItem(m_hWnd, IDC_IMAGE) : nullptr;
  CDocHelper page;
  if (!list || !GetDesignPage(m_roles.views, page)) return;
  CStrArray sources;
  page.CollectAttributeValuesOfTag(u"img", u"src", sources);
  for (CString source : sources) {
    source.Trim();
    if (!source.IsEmpty()) ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(source.GetString()));
  }
}

void CClickMap2::LoadSelectedImage() {
  CDocHelper page;
  if (SelectedIndex(IDC_IMAGE) < 0 || !GetDesignPage(m_roles.views, page) || !m_owner) return;
  CString url;
  // The image window shows a page of its own, so the relative entry has to be resolved against the
  // edited page: "img/a.png" on a page in folder "site" leads to "site/img/a.png".
  CHtmlStr().CombineUrl(GetPageUrl(page), ItemText(IDC_IMAGE), url);
  m_owner->LoadImage(url);
}

