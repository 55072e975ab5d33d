#pragma once
// The launcher's host on this system: its probes, its dialogs and the programs it starts.
#include <string>

#include "launcher/SentoloHost.h"

// The names of the programs the launcher starts from its own folder.
extern const char kPartnerInstallerName[];  // the partner's installer
extern const char kInstallStepName[];       // the editor's install step

class CSentoloSystem : public ISentoloHost {
 public:
  // `editorProgram` is the editor's program file the install step installs, whose libraries
  // the machine check looks for; `folder` is where the programs it starts lie (the launcher's
  // own folder, ending in its separator).
  CSentoloSystem(std::string editorProgram, std::u16string folder);

  SystemFit CheckSystem() override;
  bool AddOnInstalled() override;
  INT_PTR RunWelcome() override;
  INT_PTR RunOffer() override;
  StepResult StartPartnerInstaller() override;
  StepResult RunInstallStep() override;
  void Tell(const std::u16string& text, UINT style) override;

 private:
  // The dialogs wait for a person: on a display nobody looks at they cannot be shown.
  INT_PTR RunDialog(UINT id, INT_PTR (*proc)(HWND, UINT, WPARAM, LPARAM));

  HWND m_owner;  // the window in front when the launcher started: the owner of its messages
  std::string m_editorProgram;
  std::string m_folder;
};
