/*
 * Builds the settings store from built-in tables, answers lookups by name and converts id lists
 * and rectangles between text and numbers. The constructor fills the groups in a fixed order, the
 * colouring classes before the tags, because each tag gets an own, at first empty, style slot per
 * class. A style query tries the tag's slot and falls back to the class when that is empty. Style
 * texts are shared with a second thread, so their setters run under one recursive lock and raise a
 * counter that tells readers to drop kept copies. Most lookups are linear scans in which the first
 * match wins.
 */
#include "foundation/Settings.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <string>

#include "foundation/SettingsTables.h"
#include "foundation/SettingsText.h"
#include "platform/win/ShellFolder.h"
#include "text/StrArray.h"

namespace {

// The user's own data folder, where the program keeps files it writes beside itself
// (the scrapbook page): $QUORVANE_HOME, else $XDG_DATA_HOME/Quorvane, else
// ~/.local/share/Quorvane.
CString ProgramDataFolder() {
  // Only an absolute path counts; an empty or relative value falls through to the next choice.
  // This folder is used as it stands, with no program name appended.
  if (const char* home = std::getenv("QUORVANE_HOME"); home && *home == '/') return CString(home);
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return CString(data) + CString(u"/Quorvane");
  const char* user = std::getenv("HOME");
  return CString(user && *user == '/' ? user : "") + CString(u"/.local/share/Quorvane");
}

}  // namespace

A_settings& GetSettings() {
  // Built on the first call, so code that runs during static initialisation can already use it.
  static A_settings settings;
  return settings;
}

std::recursive_mutex& A_settings::StyleLock() {
  // Recursive because locked calls nest on one thread: GetClassStyle holds it while GetOptionStyle
  // and GetStyle take it again.
  static std::recursive_mutex lock;
  return lock;
}

// Colouring: the count of class-style changes, read without the lock.
namespace {
std::atomic<unsigned> g_classStyleRevision{0};
}

// The acquire pairs with the release in ClassStylesChanged.
unsigned A_settings::ClassStyleRevision() { return g_classStyleRevision.load(std::memory_order_acquire); }

// The SetStyle paths raise the count before they write, while the lock is held. A reader that
// takes the count first and then asks for the style waits for the lock and gets the new text; one
// that read earlier finds its count outdated at the next check.
void A_settings::ClassStylesChanged() { g_classStyleRevision.fetch_add(1, std::memory_order_acq_rel); }

// Runs in the body, when all members exist, since breaks reaches colStyles through its owner
// pointer.
A_settings::A_settings() { InitDefaults(); }

// ---- defaults -----------------------------------------------------------------------------

void A_settings::InitDefaults() {
  defaultsKept = 0;
  // No window has a remembered size until the registry gives one.
  windowSizes.RemoveAll();
  InitDownloadControl();
  InitNumbers();
  InitDoctypes();
  InitToolbarLayouts();
  InitNamedStrings();
  colStyles.InitDefaults();
  breaks.InitDefaults();
}

void A_settings::InitDownloadControl() {
  // The store itself is the flag list, so this empties only the flags, not the other groups.
  RemoveAll();
  for (const SettingsFlagRow& row : DownloadControlTable())
    Add(settings_data1{row.value, row.valueName, row.flagName, row.bit});
}

void A_settings::InitNumbers() {
  numbers.RemoveAll();
  for (const SettingsNumberRow& row : NumberTable()) numbers.Add(settings_data2{row.value, row.valueName});
}

void A_settings::InitDoctypes() {
  doctypes.RemoveAll();
  for (const SettingsDoctypeRow& row : DoctypeTable())
    doctypes.Add(settings_data3{row.doctype, row.displayName, row.valueName});
}

void A_settings::InitToolbarLayouts() {
  toolbarLayouts.RemoveAll();
  for (const SettingsLayoutRow& row : ToolbarLayoutTable()) {
    settings_data4 layout;
    layout.valueName = row.valueName;
    ParseIdList(row.ids, layout.ids);
    toolbarLayouts.Add(layout);
  }
}

void A_settings::InitNamedStrings() {
  namedStrings.RemoveAll();
  // The computed folders go in before the table rows, so GetString would find them first if a row
  // had the same name.
  namedStrings.Add(settings_data7{u"StartupDocumentFolder", GetDefaultStartupFolder()});
  namedStrings.Add(settings_data7{u"BackupFolder", GetDefaultBackupFolder()});
  InitNamedStringTable();
}

void A_settings::InitNamedStringTable() {
  for (const SettingsNamedRow& row : NamedStringTable()) namedStrings.Add(settings_data7{row.valueName, row.value});
}

void A_settings::CColStyles::InitDefaults() {
  // CBreak::InitDefaults calls this again, so the mark keeps the classes from being added twice.
  // It also means that a later reset leaves the current class CSS as it is.
  if (filled) return;
  filled = 1;
  std::lock_guard<std::recursive_mutex> guard(StyleLock());
  for (const SettingsClassRow& row : ColorClassTable()) Add(settings_data8{row.label, row.className, row.css});
  ClassStylesChanged();
}

void A_settings::CBreak::InitDefaults() {
  // The classes must be listed before InitFrom copies their names below; otherwise the tags would
  // get no style slots.
  owner->colStyles.InitDefaults();
  std::lock_guard<std::recursive_mutex> guard(StyleLock());
  ClassStylesChanged();
  RemoveAll();
  for (const SettingsTagRow& row : TagBreakTable()) {
    settings_data9 entry;
    entry.tag = row.tag;
    entry.kind = row.kind;
    entry.styles.InitFrom(owner->colStyles);
    Add(entry);
  }
}

CString A_settings::GetDefaultStartupFolder() {
  WCHAR path[MAX_PATH] = {};
  // The create flag makes the documents folder when it does not exist yet; if that fails, the
  // program's data folder is used.
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path)))
    return CString(path);
  return ProgramDataFolder();
}

// Backups are disposable, so they live with the user's cache files: $QUORVANE_HOME/ForBackup,
// else $XDG_CACHE_HOME/Quorvane/ForBackup, else ~/.cache/Quorvane/ForBackup. Empty when
// there is no home folder to put them in.
CString A_settings::GetDefaultBackupFolder() {
  if (const char* home = std::getenv("QUORVANE_HOME"); home && *home == '/')
    return CString(home) + CString(u"/ForBackup");
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
    return CString(cache) + CString(u"/Quorvane/ForBackup");
  const char* user = std::getenv("HOME");
  if (!user || *user != '/') return CString();
  return CString(user) + CString(u"/.cache/Quorvane/ForBackup");
}

CString A_settings::GetScrapBookPath() { return ProgramDataFolder() + CString(u"/ScrapBook.htm"); }

CString A_settings::GetIniPath() { return ProgramDataFolder() + CString(u"/Quorvane.INI"); }

// ---- lists of ids -------------------------------------------------------------------------

int SettingsLeadingInt(const CString& text, bool* valid) {
  // Reads blanks, an optional sign and digits, and ignores what follows: " -12px" gives -12 and
  // counts as valid. Text without digits gives 0 and is not valid.
  const std::u16string& s = text.str();
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  long long value = 0;
  bool digits = false;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    digits = true;
    // Stops growing once past the int range, so long digit runs cannot overflow: 99999999999 stays
    // at 9999999999 and is clamped to INT_MAX below. The extra 1 in the bound leaves room for
    // INT_MIN's magnitude.
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (s[i] - u'0');
  }
  if (negative) value = -value;
  const bool fits = value >= INT_MIN && value <= INT_MAX;
  // A clamped number is returned but reported as not valid.
  if (valid) *valid = digits && fits;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void A_settings::ParseIdList(LPCWSTR text, CIntArray& ids) {
  const CString all(text);
  int start = 0;
  for (;;) {
    const int comma = all.Find(u',', start);
    const CString piece = comma < 0 ? all.Mid(start) : all.Mid(start, comma - start);
    // An empty or non-numeric piece becomes 0, a separator: "5,,7" gives 5, 0, 7, and empty text
    // gives a single 0.
    ids.Add(SettingsLeadingInt(piece, nullptr));
    if (comma < 0) break;
    start = comma + 1;
  }
}

CString A_settings::settings_data4::ToRegistryText() const {
  CString text;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    if (i) text += u',';
    text.AppendFormat(u"%d", ids[i]);
  }
  return text;
}

CString A_settings::settings_data6::ToRegistryText() const {
  CString text;
  text.Format(u"%d,%d,%d,%d", left, top, right, bottom);
  return text;
}

bool A_settings::ParseRect(LPCWSTR text, settings_data6& entry) {
  CIntArray values;
  const CString all(text);
  int start = 0;
  int pieces = 0;
  for (;;) {
    const int comma = all.Find(u',', start);
    const CString piece = comma < 0 ? all.Mid(start) : all.Mid(start, comma - start);
    bool valid = false;
    values.Add(SettingsLeadingInt(piece, &valid));
    // One bad piece rejects the whole text: "10,20,x,40" fails at the third.
    if (!valid) return false;
    // Ends the scan at a fifth piece, so a trailing comma or extra numbers are refused.
    if (++pieces > 4) return false;
    if (comma < 0) break;
    start = comma + 1;
  }
  // A window given no width or height would vanish when its size is restored.
  if (pieces != 4 || values[2] <= values[0] || values[3] <= values[1]) return false;
  // Written only after all checks have passed, so a refused text leaves the entry as it was.
  entry.left = values[0];
  entry.top = values[1];
  entry.right = values[2];
  entry.bottom = values[3];
  return true;
}

// ---- accessors ----------------------------------------------------------------------------

int A_settings::GetNumber(LPCWSTR name, int& out) const {
  // A stored 0 and an unlisted name both return 0; only out can tell them apart.
  for (const settings_data2& entry : numbers)
    if (entry.valueName.Compare(name) == 0) return out = entry.value;
  return 0;
}

int A_settings::GetMaxBackupSize() const {
  int value = 0;
  return GetNumber(u"MaxBackupSize", value);
}

CString A_settings::GetString(LPCWSTR name) const {
  for (const settings_data7& entry : namedStrings)
    if (entry.valueName.Compare(name) == 0) return entry.value;
  return CString();
}

void A_settings::SetString(LPCWSTR name, LPCWSTR value) {
  // Changes existing entries only; an unlisted name is ignored, not added.
  for (settings_data7& entry : namedStrings)
    if (entry.valueName.Compare(name) == 0) entry.value = value;
}

void A_settings::GetDoctypeList(CStrArray& out) const {
  for (const settings_data3& entry : doctypes) {
    out.Add(entry.displayName);
    out.Add(entry.doctype);
  }
}

void A_settings::SetDoctypes(const CStrArray& pairs) {
  doctypes.RemoveAll();
  // Value names are renumbered from 1 by position: five strings give doctype1 from the first two,
  // doctype2 from the next two, and the fifth is dropped.
  for (INT_PTR i = 0; i + 1 < pairs.GetSize(); i += 2) {
    settings_data3 entry;
    entry.displayName = pairs[i];
    entry.doctype = pairs[i + 1];
    entry.valueName.Format(u"doctype%d", static_cast<int>(i / 2 + 1));
    doctypes.Add(entry);
  }
}

int A_settings::GetToolbarLayoutLength(int index) const {
  if (index < 0 || index >= toolbarLayouts.GetSize()) return 0;
  return static_cast<int>(toolbarLayouts[index].ids.GetSize());
}

int A_settings::GetDownloadControlFlags() const {
  unsigned flags = 0;
  // Set flags are combined by OR: bits 16 and 32 give 48.
  for (const settings_data1& flag : *this)
    if (flag.value) flags |= static_cast<unsigned>(flag.bit);
  return static_cast<int>(flags);
}

CString A_settings::GetClassStyle(LPCWSTR className, LPCWSTR tag) const {
  // Held over both lookups, so a change cannot fall between the tag's style and the fallback.
  std::lock_guard<std::recursive_mutex> guard(StyleLock());
  CString css;
  breaks.GetOptionStyle(tag, className, css);
  if (css.IsEmpty()) colStyles.GetStyle(className, css);
  return css;
}

CString A_settings::GetDefaultClassStyle(LPCWSTR className) {
  // Reads the built-in table, not the store, so it needs no lock.
  for (const SettingsClassRow& row : ColorClassTable())
    if (CString(row.className).Compare(className) == 0) return CString(row.css);
  return CString();
}

// ---- colouring classes and the tags' class styles ------------------------------------------

void A_settings::CColStyles::GetStyle(LPCWSTR className, CString& out) const {
  std::lock_guard<std::recursive_mutex> guard(StyleLock());
  for (const settings_data8& entry : *this)
    if (entry.className.Compare(className) == 0) {
      out = entry.css;
      return;
    }
}

void A_settings::CColStyles::SetStyle(LPCWSTR className, LPCWSTR css) {
  std::lock_guard<std::recursive_mutex> guard(StyleLock());
  // Counted even when no class matches; readers then merely fetch their styles again.
  ClassStylesChanged();
  for (settings_data8& entry : *this)
    if (entry.className.Compare(className) == 0) {
      entry.css = css;
      return;
    }
}

void A_settings::ClassStyleA::Find(LPCWSTR className, CString& out) const {
  for (const ClassStyle& style : *this)
    if (style.className.Compare(className) == 0) {
      out = style.css;
      return;
    }
}

void A_settings::ClassStyleA::Clear() {
  ClassStylesChanged();
  // The slots stay and only their texts go, so lookups fall back to the colouring class. The lock
  // is the caller's job, as in ClearOptionStyles.
  for (ClassStyle& style : *this) style.css.Empty();
}

void A_settings::ClassStyleA::SetStyle(LPCWSTR className, LPCWSTR css) {
  // Callers pass the name without its dot: "tag" is compared as ".tag".
  const CString dotted = CString(u".") + CString(className);
  ClassStylesChanged();
  for (ClassStyle& style : *this)
    if (style.className.Compare(dotted) == 0) style.css = css;
}

void A_settings::ClassStyleA::InitFrom(const CColStyles& classes) {
  ClassStylesChanged();
  RemoveAll();
  // The empty text means the tag has no style of its own yet.
  for (const settings_data8& entry : classes) Add(ClassStyle{entry.className, CString()});
}

int A_settings::CBreak::GetKind(LPCWSTR tag) const {
  CString upper(tag);
  upper.MakeUpper();
  for (const settings_data9& entry : *this)
    if (entry.tag.Compare(upper) == 0) return entry.kind;
  return 1;
}

void A_settings::CBreak::GetOptionStyle(LPCWSTR tag, LPCWSTR className, CString& out) const {
  std::lock_guard<std::recursive_mutex> guard(StyleLock());
  CString upper(tag);
  upper.MakeUpper();
  for (const settings_data9& entry : *this)
    if (entry.tag.Compare(upper) == 0) {
      entry.styles.Find(className, out);
      return;
    }
}

void A_settings::CBreak::SetOptionStyle(LPCWSTR tag, LPCWSTR className, LPCWSTR css) {
  std::lock_guard<std::recursive_mutex> guard(StyleLock());
  for (settings_data9& entry : *this)
    if (entry.tag.Compare(tag) == 0) {
      entry.styles.SetStyle(className, css);
      return;
    }
}

void A_settings::CBreak::ClearOptionStyles() {
  std::lock_guard<std::recursive_mutex> guard(StyleLock());
  for (settings_data9& entry : *this) entry.styles.Clear();
}

CString A_settings::GetDefaultBrowserModeAttributeText() const {
  CString text = GetDefaultBrowserMode();
  // The ampersand goes first; done later, it would escape the ampersands of the entities written
  // by the other replacements.
  text.Replace(u"&", u"&amp;");
  text.Replace(u"\"", u"&quot;");
  text.Replace(u"'", u"&#39;");
  text.Replace(u"<", u"&lt;");
  text.Replace(u">", u"&gt;");
  return text;
}
