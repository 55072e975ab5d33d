// The area editor's buttons and the maps it reads from and writes into the page.
#include <algorithm>

#include "foundation/HtmlFile.h"
#include "foundation/DesignPage.h"
#include "foundation/FrameRoles.h"
#include "foundation/IFullUpdates.h"
#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "design/DesignView.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "tables/ClickMap1.h"
#include "tables/ClickMap2.h"
#include "tables/DesignCaretInsertion.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "widgets/ColorPick.h"

namespace {

// Drops the result of the call, so a missing attribute and an empty one look the same to the
// callers.
CString AttributeText(const CElementPtr& element, LPCWSTR name) {
  CString value;
  element.GetSpecifiedAttribute(name, &value);
  return value;
}

// A reference of the page relative to it; an address no relative path reaches stays absolute.
CString RelativeToPage(const CString& pageUrl, const CString& value) {
  // Relative and absolute values take the same way through the absolute address, so the result can
  // be compared with the entries of the lists. Each step that fails hands back the value
  // unchanged.
  CString absolute;
  CHtmlStr().CombineUrl(pageUrl, value, absolute);
  if (absolute.IsEmpty()) return value;
  CString relative;
  if (!CHtmlStr().MakeRelativeReference(pageUrl, absolute, relative) || relative.IsEmpty()) return value;
  return relative;
}

constexpr const char16_t* kDragHelp = u"枠をドラッグすると変形。シフトキー同時押下で移動。最後に追加、変更ボタンを押す。";
// Polygons have their own text because their edges can be dragged too, which adds a corner.
constexpr const char16_t* kPolygonHelp =
    u"頂点をドラッグすると変形、辺は頂点追加。シフトキー同時押下で移動。最後に追加、変更ボタンを押す。";

// The index stays -1 when the caret is in no node, and the element is then left as the caller
// passed it, which is empty in both uses.
void ElementAtSourceCaret(CRichSView& edit, CElementPtr& element) {
  int code = 0, index = -1;
  edit.NodeAtCaret(code, index);
  if (index >= 0) edit.ElementOfIndex(index, element);
}

void SelectedDesignElement(CDesignView& view, CElementPtr& element) {
  CComPtr<IHTMLElement> selected;
  if (view.GetSelectedElement(&selected) && selected) element = selected.p;
}

}  // namespace

// ---- opening ----

void CClickMap2::Refresh() {
  // Forgets what the last opening read; otherwise OK would rewrite that image and map instead of
  // the present ones.
  m_readImage = static_cast<IHTMLElement*>(nullptr);
  m_readMap = static_cast<IHTMLElement*>(nullptr);
  // The lists are filled before anything is read, because filling empties them and the readers
  // below select or add entries in them.
  FillLinkList();
  FillImageList();
  SetHelpText(u"画像を選択してください");
  // Tries three places in turn: a map around the source caret, an image at the caret, and the
  // image selected in the design view. The first to yield a map ends the search.
  if (!ReadMapAtSourceCaret()) {
    IPageViews* frame = m_roles.views;
    CElementPtr atCaret;
    if (CRichSView* edit = frame ? frame->GetSourceEdit() : nullptr) ElementAtSourceCaret(*edit, atCaret);
    if (!ReadMapOfImage(atCaret)) {
      CElementPtr selected;
      if (CDesignView* view = frame ? frame->GetDesignView() : nullptr) SelectedDesignElement(*view, selected);
      // The result is not needed: even without a map, an image found here is remembered and its
      // src is looked for in the list.
      ReadMapOfImage(selected);
    }
  }
  // Comes after the reading, since it shows whatever entry the reading left selected.
  LoadSelectedImage();
  ShowAreaCount();
  ShowWindow(SW_SHOW);
}

// ---- reading maps ----

int CClickMap2::ReadMapAtSourceCaret() {
  IPageViews* frame = m_roles.views;
  CRichSView* edit = frame ? frame->GetSourceEdit() : nullptr;
  if (!edit) return 0;
  CElementPtr element;
  ElementAtSourceCaret(*edit, element);
  CElementPtr map;
  // With the caret in an area's tag, the search upward finds the map around it.
  if (!element.IsEmpty()) element.FindSelfOrAncestor2(u"map", map);
  if (map.IsEmpty()) return 0;
  ReadMap(map);
  // The caret leaves the map's text, which OK rewrites whole.
  if (CETreeImpl* tree = frame->GetElementTree()) {
    const int index = tree->IndexOfElement(map);
    if (CETreeNode* node = index >= 0 ? tree->GetNode(index) : nullptr) {
      // m_end is the offset of the last character, so a map over 100 to 249 puts the caret at 250.
      const LONG after = static_cast<int>(node->m_end) + 1;
      edit->SetSel(after, after);
    }
  }
  return 1;
}

void CClickMap2::SelectImageSource(const CElementPtr& image) {
  CString source;
  CDocHelper page;
  if (!image.GetSpecifiedAttribute(u"src", &source) || !GetDesignPage(m_roles.views, page)) return;
  source.Trim();
  // The list holds references relative to the page, so src is brought into that form first. If no
  // entry matches, the selection is left alone.
  const CString relative = RelativeToPage(GetPageUrl(page), source);
  HWND list = ::GetDlgItem(m_hWnd, IDC_IMAGE);
  const LRESULT at = list ? ::SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(relative.GetString()))
                          : CB_ERR;
  if (at != CB_ERR && ItemText(IDC_IMAGE) != relative) {
    // The list's search ignores case; only the exactly equal entry is the image's.
    const int count = static_cast<int>(::SendMessageW(list, CB_GETCOUNT, 0, 0));
    // Selects each entry in turn so that ItemText can read it for the exact comparison. If the
    // list has only "Photo.png" and the image says "photo.png", no entry stays selected.
    for (int i = 0; i < count; ++i) {
      ::SendMessageW(list, CB_SETCURSEL, i, 0);
      if (ItemText(IDC_IMAGE) == relative) return;
    }
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  } else if (at != CB_ERR) {
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
}

int CClickMap2::ReadMapOfImage(const CElementPtr& element) {
  if (element.IsEmpty() || !element.IsTag(u"img")) return 0;
  // Remembered before usemap is examined: an image without a map is also what OK rewrites, and it
  // then gets its first map.
  m_readImage = element;
  CString useMap;
  if (!element.GetSpecifiedAttribute(u"usemap", &useMap) || useMap.IsEmpty()) {
    SelectImageSource(element);
    return 0;
  }
  // usemap writes the name with a hash and the map's name attribute has none, so "#menu" is
  // compared as "menu".
  const CString name = CClickMapMarkup::StripHashes(useMap);
  // The map is looked up in the document the image itself belongs to, not through the frame's
  // views.
  CComPtr<IHTMLDocument2> document;
  element.GetDocument(&document);
  CDocHelper page;
  page.m_document = document;
  CElementPtrA maps;
  page.GetElementsByTagName(u"map", maps);
  for (INT_PTR i = 0; i < maps.GetSize(); ++i) {
    if (AttributeText(maps[i], u"name") == name) {
      ReadMap(maps[i]);
      // The image read is this one, whichever other image uses the map too.
      m_readImage = element;
      return 1;
    }
  }
  return 0;
}

void CClickMap2::ReadMap(const CElementPtr& map) {
  CDocHelper page;
  GetDesignPage(m_roles.views, page);
  const CString pageUrl = GetPageUrl(page);
  const CString name = AttributeText(map, u"name");
  m_readMap = map;
  std::vector<CMapAreaRecord> areas;
  CElementPtrA children;
  map.GetChildren(children);
  for (INT_PTR i = 0; i < children.GetSize(); ++i) {
    const CElementPtr& child = children[i];
    // Other children yield no record, and the markup OK writes is built from the records alone.
    if (!child.IsTag(u"area")) continue;
    // Turns the attribute into a name of the shape list, by which OnAreaChosen later finds the
    // entry to select.
    areas.push_back(CMapAreaRecord{CClickMapMarkup::ShapeNameOf(AttributeText(child, u"shape")),
                                   AttributeText(child, u"coords"),
                                   RelativeToPage(pageUrl, AttributeText(child, u"href"))});
  }
  // The image that uses the map, relative to the page.
  CString image;
  // No image can refer to a map without a name, so the search is left out and the image text stays
  // empty.
  if (!name.IsEmpty()) {
    CElementPtrA images;
    page.GetElementsByTagName(u"img", images);
    for (INT_PTR i = 0; i < images.GetSize(); ++i) {
      if (!images[i].IsInBody()) continue;
      if (CClickMapMarkup::StripHashes(AttributeText(images[i], u"usemap")) != name) continue;
      image = RelativeToPage(pageUrl, AttributeText(images[i], u"src"));
      m_readImage = images[i];
      // The first image in the body that uses the map stands for it; ReadMapOfImage puts its own
      // image back afterwards.
      break;
    }
  }
  // No area is chosen yet, so link and shape must not show values left from earlier editing.
  for (int id : {IDC_LINK, IDC_SHAPE})
    if (HWND list = ::GetDlgItem(m_hWnd, id)) ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  if (HWND list = ::GetDlgItem(m_hWnd, IDC_IMAGE)) {
    const LRESULT at = ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(image.GetString()));
    if (at >= 0) ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
  ClearAreas();
  HWND list = ::GetDlgItem(m_hWnd, IDC_AREAS);
  // Record and entry are added in the same pass, which keeps their indexes equal from the start.
  for (const CMapAreaRecord& area : areas) {
    m_areas.push_back(area);
    if (list) ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CClickMapMarkup::FormatEntry(area).GetString()));
  }
  ShowAreaCount();
}

// ---- the buttons and lists ----

void CClickMap2::OnImageChosen() {
  LoadSelectedImage();
  SetHelpText(u"エリアの形状（四角、円、多角形）を選択してください。");
}

void CClickMap2::OnChooseImageFile() {
  CDocHelper page;
  // The reference is worked out from the page's address, so without a page no dialog opens.
  if (!GetDesignPage(m_roles.views, page)) return;
  CString path;
  CHtmlFile file;
  if (!file.OpenFileDialog(path, u"画像ファイルを指定（相対パス取得）", 8 | 0x10)) return;
  CString target(path);
  if (target.Find(u"file:") != 0) target = u"file://" + target;
  CString reference;
  // When no reference can be made, an empty entry is selected; CheckAreaInput then reports the
  // image as missing.
  if (!CHtmlStr().MakeRelativeFileReference(GetPageUrl(page), target, reference)) reference.Empty();
  SelectOrAdd(IDC_IMAGE, reference);
  LoadSelectedImage();
}

// Puts a small starting figure in place of whatever coordinates stood there, so that the behaviour
// has something to draw and drag.
void CClickMap2::OnShapeChosen() {
  SetHelpText(kDragHelp);
  switch (SelectedIndex(IDC_SHAPE)) {
    case kMapShapeRect:
      // Left, top, right, bottom: a square of 30 in the image's upper left corner.
      SetCoordsText(u"0,0,30,30");
      break;
    case kMapShapeCircle:
      // Centre 30, 30 and radius 30, so the circle just touches the left and upper edges at 0.
      SetCoordsText(u"30,30,30");
      break;
    case kMapShapePolygon:
      // Three corners, (0,0), (30,0) and (30,30): a triangle, the smallest polygon there is.
      SetCoordsText(u"0,0,30,0,30,30");
      SetHelpText(kPolygonHelp);
      break;
    default:
      break;
  }
  Relayout();
}

void CClickMap2::OnAreaChosen() {
  const int index = SelectedIndex(IDC_AREAS);
  // Also ends here when nothing is selected, as the index is then -1.
  if (index < 0 || index >= static_cast<int>(m_areas.size())) return;
  const CMapAreaRecord area = m_areas[static_cast<size_t>(index)];
  SelectOrAdd(IDC_LINK, area.link);
  const int shape = CClickMapMarkup::ShapeIndexOf(area.shape);
  if (shape >= 0)
    if (HWND list = ::GetDlgItem(m_hWnd, IDC_SHAPE)) ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(shape), 0);
  // Set after the shape, because changed text can itself trigger a layout through OnCoordsChanged,
  // and the coordinates should meet the shape they belong to.
  SetCoordsText(area.coords);
  Relayout();
}

// Stops at the first missing input, so the user sees one message at a time. Coordinates are not
// checked here, because OnUpdate gives empty ones a meaning.
BOOL CClickMap2::CheckAreaInput() {
  const struct {
    int id;
    const char16_t* message;
  } checks[] = {{IDC_IMAGE, u"画像を選択してください！"},
                {IDC_LINK, u"リンク先を選択してください！"},
                {IDC_SHAPE, u"エリアの形状を選択してください！"}};
  for (const auto& check : checks) {
    if (TrimmedText(check.id).IsEmpty()) {
      AfxMessageBox(check.message, MB_OK | MB_ICONERROR);
      return FALSE;
    }
  }
  return TRUE;
}

void CClickMap2::OnAdd() {
  if (!CheckAreaInput()) return;
  const CMapAreaRecord area = AreaOfInputs();
  // Equal areas are not filtered: pressing the button twice gives two records and two entries.
  m_areas.push_back(area);
  if (HWND list = ::GetDlgItem(m_hWnd, IDC_AREAS)) {
    const LRESULT at =
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CClickMapMarkup::FormatEntry(area).GetString()));
    // The new entry becomes the selected one, so a following update works on it.
    if (at >= 0) ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
  ShowAreaCount();
}

void CClickMap2::OnUpdate() {
  if (!CheckAreaInput()) return;
  const int index = SelectedIndex(IDC_AREAS);
  if (TrimmedText(IDC_AREAS).IsEmpty() || index < 0 || index >= static_cast<int>(m_areas.size())) {
    AfxMessageBox(u"エリアが選択されていませんので更新できません！", MB_OK);
    return;
  }
  const CMapAreaRecord area = AreaOfInputs();
  // Needs no null test, since a selection index of 0 or more has just been read from this list.
  HWND list = ::GetDlgItem(m_hWnd, IDC_AREAS);
  ::SendMessageW(list, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
  if (TrimmedText(IDC_COORDS).IsEmpty()) {
    // An area without coordinates is no area: the update removes it.
    m_areas.erase(m_areas.begin() + index);
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  } else {
    // A list entry can't be changed in place, so the old one was deleted and the new text goes in
    // at the same index. CB_INSERTSTRING does not sort, so with entry 1 of three updated, 0 and 2
    // still match their records.
    m_areas[static_cast<size_t>(index)] = area;
    ::SendMessageW(list, CB_INSERTSTRING, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(CClickMapMarkup::FormatEntry(area).GetString()));
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  ShowAreaCount();
}

void CClickMap2::OnDelete() {
  const int index = SelectedIndex(IDC_AREAS);
  if (index < 0 || index >= static_cast<int>(m_areas.size())) return;
  // Record and entry go together, and the later ones move up by one in both. Clearing the
  // selection makes a second press do nothing. The inputs keep their values, so the removed area
  // can be added again.
  m_areas.erase(m_areas.begin() + index);
  HWND list = ::GetDlgItem(m_hWnd, IDC_AREAS);
  ::SendMessageW(list, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
  ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  ShowAreaCount();
}

void CClickMap2::OnLineColour() {
  CColorPick dialog(m_lineColour.faceColor, 0, this);
  dialog.caption = u"図形を表示する線の色を決めてください：";
  if (dialog.DoModal() != IDOK) return;
  // The button has to hold the new colour before the layout, because GetLineColor reads it from
  // there.
  m_lineColour.SetColor(dialog.GetColor());
  RedrawWindow();
  Relayout();
}

// Runs while the user is still typing too, so the behaviour can meet a half-written list of
// numbers.
void CClickMap2::OnCoordsChanged() { Relayout(); }

// ---- writing the map ----

CString CClickMap2::BuildMarkup() const {
  CStrArray names;
  CDocHelper page;
  if (GetDesignPage(m_roles.views, page)) {
    // Gathers the names of maps and of anchors, and NewMapName chooses the new name with both at
    // hand. Without a page the list is empty.
    page.CollectAttributeValuesOfTag(u"map", u"name", names);
    page.CollectAttributeValuesOfTag(u"a", u"name", names);
  }
  return CClickMapMarkup::BuildMarkup(ItemText(IDC_IMAGE), CClickMapMarkup::NewMapName(names), m_areas);
}

// A result that isn't null also promises a source view, which both writers use without testing it
// again.
IPageViews* CClickMap2::SourceReadyForEdit() const {
  IPageViews* views = m_roles.views;
  if (!views || !views->GetSourceEdit() || !m_roles.updates) return nullptr;
  // With design edits not yet in the source, the refresh from the source would drop them.
  if (m_roles.updates->GetSyncState() == 1) {
    // Tells the user which update to run first; the source has not been touched at this point.
    m_roles.updates->CheckInSync();
    return nullptr;
  }
  return views;
}

// Both writers call this once, after their last replacement, so that several ReplaceSel calls
// still make a single undo step.
void CClickMap2::CommitSourceEdit() {
  // The text with the map is a step of the history of its own, and the page is loaded from it
  // after the refresh delay.
  if (m_roles.pageEdits)
    m_roles.pageEdits->CommitEdit(CEditCommit{false, CEditCommit::Follow::WholeQueued, nullptr, u"クリッカブルマップ"});
}

BOOL CClickMap2::InsertMarkup(const CString& markup) {
  IPageViews* frame = SourceReadyForEdit();
  if (!frame) return FALSE;
  CRichSView* edit = frame->GetSourceEdit();
  KeepPageTextAtDesignCaret(*frame, *edit);
  // Inside a tag the markup would split it: it goes after that element instead, as after a map
  // read at the caret.
  int code = 0, index = -1;
  CETreeNode* node = edit->NodeAtCaret(code, index);
  // Uses the end of the whole element, not of the tag: with the caret at 12 in the start tag of a
  // paragraph over 10 to 40, the markup goes in at 41. Elsewhere it goes in where the caret or
  // selection is.
  if (node && (code == CETreeNode::kInStartTag || code == CETreeNode::kInEndTag)) {
    const LONG after = static_cast<int>(node->m_end) + 1;
    edit->SetSel(after, after);
  }
  edit->ReplaceSel(markup);
  CommitSourceEdit();
  return TRUE;
}

// Collects the pieces to rewrite first and touches the text only afterwards, because the offsets
// in the tree describe the source as it was before the first replacement.
BOOL CClickMap2::ReplaceReadMarkup() {
  IPageViews* frame = SourceReadyForEdit();
  CETreeImpl* tree = frame ? frame->GetElementTree() : nullptr;
  if (!tree) return FALSE;
  CRichSView* edit = frame->GetSourceEdit();
  // Null for an element that was never read, and for one the source tree does not know.
  auto nodeOf = [&](const CElementPtr& element) -> CETreeNode* {
    const int index = element.IsEmpty() ? -1 : tree->IndexOfElement(element);
    return index >= 0 ? tree->GetNode(index) : nullptr;
  };
  CETreeNode* image = nodeOf(m_readImage);
  CETreeNode* map = nodeOf(m_readMap);
  // Neither element has a place in the source, so the edit becomes an insertion at the caret.
  if (!image && !map) return InsertMarkup(BuildMarkup());
  // Keeping the name keeps other images that use the map tied to it.
  CString name = map ? AttributeText(m_readMap, u"name") : CString();
  if (name.IsEmpty()) {
    CStrArray names;
    CDocHelper page;
    if (GetDesignPage(m_roles.views, page)) {
      page.CollectAttributeValuesOfTag(u"map", u"name", names);
      page.CollectAttributeValuesOfTag(u"a", u"name", names);
    }
    name = CClickMapMarkup::NewMapName(names);
  }
  // The end is exclusive, hence the 1 added to m_end wherever a rewrite is made.
  struct Rewrite {
    LONG start, end;
    CString text;
  };
  std::vector<Rewrite> rewrites;
  const CString mapMarkup = CClickMapMarkup::BuildMap(name, m_areas);
  if (image) {
    // Starts from the tag as written and changes two attributes only, so the others survive.
    CString tag = image->GetSourceText(CETreeNodeView(edit->GetSafeHwnd()));
    tag = CClickMapMarkup::WithAttribute(tag, u"src", ItemText(IDC_IMAGE));
    tag = CClickMapMarkup::WithAttribute(tag, u"usemap", u"#" + name);
    // With no map to replace, the new one is appended to the image's own text and both go in as
    // one piece.
    rewrites.push_back({static_cast<int>(image->m_start), static_cast<int>(image->m_end) + 1, map ? tag : tag + mapMarkup});
  }
  if (map) {
    // A map without an image that uses it gets a new image in front.
    const CString markup = image ? mapMarkup : CClickMapMarkup::BuildMarkup(ItemText(IDC_IMAGE), name, m_areas);
    rewrites.push_back({static_cast<int>(map->m_start), static_cast<int>(map->m_end) + 1, markup});
  }
  std::sort(rewrites.begin(), rewrites.end(), [](const Rewrite& a, const Rewrite& b) { return a.start > b.start; });
  // From the last to the first, so the offsets of the first still hold.
  LONG shift = 0;
  for (const Rewrite& rewrite : rewrites) {
    edit->SetSel(rewrite.start, rewrite.end);
    edit->ReplaceSel(rewrite.text);
    // The growth of each piece, negative when the new text is shorter.
    shift += rewrite.text.GetLength() - (rewrite.end - rewrite.start);
  }
  // After the sort, back() is the first piece in the text, whose start never moved, and front()
  // the last, whose end moves by the whole shift. An image over 100 to 150 and a map over 200 to
  // 300, ends exclusive, replaced by 60 and 120 characters, give a shift of 30 and a selection
  // from 100 to 330.
  edit->SetSel(rewrites.back().start, rewrites.front().end + shift);
  CommitSourceEdit();
  return TRUE;
}

void CClickMap2::OnOK() {
  // If the source can't be written, the editor stays open with its areas, so the user can update
  // the views and press OK again.
  if (!(m_readImage.IsEmpty() && m_readMap.IsEmpty() ? InsertMarkup(BuildMarkup()) : ReplaceReadMarkup())) return;
  EndEditor(IDOK);
}

void CClickMap2::OnCancel() { EndEditor(IDCANCEL); }

// EndDialog only hides a modeless dialog, so the window and its controls remain for the next
// opening. The owner is told first, so that the insert command works again.
void CClickMap2::EndEditor(int result) {
  if (m_owner) m_owner->OnEditorClosed();
  EndDialog(result);
  // Arrives in the owner as its own OK or Cancel and hides it. Posted, not sent, so it is handled
  // after this method has returned.
  if (m_owner && m_owner->GetSafeHwnd()) m_owner->PostMessage(WM_COMMAND, static_cast<WPARAM>(result), 0);
}
