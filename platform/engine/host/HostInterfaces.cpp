#include "platform/engine/host/HostInterfaces.h"

// The engine's own identifiers; they only need to be distinct from its others.
#define QV_HOST_IID(name, n) const IID IID_##name = {0x51a70200 + (n), 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}}

QV_HOST_IID(IHTMLEventObj, 1);
QV_HOST_IID(IHTMLWindow2, 2);
QV_HOST_IID(IHTMLDataTransfer, 3);
