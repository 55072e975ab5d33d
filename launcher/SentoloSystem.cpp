/*
 * Carries out the launcher's steps on the real machine: probing display, fonts and libraries,
 * running two modal dialogs, and starting two programs from one folder. The constructor takes the
 * paths once, so the later calls need none. Outcomes go back to the caller, and no order among the
 * steps is enforced here.
 */
#include "launcher/SentoloSystem.h"

#include <cstdio>

#include "launcher/AddOnProbe.h"
#include "launcher/DisplayProbe.h"
#include "launcher/FontProbe.h"
#include "launcher/LibraryProbe.h"
#include "launcher/OfferDialog.h"
#include "launcher/PartnerConfig.h"
#include "launcher/ProgramStart.h"
#include "launcher/Sentolo.h"
#include "launcher/SentoloResources.h"
#include "launcher/WelcomeDialog.h"
#include "platform/base/Utf.h"
#include "platform/win/DialogManager.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"

const char kPartnerInstallerName[] = "Orbellesetup";
const char kInstallStepName[] = "subfile";

namespace {

std::u16string JoinNames(const std::vector<std::string>& names) {
  std::u16string joined;
  for (const std::string& name : names) joined += (joined.empty() ? u"" : u", ") + Utf8ToUtf16(name);
  return joined;
}

}  // namespace

CSentoloSystem::CSentoloSystem(std::string editorProgram, std::u16string folder)
    : m_owner(GetForegroundWindow()), m_editorProgram(std::move(editorProgram)), m_folder(Utf16ToUtf8(folder)) {}

// The checks run in a fixed order and the first that fails ends them, so a machine lacking both a
// font and a library is told only of the font.
SystemFit CSentoloSystem::CheckSystem() {
  std::u16string reason;
  if (!DisplayReachable(&reason)) return SystemFit{SystemFit::Need::Display, reason};
  const std::vector<std::string> fonts = MissingFontFamilies(EditorUiFontFamilies());
  if (!fonts.empty()) return SystemFit{SystemFit::Need::Fonts, JoinNames(fonts)};
  // A program file that cannot be read tells nothing of the machine: the install step, which
  // needs it too, reports it.
  if (const auto needed = NeededLibraries(m_editorProgram)) {
    const std::vector<std::string> missing = MissingLibraries(*needed);
    if (!missing.empty()) return SystemFit{SystemFit::Need::Libraries, JoinNames(missing)};
  }
  return SystemFit{};
}

// The leading :: names the free function; without it the method would call itself without end.
bool CSentoloSystem::AddOnInstalled() { return ::AddOnInstalled(); }

INT_PTR CSentoloSystem::RunDialog(UINT id, INT_PTR (*proc)(HWND, UINT, WPARAM, LPARAM)) {
  IDisplayBackend* display = g_displayBackend.Get();
  if (!display || !display->SeenByAPerson()) {
    std::fprintf(stderr, "sentolo: no one can answer dialog %u on this display; it is taken as not accepted\n", id);
    // Neither IDOK (1) nor IDCANCEL (2), so the caller can tell an unshown dialog from an answered
    // one.
    return -1;
  }
  return DialogBoxParamW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(id), nullptr, proc, 0);
}

INT_PTR CSentoloSystem::RunWelcome() { return RunDialog(IDD_WELCOME, &WelcomeDlgProc); }
INT_PTR CSentoloSystem::RunOffer() { return RunDialog(IDD_ORBELLE_OFFER, &OfferDlgProc); }

StepResult CSentoloSystem::StartPartnerInstaller() {
  return StartDetached(m_folder + kPartnerInstallerName,
                       {"/VERYSILENT", std::string("/pc=") + kOrbelleCampaignPc,
                        std::string("/tag=") + kOrbelleCampaignTag});
}

StepResult CSentoloSystem::RunInstallStep() { return RunToEnd(m_folder + kInstallStepName, {}); }

void CSentoloSystem::Tell(const std::u16string& text, UINT style) {
  // Only the console copy loses its carriage returns; the message box gets the text unchanged.
  std::u16string line = text;
  std::erase(line, u'\r');
  std::fprintf(stderr, "sentolo: %s\n", Utf16ToUtf8(line).c_str());
  // The owner was taken at construction and may have closed since; a dead handle is replaced by
  // none.
  MessageBoxW(m_owner && IsWindow(m_owner) ? m_owner : nullptr, text.c_str(), kSentoloCaption, style);
}
