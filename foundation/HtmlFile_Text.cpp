// CHtmlFile's text layer: bytes to UTF-16 text and back through the charset service, the
// charset decision for texts read by name, URL reading, style-sheet writing, the template of
// a new page and the design document's own text.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/CharsetChoice.h"
#include "foundation/HtmlFile.h"
#include "foundation/IPageViews.h"
#include "foundation/Reg.h"
#include "foundation/Settings.h"
#include "document/DocHelper.h"
#include "platform/com/ComRegistry.h"
#include "platform/com/MemoryStream.h"
#include "platform/com/PersistStreamInit.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/WinThread.h"
#include "platform/mfc/Wnd.h"
#include "platform/mlang/CharsetDecision.h"
#include "platform/mlang/MultiLanguage.h"
#include "platform/mlang/PageCharset.h"
#include "platform/urlmon/UrlMoniker.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resource.h"
#include "text/IDesignDocumentSource.h"
#include "text/HtmlStr.h"
#include "text/MLangConv.h"

namespace {

bool StartsNoCase(const CString& text, const char16_t* prefix) {
  const int n = static_cast<int>(std::char_traits<char16_t>::length(prefix));
  return text.GetLength() >= n && text.Left(n).CompareNoCase(prefix) == 0;
}

bool IsHttpUrl(const CString& text) { return StartsNoCase(text, u"http://") || StartsNoCase(text, u"https://"); }

// A charset name for a code page the detector found, through the service's table.
CString CharsetOfCodePage(UINT codePage) {
  CComPtr<IMultiLanguage2> service;
  if (FAILED(CoCreateInstance(CLSID_CMultiLanguage, nullptr, CLSCTX_INPROC_SERVER, IID_IMultiLanguage2,
                              reinterpret_cast<void**>(&service))) ||
      !service)
    return CString();
  MIMECPINFO info{};
  if (service->GetCodePageInfo(codePage, 0x0411, &info) != S_OK) return CString();
  return CString(info.wszWebCharset);
}

// The code page the bytes most likely are in, 0 when nothing fits.
UINT DetectCodePage(const char* bytes, UINT count) {
  CComPtr<IMultiLanguage2> service;
  if (FAILED(CoCreateInstance(CLSID_CMultiLanguage, nullptr, CLSCTX_INPROC_SERVER, IID_IMultiLanguage2,
                              reinterpret_cast<void**>(&service))) ||
      !service || count == 0)
    return 0;
  INT size = static_cast<INT>(count);
  DetectEncodingInfo found[4]{};
  INT scores = 4;
  if (service->DetectInputCodepage(MLDETECTCP_HTML, 932, bytes, &size, found, &scores) != S_OK || scores < 1)
    return 0;
  return found[0].nCodePage;
}

// The charset of the page shown in the design view, as its own META declares it; empty
// without views, a page or a declaration.
std::string DesignPageCharset(const IPageViews* views) {
  CComPtr<IHTMLDocument2> document;
  if (!views || views->GetDesignDocument(&document) != 0) return {};
  CDocHelper page;
  page.Attach(document.Detach());  // Attach takes over the reference
  CString charset;
  if (!page.FindContentTypeMeta(charset)) return {};
  return charset.ToUtf8();
}

}  // namespace

CMLangConv& HtmlFileCharsetService() {
  // UI thread only.
  static CMLangConv own;
  if (!own.GetCodePageInfos()) own.CreateMLang();
  return own;
}

void ReadSafeOverwriteSetting() {
  int value = 0;
  GetSettings().GetNumber(u"SafeOverwrite", value);
  CHtmlFile::SetOverwriteBackup(value == 1 ? TRUE : FALSE);
}

// ---- text out --------------------------------------------------------------------------------

BOOL CHtmlFile::WriteTextInCharset(const CString& text, CMLangConv& service, LPCWSTR charset) {
  UINT codePage = 0;
  if (!service.CharsetToCodePage(codePage, charset)) return FALSE;
  return WriteTextInCodePage(text, service, codePage);
}

BOOL CHtmlFile::WriteTextInCodePage(const CString& text, CMLangConv& service, UINT codePage) {
  CByteArray bytes;
  if (!service.EncodeToCodePage(text, codePage, bytes)) return FALSE;
  try {
    Write(bytes.GetData(), static_cast<UINT>(bytes.GetSize()));
  } catch (CFileException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

namespace {

// The text with its declared charset (a utf-8 declaration inserted when it has none), and
// that charset; false when the text names a charset the service does not know.
bool PrepareDeclared(const CString& text, CMLangConv& service, CString& prepared, CString& charset) {
  CHtmlStr copy(text);
  copy.GetOrInsertMetaCharset(charset);
  // A declaration that had to be inserted is read back from the text.
  int afterHead = -1;
  if (charset.IsEmpty()) copy.FindMetaCharsetAndHead(charset, afterHead);
  prepared = copy.GetText();
  return !charset.IsEmpty() && service.IsKnownCharset(charset);
}

}  // namespace

BOOL CHtmlFile::WriteTextInDeclaredCharset(const CString& text, CMLangConv& service) {
  CString prepared, charset;
  if (!PrepareDeclared(text, service, prepared, charset)) return FALSE;
  return WriteTextInCharset(prepared, service, charset);
}

BOOL CHtmlFile::WriteTextFile(LPCWSTR path, const CString& text, CMLangConv& service, LPCWSTR charset) {
  UINT codePage = 0;
  ClearLastFileError();
  if (!service.CharsetToCodePage(codePage, charset)) return FALSE;
  return WriteTextFileInCodePage(path, text, service, codePage);
}

BOOL CHtmlFile::WriteTextFileInCodePage(LPCWSTR path, const CString& text, CMLangConv& service, UINT codePage) {
  // Encoded before the target is touched: a text that cannot be encoded leaves it intact.
  ClearLastFileError();
  CByteArray bytes;
  if (!service.EncodeToCodePage(text, codePage, bytes)) return FALSE;
  return ReplaceFileContents(path, bytes.GetData(), static_cast<size_t>(bytes.GetSize()), TRUE);
}

BOOL CHtmlFile::WriteEncodedTextFile(LPCWSTR path, std::string_view bytes) {
  ClearLastFileError();
  return ReplaceFileContents(path, reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), TRUE);
}

BOOL CHtmlFile::WriteTextFileInDeclaredCharset(LPCWSTR path, const CString& text, CMLangConv& service) {
  CString prepared, charset;
  ClearLastFileError();
  if (!PrepareDeclared(text, service, prepared, charset)) return FALSE;
  CByteArray bytes;
  if (!service.EncodeToCharset(prepared, charset, bytes)) return FALSE;
  return ReplaceFileContents(path, bytes.GetData(), static_cast<size_t>(bytes.GetSize()), FALSE, FALSE, FALSE, 0600);
}

BOOL CHtmlFile::WriteOwnTextFile(LPCWSTR path, const CString& text, CMLangConv& service, LPCWSTR charset) {
  ClearLastFileError();
  CByteArray bytes;
  if (!service.EncodeToCharset(text, charset, bytes)) return FALSE;
  return ReplaceFileContents(path, bytes.GetData(), static_cast<size_t>(bytes.GetSize()), FALSE, FALSE, FALSE, 0600);
}

// ---- text in ---------------------------------------------------------------------------------

BOOL CHtmlFile::FindCssCharset(const char* bytes, UINT count, CString& charset) {
  const std::string_view text(bytes, count);
  const size_t brace = text.find('{');
  if (brace == std::string_view::npos) return FALSE;
  const size_t at = text.find('@');
  if (at == std::string_view::npos || at > brace) return FALSE;
  static constexpr std::string_view kRule = "@charset";
  if (text.size() - at < kRule.size()) return FALSE;
  for (size_t i = 0; i < kRule.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != kRule[i]) return FALSE;
  const size_t semicolon = text.find(';', at);
  if (semicolon == std::string_view::npos) return FALSE;
  CString value = CString::FromUtf8(text.substr(at + kRule.size(), semicolon - at - kRule.size()));
  value.Remove(u'\'');
  value.Remove(u'"');
  value.Trim();
  charset = value;
  return TRUE;
}

BOOL CHtmlFile::DecodeShiftJis(CString& text, const char* bytes, UINT count) {
  return HtmlFileCharsetService().DecodeFromCharset(bytes, u"shift_jis", count, text);
}

BOOL CHtmlFile::DecideCharset(CString& text, const char* bytes, UINT count, CWnd* parent, LPCWSTR name) {
  text.Empty();
  m_lastRead = TextForm();
  CMLangConv& service = HtmlFileCharsetService();
  const std::string_view data(bytes, count);
  mlang::CharsetRules rules;
  rules.name = name ? name : u"";
  // A style sheet names its charset in its @charset rule; without one it shares the charset
  // of the page it belongs to, which stands for it as a server's Content-Type would; a page
  // read by name carries it in its own META, read as the engine reads it.
  rules.sources.push_back({mlang::CharsetOrigin::Declaration, [](std::string_view text) {
                             CString charset;
                             return FindCssCharset(text.data(), static_cast<UINT>(text.size()), charset)
                                        ? charset.ToUtf8()
                                        : std::string();
                           }});
  rules.sources.push_back({mlang::CharsetOrigin::Hint, [this](std::string_view) { return DesignPageCharset(m_page); }});
  rules.sources.push_back(
      {mlang::CharsetOrigin::Declaration, [](std::string_view text) { return mlang::PrescanCharset(text); }});
  // A name the service cannot decode is as good as none: the user is asked instead.
  rules.known = [&service](const std::string& charset) {
    return service.IsKnownCharset(CString::FromUtf8(charset)) != FALSE;
  };
  if (const CharsetChooser choose = g_charsetChooser.Get()) {
    // The user is told before the chooser asks.
    rules.choose = [choose, parent, &rules](std::string& charset) {
      MessageBoxW(parent ? parent->GetSafeHwnd() : nullptr, CString(mlang::UnknownCharsetMessage(rules.name)), nullptr,
                  MB_OK | MB_ICONEXCLAMATION);
      CString chosen;
      UINT codePage = 0;
      if (!choose(parent, chosen, codePage)) return false;
      charset = chosen.ToUtf8();
      return true;
    };
  } else {
    // Without the chooser the detector's best guess is taken.
    rules.detect = [](std::string_view text) {
      const UINT codePage = DetectCodePage(text.data(), static_cast<UINT>(text.size()));
      return codePage ? CharsetOfCodePage(codePage).ToUtf8() : std::string();
    };
  }
  const mlang::CharsetDecision decision = mlang::DecideCharset(data, rules);
  if (decision.charset.empty()) {
    // A cancelled chooser says nothing more: the user has just declined.
    if (decision.origin == mlang::CharsetOrigin::None)
      MessageBoxW(parent ? parent->GetSafeHwnd() : nullptr, CString(decision.refusal), nullptr,
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  const CString charset(mlang::ServiceCharsetName(decision.charset));
  // The text is shown even when some bytes do not decode (each as "(?)"), but the read says
  // so: whoever writes it back must not put the marks over the bytes.
  const bool exact = service.DecodePlainCharset(bytes, charset, count, text) != FALSE;
  if (!exact && !service.DecodeFromCharset(bytes, charset, count, text)) {
    text.Empty();
    return FALSE;
  }
  // A byte-order mark only tells the bytes' order; it is no character of the text.
  const bool mark = !text.IsEmpty() && text[0] == u'\uFEFF';
  if (mark) text.Delete(0);
  m_lastRead.charset = charset;
  m_lastRead.mark = mark;
  m_lastRead.exact = exact;
  const int lineBreak = text.FindOneOf(u"\r\n");
  if (lineBreak >= 0)
    m_lastRead.lineEnd = text[lineBreak] == u'\n'                                           ? CString(u"\n")
                         : lineBreak + 1 < text.GetLength() && text[lineBreak + 1] == u'\n' ? CString(u"\r\n")
                                                                                            : CString(u"\r");
  return TRUE;
}

BOOL CHtmlFile::ReadFileAndDecide(CString& text, LPCWSTR pathOrFileUrl, CWnd* parent, BOOL shiftJis) {
  text.Empty();
  m_lastRead = TextForm();
  CHtmlStr path(pathOrFileUrl);
  path.FileUrlToPath();
  if (LoadFile(path.GetText()) == 0) return FALSE;
  CByteArray bytes;
  if (!GetBytes(bytes)) return FALSE;
  const UINT count = static_cast<UINT>(bytes.GetSize());
  // One terminating zero byte, two for Shift_JIS, after the data.
  bytes.Add(0);
  bytes.Add(0);
  const char* data = reinterpret_cast<const char*>(bytes.GetData());
  if (shiftJis) return DecodeShiftJis(text, data, count);
  return DecideCharset(text, data, count, parent, pathOrFileUrl);
}

BOOL CHtmlFile::ReadTextFile(CString& text, LPCWSTR pathOrFileUrl, CWnd* parent) {
  return ReadFileAndDecide(text, pathOrFileUrl, parent, FALSE);
}

BOOL CHtmlFile::ReadShiftJisFile(CString& text, LPCWSTR path) { return ReadFileAndDecide(text, path, nullptr, TRUE); }

BOOL CHtmlFile::ReadUrl(CString& text, LPCWSTR url, CWnd* parent) {
  text.Empty();
  CComPtr<IStream> stream;
  if (FAILED(URLOpenBlockingStreamW(nullptr, url, &stream, 0, nullptr)) || !stream) return FALSE;
  // Read to the end of the stream: a network stream need not know its size beforehand.
  std::string bytes;
  char chunk[10000];
  for (;;) {
    ULONG got = 0;
    const HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
    if (FAILED(hr)) return FALSE;
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  const UINT count = static_cast<UINT>(bytes.size());
  bytes.push_back('\0');
  bytes.push_back('\0');
  return DecideCharset(text, bytes.data(), count, parent, url);
}

BOOL CHtmlFile::ReadTextFromHref(CString& text, LPCWSTR href, CWnd* parent) {
  const CString h(href);
  if (IsHttpUrl(h)) return ReadUrl(text, href, parent);
  if (!StartsNoCase(h, u"file://")) return ReadTextRelativeToDocument(text, href, parent);
  return ReadTextFile(text, href, parent);
}

BOOL CHtmlFile::ReadTextRelativeToDocument(CString& text, LPCWSTR href, CWnd* parent) {
  text.Empty();
  CString combined;
  ResolveHref(href, combined);
  // Without a page in the design view there is nothing to be relative to.
  if (combined.IsEmpty()) return FALSE;
  if (IsHttpUrl(combined)) return ReadUrl(text, combined, parent);
  return ReadTextFile(text, combined, parent);
}

// ---- style sheets, template, design document -------------------------------------------------

void CHtmlFile::ResolveHref(LPCWSTR href, CString& path) {
  path.Empty();
  IDesignDocumentSource* source = g_designDocumentSource.Get();
  CString url;
  if (!source || !source->GetDesignDocumentUrl(url) || url.IsEmpty()) return;
  CHtmlStr().CombineUrl(url, href, path);
}

BOOL CHtmlFile::WriteCssFile(const CString& text, LPCWSTR charset, LPCWSTR href) {
  const CString h(href);
  CString target;
  if (!IsHttpUrl(h) && !StartsNoCase(h, u"file://"))
    ResolveHref(href, target);
  else
    target = h;
  CHtmlStr path(target);
  path.FileUrlToPath();
  // A style-sheet write always keeps a copy of the sheet it replaces, from now on for
  // every create-mode open.
  SetOverwriteBackup(TRUE);
  if (path.GetText().IsEmpty()) return FALSE;
  CByteArray bytes;
  if (!HtmlFileCharsetService().EncodeToCharset(text, charset, bytes)) return FALSE;
  return ReplaceFileContents(path.GetText(), bytes.GetData(), static_cast<size_t>(bytes.GetSize()), TRUE);
}

CString CHtmlFile::SaveDocumentAsText(IHTMLDocument2* document, CMLangConv& service) {
  CComQIPtr<IPersistStreamInit> persist(document);
  if (!persist || FAILED(SaveObjectToStream(persist, FALSE))) return CString();
  CByteArray bytes;
  if (!GetBytes(bytes)) return CString();
  // The engine saves in the charset it read the page in, which is the one its meta element
  // declares (UTF-8 for a page that declares none or one the service does not know).
  CString charset;
  CDocHelper helper;
  document->AddRef();  // the helper takes over a reference; the caller keeps its own
  helper.Attach(document);
  if (!helper.FindContentTypeMeta(charset) || !service.IsKnownCharset(charset)) charset = u"utf-8";
  CString text;
  if (!service.DecodeFromCharset(reinterpret_cast<const char*>(bytes.GetData()), charset,
                                 static_cast<UINT>(bytes.GetSize()), text))
    return CString();
  return text;
}

namespace {

// The placeholder of the built-in template that the DefaultBrowserMode setting replaces.
constexpr const char16_t* kBrowserModePlaceholder = u"*[*[*[QuorvaneTemplatePlaceHolder:DefaultBrowserMode]*]*]*";
constexpr UINT kTemplateResource = 130;

// The built-in template's bytes, ready to write; false when the program has none.
bool BuiltInTemplate(CMLangConv& service, CByteArray& out) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kTemplateResource), RT_HTML);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  if (!data) return false;
  size_t size = SizeofResource(module, found);
  if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
    data += 3;
    size -= 3;
  }
  out.SetSize(static_cast<INT_PTR>(size));
  if (size) std::memcpy(out.GetData(), data, size);
  CString text;
  if (size == 0 || !service.DecodeFromCharset(reinterpret_cast<const char*>(data), u"utf-8",
                                              static_cast<UINT>(size), text))
    return true;
  if (text.Replace(kBrowserModePlaceholder, GetSettings().GetDefaultBrowserModeAttributeText()) > 0) {
    CByteArray encoded;
    if (!service.EncodeToCharset(text, u"utf-8", encoded)) return false;
    out.Copy(encoded);
  }
  return true;
}

}  // namespace

BOOL CHtmlFile::GetDefaultTemplateBytes(CByteArray& bytes) {
  bytes.RemoveAll();
  CMLangConv& service = HtmlFileCharsetService();
  CByteArray stored;
  CReg().ReadBinary(u"DefaultHTML", stored);
  if (stored.GetSize() > 0) {
    // The stored template is the text the user kept, held by the registry as UTF-16 (with
    // its terminating zero); its meta element declares utf-8, so it is written as UTF-8.
    std::u16string units;
    for (INT_PTR i = 0; i + 1 < stored.GetSize(); i += 2) {
      const char16_t unit = static_cast<char16_t>(stored[i] | (stored[i + 1] << 8));
      if (unit == 0) break;
      units.push_back(unit);
    }
    return service.EncodeToCharset(CString(std::move(units)), u"utf-8", bytes);
  }
  return BuiltInTemplate(service, bytes) ? TRUE : FALSE;
}

BOOL CHtmlFile::LoadDefaultTemplate(LPCWSTR path) {
  CByteArray bytes;
  if (!GetDefaultTemplateBytes(bytes)) return FALSE;
  return ReplaceFileContents(path, bytes.GetData(), static_cast<size_t>(bytes.GetSize()), TRUE);
}
