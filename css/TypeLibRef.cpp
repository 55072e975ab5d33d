#include "css/TypeLibRef.h"

#include "platform/engine/style/StylePropertyNames.h"
#include "text/StrArray.h"

HRESULT CTypeLibRef::LoadMshtmlTypeLib() {
  m_loaded = true;
  return S_OK;
}

void CTypeLibRef::ListStylePropertyNames(CStrArray& list) const {
  if (!m_loaded) return;
  for (const std::u16string& name : engine::StylePropertyScriptingNames())
    if (!name.empty()) list.InsertSortedUnique(name.c_str());
}
