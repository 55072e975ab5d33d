#pragma once
// Identifiers of the platform's COM interfaces that the program names.
#include "platform/base/Guid.h"

extern const IID IID_IServiceProvider;
extern const IID IID_IOleWindow;
extern const IID IID_IDataObject;
extern const IID IID_IDocHostUIHandler;
