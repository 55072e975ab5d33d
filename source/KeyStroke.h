#pragma once
// key_stroke: one key press for the completion thread (WM_APP_NOTIFY code 16), passed on to
// the completion pop-up unchanged. A heap record: whoever receives it last frees it.
#include "platform/base/Types.h"

struct key_stroke {
  UINT vk = 0;        // the virtual-key code
  LPARAM flags = 0;   // the WM_KEYDOWN's lParam
};
