#pragma once
// The display services of a page (IDisplayServices, LayoutInterfaces.h): display pointers
// over the layout's lines, the caret and highlight segments.
#include "platform/base/Guid.h"
#include "platform/base/Types.h"

namespace engine {

class Node;

// The display services of a document node; E_NOINTERFACE for other nodes and interfaces.
HRESULT QueryLayoutInterface(Node* node, REFIID riid, void** ppv);

}  // namespace engine
