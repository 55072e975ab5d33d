/*
 * Asks fontconfig for the names and languages of the configured fonts and folds them into a map
 * keyed by name, which merges repeats and yields the sorted order.
 */
#include "platform/gdi/FontFamilies.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>

#include "platform/base/Utf.h"
#include "platform/gdi/FontSystem.h"

namespace {

// A face name holds at most 31 characters.
constexpr size_t kFaceNameLimit = 32;

bool CoversJapanese(FcPattern* font) {
  FcLangSet* languages = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch || !languages) return false;
  // A match that differs only in territory still counts as covering; the set belongs to the
  // pattern, so it isn't freed here.
  return FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
}

}  // namespace

std::vector<InstalledFontFamily> ListInstalledFontFamilies() {
  std::map<std::u16string, bool> found;
  FcPattern* pattern = FcPatternCreate();
  // Listed patterns carry just the properties named here, so CoversJapanese depends on FC_LANG.
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_LANG, nullptr);
  FcFontSet* fonts = FcFontList(CFontSystem::Get().Config(), pattern, objects);
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    const bool japanese = CoversJapanese(fonts->fonts[i]);
    FcChar8* family = nullptr;
    for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
      std::u16string name = Utf8ToUtf16(reinterpret_cast<const char*>(family));
      // Counts UTF-16 units: 31 pass, 32 are skipped, and the font's remaining names are still
      // tried.
      if (name.empty() || name.size() >= kFaceNameLimit) continue;
      // A family is Japanese when any of its fonts is.
      bool& entry = found[name];
      // A new entry starts false; the OR keeps a later font without Japanese from clearing it.
      entry = entry || japanese;
    }
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::vector<InstalledFontFamily> families;
  families.reserve(found.size());
  for (const auto& [name, japanese] : found) families.push_back({name, japanese});
  return families;
}
