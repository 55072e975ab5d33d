#include "app/foundation/MyCommandLineInfo.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/base/Utf.h"

void CMyCommandLineInfo::ParseParam(const char16_t* param, BOOL flag, BOOL last) {
  if (flag) {
    if (std::u16string_view(param) == std::u16string_view(u"browse"))
      m_browse = FALSE;
    else
      ParseParamFlag(param);
  } else {
    const bool first = m_strFileName.IsEmpty();
    ParseParamNotFlag(param);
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
