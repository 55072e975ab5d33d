/*
 * Keeps a process-wide table from class identifier to creator function and creates objects through
 * it, next to a per-thread initialisation count and task memory on the C heap. The table is
 * reached only under its mutex.
 */
#include "platform/com/ComRegistry.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/com/DragDrop.h"

namespace {

struct Registration {
  CLSID clsid;
  ClassCreator creator;
};

std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}

// Built on first use, so classes can be registered from static initialisers in any order.
std::vector<Registration>& Registry() {
  static std::vector<Registration> r;
  return r;
}

thread_local int t_initCount = 0;

}  // namespace

void CoRegisterInProcClass(REFCLSID clsid, ClassCreator creator) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto& reg = Registry();
  for (auto it = reg.begin(); it != reg.end(); ++it) {
    // Replacing in place keeps at most one entry per class.
    if (it->clsid == clsid) {
      if (creator)
        it->creator = creator;
      else
        reg.erase(it);
      return;
    }
  }
  if (creator) reg.push_back({clsid, creator});
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  ClassCreator creator = nullptr;
  {
    // The lock ends before the creator runs, because a creator may itself create or register
    // classes and the mutex is not recursive.
    std::lock_guard<std::mutex> lock(RegistryMutex());
    for (const auto& r : Registry())
      if (r.clsid == clsid) creator = r.creator;
  }
  if (!creator) return REGDB_E_CLASSNOTREG;
  // Either in-process bit is enough: CLSCTX_ALL passes, CLSCTX_LOCAL_SERVER alone does not.
  if (!(clsContext & CLSCTX_INPROC)) return REGDB_E_CLASSNOTREG;
  HRESULT hr = creator(outer, riid, ppv);
  // A failing creator may have written to the pointer already.
  if (FAILED(hr)) *ppv = nullptr;
  return hr;
}

HRESULT CoInitialize(void* reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(void*, DWORD) { return t_initCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (t_initCount > 0) --t_initCount;
}

HRESULT OleInitialize(void* reserved) {
  const HRESULT hr = CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
  // Drag and drop comes with OLE: drags from other programs reach the drop targets from now.
  if (SUCCEEDED(hr)) InstallForeignDropSink();
  return hr;
}

void OleUninitialize() { CoUninitialize(); }

// malloc(0) may answer null, which a caller would take for lack of memory, so one byte is asked
// for.
void* CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb ? cb : 1); }

void* CoTaskMemRealloc(void* pv, SIZE_T cb) { return std::realloc(pv, cb ? cb : 1); }

void CoTaskMemFree(void* pv) { std::free(pv); }
