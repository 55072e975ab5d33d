#include "platform/engine/paint/CaretBlink.h"

#include <unordered_map>

#include "platform/base/Time.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PaintState.h"
#include "platform/engine/positions/MarkupPointer.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Timer.h"

namespace engine {

namespace {

// The id of the blink timer on the page's window; distinct from the view's own timers.
constexpr UINT_PTR kBlinkTimer = 0x51A7CA;

// The carets whose timer runs, by their window. UI thread only: timers and the
// pages they belong to live there.
std::unordered_map<HWND, CaretBlink*>& Blinking() {
  static std::unordered_map<HWND, CaretBlink*> carets;
  return carets;
}

// Half a blink period; 0 when the caret does not blink.
DWORD BlinkTime() {
  UINT t = GetCaretBlinkTime();
  return t == 0xFFFFFFFFu ? 0 : t;
}

}  // namespace

CaretBlink::CaretBlink(Document* document) : m_document(document) {}

CaretBlink::~CaretBlink() { disarm(); }

void CaretBlink::moveTo(const Boundary& position) {
  if (!m_position) m_position = MarkupPointer::Create(m_document);
  RECT before = clientRect();
  m_position->boundary().set(position);
  PaintState& state = PaintStateOf(m_document);
  if (m_visible) {
    RECT after = clientRect();
    state.invalidate(&before);
    state.invalidate(&after);
    restart();
  }
}

void CaretBlink::setVisible(bool visible) {
  if (visible == m_visible) {
    if (visible) restart();  // showing again lights it at once
    return;
  }
  m_visible = visible;
  RECT r = clientRect();
  PaintStateOf(m_document).invalidate(&r);
  if (visible) restart();
  else disarm();
}

bool CaretBlink::place(CaretPlace& out) {
  return m_position && m_position->positioned() && m_position->document() == m_document &&
         m_document->layout().placeOf(m_position->position(), out);
}

RECT CaretBlink::clientRect() {
  CaretPlace p;
  if (!place(p)) return {};
  POINT at = m_document->layout().clientPositionOfPlace(p);
  return {at.x, at.y, at.x + 1, at.y + p.height};
}

bool CaretBlink::litNow() const {
  if (!m_visible) return false;
  DWORD blink = BlinkTime();
  if (blink == 0) return true;
  const DWORD since = timeGetTime() - m_phaseStart;
  if (since >= kRestAfter) return true;
  return (since / blink) % 2 == 0;
}

void CaretBlink::paint(HDC dc) {
  if (!litNow()) return;
  CaretPlace p;
  if (!place(p)) return;
  RECT r = clientRect();
  // The caret takes the colour of the text it stands in.
  COLORREF color = RGB(0, 0, 0);
  if (Element* scope = ScopeOf(m_position->position()))
    if (const BoxStyle* style = m_document->layout().styleOf(scope)) color = style->color;
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void CaretBlink::restart() {
  m_phaseStart = timeGetTime();
  arm();
}

void CaretBlink::arm() {
  HWND window = PaintStateOf(m_document).window();
  DWORD blink = BlinkTime();
  if (!m_visible || !window || blink == 0) return;
  if (m_timerWindow && m_timerWindow != window) disarm();
  // Re-arming restarts the period with the phase.
  SetTimer(window, kBlinkTimer, blink, &CaretBlink::OnTimer);
  m_timerWindow = window;
  Blinking()[window] = this;
}

void CaretBlink::disarm() {
  if (!m_timerWindow) return;
  KillTimer(m_timerWindow, kBlinkTimer);
  Blinking().erase(m_timerWindow);
  m_timerWindow = nullptr;
}

void CaretBlink::windowChanged(HWND previous) {
  if (m_timerWindow == previous) disarm();
  if (m_visible) arm();
}

void CaretBlink::OnTimer(HWND window, UINT, UINT_PTR id, DWORD) {
  if (id != kBlinkTimer) return;
  auto it = Blinking().find(window);
  if (it == Blinking().end()) return;
  CaretBlink* caret = it->second;
  RECT r = caret->clientRect();
  PaintStateOf(caret->m_document).invalidate(&r);
  // Resting: this paint shows it lit for good, and no tick follows until it moves or shows again.
  if (timeGetTime() - caret->m_phaseStart >= kRestAfter) caret->disarm();
}

}  // namespace engine
