#pragma once
// The widget toolkit's answers to the source view's tools: the maker of the template snippets
// dialog and of the media insertion dialog, and the colour chooser of the value commands and
// of completion. Start-up registers them once on the UI thread.
#include "platform/win/WinTypes.h"

class CDialog;

void RegisterSourceTools();
// A new dialog for template 191 (the snippets) or 227 (media), not yet created; null for any
// other template.
CDialog* MakeSourceToolDialog(UINT templateId);
