/*
 * Reads the track lists of a grid container and works out how its size is shared between fixed and
 * fr tracks. Analyze does this in a fixed order: parse both lists, measure the container, sum the
 * tracks, then derive the free size and the pixels per fr. The getters return what the last
 * Analyze stored. BuildTrackTemplate stands apart: it needs only a text, no container.
 */
#include "tables/GridAnal.h"

#include <cmath>
#include <cstdlib>

#include "text/CssLengthConv.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

void CGridAnal::ParseTrack(const CString& text, float& value, CString& unit) {
  value = 0;
  unit = u"";
  CHtmlStr piece(text);
  if (!piece.HasNumber()) return;
  const CString number = piece.GetNumberPart();
  if (number.IsEmpty()) return;
  // A piece without a number has already left with 0 and an empty unit, so it still takes its
  // place in the list and later indices stay right.
  value = std::strtof(number.ToUtf8().c_str(), nullptr);
  unit = piece.GetUnitPart();
}

void CGridAnal::ParseTrackList(const CString& text, NumUnitA& tracks) {
  CStrArray pieces;
  pieces.Split(text, u' ');
  tracks.RemoveAll();
  for (int i = 0; i < pieces.GetSize(); ++i) {
    NumUnit track;
    ParseTrack(pieces[i], track.value, track.unit);
    tracks.Add(track);
  }
}

float CGridAnal::TrackToPixels(float value, const CString& unit, BOOL column) const {
  CCssLengthConv conv;
  conv.SetElement(m_element.p);
  return conv.CssLengthToPixels(value, unit, column ? 6 : 7);
}

// For "100px 1fr 2fr" fixed becomes 100 and fr becomes 3.
void CGridAnal::Sum(const NumUnitA& tracks, BOOL column, float& fixed, float& fr) const {
  fixed = 0;
  fr = 0;
  for (int i = 0; i < tracks.GetSize(); ++i) {
    if (IsFr(tracks[i].unit))
      fr += tracks[i].value;
    else
      fixed += TrackToPixels(tracks[i].value, tracks[i].unit, column);
  }
}

float CGridAnal::PerFr(float free, float fr) {
  // Without an fr track, or with fixed tracks filling the container, one fr is worth
  // nothing; a division here would give inf or NaN that could end up in the page's CSS.
  if (fr <= 0 || free <= 0) return 0;
  // 300 free pixels over 3 fr give 100; a tiny fr sum can still overflow the division, which the
  // next line turns into 0.
  const float per = free / fr;
  return std::isfinite(per) ? per : 0;
}

void CGridAnal::Analyze() {
  CString columns, rows;
  GetStyleValue(u"-ms-grid-columns", columns);
  GetStyleValue(u"-ms-grid-rows", rows);
  ParseTrackList(columns, m_columns);
  ParseTrackList(rows, m_rows);
  RECT offset{};
  if (!IsEmpty()) GetOffsetRect(offset);
  // The offset rectangle's right and bottom edges are its last pixels, so these are one less
  // than the offset width and height.
  m_width = static_cast<float>(std::max<LONG>(0, offset.right - offset.left));
  m_height = static_cast<float>(std::max<LONG>(0, offset.bottom - offset.top));
  Sum(m_columns, TRUE, m_fixedWidth, m_columnFr);
  Sum(m_rows, FALSE, m_fixedHeight, m_rowFr);
  // Goes negative when the fixed tracks are wider than the container; PerFr and GetTrackShare both
  // answer 0 for that.
  m_freeWidth = m_width - m_fixedWidth;
  m_pixelsPerColumnFr = PerFr(m_freeWidth, m_columnFr);
  m_freeHeight = m_height - m_fixedHeight;
  m_pixelsPerRowFr = PerFr(m_freeHeight, m_rowFr);
}

void CGridAnal::GetTrack(int index, float& value, CString& unit, BOOL column) const {
  const NumUnitA& tracks = column ? m_columns : m_rows;
  value = 0;
  unit = u"";
  if (index < 0 || index >= tracks.GetSize()) return;
  value = tracks[index].value;
  unit = tracks[index].unit;
}

float CGridAnal::GetTrackShare(int index, BOOL column) const {
  float value = 0;
  CString unit;
  GetTrack(index, value, unit, column);
  if (IsFr(unit)) return value;
  const float free = column ? m_freeWidth : m_freeHeight;
  if (free <= 0) return 0;
  // With 300 free pixels a 150px track gives 0.5, while a 2fr track has already returned its plain
  // 2.
  return TrackToPixels(value, unit, column) / free;
}

void CGridAnal::BuildTrackTemplate(const CString& trackList, int index, CString& result) {
  // Overwrites the columns that Analyze read, even when the text is a row list, so use a separate
  // object for this. "100px 1fr 2fr" with index 1 gives "100.00px ~~wild~~ 2.00fr ".
  ParseTrackList(trackList, m_columns);
  result = u"";
  for (int i = 0; i < m_columns.GetSize(); ++i) {
    if (i == index) {
      result += u"~~wild~~ ";
      continue;
    }
    CString track;
    track.Format(u"%.2f%s ", static_cast<double>(m_columns[i].value), m_columns[i].unit.GetString());
    result += track;
  }
}
