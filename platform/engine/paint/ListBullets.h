#pragma once
// The bullets of list items outside their items (disc, circle and square), drawn as shapes
// the size and place browsers give them: a square two thirds of the font's ascent, halved,
// standing on the line a little above its baseline, eight pixels and that two thirds before
// the item's text. The painting thread only.
#include "platform/base/Types.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/gdi/GdiTypes.h"

namespace engine {

// How far before the item's text a marker picture (list-style-image) ends, as browsers place it.
constexpr int kListPictureGap = 7;

// Whether the list style's marker is a bullet drawn as a shape, not text.
bool IsListBullet(ListStyle style);

// The bullet's square for an item whose text starts at contentLeft on a line of the baseline,
// in a font of the ascent.
RECT ListBulletRect(int contentLeft, int baseline, int ascent);

// Paints the bullet of the style in its square, smoothed at its edges, within clip.
void PaintListBullet(HDC dc, ListStyle style, const RECT& square, COLORREF color, double alpha, const RECT& clip);

}  // namespace engine
