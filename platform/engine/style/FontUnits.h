#pragma once
// The measures of a face that the font-relative units ch and ex stand for (CSS Values 4,
// section 6.1.1): the advance of "0" and the x-height, in pixels at the font's size. The
// style layer asks them of the layer that measures text, which hands the cascade a source;
// without one (or where the face states none) each is half an em.
#include "platform/engine/style/FontSpec.h"

namespace engine {

struct FontUnits {
  double zero = 0;
  double xHeight = 0;
};

class FontUnitsSource {
 public:
  virtual ~FontUnitsSource() = default;
  virtual FontUnits unitsOf(const FontSpec& font) = 0;
};

}  // namespace engine
