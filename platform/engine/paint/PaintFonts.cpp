/*
 * Hands out a thread's fonts from a map that grows on each miss and is emptied as a whole, either
 * when an outermost pass begins or when the thread ends.
 */
#include "platform/engine/paint/PaintFonts.h"

#include <functional>
#include <string_view>

namespace engine {

PaintFonts& PaintFonts::ForThread() {
  thread_local PaintFonts fonts;
  return fonts;
}

PaintFonts::~PaintFonts() { clear(); }

PaintFonts::Pass::Pass() : m_kept(ForThread()) {
  // A nested pass finds the count above zero and leaves the outer one's fonts alone. At the start
  // of an outermost pass 64 fonts stay, while 65 are all deleted.
  if (m_kept.m_passes++ == 0 && m_kept.m_fonts.size() > kKeptFonts) m_kept.clear();
}

PaintFonts::Pass::~Pass() { --m_kept.m_passes; }

size_t PaintFonts::KeyHash::operator()(const PageFontRequest& key) const {
  return std::hash<std::u16string>()(key.families) ^ (std::hash<double>()(key.sizePx) * 31) ^
         (static_cast<size_t>(key.weight) << 8) ^ (key.italic ? 1 : 0) ^ (key.underline ? 2 : 0) ^
         (key.strikeOut ? 4 : 0) ^ std::hash<std::string>()(key.lang);
}

HFONT PaintFonts::get(const PageFontRequest& request) {
  if (auto found = m_fonts.find(request); found != m_fonts.end()) return found->second;
  HFONT font = CreatePageFont(request);
  m_fonts.emplace(request, font);
  return font;
}

void PaintFonts::clear() {
  for (const auto& [key, font] : m_fonts) DeleteObject(font);
  m_fonts.clear();
}

}  // namespace engine
