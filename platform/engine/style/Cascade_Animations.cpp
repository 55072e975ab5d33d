// The cascade's part in transitions and animations: the page's timeline, and the
// clock's moments that change values counted into the cascade's generation.
#include "platform/engine/style/Animations.h"
#include "platform/engine/style/Cascade.h"

namespace engine {

AnimationTimeline& Cascade::animations() {
  if (!m_animations) m_animations = std::make_shared<AnimationTimeline>(*this, m_document);
  return *m_animations;
}

uint64_t Cascade::animationFrame() const { return m_animations ? m_animations->frame() : 0; }

}  // namespace engine
