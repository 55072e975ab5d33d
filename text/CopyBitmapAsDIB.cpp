/*
 * Leaves the copying to CopyImage, where zero width and height keep the source's size.
 */
#include "text/CopyBitmapAsDIB.h"

#include "platform/win/Icon.h"

HBITMAP CopyBitmapAsDIB(HBITMAP bitmap) {
  return static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}
