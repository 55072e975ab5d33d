#include "foundation/MyCommandLineInfo.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/base/Utf.h"
#include "text/HtmlStr.h"

namespace {

bool ArgStartsNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The local path a file: URL names ("file:///dir/a%20b.htm", "file://localhost/dir/x.htm",
// "file:/dir/x.htm"); its %XX escapes are decoded, as a URL's are, and its fragment ("#top")
// names a place in the page, not a part of the name. Empty for a URL of another host, which
// names no file of this machine.
CString PathOfFileUrl(std::u16string_view url) {
  const size_t fragment = url.find(u'#');  // after "file:", which the caller found
  std::u16string_view rest = url.substr(5, fragment == std::u16string_view::npos ? fragment : fragment - 5);
  if (rest.substr(0, 2) == std::u16string_view(u"//")) {
    rest.remove_prefix(2);
    const size_t slash = rest.find(u'/');
    const std::u16string_view host = rest.substr(0, slash);
    if (!host.empty() && !(host.size() == 9 && ArgStartsNoCase(host, u"localhost"))) return CString();
    rest = slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash);
  }
  const std::u16string encoded(rest);
  CHtmlStr path(encoded.c_str());
  path.PercentDecode();
  return path.GetText();
}

}  // namespace

void CMyCommandLineInfo::ParseParam(const char16_t* param, BOOL flag, BOOL last) {
  if (flag) {
    if (std::u16string_view(param) == std::u16string_view(u"browse"))
      m_browse = FALSE;
    else
      ParseParamFlag(param);
  } else {
    const bool first = m_strFileName.IsEmpty();
    // A path is the file's own name: "x%41.htm" is a file of that name, never xA.htm. Only a
    // file: URL is decoded, as URLs are.
    const std::u16string_view given(param);
    if (first && ArgStartsNoCase(given, u"file:")) {
      const CString path = PathOfFileUrl(given);
      ParseParamNotFlag(path.IsEmpty() ? param : path.GetString());
    } else {
      ParseParamNotFlag(param);
    }
    // A page named relative to the directory the editor was started in: the design view loads
    // pages by address, which must be absolute.
    if (first && !m_strFileName.IsEmpty()) {
      const std::filesystem::path path(Utf16ToUtf8(m_strFileName.GetString()));
      std::error_code error;
      const std::filesystem::path absolute = std::filesystem::absolute(path, error);
      if (path.is_relative() && !error) m_strFileName = Utf8ToUtf16(absolute.lexically_normal().string()).c_str();
    }
  }
  ParseLast(last);
}
