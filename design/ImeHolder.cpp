/*
 * Gives a window a new input context in place of the old one; modes saved by RememberStatus carry
 * over only if it runs before Renew.
 */
#include "design/ImeHolder.h"

CImeHolder::~CImeHolder() {
  if (context) ::ImmDestroyContext(context);
}

void CImeHolder::Renew() {
  if (context) ::ImmDestroyContext(context);
  context = ::ImmCreateContext();
  // The member is null after a failed creation, so the destructor won't destroy the old context
  // twice.
  if (!context) return;
  ::ImmAssociateContextEx(window, context, IACE_CHILDREN);
  if (conversion != 0 || sentence != 0) ::ImmSetConversionStatus(context, conversion, sentence);
}

void CImeHolder::RememberStatus() {
  HIMC current = ::ImmGetContext(window);
  if (!current) return;
  ::ImmGetConversionStatus(current, &conversion, &sentence);
  // The context borrowed for reading goes back at once.
  ::ImmReleaseContext(window, current);
}
