#pragma once
// CSourceCont: the text of the open document as read from disk, and the decisions opening
// needs before the design view shows it: the charset (the file's own declarations, else the
// user's choice), the META Content-Type declaration the page must carry, whether the page is
// XML or XHTML (its prolog is kept apart), and the working copy the design view loads. The
// save and reload paths also use short-lived containers to insert or remove the charset
// declaration of a text of their own.
//
// Threads: UI thread only.
#include <memory>
#include <string>
#include <string_view>

#include "platform/mfc/String.h"

class CMLangConv;
class CWnd;

class CSourceCont {
 public:
  CSourceCont();
  virtual ~CSourceCont();

  // The converter used for decoding and encoding (the main frame's); null uses a private one.
  void SetConverter(CMLangConv* conv) { m_conv = conv; }
  // The window the charset chooser is shown over (the main frame's); null shows it unowned.
  void SetChooserOwner(CWnd* owner) { m_chooserOwner = owner; }
  // Opens a document and writes its working copy; 1 on success, 0 on failure (the previous
  // text stays), also when the working copy cannot be written.
  int LoadDocument(LPCWSTR path, LPCWSTR workingCopyPath, CString& charset);
  // Asks the program's charset chooser, over the chooser's owner, when the file declares no
  // charset; without a chooser, or when it is cancelled, the file is not read.
  int LoadWithCharsetChoice(LPCWSTR path, CString& charset);
  // 0 decoded; -1 the converter has no charset of that name; -2 the file cannot be read;
  // -3 the file declares no charset. Never asks. An empty file is read as UTF-8.
  int ReadWithCharset(CString& text, LPCWSTR path, CString& charset);
  // The file's text as it reads in a charset: the bytes after any byte-order mark, decoded.
  struct DecodedBytes {
    CString charset;
    CString text;
  };
  // ReadWithCharset on the file's bytes already read. `known` spares the decoding when the
  // charset decided has its code page (its text is then moved into `text`).
  int ReadBytesWithCharset(CString& text, std::string_view bytes, LPCWSTR path, CString& charset,
                           DecodedBytes* known = nullptr);
  // Why the last read found no charset or its working copy was refused, for the user (empty
  // after a load that succeeded).
  const CString& GetRefusal() const { return m_refusal; }
  int LoadWithCharset(LPCWSTR path, LPCWSTR charset);

  void SplitProlog();
  int IsXmlDocument(CString& encoding);
  void StripProlog();
  int FindMetaCharset(CString& charset, int& position);
  void InsertAt(LPCWSTR string, int position);
  // 1 when the META was inserted, 0 when the text already declares a charset (declared).
  int SetMetaCharset(LPCWSTR charset, CString& declared);
  // The text the design view loads: for XML and XHTML pages the META is ensured and the
  // prolog removed; other pages pass unchanged. The XML declaration's encoding names the
  // charset, else the document's own charset; with neither, no META is inserted.
  void EnsureMetaCharset(LPCWSTR text, CString& result, LPCWSTR documentCharset = u"");
  // Cuts the whole tag carrying the charset declaration; 1 when one was cut.
  int RemoveCharsetTag();
  static int DetectCharsetFromText(LPCWSTR text, CString& charset);
  // Why a page is not shown in a charset that lacks some of its bytes: shown with "(?)" in
  // their place, a save would write that over the file.
  static CString UndecodableText(const CString& charset);
  // FALSE when the file cannot be written or the text not encoded. A name that is a symbolic
  // link is never written through (GetRefusal says why). The copy starts with the byte-order
  // mark when the document opened last was read by one.
  BOOL WriteWorkingCopy(LPCWSTR path, LPCWSTR charset);

  CString text;
  CString prolog;
  // The document's text as its file holds it, before the working copy's changes.
  CString fileText;

 private:
  CMLangConv& Conv();
  // Whether the charset is the one unmarked pages are searched in for their declarations.
  bool IsProbeCharset(const CString& charset);
  static BOOL ReadFileBytes(LPCWSTR path, std::string& bytes);
  // The charset decision and the decoding behind ReadWithCharset; with `ask` the chooser is
  // asked when nothing declares the charset (-4 when it was cancelled, -5 when the chosen
  // charset does not have every byte of the file).
  int Decide(CString& text, LPCWSTR path, CString& charset, BOOL ask);
  int DecideOnBytes(CString& text, std::string_view bytes, LPCWSTR path, CString& charset, BOOL ask,
                    DecodedBytes* known);
  bool IsSameCodePage(const CString& one, const CString& other);

  CMLangConv* m_conv = nullptr;
  CWnd* m_chooserOwner = nullptr;  // not owned
  std::unique_ptr<CMLangConv> m_ownConv;
  CString m_refusal;
  // The last file decided on was read by its byte-order mark.
  bool m_marked = false;
};
