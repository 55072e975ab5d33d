#pragma once
// The setup launcher's one pass: the machine check, the partner add-on's offer while the
// add-on is not installed, and the editor's install step.
#include <string>

#include "launcher/SentoloHost.h"

// Exit codes of the launcher program.
constexpr int kSentoloDone = 0;           // installed, or the user cancelled the welcome
constexpr int kSentoloRefused = 1;        // the editor cannot run on this machine
constexpr int kSentoloInstallFailed = 2;  // the install step could not be run or failed

// The caption of every message the launcher shows.
extern const char16_t kSentoloCaption[];
// The refusal, followed on its own line by what the machine lacks.
std::u16string RefusalText(const SystemFit& fit);

int RunSentolo(ISentoloHost& host);
