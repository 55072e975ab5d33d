/*
 * Throws every exception as a heap pointer, so handlers catch pointer types.
 */
#include "platform/mfc/Exception.h"

void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
