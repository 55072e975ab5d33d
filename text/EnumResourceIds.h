#pragma once
// The numeric ids of one type of the program's resources, for checks that walk what the
// program carries (every dialog, every menu, every image).
#include <utility>

#include "platform/mfc/Array.h"
#include "platform/win/WinTypes.h"

using CResourceIdArray = CArray<std::pair<UINT, UINT>>;

// Appends (type, id) for every resource of the type whose type and name are numeric ids; a
// resource with a string name, or a type given by name, adds nothing.
void EnumResourceIds(CResourceIdArray& ids, LPCWSTR type);
