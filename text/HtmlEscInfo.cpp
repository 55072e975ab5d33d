/*
 * Finds the references, "&nbsp;" runs, control characters and blanks of a text and builds from
 * them a table of visible and flat counts for each text index. Analyze fills the four run lists
 * first and then hands them to Build. The offset queries read the table, while NextRun,
 * TextIndexOfVisible and VisibleCountOf work from the lists. Answers hold for the text analysed
 * last, so Analyze must run again after a change.
 */
#include "text/HtmlEscInfo.h"

#include <utility>

namespace {

const txt_r kNoRun{-1, -1};

// A count below or beyond the array takes its first or last value, so a place outside the text
// lands on one of its ends.
int Clamped(const CArray<int>& values, int index) {
  const int count = static_cast<int>(values.GetSize());
  if (count == 0) return 0;
  if (index < 1) return values[0];
  if (index > count - 1) return values[count - 1];
  return values[index];
}

}  // namespace

// ---- r_array --------------------------------------------------------------------------------

int r_array::Contains(int position) const { return RunAt(position).start >= 0 ? 1 : 0; }

txt_r r_array::RunAt(int position) const {
  txt_r run;
  IndexOfRunAt(position, run);
  return run;
}

int r_array::IndexOfRunAt(int position, txt_r& run) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if ((*this)[i].Covers(position)) {
      run = (*this)[i];
      return static_cast<int>(i);
    }
  }
  // The run is set on failure too, so RunAt and Contains can tell a miss by its start of -1.
  run = kNoRun;
  return -1;
}

int r_array::FindStart(int position, txt_r& run) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if ((*this)[i].start == position) {
      run = (*this)[i];
      return static_cast<int>(i);
    }
  }
  run = kNoRun;
  return -1;
}

int r_array::TotalLength() const {
  int total = 0;
  for (const txt_r& run : *this) total += run.length;
  return total;
}

// ---- CCharTable -----------------------------------------------------------------------------

void CHtmlEscInfo::CCharTable::Build(const r_array& esc, const r_array& space, const r_array& ctrl,
                                     const r_array& blanks, const CString& text) {
  const int n = text.GetLength();
  // Emptied first, so that SetSize makes fresh entries and no run or step of the former text
  // remains.
  RemoveAll();
  SetSize(n + 1);
  CCharType* e = GetData();

  auto mark = [&](const r_array& runs, auto kindOf) {
    for (const txt_r& run : runs) {
      if (run.start < 0 || run.start > n) continue;
      e[run.start].kind = kindOf(run.start);
      e[run.start].run = run.length;
    }
  };
  mark(esc, [](int) { return CCharType::kReference; });
  mark(space, [](int) { return CCharType::kNbsp; });
  mark(ctrl, [&text](int i) { return text[i] == u'\r' ? CCharType::kCr : CCharType::kControl; });
  mark(blanks, [](int) { return CCharType::kBlank; });

  // The characters inside a run after its first belong to it.
  for (int i = 0; i <= n;) {
    const int run = e[i].run;
    if (run >= 2) {
      // A blank or control character inside a reference loses its own mark here, so the outer run
      // alone decides how it counts.
      for (int k = i + 1; k < i + run && k <= n; ++k) e[k].run = -2;
      i += run;
    } else {
      ++i;
    }
  }

  // Each entry places the steps its character makes on the entry after it (a run, on the
  // entry after the run).
  auto place = [&](int index, int visibleStep, int flatStep) {
    if (index > n) return;
    e[index].visibleStep = visibleStep;
    e[index].flatStep = flatStep;
  };
  e[0].visible = 0;
  e[0].flat = 0;
  // For "a&lt;b" the visible counts at indices 0 to 6 become 0, 1, 1, 1, 1, 2, 3: the reference's
  // one unit is placed on index 5, after its semicolon.
  for (int i = 0; i <= n; ++i) {
    const CCharType& c = e[i];
    int visibleStep = 1, flatStep = 1;
    if (c.run == -2) {
      visibleStep = 0;
    } else if (c.run >= 0) {
      switch (c.kind) {
        case CCharType::kReference: break;
        case CCharType::kControl:
        case CCharType::kCr: visibleStep = 0, flatStep = 0; break;
        default: visibleStep = 0; break;
      }
    }
    if (c.run == -1) {
      place(i + 1, visibleStep, flatStep);
    } else if (c.run == -2) {
      // The last inner character must not overwrite the visible step that the run's first
      // character has already placed on the entry after the run.
      if (i + 1 <= n && e[i + 1].visibleStep <= 0) place(i + 1, visibleStep, flatStep);
    } else {
      place(i + c.run, visibleStep, flatStep);
      if (c.run >= 2) place(i + 1, 0, 1);
    }
  }
  for (int i = 1; i <= n; ++i) {
    e[i].visible = e[i - 1].visible + (e[i].visibleStep > 0 ? e[i].visibleStep : 0);
    e[i].flat = e[i - 1].flat + (e[i].flatStep > 0 ? e[i].flatStep : 0);
  }

  m_flatByVisible.RemoveAll();
  m_textByVisible.RemoveAll();
  m_visibleByFlat.RemoveAll();
  // Counts never decrease along the text, so the last entry holds the largest one and gives the
  // array its size.
  m_flatByVisible.SetSize(e[n].visible + 1);
  m_textByVisible.SetSize(e[n].visible + 1);
  m_visibleByFlat.SetSize(e[n].flat + 1);
  m_flatByVisible[0] = 0;
  m_textByVisible[0] = 0;
  m_visibleByFlat[0] = 0;
  int previousVisible = 0, previousFlat = 0;
  for (int i = 0; i <= n; ++i) {
    // Only the first index that reaches a count is stored. For "a\r\nb", m_textByVisible is 0, 1,
    // 4 and m_flatByVisible is 0, 1, 2.
    if (e[i].visible != previousVisible) {
      m_flatByVisible[e[i].visible] = e[i].flat;
      m_textByVisible[e[i].visible] = i;
    }
    if (e[i].flat != previousFlat) m_visibleByFlat[e[i].flat] = e[i].visible;
    previousVisible = e[i].visible;
    previousFlat = e[i].flat;
  }
}

int CHtmlEscInfo::CCharTable::VisibleCountAt(int index) const {
  const int count = static_cast<int>(GetSize());
  if (count == 0) return 0;
  return (*this)[index < 1 ? 0 : index > count - 1 ? count - 1 : index].visible;
}

int CHtmlEscInfo::CCharTable::FlatCountAt(int index) const {
  const int count = static_cast<int>(GetSize());
  if (count == 0) return 0;
  return (*this)[index < 1 ? 0 : index > count - 1 ? count - 1 : index].flat;
}

int CHtmlEscInfo::CCharTable::FlatCountAtVisible(int visible) const { return Clamped(m_flatByVisible, visible); }
int CHtmlEscInfo::CCharTable::TextIndexAtVisible(int visible) const { return Clamped(m_textByVisible, visible); }
int CHtmlEscInfo::CCharTable::VisibleCountAtFlat(int flat) const { return Clamped(m_visibleByFlat, flat); }

void CHtmlEscInfo::CCharTable::SetChars(const CString& text) {
  for (int i = 0; i < text.GetLength() && i < GetSize(); ++i) (*this)[i].character = text[i];
}

// ---- CHtmlEscInfo ---------------------------------------------------------------------------

CHtmlEscInfo::CHtmlEscInfo() { m_table.Build(m_esc, m_space, m_ctrl, m_20, m_text.GetText()); }

void CHtmlEscInfo::Analyze(const CHtmlStr& text) {
  // The constructor has already built the table for the initial text, so returning early is right
  // before the first analysis too.
  if (text.GetText() == m_text.GetText()) return;
  m_text.Copy(text);
  const CString& s = m_text.GetText();
  const int n = s.GetLength();
  m_space.RemoveAll();
  m_esc.RemoveAll();
  m_ctrl.RemoveAll();
  m_20.RemoveAll();

  for (int i = s.Find(u"&nbsp;"); i >= 0; i = s.Find(u"&nbsp;", i + 6)) m_space.Add(txt_r{i, 6});
  // A reference runs from '&' to the first ';' after it; nothing checks the name between.
  for (int amp = s.Find(u'&'); amp >= 0;) {
    const int semicolon = s.Find(u';', amp + 1);
    // Without a semicolon ahead, no later '&' can start a reference either.
    if (semicolon < 0) break;
    if (s.Mid(amp, 6) != u"&nbsp;") m_esc.Add(txt_r{amp, semicolon - amp + 1});
    // Going on after the semicolon keeps references from overlapping: "a&b&lt;" gives one run from
    // index 1 with length 6.
    amp = s.Find(u'&', semicolon + 1);
  }
  for (int i = 0; i < n; ++i) {
    if (s[i] < 0x20) m_ctrl.Add(txt_r{i, 1});
    if (s[i] == 0x20 || s[i] == 0xA0) m_20.Add(txt_r{i, 1});
  }
  m_table.Build(m_esc, m_space, m_ctrl, m_20, s);
}

int CHtmlEscInfo::GetCharOffset(int index) const { return m_table.VisibleCountAt(index); }

int CHtmlEscInfo::GetFlatOffset(int index) const { return m_table.FlatCountAt(index); }

int CHtmlEscInfo::MapIndex(int visible, int& textIndex) const {
  textIndex = m_table.TextIndexAtVisible(visible);
  return m_table.FlatCountAtVisible(visible);
}

namespace {

// The first run of the list starting at or after the index (the lists are in text order);
// (-1, -1) when none. With `cr` set only CR runs count, with `cr` unset only the others, when
// `text` is given.
txt_r FirstRunFrom(const r_array& runs, int index, const CString* text = nullptr, bool cr = false) {
  for (const txt_r& run : runs) {
    if (run.start < index) continue;
    // Control characters share one list, so this test splits it into CRs and the rest.
    if (text && ((*text)[run.start] == u'\r') != cr) continue;
    return run;
  }
  return kNoRun;
}

}  // namespace

int CHtmlEscInfo::NextRun(int index, txt_r& run) const {
  const CString& text = m_text.GetText();
  struct Candidate {
    txt_r run;
    int kind;
  } candidates[5] = {{FirstRunFrom(m_esc, index), CCharType::kReference},
                     {FirstRunFrom(m_ctrl, index, &text, false), CCharType::kControl},
                     {FirstRunFrom(m_20, index), CCharType::kBlank},
                     {FirstRunFrom(m_space, index), CCharType::kNbsp},
                     {FirstRunFrom(m_ctrl, index, &text, true), CCharType::kCr}};
  // An exchange sort by start keeps the kind order among equal starts.
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j + 1 < 5 - i; ++j)
      if (candidates[j + 1].run.start < candidates[j].run.start) std::swap(candidates[j], candidates[j + 1]);
  for (const Candidate& c : candidates) {
    // Lists with nothing left carry a start of -1, which sorts them to the front; they are passed
    // over here.
    if (c.run.start < 0) continue;
    run = c.run;
    return c.kind;
  }
  run = kNoRun;
  // No kind has the value 0, so it can end the loop of a caller.
  return 0;
}

// In "a&lt;b", 2 visible characters pass the reference at 1, which adds 3 to both counters; no run
// is left, so the result is 5, the index of b.
int CHtmlEscInfo::TextIndexOfVisible(int visible, int& runStart) const {
  // h1 counts what lies hidden before the place in the text the walk has reached, h2 what the
  // visible count must be widened by; they differ by the CRs, which the design view never saw.
  int h1 = 0, h2 = 0, index = 0;
  txt_r run;
  for (int kind = NextRun(index, run); kind != 0; kind = NextRun(index, run)) {
    // A run starting at or after the place reached hides nothing before it, so the walk stops
    // without adding its length.
    if (run.start >= visible + h1) {
      runStart = run.start;
      return visible + h2;
    }
    switch (kind) {
      case CCharType::kReference:
        h1 += run.length - 1, h2 += run.length - 1;
        break;
      case CCharType::kNbsp:
        h1 += run.length, h2 += run.length;
        break;
      case CCharType::kCr:
        h1 += 1;
        break;
      default:  // a control character other than CR, a blank
        h1 += 1, h2 += 1;
        break;
    }
    index = run.start + run.length;
  }
  runStart = -1;
  return visible + h2;
}

int CHtmlEscInfo::VisibleCountOf(int index) const {
  // Each list gives the index less the characters its runs hide before it; a reference keeps
  // one of its characters. A run the index falls into hides its part before the index.
  const auto corrected = [index](const r_array& runs, int kept) {
    int value = index;
    for (const txt_r& run : runs) {
      if (run.start + run.length <= index)
        value -= run.length - kept;
      else if (run.start < index)
        value -= index - run.start;
    }
    return value < 0 ? 0 : value;
  };
  // Each of the four terms starts from the full index, so three are taken off again. For "a&lt;b
  // c" at index 7 the terms are 4, 7, 7 and 6, and 24 - 21 leaves 3.
  return corrected(m_esc, 1) + corrected(m_space, 0) + corrected(m_ctrl, 0) + corrected(m_20, 0) - 3 * index;
}

int CHtmlEscInfo::BlankRunAt(int index, txt_r& run) const {
  if (m_20.IndexOfRunAt(index, run) >= 0) return 1;
  return m_space.IndexOfRunAt(index, run) >= 0 ? 1 : 0;
}

int CHtmlEscInfo::ControlRunAt(int index, txt_r& run) const { return m_ctrl.IndexOfRunAt(index, run) >= 0 ? 1 : 0; }

int CHtmlEscInfo::NonCrControlAt(int index, txt_r& run) const {
  if (ControlRunAt(index, run) && m_text.GetText()[index] != u'\r') return 1;
  // ControlRunAt may have found a CR and set the run, so it is cleared before reporting a miss.
  run = kNoRun;
  return 0;
}

int CHtmlEscInfo::CrAt(int index, txt_r& run) const {
  if (ControlRunAt(index, run) && m_text.GetText()[index] == u'\r') return 1;
  run = kNoRun;
  return 0;
}

// For " \r\n&nbsp;x" from index 0, 2 units give 8: one blank, the line feed and six characters of
// "&nbsp;". The CR is stepped over but not counted.
int CHtmlEscInfo::SourceLengthOfUnits(int index, int units) const {
  if (units <= 0) return 0;
  int total = 0, counted = 0, p = index;
  txt_r run;
  for (;;) {
    if (BlankRunAt(p, run)) {
      // The walk goes on from the end of the run, which may start before p.
      const int length = run.start + run.length - p;
      total += length;
      p += length;
      // Stopping at the last unit leaves out control characters after it; if an ordinary character
      // comes first, the length found so far is returned.
      if (++counted == units) break;
    } else if (NonCrControlAt(p, run)) {
      ++total;
      ++p;
    } else if (CrAt(p, run)) {
      ++p;
    } else {
      break;
    }
  }
  return total;
}

int CHtmlEscInfo::CountUnitsBefore(int index) const {
  int count = 0;
  txt_r run;
  for (int p = index - 1; p >= 0;) {
    if (BlankRunAt(p, run)) {
      ++count;
    } else if (!ControlRunAt(p, run)) {
      break;
    }
    // The lookup that succeeded has set the run, so stepping before its start passes a whole
    // "&nbsp;" as one unit.
    p = run.start - 1;
  }
  return count;
}
