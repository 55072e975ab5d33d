/*
 * Clears m_browse on the exact, case-sensitive flag "browse" and leaves other parameters to the
 * standard parsing.
 */
#include "app/MyCommandLineInfo.h"

#include <string_view>

void CMyCommandLineInfo::ParseParam(const char16_t* param, BOOL flag, BOOL last) {
  if (flag) {
    if (std::u16string_view(param) == std::u16string_view(u"browse"))
      m_browse = FALSE;
    else
      ParseParamFlag(param);
  } else {
    ParseParamNotFlag(param);
  }
  // Runs after the browse flag too, which may itself be the last parameter.
  ParseLast(last);
}
