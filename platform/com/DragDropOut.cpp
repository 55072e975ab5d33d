/*
 * Offers a drag's data to other programs through the display's IForeignDragSource once the pointer
 * is over none of our windows. Track decides on each move whether the drag is outside, and Drop
 * and Leave act only while it is. The source begun by the first successful offer is kept across
 * re-entries until the destructor ends it.
 */
#include "platform/com/DragDropOut.h"

#include "platform/com/DragDrop.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Window.h"

namespace {

// The formats of `data` that other programs take (text, HTML, file lists), with their bytes.
ForeignDragData ForeignDragDataOf(IDataObject* data) {
  ForeignDragData offered;
  const UINT formats[] = {CF_UNICODETEXT, RegisterClipboardFormatW(u"HTML Format"), CF_HDROP};
  for (UINT format : formats) {
    FORMATETC wanted{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    // A format the data object cannot supply is left out; the others are still offered.
    if (data->GetData(&wanted, &medium) != S_OK) continue;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
      if (const auto* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal))) {
        offered.formats.emplace_back(format, std::string(bytes, GlobalSize(medium.hGlobal)));
        GlobalUnlock(medium.hGlobal);
      }
    }
    ReleaseStgMedium(&medium);
  }
  return offered;
}

}  // namespace

CDragOut::~CDragOut() {
  // The window outside must be left before End closes the whole drag.
  if (m_out) Leave();
  if (m_source) m_source->End();
}

bool CDragOut::Track(POINT screen, DWORD keyState) {
  if (WindowFromPoint(screen)) {
    if (m_out) Leave();
    return false;
  }
  if (!m_tried) {
    // The data is read once, when the pointer first leaves the program.
    m_tried = true;
    IDisplayBackend* display = g_displayBackend.Get();
    IForeignDragSource* source = display ? display->ForeignDragSource() : nullptr;
    if (source && source->Begin(ForeignDragDataOf(m_data), m_ok, m_answers)) m_source = source;
  }
  if (!m_source) return false;
  m_out = true;
  // Effects the source did not allow are masked out: with copy and move allowed (3), an answer of
  // link (4) becomes 0.
  m_effect = m_source->Over(screen, keyState) & m_ok;
  return true;
}

DWORD CDragOut::Drop() {
  if (!m_out) return DROPEFFECT_NONE;
  // Cleared first so that the destructor calls only End after a drop, without a Leave.
  m_out = false;
  return m_source->Drop() & m_ok;
}

void CDragOut::Leave() {
  if (!m_out) return;
  m_out = false;
  m_source->Leave();
}
