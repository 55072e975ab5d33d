/*
 * Unpacks the four fields in the order CTBDataObj wrote them.
 */
#include "app/TBDataObjReader.h"

#include "foundation/DataObj.h"
#include "app/TBDataObj.h"
#include "foundation/TransferTokens.h"
#include "platform/win/Clipboard.h"

CTBDataObjReader::CTBDataObjReader() {
  // Registering the same name again yields the same format id, so reader and writer agree.
  m_cfToolBarInformation = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(DataObjFormats::kToolBarInformation));
}

BOOL CTBDataObjReader::HasToolBarButton() { return IsDataAvailable(m_cfToolBarInformation); }

BOOL CTBDataObjReader::GetToolBarButton(TBButtonRecord& record) {
  DWORD fields[4] = {0, 0, 0, 0};
  if (!GetBytes(m_cfToolBarInformation, fields)) return FALSE;
  record.barId = fields[0];
  record.commandId = fields[1];
  // A token has meaning only in the process that made it; the other fields are still filled in.
  record.icon = IsFromThisProcess() ? CTransferTokens::Icon(fields[2]) : nullptr;
  record.stringIndex = static_cast<int>(fields[3]);
  return TRUE;
}

BOOL CTBDataObjReader::IsToolBarButtonDrop() {
  return HasToolBarButton() && HasPidData() && IsFromThisProcess();
}
