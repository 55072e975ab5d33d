#pragma once
// CGridAnal: one grid container of the design page in the prefixed grid syntax: its
// -ms-grid-columns and -ms-grid-rows track lists read into tracks (a number and a unit each),
// the container's size, and what one fr is worth in each direction. A short-lived value:
// assign the container, Analyze, read the results.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class CGridAnal : public CElementPtr {
 public:
  struct NumUnit {
    float value = 0;
    CString unit;  // empty for a track without number or unit
  };
  class NumUnitA : public CArray<NumUnit> {};

  CGridAnal() = default;
  ~CGridAnal() = default;
  CGridAnal& operator=(const CElementPtr& element) {
    CElementPtr::operator=(element);
    return *this;
  }

  // Reads both track lists, measures the container and works out the fr sizes.
  void Analyze();

  int GetColumnCount() const { return static_cast<int>(m_columns.GetSize()); }
  int GetRowCount() const { return static_cast<int>(m_rows.GetSize()); }
  // The track's number and unit; 0 and "" for an index out of range.
  void GetTrack(int index, float& value, CString& unit, BOOL column) const;
  // A track that is not in fr, in pixels (a bare number counts as pixels).
  float TrackToPixels(float value, const CString& unit, BOOL column) const;
  // An fr track's number; any other track's pixels as a part of the free size, 0 when fixed
  // tracks leave no free size (so no share ever becomes infinite).
  float GetTrackShare(int index, BOOL column) const;
  // The track list re-written with "~~wild~~" in place of the track at the index, every
  // other track as "%.2f%s ", so the result ends with a blank; no placeholder for an index
  // outside the tracks. Parses the text into the columns.
  void BuildTrackTemplate(const CString& trackList, int index, CString& result);

  // Splits at every blank, keeping empty pieces (two blanks give an empty track).
  static void ParseTrackList(const CString& text, NumUnitA& tracks);
  static void ParseTrack(const CString& text, float& value, CString& unit);
  static bool IsFr(const CString& unit) { return unit.CompareNoCase(u"fr") == 0; }

  float GetWidth() const { return m_width; }
  float GetHeight() const { return m_height; }
  float GetFixedWidth() const { return m_fixedWidth; }
  float GetFixedHeight() const { return m_fixedHeight; }
  float GetColumnFr() const { return m_columnFr; }
  float GetRowFr() const { return m_rowFr; }
  float GetFreeWidth() const { return m_freeWidth; }
  float GetFreeHeight() const { return m_freeHeight; }
  // Pixels per fr; 0 without an fr track or without free size.
  float GetPixelsPerColumnFr() const { return m_pixelsPerColumnFr; }
  float GetPixelsPerRowFr() const { return m_pixelsPerRowFr; }

 private:
  void Sum(const NumUnitA& tracks, BOOL column, float& fixed, float& fr) const;
  static float PerFr(float free, float fr);

  float m_width = 0;
  float m_fixedWidth = 0;
  float m_columnFr = 0;
  float m_freeWidth = 0;
  float m_pixelsPerColumnFr = 0;
  float m_height = 0;
  float m_fixedHeight = 0;
  float m_rowFr = 0;
  float m_freeHeight = 0;
  float m_pixelsPerRowFr = 0;
  NumUnitA m_columns;
  NumUnitA m_rows;
};
