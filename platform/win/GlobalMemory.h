#pragma once
// Global memory handles: the blocks the clipboard and data objects hand around. A handle names
// a block in a process-wide table, so a stale or foreign handle is simply unknown and every
// call on it fails instead of touching freed memory.
#include "platform/base/Types.h"

using HGLOBAL = HANDLE;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A block of `bytes` (zeroed with GMEM_ZEROINIT); null when it cannot be had.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's first byte, counting one more lock; null for an unknown handle.
LPVOID GlobalLock(HGLOBAL memory);
// Counts one lock less; FALSE once no lock is left (the platform's answer), also for an
// unknown handle.
BOOL GlobalUnlock(HGLOBAL memory);
// The block's size in bytes; 0 for an unknown handle.
SIZE_T GlobalSize(HGLOBAL memory);
// Changes the block's size, keeping its bytes (new ones are zero) and its handle; null when
// the handle is unknown, memory runs out, or the block is locked and would have to move.
HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags);
// Frees the block: null on success, the handle itself when it was unknown.
HGLOBAL GlobalFree(HGLOBAL memory);

// A new block holding a copy of another's bytes (what data objects hand out); null when the
// source is unknown or memory runs out.
HGLOBAL GlobalDuplicate(HGLOBAL memory);
