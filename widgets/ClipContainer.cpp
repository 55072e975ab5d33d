/*
 * The container opens before the clip is set, so ending it also undoes the clip.
 */
#include "widgets/ClipContainer.h"

#include "widgets/MyRect.h"

CClipContainer::CClipContainer(const RECT& rect, Gdiplus::Graphics* g) : graphics(g), state(g->BeginContainer()) {
  graphics->SetClip(CMyRect(rect).ToRect(), Gdiplus::CombineModeIntersect);
}

CClipContainer::~CClipContainer() { graphics->EndContainer(state); }
