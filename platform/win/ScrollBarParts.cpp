/*
 * Turns a scroll bar's numbers into pixels and back, working on a State that the caller owns.
 * LayoutOf is the common base: hit testing, dragging and painting all take the arrow and thumb
 * places from it, so what is drawn and what is hit follow the same arithmetic. SetInfo brings
 * range, page and position into agreement, and the layout code relies on that. During a thumb drag
 * trackPos runs apart from pos, and State::pressed tells which of the two counts.
 */
#include "platform/win/ScrollBarParts.h"

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"

namespace scrollbar {

// For 0 to 100 with a page of 10 the answer is 91, as positions 91 to 100 fill the last page.
// Without a page it is max itself. It never falls below min, which the clamps in ClampPos need.
int MaxPos(const State& s) {
  int span = s.page ? static_cast<int>(s.page) - 1 : 0;
  return std::max(s.min, s.max - span);
}

namespace {

void ClampPos(State& s) {
  s.pos = std::clamp(s.pos, s.min, MaxPos(s));
  s.trackPos = std::clamp(s.trackPos, s.min, MaxPos(s));
}

int Along(const RECT& bar, bool vertical, POINT p) { return vertical ? p.y - bar.top : p.x - bar.left; }

}  // namespace

// Example: length 200, thickness 16, range 0 to 99, page 25. The arrows take 16 each, the track is
// 168, the thumb 42, and 126 pixels of room serve 75 positions. Position 25 puts the thumb at 16 +
// 42 = 58, position 75 at 142, where it ends against the far arrow.
Layout LayoutOf(const RECT& bar, bool vertical, const State& s, int pos) {
  int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  Layout layout{length, std::min(thickness, length / 2), 0, 0};
  int track = length - 2 * layout.arrow;
  // Computed in 64 bits, because max - min + 1 can exceed an int.
  long long range = static_cast<long long>(s.max) - s.min + 1;
  // Returning here leaves thumbLength 0, which HitAt and Paint take to mean that there is no
  // thumb.
  if (track <= 0 || range <= 0 || (s.page && static_cast<long long>(s.page) >= range)) return layout;
  layout.thumbLength = s.page ? std::max(8, static_cast<int>(track * static_cast<long long>(s.page) / range))
                              : std::max(8, thickness);
  // The minimum of 8 may exceed a very short track; this cap keeps the room below from going
  // negative.
  layout.thumbLength = std::min(layout.thumbLength, track);
  long long span = static_cast<long long>(MaxPos(s)) - s.min;
  int room = track - layout.thumbLength;
  layout.thumbStart = layout.arrow + (span > 0 ? static_cast<int>(room * (static_cast<long long>(pos) - s.min) / span) : 0);
  return layout;
}

Hit HitAt(const RECT& bar, bool vertical, const State& s, POINT p) {
  if (p.x < bar.left || p.x >= bar.right || p.y < bar.top || p.y >= bar.bottom) return Hit::None;
  Layout layout = LayoutOf(bar, vertical, s, s.pos);
  int at = Along(bar, vertical, p);
  if (at < layout.arrow) return Hit::LineUp;
  if (at >= layout.length - layout.arrow) return Hit::LineDown;
  if (!layout.thumbLength) return Hit::None;
  if (at < layout.thumbStart) return Hit::PageUp;
  if (at >= layout.thumbStart + layout.thumbLength) return Hit::PageDown;
  return Hit::Thumb;
}

int PosForPointer(const RECT& bar, bool vertical, const State& s, int at) {
  Layout layout = LayoutOf(bar, vertical, s, s.pos);
  int room = layout.length - 2 * layout.arrow - layout.thumbLength;
  if (room <= 0) return s.pos;
  int start = vertical ? bar.top : bar.left;
  // Taking off the grab offset keeps the thumb under the same point of the pointer instead of
  // jumping its start there.
  int offset = std::clamp(at - start - s.grab - layout.arrow, 0, room);
  long long span = static_cast<long long>(MaxPos(s)) - s.min;
  // Adding half the room rounds to the nearest position: offset 10 of 126 over 75 positions gives
  // 813 / 126 = 6, where plain division would give 5.
  return s.min + static_cast<int>((offset * span + room / 2) / room);
}

int SetInfo(State& s, const SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    s.min = info.nMin;
    s.max = std::max(info.nMin, info.nMax);
  }
  // Follows the range because the page is capped by it: 0 to 9 with a page of 50 stores 10.
  if (info.fMask & SIF_PAGE) {
    long long range = static_cast<long long>(s.max) - s.min + 1;
    s.page = static_cast<UINT>(std::min<long long>(info.nPage, range));
  }
  if (info.fMask & SIF_POS) s.pos = info.nPos;
  // Needed even without SIF_POS, since a new range or page can leave the old position outside.
  ClampPos(s);
  // A program that updates the bar during a drag must not pull the thumb away from the pointer, so
  // trackPos is kept then.
  if (s.pressed != Hit::Thumb) s.trackPos = s.pos;
  return s.pos;
}

BOOL GetInfo(const State& s, SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    info.nMin = s.min;
    info.nMax = s.max;
  }
  if (info.fMask & SIF_PAGE) info.nPage = s.page;
  if (info.fMask & SIF_POS) info.nPos = s.pos;
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = s.pressed == Hit::Thumb ? s.trackPos : s.pos;
  return TRUE;
}

int CodeFor(Hit hit) {
  switch (hit) {
    case Hit::LineUp: return SB_LINEUP;
    case Hit::LineDown: return SB_LINEDOWN;
    case Hit::PageUp: return SB_PAGEUP;
    case Hit::PageDown: return SB_PAGEDOWN;
    default: return -1;
  }
}

void Paint(HDC dc, const RECT& bar, bool vertical, const State& s, bool enabled) {
  look::Fill(dc, bar, look::Role::Face);
  // A dragged thumb is drawn at trackPos, even while pos still holds the old value.
  Layout layout = LayoutOf(bar, vertical, s, s.pressed == Hit::Thumb ? s.trackPos : s.pos);
  auto span = [&](int from, int to) {
    return vertical ? RECT{bar.left, bar.top + from, bar.right, bar.top + to}
                    : RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
  };
  RECT first = span(0, layout.arrow), last = span(layout.length - layout.arrow, layout.length);
  if (s.pressed == Hit::LineUp) look::Fill(dc, first, look::Role::Pressed);
  if (s.pressed == Hit::LineDown) look::Fill(dc, last, look::Role::Pressed);
  look::Role mark = enabled ? look::Role::Mark : look::Role::DisabledText;
  look::DrawArrow(dc, first, vertical ? look::Arrow::Up : look::Arrow::Left, mark);
  look::DrawArrow(dc, last, vertical ? look::Arrow::Down : look::Arrow::Right, mark);
  if (layout.thumbLength && enabled) {
    RECT thumb = span(layout.thumbStart, layout.thumbStart + layout.thumbLength);
    if (vertical) {
      thumb.left += 2;
      thumb.right -= 2;
    } else {
      thumb.top += 2;
      thumb.bottom -= 2;
    }
    look::Fill(dc, thumb, s.pressed == Hit::Thumb ? look::Role::HotBorder : look::Role::Border);
  }
}

}  // namespace scrollbar
