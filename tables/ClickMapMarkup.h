#pragma once
// CClickMapMarkup: the text side of the image-map editor. An area is held as a record of its
// shape (the Japanese name the shape list shows, or an area shape the editor does not know),
// its coordinate text and its link; the area list shows each record as one entry
// "【shape】coords【link】". The records, not the shown entries, are what the editor reads back,
// so a link holding "【" or "】" keeps its text. The markup written into the page quotes every
// value as an attribute value, so a link or a path with an apostrophe or an angle bracket
// cannot end its attribute or open a tag.
//
// Threads: any; nothing here is shared.
#include <vector>

#include "platform/mfc/String.h"

class CStrArray;

struct CMapAreaRecord {
  CString shape;
  CString coords;
  CString link;
  bool operator==(const CMapAreaRecord& other) const = default;
};

class CClickMapMarkup {
 public:
  // The shape list's names, by shape index (rectangle, circle, polygon).
  static constexpr const char16_t* kShapeNames[3] = {u"四角形", u"円形", u"多角形"};

  // The shape list's name of an area's shape attribute ("rect" and "rectangle", "circle" and
  // "circ", "polygon" and "poly", ignoring case); any other value unchanged.
  static CString ShapeNameOf(const CString& areaShape);
  // The area shape attribute of a shape list name ("rect", "circle", "polygon"); any other text
  // unchanged.
  static CString AreaShapeOf(const CString& shapeName);
  // The index of a shape list name, -1 for any other text.
  static int ShapeIndexOf(const CString& shapeName);
  // The entry the area list shows: 【shape】coords【link】.
  static CString FormatEntry(const CMapAreaRecord& area);
  // The text with &, <, >, " and ' as character references, for a quoted attribute value.
  static CString EscapeAttributeValue(const CString& value);
  // The image and its map: <img src='…' usemap='#name' ><map name='…' >, one <area …> per
  // record in order, then </map>.
  static CString BuildMarkup(const CString& src, const CString& name, const std::vector<CMapAreaRecord>& areas);
  // The map alone, as BuildMarkup writes it.
  static CString BuildMap(const CString& name, const std::vector<CMapAreaRecord>& areas);
  // A start tag as written with the attribute's value replaced where it stands (its name as
  // written, its value quoted as BuildMarkup quotes), or added before the tag's end; every
  // other attribute and blank stays.
  static CString WithAttribute(const CString& startTag, const CString& name, const CString& value);
  // "new_map%d" with the smallest number from 1 that is not among the names (trimmed, empty
  // ones left out, compared exactly).
  static CString NewMapName(const CStrArray& takenNames);
  // A usemap value without every leading and trailing "#".
  static CString StripHashes(const CString& useMap);
};
