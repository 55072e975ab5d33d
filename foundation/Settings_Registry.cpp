// Loading the settings store from the registry at start-up and saving it at close.
#include <atomic>

#include "platform/win/Registry.h"
#include "foundation/Reg.h"
#include "foundation/Settings.h"
#include "foundation/SettingsText.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "text/StrArray.h"

namespace {

// Set by the start-up before the main frame is made; read by Load on the UI thread.
std::atomic<bool> g_resetRequested{false};

// A stored 0/1 flag: missing reads as 0; anything but a number 0 or 1 keeps `fallback`.
int ReadFlag(const CString& text, int fallback) {
  if (text.IsEmpty()) return 0;
  bool valid = false;
  const int value = SettingsLeadingInt(text, &valid);
  return valid && (value == 0 || value == 1) ? value : fallback;
}

// A stored count, size or interval: missing reads as 0; anything but a number of zero or
// more that fits an int keeps `fallback`.
int ReadCount(const CString& text, int fallback) {
  if (text.IsEmpty()) return 0;
  bool valid = false;
  const int value = SettingsLeadingInt(text, &valid);
  return valid && value >= 0 ? value : fallback;
}

// The blank-separated tokens of a text, as "%s" scans them; each at most 1,000 characters.
void ScanTokens(const CString& text, CString* tokens, int count) {
  const std::u16string& s = text.str();
  size_t i = 0;
  for (int t = 0; t < count; ++t) {
    while (i < s.size() && (s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r'))) ++i;
    const size_t start = i;
    while (i < s.size() && !(s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r'))) ++i;
    tokens[t] = CString(std::u16string_view(s).substr(start, std::min<size_t>(i - start, 1000)));
  }
}

CString TagKeyPath(const CString& tag) { return CString(u"TagSettings\\") + tag; }

// "doctype" followed by a number greater than `count`, in any letter case.
bool IsDoctypeBeyond(const CString& name, int count) {
  if (name.GetLength() <= 7 || name.Left(7).CompareNoCase(u"doctype") != 0) return false;
  const CString digits = name.Mid(7);
  if (digits.SpanIncluding(u"0123456789").GetLength() != digits.GetLength()) return false;
  if (digits.GetLength() > 9) return true;
  return SettingsLeadingInt(digits, nullptr) > count;
}

}  // namespace

void A_settings::SetResetRequested(bool reset) { g_resetRequested = reset; }
bool A_settings::IsResetRequested() { return g_resetRequested; }

// ---- loading ------------------------------------------------------------------------------

void A_settings::Load() { LoadUnlessShift(); }

void A_settings::LoadUnlessShift() {
  if (GetKeyState(VK_SHIFT) < 0 || IsResetRequested() || IsRegistryTooEmpty()) {
    defaultsKept = 1;
    return;
  }
  LoadDownloadControl();
  LoadNumbers();
  LoadDoctypes();
  LoadToolbarLayouts();
  LoadWindowSizes();
  LoadNamedStrings();
  LoadTextColors();
  LoadTagSettings();
}

bool A_settings::IsRegistryTooEmpty() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, CReg::KeyPath(u""), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return true;
  DWORD values = 0;
  const LONG result = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                                       nullptr, nullptr, nullptr);
  RegCloseKey(key);
  return result != ERROR_SUCCESS || values < 3;
}

void A_settings::LoadDownloadControl() {
  CReg::CKey key;
  key.OpenExisting(u"");
  for (settings_data1& flag : *this) flag.value = ReadFlag(CReg().QueryString(key.m_hKey, flag.valueName), flag.value);
}

void A_settings::LoadNumbers() {
  CReg::CKey key;
  key.OpenExisting(u"");
  for (settings_data2& number : numbers)
    number.value = ReadCount(CReg().QueryString(key.m_hKey, number.valueName), number.value);
}

void A_settings::LoadDoctypes() {
  CReg::CKey key;
  key.OpenExisting(u"");
  for (settings_data3& entry : doctypes) {
    CString tokens[2];
    ScanTokens(CReg().QueryString(key.m_hKey, entry.valueName), tokens, 2);
    entry.displayName = tokens[0];
    entry.doctype = tokens[1];
  }
}

void A_settings::LoadToolbarLayouts() {
  CReg::CKey key;
  key.OpenExisting(u"");
  for (settings_data4& layout : toolbarLayouts) {
    layout.ids.RemoveAll();
    ParseIdList(CReg().QueryString(key.m_hKey, layout.valueName), layout.ids);
  }
}

void A_settings::LoadWindowSizes() {
  windowSizes.RemoveAll();
  CReg::CKey key;
  key.OpenExisting(u"WinRect");
  CReg::Entries entries;
  CReg().ReadAll(key.m_hKey, entries);
  for (const CReg::Entry& value : entries) {
    settings_data6 entry;
    entry.key = value.name;
    // A value that is not a usable rectangle is skipped: restoring it would shrink its
    // window to nothing.
    if (ParseRect(value.data, entry)) windowSizes.Add(entry);
  }
}

void A_settings::LoadNamedStrings() {
  CReg::CKey key;
  key.OpenExisting(u"");
  // An empty value keeps the default, except the DOCTYPE: the user empties it to have none.
  CStrArray names;
  CReg().EnumValueNames(key.m_hKey, names);
  for (settings_data7& entry : namedStrings) {
    const CString value = CReg().QueryString(key.m_hKey, entry.valueName);
    if (!value.IsEmpty() || (entry.valueName == u"DefaultDoctype" && names.Find(entry.valueName) >= 0))
      entry.value = value;
  }
}

void A_settings::CColStyles::Load() {
  CReg::CKey key;
  key.OpenExisting(u"TextColor");
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CString css = CReg().QueryString(key.m_hKey, GetAt(i).className);
    if (css.IsEmpty()) continue;
    std::lock_guard<std::recursive_mutex> guard(StyleLock());
    ClassStylesChanged();
    GetAt(i).css = css;
  }
}

void A_settings::CBreak::Load() {
  for (settings_data9& entry : *this) {
    CReg::CKey key;
    key.OpenExisting(TagKeyPath(entry.tag));
    const CString kind = CReg().QueryString(key.m_hKey, u"DisplayType");
    if (kind.IsEmpty()) continue;
    bool valid = false;
    const int value = SettingsLeadingInt(kind, &valid);
    // Only the kinds the source view knows; anything else keeps the built-in one.
    if (valid && value >= 1 && value <= 3) entry.kind = value;
    LoadOptionStyles(entry);
  }
}

void A_settings::CBreak::LoadOptionStyles(settings_data9& entry) {
  CReg::CKey key;
  key.OpenExisting(TagKeyPath(entry.tag) + CString(u"\\OptionStyle"));
  for (ClassStyle& style : entry.styles) {
    const CString css = CReg().QueryString(key.m_hKey, style.className);
    std::lock_guard<std::recursive_mutex> guard(StyleLock());
    ClassStylesChanged();
    style.css = css;
  }
}

// ---- saving -------------------------------------------------------------------------------

// Writes what the store holds. Taking the tool bars' current layouts and the open windows'
// sizes into the store is the business of the tool bars and the window-size code.
void A_settings::Save() {
  // One write of the registry file for the whole store, not one per value.
  RegistryWriteBatch batch;
  SaveDownloadControl();
  SaveNumbers();
  SaveDoctypes();
  SaveToolbarLayouts();
  SaveWindowSizes();
  SaveNamedStrings();
  SaveTextColors();
  SaveTagSettings();
}

void A_settings::SaveDownloadControl() const {
  CReg::CKey key;
  key.OpenRoot();
  for (const settings_data1& flag : *this) {
    CString text;
    text.Format(u"%d", flag.value);
    CReg().SetValue(key.m_hKey, flag.valueName, text);
  }
}

void A_settings::SaveNumbers() const {
  CReg::CKey key;
  key.OpenRoot();
  for (const settings_data2& number : numbers) {
    CString text;
    text.Format(u"%d", number.value);
    CReg().SetValue(key.m_hKey, number.valueName, text);
  }
}

void A_settings::SaveDoctypes() const {
  CReg::CKey key;
  key.OpenRoot();
  for (const settings_data3& entry : doctypes)
    CReg().SetValue(key.m_hKey, entry.valueName, entry.displayName + CString(u" ") + entry.doctype);
  CStrArray names;
  CReg().EnumValueNames(key.m_hKey, names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    if (IsDoctypeBeyond(names[i], static_cast<int>(doctypes.GetSize()))) CReg().DeleteValue(key.m_hKey, names[i]);
}

void A_settings::SaveToolbarLayouts() const {
  CReg::CKey key;
  key.OpenRoot();
  for (const settings_data4& layout : toolbarLayouts)
    CReg().SetValue(key.m_hKey, layout.valueName, layout.ToRegistryText());
}

void A_settings::SaveWindowSizes() const {
  CReg::CKey key;
  key.OpenWinRect();
  for (const settings_data6& entry : windowSizes) CReg().SetValue(key.m_hKey, entry.key, entry.ToRegistryText());
}

void A_settings::SaveNamedStrings() const {
  CReg::CKey key;
  key.OpenRoot();
  for (const settings_data7& entry : namedStrings) CReg().SetValue(key.m_hKey, entry.valueName, entry.value);
}

void A_settings::CColStyles::Save() const {
  CReg::CKey key;
  key.OpenTextColor();
  for (const settings_data8& entry : *this) CReg().SetValue(key.m_hKey, entry.className, entry.css);
}

void A_settings::CBreak::Save() const {
  for (const settings_data9& entry : *this) {
    CReg::CKey key;
    key.Open(TagKeyPath(entry.tag));
    CString kind;
    kind.Format(u"%d", entry.kind);
    CReg().SetValue(key.m_hKey, u"DisplayType", kind);
    SaveOptionStyles(entry);
  }
}

void A_settings::CBreak::SaveOptionStyles(const settings_data9& entry) const {
  CReg::CKey key;
  key.Open(TagKeyPath(entry.tag) + CString(u"\\OptionStyle"));
  for (const ClassStyle& style : entry.styles) {
    if (style.css.IsEmpty())
      CReg().DeleteValue(key.m_hKey, style.className);
    else
      CReg().SetValue(key.m_hKey, style.className, style.css);
  }
}
