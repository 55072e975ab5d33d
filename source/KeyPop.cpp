/*
 * Runs the completion pop-up beside the source's caret. OnCandidates takes a result record,
 * settles what its list holds, and then shows the list or goes straight to the colour chooser. The
 * source keeps the keyboard, so keys and characters arrive here as notifications; m_prefix and
 * m_prefixCursor mirror what was typed there since the last reset, and Reselect moves the
 * selection to match. InsertChosen replaces the typed part with the chosen entry, and AfterInsert
 * completes the tag around it. A reset notification must arm the pop-up before typing counts, and
 * Close disarms it.
 */
#include "source/KeyPop.h"

#include <algorithm>
#include <memory>

#include "foundation/AppNotify.h"
#include "foundation/HtmlFile.h"
#include "foundation/QuorvaneAppWindows.h"
#include "design/DesignView.h"
#include "document/DocHelper.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"
#include "source/KeyPopColour.h"
#include "source/KeyStroke.h"
#include "source/RichSView.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "text/TagAnal.h"

BEGIN_MESSAGE_MAP(CKeyPop, CSizeDialog)
  ON_MESSAGE(WM_APP + 1000, OnAppMessage)
  ON_WM_ACTIVATE()
  ON_CONTROL(LBN_DBLCLK, CKeyPop::kListId, OnListDblClk)
END_MESSAGE_MAP()

namespace {

// kUnreferenced begins with kNote, so that WithoutNote can cut it off again; change the two
// together.
constexpr const char16_t* kNote = u"⇒【";
constexpr const char16_t* kUnreferenced = u"⇒【未参照】";

// The entry without its note ("⇒【" ... "】"), which is shown but never inserted.
CString WithoutNote(const CString& entry) {
  // "#top⇒【未参照】" gives "#top". Without a closing bracket after the mark the entry is kept whole.
  const int at = entry.Find(kNote);
  if (at >= 0 && entry.Find(u'】', at) > at) return entry.Left(at);
  return entry;
}

// Characters that end the typing of an entry: OnChar closes the pop-up on them without inserting
// anything.
bool IsClosingChar(WCHAR ch) {
  static const char16_t kChars[] = u" !\"'()*:;<>[]{|}";
  for (const char16_t* c = kChars; *c; ++c)
    if (*c == ch) return true;
  return false;
}

// Adds each value not yet in the list.
void AddMissing(CStrArray& list, const CStrArray& values) {
  for (const CString& v : values)
    if (list.Find(v.GetString()) < 0) list.AddStr(v.GetString());
}

// Works on its own copy, trims before comparing so that "a " and "a" count as one, and keeps the
// order of first appearance.
CStrArray Distinct(CStrArray values) {
  values.TrimAndRemoveEmpty();
  CStrArray out;
  AddMissing(out, values);
  return out;
}

}  // namespace

CKeyPop::CKeyPop() : CSizeDialog(kTemplate, nullptr), m_list(*this) {}

CKeyPop::~CKeyPop() = default;

// Source and design view may be null; the methods that start from a message test for that before
// using them.
void CKeyPop::Attach(CRichSView* source, CDesignView* design, CTipWnd* tip) {
  m_source = source;
  m_design = design;
  m_tip = tip;
}

BOOL CKeyPop::CreatePopup(CWnd* parent) { return Create(kTemplate, parent); }

BOOL CKeyPop::OnInitDialog() {
  CSizeDialog::OnInitDialog();
  // The list control exists only after the base class has set up the dialog.
  m_list.SubclassAndAnchor(kListId, this, 15);
  return TRUE;
}

// ---- messages ----

LRESULT CKeyPop::OnAppMessage(WPARAM wParam, LPARAM lParam) {
  switch (AppNotifyCode(wParam)) {
    case APN_KEY_DOWN: {
      // The record belongs to this handler and is freed when the case ends.
      std::unique_ptr<key_stroke> record(reinterpret_cast<key_stroke*>(lParam));
      if (record) OnKey(record->vk);
      break;
    }
    case APN_KEY_CHAR:
      OnChar(static_cast<WCHAR>(lParam));
      break;
    case APN_KEY_RESET:
      // Starts a new prefix: from here on characters and arrow keys count, until Close.
      m_armed = 1;
      m_prefix.Empty();
      m_prefixCursor = 0;
      break;
    case APN_KEY_REACTIVATE:
      // Posted by OnActivate, so this runs once the activation has been dealt with and can hand it
      // back to the parent.
      if (CWnd* parent = GetParent()) ::SetActiveWindow(parent->GetSafeHwnd());
      break;
    case APN_KEY_MOUSE: {
      // The MSG is only read here, not freed; it has to stay valid for the length of the call.
      const MSG* msg = reinterpret_cast<const MSG*>(lParam);
      if (!msg) break;
      if (msg->message == WM_MOUSEWHEEL) {
        const int count = m_list.Count();
        if (count == 0) break;
        const int steps = static_cast<short>(HIWORD(msg->wParam)) / 120;
        const int sel = m_list.CurSel();
        m_list.SetCurSel(std::clamp(sel < 0 ? steps : sel + steps, 0, count - 1));
      } else {
        Close();
      }
      break;
    }
    case APN_KEY_CLOSE:
      // A result sent along with the close request is owned here and dropped unseen.
      delete reinterpret_cast<key_result*>(lParam);
      Close();
      break;
    case APN_KEY_NAMED_CHARS:
      // Arms the pop-up itself, since OnAmpersand and OnCandidates do not touch m_armed.
      m_armed = 1;
      m_prefix.Empty();
      m_prefixCursor = 0;
      OnAmpersand();
      break;
    default:
      break;
  }
  return 0;
}

void CKeyPop::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CSizeDialog::OnActivate(state, other, minimized);
  // The source keeps the keyboard: the pop-up gives the activation back.
  if (state != WA_INACTIVE) PostMessage(WM_APP_NOTIFY, MakeAppNotify(APN_KEY_REACTIVATE), 0);
}

void CKeyPop::OnListDblClk() {
  InsertChosen();
  Close();
}

// ---- candidates ----

void CKeyPop::OnCandidates(key_result* raw) {
  // Takes ownership, so the record is freed on every way out of the method.
  std::unique_ptr<key_result> record(raw);
  if (!record) return;
  // Kept beyond this call because ResolveReference needs the code when an entry is chosen.
  m_current = *record;
  if (record->typed == u' ' && record->code == kCssValue) return;
  // End-tag candidates keep the order they came in; other lists are sorted.
  m_list.SetSorted(record->code != CTagAnal::kContextEndTag);
  // These flags last until the next result and steer InsertChosen, AfterInsert and OnChar.
  m_for101 = record->code == CTagAnal::kContextTagName;
  m_for104 = record->code == CTagAnal::kContextEndTag;
  m_for105 = record->code == 105;
  if (m_source) {
    CString before = m_source->GetNodeSource(record->key);
    // Only the text before the caret counts; a caret of -1 gives an empty string.
    before = before.Left(std::max(record->caret, 0));
    CString trimmed = before;
    trimmed.TrimRight();
    const bool afterStyle = trimmed.GetLength() >= 5 && trimmed.Right(5).CompareNoCase(u"style") == 0;
    if ((record->code == kCssPropertyName && afterStyle) ||
        (record->code == CTagAnal::kContextAttrValue && record->typed == u'=')) {
      // After "style", or after the "=" of an attribute, the quotes are supplied and the caret is
      // put between them, so that the chosen value lands inside.
      m_source->InsertAtSelectionStart(u"\"\"");
      m_source->MoveCaretBack(1);
    }
  }
  CStrArray& list = *record->list;
  switch (DecideListKind(list)) {
    case 0:
      break;
    case 1:
      // "#" typed: the chooser's colour follows it as hexadecimal digits.
      InsertPickedColour(2, 2);
      return;
    default:
      // Inside a colour function: its arguments in the notation the function names.
      InsertPickedColour(2, ColourFormatOf(record->token));
      return;
  }
  if (m_for104) {
    // Upper case first, so that "div" and "DIV" become equal and only the first is kept.
    list.MakeUpperAll();
    CStrArray unique;
    AddMissing(unique, list);
    list = unique;
  }
  list.TrimAndRemoveEmpty();
  // Nothing to offer: the pop-up is not shown.
  if (list.GetSize() == 0) return;
  FillAndShow(list);
}

// Returns 1 with a document whose reference the caller has to release, or 0 with null when there
// is no design view or no document.
int CKeyPop::DesignDocument(IHTMLDocument2** document) const {
  *document = nullptr;
  if (m_design) m_design->GetDocument2(document);
  return *document ? 1 : 0;
}

void CKeyPop::CollectValues(LPCWSTR tag, LPCWSTR name, CStrArray& values) const {
  CComPtr<IHTMLDocument2> document;
  if (!DesignDocument(&document)) return;
  CDocHelper helper;
  // Detach hands the reference to the helper, so the CComPtr does not release it a second time.
  helper.Attach(document.Detach());
  // A null tag collects the attribute from elements of any kind.
  if (tag)
    helper.CollectAttributeValuesOfTag(tag, name, values);
  else
    helper.CollectAttributeValues(name, values);
}

// The first entry may be a marker asking for values from the page. Such a marker is replaced in
// the list itself and the answer is 0, show the list; 1 and 2 tell the caller to open the colour
// chooser instead.
int CKeyPop::DecideListKind(CStrArray& list) {
  if (list.GetSize() == 0) return 0;
  const CString first = list[0];
  // A marker that lacks its arguments reads as empty strings instead of running past the end.
  auto entry = [&list](int i) { return i < list.GetSize() ? list[i] : CString(); };
  if (first == u"!need_attr_name_list!") {
    // Read before the list is emptied, since the tag stands in the same list.
    const CString tag = entry(1);
    list.RemoveAll();
    if (m_design) m_design->GetAttributeNamesOfTag(tag.GetString(), list);
    return 0;
  }
  if (first == u"!need_attr_values_by_tagname_and_attr_name!") {
    const CString attr = entry(1), tag = entry(2);
    // Drops the marker and its two arguments; entries after them are ready values and stay at the
    // head of the list.
    list.RemoveAt(0, std::min<INT_PTR>(3, list.GetSize()));
    if (attr.CompareNoCase(u"href") == 0 && (tag.CompareNoCase(u"a") == 0 || tag.CompareNoCase(u"area") == 0)) {
      ListAnchors(list);
    } else if (attr.CompareNoCase(u"usemap") == 0) {
      ListMapNames(list);
    } else {
      CStrArray used;
      CollectValues(nullptr, attr.GetString(), used);
      // AddMissing keeps a value from appearing twice when the list already offers it.
      AddMissing(list, Distinct(used));
    }
    return 0;
  }
  if (first == u"!need_sattr_values_by_tagname_and_attr_name!") {
    const CString property = entry(1);
    list.RemoveAt(0, std::min<INT_PTR>(3, list.GetSize()));
    // The values the page's style sheets and inline styles use.
    CComPtr<IHTMLDocument2> document;
    if (DesignDocument(&document)) {
      CWaitCursor wait;
      CStrArray used;
      CDocHelper helper;
      helper.m_document = document;
      helper.CollectCssValues(property.GetString(), used);
      AddMissing(list, used);
    }
    return 0;
  }
  if (first == u"!MakeClassList!" || first == u"!MakeIDList!") {
    CStrArray used;
    CollectValues(nullptr, first == u"!MakeIDList!" ? u"id" : u"className", used);
    list = Distinct(used);
    return 0;
  }
  if (first == u"!need_direct_color_popup!") return 1;
  if (first == u"!need_direct_color_popup_rgb!") return 2;
  // This placeholder may stand anywhere among ordinary entries; the page's anchors are added at
  // the end in its place.
  const int anchors = list.Find(u"$name参照");
  if (anchors >= 0) {
    list.RemoveAt(anchors);
    ListAnchors(list);
  }
  return 0;
}

// Lists named anchors first, then the other hrefs, then ids as "#id". With the names "top" and
// "end" and the hrefs "#top" and "a.html", the result starts "#top", "#end⇒【未参照】", "a.html".
void CKeyPop::ListAnchors(CStrArray& list) const {
  CStrArray names, hrefs, ids;
  CollectValues(u"a", u"name", names);
  CollectValues(nullptr, u"href", hrefs);
  CollectValues(nullptr, u"id", ids);
  names = Distinct(names);
  hrefs = Distinct(hrefs);
  ids = Distinct(ids);
  CStrArray named;
  for (const CString& name : names) {
    const CString anchor = u"#" + name;
    const int referenced = hrefs.FindNoCase(anchor.GetString());
    named.AddStr((referenced >= 0 ? anchor : anchor + kUnreferenced).GetString());
    // The hrefs that name an anchor are listed with the anchor already.
    for (INT_PTR i = hrefs.GetSize() - 1; i >= 0; --i)
      if (hrefs[i].CompareNoCase(anchor) == 0) hrefs.RemoveAt(i);
  }
  ids.PrefixAll(u"#");
  AddMissing(list, named);
  AddMissing(list, hrefs);
  AddMissing(list, ids);
}

void CKeyPop::ListMapNames(CStrArray& list) const {
  CStrArray names, uses;
  CollectValues(u"map", u"name", names);
  CollectValues(nullptr, u"usemap", uses);
  for (const CString& name : Distinct(names)) {
    const CString entry = u"#" + name;
    // A map that no usemap names gets the same note as an unused anchor; WithoutNote removes it on
    // insertion.
    AddMissing(list, CStrArray((uses.FindNoCase(entry.GetString()) >= 0 ? entry : entry + kUnreferenced).GetString()));
  }
}

int CKeyPop::ColourFormatOf(const CString& token) {
  CString t = token;
  t.Trim(u"\"'");
  // Hexadecimal, 2, is also the answer for an empty or unknown token.
  if (t.IsEmpty() || t[0] == u'#') return 2;
  CString lower = t;
  lower.MakeLower();
  // The bracket is part of each test, so "rgba(" cannot pass for "rgb(". A token "'RGB(" is
  // trimmed and lowered to "rgb(" and gives 3.
  if (lower.Find(u"rgba(") == 0) return 4;
  if (lower.Find(u"rgb(") == 0) return 3;
  if (lower.Find(u"hsla(") == 0) return 6;
  if (lower.Find(u"hsl(") == 0) return 5;
  return 2;
}

void CKeyPop::FillAndShow(CStrArray& list) {
  m_list.Reset();
  for (const CString& entry : list) m_list.Add(entry.GetString());
  Place();
}

// ---- keys and characters ----

void CKeyPop::SelectEntry(int index) {
  const int count = m_list.Count();
  // An empty list must stop here: std::clamp needs its upper bound not below the lower one, and
  // count - 1 would be -1.
  if (count == 0) return;
  m_list.SetCurSel(std::clamp(index, 0, count - 1));
}

void CKeyPop::OnKey(UINT vk) {
  const int sel = m_list.CurSel();
  switch (vk) {
    case VK_RETURN:
      // Only a visible list inserts. Return closes the pop-up either way.
      if (m_shown) InsertChosen();
      Close();
      return;
    case VK_ESCAPE:
    case VK_CLEAR:
      Close();
      return;
    case VK_BACK:
    case VK_DELETE:
      if (!m_armed) return;
      // Backspace drops the character before the prefix cursor, then falls through to move the
      // cursor as Left does: "ab" with the cursor at 2 becomes "a" with the cursor at 1.
      if (m_prefixCursor > 0 && m_prefixCursor <= m_prefix.GetLength()) m_prefix.Delete(m_prefixCursor - 1, 1);
      [[fallthrough]];
    case VK_LEFT:
      if (!m_armed) return;
      // Stepping back past the start means the caret has left the typed part, so the pop-up
      // closes.
      if (--m_prefixCursor < 0) {
        Close();
        return;
      }
      Reselect();
      return;
    case VK_RIGHT:
      if (!m_armed) return;
      // The same at the other end: beyond the last typed character there is nothing left to
      // complete.
      if (++m_prefixCursor > m_prefix.GetLength()) {
        Close();
        return;
      }
      Reselect();
      return;
    case VK_UP:
      if (m_armed && sel > 0) m_list.SetCurSel(sel - 1);
      return;
    case VK_DOWN:
      if (m_armed && sel + 1 < m_list.Count()) m_list.SetCurSel(sel + 1);
      return;
    case VK_PRIOR:
      if (m_armed) SelectEntry(sel - 5);
      // SelectEntry clamps: from entry 2, five up is -3 and gives entry 0.
      return;
    case VK_NEXT:
      if (m_armed) SelectEntry(sel + 5);
      return;
    case VK_HOME:
      if (m_armed) SelectEntry(0);
      return;
    case VK_END:
      if (m_armed) SelectEntry(m_list.Count() - 1);
      return;
    default:
      return;
  }
}

void CKeyPop::OnChar(WCHAR ch) {
  // Tested before m_armed, so a closing character also closes a pop-up that is not armed.
  if (IsClosingChar(ch) || m_for105) {
    Close();
    return;
  }
  if (!m_armed) return;
  // Keeps the position valid for Insert.
  m_prefixCursor = std::clamp(m_prefixCursor, 0, m_prefix.GetLength());
  m_prefix.Insert(m_prefixCursor, static_cast<char16_t>(ch));
  ++m_prefixCursor;
  Reselect();
}

void CKeyPop::Reselect() {
  // Only the part up to the cursor is matched; what stands after it is ignored.
  const CString typed = m_prefix.Left(std::max(m_prefixCursor, 0));
  int match = 0;
  // The longest leading part that some entry begins with decides; an entry matching nothing
  // leaves the first entry.
  for (int n = typed.GetLength(); n > 0; --n) {
    const int found = m_list.FindPrefix(0, typed.Left(n).GetString());
    if (found >= 0) {
      // For "dix" with no such entry, "di" is tried next, then "d". The first hit is the longest
      // match.
      match = found;
      break;
    }
  }
  // Leaves up to three entries visible above the match: match 7 puts entry 4 at the top, match 2
  // puts entry 0 there.
  m_list.SetTopIndex(std::max(match - 3, 0));
  m_list.SetCurSel(match);
}

// ---- inserting ----

BOOL CKeyPop::ResolveReference(const CString& entry, CString& text) {
  if (entry == u"$フォルダ参照") {
    CComPtr<IHTMLDocument2> document;
    // The page's own URL is the base for the relative path, so without a document no file is asked
    // for.
    if (!DesignDocument(&document)) return FALSE;
    CComBSTR url;
    document->get_URL(&url);
    CHtmlFile file;
    CString path;
    if (!file.OpenAnyFileDialog(path, u"ターゲット・ファイルを指定（相対パス取得）")) return FALSE;
    CHtmlStr html;
    CString relative;
    CString fileUrl = path;
    if (fileUrl.Find(u"file:") != 0) fileUrl = u"file://" + path;
    // Where no relative path can be made, the full file URL is inserted.
    if (!html.MakeRelativeFileReference(CString(url).GetString(), fileUrl.GetString(), relative)) relative = fileUrl;
    // For "img/a.png" a CSS value gets url('img/a.png'), while kCssUrl gets 'img/a.png') without
    // the opening "url(". Other places take the bare path.
    if (m_current.code == kCssValue)
      text = u"url('" + relative + u"')";
    else if (m_current.code == kCssUrl)
      text = u"'" + relative + u"')";
    else
      text = relative;
    return TRUE;
  }
  if (entry == u"$カラー参照") return PickColour(text, 1, 2, CLR_INVALID, m_source) ? TRUE : FALSE;
  if (entry == u"$フォント参照") {
    LOGFONTW font{};
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = m_hWnd;
    cf.lpLogFont = &font;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS;
    if (!::ChooseFontW(&cf)) return FALSE;
    text = font.lfFaceName;
    // A dialog closed with OK but no face name counts as nothing picked.
    return text.IsEmpty() ? FALSE : TRUE;
  }
  text = entry;
  return TRUE;
}

void CKeyPop::InsertChosen() {
  const int sel = m_list.CurSel();
  if (sel < 0 || !m_source) return;
  CString entry = WithoutNote(m_list.Text(sel));
  // In an end-tag entry only the part after the first colon is inserted: "x:DIV" gives "DIV".
  // Elsewhere only a leading colon is dropped, so ":hover" gives "hover".
  if (m_for104) {
    const int colon = entry.Find(u':');
    if (colon >= 0) entry = entry.Mid(colon + 1);
  } else if (!entry.IsEmpty() && entry[0] == u':') {
    entry = entry.Mid(1);
  }
  // The reference is resolved before the typed prefix goes: a chooser the user cancels leaves
  // the source as it was.
  CString text;
  if (!ResolveReference(entry, text)) return;
  // Removes what was typed up to the prefix cursor, so that "di" followed by the choice "DIV" does
  // not leave "diDIV".
  m_source->DeleteBeforeCaret(m_prefixCursor);
  m_source->InsertAtSelectionStart(text.GetString());
  AfterInsert(text);
}

// Relies on InsertChosen having tested m_source, and on the caret standing right after the
// inserted text.
void CKeyPop::AfterInsert(const CString& text) {
  if (text == u"!") {
    // Makes "!---->" and steps back 3, leaving the caret between "!--" and "-->". The return keeps
    // a comment from getting an end tag below.
    m_source->InsertAtSelectionStart(u"---->");
    m_source->MoveCaretBack(3);
    return;
  }
  if (m_for105) m_source->MoveCaretBack(text.GetLength());
  if (m_for101) {
    if (CTagAnal::GetTagsInfo().GetEndTagRule(text.GetString()) == CTagAnal::tag_info::kNoEndTag) {
      m_source->InsertAtSelectionStart(u">");
      // For elements without an end tag the caret goes back before ">", ready for attributes;
      // after br, hr and wbr it stays behind the tag.
      if (text.CompareNoCase(u"br") != 0 && text.CompareNoCase(u"hr") != 0 && text.CompareNoCase(u"wbr") != 0)
        m_source->MoveCaretBack(1);
    } else {
      // "DIV" adds "></DIV>", 7 characters; going back 6 leaves the caret between the start and
      // end tags.
      const CString end = u"></" + text + u">";
      m_source->InsertAtSelectionStart(end.GetString());
      m_source->MoveCaretBack(end.GetLength() - 1);
    }
  }
}

// May be called when nothing is shown or no window exists yet. It also tells the source that
// completion is over.
void CKeyPop::Close() {
  m_shown = 0;
  if (m_hWnd) ShowWindow(SW_HIDE);
  m_prefix.Empty();
  m_prefixCursor = 0;
  m_armed = 0;
  if (m_source) m_source->SetCompletionActive(0);
}

void CKeyPop::OnAmpersand() {
  if (!m_source) return;
  // The list of named characters needs only the place: the node's text (the whole body, on
  // a large page) is not read.
  int index = -1, offset = -1;
  if (!m_source->GetCompletionContext(index, offset)) return;
  // Builds the same kind of record as a completion result, so that named characters take the
  // ordinary path through OnCandidates.
  auto record = std::make_unique<key_result>();
  record->typed = u'&';
  record->code = kCssNamedReference;
  record->key = index;
  record->caret = offset;
  CHtmlStr html;
  html.ListNamedCharacters(*record->list);
  // release() passes ownership on; OnCandidates frees the record.
  OnCandidates(record.release());
}

void CKeyPop::Place() {
  if (!m_source || !m_source->GetSafeHwnd() || !m_hWnd) return;
  // The caret is in the source's client coordinates and must become a screen position before the
  // pop-up is placed.
  const CPoint caret = m_source->GetCaretPoint();
  POINT at{caret.x, caret.y};
  ::ClientToScreen(m_source->GetSafeHwnd(), &at);
  int dpi = 96;
  if (HDC dc = ::GetDC(m_hWnd)) {
    dpi = ::GetDeviceCaps(dc, LOGPIXELSX);
    ::ReleaseDC(m_hWnd, dc);
  }
  const int line = (m_source->GetSelectionFontHeight() / 20) * (dpi / 72);
  // A strip without width, from 20 pixels above the caret to one line below it, around which
  // CalcPopupRect places the pop-up at its present size.
  const RECT anchor{at.x, at.y - 20, at.x, at.y + line};
  RECT popup{};
  GetWindowRect(&popup);
  const RECT placed = CalcPopupRect(anchor, popup);
  // Above the source, which keeps the keyboard.
  ::SetWindowPos(m_hWnd, HWND_TOP, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                 SWP_NOACTIVATE);
  m_source->SetCompletionActive(1);
  // Shown without activation, like SWP_NOACTIVATE above, so that typing goes on in the source.
  ShowWindow(SW_SHOWNA);
  m_shown = 1;
}
