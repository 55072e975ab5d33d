/*
 * Works on paths and URLs as text: input is copied into u16string values, handled there and
 * written to the caller's buffer at the end. UrlCombineW parses both texts into Url parts, picks
 * parts from each by the rules for relative references, cleans the path and joins the result with
 * Compose. Both URL calls leave through CopyOut, which keeps the size protocol. PathFileExistsW is
 * the one call here that asks the file system.
 */
#include "platform/win/ShellPath.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/base/Utf.h"

namespace {

using std::u16string;

u16string Str(LPCWSTR s) { return s ? u16string(s) : u16string(); }

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

bool IsAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The scheme of a URL ("file", "http"), or empty when the text does not begin with one.
u16string SchemeOf(const u16string& s) {
  if (s.empty() || !IsAlpha(s[0])) return {};
  for (std::size_t i = 1; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c == u':') return i > 1 ? s.substr(0, i) : u16string();  // one letter: not a scheme
    if (!(IsAlpha(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'))
      return {};
  }
  return {};
}

u16string Lower(u16string s) {
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return s;
}

// The has flags tell an absent part from an empty one: "a?" has a query of no characters and keeps
// its '?' when composed, while "a" has none.
struct Url {
  u16string scheme;  // without ':'
  bool hasAuthority = false;
  u16string authority;
  u16string path;
  bool hasQuery = false;
  u16string query;
  bool hasFragment = false;
  u16string fragment;
};

// Cuts the parts off in a fixed order: scheme, fragment, query, authority. What is left is the
// path.
Url Parse(const u16string& text) {
  Url u;
  u16string rest = text;
  u.scheme = SchemeOf(rest);
  if (!u.scheme.empty()) {
    rest = rest.substr(u.scheme.size() + 1);
    // Any run of slashes after the scheme is read leniently: a file URL always has an empty
    // authority and an absolute path; other schemes have "//" and an authority.
    std::size_t slashes = 0;
    while (slashes < rest.size() && IsSeparator(rest[slashes])) ++slashes;
    if (Lower(u.scheme) == u"file") {
      if (slashes > 0) {
        u.hasAuthority = true;
        rest = u"/" + rest.substr(slashes);
      }
    } else if (slashes >= 2) {
      rest = u"//" + rest.substr(slashes);
    }
  }
  // The fragment goes before the query because a '?' after '#' belongs to the fragment: "p#a?b"
  // has path "p", fragment "a?b" and no query.
  const auto hash = rest.find(u'#');
  if (hash != u16string::npos) {
    u.hasFragment = true;
    u.fragment = rest.substr(hash + 1);
    rest.resize(hash);
  }
  const auto question = rest.find(u'?');
  if (question != u16string::npos) {
    u.hasQuery = true;
    u.query = rest.substr(question + 1);
    rest.resize(question);
  }
  // In "//host/a" the next slash is at 6, so the authority is the 4 characters from 2 and the path
  // is "/a". With no further slash the path is empty.
  if (rest.size() >= 2 && rest[0] == u'/' && rest[1] == u'/') {
    u.hasAuthority = true;
    const auto slash = rest.find(u'/', 2);
    u.authority = rest.substr(2, slash == u16string::npos ? u16string::npos : slash - 2);
    rest = slash == u16string::npos ? u16string() : rest.substr(slash);
  }
  u.path = rest;
  return u;
}

// RFC 3986 section 5.2.4.
u16string RemoveDotSegments(u16string in) {
  // Whole segments move from the front of in to the end of out. "/a/b/../c" builds "/a/b", falls
  // back to "/a" at the "..", and ends as "/a/c".
  u16string out;
  while (!in.empty()) {
    if (in.rfind(u"../", 0) == 0) {
      in.erase(0, 3);
    } else if (in.rfind(u"./", 0) == 0) {
      in.erase(0, 2);
    } else if (in.rfind(u"/./", 0) == 0) {
      // Two characters go, not three: the second slash must stay to begin the next segment.
      in.erase(0, 2);
    } else if (in == u"/.") {
      in = u"/";
    } else if (in.rfind(u"/../", 0) == 0 || in == u"/..") {
      in = in.size() == 3 ? u16string(u"/") : in.substr(3);
      // Drops the last segment together with its slash. When out is already empty it stays empty,
      // so ".." cannot climb above the root.
      const auto last = out.rfind(u'/');
      out.resize(last == u16string::npos ? 0 : last);
    } else if (in == u"." || in == u"..") {
      in.clear();
    } else {
      // A segment carries its leading slash, so the search starts after it. Starting at 0 would
      // find that same slash, move nothing and loop forever.
      const auto next = in.find(u'/', in[0] == u'/' ? 1 : 0);
      out += in.substr(0, next);
      in = next == u16string::npos ? u16string() : in.substr(next);
    }
  }
  return out;
}

// Puts back the delimiters Parse removed, going by the flags and not by whether the text is empty.
u16string Compose(const Url& u) {
  u16string s;
  if (!u.scheme.empty()) s += u.scheme + u":";
  if (u.hasAuthority) s += u"//" + u.authority;
  s += u.path;
  if (u.hasQuery) s += u"?" + u.query;
  if (u.hasFragment) s += u"#" + u.fragment;
  return s;
}

// *pcch goes in as capacity and comes out as a length. "abc" needs 4: with 3 given, the buffer is
// untouched and *pcch becomes 4; on success it becomes 3, the terminator not counted.
HRESULT CopyOut(const u16string& result, LPWSTR out, DWORD* pcch) {
  if (!out || !pcch) return E_INVALIDARG;
  if (result.size() + 1 > *pcch) {
    *pcch = static_cast<DWORD>(result.size() + 1);
    return E_POINTER;
  }
  result.copy(out, result.size());
  out[result.size()] = 0;
  *pcch = static_cast<DWORD>(result.size());
  return S_OK;
}

// The components of an absolute path; empty components (doubled separators) are dropped.
bool SplitAbsolute(const u16string& path, std::vector<u16string>& parts) {
  // "/a//b/" gives "a" and "b"; "/" succeeds with no parts. Dot segments are kept as ordinary
  // names.
  if (path.empty() || !IsSeparator(path[0])) return false;
  u16string part;
  for (char16_t c : path.substr(1)) {
    if (IsSeparator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return true;
}

}  // namespace

HRESULT UrlCombineW(LPCWSTR pszBase, LPCWSTR pszRelative, LPWSTR pszCombined,
                    DWORD* pcchCombined, DWORD dwFlags) {
  if (!pszBase || !pszRelative) return E_INVALIDARG;
  const u16string relText = Str(pszRelative);
  const Url base = Parse(Str(pszBase));
  const Url rel = Parse(relText);
  Url t;
  if (!rel.scheme.empty()) {
    // A reference with its own scheme is complete, so nothing is taken from the base.
    t = rel;
    t.path = RemoveDotSegments(rel.path);
  } else {
    t.scheme = base.scheme;
    if (rel.hasAuthority) {
      t.hasAuthority = true;
      t.authority = rel.authority;
      t.path = RemoveDotSegments(rel.path);
      t.hasQuery = rel.hasQuery;
      t.query = rel.query;
    } else {
      t.hasAuthority = base.hasAuthority;
      t.authority = base.authority;
      // An empty path refers to the base document: "?x" keeps the base path and replaces the
      // query, "#f" keeps both. The base's fragment is not carried over in either case.
      if (rel.path.empty()) {
        t.path = base.path;
        t.hasQuery = rel.hasQuery || base.hasQuery;
        t.query = rel.hasQuery ? rel.query : base.query;
      } else {
        if (rel.path[0] == u'/') {
          t.path = RemoveDotSegments(rel.path);
        } else {
          u16string merged;
          if (base.hasAuthority && base.path.empty()) {
            merged = u"/" + rel.path;
          } else {
            // The base's last name is replaced: "/docs/x.htm" with "../i.png" merges to
            // "/docs/../i.png", which is cleaned to "/i.png".
            const auto slash = base.path.rfind(u'/');
            merged = (slash == u16string::npos ? u16string() : base.path.substr(0, slash + 1)) +
                     rel.path;
          }
          t.path = RemoveDotSegments(merged);
        }
        t.hasQuery = rel.hasQuery;
        t.query = rel.query;
      }
    }
    t.hasFragment = rel.hasFragment;
    t.fragment = rel.fragment;
  }
  return CopyOut(Compose(t), pszCombined, pcchCombined);
}

HRESULT UrlCreateFromPathW(LPCWSTR pszPath, LPWSTR pszUrl, DWORD* pcchUrl, DWORD dwFlags) {
  if (!pszPath) return E_INVALIDARG;
  const u16string path = Str(pszPath);
  if (!SchemeOf(path).empty() || path.empty() || !IsSeparator(path[0])) {
    const HRESULT hr = CopyOut(path, pszUrl, pcchUrl);
    // S_FALSE replaces success only, so a buffer that is too small is still reported with the size
    // needed.
    return hr == S_OK ? S_FALSE : hr;
  }
  u16string url = u"file://";
  for (char16_t c : path) {
    switch (c) {
      case u'\\': url += u'/'; break;
      case u' ': url += u"%20"; break;
      case u'%': url += u"%25"; break;
      case u'#': url += u"%23"; break;
      default: url += c;
    }
  }
  return CopyOut(url, pszUrl, pcchUrl);
}

BOOL PathRelativePathToW(LPWSTR pszPath, LPCWSTR pszFrom, DWORD dwAttrFrom, LPCWSTR pszTo,
                         DWORD dwAttrTo) {
  if (!pszPath || !pszFrom || !pszTo) return FALSE;
  // Emptied before the paths are examined, so the later FALSE answers leave an empty string
  // behind.
  pszPath[0] = 0;
  std::vector<u16string> from, to;
  if (!SplitAbsolute(Str(pszFrom), from) || !SplitAbsolute(Str(pszTo), to)) return FALSE;
  if (!(dwAttrFrom & FILE_ATTRIBUTE_DIRECTORY) && !from.empty()) from.pop_back();
  // Names are compared exactly, case included, and as whole components: "/ab" and "/abc" share
  // nothing.
  std::size_t common = 0;
  while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
  u16string result;
  // From folder "/a/b" to "/a/c/d" one part is shared: one ".." for "b", then "/c" and "/d",
  // giving "../c/d". When the whole start folder is shared the result begins with ".", as in
  // "./b".
  if (common == from.size()) {
    result = u".";
  } else {
    for (std::size_t i = common; i < from.size(); ++i) result += i == common ? u".." : u"/..";
  }
  for (std::size_t i = common; i < to.size(); ++i) result += u"/" + to[i];
  if (result.size() + 1 > MAX_PATH) return FALSE;
  // copy writes no terminator, so it is added by hand; the size check above counted it.
  result.copy(pszPath, result.size());
  pszPath[result.size()] = 0;
  return TRUE;
}

BOOL PathFileExistsW(LPCWSTR pszPath) {
  if (!pszPath || !*pszPath) return FALSE;
  struct stat info;
  // stat follows symbolic links, so a link whose target is gone counts as missing.
  return stat(Utf16ToUtf8(pszPath).c_str(), &info) == 0 ? TRUE : FALSE;
}
