#include "insert/InsMetaDlgs.h"

#include <cstdio>
#include <ctime>

#include "foundation/FileDialogs.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"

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

// Reads exactly `count` numbers separated by one of `separators` from the whole text.
bool ReadNumbers(const CString& text, const char16_t* separators, int* out, int minCount, int maxCount) {
  CString trimmed = WithAsciiDigits(text);
  trimmed.Trim();
  int count = 0;
  int value = -1;
  for (int i = 0; i <= trimmed.GetLength(); ++i) {
    const char16_t ch = i < trimmed.GetLength() ? trimmed[i] : u'\0';
    if (ch >= u'0' && ch <= u'9') {
      value = (value < 0 ? 0 : value) * 10 + (ch - u'0');
      if (value > 100000) return false;
      continue;
    }
    const bool separator = ch != u'\0' && CString(separators).Find(ch) >= 0;
    if ((ch != u'\0' && !separator) || value < 0 || count == maxCount) return false;
    out[count++] = value;
    value = -1;
  }
  return count >= minCount;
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

bool CInsMeta_Expire::LocalFieldsToUtc(const CString& date, const CString& time, std::tm& utc) {
  int d[3] = {0, 0, 0};
  int t[3] = {0, 0, 0};
  if (!ReadNumbers(date, u"/-", d, 3, 3) || !ReadNumbers(time, u":", t, 2, 3)) return false;
  if (d[0] < 1970 || d[0] > 9999 || d[1] < 1 || d[1] > 12 || d[2] < 1 || d[2] > 31) return false;
  if (t[0] > 23 || t[1] > 59 || t[2] > 59) return false;
  std::tm local{};
  local.tm_year = d[0] - 1900;
  local.tm_mon = d[1] - 1;
  local.tm_mday = d[2];
  local.tm_hour = t[0];
  local.tm_min = t[1];
  local.tm_sec = t[2];
  local.tm_isdst = -1;
  std::tm check = local;
  const std::time_t moment = std::mktime(&check);
  // mktime moves 31 April to 1 May: such a day is not in the calendar.
  if (moment == static_cast<std::time_t>(-1) || check.tm_mday != d[2] || check.tm_mon != d[1] - 1) return false;
  return gmtime_r(&moment, &utc) != nullptr;
}

BOOL CInsMeta_Expire::OnInitDialog() {
  CDialog::OnInitDialog();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  CString date, time;
  date.Format(u"%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  time.Format(u"%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  SetDlgItemText(kDate, date);
  SetDlgItemText(kTime, time);
  return TRUE;
}

void CInsMeta_Expire::OnOK() {
  CString date, time;
  GetDlgItemText(kDate, date);
  GetDlgItemText(kTime, time);
  std::tm utc{};
  if (!LocalFieldsToUtc(date, time, utc)) {
    AfxMessageBox(u"日付は「2024/01/05」、時刻は「10:20:30」の形で、正しい日時を入力してください。", MB_OK | MB_ICONERROR);
    return;
  }
  m_date = FormatHttpDate(utc);
  CDialog::OnOK();
}

// ---- move to another page --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CInsMeta_Move, CDialog)
  ON_BN_CLICKED(CInsMeta_Move::kChoose, OnChooseTarget)
END_MESSAGE_MAP()

BOOL CInsMeta_Move::OnInitDialog() {
  CDialog::OnInitDialog();
  FillDelayList();
  return TRUE;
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
  if (ChooseFileRelativeToDocument(reference, u"移動先ページを指定する", 0x30)) SetDlgItemText(kTarget, reference);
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
