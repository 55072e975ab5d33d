#pragma once
// Byte streams: the stream interfaces, the persistence of an object into a stream,
// and a stream on memory that grows as it is written.
#include "platform/base/Dispatch.h"
#include "platform/com/ComPtr.h"

union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  long long QuadPart;
};
union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  unsigned long long QuadPart;
};

constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;
constexpr DWORD STATFLAG_DEFAULT = 0;
constexpr DWORD STATFLAG_NONAME = 1;
constexpr DWORD STGTY_STREAM = 2;
constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001);
constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070);

// What Stat tells; the stand-in's streams have no name and no times.
struct STATSTG {
  LPOLESTR pwcsName;  // null with STATFLAG_NONAME, and always for memory streams
  DWORD type;         // STGTY_STREAM
  ULARGE_INTEGER cbSize;
};

struct ISequentialStream : IUnknown {
  virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
  virtual HRESULT Write(const void* buffer, ULONG count, ULONG* written) = 0;

 protected:
  ~ISequentialStream() = default;
};

struct IStream : ISequentialStream {
  // STG_E_INVALIDFUNCTION for an origin that is none or a place before the start.
  virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;
  virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;

 protected:
  ~IStream() = default;
};

struct IPersistStreamInit : IUnknown {
  virtual HRESULT GetClassID(CLSID* clsid) = 0;
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;
  virtual HRESULT InitNew() = 0;

 protected:
  ~IPersistStreamInit() = default;
};

extern const IID IID_ISequentialStream;
extern const IID IID_IStream;
extern const IID IID_IPersistStreamInit;
QV_INTERFACE_ID(IStream, IID_IStream);
QV_INTERFACE_ID(IPersistStreamInit, IID_IPersistStreamInit);

// A new empty stream on memory, positioned at its start.
HRESULT CreateMemoryStream(IStream** stream);
