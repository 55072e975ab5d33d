#include "launcher/FontProbe.h"

#include <fontconfig/fontconfig.h>

#include "platform/gdi/FontSystem.h"

const std::vector<std::string>& EditorUiFontFamilies() {
  static const std::vector<std::string> families{"IPAGothic", "IPAPGothic"};
  return families;
}

std::vector<std::string> MissingFontFamilies(const std::vector<std::string>& families) {
  // The configuration the editor's drawing resolves faces through (its pinned font folders,
  // or the machine's own when those hold no fonts): a face it cannot list, it cannot draw.
  FcConfig* config = CFontSystem::Get().Config();
  std::vector<std::string> missing;
  for (const std::string& family : families) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    if (!fonts || fonts->nfont == 0) missing.push_back(family);
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
  }
  return missing;
}
