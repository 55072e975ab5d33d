#pragma once
// Data objects, drop sources and drop targets for the transfer tests.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/com/DragDrop.h"
#include "platform/com/RefCounted.h"

// Offers fixed bytes per clipboard format on global memory.
class TestDataObject final : public IDataObject, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS

  void Put(UINT format, const std::string& bytes) { m_formats[format] = bytes; }
  void Forget(UINT format) { m_formats.erase(format); }

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  std::map<UINT, std::string> m_formats;
};

// Drops when the left button is up, cancels on Escape; runs a step of the test's script
// each time the drag loop asks, so that input arrives while the loop runs.
class TestDropSource final : public IDropSource, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS

  std::vector<std::function<void()>> script;
  std::vector<DWORD> feedback;

  HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override;
  HRESULT GiveFeedback(DWORD effect) override {
    feedback.push_back(effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  size_t m_step = 0;
};

// Records the calls it gets; moves unless Ctrl is held, then copies; reads the text format
// of the dropped object.
class TestDropTarget final : public IDropTarget, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS

  std::vector<std::string> calls;
  IDataObject* entered = nullptr;  // not held: compared only
  std::string droppedText;
  POINTL dropPoint{0, 0};
  UINT textFormat = 0;

  HRESULT DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;
  HRESULT DragOver(DWORD keys, POINTL pt, DWORD* effect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  static DWORD Choose(DWORD keys, DWORD allowed);
};

// The bytes of a global-memory medium.
std::string MediumBytes(const STGMEDIUM& medium);
