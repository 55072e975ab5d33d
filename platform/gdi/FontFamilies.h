#pragma once
// The font families installed on the machine, as the program's font configuration lists them:
// every family name a font carries (localised names too), each once, with whether a font of
// the family covers Japanese.
//
// Threads: any thread; each call asks the configuration afresh.
#include <string>
#include <vector>

struct InstalledFontFamily {
  std::u16string name;
  bool japanese = false;
};

// Sorted by name; names too long for a face name (32 characters with the end) are left out.
std::vector<InstalledFontFamily> ListInstalledFontFamilies();
