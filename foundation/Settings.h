#pragma once
// A_settings: the editor's one settings store. It is built from the built-in defaults
// (SettingsTables.cpp), filled from the registry once at start-up unless the user asks for
// the defaults, changed in memory while the editor runs, and written back when the main
// window closes. The object itself is the list of download-control flags; the other groups
// are its members, in the order they are loaded and saved.
//
// Threads: the store is used on the UI thread. The one exception is the source view's
// colouring thread, which reads class styles through GetClassStyle; every change of a CSS
// text of the colouring classes or the tags' class styles, and that read, hold StyleLock().
#include <mutex>

#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"
#include "text/IntArray.h"

class CStrArray;

// One download-control flag (declared outside the store, which is an array of them).
struct A_settings_data1 {
  int value = 0;      // 0 or 1
  CString valueName;  // "DownloadImages"
  CString flagName;   // "DLCTL_DLIMAGES", also the check box id of the settings form
  int bit = 0;        // the design view's download-control bit
};

class A_settings : public CArray<A_settings_data1> {
 public:
  using settings_data1 = A_settings_data1;

  // A numeric setting.
  struct settings_data2 {
    int value = 0;
    CString valueName;
  };
  // A document type; display name and DOCTYPE text write every blank as "%20".
  struct settings_data3 {
    CString doctype;
    CString displayName;
    CString valueName;  // "doctype1"…
  };
  // The command ids of one main tool bar, 0 for a separator.
  struct settings_data4 {
    CString valueName;  // "toolbar1"…
    CIntArray ids;
    // The ids joined by ",".
    CString ToRegistryText() const;
    // The value name, a blank and the ids joined by ",".
    CString ToIniText() const;
  };
  // The remembered size of one top-level window.
  struct settings_data6 {
    CString key;
    int left = 0, top = 0, right = 0, bottom = 0;
    // "%d,%d,%d,%d" of left, top, right and bottom.
    CString ToRegistryText() const;
    // "[ ", the key, a blank and the rectangle as in the registry.
    CString ToIniText() const;
  };
  class CWinSizeArray : public CArray<settings_data6> {
   public:
    // The index of the first entry for the title (already substituted), -1 when none.
    INT_PTR Find(LPCWSTR title) const;
  };
  // A named text setting.
  struct settings_data7 {
    CString valueName;
    CString value;
  };
  // A source-colouring class.
  struct settings_data8 {
    CString label;
    CString className;  // "BODY", ".tag"…
    CString css;
  };
  class CColStyles : public CArray<settings_data8> {
   public:
    // Appends the built-in classes once.
    void InitDefaults();
    // out = the CSS of the first class of that name; unchanged when there is none.
    void GetStyle(LPCWSTR className, CString& out) const;
    // Replaces the CSS of the first class of that name.
    void SetStyle(LPCWSTR className, LPCWSTR css);
    void Load();
    void Save() const;
    int filled = 0;
  };
  // One tag's own CSS for one colouring class.
  struct ClassStyle {
    CString className;  // as the colouring class, ".tag"
    CString css;
  };
  class ClassStyleA : public CArray<ClassStyle> {
   public:
    // out = the CSS of the first match; unchanged when none.
    void Find(LPCWSTR className, CString& out) const;
    void Clear();
    // Sets every class style named "." + className.
    void SetStyle(LPCWSTR className, LPCWSTR css);
    // One empty class style per colouring class, in the same order.
    void InitFrom(const CColStyles& classes);
  };
  // A tag's line-break kind (1, 2 or 3) and its class styles.
  struct settings_data9 {
    CString tag;  // in capitals; "!" stands for comments and declarations
    int kind = 1;
    ClassStyleA styles;
  };
  class CBreak : public CArray<settings_data9> {
   public:
    explicit CBreak(A_settings* settings) : owner(settings) {}
    void InitDefaults();
    // The tag's kind (looked up in capitals), 1 when the tag is not listed.
    int GetKind(LPCWSTR tag) const;
    // out = the tag's CSS for the class; unchanged when the tag or the class is not there.
    void GetOptionStyle(LPCWSTR tag, LPCWSTR className, CString& out) const;
    // The first entry whose tag equals `tag` exactly; className comes without its dot.
    void SetOptionStyle(LPCWSTR tag, LPCWSTR className, LPCWSTR css);
    void ClearOptionStyles();
    void Load();
    void LoadOptionStyles(settings_data9& entry);
    void Save() const;
    void SaveOptionStyles(const settings_data9& entry) const;
    A_settings* owner;
  };

  A_settings();
  A_settings(const A_settings&) = delete;
  A_settings& operator=(const A_settings&) = delete;

  // ---- defaults ----
  void InitDefaults();
  void InitDownloadControl();
  void InitNumbers();
  void InitDoctypes();
  void InitToolbarLayouts();
  void InitNamedStrings();
  void InitNamedStringTable();
  static CString GetDefaultStartupFolder();
  static CString GetDefaultBackupFolder();
  static CString GetScrapBookPath();

  // ---- registry ----
  // The load at start-up: keeps the defaults (defaultsKept = 1) when Shift is held, when a
  // reset was requested, or when the product key holds fewer than three values.
  void Load();
  void LoadUnlessShift();
  // Start-ups without a keyboard (headless runs, a command-line switch) ask for the
  // defaults here, before the main frame is made; it counts as Shift held.
  static void SetResetRequested(bool reset);
  static bool IsResetRequested();
  static bool IsRegistryTooEmpty();
  void LoadDownloadControl();
  void LoadNumbers();
  void LoadDoctypes();
  void LoadToolbarLayouts();
  void LoadWindowSizes();
  void LoadNamedStrings();
  void LoadTextColors() { colStyles.Load(); }
  void LoadTagSettings() { breaks.Load(); }

  void Save();
  void SaveDownloadControl() const;
  void SaveNumbers() const;
  // Also deletes the values doctypeN beyond the list, so document types the user removed
  // do not come back at the next start.
  void SaveDoctypes() const;
  void SaveToolbarLayouts() const;
  void SaveWindowSizes() const;
  void SaveNamedStrings() const;
  void SaveTextColors() const { colStyles.Save(); }
  void SaveTagSettings() const { breaks.Save(); }

  // Splits at every "," (empty pieces kept) and appends each piece's integer value.
  static void ParseIdList(LPCWSTR text, CIntArray& ids);
  // Four integers separated by ","; false (entry untouched) for anything else or for a
  // rectangle without width or height.
  static bool ParseRect(LPCWSTR text, settings_data6& entry);

  // ---- remembered window sizes and the settings file (Settings_WindowSizes.cpp, Settings_Ini.cpp) ----
  // The key of a window title: a title beginning with "Quorvane" counts as "Quorvane", then
  // each UTF-16 unit as four lower-case hexadecimal digits.
  static CString WindowKey(LPCWSTR title);
  // Rebuilds the window list from the titled top-level windows of the calling thread
  // (hidden ones too): width and height, left and top 0.
  void GatherWindowSizes();
  // Gives every titled top-level window of the calling thread its remembered size, keeping
  // its position.
  void RestoreWindowSizes() const;
  void RestoreWindowSize(HWND window) const;
  // The settings file in the program's data folder.
  static CString GetIniPath();
  // Writes flags, numbers, document types, tool-bar layouts and window sizes as lines of
  // text; nothing when the file cannot be made.
  void ExportIni();
  // Reads such a file into the store (up to its first empty line); nothing is saved.
  void ImportIni();
  bool ReadIniDownloadControl(const CString& line);
  bool ReadIniNumber(const CString& line);
  bool ReadIniDoctype(const CString& line);
  bool ReadIniToolbarLayout(const CString& line);
  bool ReadIniWindowSize(const CString& line);

  // ---- accessors ----
  // The value of the numeric setting, also stored in out; 0 (out unchanged) when not listed.
  int GetNumber(LPCWSTR name, int& out) const;
  int GetMaxBackupSize() const;
  CString GetString(LPCWSTR name) const;
  void SetString(LPCWSTR name, LPCWSTR value);
  CString GetStartupDocumentFolder() const { return GetString(u"StartupDocumentFolder"); }
  CString GetBackupFolder() const { return GetString(u"BackupFolder"); }
  CString GetDefaultBrowserMode() const { return GetString(u"DefaultBrowserMode"); }
  // The same, written for an attribute value: the setting is the user's text, and a quote or
  // an angle bracket in it must not end the META it goes into.
  CString GetDefaultBrowserModeAttributeText() const;
  CString GetDefaultDoctype() const { return GetString(u"DefaultDoctype"); }
  CString GetViewAlignment() const { return GetString(u"ViewAlignment"); }
  // Display name, then DOCTYPE text, per document type.
  void GetDoctypeList(CStrArray& out) const;
  // Pairs of display name and DOCTYPE text; an odd last string is ignored.
  void SetDoctypes(const CStrArray& pairs);
  int GetToolbarLayoutLength(int index) const;
  int GetDownloadControlFlags() const;
  // The tag's own CSS for the class, else the colouring class's CSS. Any thread.
  CString GetClassStyle(LPCWSTR className, LPCWSTR tag) const;
  int GetTagBreakKind(LPCWSTR tag) const { return breaks.GetKind(tag); }
  // The built-in CSS of the class, whatever the current one is.
  static CString GetDefaultClassStyle(LPCWSTR className);

  // Held around every change of a class-style CSS text and by GetClassStyle.
  static std::recursive_mutex& StyleLock();
  // Colouring: counts the changes of the class styles' CSS texts. A reader that keeps styles
  // it read may use them for as long as the count is the same. Any thread.
  static unsigned ClassStyleRevision();
  // Colouring: called by every change of a class style's CSS text, inside StyleLock().
  static void ClassStylesChanged();

  // ---- the groups, in load and save order (the flags are the object itself) ----
  CArray<settings_data2> numbers;
  CArray<settings_data3> doctypes;
  CArray<settings_data4> toolbarLayouts;
  CWinSizeArray windowSizes;
  CArray<settings_data7> namedStrings;
  CColStyles colStyles;
  CBreak breaks{this};
  int defaultsKept = 0;
};

// The editor's one settings store, made with its defaults on first use. UI thread (see
// above for the colouring thread's one read).
A_settings& GetSettings();
