#pragma once
// CMyCommandLineInfo: the editor's command-line parser. Only the file name is used (the start-up
// document); the shell commands the class library recognises are never carried out.
#include "platform/mfc/CommandLineInfo.h"

class CMyCommandLineInfo : public CCommandLineInfo {
 public:
  // A flag that is exactly "browse" clears m_browse; other flags go to the standard parsing.
  void ParseParam(const char16_t* param, BOOL flag, BOOL last) override;

  // Cleared by "browse"; nothing reads it.
  BOOL m_browse = TRUE;
};
