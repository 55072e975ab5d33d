#include "platform/engine/paint/PaintFonts.h"

#include <cstring>
#include <functional>
#include <string_view>

namespace engine {

PaintFonts& PaintFonts::ForThread() {
  thread_local PaintFonts fonts;
  return fonts;
}

PaintFonts::~PaintFonts() { clear(); }

PaintFonts::Pass::Pass() : m_kept(ForThread()) {
  if (m_kept.m_passes++ == 0 && m_kept.m_fonts.size() > kKeptFonts) m_kept.clear();
}

PaintFonts::Pass::~Pass() { --m_kept.m_passes; }

bool PaintFonts::Key::operator==(const Key& other) const { return std::memcmp(&log, &other.log, sizeof log) == 0; }

size_t PaintFonts::KeyHash::operator()(const Key& key) const {
  return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(&key.log), sizeof key.log));
}

HFONT PaintFonts::get(const LOGFONTW& log) {
  if (auto found = m_fonts.find(Key{log}); found != m_fonts.end()) return found->second;
  HFONT font = CreateFontIndirectW(&log);
  m_fonts.emplace(Key{log}, font);
  return font;
}

void PaintFonts::clear() {
  for (const auto& [key, font] : m_fonts) DeleteObject(font);
  m_fonts.clear();
}

}  // namespace engine
