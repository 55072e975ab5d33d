#pragma once
// The maker of the source view's tool dialogs: the template snippets dialog and the media
// insertion dialog. The main frame opens them through it (RegisterSourceTools registers it at
// start-up).
#include "foundation/FrameRoles.h"
#include "platform/win/WinTypes.h"

class CDialog;

// A new dialog for template 191 (the snippets) or 227 (media), not yet created; null for any
// other template.
CDialog* MakeSourceToolDialog(UINT templateId, const FrameRoles& roles);
