#pragma once
// CHtmlEscInfo: the map between how the design view and the source text count the same text.
// The rendering engine shows an entity reference as one character, counts blanks apart from
// the other characters and shows no control characters; the source holds references,
// blanks and line breaks as written. The source view's element tree keeps one analysis per
// rendered text and turns a design location (visible characters plus blanks) into a source
// index and back.
//
// Counts at a text index: the visible count is the number of visible units wholly before
// it (an ordinary character or a whole reference is one unit; blanks, "&nbsp;" and control
// characters are none); the flat count is the number of characters before it that are not
// control characters. A blank unit is one U+0020 or U+00A0, or one "&nbsp;".
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "text/HtmlStr.h"

// A run of text positions: start to start + length - 1.
struct txt_r {
  int start = -1;
  int length = -1;

  bool operator<(const txt_r& other) const {
    return start < other.start || (start == other.start && length < other.length);
  }
  bool operator>(const txt_r& other) const { return other < *this; }
  bool operator==(const txt_r& other) const = default;
  bool operator<=(const txt_r& other) const { return *this < other || *this == other; }
  bool operator>=(const txt_r& other) const { return *this > other || *this == other; }
  bool Covers(int index) const { return start <= index && index < start + length; }
};

class r_array : public CArray<txt_r> {
 public:
  // 1 when a run covers the position.
  int Contains(int position) const;
  // The first run that covers the position, or (-1, -1).
  txt_r RunAt(int position) const;
  // The index of the first run covering the position and the run; -1 and (-1, -1) when none.
  int IndexOfRunAt(int position, txt_r& run) const;
  // The index of the first run starting at the position and the run; -1 and (-1, -1).
  int FindStart(int position, txt_r& run) const;
  int TotalLength() const;
};

// One entry of the character table.
struct CCharType {
  enum Kind { kOrdinary = -1, kReference = 1, kControl = 2, kBlank = 3, kNbsp = 4, kCr = 5 };
  int kind = -1;
  // -1 ordinary; the run's length at its first index; -2 inside a run of length 2 or more.
  int run = -1;
  int visible = -1;
  int flat = -1;
  int visibleStep = -1;
  int flatStep = -1;
  WCHAR character = 0;
};

class CHtmlEscInfo : public CObject {
 public:
  // One entry per text index and one for the end of the text, and the index arrays by
  // visible and by flat count.
  class CCharTable : public CArray<CCharType> {
   public:
    void Build(const r_array& esc, const r_array& space, const r_array& ctrl, const r_array& blanks,
               const CString& text);
    // Counts of an entry, the index clamped to the table.
    int VisibleCountAt(int index) const;
    int FlatCountAt(int index) const;
    // Values of the index arrays, the count clamped to them; 0 when an array is empty.
    int FlatCountAtVisible(int visible) const;
    int TextIndexAtVisible(int visible) const;
    int VisibleCountAtFlat(int flat) const;
    void SetChars(const CString& text);

   private:
    CArray<int> m_flatByVisible;
    CArray<int> m_textByVisible;
    CArray<int> m_visibleByFlat;
  };

  CHtmlEscInfo();

  // Nothing when the text equals the one analysed last; otherwise copies it and rebuilds
  // the runs and the table.
  void Analyze(const CHtmlStr& text);

  int GetCharOffset(int index) const;
  int GetFlatOffset(int index) const;
  // The flat count at which that many visible units have been passed; the text index there.
  int MapIndex(int visible, int& textIndex) const;
  // The source characters that the blank units from the index occupy (control characters
  // between them included, CR excepted).
  int SourceLengthOfUnits(int index, int units) const;
  // The blank units directly before the index, control characters between them passed over.
  int CountUnitsBefore(int index) const;

  // The run walk over all four lists in text order, kept beside the table for checking it:
  // the nearest run starting at or after the index and its kind (1 reference, 2 control
  // character other than CR, 3 blank, 4 "&nbsp;", 5 CR), 0 and (-1, -1) when none is left.
  int NextRun(int index, txt_r& run) const;
  // The text index that `visible` visible characters lead to, counted by walking the runs,
  // and the start of the run the walk stopped at (-1 when it ran out of runs).
  int TextIndexOfVisible(int visible, int& runStart) const;
  // The visible characters before the text index, summed list by list from the runs.
  int VisibleCountOf(int index) const;

  int BlankRunAt(int index, txt_r& run) const;
  int ControlRunAt(int index, txt_r& run) const;
  int NonCrControlAt(int index, txt_r& run) const;
  int CrAt(int index, txt_r& run) const;

  const r_array& References() const { return m_esc; }
  const r_array& NbspReferences() const { return m_space; }
  const r_array& Controls() const { return m_ctrl; }
  const r_array& Blanks() const { return m_20; }
  const CCharTable& Table() const { return m_table; }

 private:
  r_array m_esc;
  r_array m_space;
  r_array m_ctrl;
  r_array m_20;
  CHtmlStr m_text;
  CCharTable m_table;
};
