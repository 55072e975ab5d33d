#include "source/PasteAttr.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/RichEditFormat.h"
#include "foundation/Settings.h"
#include "css/MildCss.h"
#include "source/ClassStyleMemo.h"
#include "source/RichSView.h"
#include "text/CssLengthConv.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {

COLORREF ParseColour(const CString& value) {
  // One parser per thread keeps its table of colour names: building the table for every
  // declaration cost more than the rest of colouring together.
  thread_local CHtmlStr parser;
  parser.SetText(value.GetString());
  return parser.ToColorRef();
}

// The leading number of the value (as atof reads it) and the unit after it, as points.
float LengthToPoints(const CString& raw) {
  CString value(raw);
  value.Trim();
  std::string ascii;
  int i = 0;
  for (; i < value.GetLength(); ++i) {
    const char16_t c = value[i];
    const bool numeric = (c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' ||
                         ((c == u'+' || c == u'-') && (i == 0 || value[i - 1] == u'e' || value[i - 1] == u'E'));
    if (!numeric) break;
    ascii.push_back(static_cast<char>(c));
  }
  std::size_t used = 0;
  float number = 0.0f;
  try {
    number = ascii.empty() ? 0.0f : std::stof(ascii, &used);
  } catch (...) {
    number = 0.0f;
    used = 0;
  }
  // What atof did not take (an exponent letter of "2em", say) belongs to the unit.
  const CString unit = value.Mid(static_cast<int>(used));
  CCssLengthConv conv;
  return PointsFromPixels(conv.CssLengthToPixels(number, unit.GetString(), 0));
}

// Words separated by blanks outside brackets and quotes.
void SplitWords(const CString& value, CStrArray& words) {
  CString word;
  int depth = 0;
  char16_t quote = 0;
  for (int i = 0; i < value.GetLength(); ++i) {
    const char16_t c = value[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')' && depth > 0) {
      --depth;
    } else if (depth == 0 && CHtmlStr::IsBlankChar(c)) {
      if (!word.IsEmpty()) words.Add(word);
      word.Empty();
      continue;
    }
    word += c;
  }
  if (!word.IsEmpty()) words.Add(word);
}

CRichAttrBase* MakeUnderline(const CString& value) {
  auto* attr = new CRichAttrULine;
  CStrArray words;
  SplitWords(value, words);
  static const struct {
    const char16_t* word;
    int type;
  } kTypes[] = {{u"solid", 1}, {u"double", 3}, {u"dotted", 4}, {u"dashed", 5}, {u"wavy", 8}};
  for (INT_PTR i = 0; i < words.GetSize(); ++i)
    if (words[i].CompareNoCase(u"none") == 0) attr->underline = 0;
  if (attr->underline) {
    bool typed = false;
    for (INT_PTR i = 0; i < words.GetSize() && !typed; ++i)
      for (const auto& t : kTypes)
        if (words[i].CompareNoCase(t.word) == 0) {
          attr->underlineType = t.type;
          typed = true;
          break;
        }
    CHtmlStr colours;
    colours.EnsureColorNames();
    const int at = words.FindColorValue(colours, 0);
    if (at >= 0) attr->underlineColor = ParseColour(words[at]);
  }
  return attr;
}

CString FaceName(const CString& value) {
  CString face(value);
  face.Trim();
  // The control knows bare face names only: 'メイリオ' is the face メイリオ.
  if (face.GetLength() >= 2 && (face[0] == u'\'' || face[0] == u'"') && face[face.GetLength() - 1] == face[0])
    face = face.Mid(1, face.GetLength() - 2);
  return face;
}

}  // namespace

void CPasteAttr::AddDeclaration(LPCWSTR propertyText, LPCWSTR valueText) {
  CString property(propertyText);
  property.Trim();
  property.MakeLower();
  const CString value(valueText);
  CRichAttrBase* attr = nullptr;
  if (property == u"color") {
    attr = new CRichAttrColor(ParseColour(value));
  } else if (property == u"background-color") {
    attr = new CRichAttrBackColor(ParseColour(value));
  } else if (property == u"font-size") {
    attr = new CRichAttrFontSize(LengthToPoints(value));
  } else if (property == u"line-height") {
    attr = new CRichAttrLineSpace(LengthToPoints(value));
  } else if (property == u"font-weight") {
    CString weight(value);
    weight.Trim();
    if (weight.IsEmpty()) return;
    CHtmlStr number(weight.GetString());
    const double n = number.HasNumber() ? number.GetNumberValue() : 0.0;
    if (n > 0 && number.GetUnitPart().IsEmpty()) {
      attr = new CRichAttrFontWeight(static_cast<float>(n));
    } else {
      weight.MakeLower();
      if (weight == u"normal")
        attr = new CRichAttrFontWeight(400.0f);
      else if (weight == u"bold")
        attr = new CRichAttrFontWeight(600.0f);
      else if (weight == u"bolder")
        attr = new CRichAttrFontWeight(800.0f);
      else if (weight == u"lighter")
        attr = new CRichAttrFontWeight(200.0f);
      else
        return;
    }
  } else if (property == u"font-family") {
    attr = new CRichAttrFontFamily(FaceName(value).GetString());
  } else if (property == u"font-style") {
    CString style(value);
    style.Trim();
    style.MakeLower();
    attr = new CRichAttrFontStyle(style == u"italic" ? 1 : 0);
  } else if (property == u"text-decoration") {
    attr = MakeUnderline(value);
  } else {
    return;
  }
  attrs.Add(CMyPtr<CRichAttrBase>(attr));
}

namespace {

// The attributes of each display style, parsed once: a page's full update formats tens of
// thousands of ranges with a handful of styles, and parsing a style's CSS for every range cost
// more than writing the text. An attribute is a pure function of the style's text, so an entry
// never goes stale; entries are never removed, so the ranges may point at them for as long as
// the process runs (styles come from the user's display settings: a few dozen).
// Threads: the UI and colouring threads both build ranges; the lock guards the table.
class CStyleAttrCache {
 public:
  static CStyleAttrCache& Get() {
    static CStyleAttrCache* cache = new CStyleAttrCache;  // outlives every thread's ranges
    return *cache;
  }
  // The style's parsed attributes; null once the table is full (the caller then parses).
  const CRichAttrs* Find(const CString& style) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_table.find(style.str());
    if (it != m_table.end()) return it->second.get();
    if (m_table.size() >= kMaxStyles) return nullptr;
    CPasteAttr parsed;
    parsed.ParseStyleNow(style);
    auto made = std::make_unique<CRichAttrs>();
    made->Copy(parsed.attrs);  // the copies take the ownership over
    return m_table.emplace(style.str(), std::move(made)).first->second.get();
  }

 private:
  static constexpr size_t kMaxStyles = 4096;
  std::mutex m_lock;
  std::unordered_map<std::u16string, std::unique_ptr<CRichAttrs>> m_table;
};

}  // namespace

void CPasteAttr::ParseStyle(const CString& style) {
  if (style.IsEmpty()) return;
  const CRichAttrs* shared = CStyleAttrCache::Get().Find(style);
  if (!shared) {
    ParseStyleNow(style);
    return;
  }
  // Borrowed, not owned: the table keeps them.
  for (INT_PTR i = 0; i < shared->GetSize(); ++i) attrs.Add(CMyPtr<CRichAttrBase>(shared->GetAt(i).Get(), 0));
}

void CPasteAttr::ParseStyleNow(const CString& style) {
  if (style.IsEmpty()) return;
  CString text(style);
  if (text[text.GetLength() - 1] != u';') text += u";";
  CMildCss2 parser;
  parser.EnumDeclarations(text.GetString(), *this);
}

void CPasteAttr::BuildAttrs(LPCWSTR tagContext) {
  ParseStyle(GetSettings().GetClassStyle((CString(u".") + className).GetString(), tagContext));
}

void CPasteAttr::BuildAttrs(LPCWSTR tagContext, CClassStyleMemo& styles) { ParseStyle(styles.Get(className, tagContext)); }

CClassStyleMemo::CClassStyleMemo() = default;
CClassStyleMemo::~CClassStyleMemo() = default;

std::u16string& CClassStyleMemo::KeyOf(const CString& className, LPCWSTR tagContext) {
  m_key.assign(tagContext ? tagContext : u"");
  m_key += u'\0';
  m_key += className.str();
  return m_key;
}

const CString& CClassStyleMemo::Get(const CString& className, LPCWSTR tagContext) {
  const std::u16string& key = KeyOf(className, tagContext);
  auto found = m_styles.find(key);
  if (found == m_styles.end())
    found = m_styles.emplace(key, GetSettings().GetClassStyle((CString(u".") + className).GetString(), tagContext)).first;
  return found->second;
}

const CRichAttrs& CClassStyleMemo::Attrs(const CString& className, LPCWSTR tagContext) {
  auto found = m_attrs.find(KeyOf(className, tagContext));
  if (found != m_attrs.end()) return found->second->attrs;
  auto range = std::make_unique<CPasteAttr>();
  range->className = className;
  range->BuildAttrs(tagContext, *this);
  range->attrs.PrepareFormats();
  return m_attrs.emplace(KeyOf(className, tagContext), std::move(range)).first->second->attrs;
}

void CPasteAttr::Apply(int base, int from, int to, CRichSView* control, int asDefault) {
  if (!asDefault && (to < start || end < from)) return;
  if (from < start) from = start;
  if (to > end) to = end;
  attrs.ApplyAll(base + from, base + to, control, asDefault);
}

void CPasteAttr::AddTo(CRichFormatBatch& batch, int base, int from, int to) const {
  if (to < start || end < from) return;
  if (from < start) from = start;
  if (to > end) to = end;
  attrs.AddAllTo(batch, base + from, base + to);
}

void CPasteAttr::ApplyBodyDefault(CRichSView* control) {
  ParseStyle(GetSettings().GetClassStyle(u"BODY", u""));
  attrs.ApplyAll(0, 0, control, 1);
}

void CPasteAttrA::AddEntry(int start, int end, LPCWSTR className) {
  auto* entry = new CPasteAttr;
  entry->start = start;
  entry->end = end;
  entry->className = className;
  entries.Add(CMyPtr<CPasteAttr>(entry));
}

void CPasteAttrA::AddWholeText(LPCWSTR wholeText, LPCWSTR context) {
  text = wholeText;
  tagContext = context;
  auto* entry = new CPasteAttr;
  entry->start = 0;
  entry->end = text.GetLength();
  entry->className = u"cont";
  entry->BuildAttrs(context);
  entries.Add(CMyPtr<CPasteAttr>(entry));
}

void CPasteAttrA::Reset() {
  entries.RemoveAll();
  text.Empty();
}

void CPasteAttrA::BuildAllAttrs(LPCWSTR context) {
  tagContext = context;
  for (INT_PTR i = 0; i < entries.GetSize(); ++i)
    if (CPasteAttr* entry = entries[i].Get()) entry->BuildAttrs(context);
}

void CPasteAttrA::BuildAllAttrs(LPCWSTR context, CClassStyleMemo& styles) {
  tagContext = context;
  for (INT_PTR i = 0; i < entries.GetSize(); ++i)
    if (CPasteAttr* entry = entries[i].Get()) entry->BuildAttrs(context, styles);
}

void CPasteAttrA::ApplyAll(int base, int from, int to, CRichSView* control, int asDefault) {
  if (asDefault) {
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
      if (CPasteAttr* entry = entries[i].Get()) entry->Apply(base, from, to, control, asDefault);
    return;
  }
  // The ranges are set in one message, not each through the selection, which would scroll
  // and notify for every attribute of every range.
  CRichFormatBatch batch;
  for (INT_PTR i = 0; i < entries.GetSize(); ++i)
    if (const CPasteAttr* entry = entries[i].Get()) entry->AddTo(batch, base, from, to);
  batch.Send(control);
}

void CPasteAttrA::CountBreaksAsTheControl() {
  if (text.Find(u'\n') < 0) return;
  // before[i]: the characters the control drops in front of text index i (the LF of each
  // CR LF pair); a lone LF becomes a CR and keeps its place.
  std::vector<int> before(static_cast<size_t>(text.GetLength()) + 1, 0);
  CString stored;
  int dropped = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    before[static_cast<size_t>(i)] = dropped;
    const char16_t c = text[i];
    if (c == u'\n' && i > 0 && text[i - 1] == u'\r') {
      ++dropped;
      continue;
    }
    stored += c == u'\n' ? u'\r' : c;
  }
  before[static_cast<size_t>(text.GetLength())] = dropped;
  auto map = [&](int offset) {
    if (offset < 0) return offset;
    const size_t at = static_cast<size_t>(std::min(offset, text.GetLength()));
    return offset - before[at];
  };
  for (INT_PTR i = 0; i < entries.GetSize(); ++i)
    if (CPasteAttr* entry = entries[i].Get()) {
      entry->start = map(entry->start);
      entry->end = map(entry->end);
    }
  text = stored;
}

int CPasteAttrA::AddInsertTo(CRichFormatBatch& batch, int at) {
  CountBreaksAsTheControl();
  baseOffset = at;
  // What the control would not take (a NUL ends the text it is given) is not written.
  const int length = static_cast<int>(std::u16string_view(text.GetString()).size());
  batch.AddSelect(at, at);
  // Bold is switched off at the insertion point, so the text does not take it from before.
  CHARFORMAT2 notBold{};
  notBold.cbSize = sizeof notBold;
  notBold.dwMask = CFM_BOLD;
  batch.AddSelectionChar(notBold);
  batch.AddReplace(text.GetString(), length);
  for (INT_PTR i = 0; i < entries.GetSize(); ++i)
    if (const CPasteAttr* entry = entries[i].Get()) entry->AddTo(batch, at, 0, text.GetLength());
  batch.AddSelect(at + length, at + length);
  return at + length;
}

void CPasteAttrA::InsertAndApply(CRichSView* control) {
  const int at = control->GetWritePos();
  CRichFormatBatch batch;
  const int end = AddInsertTo(batch, at);
  control->WriteTreeSteps(batch, at, end);
  control->SetWritePos(end);
}

void CPasteAttrA::ApplyInPlace(CRichSView* control, int asDefault) {
  CountBreaksAsTheControl();
  CRichEditFormat(control).ClearBold(FALSE);
  ApplyAll(baseOffset, 0, text.GetLength(), control, asDefault);
}

void CPasteAttrA::TakeFrom(CPasteAttrA& other) {
  text = other.text;
  tagContext = other.tagContext;
  baseOffset = other.baseOffset;
  entries.RemoveAll();
  for (INT_PTR i = 0; i < other.entries.GetSize(); ++i)
    entries.Add(CMyPtr<CPasteAttr>(other.entries[i].Detach()));
}
