#pragma once
// CHtmlFile: the editor's one file object. Pages, working copies, backups, style sheets,
// undo snapshots, the settings export and the new-page template are all read and written
// through it. It is a CStdioFile that also carries one memory stream: whole files are
// loaded into the stream and taken out of it as byte arrays.
//
// Every create-mode open passes the overwrite-backup hook first: while the process-wide
// switch is on and the file already exists and is readable, the hook copies it away before
// it is truncated. The whole-file writers (WriteTextFile, WriteCssFile, LoadDefaultTemplate,
// SaveStreamToPath, SaveObjectToFile, CopyFileContents, WriteRawUnicodeFile) never truncate
// the target in place: they encode first, write a temporary file beside the target and
// rename it over the target only when every byte is on disk, so a failed write (an
// unencodable text, a full disk, a read-only disk) leaves the old file as it was. One case
// cannot go that way: a file the user may write in a folder that takes no new file. It is
// written in place, after its overwrite backup, and its old bytes go back into it when the
// new ones cannot all be written.
//
// The text and character-set operations are in HtmlFile_Text.cpp, the byte-level ones in
// HtmlFile.cpp. No writer writes a byte-order mark.
//
// Threads: UI thread only (the overwrite-backup switch and hook included).
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Types.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/File.h"
#include "platform/mfc/String.h"

struct IStream;
struct IUnknown;
struct IHTMLDocument2;
class CMLangConv;
class CWnd;
class IPageViews;

class CHtmlFile : public CStdioFile {
  DECLARE_DYNAMIC(CHtmlFile)

 public:
  CHtmlFile();
  // A file whose texts belong to the page of the views: a style sheet read without an @charset
  // rule of its own is read in the charset the page's META declares.
  explicit CHtmlFile(const IPageViews* page);
  ~CHtmlFile() override;

  // ---- opening ----------------------------------------------------------------------------
  // The override: a create-mode open makes the overwrite backup first (see above).
  BOOL Open(LPCWSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
  BOOL OpenForWrite(LPCWSTR path);
  BOOL OpenForWriteNoBackup(LPCWSTR path);
  BOOL OpenTextForWrite(LPCWSTR path);
  BOOL OpenTextForWriteNoBackup(LPCWSTR path);
  BOOL OpenTextForRead(LPCWSTR path);
  // Opens (creating, never truncating), seeks to the end and reports the length.
  BOOL OpenForAppend(LPCWSTR path, ULONGLONG& length);
  BOOL OpenForReadAtStart(LPCWSTR path);

  // ---- memory stream ----------------------------------------------------------------------
  BOOL NewMemoryStream();
  // Reads the open file into a new stream; the byte count, 0 when no stream could be made.
  ULONGLONG LoadStreamFromFile();
  // Writes the whole stream to the open file.
  void CopyStreamToFile();
  BOOL ReadStreamFromStart(void* buffer, ULONG count, ULONG* read = nullptr);
  BOOL WriteToStream(const void* bytes, ULONG count, ULONG* written = nullptr);
  BOOL WriteBytesToStream(const CByteArray& bytes);
  ULONGLONG GetStreamSize();
  void RewindStream();
  void SeekStream(ULONGLONG position);
  void SeekStreamEnd();
  // The file's byte count (0 for a file that cannot be opened and for an empty one).
  ULONGLONG LoadFile(LPCWSTR path);
  BOOL GetBytes(CByteArray& bytes);
  BOOL SaveStreamToPath(LPCWSTR path);
  IStream* GetStream() const { return m_stream; }

  // ---- persistable objects (IPersistStreamInit or IPersistStream) -------------------------
  HRESULT SaveObjectToStream(IUnknown* object, BOOL clearDirty);
  HRESULT LoadObjectFromStream(IUnknown* object);
  BOOL SaveObjectToFile(LPCWSTR path, IUnknown* object, BOOL clearDirty);
  BOOL LoadObjectFromFile(LPCWSTR path, IUnknown* object);

  // ---- raw text and names -----------------------------------------------------------------
  // The system's narrow code page is UTF-8 on this platform.
  void WriteAnsiText(const CString& text);
  ULONGLONG ReadAnsiText(CString& text);
  // UTF-16LE code units, no terminating zero, no byte-order mark; FALSE when not written.
  BOOL WriteRawUnicodeFile(LPCWSTR path, const CString& text);
  CString ReadRawUnicodeFile(LPCWSTR path);
  // "_shift_jis" before the file name's extension (after the file name when it has none).
  static void MakeShiftJisName(CString& path);
  BOOL OpenShiftJisSibling(CString& path);

  // ---- copies -----------------------------------------------------------------------------
  // An empty or unreadable source copies nothing and answers FALSE.
  BOOL CopyFileContents(LPCWSTR source, LPCWSTR target);
  BOOL CopyFileContentsWriteThrough(LPCWSTR source, LPCWSTR target);

  // ---- text out (HtmlFile_Text.cpp) -------------------------------------------------------
  // On the open file. FALSE, writing nothing, when the charset is unknown or the text
  // cannot be encoded.
  BOOL WriteTextInCharset(const CString& text, CMLangConv& service, LPCWSTR charset);
  BOOL WriteTextInCodePage(const CString& text, CMLangConv& service, UINT codePage);
  // Encodes in the charset the text's own meta declaration names (a utf-8 declaration is
  // inserted after the head start tag when it has none).
  BOOL WriteTextInDeclaredCharset(const CString& text, CMLangConv& service);
  // Replaces the file at `path` with the text in the charset (see the note at the top).
  BOOL WriteTextFile(LPCWSTR path, const CString& text, CMLangConv& service, LPCWSTR charset);
  BOOL WriteTextFileInCodePage(LPCWSTR path, const CString& text, CMLangConv& service, UINT codePage);
  // Replaces the file at `path` with a text already encoded (see the note at the top).
  BOOL WriteEncodedTextFile(LPCWSTR path, std::string_view bytes);
  // A file the editor makes beside a page for itself (a design working copy): no overwrite
  // backup, new ones readable by the user alone, and never through a symbolic link: a name
  // that is one is refused (GetLastFileError gives ELOOP) and its target left untouched.
  BOOL WriteOwnTextFile(LPCWSTR path, const CString& text, CMLangConv& service, LPCWSTR charset);
  // The same in the text's declared charset.
  BOOL WriteTextFileInDeclaredCharset(LPCWSTR path, const CString& text, CMLangConv& service);

  // ---- text in (HtmlFile_Text.cpp) --------------------------------------------------------
  BOOL ReadTextFile(CString& text, LPCWSTR pathOrFileUrl, CWnd* parent);
  BOOL ReadShiftJisFile(CString& text, LPCWSTR path);
  BOOL ReadUrl(CString& text, LPCWSTR url, CWnd* parent);
  BOOL ReadTextFromHref(CString& text, LPCWSTR href, CWnd* parent);
  BOOL ReadTextRelativeToDocument(CString& text, LPCWSTR href, CWnd* parent);
  // `bytes` ends with at least one zero byte after `count` bytes of data.
  BOOL DecideCharset(CString& text, const char* bytes, UINT count, CWnd* parent, LPCWSTR name);
  // What the last read by name found besides its text, for writing the text back in the form
  // its file had: the charset it was decoded in, whether a byte-order mark led the bytes, the
  // first line end of the text (empty when it has none), and whether every byte decoded in
  // that charset. Bytes that did not are shown as "(?)": a text written back from an inexact
  // read would put that in their place.
  struct TextForm {
    CString charset;
    bool mark = false;
    CString lineEnd;
    bool exact = true;
  };
  const TextForm& LastReadForm() const { return m_lastRead; }
  static BOOL FindCssCharset(const char* bytes, UINT count, CString& charset);
  BOOL DecodeShiftJis(CString& text, const char* bytes, UINT count);

  // ---- style sheets, template, design document (HtmlFile_Text.cpp) ------------------------
  void ResolveHref(LPCWSTR href, CString& path);
  BOOL WriteCssFile(const CString& text, LPCWSTR charset, LPCWSTR href);
  BOOL LoadDefaultTemplate(LPCWSTR path);
  // The bytes LoadDefaultTemplate writes: the stored template, else the built-in one.
  static BOOL GetDefaultTemplateBytes(CByteArray& bytes);
  CString SaveDocumentAsText(IHTMLDocument2* document, CMLangConv& service);

  // ---- file dialogs (HtmlFile_Dialogs.cpp) -------------------------------------------------
  // Each answers FALSE with an empty path on Cancel; one that opens the chosen file answers
  // the open's result (the file stays unopened after a Cancel).
  // Save: starts at `path`; the chosen file is opened for writing (its overwrite backup is
  // made at that moment).
  BOOL SaveHtmlDialog(CString& path, LPCWSTR title);
  // Open: an existing HTML file, opened for reading.
  BOOL OpenHtmlDialog(CString& path, LPCWSTR title);
  // A save name, "HTMLファイルをセーブ：" + name as the title; nothing is opened.
  BOOL AskHtmlSavePath(CString& path, LPCWSTR name);
  // An existing file with the caller's filter (pairs ended by zeros), opened for reading.
  BOOL OpenFilteredFileDialog(CString& path, LPCWSTR title, const std::u16string& filter);
  BOOL OpenFileDialog(CString& path, LPCWSTR title, int bits);
  BOOL OpenAnyFileDialog(CString& path, LPCWSTR title);
  // A style sheet, starting in the nearest existing folder of `path`; nothing is opened.
  BOOL CssFileDialog(CString& path, LPCWSTR title);
  BOOL ExistingCssFileDialog(CString& path, LPCWSTR title);
  // OpenHtmlDialog and SaveHtmlDialog again until a file was opened, telling the user after a
  // pass that gave none; Cancel ends the question with FALSE. The saved-to file is closed.
  BOOL AskHtmlFileToOpen(CString& path, LPCWSTR title);
  BOOL AskHtmlFileToSave(CString& path, LPCWSTR title);

  // ---- the overwrite-backup switch and hook -----------------------------------------------
  // The switch is on at start; the hook is what copies a file away before it is overwritten
  // (set by the backup service; while it is unset no backup is made).
  using OverwriteBackupHook = std::function<void(const CString& path)>;
  static void SetOverwriteBackup(BOOL on);
  static BOOL IsOverwriteBackupOn();
  static void SetOverwriteBackupHook(OverwriteBackupHook hook);

  // ---- failures and temporary files ---------------------------------------------------------
  // The system error number (errno) of the last whole-file write of this thread that failed;
  // 0 when it failed for no system error (a text its charset cannot hold, an unknown charset).
  static int GetLastFileError();
  static void ClearLastFileError();
  // Told the folder (with its trailing "/") before a whole-file write makes its temporary file
  // there, named ".qv-save-<process id>-<random letters>.tmp" with the target's permissions;
  // a process killed meanwhile leaves it behind, and the hook lets its owner find it again.
  // Set on the UI thread; called on the writing thread.
  using TemporaryFolderHook = std::function<void(const std::string& folder)>;
  static void SetTemporaryFolderHook(TemporaryFolderHook hook);

 private:
  // The whole-file writer behind every writer above: optional backup, temporary file,
  // rename. `writeThrough` flushes the data to the device before the rename. A path that is a
  // symbolic link is written through to its target with `followLink`, refused without it. A
  // new file gets `newMode` under the process's umask, an existing one keeps its permissions.
  static BOOL ReplaceFileContents(LPCWSTR path, const BYTE* bytes, size_t count, BOOL backup,
                                  BOOL writeThrough = FALSE, BOOL followLink = TRUE, unsigned newMode = 0666);
  static void BackupBeforeOverwrite(LPCWSTR path);
  // Rewrites an existing file through its own descriptor (see the note at the top).
  static BOOL WriteInPlace(const std::string& target, const BYTE* bytes, size_t count);
  // Keeps the error number as the last failure; answers FALSE.
  static BOOL FailWith(int error);
  BOOL CopyFileContentsImpl(LPCWSTR source, LPCWSTR target, BOOL writeThrough);
  BOOL ReadFileAndDecide(CString& text, LPCWSTR pathOrFileUrl, CWnd* parent, BOOL shiftJis);

  CComPtr<IStream> m_stream;  // the memory stream; null until one is made
  TextForm m_lastRead;
  const IPageViews* m_page = nullptr;  // not owned; null for a file of no page
};

// Sets the overwrite-backup switch from the setting SafeOverwrite (on only for 1); the
// design view applies it when it is created.
void ReadSafeOverwriteSetting();
// The process's charset service that the text operations use, made on first use.
CMLangConv& HtmlFileCharsetService();
