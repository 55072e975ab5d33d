// The string list operation that rests on the text buffer's reference helpers.
#include "text/HtmlStr.h"
#include "text/StrArray.h"

void CStrArray::MakeRelativeToDocumentAll() {
  for (CString& entry : *this) {
    // Without a design document the entry stays as it is.
    CString relative(entry);
    CHtmlStr(entry).MakeRelativeToDocument(relative);
    entry = relative;
  }
}
