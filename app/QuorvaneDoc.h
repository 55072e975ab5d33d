#pragma once
// CQuorvaneDoc: the class library's document class of the program. No document template is
// registered, so it is never made; the page lives in the design and source views.
#include "platform/mfc/Document.h"

class CQuorvaneDoc : public CDocument {
  DECLARE_DYNCREATE(CQuorvaneDoc)
};
