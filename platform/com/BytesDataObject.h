#pragma once
// A data object holding fixed bytes per clipboard format, as data read from another program
// arrives: each GetData hands out a fresh copy in global memory or a stream.
#include <string>
#include <utility>
#include <vector>

#include "platform/com/DataObject.h"

HRESULT CreateBytesDataObject(const std::vector<std::pair<UINT, std::string>>& formats, IDataObject** out);
