#pragma once
// What the setup launcher asks of the machine and of the user, and what it starts: the one
// seam between its decisions (RunSentolo) and the system, so that every road through them
// can be driven by scripted answers.
#include <string>

#include "platform/win/WinTypes.h"

// What the editor needs of this machine to run, and the first need that is not met.
struct SystemFit {
  enum class Need { None, Display, Fonts, Libraries };
  Need missing = Need::None;  // None: the editor can run here
  std::u16string detail;      // what exactly is missing (a display name, font families, a library)
  bool Fits() const { return missing == Need::None; }
};

// How a program the launcher starts fared.
struct StepResult {
  bool done = false;
  // On failure the reason; after the install step its last line of output (where it put the
  // editor), which may be empty.
  std::u16string detail;
};

class ISentoloHost {
 public:
  virtual ~ISentoloHost() = default;
  virtual SystemFit CheckSystem() = 0;
  // Whether the partner's add-on has left its registration in any one of its places.
  virtual bool AddOnInstalled() = 0;
  // The welcome dialog (130) and the add-on offer (129), run modally without an owner: the id
  // of the button that ended them, -1 when they could not be shown.
  virtual INT_PTR RunWelcome() = 0;
  virtual INT_PTR RunOffer() = 0;
  // Starts the partner's installer, hidden, without waiting for it.
  virtual StepResult StartPartnerInstaller() = 0;
  // Runs the editor's install step and waits for its end: it has no window of its own, so the
  // launcher is the one to tell the user how it went.
  virtual StepResult RunInstallStep() = 0;
  // A message box owned by the window that was in front when the launcher started, its text
  // also written to the error output (a launcher without a display still says why it stopped).
  virtual void Tell(const std::u16string& text, UINT style) = 0;
};
