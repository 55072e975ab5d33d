#pragma once
// IPageFiles: the files the frame keeps beside the open page: the design working copy, the
// preview's copy, the timed backup and the crash journal.
//
// Threads: UI thread only.
#include "platform/win/WinTypes.h"

class CString;
class CTimedBackup;

class IPageFiles {
 public:
  virtual ~IPageFiles() = default;

  // Writes the source text with a non-editable BODY over the design working copy, for the
  // preview to load; FALSE without a source view or before there is a working copy.
  virtual BOOL MakePreviewHtml() = 0;
  virtual const CString& GetDesignWorkingPath() const = 0;
  // The page's own file, empty for a page not yet saved. The design page is read from the
  // working copy beside it, so the design document's address names another file.
  virtual const CString& GetPagePath() const = 0;
  // The timed backup of the source text (also written when the program fails).
  virtual CTimedBackup& GetTimedBackup() = 0;
  // After a fault the text was written as a backup: the crash journal needs to keep it no longer.
  virtual void JournalTextKept() = 0;
};
