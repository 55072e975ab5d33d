#pragma once
// CCommandLineInfo: what the program's command line asks for. Each argument after the program's
// name is offered to ParseParam; an argument that begins with '-' is a flag and comes without
// that character. A leading '/' starts an absolute path on this system, so it marks no flag. The standard parsing keeps the first plain argument as the file name
// and recognises the usual shell flags.
#include <string>
#include <vector>

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CCommandLineInfo : public CObject {
 public:
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

  CCommandLineInfo();
  ~CCommandLineInfo() override;

  virtual void ParseParam(const char16_t* param, BOOL flag, BOOL last);

  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  int m_nShellCommand = FileNew;
  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;

 protected:
  void ParseParamFlag(const char16_t* param);
  void ParseParamNotFlag(const char16_t* param);
  void ParseLast(BOOL last);
};

// The program's arguments after its name (UTF-16), kept for the application's start-up. Set
// once on the main thread before the application starts; read on that thread.
void AfxSetCommandLineArgs(std::vector<std::u16string> args);
const std::vector<std::u16string>& AfxGetCommandLineArgs();
// Offers every kept argument to info.ParseParam, the last one with `last` set.
void AfxParseCommandLine(CCommandLineInfo& info);
