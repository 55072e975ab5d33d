#include "source/SourceCont.h"

#include <cstdio>

#include "platform/base/Utf.h"
#include "platform/mlang/PageCharset.h"
#include "text/HtmlStr.h"
#include "text/MLangConv.h"
#include "text/TagAnal.h"

namespace {

// The META a page without a charset declaration receives just after its head start tag.
CString MetaDeclaration(LPCWSTR charset) {
  return CString(u"<META http-equiv=Content-Type content='text/html; charset=") + charset + u"'>";
}

// The charset a byte-order mark names, or "" without one. A mark leaves no doubt, and a
// UTF-16 page cannot be searched for its declarations as Shift_JIS; nor can one without a
// mark, which its zero bytes give away.
CString CharsetOfByteOrderMark(const std::string& bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
    return u"unicode";
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF)
    return u"unicodeFFFE";
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF && static_cast<unsigned char>(bytes[1]) == 0xBB &&
      static_cast<unsigned char>(bytes[2]) == 0xBF)
    return u"utf-8";
  const std::string sixteen = mlang::SniffUtf16WithoutMark(bytes);
  if (sixteen == "utf-16le") return u"unicode";
  if (sixteen == "utf-16be") return u"unicodeFFFE";
  return CString();
}

}  // namespace

CSourceCont::CSourceCont() = default;

CSourceCont::~CSourceCont() = default;

CMLangConv& CSourceCont::Conv() {
  if (m_conv) return *m_conv;
  if (!m_ownConv) {
    m_ownConv = std::make_unique<CMLangConv>();
    m_ownConv->CreateMLang();
  }
  return *m_ownConv;
}

BOOL CSourceCont::ReadFileBytes(LPCWSTR path, std::string& bytes) {
  const std::string name = Utf16ToUtf8(path ? std::u16string_view(path) : std::u16string_view());
  if (name.empty()) return FALSE;
  FILE* file = std::fopen(name.c_str(), "rb");
  if (!file) return FALSE;
  bytes.clear();
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? FALSE : TRUE;
}

int CSourceCont::ReadWithCharset(CString& out, LPCWSTR path, CString& charset) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return -2;
  const CString marked = CharsetOfByteOrderMark(bytes);
  CString searchable;
  if (!Conv().DecodeFromCharset(bytes.data(), marked.IsEmpty() ? u"Shift_JIS" : marked.GetString(),
                                static_cast<UINT>(bytes.size()), searchable))
    return -2;
  CTagAnal analyser;
  CString found;
  if (!analyser.GetDocumentCharset(searchable.GetString(), found) || found.IsEmpty()) {
    if (!DetectCharsetFromText(searchable.GetString(), found) || found.IsEmpty()) found = marked;
  }
  if (found.IsEmpty()) return -3;
  if (marked.IsEmpty()) {
    if (!Conv().IsKnownCharset(found.GetString())) return -1;
    charset = found;
  } else {
    // A byte-order mark outranks a declaration: the page keeps the declared name only when
    // it names the same code page as the mark.
    UINT declaredPage = 0;
    UINT markedPage = 0;
    const BOOL same = Conv().CharsetToCodePage(declaredPage, found.GetString()) &&
                      Conv().CharsetToCodePage(markedPage, marked.GetString()) && declaredPage == markedPage;
    charset = same ? found : marked;
  }
  CString decoded;
  if (!Conv().DecodeFromCharset(bytes.data(), charset.GetString(), static_cast<UINT>(bytes.size()), decoded)) return -1;
  if (!decoded.IsEmpty() && decoded[0] == 0xFEFF) decoded = decoded.Mid(1);
  out = decoded;
  return 0;
}

int CSourceCont::LoadWithCharset(LPCWSTR path, LPCWSTR charset) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return 0;
  CString decoded;
  if (!Conv().DecodeFromCharset(bytes.data(), charset, static_cast<UINT>(bytes.size()), decoded)) return 0;
  if (!decoded.IsEmpty() && decoded[0] == 0xFEFF) decoded = decoded.Mid(1);
  text = decoded;
  return 1;
}

int CSourceCont::LoadWithCharsetChoice(LPCWSTR path, CString& charset) {
  CString decoded;
  const int read = ReadWithCharset(decoded, path, charset);
  if (read == 0) {
    text = decoded;
    return 1;
  }
  if (read != -3) return 0;
  CString chosen;
  if (!m_chooser || !m_chooser(chosen) || chosen.IsEmpty()) return 0;
  if (!LoadWithCharset(path, chosen.GetString())) return 0;
  charset = chosen;
  return 1;
}

int CSourceCont::LoadDocument(LPCWSTR path, LPCWSTR workingCopyPath, CString& charset) {
  const CString previousText = text;
  const CString previousProlog = prolog;
  CString chosen;
  if (!LoadWithCharsetChoice(path, chosen)) return 0;
  SplitProlog();
  CString declared;
  SetMetaCharset(chosen.GetString(), declared);
  CString encoding;
  if (IsXmlDocument(encoding)) StripProlog();
  // The design view loads the working copy; a failed write would show a missing or stale
  // page that the next full update copies into the source, so opening fails instead.
  if (!WriteWorkingCopy(workingCopyPath, chosen.GetString())) {
    text = previousText;
    prolog = previousProlog;
    return 0;
  }
  charset = chosen;
  return 1;
}

void CSourceCont::SplitProlog() {
  CTagAnal analyser;
  analyser.Analyze(text.GetString());
  CString before;
  analyser.GetTextBeforeHtml(before);
  prolog = before;
}

int CSourceCont::IsXmlDocument(CString& encoding) {
  CTagAnal analyser;
  analyser.AnalyzeText(prolog.GetString(), 0);
  const int xml = analyser.IsXmlOrXhtml(encoding);
  // The analyser gives the attribute's value as written, quotes included.
  encoding.Trim();
  if (encoding.GetLength() >= 2 && (encoding[0] == u'"' || encoding[0] == u'\'') &&
      encoding[encoding.GetLength() - 1] == encoding[0])
    encoding = encoding.Mid(1, encoding.GetLength() - 2);
  return xml;
}

void CSourceCont::StripProlog() { text = text.Mid(prolog.GetLength()); }

int CSourceCont::FindMetaCharset(CString& charset, int& position) {
  CHtmlStr html(text.GetString());
  position = -1;
  return html.FindMetaCharsetAndHead(charset, position) ? 1 : 0;
}

void CSourceCont::InsertAt(LPCWSTR string, int position) {
  text = text.Left(position) + string + text.Mid(position);
}

int CSourceCont::SetMetaCharset(LPCWSTR charset, CString& declared) {
  CString found;
  int position = -1;
  // Without a head the search reports no declaration but still names a META charset it saw:
  // that page keeps its own declaration too.
  if (FindMetaCharset(found, position) || !found.IsEmpty()) {
    declared = found;
    return 0;
  }
  declared = charset;
  if (position < 0) return 0;
  InsertAt(MetaDeclaration(charset).GetString(), position);
  return 1;
}

void CSourceCont::EnsureMetaCharset(LPCWSTR source, CString& result, LPCWSTR documentCharset) {
  text = source;
  SplitProlog();
  CString encoding;
  if (IsXmlDocument(encoding)) {
    CString found;
    int position = -1;
    const CString charset = encoding.IsEmpty() ? CString(documentCharset) : encoding;
    // A META naming no charset would mislead the design view; without a name none is made.
    if (!FindMetaCharset(found, position) && found.IsEmpty() && position >= 0 && !charset.IsEmpty())
      InsertAt(MetaDeclaration(charset.GetString()).GetString(), position);
    StripProlog();
  }
  result = text;
}

int CSourceCont::RemoveCharsetTag() {
  CHtmlStr html(text.GetString());
  CHtmlStr::Range range;
  if (!html.FindCharsetRange(range) || range.start < 0) return 0;
  const int open = text.Left(range.start).ReverseFind(u'<');
  const int close = text.Find(u'>', range.start + range.length);
  if (open < 0 || close < 0) return 0;
  text = text.Left(open) + text.Mid(close + 1);
  return 1;
}

int CSourceCont::DetectCharsetFromText(LPCWSTR source, CString& charset) {
  CHtmlStr html(source);
  return html.GetCharsetFromText(charset) ? 1 : 0;
}

BOOL CSourceCont::WriteWorkingCopy(LPCWSTR path, LPCWSTR charset) {
  CHtmlStr html(text.GetString());
  html.RemoveControlCharsAroundTags();
  CByteArray bytes;
  if (!Conv().EncodeToCharset(html.GetText(), charset, bytes)) return FALSE;
  const std::string name = Utf16ToUtf8(path ? std::u16string_view(path) : std::u16string_view());
  if (name.empty()) return FALSE;
  FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) return FALSE;
  const size_t size = static_cast<size_t>(bytes.GetSize());
  const bool written = size == 0 || std::fwrite(bytes.GetData(), 1, size, file) == size;
  return (std::fclose(file) == 0 && written) ? TRUE : FALSE;
}
