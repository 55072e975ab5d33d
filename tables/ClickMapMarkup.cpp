/*
 * Builds and edits the markup of image maps from area records. ShapeNameOf and AreaShapeOf map
 * shapes in opposite directions and let unknown text through. BuildMarkup puts the image tag in
 * front of what BuildMap returns, and both escape each value before quoting it, as WithAttribute
 * does when it edits an existing start tag. The methods share only constant name tables, so they
 * can be called in any order.
 */
#include "tables/ClickMapMarkup.h"

#include "text/StrArray.h"

// The original spelling is not kept: "POLY" becomes 多角形, which AreaShapeOf turns into "polygon".
CString CClickMapMarkup::ShapeNameOf(const CString& areaShape) {
  CString lower(areaShape);
  lower.MakeLower();
  if (lower == u"rect" || lower == u"rectangle") return kShapeNames[0];
  if (lower == u"circle" || lower == u"circ") return kShapeNames[1];
  if (lower == u"polygon" || lower == u"poly") return kShapeNames[2];
  return areaShape;
}

CString CClickMapMarkup::AreaShapeOf(const CString& shapeName) {
  static constexpr const char16_t* kAreaShapes[3] = {u"rect", u"circle", u"polygon"};
  const int index = ShapeIndexOf(shapeName);
  return index < 0 ? shapeName : CString(kAreaShapes[index]);
}

int CClickMapMarkup::ShapeIndexOf(const CString& shapeName) {
  for (int i = 0; i < 3; ++i)
    if (shapeName == kShapeNames[i]) return i;
  return -1;
}

CString CClickMapMarkup::FormatEntry(const CMapAreaRecord& area) {
  return u"【" + area.shape + u"】" + area.coords + u"【" + area.link + u"】";
}

// Reads the input once and never rereads its output, so the ampersands it writes are not escaped
// again; text that is already escaped does get its ampersands escaped a second time.
CString CClickMapMarkup::EscapeAttributeValue(const CString& value) {
  CString out;
  for (int i = 0; i < value.GetLength(); ++i) {
    switch (value[i]) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&#39;"; break;
      default: out += value[i];
    }
  }
  return out;
}

CString CClickMapMarkup::BuildMarkup(const CString& src, const CString& name, const std::vector<CMapAreaRecord>& areas) {
  CString markup;
  markup.Format(u"<img src='%s' usemap='#%s' >", EscapeAttributeValue(src).GetString(),
                EscapeAttributeValue(name).GetString());
  return markup + BuildMap(name, areas);
}

CString CClickMapMarkup::BuildMap(const CString& name, const std::vector<CMapAreaRecord>& areas) {
  CString markup;
  markup.Format(u"<map name='%s' >", EscapeAttributeValue(name).GetString());
  for (const CMapAreaRecord& area : areas)
    markup.AppendFormat(u"<area shape='%s' coords='%s' href='%s' >",
                        EscapeAttributeValue(AreaShapeOf(area.shape)).GetString(),
                        EscapeAttributeValue(area.coords).GetString(), EscapeAttributeValue(area.link).GetString());
  markup += u"</map>";
  return markup;
}

namespace {

bool IsTagBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

}  // namespace

// Walks the tag attribute by attribute instead of searching for the name, so the same word inside
// another attribute's quoted value cannot match.
CString CClickMapMarkup::WithAttribute(const CString& startTag, const CString& name, const CString& value) {
  const CString written = name + u"='" + EscapeAttributeValue(value) + u"'";
  const int n = startTag.GetLength();
  // Past "<" and the tag name.
  int i = 1;
  while (i < n && !IsTagBlank(startTag[i]) && startTag[i] != u'>' && startTag[i] != u'/') ++i;
  for (;;) {
    while (i < n && (IsTagBlank(startTag[i]) || startTag[i] == u'/')) ++i;
    if (i >= n || startTag[i] == u'>') break;
    const int nameStart = i;
    while (i < n && !IsTagBlank(startTag[i]) && startTag[i] != u'=' && startTag[i] != u'>' && startTag[i] != u'/') ++i;
    const CString attribute = startTag.Mid(nameStart, i - nameStart);
    // An attribute without "=" ends with its name; the blanks that j skips stay outside it.
    int end = i;
    int j = i;
    while (j < n && IsTagBlank(startTag[j])) ++j;
    if (j < n && startTag[j] == u'=') {
      ++j;
      while (j < n && IsTagBlank(startTag[j])) ++j;
      if (j < n && (startTag[j] == u'"' || startTag[j] == u'\'')) {
        // Only the quote character that opened the value closes it, so an apostrophe within double
        // quotes is plain text; with no closing quote the value runs to the end of the string.
        const int close = startTag.Find(startTag[j], j + 1);
        end = close < 0 ? n : close + 1;
      } else {
        end = j;
        while (end < n && !IsTagBlank(startTag[end]) && startTag[end] != u'>') ++end;
      }
    }
    if (attribute.CompareNoCase(name) == 0) {
      CString out = startTag;
      out.Delete(nameStart, end - nameStart);
      // Mid drops the name from the written text and leaves "='…'", so USEMAP=old becomes
      // USEMAP='#m' for the value #m.
      out.Insert(nameStart, (attribute + written.Mid(name.GetLength())).GetString());
      return out;
    }
    i = end;
  }
  // A new attribute goes after the last one, before the blanks and the "/" that end the tag.
  int at = i < n ? i : n;
  while (at > 1 && (IsTagBlank(startTag[at - 1]) || startTag[at - 1] == u'/')) --at;
  // With a tag ending in "src='a' />", the attribute goes right after 'a' and " />" stays behind
  // it.
  CString out = startTag;
  out.Insert(at, (u" " + written).GetString());
  return out;
}

CString CClickMapMarkup::NewMapName(const CStrArray& takenNames) {
  CStrArray taken;
  for (const CString& name : takenNames) {
    CString trimmed(name);
    trimmed.Trim();
    if (!trimmed.IsEmpty()) taken.AddStr(trimmed);
  }
  // With "new_map1 " and "new_map3" taken, the result is new_map2.
  for (int n = 1;; ++n) {
    CString name;
    name.Format(u"new_map%d", n);
    if (taken.Find(name) < 0) return name;
  }
}

// "##a#b#" gives "a#b": inner hashes stay, and a text of hashes alone gives an empty one.
CString CClickMapMarkup::StripHashes(const CString& useMap) {
  int first = 0, last = useMap.GetLength();
  while (first < last && useMap[first] == u'#') ++first;
  while (last > first && useMap[last - 1] == u'#') --last;
  return useMap.Mid(first, last - first);
}
