#include "panels/InstalledFontFamilies.h"

#include "platform/gdi/FontFamilies.h"
#include "text/StrArray.h"

namespace {

// Filled once, by the UI thread.
const CStrArray& Families() {
  static const CStrArray families = [] {
    CStrArray list;
    const std::vector<InstalledFontFamily> installed = ListInstalledFontFamilies();
    // Japanese faces first: they are the ones a Japanese page is set in.
    for (const bool japanese : {true, false})
      for (const InstalledFontFamily& family : installed)
        if (family.japanese == japanese) list.AddStr(family.name.c_str());
    return list;
  }();
  return families;
}

}  // namespace

void GetInstalledFontFamilies(CStrArray& names) { names = Families(); }
