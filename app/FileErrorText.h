#pragma once
// The reason a file could not be read or written, in Japanese, from the system's own error
// number: every refusal the user sees names why (no permission, not a file, disk full,
// read-only disk, ...), never only that it failed.
//
// Threads: any; nothing is kept between calls.
#include "platform/mfc/String.h"

// What was being done when the error came: a reason reads differently for a file that was
// to be read, written, or made in a folder.
enum class FileAction { Read, Write, Create };

// The reason for a system error number (errno), one sentence ending in "。".
CString FileErrorReason(int error, FileAction action);

// Why the file cannot be opened for reading, asked of the system again: missing, a folder,
// not an ordinary file, no permission, unreadable. Empty when it can be read. Never blocks:
// a named pipe or a device is reported, not opened.
CString WhyCannotRead(const CString& path);
