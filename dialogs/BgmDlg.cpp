/*
 * Turns the dialog's fields into markup for a sound or movie and puts it at the source view's
 * selection. The index selected in the kind list drives everything: it decides which lists are
 * enabled and which template BuildMarkup fills. OnOK reads the fields, builds the markup, inserts
 * it and only then commits the edit. The fields live in the controls alone, so the getters need
 * the dialog's window.
 */
#include "dialogs/BgmDlg.h"

#include "foundation/FileDialogs.h"
#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/win/Controls.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"

namespace {

// The plug-ins' installation cabinets and download pages that the object markup names.
constexpr char16_t kFlashCabinet[] =
    u"http://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=9,0,0,0";
constexpr char16_t kFlashPage[] = u"http://www.macromedia.com/go/getflashplayer";
constexpr char16_t kDirectorCabinet[] =
    u"http://download.macromedia.com/pub/shockwave/cabs/director/sw.cab#version=7,0,3";
constexpr char16_t kDirectorPage[] = u"http://www.macromedia.com/shockwave/download/";

// A value for a quoted attribute: a quote in a file name must not end the attribute.
CString Attr(const CString& value) {
  // The ampersand has to be replaced first, because the later replacements add ampersands
  // themselves. A file named a'b becomes a&#39;b; with the ampersand last it would end as
  // a&amp;#39;b, and the page would name another file.
  CString safe = value;
  safe.Replace(u"&", u"&amp;");
  safe.Replace(u"'", u"&#39;");
  safe.Replace(u"\"", u"&quot;");
  safe.Replace(u"<", u"&lt;");
  safe.Replace(u">", u"&gt;");
  return safe;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBgmDlg, CDialog)
  ON_BN_CLICKED(CBgmDlg::kBrowse, OnBrowse)
  ON_CONTROL(CBN_SELENDOK, CBgmDlg::kKind, OnKindSelected)
END_MESSAGE_MAP()

BOOL CBgmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  FillKindList();
  FillHeightList();
  FillWidthList();
  FillVolumeList();
  FillLoopList();
  return TRUE;
}

// Adds the items in the given order. A control absent from the template is passed over, so its
// list simply stays unfilled.
void CBgmDlg::FillList(int id, std::initializer_list<const char16_t*> items) {
  HWND list = ::GetDlgItem(GetSafeHwnd(), id);
  if (list == nullptr) return;
  for (const char16_t* item : items) ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

// The position of each entry is used as its Kind value, so the order here must match the enum: the
// third entry has index 2, which is kFlash.
void CBgmDlg::FillKindList() {
  FillList(kKind, {u"埋込型プレーヤー(動画・音楽)で再生", u"BGMで再生", u"Flashムービー再生", u"Directorムービー再生"});
}
void CBgmDlg::FillHeightList() { FillList(kHeight, {u"100", u"200", u"300"}); }
void CBgmDlg::FillWidthList() { FillList(kWidth, {u"160", u"320", u"480"}); }
void CBgmDlg::FillVolumeList() {
  FillList(kVolume, {u"0", u"10", u"20", u"30", u"40", u"50", u"60", u"70", u"80", u"90", u"100"});
}
// GetLoopCount and GetLoopFlag compare against these exact texts; a changed wording here must be
// changed there too, or the text itself would land in the markup.
void CBgmDlg::FillLoopList() { FillList(kLoop, {u"あり", u"なし"}); }

void CBgmDlg::OnBrowse() { BrowseMediaFile(); }

// The file field changes only when the chooser reports success; otherwise the earlier text stays.
void CBgmDlg::BrowseMediaFile() {
  CString reference;
  if (ChooseFileRelativeToDocument(m_roles.views, reference, u"動画・音声ファイルを指定（相対パス取得）", 21))
    SetDlgItemText(kFile, reference);
}

void CBgmDlg::OnKindSelected() {
  const int kind = static_cast<int>(::SendMessageW(::GetDlgItem(GetSafeHwnd(), kKind), CB_GETCURSEL, 0, 0));
  // Only the lists the kind's markup uses stay enabled.
  if (kind == kBgSound) {
    EnableVolumeAndLoop(TRUE, TRUE);
  } else if (kind == kFlash) {
    EnableVolumeAndLoop(FALSE, TRUE);
  } else {
    EnableVolumeAndLoop(FALSE, FALSE);
  }
}

// Both selections are cleared on every change of kind, so a value picked for one kind does not
// carry over into another's markup. With either list missing, neither is touched.
void CBgmDlg::EnableVolumeAndLoop(BOOL volume, BOOL loop) {
  HWND volumeList = ::GetDlgItem(GetSafeHwnd(), kVolume);
  HWND loopList = ::GetDlgItem(GetSafeHwnd(), kLoop);
  if (volumeList == nullptr || loopList == nullptr) return;
  ::SendMessageW(volumeList, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  ::SendMessageW(loopList, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  ::EnableWindow(volumeList, volume);
  ::EnableWindow(loopList, loop);
}

CString CBgmDlg::FieldText(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return text;
}

CString CBgmDlg::GetFileText() const { return FieldText(kFile); }
CString CBgmDlg::GetWidthText() const { return FieldText(kWidth); }
CString CBgmDlg::GetHeightText() const { return FieldText(kHeight); }
CString CBgmDlg::GetVolumeText() const { return FieldText(kVolume); }

// The loop attribute of bgsound takes a count: -1 repeats without end and 1 plays once. Any other
// text, the empty one included, passes through unchanged.
CString CBgmDlg::GetLoopCount() const {
  const CString loop = FieldText(kLoop);
  if (loop == u"あり") return u"-1";
  if (loop == u"なし") return u"1";
  return loop;
}

// The same choice as a word, since the Flash player's loop setting is true or false rather than a
// count.
CString CBgmDlg::GetLoopFlag() const {
  const CString loop = FieldText(kLoop);
  if (loop == u"あり") return u"true";
  if (loop == u"なし") return u"false";
  return loop;
}

// A kind list without a selection gives CB_ERR, which is -1; that matches no case and yields the
// empty string OnOK checks for. The volume and loop are read only by the kinds that write them,
// while every kind writes the width and height, even when they are empty.
CString CBgmDlg::BuildMarkup(int kind) const {
  const CString file = Attr(GetFileText());
  const CString width = Attr(GetWidthText());
  const CString height = Attr(GetHeightText());
  switch (kind) {
    case kEmbed:
      return u"<embed src='" + file + u"' width='" + width + u"' height='" + height + u"'>";
    case kBgSound:
      return u"<bgsound src='" + file + u"' volume='" + Attr(GetVolumeText()) + u"' loop='" + Attr(GetLoopCount()) +
             u"' width='" + width + u"' height='" + height + u"'>";
    // The movie is described twice: the object element with its params, and a nested embed for
    // browsers that do not support the object. A setting changed in one has to be changed in the
    // other; loop is computed once so that both agree.
    case kFlash: {
      const CString loop = Attr(GetLoopFlag());
      return u"<object classid='clsid:d27cdb6e-ae6d-11cf-96b8-444553540000' width='" + width + u"' height='" + height +
             u"' codebase='" + kFlashCabinet + u"'><param name='movie' value='" + file +
             u"'><param name='play' value='true'><param name='loop' value='" + loop +
             u"'><param name='quality' value='high'><embed src='" + file + u"' width='" + width + u"' height='" +
             height + u"' play='true' loop='" + loop + u"' quality='high' pluginspage='" + kFlashPage +
             u"'></embed></object>";
    }
    case kDirector:
      return u"<object classid='clsid:166B1BCA-3F9C-11CF-8075-444553540000' width='" + width + u"' height='" + height +
             u"' codebase='" + kDirectorCabinet + u"'><param name='src' value='" + file + u"'><embed src='" + file +
             u"' width='" + width + u"' height='" + height + u"' pluginspage='" + kDirectorPage +
             u"'></embed></object>";
    default:
      return CString();
  }
}

// ReplaceSel overwrites whatever is selected in the source view, or inserts at the caret when
// nothing is.
BOOL CBgmDlg::InsertMarkup(const CString& markup) {
  CRichSView* source = m_roles.views != nullptr ? m_roles.views->GetSourceEdit() : nullptr;
  if (source == nullptr) return FALSE;
  source->ReplaceSel(markup);
  return TRUE;
}

void CBgmDlg::OnOK() {
  const int kind = static_cast<int>(::SendMessageW(::GetDlgItem(GetSafeHwnd(), kKind), CB_GETCURSEL, 0, 0));
  const CString markup = BuildMarkup(kind);
  // The design view is rebuilt only when the source changed: a rebuild from an unchanged
  // source would throw away design edits not yet carried over to it.
  if (!markup.IsEmpty() && InsertMarkup(markup)) {
    // Without this role the markup is still in the source, but no edit is committed.
    if (m_roles.pageEdits)
      m_roles.pageEdits->CommitEdit(CEditCommit{false, CEditCommit::Follow::WholeQueued, nullptr, u"BGMの挿入"});
  }
  // The dialog closes even when nothing was inserted, for example with no kind chosen.
  CDialog::OnOK();
}
