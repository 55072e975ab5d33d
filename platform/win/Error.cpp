/*
 * Keeps one error number per thread, so threads cannot overwrite each other's.
 */
#include "platform/win/Error.h"

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }
