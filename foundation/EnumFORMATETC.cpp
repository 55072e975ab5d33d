// CEnumFORMATETC: the format enumerator of CDataObj (declared in DataObj.h). It holds its
// data object, so it stays usable however long its user keeps it.
#include <algorithm>

#include "foundation/DataObj.h"

CEnumFORMATETC::CEnumFORMATETC(CDataObj* data, int index, int direction)
    : m_data(data), m_index(index), m_direction(direction) {
  m_data->AddRef();
}

// Gives back the constructor's reference, which may be the last one on the data object.
CEnumFORMATETC::~CEnumFORMATETC() { m_data->Release(); }

HRESULT CEnumFORMATETC::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IEnumFORMATETC) return E_NOINTERFACE;
  *ppv = static_cast<IEnumFORMATETC*>(this);
  AddRef();
  return S_OK;
}

// No snapshot is taken: each call asks the data object again for the list of the chosen direction,
// where 1 is DATADIR_GET.
const std::vector<FORMATETC>& CEnumFORMATETC::List() const {
  return m_direction == 1 ? m_data->Offered() : m_data->Settable();
}

HRESULT CEnumFORMATETC::Next(ULONG count, FORMATETC* formats, ULONG* fetched) {
  if (m_index < 0) m_index = 0;
  const std::vector<FORMATETC>& list = List();
  // With 5 formats and index 3, 2 remain. The comparison comes first because an index past the end
  // would wrap the unsigned subtraction.
  const ULONG remaining = m_index < static_cast<int>(list.size()) ? static_cast<ULONG>(list.size() - m_index) : 0;
  if (!formats || remaining == 0) {
    if (fetched) *fetched = 0;
    return S_FALSE;
  }
  const ULONG copied = std::min(count, remaining);
  for (ULONG i = 0; i < copied; ++i) formats[i] = list[static_cast<size_t>(m_index) + i];
  m_index += static_cast<int>(copied);
  if (fetched) *fetched = copied;
  return S_OK;
}

HRESULT CEnumFORMATETC::Skip(ULONG count) {
  if (m_index < 0) m_index = 0;
  const size_t size = List().size();
  const size_t remaining = static_cast<size_t>(m_index) < size ? size - static_cast<size_t>(m_index) : 0;
  // Skipping is all or nothing: with 2 left, Skip(3) leaves the position unchanged.
  if (remaining < count) return S_FALSE;
  m_index += static_cast<int>(count);
  return S_OK;
}

HRESULT CEnumFORMATETC::Reset() {
  m_index = 0;
  return S_OK;
}

// The copy starts at this enumerator's position and then moves independently; its constructor
// takes a separate reference on the shared data object.
HRESULT CEnumFORMATETC::Clone(IEnumFORMATETC** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = new CEnumFORMATETC(m_data, m_index, m_direction);
  (*enumerator)->AddRef();
  return S_OK;
}
