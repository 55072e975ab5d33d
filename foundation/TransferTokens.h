#pragma once
// In-process tokens for what a data object names but must never carry as a handle or an
// address: windows, icons and COM objects. A token is a 32-bit number counted from a random
// start; it means something only to the process that issued it and only while its thing is
// alive, so a token read back from another process or after its thing is gone looks up as
// nothing.
//
// UI thread only: data objects are filled and read there.
#include "platform/base/Types.h"
#include "platform/base/Unknown.h"
#include "platform/win/WinTypes.h"

class CTransferTokens {
 public:
  // The token of a window (the same for the same window); 0 for null.
  static DWORD ForWindow(HWND hwnd);
  // The window of a token; null when unknown or the window is destroyed.
  static HWND Window(DWORD token);

  // A new token for an icon handle; 0 for null.
  static DWORD ForIcon(HICON icon);
  // The icon of a token; null when unknown.
  static HICON Icon(DWORD token);

  // The token of an object (the same for the same object). The registry holds a reference
  // until RevokeObject, which the object's owner calls when the object leaves the page.
  static DWORD ForObject(IUnknown* object);
  // The object of a token, with a new reference for the caller; null when unknown or revoked.
  static IUnknown* Object(DWORD token);
  static void RevokeObject(IUnknown* object);
};
