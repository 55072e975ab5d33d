// The main frame's document lifecycle: working-copy names and writing, the window title, the
// start-up document, new documents from the template, re-opening after Save As, the save
// question, Save and Save As with their charset decisions, backup and template texts.
//
// What the user has is never put at risk by a failed step: the document path changes only
// after the new document was loaded, a file is replaced only once its new content is encoded
// (through the file object's temporary-file write), and a failed write keeps the document
// modified and says so.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/FileErrorText.h"
#include "app/KeptFileBytes.h"
#include "foundation/AsyncProc.h"
#include "foundation/CharsetChoice.h"
#include "foundation/HtmlFile.h"
#include "app/MainFrame.h"
#include "app/MainFrame_OpenState.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "platform/engine/dom/Document.h"
#include "platform/mlang/CharsetDecision.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Styles.h"
#include "source/SourceCont.h"
#include "sync/EditRoad.h"
#include "sync/ViewSync.h"
#include "text/HtmlStr.h"
#include "text/MLangConv.h"
#include "text/StrArray.h"
#include "text/TagAnal.h"

namespace {

constexpr const char16_t* kWorkingCopyName = u"(~-~)quorvane-back~d.htm";
constexpr const char16_t* kWorkingCopyTmpName = u"(~-~)quorvane-back~d.tmp";
constexpr const char16_t* kDocumentNewName = u"新規文書.htm";
constexpr const char16_t* kSaveQuestion = u"現在編集中の内容を保存しますか？";

// The index just after a path's last separator (0 when it has none).
int FileNameStart(const CString& path) {
  for (int i = path.GetLength() - 1; i >= 0; --i)
    if (path[i] == u'/' || path[i] == u'\\') return i + 1;
  return 0;
}

// The file's bytes; empty when it is missing or cannot be read to its end. Read straight into
// the string: a large page is copied once.
std::string ReadWholeFile(const CString& path) {
  const int fd = ::open(path.ToUtf8().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string();
  std::string bytes;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) bytes.clear();
    if (got <= 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return bytes;
}

constexpr UINT kUtf16Le = 1200, kUtf16Be = 1201, kUtf8 = 65001;

// The charset the design view reads the file's bytes in (its byte-order mark, else its
// declaration, else UTF-8), by the charset service's name for it.
CString CharsetOfPageBytes(std::string_view bytes) {
  const std::string charset = engine::Document::PageCharset(bytes);
  if (charset == "utf-16le") return CString(u"unicode");
  if (charset == "utf-16be") return CString(u"unicodeFFFE");
  return CString::FromUtf8(charset);
}

bool IsSixteenBit(UINT codePage) { return codePage == kUtf16Le || codePage == kUtf16Be; }

// Whether a declared charset name stands for the code page, as the page is read by it (a
// Latin-1 page in windows-1252, "x-sjis" as shift_jis). Pages name either 16-bit charset
// "utf-16"; their byte-order mark tells which one it is.
bool NamesCodePage(CMLangConv& service, const CString& name, UINT codePage) {
  UINT named = 0;
  if (service.CharsetToCodePage(named, name) && named == codePage) return true;
  const CString readable = CString::FromUtf8(mlang::ReadableCharsetName(
      name.ToUtf8(), [&service](const std::string& n) { return service.IsKnownCharset(CString::FromUtf8(n)) != FALSE; }));
  if (service.CharsetToCodePage(named, readable) && named == codePage) return true;
  return IsSixteenBit(codePage) && name.Left(6).CompareNoCase(u"utf-16") == 0;
}

// The charset the design view reads the file in; empty when the file cannot be read.
CString CharsetOfPageFile(const CString& path) {
  CHtmlFile file;
  CByteArray bytes;
  if (!file.LoadFile(path) || !file.GetBytes(bytes)) return CString();
  return CharsetOfPageBytes(
      std::string_view(reinterpret_cast<const char*>(bytes.GetData()), static_cast<size_t>(bytes.GetSize())));
}

// What the page's bytes are, read in a charset. Bytes the charset does not have would be
// shown as "(?)", and a save would write that over the file; a NUL byte outside a 16-bit
// charset is no text at all (a picture or an archive opened by mistake), and a save would
// write the page made of it over the file. The text of a page that is text is kept in `text`
// when given, for the page's opening to show without decoding the bytes again.
enum class PageBytes { Text, Undecodable, Binary };

PageBytes CheckPageBytes(std::string_view bytes, CMLangConv& service, const CString& charset,
                         CString* text = nullptr) {
  UINT codePage = 0;
  const bool sixteenBit = service.CharsetToCodePage(codePage, charset) && IsSixteenBit(codePage);
  if (!sixteenBit && bytes.find('\0') != std::string_view::npos) return PageBytes::Binary;
  // The byte-order mark is no character; the strict decode takes the bytes after it.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
    bytes.remove_prefix(3);
  else if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
    bytes.remove_prefix(2);
  if (bytes.empty()) return PageBytes::Text;
  CString decoded;
  if (!service.DecodePlainCharset(bytes.data(), charset, static_cast<UINT>(bytes.size()), decoded))
    return PageBytes::Undecodable;
  if (text) *text = std::move(decoded);
  return PageBytes::Text;
}

// The file choosers of the wizards, panels and dialogs name no folder of their own: they open
// beside the page that was just opened, where the files it refers to usually are, until the
// user chooses a file elsewhere.
void StartChoosersBesidePage(const CString& path) {
  const int nameStart = FileNameStart(path);
  SetFileDialogStartFolder(nameStart > 0 ? CString(path.Left(nameStart)) : CString());
}

// What a page's file holds besides the text the source view shows: the end of each of its
// lines (a page may mix them; CR LF for a page that has none) and whether it starts with the
// UTF-8 byte-order mark. A page is written back in the form its file has. A 16-bit file is
// read by the code units its mark says, any other in the charset it was opened in.
struct FileForm {
  std::string bytes;    // the file's bytes, its mark included
  std::u16string text;  // the file's text; empty when it could not be read
  bool utf8Mark = false;
};

// The code units of bytes that start with a 16-bit byte-order mark, in the order it names;
// empty for bytes without one.
std::u16string MarkedSixteenBitUnits(std::string_view bytes) {
  const bool little = bytes.substr(0, 2) == "\xFF\xFE", big = bytes.substr(0, 2) == "\xFE\xFF";
  std::u16string units;
  if (!little && !big) return units;
  units.reserve(bytes.size() / 2);
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const unsigned char a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(little ? a | (b << 8) : (a << 8) | b));
  }
  return units;
}

FileForm FormOfFile(const CString& path, CMLangConv& service, const CString& charset) {
  FileForm form;
  form.bytes = ReadWholeFile(path);
  const std::string& bytes = form.bytes;
  form.text = MarkedSixteenBitUnits(bytes);
  if (!form.text.empty()) return form;
  form.utf8Mark = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
  const std::string_view body = std::string_view(bytes).substr(form.utf8Mark ? 3 : 0);
  CString decoded;
  if (!body.empty() && service.DecodeFromCharset(body.data(), charset, static_cast<UINT>(body.size()), decoded))
    form.text = std::move(decoded.str());
  return form;
}

// The bytes of the text written in the code page, the file's own wherever the text reads as
// the file did (KeptFileBytes.h), its mark the file's; false when they cannot be told: the file
// is gone, was read in another code page (`fileCharset`'s, or the one its 16-bit mark names)
// or its mark is not the text's. The text is then written anew.
bool KeptBytesOf(const CString& written, const FileForm& form, UINT codePage, const CString& fileCharset,
                 CMLangConv& service, std::string& bytes) {
  if (form.bytes.empty()) return false;
  const std::string_view file(form.bytes);
  UINT fileCodePage = file.substr(0, 2) == "\xFF\xFE" ? kUtf16Le : file.substr(0, 2) == "\xFE\xFF" ? kUtf16Be : 0;
  if (!fileCodePage && !service.CharsetToCodePage(fileCodePage, fileCharset)) return false;
  if (fileCodePage != codePage) return false;
  const size_t mark = IsSixteenBit(codePage) ? 2 : codePage == kUtf8 && form.utf8Mark ? 3 : 0;
  std::u16string_view text(written.str());
  const bool marked = !text.empty() && text[0] == u'\uFEFF';
  if (marked != (mark > 0)) return false;
  if (marked) text.remove_prefix(1);
  const auto encode = [&](std::u16string_view piece, std::string& out) {
    CByteArray encoded;
    if (!service.EncodeToCodePage(CString(std::u16string(piece)), codePage, encoded)) return false;
    out.assign(reinterpret_cast<const char*>(encoded.GetData()), static_cast<size_t>(encoded.GetSize()));
    return true;
  };
  std::string body;
  if (!CKeptFileBytes::Encode(text, file.substr(mark), codePage, encode, body)) return false;
  bytes.assign(file.substr(0, mark));
  bytes += body;
  return true;
}

// Writes the text (as the source edit gives it, its breaks CR LF) over `path` in the charset,
// in the form of the page's file: its line ends (`firstEnd` where the file has none to tell),
// its UTF-8 mark, a 16-bit page's mark, and its bytes wherever the text reads as they do;
// `written` is the text as written.
bool WriteInFormOf(LPCWSTR path, const CString& text, LPCWSTR charset, const FileForm& form,
                   std::u16string_view firstEnd, const CString& fileCharset, CMLangConv& service, CString& written) {
  UINT codePage = 0;
  service.CharsetToCodePage(codePage, charset);
  const bool unmarked = text.IsEmpty() || text[0] != u'\uFEFF';
  written = CKeptFileBytes::WithLineEnds(text, form.text, firstEnd);
  if (unmarked && (IsSixteenBit(codePage) || (codePage == kUtf8 && form.utf8Mark))) written.Insert(0, u'\uFEFF');
  std::string kept;
  return KeptBytesOf(written, form, codePage, fileCharset, service, kept) ? CHtmlFile().WriteEncodedTextFile(path, kept)
                                                                          : CHtmlFile().WriteTextFile(path, written, service, charset);
}

// The first line end and the mark of the document's file as the editor last read or wrote
// it, for a save after another program removed the file: the page is written back in the form
// it had. The UI thread only.
struct RememberedForm {
  CString path;
  std::u16string lineEnd = u"\r\n";
  bool utf8Mark = false;
};

RememberedForm& LastFormOfDocument() {
  static RememberedForm form;
  return form;
}

// The first line end of a text; CR LF for a text without one.
std::u16string_view FirstLineEnd(std::u16string_view units) {
  const size_t at = units.find_first_of(u"\r\n");
  return at == std::u16string_view::npos ? u"\r\n"
         : units[at] == u'\n'          ? u"\n"
         : units.substr(at, 2) == std::u16string_view(u"\r\n") ? u"\r\n"
                                        : u"\r";
}

void RememberForm(const CString& path, std::u16string_view lineEnd, bool utf8Mark) {
  RememberedForm& form = LastFormOfDocument();
  form.path = path;
  form.utf8Mark = utf8Mark;
  form.lineEnd = lineEnd;
}

// The first line end of a file's bytes as an opening reads them: only bytes below 0x80 are
// looked at, and no multi-byte character of the page's charsets holds a CR or LF byte.
std::u16string_view FirstLineEndOfBytes(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, 65536);
  std::u16string units = MarkedSixteenBitUnits(head);
  if (units.empty()) units.assign(head.begin(), head.end());
  return FirstLineEnd(units);
}

void RememberFormOfBytes(const CString& path, std::string_view bytes) {
  RememberForm(path, FirstLineEndOfBytes(bytes), bytes.substr(0, 3) == "\xEF\xBB\xBF");
}

// Says why, from the system's error of the failed write: no permission, a full disk and a
// read-only disk each read differently.
void TellWriteFailed(LPCWSTR path, int error = CHtmlFile::GetLastFileError()) {
  // A file that is not there was to be made: the folder is what refused it.
  std::error_code ignored;
  const bool existed = path && std::filesystem::exists(std::filesystem::path(CString(path).ToUtf8()), ignored);
  const CString reason = error ? FileErrorReason(error, existed ? FileAction::Write : FileAction::Create)
                               : CString(u"文字セットに変換できませんでした。");
  const CString message = CString(u"ファイル：") + (path ? path : u"") + u" に書き込めませんでした。\n" + reason +
                          (existed ? u"\nファイルは以前の内容のままです。" : u"\nファイルは作られていません。");
  AfxMessageBox(message, MB_OK | MB_ICONERROR);
}

// Removes the elements the design view puts into the page to find places again (comment
// markers, selection marks, the insert-at-caret marker, the cursor-like span). HTML has no
// "comment" element, so every one is a marker; the span is known by its id. HTML comments
// are left alone.
void RemovePageMarkers(CString& text) {
  std::u16string& s = text.str();
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  auto startsNoCase = [&](size_t at, std::u16string_view word) {
    if (at + word.size() > s.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if (lower(s[at + i]) != word[i]) return false;
    return true;
  };
  auto findNoCase = [&](size_t from, std::u16string_view word) {
    for (size_t at = from; at + word.size() <= s.size(); ++at)
      if (startsNoCase(at, word)) return at;
    return std::u16string::npos;
  };
  auto isNameEnd = [&](size_t at) {
    return at >= s.size() || s[at] == u'>' || s[at] == u'/' || s[at] == u' ' || s[at] == u'\t' || s[at] == u'\r' ||
           s[at] == u'\n';
  };
  for (size_t at = 0; at < s.size();) {
    if (s.compare(at, 4, u"<!--") == 0) {
      const size_t end = s.find(u"-->", at + 4);
      if (end == std::u16string::npos) break;
      at = end + 3;
      continue;
    }
    size_t cut = std::u16string::npos;
    if (startsNoCase(at, u"<comment") && isNameEnd(at + 8)) {
      const size_t close = findNoCase(at, u"</comment>");
      const size_t tagEnd = s.find(u'>', at);
      if (close != std::u16string::npos)
        cut = close + 10;
      else if (tagEnd != std::u16string::npos)
        cut = tagEnd + 1;
    } else if (startsNoCase(at, u"<span") && isNameEnd(at + 5)) {
      const size_t tagEnd = s.find(u'>', at);
      if (tagEnd != std::u16string::npos &&
          std::u16string_view(s).substr(at, tagEnd - at).find(u"Quorvane_CursorLikeSpan") != std::u16string::npos) {
        const size_t close = findNoCase(tagEnd, u"</span>");
        cut = close != std::u16string::npos ? close + 7 : tagEnd + 1;
      }
    }
    if (cut != std::u16string::npos) {
      s.erase(at, cut - at);
      continue;
    }
    ++at;
  }
}

}  // namespace

// ---- working copies and the title ------------------------------------------------------------

void CMainFrame::MakeWorkingCopyNames(LPCWSTR path) {
  const CString document(path);
  const CString folder = document.Left(FileNameStart(document));
  m_strDesignWorkingPath = m_workingCopyLock.Take(folder, kWorkingCopyName);
  if (m_strDesignWorkingPath != folder + kWorkingCopyName && !m_toldWorkingCopies.count(m_strDesignWorkingPath.ToUtf8())) {
    m_toldWorkingCopies.insert(m_strDesignWorkingPath.ToUtf8());
    AfxMessageBox(CString(u"同じフォルダーのページを別の Quorvane が編集しています。\n"
                          u"その作業ファイルを上書きしないよう、このウィンドウの作業ファイルは「") +
                      m_strDesignWorkingPath.Mid(folder.GetLength()) + u"」にしました。",
                  MB_OK | MB_ICONINFORMATION);
  }
}

CString CMainFrame::GetWorkingCopyTmpName() { return CString(kWorkingCopyTmpName); }

int CMainFrame::StoreDesignWorkingCopy(const CString& text) {
  // The working copy is the program's own file: no overwrite backup of it.
  if (!CHtmlFile().WriteTextFileInDeclaredCharset(m_strDesignWorkingPath, text, GetMLangConv())) return -1;
  AddWorkingCopy(m_strDesignWorkingPath);
  return 1;
}

void CMainFrame::SetTitleFromDocument(LPCWSTR path) {
  const CString document(path);
  SetWindowText(CString(u"Quorvane - ") + document.Mid(FileNameStart(document)));
  // The tag path named an element of the page before; the new page has none chosen yet.
  SetStatusText(u"", 1);
}

// ---- first page, start-up document, new document ---------------------------------------------

void CMainFrame::OnFirstPageReady() {
  if (m_firstPageReady) return;
  m_firstPageReady = 1;
  CreateAnalysisWindowHidden();
  OpenStartupDocument();
}

void CMainFrame::OpenStartupDocument() {
  // What an editor that ended without closing had typed comes first.
  if (OfferEndedSessions()) return;
  if (m_strStartupDocument.IsEmpty()) {
    NewDocument();
    return;
  }
  // The command line's name is the file's own: "x%41.htm" is that file, never xA.htm (a
  // file: URL was decoded when the command line was read).
  const CString path = m_strStartupDocument;
  // A page that cannot be shown leaves the editor as a start without a page does, on a new
  // document, and the user is told why in the system's own terms.
  auto refuse = [&](const CString& reason) {
    AfxMessageBox(CString(u"ファイル：") + path + u" を開けませんでした。\n" + reason + u"\n新しい文書を開きます。",
                  MB_OK | MB_ICONEXCLAMATION);
    NewDocument();
  };
  struct stat info {};
  const bool existed = ::stat(path.ToUtf8().c_str(), &info) == 0;
  const int statError = existed ? 0 : errno;
  if (!existed && statError != ENOENT) {
    refuse(FileErrorReason(statError, FileAction::Read));
    return;
  }
  if (existed) {
    // Folders, pipes and devices are never opened (a pipe would wait for a writer).
    const CString why = WhyCannotRead(path);
    if (!why.IsEmpty()) {
      refuse(why);
      return;
    }
  }
  {
    // Created empty when missing, never truncated. A page that is there is only opened: asked
    // to create, the file would first be copied as if it were to be overwritten, and that
    // copy would push a real backup out of the folder.
    CHtmlFile file;
    CFileException error;
    const UINT create = existed ? 0 : CFile::modeCreate | CFile::modeNoTruncate;
    if (!file.Open(path, CFile::modeRead | create | CFile::typeBinary, &error)) {
      refuse(FileErrorReason(static_cast<int>(error.m_lOsError), existed ? FileAction::Read : FileAction::Create));
      return;
    }
  }
  std::error_code ignored;
  // The page's bytes, read once for every decision below; the charset the page was checked
  // in with its text in it (the charset empty when that read found no bytes).
  std::string bytes;
  CSourceCont::DecodedBytes checked;
  if (!existed) {
    AfxMessageBox(CString(u"ファイル：") + path + u" が見つかりませんでした。\n空の文書として作成しました。",
                  MB_OK | MB_ICONINFORMATION);
  } else {
    // A page larger than the engine lays out is not opened: the editor takes a new document
    // instead, so nothing is lost to an exhausted memory.
    const auto size = std::filesystem::file_size(std::filesystem::path(path.ToUtf8()), ignored);
    if (!ignored && size > engine::Document::kMaxPageBytes) {
      AfxMessageBox(CString(u"ファイル：") + path + u" は大きすぎるため（" +
                        CString::FromUtf8(std::to_string(engine::Document::kMaxPageBytes >> 20)) +
                        u" MB まで）、開きませんでした。\n新しい文書を開きます。",
                    MB_OK | MB_ICONEXCLAMATION);
      NewDocument();
      return;
    }
    // A page with bytes its charset does not have is left untouched: the editor takes a new
    // document instead, so no save can write the damaged text over it.
    bytes = ReadWholeFile(path);
    const CString charset = CharsetOfPageBytes(bytes);
    const PageBytes kind = CheckPageBytes(bytes, GetMLangConv(), charset, &checked.text);
    if (kind != PageBytes::Text) {
      AfxMessageBox(CString(u"ファイル：") + path +
                        (kind == PageBytes::Binary ? CString(u" はテキストのファイルではない（NUL 文字を含む）ため")
                                                   : u" は文字セット " + charset + u" として読めない文字を含むため") +
                        u"、開きませんでした。\n新しい文書を開きます。",
                    MB_OK | MB_ICONEXCLAMATION);
      NewDocument();
      return;
    }
    if (!bytes.empty()) checked.charset = charset;
  }
  m_strDocumentPath = path;
  RememberFormOfBytes(m_strDocumentPath, bytes);
  JournalDocument();
  StartChoosersBesidePage(path);
  // A large page is not read and decoded again for the charset the check just found.
  m_strDocumentCharset = checked.charset.IsEmpty() ? CharsetOfPageFile(path) : checked.charset;
  MakeWorkingCopyNames(path);
  CDesignView* view = GetDesignView();
  if (!view) return;
  // The source view shows the file as it is, read in the charset the design view reads it in.
  CString fileText, fileCharset;
  bool readAsFile = false;
  if (existed) {
    const int read = SourceCont().ReadBytesWithCharset(fileText, bytes, path, fileCharset,
                                                       checked.charset.IsEmpty() ? nullptr : &checked);
    if (read == 0) {
      readAsFile = fileCharset.CompareNoCase(m_strDocumentCharset) == 0;
    } else if (read == -3 && !checked.charset.IsEmpty()) {
      // A page that declares no charset is shown as the design view reads it: the text the
      // check above decoded. Written from the design page instead, it would gain a DOCTYPE and
      // a declaration the file never had, and a save would write them.
      fileText = std::move(checked.text);
      readAsFile = true;
    }
  }
  if (readAsFile) {
    OpenSlices().openedText = std::move(fileText);
    OpenSlices().keepOpenedText = true;
    OpenSlices().openedTextIsSource = false;
    OpenSlices().openedOver.Release();
    GetDesignDocument(&OpenSlices().openedOver);
  }
  BeginDesignLoad(*view, path);
  BeginOpenProgress(path);
  // The wait deletes itself when it is done; a wait that cannot start is the caller's.
  auto* wait = new WaitDesignLoad(LoadOvertaken());
  if (!wait->Run(view)) delete wait;
  SetTitleFromDocument(path);
  ClearCaretHistories();
}

void CMainFrame::NewDocument() {
  const CString folder = GetSettings().GetStartupDocumentFolder();
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(folder.ToUtf8()), ignored);
  CString path = folder;
  if (!path.IsEmpty() && path[path.GetLength() - 1] != u'/' && path[path.GetLength() - 1] != u'\\') path += u"/";
  path += kDocumentNewName;
  // The fixed name may hold a page the user saved there: it is replaced only when they agree
  // (with No it is shown as it is).
  CByteArray fresh;
  const std::string existing = ReadWholeFile(path);
  const bool keep = !existing.empty() && CHtmlFile::GetDefaultTemplateBytes(fresh) &&
                    existing != std::string(reinterpret_cast<const char*>(fresh.GetData()), fresh.GetSize()) &&
                    AfxMessageBox(CString(u"「") + path +
                                      u"」には前の内容があります。\n新しい文書で置き換えますか？\n"
                                      u"（いいえ：前の内容を開きます）",
                                  MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES;
  if (!keep && !CHtmlFile().LoadDefaultTemplate(path)) {
    TellWriteFailed(path);
    return;
  }
  m_strDocumentPath = path;
  JournalDocument();
  StartChoosersBesidePage(path);
  m_strDocumentCharset = CharsetOfPageFile(path);
  MakeWorkingCopyNames(path);
  CDesignView* view = GetDesignView();
  if (!view) return;
  m_viewSync->GetEditRoad().NewPageComing();
  BeginDesignLoad(*view, path);
  auto* wait = new WaitDesignLoad(LoadOvertaken());
  if (!wait->Run(view)) delete wait;
  SetTitleFromDocument(path);
  ClearCaretHistories();
}

// ---- re-opening ------------------------------------------------------------------------------

CSourceCont& CMainFrame::SourceCont() {
  // A page that declares no charset is read in the one the user names in the program's
  // chooser, which the container asks over this window.
  if (!m_sourceCont) m_sourceCont = std::make_shared<CSourceCont>();
  m_sourceCont->SetConverter(&GetMLangConv());
  m_sourceCont->SetChooserOwner(this);
  return *m_sourceCont;
}

BOOL CMainFrame::LoadIntoSourceCont(LPCWSTR path) {
  CString charset;
  if (!SourceCont().LoadDocument(path, m_strDesignWorkingPath, charset)) return FALSE;
  m_strDocumentCharset = charset;
  m_sourceContDocument = path;
  return TRUE;
}

BOOL CMainFrame::ReopenDocument(LPCWSTR path) {
  HideTableBar();
  Reset2DPositioning();
  // A page that cannot be edited without loss is refused before anything changes: a page
  // larger than the engine lays out would show empty (and a save would write that over it), a
  // file with NUL bytes is no page, and the charset the page names for itself (its byte-order
  // mark or its declaration) must hold every byte. (A charset the user names in the chooser
  // is the user's own reading.)
  std::string bytes;
  {
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(std::filesystem::path(CString(path).ToUtf8()), sizeError);
    if (!sizeError && size > engine::Document::kMaxPageBytes) {
      AfxMessageBox(CString(u"ファイル：") + path + u" は大きすぎるため（" +
                        CString::FromUtf8(std::to_string(engine::Document::kMaxPageBytes >> 20)) +
                        u" MB まで）、開きませんでした。",
                    MB_OK | MB_ICONEXCLAMATION);
      return FALSE;
    }
    bytes = ReadWholeFile(path);
    CString charset, decoded;
    const bool named = SourceCont().ReadWithCharset(decoded, path, charset) == 0;
    PageBytes kind = CheckPageBytes(bytes, GetMLangConv(), named ? charset : CharsetOfPageBytes(bytes));
    // Until the user names one, a page's charset is only guessed: its bytes are not held to it.
    if (!named && kind == PageBytes::Undecodable) kind = PageBytes::Text;
    if (kind != PageBytes::Text) {
      AfxMessageBox(CString(u"ファイル：") + path + u" を読み込めませんでした。\n" +
                        (kind == PageBytes::Binary
                             ? CString(u"テキストのファイルではありません（NUL 文字を含みます）。")
                             : CSourceCont::UndecodableText(charset)),
                    MB_OK | MB_ICONEXCLAMATION);
      return FALSE;
    }
  }
  // The document path and its working copy change only once the file was loaded: a failed
  // load leaves the editor on the document it showed, so a later Save cannot write that
  // document's text over the file that failed to load.
  const CString previousPath = m_strDocumentPath;
  const CString previousWorkingPath = m_strDesignWorkingPath;
  const CString previousCharset = m_strDocumentCharset;
  MakeWorkingCopyNames(path);
  if (!LoadIntoSourceCont(path)) {
    m_strDocumentCharset = previousCharset;
    m_strDesignWorkingPath = previousWorkingPath;
    m_strDocumentPath = previousPath;
    // A file that could be read failed on its charset, which the container says.
    CString why = WhyCannotRead(path);
    if (why.IsEmpty()) why = SourceCont().GetRefusal();
    AfxMessageBox(CString(u"ファイル：") + path + u" を読み込めませんでした。" + (why.IsEmpty() ? CString() : u"\n" + why),
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  m_strDocumentPath = path;
  RememberFormOfBytes(m_strDocumentPath, bytes);
  JournalDocument();
  StartChoosersBesidePage(path);
  SetTitleFromDocument(path);
  ClearCaretHistories();
  // The source view shows the file as it is; the design view the working copy made for it.
  OpenSlices().openedText = SourceCont().fileText;
  OpenSlices().keepOpenedText = true;
  OpenSlices().openedTextIsSource = false;
  OpenSlices().openedOver.Release();
  GetDesignDocument(&OpenSlices().openedOver);
  if (CDesignView* view = GetDesignView()) BeginDesignLoad(*view, m_strDesignWorkingPath);
  BeginOpenProgress(path);
  StartFileOpenWait();
  return TRUE;
}

// ---- the save question -----------------------------------------------------------------------

int CMainFrame::AskSaveChanges(CString& path) {
  if (m_strDocumentPath.Mid(FileNameStart(m_strDocumentPath)) == kDocumentNewName) return AskSaveNewDocument(FALSE);
  const int answer = AfxMessageBox(kSaveQuestion, MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer != IDYES) return answer;
  return SaveDocumentAs(path) ? IDYES : IDCANCEL;
}

int CMainFrame::AskSaveNewDocument(BOOL reopen) {
  const int answer = AfxMessageBox(kSaveQuestion, MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer != IDYES) return answer;
  CString path;
  if (!SaveDocumentAs(path)) return IDCANCEL;
  ClearModified();
  if (reopen) ReopenDocument(path);
  return IDYES;
}

// ---- texts and charsets ----------------------------------------------------------------------

void CMainFrame::PrepareTextForWrite(CString& text) {
  CHtmlStr html(text);
  html.RemoveStrayControlCharsAroundTags();
  html.RemoveBodyContentEditable();
  text = html.GetText();
  RemovePageMarkers(text);
}

BOOL CMainFrame::TakeSourceText(CString& text) const {
  text.Empty();
  int row = 0, col = 0;
  GetSourcePaneCell(row, col);
  // The source edit is the window inside the source pane.
  CWnd* pane = m_wndSplitter.GetPane(row, col);
  CWnd* edit = pane ? pane->GetWindow(GW_CHILD) : nullptr;
  if (!edit) return FALSE;
  edit->GetWindowText(text);
  PrepareTextForWrite(text);
  return TRUE;
}

BOOL CMainFrame::GetDeclaredCharset(const CString& text, CString& charset) {
  charset.Empty();
  CTagAnal2 analyser;
  return analyser.GetDocumentCharset(text, charset) && !charset.IsEmpty() ? TRUE : FALSE;
}

BOOL CMainFrame::RemoveCharsetTag(CString& text) {
  CSourceCont container;
  container.text = text;
  if (!container.RemoveCharsetTag()) return FALSE;
  text = container.text;
  return TRUE;
}

void CMainFrame::SetMetaCharsetInText(CString& text, LPCWSTR charset) {
  CSourceCont container;
  container.text = text;
  CString declared;
  container.SetMetaCharset(charset, declared);
  text = container.text;
}

void CMainFrame::EnsureMetaCharsetInText(CString& text) {
  CSourceCont container;
  CString result;
  container.EnsureMetaCharset(text, result);
  text = result;
}

BOOL CMainFrame::ChooseSaveCharset(CString& text, CString& charset) {
  // A page read in another charset is written back in it. The design view's page declares
  // utf-8 for the engine when it finds no declaration of its own, and that declaration reaches
  // the source text with a full update from the page ([↓]); it, or a declaration the service
  // cannot use, does not change the document's charset. Any other declaration is the user's
  // choice.
  CMLangConv& service = GetMLangConv();
  UINT documentCodePage = 0, declaredCodePage = 0;
  CString declared;
  const bool declaredAny = GetDeclaredCharset(text, declared) != FALSE;
  const bool declaredKnown =
      declaredAny && service.IsKnownCharset(declared) && service.CharsetToCodePage(declaredCodePage, declared);
  const bool documentKnown =
      !m_strDocumentCharset.IsEmpty() && service.CharsetToCodePage(documentCodePage, m_strDocumentCharset);
  // A declaration the service cannot write is the user asking for another charset: with the
  // chooser at hand the user names it instead of the page silently keeping its old one. A
  // 16-bit page's "utf-16" names the page's own charset, which its byte-order mark tells.
  const bool namesDocument = documentKnown && NamesCodePage(service, declared, documentCodePage);
  const bool askUser = declaredAny && !declaredKnown && !namesDocument && g_charsetChooser.Get() != nullptr;
  // A page that declares no charset is written back in the one it was read in, as it was: its
  // file is the user's, and the next opening reads it as this one did.
  if (!declaredAny && documentKnown) {
    charset = m_strDocumentCharset;
    return TRUE;
  }
  // A declaration of another code page that names the page's own charset ("utf-16" of a
  // big-endian page), or that the file holds as it is while its byte-order mark made it read
  // in another, is no choice of the user's either: the page is written back as it was read,
  // its declaration untouched.
  const auto inFile = [&] {
    CString named;
    return GetDeclaredCharset(CString(FormOfFile(m_strDocumentPath, service, m_strDocumentCharset).text), named) &&
           named.CompareNoCase(declared) == 0;
  };
  if (declaredAny && documentKnown && documentCodePage != declaredCodePage && (namesDocument || inFile())) {
    charset = m_strDocumentCharset;
    return TRUE;
  }
  if (!askUser && documentKnown && documentCodePage != declaredCodePage &&
      (!declaredKnown || declaredCodePage == kUtf8)) {
    // Declarations naming another charset go (bounded: each pass removes one tag), the page's
    // own one stays.
    for (int pass = 0; pass < 16 && GetDeclaredCharset(text, declared); ++pass) {
      if (NamesCodePage(service, declared, documentCodePage)) break;
      if (!RemoveCharsetTag(text)) break;
    }
    if (!GetDeclaredCharset(text, declared))
      SetMetaCharsetInText(text, IsSixteenBit(documentCodePage) ? CString(u"utf-16") : m_strDocumentCharset);
    charset = m_strDocumentCharset;
    return TRUE;
  }
  if (GetDeclaredCharset(text, charset) && GetMLangConv().IsKnownCharset(charset)) return TRUE;
  RemoveCharsetTag(text);
  if (CharsetChooser choose = g_charsetChooser.Get()) {
    // The user names the charset; Cancel stops the save before anything is written.
    UINT codePage = 0;
    CString chosen;
    if (!choose(this, chosen, codePage)) return FALSE;
    charset = chosen;
  } else {
    // Without the chooser a page without a usable declaration is saved as UTF-8, which holds
    // every character.
    charset = u"utf-8";
  }
  SetMetaCharsetInText(text, charset);
  return TRUE;
}

BOOL CMainFrame::WriteDocumentFile(LPCWSTR path, const CString& text, LPCWSTR charset) {
  // A 16-bit page is read as one only through its byte-order mark (its declaration cannot be
  // read before its charset is known), so its text starts with the mark when it is written.
  // The source edit gives every line break as CR LF: a page is written with the line ends its
  // file had, and a UTF-8 page keeps its mark.
  UINT codePage = 0;
  GetMLangConv().CharsetToCodePage(codePage, charset);
  // A page the user may not write is refused as any program is refused it, though its folder
  // would take a new file under its name: the file is only opened for writing to ask.
  const std::string target = CString(path).ToUtf8();
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY)) {
      TellWriteFailed(path, errno);
      return FALSE;
    }
    if (fd >= 0) ::close(fd);
  }
  FileForm form = FormOfFile(m_strDocumentPath, GetMLangConv(), m_strDocumentCharset);
  const RememberedForm& last = LastFormOfDocument();
  std::error_code ignored;
  const bool gone = form.text.empty() && last.path == m_strDocumentPath &&
                    !std::filesystem::exists(std::filesystem::path(m_strDocumentPath.ToUtf8()), ignored);
  if (gone) form.utf8Mark = last.utf8Mark;
  CString written;
  if (WriteInFormOf(path, text, charset, form, gone ? std::u16string_view(last.lineEnd) : u"\r\n",
                    m_strDocumentCharset, GetMLangConv(), written)) {
    RememberForm(CString(path), FirstLineEnd(written.str()),
                 codePage == kUtf8 && !written.IsEmpty() && written[0] == u'\uFEFF');
    return TRUE;
  }
  TellWriteFailed(path);
  return FALSE;
}

// ---- Save, Save As, backup and template texts ------------------------------------------------

void CMainFrame::CarryWaitingEditsIntoSource() {
  // A save writes what the user sees: keys typed in the design view reach the source a second
  // after the last of them, and an open panel's edit is recorded when it hides. Saved before
  // that, the file lacked the last letters typed while both views showed them a moment later.
  RecordQueuedDesignKeys();
  RecordOpenPanelEdits();
}

BOOL CMainFrame::SaveDocument() {
  CarryWaitingEditsIntoSource();
  CString text, charset;
  if (!TakeSourceText(text) || !ChooseSaveCharset(text, charset)) return FALSE;
  if (!WriteDocumentFile(m_strDocumentPath, text, charset)) return FALSE;
  ClearModified();
  return TRUE;
}

int CMainFrame::SaveDocumentAs(CString& path) {
  CarryWaitingEditsIntoSource();
  CString text;
  if (!TakeSourceText(text)) return 0;
  CFileDialog dialog(FALSE, u"htm", m_strDocumentPath, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     u"HTML Files (*.htm *.html)|*.htm;*.html|All Files (*.*)|*.*||", this);
  dialog.m_ofn.lpstrTitle = u"セーブします";
  if (dialog.DoModal() != IDOK) return 0;
  const CString chosen = dialog.GetPathName();
  // The charset is settled and the text encoded before the chosen file is touched, so that
  // a cancel or a failure leaves it as it was.
  CString charset;
  if (!ChooseSaveCharset(text, charset)) return 0;
  if (!WriteDocumentFile(chosen, text, charset)) return 0;
  path = chosen;
  ClearModified();
  return 1;
}

BOOL CMainFrame::WriteBackupText(LPCWSTR path) {
  CString text;
  if (!TakeSourceText(text)) return FALSE;
  return WritePreparedBackupText(text, path, m_strDocumentPath, m_strDocumentCharset);
}

BOOL CMainFrame::WriteBackupTextOf(CString text, LPCWSTR path, const CString& document) {
  PrepareTextForWrite(text);
  // The charset the page's file declares, or its mark tells; none for a file gone or one that
  // declares nothing, whose line ends are still told by its bytes.
  CString documentCharset, ignored;
  if (!document.IsEmpty() && CSourceCont().ReadWithCharset(ignored, document.GetString(), documentCharset) != 0)
    documentCharset.Empty();
  return WritePreparedBackupText(text, path, document, documentCharset);
}

BOOL CMainFrame::WritePreparedBackupText(CString text, LPCWSTR path, const CString& document,
                                         const CString& documentCharset) {
  CMLangConv& service = GetMLangConv();
  // A backup is the page as the user has it: in its file's form, as a save writes it.
  const FileForm form = document.IsEmpty() ? FileForm() : FormOfFile(document, service, documentCharset);
  // The page's own charset where its file's mark told it or its declaration names it, by a
  // name the service may read otherwise ("iso-8859-1", "utf-16"); else the one it declares;
  // else UTF-8, declared.
  CString charset;
  const bool declared = GetDeclaredCharset(text, charset) != FALSE;
  UINT documentCodePage = 0;
  const bool marked = form.utf8Mark || form.bytes.rfind("\xFF\xFE", 0) == 0 || form.bytes.rfind("\xFE\xFF", 0) == 0;
  if (!documentCharset.IsEmpty() && service.CharsetToCodePage(documentCodePage, documentCharset) &&
      (marked || (declared && NamesCodePage(service, charset, documentCodePage)))) {
    charset = documentCharset;
  } else if (!declared || !service.IsKnownCharset(charset)) {
    RemoveCharsetTag(text);
    charset = u"utf-8";
    SetMetaCharsetInText(text, charset);
  }
  CString written;
  return WriteInFormOf(path, text, charset, form, FirstLineEndOfBytes(form.bytes), documentCharset, service, written);
}

void CMainFrame::GetTemplateText(CString& text) {
  TakeSourceText(text);
  RemoveCharsetTag(text);
  SetMetaCharsetInText(text, u"utf-8");
}
