/*
 * Collects the numeric ids of one resource type: the system enumerates the names and calls back,
 * with the array passed through the callback's parameter.
 */
#include "text/EnumResourceIds.h"

#include "platform/win/Resource.h"

namespace {

struct Collect {
  CResourceIdArray* ids;
};

BOOL AppendId(HMODULE, LPCWSTR type, LPWSTR name, LONG_PTR param) {
  auto* collect = reinterpret_cast<Collect*>(param);
  if (IS_INTRESOURCE(type) && IS_INTRESOURCE(name))
    collect->ids->Add({static_cast<UINT>(reinterpret_cast<ULONG_PTR>(type)),
                       static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name))});
  // TRUE keeps the enumeration going, also past a resource that was skipped.
  return TRUE;
}

}  // namespace

void EnumResourceIds(CResourceIdArray& ids, LPCWSTR type) {
  Collect collect{&ids};
  EnumResourceNamesW(reinterpret_cast<HMODULE>(AfxGetResourceHandle()), type, AppendId,
                     reinterpret_cast<LONG_PTR>(&collect));
}
