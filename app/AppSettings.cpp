/*
 * Moves settings between a store and an HTML form, using each setting's name as the id of its
 * element. When the page has loaded, flags, numbers and named strings are copied into the form; OK
 * copies them back in the same three groups and then exports the store. The folder and DOCTYPE
 * buttons change only the form, so their results reach the store through OK and are dropped by
 * Cancel. A setting without a matching element is skipped in both directions and keeps its stored
 * value.
 */
#include "app/AppSettings.h"

#include "foundation/DoctypeChoice.h"

#include "foundation/FileDialogs.h"
#include "foundation/Settings.h"
#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "platform/base/Variant.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"

IMPLEMENT_DYNCREATE(CAppSettings, CDHtmlDialog)

BEGIN_DHTML_EVENT_MAP(CAppSettings)
  DHTML_EVENT_ONCLICK(u"ButtonOK", OnButtonOK)
  DHTML_EVENT_ONCLICK(u"ButtonCancel", OnButtonCancel)
  DHTML_EVENT_ONCLICK(u"StartupDocumentFolder_Ref", OnStartupFolderRef)
  DHTML_EVENT_ONCLICK(u"BackupFolder_Ref", OnBackupFolderRef)
  DHTML_EVENT_ONCLICK(u"BackupFolder_Default", OnBackupFolderDefault)
  DHTML_EVENT_ONCLICK(u"StartupDocumentFolder_Default", OnStartupFolderDefault)
  DHTML_EVENT_ONCLICK(u"DefaultDoctype_Ref", OnDefaultDoctypeRef)
  DHTML_EVENT_ONCLICK(u"DefaultDoctype_Default", OnDefaultDoctypeDefault)
END_DHTML_EVENT_MAP()

namespace {

// The one named text whose empty field means something: no DOCTYPE is to be inserted.
constexpr char16_t kDefaultDoctype[] = u"DefaultDoctype";

}  // namespace

CAppSettings::CAppSettings() : CDHtmlDialog(kAppSettingsDialog, kAppSettingsPage, nullptr) {
  SetHostFlags(DOCHOSTUIFLAG_THEME);
}

CAppSettings::~CAppSettings() = default;

BOOL CAppSettings::OnInitDialog() {
  CDHtmlDialog::OnInitDialog();
  return TRUE;
}

// Filling waits for this event because the elements can't be looked up before the page is loaded.
// The filled mark is set even when there is no store, so it tells that loading ended, not that
// values were copied.
void CAppSettings::OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) {
  CDHtmlDialog::OnDocumentComplete(disp, url);
  if (settings) FillForm(*settings);
  m_filled = true;
}

// S_OK tells the browser control that the host has dealt with the menu, so it doesn't show its
// own.
HRESULT CAppSettings::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_OK; }

// ---- the form's elements ---------------------------------------------------------------------

BOOL CAppSettings::FindElement(LPCWSTR id, CElementPtr& element) {
  // Cleared first, so a failed lookup can't leave the caller with the element of an earlier
  // search.
  element = CElementPtr();
  CComPtr<IHTMLElement> found;
  if (FAILED(GetElement(id, &found)) || !found) return FALSE;
  element = CElementPtr(found);
  return !element.IsEmpty();
}

// Walks all descendants of the list, since options may sit inside groups, and compares each
// option's value attribute, not its visible label.
int CAppSettings::FindOption(const CElementPtr& element, const CString& text) {
  if (element.GetTagName().CompareNoCase(u"select") != 0) return -1;
  CComPtr<IHTMLElementCollection> all = engine_com::AllOf(element);
  const LONG length = engine_com::CollectionLength(all);
  CComBSTR name(u"value");
  int ordinal = 0;
  for (LONG i = 0; i < length; ++i) {
    CElementPtr item(engine_com::CollectionElement(all, i));
    if (item.IsEmpty() || item.GetTagName().CompareNoCase(u"option") != 0) continue;
    CComVariant raw;
    item->getAttribute(name, 0, &raw);
    if (engine_com::VariantToText(raw).CompareNoCase(text) == 0) return ordinal;
    // Counts options only, as selectedIndex does. With a group element followed by options A and
    // B, B is at i = 2 in the collection but gets ordinal 1.
    ++ordinal;
  }
  return -1;
}

void CAppSettings::SetFieldValue(LPCWSTR id, LPCWSTR text) {
  CElementPtr element;
  if (!FindElement(id, element)) return;
  // A list selects the option of that value in any case: the stored "edge" is the option
  // "Edge", not whatever the page preselects.
  const int option = FindOption(element, CString(text ? text : u""));
  // The query yields null for anything but a list; such elements, and lists without a matching
  // option, get the text through SetControlValue.
  CComQIPtr<IHTMLSelectElement> select(static_cast<IHTMLElement*>(element));
  if (option >= 0 && select)
    select->put_selectedIndex(option);
  else
    element.SetControlValue(text ? text : u"");
}

// Leaves the caller's text untouched when the element isn't found.
void CAppSettings::GetFieldValue(LPCWSTR id, CString& text) {
  CElementPtr element;
  if (FindElement(id, element)) text = element.GetControlValue();
}

int CAppSettings::LeadingInteger(const CString& text) {
  int i = 0;
  const int n = text.GetLength();
  while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long long value = 0;
  // Stops at the first non-digit: " -12px" gives -12, while "px" or an empty text gives 0.
  // Clamping inside the loop, not after it, also keeps the next multiplication within long long
  // however many digits follow. The sign is applied last, so the lowest result is -2147483647.
  for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;  // a number past the range stays at its end
  }
  return static_cast<int>(negative ? -value : value);
}

// ---- filling -----------------------------------------------------------------------------------

void CAppSettings::FillForm(A_settings& store) {
  FillDownloadControl(store);
  FillNumbers(store);
  FillNamedStrings(store);
}

void CAppSettings::FillDownloadControl(A_settings& store) {
  // Iterating the store itself yields its flags; numbers and named strings are separate members.
  for (const A_settings::settings_data1& flag : store) {
    CElementPtr element;
    if (!FindElement(flag.flagName, element)) continue;
    CComQIPtr<IHTMLInputElement> input(static_cast<IHTMLElement*>(element));
    // Only a stored 1 ticks the box. Any other value shows as unticked and is read back as 0.
    if (input) input->put_status(flag.value == 1 ? VARIANT_TRUE : VARIANT_FALSE);
  }
}

void CAppSettings::FillNumbers(A_settings& store) {
  for (const A_settings::settings_data2& number : store.numbers) {
    CElementPtr element;
    if (!FindElement(number.valueName, element)) continue;
    CString text;
    text.Format(u"%d", number.value);
    element.SetAttribute(u"value", text);
  }
}

void CAppSettings::FillNamedStrings(A_settings& store) {
  for (const A_settings::settings_data7& named : store.namedStrings) SetFieldValue(named.valueName, named.value);
}

// ---- reading back ----------------------------------------------------------------------------------

void CAppSettings::ReadForm(A_settings& store) {
  ReadDownloadControl(store);
  ReadNumbers(store);
  ReadNamedStrings(store);
}

void CAppSettings::ReadDownloadControl(A_settings& store) {
  for (A_settings::settings_data1& flag : store) {
    CElementPtr element;
    if (!FindElement(flag.flagName, element)) continue;
    CComQIPtr<IHTMLInputElement> input(static_cast<IHTMLElement*>(element));
    VARIANT_BOOL checked = VARIANT_FALSE;
    // The flag changes only if the element is an input and its state could be read; otherwise the
    // stored value stays.
    if (input && SUCCEEDED(input->get_status(&checked))) flag.value = checked == VARIANT_TRUE ? 1 : 0;
  }
}

void CAppSettings::ReadNumbers(A_settings& store) {
  for (A_settings::settings_data2& number : store.numbers) {
    CElementPtr element;
    if (!FindElement(number.valueName, element)) continue;
    CComQIPtr<IHTMLInputElement> input(static_cast<IHTMLElement*>(element));
    CComBSTR value;
    // Unlike the named strings, an emptied number field isn't ignored: it stores 0.
    if (input && SUCCEEDED(input->get_value(&value))) number.value = LeadingInteger(CString(value.m_str ? value.m_str : u""));
  }
}

void CAppSettings::ReadNamedStrings(A_settings& store) {
  for (A_settings::settings_data7& named : store.namedStrings) {
    CElementPtr element;
    if (!FindElement(named.valueName, element)) continue;
    CString text;
    GetFieldValue(named.valueName, text);
    // An empty field keeps the setting, except the DOCTYPE, whose form says that an empty
    // field inserts none.
    if (!text.IsEmpty() || named.valueName == kDefaultDoctype) named.value = text;
  }
}

// ---- buttons -----------------------------------------------------------------------------------------

HRESULT CAppSettings::OnButtonOK(IHTMLElement*) {
  if (settings) {
    // The form must be read before the export, or the file would get the values from before the
    // edit.
    ReadForm(*settings);
    settings->ExportIni();
  }
  EndDialog(IDOK);
  return S_OK;
}

HRESULT CAppSettings::OnButtonCancel(IHTMLElement*) {
  EndDialog(IDCANCEL);
  return S_OK;
}

HRESULT CAppSettings::OnStartupFolderRef(IHTMLElement*) {
  CString folder;
  BrowseForFolder(u"新規文書を作成するディレクトリ", folder);
  // An empty path leaves the field as it was.
  if (!folder.IsEmpty()) SetFieldValue(u"StartupDocumentFolder", folder);
  return S_OK;
}

HRESULT CAppSettings::OnBackupFolderRef(IHTMLElement*) {
  CString folder;
  BrowseForFolder(u"バックアップを作成するディレクトリ", folder);
  if (!folder.IsEmpty()) SetFieldValue(u"BackupFolder", folder);
  return S_OK;
}

HRESULT CAppSettings::OnBackupFolderDefault(IHTMLElement*) {
  SetFieldValue(u"BackupFolder", A_settings::GetDefaultBackupFolder());
  return S_OK;
}

HRESULT CAppSettings::OnStartupFolderDefault(IHTMLElement*) {
  SetFieldValue(u"StartupDocumentFolder", A_settings::GetDefaultStartupFolder());
  return S_OK;
}

HRESULT CAppSettings::OnDefaultDoctypeRef(IHTMLElement*) {
  // The runner is looked up at each click and may be null, so it has to be tested before the call.
  DoctypeDialogRunner run = g_doctypeDialog.Get();
  if (!run) {
    // Tools that run without the insertion dialogs: the field can still be typed into.
    AfxMessageBox(u"DOCTYPE の選択ダイアログはまだ使えません。宣言を欄に直接入力してください。", MB_OK | MB_ICONINFORMATION);
    return S_OK;
  }
  CString chosen;
  // The field is replaced only on IDOK, and then even by an empty choice, which ReadNamedStrings
  // stores for this setting.
  if (run(nullptr, 2, chosen) == IDOK) SetFieldValue(u"DefaultDoctype", chosen);
  return S_OK;
}

HRESULT CAppSettings::OnDefaultDoctypeDefault(IHTMLElement*) {
  if (settings) SetFieldValue(u"DefaultDoctype", settings->GetString(u"DefaultDoctype"));
  return S_OK;
}
