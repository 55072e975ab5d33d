#include "panels/TB_BackImage.h"

#include <vector>

#include "panels/DlgCombo.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/win/Controls.h"

BEGIN_MESSAGE_MAP(CTB_BackImage, CTB_BmpULine)
  ON_CONTROL(CBN_SELCHANGE, CTB_BackImage::IDC_REPEAT, OnRepeatChanged)
END_MESSAGE_MAP()

namespace {

struct RepeatKind {
  const char16_t* text;
  const char16_t* value;
  std::vector<const char16_t*> positions;  // shown in the position list
  std::vector<const char16_t*> values;     // the position text of each
  int initial;                             // the position selected on choosing the kind
};

const std::vector<RepeatKind>& RepeatKinds() {
  static const std::vector<RepeatKind> kinds = {
      {u"一つ置く",
       u"no-repeat",
       {u"左下", u"左中", u"左上", u"中下", u"中々", u"中上", u"右下", u"右中", u"右上"},
       {u"left bottom", u"left center", u"left top", u"center bottom", u"center center", u"center top",
        u"right bottom", u"right center", u"right top"},
       4},
      {u"横に敷詰め", u"repeat-x", {u"下", u"中", u"上"}, {u"bottom", u"center", u"top"}, 1},
      {u"縦に敷詰め", u"repeat-y", {u"左", u"中", u"右"}, {u"left", u"center", u"right"}, 1},
      {u"敷詰め", u"repeat", {}, {}, -1},
  };
  return kinds;
}

constexpr int kTiled = 3;

// The kind at a list index; null for no choice (CB_ERR) or an index past the table.
const RepeatKind* KindAt(int index) {
  return index >= 0 && index < static_cast<int>(RepeatKinds().size()) ? &RepeatKinds()[static_cast<size_t>(index)]
                                                                      : nullptr;
}

}  // namespace

BOOL CTB_BackImage::OnInitDialog() {
  CTB_BmpULine::OnInitDialog();
  if (CDlgCombo repeats(*this, IDC_REPEAT); repeats) {
    for (const RepeatKind& kind : RepeatKinds()) repeats->AddString(kind.text);
    repeats->SetCurSel(kTiled);
  }
  // The line positions the base put in the list are no positions of a tiled background.
  FillPositions();
  return TRUE;
}

void CTB_BackImage::FillPositions() {
  CDlgCombo positions(*this, IDC_POSITION);
  CDlgCombo repeats(*this, IDC_REPEAT);
  if (!positions || !repeats) return;
  positions->ResetContent();
  const RepeatKind* kind = KindAt(repeats->GetCurSel());
  if (!kind) return;
  for (const char16_t* text : kind->positions) positions->AddString(text);
  positions->SetCurSel(kind->initial);
}

CString CTB_BackImage::GetRepeatText() {
  CDlgCombo repeats(*this, IDC_REPEAT);
  const RepeatKind* kind = KindAt(repeats ? repeats->GetCurSel() : CB_ERR);
  return kind ? kind->value : u"repeat";
}

CString CTB_BackImage::GetPositionText() {
  CDlgCombo positions(*this, IDC_POSITION);
  CDlgCombo repeats(*this, IDC_REPEAT);
  if (!positions || !repeats) return CString();
  const int position = positions->GetCurSel();
  if (const RepeatKind* kind = KindAt(repeats->GetCurSel());
      kind && position >= 0 && position < static_cast<int>(kind->values.size()))
    return kind->values[static_cast<size_t>(position)];
  positions->ResetContent();
  return CString();
}

void CTB_BackImage::UpdatePreview() {
  m_preview.ClearBody();
  m_preview.ShowBackground(ChosenImage(), GetPositionText(), GetRepeatText());
}

CString& CTB_BackImage::GetParameter(CString& out) {
  // Nothing until the preview has shown a choice; then the choice it shows, with the path
  // quoted for CSS.
  out = u"";
  if (m_preview.m_chosen.IsEmpty()) return out;
  out = QuoteUrl(ChosenImage()) + u" " + GetPositionText() + u" " + GetRepeatText();
  return out;
}

void CTB_BackImage::OnRepeatChanged() {
  FillPositions();
  OnChoiceChanged();
}
