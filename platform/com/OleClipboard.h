#pragma once
// The clipboard through data objects. Putting a data object on the clipboard copies every
// format it offers on global memory at once, so the clipboard holds the data even after the
// object goes away; reading answers a data object over whatever the clipboard holds.
#include "platform/com/DataObject.h"

constexpr HRESULT CLIPBRD_E_CANT_OPEN = static_cast<HRESULT>(0x800401D0);
constexpr HRESULT CLIPBRD_E_CANT_SET = static_cast<HRESULT>(0x800401D2);

// Empties the clipboard and puts a copy of each of the object's global-memory formats on it;
// the object is kept (with a reference) as the current clipboard object. Null only empties
// the clipboard when the current object is ours. CLIPBRD_E_CANT_OPEN while another thread
// has the clipboard open; CLIPBRD_E_CANT_SET when a format cannot be read from the object.
HRESULT OleSetClipboard(IDataObject* data);
// A new data object reading the clipboard as it is when each call is made. Only GetData,
// QueryGetData and EnumFormatEtc(DATADIR_GET) are offered; the data comes on global memory or,
// when only a stream is asked for, on a stream.
HRESULT OleGetClipboard(IDataObject** data);
// Lets go of the current clipboard object; the copies it put on the clipboard stay.
HRESULT OleFlushClipboard();
// S_OK when `data` is the object last put on the clipboard and nothing has replaced its
// formats since; S_FALSE otherwise.
HRESULT OleIsCurrentClipboard(IDataObject* data);
