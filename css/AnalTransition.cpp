/*
 * Sorts the blank-separated parts of one transition item into four texts and lays them out again
 * in a fixed order. The items live in m_items of the base class as plain subvalues; the lookups
 * here cast them back without a check, so whatever goes into m_items must be a
 * subvaluesTransition, as CreateItem and AddItem make it. Reads go through ItemAt, which turns a
 * bad index into null.
 */
#include "css/AnalTransition.h"

namespace {

bool IsTime(const CString& text) { return CHtmlStr(text.GetString()).IsTimeValue() != FALSE; }

}  // namespace

// For the parts "opacity", "1s", "ease", "2s" the first loop sets duration to "1s" and delay to
// "2s", then property becomes "opacity" and timingFunction "ease". A field that finds no part
// keeps the text it had, since nothing is cleared first.
void CAnalTransition::subvaluesTransition::Interpret(const CStrArray& parts) {
  const INT_PTR n = parts.GetSize();
  if (n == 0) return;
  int durationIndex = -1;
  for (INT_PTR i = 0; i < n; ++i) {
    if (!IsTime(parts[i])) continue;
    if (durationIndex < 0) {
      duration = parts[i];
      durationIndex = static_cast<int>(i);
    } else {
      delay = parts[i];
      break;
    }
  }
  if (!IsTime(parts[0])) property = parts[0];
  // Starts at 1 because part 0 can only be the property or a time.
  for (INT_PTR i = 1; i < n; ++i) {
    if (!IsTime(parts[i])) {
      timingFunction = parts[i];
      break;
    }
  }
}

void CAnalTransition::subvaluesTransition::PrepareParts(CStrArray& parts) const {
  // Duration must stand before delay, because Interpret tells the two times apart by order alone.
  parts.RemoveAll();
  parts.Add(property);
  parts.Add(duration);
  parts.Add(timingFunction);
  parts.Add(delay);
}

void CAnalTransition::subvaluesTransition::CopyFrom(const subvalues& other) {
  subvalues::CopyFrom(other);
  // An item of another kind passes on just its base part; the four texts here then stay as they
  // were.
  if (const auto* item = dynamic_cast<const subvaluesTransition*>(&other)) {
    property = item->property;
    duration = item->duration;
    timingFunction = item->timingFunction;
    delay = item->delay;
  }
}

CAnalAttr::subvalues* CAnalTransition::CreateItem() { return new subvaluesTransition(this); }

const CAnalTransition::subvaluesTransition* CAnalTransition::ItemAt(int index) const {
  if (index < 0 || index >= m_items.GetSize()) return nullptr;
  return static_cast<const subvaluesTransition*>(m_items[index].Get());
}

void CAnalTransition::GetProperty(int index, CString& out) const {
  if (const subvaluesTransition* item = ItemAt(index)) out = item->property;
}

CString CAnalTransition::GetDuration(int index) const {
  const subvaluesTransition* item = ItemAt(index);
  return item ? item->duration : CString();
}

CString CAnalTransition::GetTimingFunction(int index) const {
  const subvaluesTransition* item = ItemAt(index);
  return item ? item->timingFunction : CString();
}

CString CAnalTransition::GetDelay(int index) const {
  const subvaluesTransition* item = ItemAt(index);
  return item ? item->delay : CString();
}

int CAnalTransition::FindItem(LPCWSTR property) const {
  // ItemAt's result is used unchecked, so GetItemCount must not exceed the size of m_items.
  for (int i = 0; i < GetItemCount(); ++i)
    if (ItemAt(i)->property.CompareNoCase(property ? property : u"") == 0) return i;
  return -1;
}

void CAnalTransition::SetItem(LPCWSTR property, LPCWSTR duration, LPCWSTR timingFunction, LPCWSTR delay) {
  CHtmlStr name(property);
  name.TrimAllBlanks();
  if (name.GetLength() == 0) return;
  // The search uses the name after its blanks are trimmed, and a new item is stored under that
  // same name.
  const int index = FindItem(name.GetText().GetString());
  if (index < 0) {
    AddItem(name.GetText().GetString(), duration, timingFunction, delay);
    return;
  }
  auto* item = static_cast<subvaluesTransition*>(m_items[index].Get());
  item->duration = duration;
  item->timingFunction = timingFunction;
  item->delay = delay;
}

void CAnalTransition::AddItem(LPCWSTR property, LPCWSTR duration, LPCWSTR timingFunction, LPCWSTR delay) {
  // No search for an existing item is made here; a second item of the same property would stay
  // hidden behind the first in FindItem, which is why SetItem looks first.
  auto* item = new subvaluesTransition(this);
  item->property = property;
  item->duration = duration;
  item->timingFunction = timingFunction;
  item->delay = delay;
  m_items.Add(CMyPtr<subvalues>(item));
}
