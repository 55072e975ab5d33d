#pragma once
// Dropped file lists (CF_HDROP): a global memory block holding a DROPFILES header followed by
// the file names, each ended by a zero, and a final zero after the last.
#include "platform/win/GlobalMemory.h"
#include "platform/win/WinTypes.h"

struct HDROP__;
using HDROP = HDROP__*;

struct DROPFILES {
  DWORD pFiles;  // offset of the first name from the start of the block
  POINT pt;      // where the files were dropped
  BOOL fNC;      // TRUE when dropped on the non-client area
  BOOL fWide;    // TRUE: names are UTF-16; FALSE: 8-bit text
};

// With iFile 0xFFFFFFFF: the number of files. Otherwise the length of the iFile-th name
// (without its terminator); with a buffer of cch characters it is also copied, cut to fit.
// 0 for a malformed or unknown block, or an index past the end.
UINT DragQueryFileW(HDROP drop, UINT iFile, LPWSTR file, UINT cch);
inline UINT DragQueryFile(HDROP drop, UINT iFile, LPWSTR file, UINT cch) { return DragQueryFileW(drop, iFile, file, cch); }
// Where the files were dropped, in the client coordinates of the target; FALSE when the drop
// was on the non-client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
// Frees the block of a drop that arrived with WM_DROPFILES.
void DragFinish(HDROP drop);
