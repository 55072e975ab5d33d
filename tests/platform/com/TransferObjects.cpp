/*
 * Implements a data object, a drop source and a drop target that stand in for real programs in
 * transfer tests. The drag loop asks the source whether to go on, which also runs the next
 * scripted step, and reports movement to the target. On a drop the target requests its text format
 * from the data object, copies the bytes out and releases the medium. Stored bytes never leave the
 * data object themselves: a request is answered with a fresh global block.
 */
#include "TransferObjects.h"

#include <cstring>

#include "platform/win/Keys.h"

HRESULT TestDataObject::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IUnknown || riid == IID_IDataObject) {
    *ppv = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT TestDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
  *medium = STGMEDIUM{};
  auto it = m_formats.find(format->cfFormat);
  if (it == m_formats.end()) return DV_E_FORMATETC;
  if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
  // The caller owns this block and frees it with ReleaseStgMedium, so the bytes in the map stay as
  // they were.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, it->second.size());
  std::memcpy(GlobalLock(memory), it->second.data(), it->second.size());
  GlobalUnlock(memory);
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = memory;
  return S_OK;
}

HRESULT TestDataObject::QueryGetData(FORMATETC* format) {
  return m_formats.count(format->cfFormat) ? S_OK : DV_E_FORMATETC;
}

HRESULT TestDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) {
  if (direction != DATADIR_GET) return E_NOTIMPL;
  std::vector<FORMATETC> formats;
  // The map yields formats in ascending number, not in the order of the Put calls: CF_UNICODETEXT
  // (13) comes before a registered format (0xC000 and up).
  for (const auto& entry : m_formats)
    formats.push_back(FORMATETC{static_cast<CLIPFORMAT>(entry.first), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
  return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), enumerator);
}

HRESULT TestDropSource::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IUnknown || riid == IID_IDropSource) {
    *ppv = static_cast<IDropSource*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT TestDropSource::QueryContinueDrag(BOOL escape, DWORD keys) {
  // Escape is tested first, so it cancels even when the button has been released as well.
  if (escape) return DRAGDROP_S_CANCEL;
  if (!(keys & MK_LBUTTON)) return DRAGDROP_S_DROP;
  // A script that ran out while the button is still down would leave the loop waiting for
  // input forever: cancel instead, so that a faulty test fails rather than hangs.
  if (m_step >= script.size()) return DRAGDROP_S_CANCEL;
  // The index moves on before the step runs, so a step that leads to another query gets the next
  // step and not itself again.
  script[m_step++]();
  return S_OK;
}

HRESULT TestDropTarget::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IUnknown || riid == IID_IDropTarget) {
    *ppv = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

// Masks the wish with what the source allows. With Ctrl held and only moving allowed, copy (1) &
// move (2) gives 0, which is DROPEFFECT_NONE.
DWORD TestDropTarget::Choose(DWORD keys, DWORD allowed) {
  const DWORD wanted = (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  return allowed & wanted;
}

HRESULT TestDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL, DWORD* effect) {
  calls.push_back("enter");
  entered = data;
  *effect = Choose(keys, *effect);
  return S_OK;
}

HRESULT TestDropTarget::DragOver(DWORD keys, POINTL, DWORD* effect) {
  calls.push_back("over");
  *effect = Choose(keys, *effect);
  return S_OK;
}

HRESULT TestDropTarget::DragLeave() {
  calls.push_back("leave");
  entered = nullptr;
  return S_OK;
}

HRESULT TestDropTarget::Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) {
  calls.push_back("drop");
  dropPoint = pt;
  FORMATETC format{static_cast<CLIPFORMAT>(textFormat), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  // When the format is refused, droppedText keeps its earlier value, while the call and the point
  // are still recorded.
  if (SUCCEEDED(data->GetData(&format, &medium))) {
    droppedText = MediumBytes(medium);
    ReleaseStgMedium(&medium);
  }
  *effect = Choose(keys, *effect);
  return S_OK;
}

std::string MediumBytes(const STGMEDIUM& medium) {
  // A medium of another kind gives an empty string, not an error.
  if (medium.tymed != TYMED_HGLOBAL) return {};
  // The length comes from the block, not from a terminator, so NULs inside and at the end are
  // kept.
  const SIZE_T size = GlobalSize(medium.hGlobal);
  const char* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal));
  std::string copy(bytes, size);
  GlobalUnlock(medium.hGlobal);
  return copy;
}
