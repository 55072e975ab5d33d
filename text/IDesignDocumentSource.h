#pragma once
// What the text helpers need of the application shell: the URL of the document shown in the
// design view, and the name of the design view's working copy. The main frame registers its
// implementation at start-up; without one there is no design document.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"
#include "platform/mfc/String.h"

class IDesignDocumentSource {
 public:
  virtual ~IDesignDocumentSource() = default;
  // 1 and the document's URL when the design view holds a document; 0 otherwise.
  virtual BOOL GetDesignDocumentUrl(CString& url) = 0;
  // The temporary file name that belongs to the design view's working copy.
  virtual CString GetWorkingCopyTmpName() = 0;
};

// Filled by the main frame. The source reads the design view: UI thread only.
inline constinit ServiceSlot<IDesignDocumentSource*> g_designDocumentSource{"design document source"};
