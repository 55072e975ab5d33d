#include "tables/ClickMapMarkup.h"

#include "text/StrArray.h"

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
  const CString escapedName = EscapeAttributeValue(name);
  CString markup;
  markup.Format(u"<img src='%s' usemap='#%s' ><map name='%s' >", EscapeAttributeValue(src).GetString(),
                escapedName.GetString(), escapedName.GetString());
  for (const CMapAreaRecord& area : areas)
    markup.AppendFormat(u"<area shape='%s' coords='%s' href='%s' >",
                        EscapeAttributeValue(AreaShapeOf(area.shape)).GetString(),
                        EscapeAttributeValue(area.coords).GetString(), EscapeAttributeValue(area.link).GetString());
  markup += u"</map>";
  return markup;
}

CString CClickMapMarkup::NewMapName(const CStrArray& takenNames) {
  CStrArray taken;
  for (const CString& name : takenNames) {
    CString trimmed(name);
    trimmed.Trim();
    if (!trimmed.IsEmpty()) taken.AddStr(trimmed);
  }
  for (int n = 1;; ++n) {
    CString name;
    name.Format(u"new_map%d", n);
    if (taken.Find(name) < 0) return name;
  }
}

CString CClickMapMarkup::StripHashes(const CString& useMap) {
  int first = 0, last = useMap.GetLength();
  while (first < last && useMap[first] == u'#') ++first;
  while (last > first && useMap[last - 1] == u'#') --last;
  return useMap.Mid(first, last - first);
}
