#include "platform/mfc/Document.h"

// The run-time class a program's document class names as its base.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
