/*
 * Keeps the program's arguments and turns them into a shell command with its file and printer
 * names. AfxSetCommandLineArgs must run before AfxParseCommandLine, which strips the leading '-'
 * from flags and offers each argument in order to the virtual ParseParam. With no arguments
 * ParseParam is not called and the CCommandLineInfo keeps its defaults.
 */
#include "platform/mfc/CommandLineInfo.h"

#include <utility>

namespace {

// Main thread only (see the header).
std::vector<std::u16string>& Args() {
  static std::vector<std::u16string> args;
  return args;
}

bool EqualsNoCase(const char16_t* a, const char16_t* b) {
  for (; *a && *b; ++a, ++b) {
    char16_t x = *a, y = *b;
    // Only ASCII letters are folded; other characters must match exactly.
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  // The loop stops at the shorter string's end, so "p" against "pt" compares the terminator with
  // 't' and fails.
  return *a == *b;
}

}  // namespace

CCommandLineInfo::CCommandLineInfo() = default;
CCommandLineInfo::~CCommandLineInfo() = default;

void CCommandLineInfo::ParseParam(const char16_t* param, BOOL flag, BOOL last) {
  if (flag)
    ParseParamFlag(param);
  else
    ParseParamNotFlag(param);
  // This comes after the argument is stored, so that a file name given last is already seen.
  ParseLast(last);
}

void CCommandLineInfo::ParseParamFlag(const char16_t* param) {
  if (EqualsNoCase(param, u"pt")) {
    m_nShellCommand = FilePrintTo;
  } else if (EqualsNoCase(param, u"p")) {
    m_nShellCommand = FilePrint;
  } else if (EqualsNoCase(param, u"register") || EqualsNoCase(param, u"regserver")) {
    m_nShellCommand = AppRegister;
  } else if (EqualsNoCase(param, u"unregister") || EqualsNoCase(param, u"unregserver")) {
    m_nShellCommand = AppUnregister;
  } else if (EqualsNoCase(param, u"dde")) {
    m_nShellCommand = FileDDE;
  } else if (EqualsNoCase(param, u"embedding")) {
    m_bShowSplash = FALSE;
    m_bRunEmbedded = TRUE;
  } else if (EqualsNoCase(param, u"automation")) {
    m_bShowSplash = FALSE;
    m_bRunAutomated = TRUE;
  }
}

// Plain arguments fill the slots by order: -pt a.txt lp drv port1 sets file, printer, driver and
// port. Without an earlier -pt, those after the file name are dropped.
void CCommandLineInfo::ParseParamNotFlag(const char16_t* param) {
  if (m_strFileName.IsEmpty())
    m_strFileName = param;
  else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
    m_strPrinterName = param;
  else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
    m_strDriverName = param;
  else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
    m_strPortName = param;
}

void CCommandLineInfo::ParseLast(BOOL last) {
  // Only the default command changes: a.txt alone becomes FileOpen, but -p a.txt stays FilePrint.
  if (last && m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
}

void AfxSetCommandLineArgs(std::vector<std::u16string> args) { Args() = std::move(args); }

const std::vector<std::u16string>& AfxGetCommandLineArgs() { return Args(); }

void AfxParseCommandLine(CCommandLineInfo& info) {
  const std::vector<std::u16string>& args = Args();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::u16string& arg = args[i];
    const bool flag = !arg.empty() && arg[0] == u'-';
    // A lone "-" arrives as an empty flag, which matches no known word and is ignored.
    info.ParseParam(arg.c_str() + (flag ? 1 : 0), flag ? TRUE : FALSE,
                    i + 1 == args.size() ? TRUE : FALSE);
  }
}
