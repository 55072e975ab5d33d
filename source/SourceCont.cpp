#include "source/SourceCont.h"

#include <errno.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "foundation/CharsetChoice.h"
#include "foundation/HtmlFile.h"
#include "platform/base/Utf.h"
#include "platform/mlang/CharsetDecision.h"
#include "text/HtmlStr.h"
#include "text/MLangConv.h"
#include "text/TagAnal.h"

namespace {

// Unmarked bytes are searched for their declarations in this charset.
constexpr char16_t kProbeCharset[] = u"Shift_JIS";

// The charset of an empty file, which declares none: the one the design view shows it in.
constexpr char16_t kEmptyPageCharset[] = u"utf-8";

// The META a page without a charset declaration receives just after its head start tag. The
// service's names of the two 16-bit charsets are its own; a page names either "utf-16" (its
// byte-order, or its zero bytes, tell which).
CString MetaDeclaration(LPCWSTR charset) {
  const CString name(charset);
  const bool sixteenBit = name.CompareNoCase(u"unicode") == 0 || name.CompareNoCase(u"unicodeFFFE") == 0;
  return CString(u"<META http-equiv=Content-Type content='text/html; charset=") + (sixteenBit ? CString(u"utf-16") : name) +
         u"'>";
}

// Whether the bytes may hold a declaration: every form names its charset after the word
// "charset" or "encoding", in ASCII letters of either case, and each ASCII letter of the text
// searched is a byte of the page read alone (a pair of bytes reads as no ASCII letter, nor does
// a byte that does not decode), so a word of the text is a word of the bytes. A page that holds
// neither word declares nothing, and is not decoded to find that out: ten megabytes take a
// second.
bool MayDeclareCharset(std::string_view bytes) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  const auto holds = [&](std::string_view word) {
    return std::search(bytes.begin(), bytes.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == b; }) != bytes.end();
  };
  return holds("charset") || holds("encoding");
}

// The charset the page's own text declares: a META (the Content-Type form first, else the
// charset attribute), else an XML declaration's encoding, else any charset= the text holds.
CString DeclaredInText(const CString& text) {
  CTagAnal analyser;
  CString found;
  if (analyser.GetDocumentCharset(text.GetString(), found) && !found.IsEmpty()) return found;
  if (CSourceCont::DetectCharsetFromText(text.GetString(), found) && !found.IsEmpty()) return found;
  return CString();
}

}  // namespace

CSourceCont::CSourceCont() = default;

CSourceCont::~CSourceCont() = default;

bool CSourceCont::IsProbeCharset(const CString& charset) {
  UINT probe = 0;
  UINT named = 0;
  return Conv().CharsetToCodePage(probe, kProbeCharset) && Conv().CharsetToCodePage(named, charset.GetString()) &&
         probe == named;
}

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

CString CSourceCont::UndecodableText(const CString& charset) {
  return CString(u"文字セット ") + charset + u" として読めない文字を含みます。開いて保存すると、その文字が失われます。";
}

bool CSourceCont::IsSameCodePage(const CString& one, const CString& other) {
  UINT first = 0;
  UINT second = 0;
  return Conv().CharsetToCodePage(first, one.GetString()) && Conv().CharsetToCodePage(second, other.GetString()) &&
         first == second;
}

int CSourceCont::Decide(CString& out, LPCWSTR path, CString& charset, BOOL ask) {
  m_refusal.Empty();
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return -2;
  return DecideOnBytes(out, bytes, path, charset, ask, nullptr);
}

int CSourceCont::DecideOnBytes(CString& out, std::string_view bytes, LPCWSTR path, CString& charset, BOOL ask,
                               DecodedBytes* known) {
  m_refusal.Empty();
  m_marked = false;
  // An empty file has nothing to decide from and nothing a charset could lose: it takes the
  // charset a page without a declaration is shown in, without asking, as at start-up.
  if (bytes.empty()) {
    charset = kEmptyPageCharset;
    out.Empty();
    return 0;
  }
  mlang::CharsetRules rules;
  rules.name = path;
  // Unmarked bytes are searched for their declarations as Shift_JIS, which keeps the ASCII
  // of any declaration readable whatever the page's charset turns out to be.
  std::optional<CString> probe;
  bool probeDecoded = false;
  rules.sources.push_back({mlang::CharsetOrigin::Declaration, [this, &probe, &probeDecoded](std::string_view page) {
                             if (!MayDeclareCharset(page)) return std::string();
                             if (!probe) {
                               probe.emplace();
                               probeDecoded = Conv().DecodeFromCharset(page.data(), kProbeCharset,
                                                                       static_cast<UINT>(page.size()), *probe) != FALSE;
                               if (!probeDecoded) probe->Empty();
                             }
                             return DeclaredInText(*probe).ToUtf8();
                           }});
  rules.known = [this](const std::string& name) { return Conv().IsKnownCharset(CString::FromUtf8(name)) != FALSE; };
  // The page being edited is never guessed past: a name it declares that no converter reads
  // stops the opening rather than showing the page in a charset it does not claim.
  rules.unknownRefuses = true;
  const CharsetChooser choose = ask ? g_charsetChooser.Get() : nullptr;
  if (choose)
    rules.choose = [this, choose](std::string& name) {
      CString chosen;
      UINT codePage = 0;
      if (!choose(m_chooserOwner, chosen, codePage)) return false;
      name = chosen.ToUtf8();
      return true;
    };
  const mlang::CharsetDecision decision = mlang::DecideCharset(bytes, rules);
  if (decision.charset.empty()) {
    m_refusal = CString(decision.refusal);
    if (decision.origin == mlang::CharsetOrigin::Declaration) return -1;
    return decision.origin == mlang::CharsetOrigin::Chooser ? -4 : -3;
  }
  CString decided = CString::FromUtf8(decision.charset);
  CString decoded;
  // The caller's text of these bytes, decoded already in the charset decided, after the
  // byte-order mark: what the decoding below would give.
  const auto takeKnown = [&](const CString& name) {
    if (!known || !IsSameCodePage(known->charset, name)) return false;
    decoded = std::move(known->text);
    return true;
  };
  bool knownTaken = false;
  if (decision.origin == mlang::CharsetOrigin::Mark) {
    // A byte-order mark outranks a declaration: the page keeps the declared name only when
    // it names the same code page as the mark.
    decided = CString(mlang::ServiceCharsetName(decision.charset));
    knownTaken = takeKnown(decided);
    if (!knownTaken &&
        !Conv().DecodeFromCharset(bytes.data(), decided.GetString(), static_cast<UINT>(bytes.size()), decoded))
      return -2;
    const CString found = DeclaredInText(decoded);
    UINT declaredPage = 0;
    UINT markedPage = 0;
    if (!found.IsEmpty() && Conv().CharsetToCodePage(declaredPage, found.GetString()) &&
        Conv().CharsetToCodePage(markedPage, decided.GetString()) && declaredPage == markedPage)
      decided = found;
  } else if (probeDecoded && IsProbeCharset(decided)) {
    // A page in the charset it was searched in is already decoded.
    decoded = std::move(*probe);
  } else if (!(knownTaken = takeKnown(decided)) &&
             !Conv().DecodeFromCharset(bytes.data(), decided.GetString(), static_cast<UINT>(bytes.size()), decoded)) {
    m_refusal = CString(u"ファイル：") + path + u"を文字セット「" + decided + u"」で読めませんでした。";
    return -1;
  }
  // A charset the user chose may not have every byte of the page: shown with "(?)" in their
  // place, a save would write that over the file, so the page is refused instead.
  if (decision.origin == mlang::CharsetOrigin::Chooser) {
    CString strict;
    if (!Conv().DecodePlainCharset(bytes.data(), decided.GetString(), static_cast<UINT>(bytes.size()), strict)) {
      m_refusal = UndecodableText(decided);
      return -5;
    }
  }
  if (!knownTaken && !decoded.IsEmpty() && decoded[0] == 0xFEFF) decoded = decoded.Mid(1);
  m_marked = decision.origin == mlang::CharsetOrigin::Mark;
  charset = decided;
  out = std::move(decoded);
  return 0;
}

int CSourceCont::ReadWithCharset(CString& out, LPCWSTR path, CString& charset) {
  return Decide(out, path, charset, FALSE);
}

int CSourceCont::ReadBytesWithCharset(CString& out, std::string_view bytes, LPCWSTR path, CString& charset,
                                      DecodedBytes* known) {
  return DecideOnBytes(out, bytes, path, charset, FALSE, known);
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
  if (Decide(decoded, path, charset, TRUE) != 0) return 0;
  text = decoded;
  return 1;
}

int CSourceCont::LoadDocument(LPCWSTR path, LPCWSTR workingCopyPath, CString& charset) {
  const CString previousText = text;
  const CString previousProlog = prolog;
  const CString previousFileText = fileText;
  CString chosen;
  if (!LoadWithCharsetChoice(path, chosen)) return 0;
  fileText = text;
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
    fileText = previousFileText;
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
  // Prepared as the full update prepares the copy it writes: the line breaks inside PRE,
  // TEXTAREA, SCRIPT and STYLE are the page's own (shown, or ending a line comment), so the
  // design view must see them, or its first update writes the page back without them.
  CHtmlStr html(text.GetString());
  html.RemoveControlCharsAroundTagsKeepingPreformatted();
  // A page read by its byte-order mark keeps it: the mark, not the page's declaration, tells
  // the design view the charset, as it told the opening (a UTF-8 page with a mark may declare
  // another charset, a 16-bit page is known by its mark alone).
  const CString copy = m_marked ? CString(u"\uFEFF") + html.GetText() : html.GetText();
  if (CHtmlFile().WriteOwnTextFile(path, copy, Conv(), charset)) return TRUE;
  if (CHtmlFile::GetLastFileError() == ELOOP)
    m_refusal = CString(u"作業ファイル「") + path +
                u"」がシンボリックリンクになっています。リンク先を上書きしないよう、書き込みませんでした。";
  return FALSE;
}
