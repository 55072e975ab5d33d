#pragma once
// The launcher's own resources: the welcome dialog (130) with its banner (bitmap 131) and the
// add-on offer (129). The launcher shares none of the editor's.
#include <string>

#include "platform/win/WinTypes.h"

constexpr UINT IDD_ORBELLE_OFFER = 129;
constexpr UINT IDD_WELCOME = 130;
constexpr UINT IDB_WELCOME_BANNER = 131;

// Controls of the welcome dialog.
constexpr int IDC_WELCOME_BANNER = 1010;
constexpr int IDC_WELCOME_TITLE = 1011;
// Controls of the offer dialog.
constexpr int IDC_OFFER_TEXT = 1002;
constexpr int IDC_SHOW_TERMS = 1005;
constexpr int IDC_SHOW_SERVICE = 1006;

// Registers the dialogs and the banner with the window system. Start-up calls it once on the
// UI thread before the first window; calling it again changes nothing.
void RegisterSentoloResources();

// The description of the add-on that the offer dialog shows: its lines joined by CR LF, the
// two addresses of the partner's pages among them, no line break after the last.
std::u16string OrbelleOfferText();
