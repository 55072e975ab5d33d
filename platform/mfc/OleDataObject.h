#pragma once
// COleDataObject: the class library's reader side of data transfer. It wraps the data object
// of a drop, or the clipboard, and asks it for formats by number.
#include "platform/com/DataObject.h"

class COleDataObject {
 public:
  COleDataObject() = default;
  virtual ~COleDataObject();
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  // Wraps `data`; with autoRelease the wrapper releases it when it lets go (the caller's
  // reference passes to the wrapper). Whatever was attached before is let go first.
  void Attach(LPDATAOBJECT data, BOOL autoRelease = TRUE);
  // Lets go of the data object without releasing it; answers it.
  LPDATAOBJECT Detach();
  // Lets go of the data object, releasing it when the wrapper owns it.
  void Release();
  // Wraps a data object over the clipboard as it is now; FALSE when the clipboard cannot be
  // read.
  BOOL AttachClipboard();

  // Format enumeration: BeginEnumFormats starts over, GetNextFormat answers the next one
  // (its target device, if any, is the caller's to free with CoTaskMemFree).
  void BeginEnumFormats();
  BOOL GetNextFormat(LPFORMATETC format);

  // Whether the data offers the format. Without a FORMATETC the data is asked for the
  // content aspect on any medium; on the clipboard only the format number counts.
  BOOL IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
  // Fills `medium` (the caller releases it with ReleaseStgMedium); FALSE when the data does
  // not give the format.
  BOOL GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc = nullptr);
  // The format as global memory that the caller frees; null when it does not come so.
  HGLOBAL GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
  // The wrapped data object, with a new reference when asked for one.
  LPDATAOBJECT GetIDataObject(BOOL addRef);

 protected:
  // The request for a format: the caller's FORMATETC with the number put in, or the default.
  static FORMATETC FillFormatEtc(CLIPFORMAT format, const FORMATETC* formatEtc);

  LPDATAOBJECT m_lpDataObject = nullptr;
  IEnumFORMATETC* m_lpEnumerator = nullptr;
  BOOL m_bAutoRelease = FALSE;
  BOOL m_bClipboard = FALSE;
};
