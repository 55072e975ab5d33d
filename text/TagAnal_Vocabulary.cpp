#include "text/TagAnal.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "platform/base/CharClass.h"

namespace {

const char16_t kNoteMark[] = u"⇒【";
const char16_t kNoteEnd = u'】';

LPCWSTR OrEmpty(LPCWSTR text) { return text ? text : u""; }

// The C runtime's decimal conversion: leading white space and one sign, then digits up to
// the first other character; 0 without digits.
int DecimalValue(const CString& text) {
  const std::u16string& t = text.str();
  std::size_t i = 0;
  while (i < t.size() && CharIsWideSpace(t[i])) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
  long long value = 0;
  for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i)
    value = std::min<long long>(value * 10 + (t[i] - u'0'), static_cast<long long>(INT_MAX) + 1);
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The note of a value entry: the text between "⇒【" and the first "】" after it.
CString NoteOf(const CString& entry) {
  const int mark = entry.Find(kNoteMark);
  if (mark < 0) return {};
  const int start = mark + static_cast<int>(std::u16string_view(kNoteMark).size());
  const int end = entry.Find(kNoteEnd, start);
  if (end < 0) return {};
  return entry.Mid(start, end - start);
}

CString Trimmed(LPCWSTR text) {
  CString s(OrEmpty(text));
  s.Trim();
  return s;
}

}  // namespace

// ---- Tag dictionary ----

void CTagAnal::tag_info::CopyFrom(const tag_info& other) {
  name = other.name;
  rule = other.rule;
  display = other.display;
  flag = other.flag;
  desc = other.desc;
}

int CTagAnal::tag_info::Parse(LPCWSTR row) {
  const CString text(OrEmpty(row));
  const int c1 = text.Find(u',');
  if (c1 < 0) return 0;
  name = text.Left(c1);
  const int c2 = text.Find(u',', c1 + 1);
  if (c2 < 0) return 0;
  rule = DecimalValue(text.Mid(c1 + 1, c2 - c1 - 1));
  const int c3 = text.Find(u',', c2 + 1);
  if (c3 < 0) return 0;
  display = DecimalValue(text.Mid(c2 + 1, c3 - c2 - 1));
  const int c4 = text.Find(u',', c3 + 1);
  if (c4 < 0) return 0;
  flag = DecimalValue(text.Mid(c3 + 1, c4 - c3 - 1));
  const int q1 = text.Find(u'\'', c4 + 1);
  if (q1 < 0) return 0;
  const int q2 = text.Find(u'\'', q1 + 1);
  if (q2 < 0) return 0;
  desc = text.Mid(q1 + 1, q2 - q1 - 1);
  return 1;
}

void CTagAnal::tagsinfo::Load() {
  if (loaded) return;
  loaded = 1;
  RemoveAll();
  for (const char16_t* const* row = builtin_tag_rows; **row; ++row) {
    tag_info info;
    info.Parse(*row);  // a malformed row keeps what could be read
    Add(info);
  }
  m_index.clear();
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const std::u16string& name = GetAt(i).name.str();
    if (std::any_of(name.begin(), name.end(), [](char16_t c) { return c >= 0x80; })) continue;
    // A longer name is found by the plain scan alone.
    if (name.size() > kLongestIndexedName) continue;
    m_index.emplace_back(CString(name.c_str()).MakeLower().str(), static_cast<int>(i));
  }
  // The first row of a name wins, as in the scan.
  std::stable_sort(m_index.begin(), m_index.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // At least two slots a name, so that the probes stay short.
  std::size_t slots = 16;
  while (slots < 2 * m_index.size()) slots *= 2;
  m_slots.assign(slots, -1);
  m_longestName = 0;
  for (std::size_t k = 0; k < m_index.size(); ++k) {
    const std::u16string& key = m_index[k].first;
    m_longestName = std::max(m_longestName, key.size());
    if (k > 0 && m_index[k - 1].first == key) continue;  // the first of equal names stays
    std::size_t h = HashName(key) & (slots - 1);
    while (m_slots[h] >= 0) h = (h + 1) & (slots - 1);
    m_slots[h] = static_cast<int>(k);
  }
}

std::size_t CTagAnal::tagsinfo::HashName(std::u16string_view name) {
  // FNV-1a a character at a time: names are a few letters long, too short for the library's
  // hash of the bytes. Its high half is folded in, as the table takes the low bits.
  std::uint64_t h = 0xcbf29ce484222325u;
  for (const char16_t c : name) h = (h ^ c) * 0x100000001b3u;
  return static_cast<std::size_t>(h ^ (h >> 32));
}

const CTagAnal::tag_info* CTagAnal::tagsinfo::FindRow(LPCWSTR name) const {
  const std::u16string_view sought(OrEmpty(name));
  const bool ascii = std::none_of(sought.begin(), sought.end(), [](char16_t c) { return c >= 0x80; });
  if (ascii && !m_index.empty() && static_cast<INT_PTR>(m_index.size()) == GetSize()) {
    // Every tag of a page is looked up: the name is lowered on the stack and hashed.
    if (sought.size() > m_longestName) return nullptr;
    char16_t key[kLongestIndexedName];
    for (std::size_t i = 0; i < sought.size(); ++i) {
      const char16_t c = sought[i];
      key[i] = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    }
    const std::u16string_view lowered(key, sought.size());
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t h = HashName(lowered) & mask;; h = (h + 1) & mask) {
      const int k = m_slots[h];
      if (k < 0) return nullptr;
      const auto& [indexed, row] = m_index[static_cast<std::size_t>(k)];
      if (indexed == lowered) return &GetAt(row);
    }
  }
  for (const tag_info& info : *this)
    if (info.name.CompareNoCase(OrEmpty(name)) == 0) return &info;
  return nullptr;
}

int CTagAnal::tagsinfo::GetEndTagRule(LPCWSTR name) const {
  const tag_info* info = FindRow(name);
  return info ? info->rule : -1;
}

int CTagAnal::tagsinfo::GetInfo(LPCWSTR name, CString& desc, int& rule, int& display) const {
  const tag_info* info = FindRow(name);
  if (!info) return 0;
  desc = info->desc;
  rule = info->rule;
  display = info->display;
  return 1;
}

int CTagAnal::tagsinfo::ListNames(CStrArray& list) const {
  for (const tag_info& info : *this) list.AddStr(info.name);
  return static_cast<int>(GetSize());
}

int CTagAnal::tagsinfo::GetFlag(LPCWSTR name) {
  Load();
  const tag_info* info = FindRow(name);
  return info ? info->flag : 3;
}

// Loaded on first use, which must come on the UI thread before any worker thread analyses
// (start-up makes it, the first analysis loads it); read-only once loaded.
CTagAnal::tagsinfo& CTagAnal::GetTagsInfo() {
  static tagsinfo dictionary;
  return dictionary;
}

// ---- Value lists and groups ----

void attr_info::pval::vals::Split(LPCWSTR text) {
  RemoveAll();
  CStrArray::Split(OrEmpty(text), u',');
  RestoreCommas();
}

void attr_info::pval::vals::RestoreCommas() {
  for (CString& entry : *this) entry.Replace(u"，", u",");
}

int attr_info::pval::vals::FindName(LPCWSTR name) const {
  const INT_PTR count = GetSize();
  for (INT_PTR i = 0; i < count; ++i) {
    const CString& entry = (*this)[i];
    const int mark = entry.Find(kNoteMark);
    const CString value = mark < 0 ? entry : entry.Left(mark);
    if (value.CompareNoCase(OrEmpty(name)) == 0) return static_cast<int>(i);
  }
  return -1;
}

void attr_info::pval::Set(LPCWSTR elementText, LPCWSTR valueText) {
  elements.Split(elementText);
  values.Split(valueText);
}

int attr_info::pval::GetNote(LPCWSTR value, CString& note) const {
  const int index = values.FindName(Trimmed(value));
  if (index < 0) return 0;
  note = NoteOf(values[index]);
  return 1;
}

int attr_info::pval::GetNoteFor(LPCWSTR value, LPCWSTR element, CString& note) const {
  if (elements.FindName(Trimmed(element)) < 0) return 0;
  return GetNote(value, note);
}

void attr_info::pval::AddValuesTo(CStrArray& list) const {
  for (const CString& value : values) list.AddUnique(value);
}

void attr_info::pval_array::Parse(LPCWSTR elementColumn, LPCWSTR valueColumn) {
  RemoveAll();
  const CString e(OrEmpty(elementColumn)), v(OrEmpty(valueColumn));
  if (e.IsEmpty() || e.Find(u'{') < 0) {
    // No element column: one group whose element list is one empty name.
    pval group;
    group.Set(e, v);
    Add(group);
    return;
  }
  int pe = 0, pv = 0;
  for (;;) {
    const int eOpen = e.Find(u'{', pe), eClose = e.Find(u'}', pe);
    if (eOpen < 0 || eClose < 0) break;
    const int vOpen = v.Find(u'{', pv), vClose = v.Find(u'}', pv);
    CString values;
    if (vOpen >= 0 && vClose >= 0) {
      values = v.Mid(vOpen + 1, vClose - vOpen - 1);
      pv = vClose + 1;
    }
    pval group;
    group.Set(e.Mid(eOpen + 1, eClose - eOpen - 1), values);
    Add(group);
    pe = eClose + 1;
  }
}

int attr_info::pval_array::FindGroupFor(LPCWSTR element, int& index, int& groupCount) const {
  groupCount = static_cast<int>(GetSize());
  for (int i = 0; i < groupCount; ++i) {
    if ((*this)[i].elements.FindName(OrEmpty(element)) >= 0) {
      index = i;
      return 1;
    }
  }
  index = -1;
  return 0;
}

int attr_info::pval_array::GetNote(LPCWSTR value, LPCWSTR element, CString& note) const {
  for (const pval& group : *this)
    if (group.GetNoteFor(value, element, note)) return 1;
  for (const pval& group : *this)
    if (group.GetNote(value, note)) return 1;
  return 0;
}

void attr_info::pval_array::AddAllValuesTo(CStrArray& list) const {
  for (const pval& group : *this) group.AddValuesTo(list);
}

// ---- Attribute rows ----

void attr_info::CopyFrom(const attr_info& other) {
  name = other.name;
  kind = other.kind;
  desc = other.desc;
  groups.RemoveAll();
  groups.Append(other.groups);
}

void attr_info::SetKindAndName(LPCWSTR text) {
  const CString t(OrEmpty(text));
  kind = !t.IsEmpty() && t[0] == u'1' ? kHtmlAttribute : kCssProperty;
  name = t.Mid(1);
}

void attr_info::SetFromRow(const char16_t* const row[4]) {
  SetKindAndName(row[0]);
  SetDescription(row[3]);
  groups.Parse(row[1], row[2]);
}

int attr_info::FindGroupFor(LPCWSTR element) const {
  int index = -1, count = 0;
  groups.FindGroupFor(element, index, count);
  return index;
}

void attr_info::GetValuesFor(CStrArray& list, LPCWSTR element) const {
  int index = -1, count = 0;
  if (groups.FindGroupFor(element, index, count)) {
    groups[index].AddValuesTo(list);
    return;
  }
  // A row without element column offers its values on every element.
  if (count == 1 && groups[0].elements.FindName(u"") >= 0) groups[0].AddValuesTo(list);
}

// ---- Attribute dictionary ----

void attrsinfo::Load() {
  if (loaded) return;
  loaded = 1;
  for (const auto* row = builtin_rows; (*row)[0][0] != 0; ++row) {
    attr_info info;
    info.SetFromRow(*row);
    Add(info);
  }
}

const attr_info* attrsinfo::Find(LPCWSTR name, int kind) const {
  const CString wanted = Trimmed(name);
  for (const attr_info& info : *this)
    if (info.kind == kind && info.name.CompareNoCase(wanted) == 0) return &info;
  return nullptr;
}

void attrsinfo::GetAttrValuesFor(LPCWSTR name, LPCWSTR element, CStrArray& list) const {
  if (const attr_info* info = Find(name, 0)) info->GetValuesFor(list, element);
}

void attrsinfo::GetAttrValues(LPCWSTR name, CStrArray& list) const {
  if (const attr_info* info = Find(name, 0)) info->GetAllValues(list);
}

void attrsinfo::GetPropertyValuesFor(LPCWSTR name, LPCWSTR element, CStrArray& list) const {
  if (const attr_info* info = Find(name, 1)) info->GetValuesFor(list, element);
}

int attrsinfo::GetDescription(LPCWSTR name, CString& out, int kind) const {
  const attr_info* info = Find(name, kind);
  if (!info) {
    out.Empty();
    return 0;
  }
  out = info->desc;
  return 1;
}

int attrsinfo::GetValueNote(LPCWSTR value, CString& note, LPCWSTR name, LPCWSTR element,
                            int kind) const {
  const attr_info* info = Find(name, kind);
  if (!info) {
    note.Empty();
    return 0;
  }
  return info->GetNote(value, element, note);
}

void attrsinfo::ListPropertyNames(CStrArray& list) const {
  for (const attr_info& info : *this)
    if (info.kind == attr_info::kCssProperty) list.AddUnique(info.name);
}

// Loaded on first use, which must come on the UI thread before any worker thread analyses
// (start-up makes it, the first binder array loads it); read-only once loaded.
attrsinfo& attrsinfo::GetGlobal() {
  static attrsinfo dictionary;
  return dictionary;
}
