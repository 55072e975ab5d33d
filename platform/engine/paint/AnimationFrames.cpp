#include "platform/engine/paint/AnimationFrames.h"

#include <unordered_map>

#include "platform/engine/dom/Document.h"
#include "platform/engine/paint/PaintState.h"
#include "platform/engine/style/Animations.h"
#include "platform/engine/style/Cascade.h"
#include "platform/win/Timer.h"

namespace engine {

namespace {

// The id of the frame timer on the page's window; distinct from the view's and the caret's.
constexpr UINT_PTR kFrameTimer = 0x51A7AF;
// About sixty frames a second.
constexpr UINT kFrameInterval = 16;

// The pages waiting for a frame, by their window. UI thread only.
std::unordered_map<HWND, AnimationFrames*>& Waiting() {
  static std::unordered_map<HWND, AnimationFrames*> pages;
  return pages;
}

}  // namespace

AnimationFrames::~AnimationFrames() { disarm(); }

void AnimationFrames::painted(HWND window) {
  if (!window || !m_document->cascade().animations().running()) return disarm();
  if (m_timerWindow && m_timerWindow != window) disarm();
  SetTimer(window, kFrameTimer, kFrameInterval, &AnimationFrames::OnTimer);
  m_timerWindow = window;
  Waiting()[window] = this;
}

void AnimationFrames::windowChanged(HWND previous) {
  if (m_timerWindow == previous) disarm();
}

void AnimationFrames::disarm() {
  if (!m_timerWindow) return;
  KillTimer(m_timerWindow, kFrameTimer);
  Waiting().erase(m_timerWindow);
  m_timerWindow = nullptr;
}

void AnimationFrames::OnTimer(HWND window, UINT, UINT_PTR id, DWORD) {
  if (id != kFrameTimer) return;
  auto it = Waiting().find(window);
  if (it == Waiting().end()) return;
  AnimationFrames* frames = it->second;
  // One frame at a time: the painting it causes arms the next.
  frames->disarm();
  PaintStateOf(frames->m_document).invalidate(nullptr);
}

}  // namespace engine
