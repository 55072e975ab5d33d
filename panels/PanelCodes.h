#pragma once
// The WM_APP_NOTIFY codes of the style panels. The program-wide table in foundation/AppNotify.h holds
// them all (27-36, 40-42, 44-49, 51, 52, 56-63); this header adds the panels' own name for the
// one code that table names after its other use, so panel code reads as the protocol is told.
#include "foundation/AppNotify.h"

// Slider panel to its owner, post; high word 1; lParam the panel. The trackbar thumb was
// released (the same code as APN_PANEL_VALUE_CHANGING).
constexpr UINT APN_PANEL_SLIDER_RELEASED = APN_PANEL_VALUE_CHANGING;
