#pragma once
// In-process class registry and the COM runtime entry points the program calls.
// There is no system registry: each class that the program creates by CLSID is
// registered once by the library that implements it, and CoCreateInstance looks
// it up here.
#include "platform/base/Unknown.h"

using ClassCreator = HRESULT (*)(IUnknown* outer, REFIID riid, void** ppv);

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
constexpr DWORD CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER;

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr DWORD COINIT_DISABLE_OLE1DDE = 0x4;
constexpr DWORD COINIT_SPEED_OVER_MEMORY = 0x8;

// Registers (or replaces) the creator of a class. A null creator removes the class.
void CoRegisterInProcClass(REFCLSID clsid, ClassCreator creator);

// Creates an object of a registered class. Answers REGDB_E_CLASSNOTREG for an
// unknown class, E_POINTER for a null ppv, and whatever the creator answers
// otherwise; *ppv is null on every failure. Only in-process contexts are served.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID riid, void** ppv);

// Initialisation is counted per thread: the first call answers S_OK, later ones S_FALSE.
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD coInit);
void CoUninitialize();
HRESULT OleInitialize(void* reserved);
void OleUninitialize();

// Memory that crosses interface boundaries (returned strings and arrays).
void* CoTaskMemAlloc(SIZE_T cb);
void* CoTaskMemRealloc(void* pv, SIZE_T cb);
void CoTaskMemFree(void* pv);
