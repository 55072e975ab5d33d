/*
 * Offers one button as a block of global memory under a registered format, and adds the process id
 * so that a reader can tell whether the icon token belongs to its own process.
 */
#include "app/TBDataObj.h"

#include "foundation/TransferTokens.h"
#include "platform/win/Clipboard.h"

CTBDataObj::CTBDataObj() { CTBDataObj::InitFormats(); }

void CTBDataObj::InitFormats() {
  m_cfToolBarInformation = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(DataObjFormats::kToolBarInformation));
  OfferFormat(FORMATETC{m_cfToolBarInformation, nullptr, 0, -1, TYMED_HGLOBAL});
}

void CTBDataObj::SetToolBarButton(UINT barId, UINT commandId, HICON icon, int stringIndex) {
  const DWORD record[4] = {barId, commandId, CTransferTokens::ForIcon(icon), static_cast<DWORD>(stringIndex)};
  StoreMemory(m_cfToolBarInformation, record, sizeof record);
  SetProcessId();
}
