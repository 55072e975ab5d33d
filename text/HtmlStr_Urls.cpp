// URLs and paths. Paths are Linux paths: '/' separates folders and is what these operations
// write; where a path is cut at its folder separator a backslash is accepted as well.
#include <string>

#include "platform/win/ShellPath.h"
#include "text/IDesignDocumentSource.h"
#include "text/HtmlStr.h"
#include "platform/base/CharClass.h"
#include "text/HtmlStr_Match.h"

namespace {

bool IsSeparator(WCHAR c) { return c == u'/' || c == u'\\'; }

int LastSeparator(const CString& s) {
  const std::u16string& t = s.str();
  const auto i = t.find_last_of(u"/\\");
  return i == std::u16string::npos ? -1 : static_cast<int>(i);
}

bool StartsNoCase(const CString& s, LPCWSTR prefix) {
  return CHtmlStr(s.GetString()).StartsWithAt(0, prefix) != FALSE;
}

bool IsHex(WCHAR c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Length of the UTF-8 sequence that the lead byte begins, 0 for a byte that cannot lead.
int Utf8Length(unsigned b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// Decodes bytes as UTF-8; a byte that does not belong to a valid sequence stands for the
// Latin-1 character of the same value.
std::u16string DecodeBytes(const std::u16string& bytes) {
  std::u16string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned b = bytes[i];
    const int n = Utf8Length(b);
    char32_t cp = n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : n == 4 ? (b & 0x07) : b;
    bool valid = n > 0 && i + n <= bytes.size();
    for (int k = 1; valid && k < n; ++k) {
      const unsigned c = bytes[i + k];
      if ((c & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not valid UTF-8.
    if (valid && ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
                  (cp >= 0xD800 && cp <= 0xDFFF)))
      valid = false;
    if (!valid) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += static_cast<std::size_t>(n);
  }
  return out;
}

// Runs the conversion on a copy of the value with its double quotes stripped, and gives the
// result the value's own first and last characters back when stripping changed it.
template <typename Convert>
void ConvertKeepingQuotes(LPCWSTR value, CString& out, Convert convert) {
  if (!value || !*value) return;
  const CString original(value);
  CString stripped(value);
  CHtmlStr::StripDoubleQuotes(stripped);
  if (stripped.GetLength() == original.GetLength()) {
    convert(original, out);
    return;
  }
  CString converted = out;
  convert(stripped, converted);
  out = CString(original.GetAt(0)) + converted + original.GetAt(original.GetLength() - 1);
}

}  // namespace

// ---- Pieces of a path or URL ----------------------------------------------------------------

CString CHtmlStr::GetFileNamePart() const {
  const int i = LastSeparator(m_text);
  return i < 0 ? m_text : m_text.Mid(i + 1);
}

CString CHtmlStr::GetLastUrlSegment() const {
  const int i = m_text.ReverseFind(u'/');
  return i < 0 ? m_text : m_text.Mid(i + 1);
}

CString CHtmlStr::GetExtension() const {
  const int i = m_text.ReverseFind(u'.');
  return i < 0 ? CString() : m_text.Mid(i + 1);
}

CString CHtmlStr::GetFileTitle() const {
  const CString name = GetFileNamePart();
  const int dot = name.ReverseFind(u'.');
  return dot < 0 ? CString() : name.Left(dot);
}

BOOL CHtmlStr::CutAtLastBackslash() {
  const int i = LastSeparator(m_text);
  if (i < 0) return FALSE;
  m_text.Truncate(i);
  return TRUE;
}

BOOL CHtmlStr::CutAtLastSlash() {
  const int i = m_text.ReverseFind(u'/');
  if (i < 0) return FALSE;
  m_text.Truncate(i);
  return TRUE;
}

void CHtmlStr::ToExistingFolder() {
  while (!PathFileExistsW(m_text.GetString())) {
    if (!CutAtLastBackslash()) {
      m_text = u"/";  // the root always exists
      return;
    }
  }
  m_text.Trim();
  if (GetLength() > 1 && IsSeparator(At(GetLength() - 1))) m_text.Truncate(GetLength() - 1);
}

BOOL CHtmlStr::IsHttpUrl() const { return StartsWithAt(0, u"http://"); }

BOOL CHtmlStr::IsFileUrl() const { return StartsWithAt(0, u"file://"); }

BOOL CHtmlStr::IsNeitherHttpNorFileUrl() const { return !IsHttpUrl() && !IsFileUrl(); }

// ---- Conversions -------------------------------------------------------------------------------

void CHtmlStr::ToFileUrlSlashes() {
  m_text.Replace(u"://", u":///");
  m_text.Replace(u'\\', u'/');
}

void CHtmlStr::BackslashesToSlashes() { m_text.Replace(u'\\', u'/'); }

void CHtmlStr::SlashesToBackslashes() { m_text.Replace(u'/', u'\\'); }

void CHtmlStr::RemoveFileScheme() {
  // A file URL's path keeps the '/' that makes it absolute: "file:///home/a" is "/home/a".
  if (m_text.Find(u"file:///", 0) >= 0)
    m_text.Replace(u"file:///", u"/");
  else
    m_text.Replace(u"file://", u"");
}

void CHtmlStr::RemoveFileSchemes() { ReplaceAllNoCase(u"file://", u""); }

void CHtmlStr::RemoveLeadingDotSlash() {
  if (m_text.str().rfind(u"./", 0) == 0) m_text.Delete(0, 2);
}

void CHtmlStr::RemoveSchemeAndLeadingSlash() {
  const int i = m_text.Find(u"://", 0);
  if (i > 0) m_text.Delete(0, i + 3);
  if (GetLength() > 0 && At(0) == u'/') m_text.Delete(0, 1);
}

void CHtmlStr::FileUrlToPath() {
  // A URL's scheme goes and its path stays absolute with one leading '/'; a plain path only
  // has its separators turned into '/'. Escapes are decoded last.
  const int i = m_text.Find(u"://", 0);
  if (i > 0) {
    // A URL's fragment names a place in the page, not a part of the file's name ("%23" is a
    // '#' of the name).
    const int fragment = m_text.Find(u'#', i + 3);
    if (fragment >= 0) m_text.Truncate(fragment);
    m_text.Delete(0, i + 3);
    int slashes = 0;
    while (slashes < GetLength() && IsSeparator(At(slashes))) ++slashes;
    m_text = u"/" + m_text.Mid(slashes);
  }
  BackslashesToSlashes();
  PercentDecode();
}

void CHtmlStr::PathToFileUrl() {
  char16_t buffer[INTERNET_MAX_URL_LENGTH] = {};
  DWORD size = INTERNET_MAX_URL_LENGTH;
  UrlCreateFromPathW(m_text.GetString(), buffer, &size, 0);
  m_text = buffer;
}

int CHtmlStr::HexDigitValue(WCHAR ch) {
  if (ch >= u'0' && ch <= u'9') return ch - u'0';
  if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
  if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
  return 0;
}

void CHtmlStr::PercentDecode() {
  // Runs of %XX escapes are the bytes of UTF-8 text; a '%' without two hexadecimal digits
  // after it is an ordinary character.
  const std::u16string& s = m_text.str();
  const int n = GetLength();
  std::u16string out;
  for (int i = 0; i < n;) {
    if (s[i] != u'%' || i + 2 >= n || !IsHex(s[i + 1]) || !IsHex(s[i + 2])) {
      out += s[i++];
      continue;
    }
    std::u16string bytes;
    while (i + 2 < n && s[i] == u'%' && IsHex(s[i + 1]) && IsHex(s[i + 2])) {
      bytes += static_cast<char16_t>(HexDigitValue(s[i + 1]) * 16 + HexDigitValue(s[i + 2]));
      i += 3;
    }
    out += DecodeBytes(bytes);
  }
  m_text = std::move(out);
}

void CHtmlStr::PercentDecodeByScan() {
  for (int i = m_text.Find(u'%', 0); i >= 0; i = m_text.Find(u'%', i + 1)) {
    if (i + 2 >= GetLength() || !IsHex(At(i + 1)) || !IsHex(At(i + 2))) continue;
    const WCHAR ch = static_cast<WCHAR>(HexDigitValue(At(i + 1)) * 16 + HexDigitValue(At(i + 2)));
    m_text.str().replace(static_cast<std::size_t>(i), 3, 1, ch);
  }
}

void CHtmlStr::PercentEncodeSeparators() {
  m_text.Replace(u"%", u"%25");
  m_text.Replace(u"/", u"%2F");
  m_text.Replace(u" ", u"%20");
  m_text.Replace(u"\u00A0", u"%20");
}

// ---- Combining and relativising ----------------------------------------------------------------

void CHtmlStr::CombineUrl(LPCWSTR base, LPCWSTR relative, CString& out) const {
  CHtmlStr rel(relative);
  rel.PercentDecode();
  CHtmlStr baseUrl(base);
  baseUrl.ToFileUrlSlashes();
  char16_t buffer[INTERNET_MAX_URL_LENGTH] = {};
  DWORD size = INTERNET_MAX_URL_LENGTH;
  UrlCombineW(baseUrl.GetText().GetString(), rel.GetText().GetString(), buffer, &size, 0);
  out = buffer;
}

void CHtmlStr::CombineWithDocumentUrl(LPCWSTR relative, CString& out) const {
  IDesignDocumentSource* source = g_designDocumentSource.Get();
  CString url;
  if (!source || !source->GetDesignDocumentUrl(url)) return;
  CombineUrl(url.GetString(), relative, out);
}

BOOL CHtmlStr::GetRelativePath(LPCWSTR from, LPCWSTR to, CString& out) const {
  CHtmlStr f(from), t(to);
  f.RemoveFileScheme();
  f.SlashesToBackslashes();
  t.RemoveFileScheme();
  t.SlashesToBackslashes();
  char16_t buffer[MAX_PATH] = {};
  const BOOL ok = PathRelativePathToW(buffer, f.GetText().GetString(), FILE_ATTRIBUTE_DIRECTORY,
                                      t.GetText().GetString(), FILE_ATTRIBUTE_NORMAL);
  CHtmlStr result(ok ? buffer : u"");
  result.BackslashesToSlashes();
  result.RemoveLeadingDotSlash();
  out = result.GetText();
  return ok;
}

BOOL CHtmlStr::MakeRelativeFileReference(LPCWSTR base, LPCWSTR target, CString& out) const {
  BOOL pathFound = TRUE;
  return MakeRelativeFileReference(base, target, out, pathFound);
}

BOOL CHtmlStr::MakeRelativeFileReference(LPCWSTR base, LPCWSTR target, CString& out,
                                         BOOL& pathFound) const {
  pathFound = TRUE;
  if (!target || !StartsNoCase(target, u"file")) return FALSE;
  CHtmlStr folder(base);
  folder.ToFileUrlSlashes();
  const CHtmlStr baseUrl(folder);
  folder.CutAtLastSlash();
  CHtmlStr t(target);
  t.PercentDecode();
  pathFound = GetRelativePath(folder.GetText().GetString(), t.GetText().GetString(), out);
  if (IDesignDocumentSource* source = g_designDocumentSource.Get()) {
    const CString tmp = source->GetWorkingCopyTmpName();
    if (!tmp.IsEmpty()) out.Replace(tmp.GetString(), u"");
  }
  // A reference into the base document itself becomes a bare fragment.
  const int hash = out.Find(u'#', 0);
  if (hash >= 0 && out.Find(u'/', 0) < 0) {
    const CString name = baseUrl.GetLastUrlSegment();
    if (!name.IsEmpty() && out.str().rfind(name.str(), 0) == 0) out = out.Mid(hash);
  }
  return TRUE;
}

BOOL CHtmlStr::MakeRelativeReference(LPCWSTR base, LPCWSTR target, CString& out) const {
  BOOL pathFound = TRUE;
  return MakeRelativeReference(base, target, out, pathFound);
}

BOOL CHtmlStr::MakeRelativeReference(LPCWSTR base, LPCWSTR target, CString& out,
                                     BOOL& pathFound) const {
  pathFound = TRUE;
  const CString t(target);
  if (t.GetLength() < 2) {
    out = t;
    return FALSE;
  }
  // A local path: an absolute Linux path, or a path after a drive letter.
  if (t.GetAt(0) == u'/' || t.GetAt(1) == u':') {
    if (CHtmlStr(t.GetString()).FindFrom(0, u"file://") >= 0)
      return MakeRelativeFileReference(base, t.GetString(), out, pathFound);
    return MakeRelativeFileReference(base, (u"file://" + t).GetString(), out, pathFound);
  }
  if (StartsNoCase(t, u"http:")) {
    out = t;
    return FALSE;
  }
  if (StartsNoCase(t, u"file:"))
    return MakeRelativeFileReference(base, t.GetString(), out, pathFound);
  out = t;
  return FALSE;
}

// ---- References relative to the design document -------------------------------------------------

BOOL CHtmlStr::IsLocalFileReference(LPCWSTR value) {
  CString v(value);
  if (v.GetLength() > 0 && v.GetAt(0) == u'"') v.Delete(0, 1);
  if (v.GetLength() > 0 && v.GetAt(v.GetLength() - 1) == u'"') v.Truncate(v.GetLength() - 1);
  if (CHtmlStr(v.GetString()).FindFrom(0, u"file://") >= 0) return TRUE;
  const std::u16string& s = v.str();
  return (s.size() >= 3 && s[0] < 0x80 && CharIsAlpha(s[0]) && s[1] == u':' && s[2] == u'\\')
             ? TRUE
             : FALSE;
}

void CHtmlStr::StripDoubleQuotes(CString& text) {
  if (text.IsEmpty()) return;
  if (text.GetAt(0) == u'"') text.Delete(0, 1);
  if (!text.IsEmpty() && text.GetAt(text.GetLength() - 1) == u'"') text.Truncate(text.GetLength() - 1);
}

void CHtmlStr::MakeRelativeToDocument(CString& out) const {
  IDesignDocumentSource* source = g_designDocumentSource.Get();
  CString url;
  if (!source || !source->GetDesignDocumentUrl(url)) return;
  // A file that no relative path reaches (another drive) keeps the out as it was rather
  // than losing the reference to an empty text.
  CString relative;
  BOOL pathFound = TRUE;
  MakeRelativeReference(url.GetString(), m_text.GetString(), relative, pathFound);
  if (pathFound) out = relative;
}

void CHtmlStr::MakeRelativeReferenceKeepQuotes(LPCWSTR value, CString& out) const {
  ConvertKeepingQuotes(value, out, [](const CString& v, CString& result) {
    CHtmlStr(v.GetString()).MakeRelativeToDocument(result);
  });
}

void CHtmlStr::MakeAbsoluteReference(LPCWSTR value, CString& out) const {
  ConvertKeepingQuotes(value, out, [this](const CString& v, CString& result) {
    CombineWithDocumentUrl(v.GetString(), result);
  });
}

int CHtmlStr::MakeRelativeToDocumentFile(LPCWSTR path, CString& out) const {
  IDesignDocumentSource* source = g_designDocumentSource.Get();
  CString url;
  if (!source || !source->GetDesignDocumentUrl(url)) return 0;
  MakeRelativeFileReference(url.GetString(), (u"file://" + CString(path)).GetString(), out);
  return out.GetLength();
}

void CHtmlStr::MakeQuotedRelativeReference(LPCWSTR path, CString& out) const {
  CString p(path);
  StripDoubleQuotes(p);
  MakeRelativeToDocumentFile(p.GetString(), out);
  out = u"\"" + out + u"\"";
}
