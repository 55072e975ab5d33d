#pragma once
// Rasterising the paint effects of one box into pixel layers: rounded shapes,
// gradients, shadows and borders with rounded corners, and the matrix of a transform.
// The painting thread only.
#include <vector>

#include "platform/engine/paint/PixelLayer.h"
#include "platform/engine/style/PaintEffects.h"

namespace engine {

// The border box with the style's corner radii resolved against it and fitted.
RoundedRect BorderShape(const RECT& borderBox, const PaintEffects* effects);
// The inner edge of a border: section 5.2 of CSS Backgrounds 3 takes the widths off the radii.
RoundedRect PaddingShape(const RoundedRect& border, const int (&widths)[4]);

// Blends a premultiplied colour over one pixel with a coverage.
void BlendPixel(uint32_t& dest, uint32_t color, double alpha, double coverage);

// Each gradient layer over the painting area (the border box), placed in the
// positioning area (the padding box), the last layer at the bottom.
void PaintGradientLayers(PixelLayer& layer, const std::vector<GradientLayer>& layers, const RECT& positioningArea,
                         const RECT& paintingArea);
// A gradient's stops placed along a gradient line of one length, with their colours
// premultiplied: worked out once for all the pixels a layer paints from it.
class GradientLine {
 public:
  GradientLine(const Gradient& gradient, double lineLength);
  // The colour at a distance t (pixels) along the line, into premultiplied ARGB.
  uint32_t colorAt(double t) const;

 private:
  bool m_repeating = false;
  std::vector<double> m_positions;
  std::vector<uint32_t> m_colors;
};

// Keeps what lies inside `keep` (and outside `cut` when given), fading the edges.
void MaskLayer(PixelLayer& layer, const RoundedRect& keep, const RoundedRect* cut);

// The outer (or the inset) shadows of a box, the first one on top, drawn into dc
// within clip: outer ones outside the border shape, inset ones inside the padding shape.
void PaintBoxShadows(HDC dc, const RoundedRect& border, const RoundedRect& padding, const std::vector<Shadow>& shadows,
                     bool inset, const RECT& clip);

// Borders along a rounded border box: each side's colour between the outer and the
// inner curve, the sides meeting on the lines through the corners. dashes (when given)
// holds each side's dash length, 0 for an unbroken side, the dashes following the
// corners' curves; alphas (when given) each side's colour's alpha.
void PaintRoundedBorders(HDC dc, const RoundedRect& outer, const RoundedRect& inner, const uint32_t (&colors)[4],
                         const int (&widths)[4], const RECT& clip, const int* dashes = nullptr,
                         const double* alphas = nullptr);

}  // namespace engine
