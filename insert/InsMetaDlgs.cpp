#include "insert/InsMetaDlgs.h"

#include <cstdio>
#include <ctime>

#include "foundation/DataObjReader.h"
#include "foundation/FileDialogs.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DragDrop.h"
#include "platform/com/RefCounted.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DateTimePick.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"

namespace {

// Full-width digits, as a Japanese input method types them, read as the ASCII ones.
CString WithAsciiDigits(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t ch = text[i];
    out.AppendChar(ch >= u'\uFF10' && ch <= u'\uFF19' ? static_cast<char16_t>(u'0' + (ch - u'\uFF10')) : ch);
  }
  return out;
}

}  // namespace

// ---- expiry date ----------------------------------------------------------------------------

const char16_t* CInsMeta_Expire::GetMonthName(int month) {
  static const char16_t* const kNames[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                           u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  return month >= 1 && month <= 12 ? kNames[month - 1] : u"";
}

CString CInsMeta_Expire::FormatHttpDate(const std::tm& utc) {
  // The names come from our own tables: the C library's would follow the user's locale.
  static const char16_t* const kDays[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  CString text;
  text.Format(u"%s, %02d %s %04d %02d:%02d:%02d", kDays[(utc.tm_wday % 7 + 7) % 7], utc.tm_mday,
              GetMonthName(utc.tm_mon + 1), utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

bool CInsMeta_Expire::LocalMomentToUtc(const SYSTEMTIME& date, const SYSTEMTIME& time, std::tm& utc) {
  std::tm local{};
  local.tm_year = date.wYear - 1900;
  local.tm_mon = date.wMonth - 1;
  local.tm_mday = date.wDay;
  local.tm_hour = time.wHour;
  local.tm_min = time.wMinute;
  local.tm_sec = time.wSecond;
  local.tm_isdst = -1;
  std::tm check = local;
  const std::time_t moment = std::mktime(&check);
  // mktime moves a time the clock skips to another hour: such a local time does not exist.
  if (moment == static_cast<std::time_t>(-1) || check.tm_mday != local.tm_mday || check.tm_hour != local.tm_hour ||
      check.tm_min != local.tm_min)
    return false;
  return gmtime_r(&moment, &utc) != nullptr;
}

BOOL CInsMeta_Expire::OnInitDialog() {
  CDialog::OnInitDialog();
  // The pickers open on the current date and time; the time shows its seconds with two digits.
  ::SendMessageW(::GetDlgItem(GetSafeHwnd(), kTime), DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(u"HH:mm:ss"));
  return TRUE;
}

void CInsMeta_Expire::OnOK() {
  SYSTEMTIME date{}, time{};
  ::SendMessageW(::GetDlgItem(GetSafeHwnd(), kDate), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
  ::SendMessageW(::GetDlgItem(GetSafeHwnd(), kTime), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
  std::tm utc{};
  if (!LocalMomentToUtc(date, time, utc)) {
    AfxMessageBox(u"この日時は、時計の切り替えで飛ばされるため存在しません。別の時刻を指定してください。", MB_OK | MB_ICONERROR);
    return;
  }
  m_date = FormatHttpDate(utc);
  CDialog::OnOK();
}

// ---- move to another page --------------------------------------------------------------------

// The drop target of the move dialog's target field: what a drop holds becomes the field's
// text (CInsMeta_Move::DroppedTarget); data that gives no target is refused.
class CInsMetaUrlDrop final : public IDropTarget, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS
  CInsMetaUrlDrop(HWND field, const IPageViews* page) : m_field(field), m_page(page) {}

  HRESULT DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    CDataObjReader reader;
    reader.Attach(data, FALSE);
    m_takes = data && !CInsMeta_Move::DroppedTarget(reader, m_page).IsEmpty();
    return Answer(effect);
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override { return Answer(effect); }
  HRESULT DragLeave() override {
    m_takes = false;
    return S_OK;
  }
  HRESULT Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    CString target;
    if (data && m_field) {
      CDataObjReader reader;
      reader.Attach(data, FALSE);
      target = CInsMeta_Move::DroppedTarget(reader, m_page);
    }
    m_takes = !target.IsEmpty();
    if (m_takes) {
      ::SetWindowTextW(m_field, target);
      ::SetFocus(m_field);
    }
    Answer(effect);
    m_takes = false;
    return S_OK;
  }
  void Forget() { m_field = nullptr; }

 private:
  // A drop copies: the data stays where it came from.
  HRESULT Answer(DWORD* effect) const {
    if (effect) *effect = m_takes && m_field ? (*effect & DROPEFFECT_COPY) : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDropTarget) return E_NOINTERFACE;
    *ppv = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  HWND m_field;
  const IPageViews* m_page;  // the dialog's, not owned; may be null
  bool m_takes = false;
};

BEGIN_MESSAGE_MAP(CInsMeta_Move, CDialog)
  ON_BN_CLICKED(CInsMeta_Move::kChoose, OnChooseTarget)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CInsMeta_Move::~CInsMeta_Move() {
  if (m_drop) m_drop->Release();
}

BOOL CInsMeta_Move::OnInitDialog() {
  CDialog::OnInitDialog();
  FillDelayList();
  if (const HWND field = ::GetDlgItem(GetSafeHwnd(), kTarget)) {
    m_drop = new CInsMetaUrlDrop(field, m_page);
    m_drop->AddRef();
    ::RegisterDragDrop(field, m_drop);
  }
  return TRUE;
}

void CInsMeta_Move::OnDestroy() {
  if (m_drop) {
    if (const HWND field = ::GetDlgItem(GetSafeHwnd(), kTarget)) ::RevokeDragDrop(field);
    m_drop->Forget();
  }
  CDialog::OnDestroy();
}

CString CInsMeta_Move::DroppedTarget(CDataObjReader& reader, const IPageViews* page) {
  if (reader.HasFileDrop()) return reader.GetDroppedFileLink(page);
  CString text;
  if (reader.HasUrl())
    text = reader.GetUrl();
  else if (reader.HasUnicodeText())
    text = reader.GetUnicodeText(static_cast<CLIPFORMAT>(CF_UNICODETEXT));
  else if (reader.HasText())
    text = CString(reader.GetAnsiText(static_cast<CLIPFORMAT>(CF_TEXT)).c_str());
  // A URL is one line: a list of addresses or a paragraph gives its first.
  text.Trim();
  const int end = text.FindOneOf(u"\r\n");
  if (end >= 0) text = text.Left(end).Trim();
  return text;
}

void CInsMeta_Move::FillDelayList() {
  const HWND combo = ::GetDlgItem(GetSafeHwnd(), kDelay);
  if (!combo) return;
  for (const char16_t* delay : {u"1", u"3", u"10", u"20", u"30"})
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(delay));
  ::SendMessageW(combo, CB_SETCURSEL, 2, 0);
}

void CInsMeta_Move::OnChooseTarget() {
  CString reference;
  if (ChooseFileRelativeToDocument(m_page, reference, u"移動先ページを指定する", 0x30)) SetDlgItemText(kTarget, reference);
}

bool CInsMeta_Move::ReadDelay(const CString& text, CString& seconds) {
  CString digits = WithAsciiDigits(text);
  digits.Trim();
  if (digits.IsEmpty()) return false;
  for (int i = 0; i < digits.GetLength(); ++i)
    if (digits[i] < u'0' || digits[i] > u'9') return false;
  int first = 0;
  while (first + 1 < digits.GetLength() && digits[first] == u'0') ++first;
  seconds = digits.Mid(first);
  return true;
}

void CInsMeta_Move::OnOK() {
  CString delay, target;
  GetDlgItemText(kDelay, delay);
  GetDlgItemText(kTarget, target);
  target.Trim();
  // A browser ignores a refresh whose delay is not a number: the tag would do nothing, so the
  // dialog stays open to have it put right.
  CString seconds;
  if (!ReadDelay(delay, seconds)) {
    AfxMessageBox(u"移動までの秒数は、0 以上の整数（例：10）で入力してください。", MB_OK | MB_ICONERROR);
    ::SetFocus(::GetDlgItem(GetSafeHwnd(), kDelay));
    return;
  }
  m_delay = seconds;
  m_target = target;
  CDialog::OnOK();
}

// ---- robots choices --------------------------------------------------------------------------

BOOL CInsMeta_Search::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckDlgButton(kThisForbidden, 1);
  CheckDlgButton(kLinkedForbidden, 1);
  return TRUE;
}

void CInsMeta_Search::OnOK() {
  m_thisPageAllowed = IsDlgButtonChecked(kThisForbidden) ? 0 : 1;
  m_linkedPagesAllowed = IsDlgButtonChecked(kLinkedForbidden) ? 0 : 1;
  CDialog::OnOK();
}
