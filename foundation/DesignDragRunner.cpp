/*
 * Fills a fresh CDataObj from the drag data and stays in DoDragDrop until the user drops or
 * cancels. HTML and text are stored only when present, whereas the calls that describe the source
 * run for every drag.
 */
#include "foundation/DesignDragRunner.h"

#include "foundation/DataObj.h"
#include "platform/com/DragDrop.h"

HRESULT CDesignDragRunner::RunDrag(const DesignDragData& data, DWORD* effect) {
  DWORD chosen = DROPEFFECT_NONE;
  CComPtr<CDataObj> object(new CDataObj);
  if (!data.htmlFormat.empty()) {
    CByteArray bytes;
    bytes.SetSize(static_cast<INT_PTR>(data.htmlFormat.size()));
    for (size_t i = 0; i < data.htmlFormat.size(); ++i) bytes[static_cast<INT_PTR>(i)] = data.htmlFormat[i];
    object->SetHtmlFormatBytes(bytes);
  }
  if (!data.text.IsEmpty()) {
    object->SetUnicodeText(data.text);
    object->SetAnsiTextAndLocale(data.text);
  }
  object->SetSourceWindow(data.source);
  object->SetProcessId();
  object->SetViewInfo(data.source);
  const HRESULT result = ::DoDragDrop(object, object, DROPEFFECT_COPY | DROPEFFECT_MOVE, &chosen);
  // The effect is optional; a cancelled drag reports DROPEFFECT_NONE.
  if (effect) *effect = chosen;
  return result;
}

CDesignDragRunner& CDesignDragRunner::Instance() {
  static CDesignDragRunner runner;
  return runner;
}
