/*
 * Shows and edits the style of one page element through tables that tie control ids to style
 * properties. The constructor and OnInitDialog turn the tables into groups, value editors, keyword
 * combos and colour groups. Reading runs from the element through UpdateFromElement into the
 * controls. Writing runs from a control's message through WriteTracked, which compares the inline
 * style before and after and calls ElementChanged on a difference. That commits the change live
 * and sets m_editPending, which FinishEdit later clears with one closing commit, so an action may
 * write many times and still end as one undo step.
 */
#include "panels/2DEdit.h"

#include <initializer_list>

#include "foundation/AppNotify.h"
#include "foundation/IBarsAndPanels.h"
#include "foundation/IPageEdits.h"
#include "panels/ColorCpx.h"
#include "panels/InstalledFontFamilies.h"
#include "platform/mfc/Dc.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Window.h"
#include "text/StrArray.h"

BEGIN_MESSAGE_MAP(C2DEdit, CDialog)
  ON_BN_CLICKED(C2DEdit::IDC_UPDATE, OnUpdateButton)
  ON_CONTROL(CBN_SELCHANGE, C2DEdit::IDC_X_UNIT, OnPositionUnitChanged)
  ON_CONTROL(CBN_SELCHANGE, C2DEdit::IDC_Y_UNIT, OnPositionUnitChanged)
  ON_CONTROL(CBN_SELCHANGE, C2DEdit::IDC_WIDTH_UNIT, OnPositionUnitChanged)
  ON_CONTROL(CBN_SELCHANGE, C2DEdit::IDC_HEIGHT_UNIT, OnPositionUnitChanged)
  ON_CONTROL(CBN_SELCHANGE, C2DEdit::IDC_SCHEME, OnPositionChange)
  ON_MESSAGE(WM_HSCROLL, OnTrackbarScroll)
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Ends the keyword and unit lists, the font families included, except for the scheme (1013) and
// the left and top units (1066, 1012).
constexpr char16_t kClear[] = u"消去";

// The check-box groups in the order the enabling rule searches them: the check box first, then
// the controls it enables.
const std::initializer_list<std::initializer_list<int>> kGroups = {
    {1091, 1013, 1016, 1066, 1086, 1018, 1012, 1085},
    {1065, 1019, 1063, 1028},
    {1116, 1020, 1064, 1027},
    {1061, 1021, 1014, 1029},
    {1105, 1022, 1015, 1030},
    {1106, 1023, 1017, 1031},
    {1107, 1026, 1049, 1032},
    {1108, 1033, 1050, 1034},
    {1109, 1035, 1051, 1036},
    {1110, 1037, 1052, 1038},
    {1111, 1039, 1053, 1040},
    {1112, 1041, 1054, 1042, 1136, 1058, 1118, 1089, 1087},
    {1113, 1043, 1055, 1044, 1138, 1060, 1137, 1093, 1092},
    {1114, 1045, 1056, 1046, 1140, 1067, 1139, 1095, 1094},
    {1115, 1047, 1057, 1048, 1143, 1096, 1141, 1142, 1117},
    {1119, 1090, 1088},
    {1121, 1071},
    {1120, 1062},
    {1123, 1075},
    {1122, 1068, 1070, 1069},
    {1124, 1072, 1074, 1073},
    {1125, 1076, 1078, 1077},
    {1126, 1079, 1081, 1080},
    {1127, 1082, 1084, 1083},
    {1128, 1100},
    {1129, 1103},
    {1130, 1097},
    {1131, 1098},
    {1132, 1099},
    {1133, 1101},
    {1134, 1102},
    {1135, 1104},
    {1136, 1058},
    {1118, 1089, 1087},
    {1138, 1060},
    {1137, 1093, 1092},
    {1140, 1067},
    {1139, 1095, 1094},
    {1143, 1096},
    {1141, 1142, 1117},
};

// The value editors: check box, edit, unit list, trackbar, property, and the axis and sign
// flags (1 vertical, 2 horizontal, 3 neither; +4 negative values on the slider).
struct EditorRow {
  int check, edit, units, trackbar;
  const char16_t* property;
  int flags;
};
// The flags add up: left has 6 = 2 + 4, horizontal with negative values, while width has 2,
// horizontal without them. Left and top share check box 1091, so that id stands in two rows.
constexpr EditorRow kEditors[] = {
    {1091, 1016, 1066, 1086, u"left", 6},           {1091, 1018, 1012, 1085, u"top", 5},
    {1065, 1019, 1063, 1028, u"width", 2},          {1116, 1020, 1064, 1027, u"height", 1},
    {1061, 1021, 1014, 1029, u"margin-left", 2},    {1105, 1022, 1015, 1030, u"margin-top", 1},
    {1106, 1023, 1017, 1031, u"margin-right", 2},   {1107, 1026, 1049, 1032, u"margin-bottom", 1},
    {1108, 1033, 1050, 1034, u"padding-left", 2},   {1109, 1035, 1051, 1036, u"padding-top", 1},
    {1110, 1037, 1052, 1038, u"padding-right", 2},  {1111, 1039, 1053, 1040, u"padding-bottom", 1},
    {1112, 1041, 1054, 1042, u"border-left-width", 2}, {1113, 1043, 1055, 1044, u"border-top-width", 1},
    {1114, 1045, 1056, 1046, u"border-right-width", 2}, {1115, 1047, 1057, 1048, u"border-bottom-width", 1},
    {1122, 1068, 1070, 1069, u"font-size", 3},      {1124, 1072, 1074, 1073, u"letter-spacing", 3},
    {1125, 1076, 1078, 1077, u"line-height", 1},    {1126, 1079, 1081, 1080, u"text-indent", 2},
    {1127, 1082, 1084, 1083, u"word-spacing", 3},
};

// The edits the position group fills: their editors only follow the texts it wrote.
constexpr int kPositionEdits[] = {1016, 1018, 1019, 1020};

struct ComboRow {
  int id;
  // Script-style names such as borderLeftStyle, unlike the hyphenated CSS names in EditorRow.
  const char16_t* attribute;
};
constexpr ComboRow kCombos[] = {
    {1058, u"borderLeftStyle"}, {1060, u"borderTopStyle"}, {1067, u"borderRightStyle"},
    {1096, u"borderBottomStyle"}, {1071, u"fontFamily"},  {1062, u"fontStyle"},
    {1075, u"fontWeight"},      {1100, u"textAlign"},     {1103, u"textAlignLast"},
    {1097, u"verticalAlign"},   {1098, u"clear"},         {1099, u"styleFloat"},
    {1101, u"overflow"},        {1102, u"overflowX"},     {1104, u"display"},
};

struct ColourRow {
  int button, edit, swatch;
  const char16_t* attribute;
};
// Each button here also heads a group in kGroups, so one click both switches that group's controls
// and reaches the colour group.
constexpr ColourRow kColours[] = {
    {1118, 1089, 1087, u"borderLeftColor"},  {1137, 1093, 1092, u"borderTopColor"},
    {1139, 1095, 1094, u"borderRightColor"}, {1141, 1142, 1117, u"borderBottomColor"},
    {1119, 1090, 1088, u"color"},
};

// The list contents, in the order they are filled.
struct ListRow {
  std::initializer_list<int> ids;
  std::initializer_list<const char16_t*> entries;
};
const ListRow kLists[] = {
    {{1013}, {u"static", u"relative", u"absolute"}},
    {{1066, 1012}, {u"in", u"cm", u"mm", u"px", u"pt", u"%", u"pc"}},
    {{1063, 1064, 1014, 1015, 1017, 1049, 1050, 1051, 1052, 1053},
     {u"in", u"cm", u"mm", u"px", u"pt", u"%", u"pc", kClear}},
    {{1054, 1055, 1056, 1057}, {u"medium", u"thin", u"thick", u"px", u"pt", u"in", u"mm", u"cm", u"pc", kClear}},
    {{1058, 1060, 1067, 1096},
     {u"none", u"dotted", u"dashed", u"solid", u"double", u"groove", u"ridge", u"inset", u"outset", kClear}},
    {{1062}, {u"normal", u"italic", u"oblique", kClear}},
    {{1075},
     {u"normal", u"bold", u"bolder", u"lighter", u"100", u"200", u"300", u"400", u"500", u"600", u"700", u"800",
      u"900", kClear}},
    {{1070},
     {u"xx-small", u"x-small", u"small", u"medium", u"large", u"x-large", u"xx-large", u"larger", u"smaller",
      u"normal", u"in", u"cm", u"mm", u"px", u"pt", u"%", u"pc", kClear}},
    {{1074}, {u"in", u"cm", u"mm", u"px", u"pt", u"pc", kClear}},
    {{1078, 1081}, {u"in", u"cm", u"mm", u"px", u"pt", u"%", u"pc", kClear}},
    {{1084}, {u"normal", u"in", u"cm", u"mm", u"px", u"pt", u"pc", kClear}},
    {{1100}, {u"left", u"right", u"center", u"justify", kClear}},
    {{1103}, {u"auto", u"inherit", u"left", u"right", u"center", u"justify", kClear}},
    {{1097},
     {u"auto", u"baseline", u"sub", u"super", u"top", u"middle", u"bottom", u"text-top", u"text-bottom", kClear}},
    {{1098}, {u"none", u"left", u"right", u"both", kClear}},
    {{1099}, {u"none", u"left", u"right", kClear}},
    {{1101, 1102}, {u"visible", u"scroll", u"hidden", u"auto", kClear}},
    {{1104},
     {u"block", u"none", u"inline", u"inline-block", u"list-item", u"table-header-group", u"table-footer-group",
      kClear}},
};

// Controls that stay enabled whatever the check boxes say (statics without an id aside).
constexpr int kAlwaysEnabled[] = {1024, 1025, 1004, 1087, 1088};
// An id of -1 in a dialog template is a 16-bit field and reads back as 0xFFFF.
constexpr int kNoId = 0xFFFF;

constexpr int kBorderBoxes[] = {1112, 1113, 1114, 1115};

template <typename Range>
bool Contains(const Range& range, int id) {
  for (int value : range)
    if (value == id) return true;
  return false;
}

bool IsComboBox(HWND hwnd) {
  WCHAR name[32] = {};
  ::GetClassNameW(hwnd, name, 32);
  // The system reports this class as "ComboBox", so the comparison has to ignore case.
  return CString(name).CompareNoCase(u"COMBOBOX") == 0;
}

}  // namespace

C2DEdit::C2DEdit(CWnd* parent, const FrameRoles& roles)
    : CDialog(IDD, parent), m_follower(roles.views), m_colorPanel(this), m_roles(roles) {
  // Combos and groups need only ids, so they can be built before the window exists; editors and
  // colour groups wait for OnInitDialog.
  for (const ComboRow& row : kCombos) m_combos.emplace_back(row.id, row.attribute);
  for (const auto& group : kGroups) m_groups.emplace_back(group);
}

C2DEdit::~C2DEdit() {
  // The colour groups' windows are children of the dialog: they go before it.
  m_colours.clear();
  // The colour groups were given a pointer to this panel, so its window goes only after they are
  // gone.
  if (m_colorPanel.GetSafeHwnd()) m_colorPanel.DestroyWindow();
}

// ---- initialisation ----------------------------------------------------------------------------

BOOL C2DEdit::OnInitDialog() {
  CDialog::OnInitDialog();
  FillLists();
  BuildEditors();
  DisableUnchecked();
  // If the panel cannot be created, m_colours stays empty: the loops over it do nothing and
  // FindColorGroupOfButton returns null, while the rest of the window works on.
  if (m_colorPanel.Create(CTB_Color::IDD, this)) {
    for (const ColourRow& row : kColours) {
      auto group = std::make_unique<CColorCpx>(row.button, row.edit, row.swatch, this, row.attribute, &m_colorPanel);
      group->CreateForMessages();
      m_colours.push_back(std::move(group));
    }
  }
  // Until here OnCommand swallows every command, so messages raised while the controls are being
  // set up cannot write to an element or search half-built tables.
  m_ready = 1;
  SetTimer(CCaretFollower::kLookTimer, CCaretFollower::kLookInterval);
  return TRUE;
}

void C2DEdit::FillLists() {
  auto add = [this](int id, LPCWSTR text) {
    ::SendDlgItemMessageW(m_hWnd, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  };
  for (const ListRow& row : kLists) {
    for (int id : row.ids) {
      for (const char16_t* entry : row.entries) add(id, entry);
      // The border widths start in pixels.
      if (id >= 1054 && id <= 1057)
        ::SendDlgItemMessageW(m_hWnd, id, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(u"px"));
    }
    // The font families come right after the font styles, as the lists are filled.
    if (Contains(row.ids, 1062)) {
      // List 1071 has no row in kLists because its entries depend on the machine; they are added
      // when the row holding 1062 has been filled.
      CStrArray families;
      GetInstalledFontFamilies(families);
      for (INT_PTR i = 0; i < families.GetSize(); ++i) add(1071, families[i]);
      add(1071, kClear);
    }
  }
}

void C2DEdit::BuildEditors() {
  // Starting from empty keeps a second call from doubling the editors. It also invalidates
  // pointers that FindEditor returned earlier, since they point into this vector.
  m_cpx.clear();
  for (const EditorRow& row : kEditors) {
    CComplex editor(row.trackbar, row.edit, row.units, row.check, this);
    editor.m_property = row.property;
    editor.m_flags = row.flags;
    editor.InitSlider();
    m_cpx.push_back(editor);
  }
}

void C2DEdit::DisableUnchecked() {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (::GetParent(child) != m_hWnd) continue;
    const int id = ::GetDlgCtrlID(child);
    // What remains is disabled without a look at any check box, so this relies on running while
    // all boxes are still clear. Group heads stay enabled: edit 1016 is switched off, but 1118 is
    // kept because it heads a group of its own, although it is also a member of 1112's.
    if (id == kNoId || id == 0 || Contains(kAlwaysEnabled, id) || FindGroup(id) >= 0) continue;
    ::EnableWindow(child, FALSE);
  }
}

// ---- reading the element ------------------------------------------------------------------------

void C2DEdit::UpdateFromElement(IHTMLElement* element) {
  if (!GetSafeHwnd()) return;
  // Has to come before the loop: the four position editors set their sliders from the edit texts,
  // which would otherwise still belong to the previous reading.
  RefreshPosition(element);
  for (CComplex& editor : m_cpx) {
    if (Contains(kPositionEdits, editor.m_editId))
      editor.SyncSliderFromEdit(element);
    else
      editor.ReadFromElement(element);
  }
  for (const CSimpleCombo& combo : m_combos) combo.ReadFromElement(this, element);
  for (auto& colour : m_colours) colour->ReadFromElement(element);
}

// ---- writing ------------------------------------------------------------------------------------

CString C2DEdit::StyleTextOf(IHTMLElement* element) {
  CString text;
  // A null element yields an empty text; WriteTracked tests the element as well, so null never
  // counts as a change.
  if (element) CElementPtr(element).GetStyleText(text);
  return text;
}

void C2DEdit::ElementChanged(IHTMLElement* element) {
  // The page alone would lose the change on saving: the source follows every write.
  if (m_roles.pageEdits) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, element, u"スタイル"});
  // All live commits since the last FinishEdit share this one flag, so the steps of a slider drag
  // end together. It is set even when there is no pageEdits role.
  m_editPending = true;
}

void C2DEdit::FinishEdit() {
  // With nothing pending this does nothing, so merely tabbing through an edit, which also ends in
  // EN_KILLFOCUS, adds no undo step.
  if (!m_editPending) return;
  // Cleared before the commit, so a FinishEdit reached from within it finds nothing left to
  // record.
  m_editPending = false;
  if (m_roles.pageEdits) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::EndLive, nullptr, u"StyleEdit"});
}

// ---- commands -----------------------------------------------------------------------------------

int C2DEdit::FindGroup(int checkId) const {
  // Only the head of a group is compared. Id 1136 is a member of 1112's group, yet the search
  // gives the later group that 1136 itself heads.
  for (size_t i = 0; i < m_groups.size(); ++i)
    if (m_groups[i].front() == checkId) return static_cast<int>(i);
  return -1;
}

// A box in the indeterminate state counts as not checked.
bool C2DEdit::IsChecked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

CString C2DEdit::ItemText(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return text;
}

void C2DEdit::SetItemText(int id, const CString& text) { SetDlgItemText(id, text); }

CComplex* C2DEdit::FindEditor(int controlId) {
  // The first match wins, so the shared box 1091 leads to the editor for left, never to the one
  // for top. Edit, unit list and trackbar ids are unique to one row.
  for (CComplex& editor : m_cpx)
    if (editor.m_checkId == controlId || editor.m_editId == controlId || editor.m_unitListId == controlId ||
        editor.m_trackbarId == controlId)
      return &editor;
  return nullptr;
}

CSimpleCombo* C2DEdit::FindCombo(int controlId) {
  for (CSimpleCombo& combo : m_combos)
    if (combo.GetId() == controlId) return &combo;
  return nullptr;
}

CColorCpx* C2DEdit::FindColorGroupOfButton(int buttonId) {
  for (auto& colour : m_colours)
    if (colour->GetButtonId() == buttonId) return colour.get();
  return nullptr;
}

void C2DEdit::EnableGroup(int group) {
  // The border groups also list their nested style and colour controls: unticking 1112 disables
  // 1136, 1058, 1118, 1089 and 1087 along with the width controls.
  const std::vector<int>& members = m_groups[static_cast<size_t>(group)];
  const BOOL enable = IsChecked(members.front()) ? TRUE : FALSE;
  // Index 0 is the check box itself; disabling it would leave no way to switch the group on again.
  // Ids without a window are skipped.
  for (size_t i = 1; i < members.size(); ++i)
    if (CWnd* member = GetDlgItem(members[i])) member->EnableWindow(enable);
}

void C2DEdit::ApplyBorderDefault(int group) {
  // A side given a width but no style would not show: its style becomes "solid".
  for (size_t i = 1; i < m_groups[static_cast<size_t>(group)].size(); ++i) {
    const int id = m_groups[static_cast<size_t>(group)][i];
    HWND member = ::GetDlgItem(m_hWnd, id);
    // A combo that already has a selection is left alone, so a style chosen earlier survives. For
    // group 1112 the edit 1041 drops out as no combo, and unit list 1054 drops out while a unit is
    // selected.
    if (!member || !IsComboBox(member) || ::SendMessageW(member, CB_GETCURSEL, 0, 0) != CB_ERR) continue;
    const LRESULT solid =
        ::SendMessageW(member, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"solid"));
    // A unit list with nothing selected gets this far, but has no "solid" entry and is passed over
    // here.
    if (solid == CB_ERR) continue;
    ::SendMessageW(member, CB_SETCURSEL, static_cast<WPARAM>(solid), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so OnCommand never hears of this choice and the style
    // must be written here.
    if (CSimpleCombo* combo = FindCombo(id))
      WriteTracked(m_element, [&] { combo->WriteToElement(this, m_element); });
  }
}

BOOL C2DEdit::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (!m_ready) return TRUE;
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // These five lists have their own message map entries, reached through CDialog::OnCommand at the
  // end; the scheme goes to OnPositionChange and the units to OnPositionUnitChanged.
  if (code == CBN_SELCHANGE && id != IDC_X_UNIT && id != IDC_Y_UNIT && id != IDC_WIDTH_UNIT &&
      id != IDC_HEIGHT_UNIT && id != IDC_SCHEME) {
    if (CSimpleCombo* combo = FindCombo(id)) {
      WriteTracked(m_element, [&] { combo->WriteToElement(this, m_element); });
      FinishEdit();
    } else if (CComplex* editor = FindEditor(id); editor && editor->m_unitListId == id) {
      // Only a checked property is written; an unchecked one shows its number in the new unit.
      if (IsChecked(editor->m_checkId)) {
        // Choosing from a list is a complete action, so the write is followed at once by
        // FinishEdit, unlike typing below.
        WriteTracked(m_element, [&] { editor->WriteValue(m_element); });
        FinishEdit();
      } else if (CComplex::IsKnownUnit(ItemText(id))) {
        editor->ConvertUnitOnly(m_element);
      }
    }
  } else if (code == BN_CLICKED) {
    if (const int group = FindGroup(id); group >= 0) {
      EnableGroup(group);
      // The style default belongs to a side being switched on, never to one switched off.
      if (Contains(kBorderBoxes, id) && IsChecked(id)) {
        ApplyBorderDefault(group);
        FinishEdit();
      }
    }
    // Runs after EnableGroup on the same click: 1118, for instance, heads a group and is also the
    // button for the left border colour.
    if (CColorCpx* colour = FindColorGroupOfButton(id)) colour->OnButton(m_element);
  } else if (code == EN_CHANGE) {
    HWND control = reinterpret_cast<HWND>(lParam);
    CComplex* editor = FindEditor(id);
    // Texts the window sets itself are never written back.
    if (editor && control && ::GetFocus() == control) {
      // A number typed while the unit list shows no unit is a number of pixels.
      if (!CComplex::IsKnownUnit(ItemText(editor->m_unitListId))) editor->SelectPx();
      // Each keystroke that alters the style is committed live, but no FinishEdit follows: typing
      // "120" can write three times and becomes one undo step when the edit loses the focus.
      WriteTracked(m_element, [&] { editor->OnEditChanged(m_element, nullptr); });
    }
  } else if (code == EN_KILLFOCUS) {
    FinishEdit();
  }
  // The base class runs the message map, so the update button and the five position lists depend
  // on this call.
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT C2DEdit::OnTrackbarScroll(WPARAM wParam, LPARAM lParam) {
  HWND trackbar = reinterpret_cast<HWND>(lParam);
  CComplex* editor = trackbar ? FindEditor(::GetDlgCtrlID(trackbar)) : nullptr;
  // FindEditor matches any of an editor's four ids, so the trackbar id is compared once more. A
  // null lParam, as from a window's own scroll bar, gives no editor and ends here too.
  if (!editor || editor->m_trackbarId != ::GetDlgCtrlID(trackbar) || m_element.IsEmpty()) return 0;
  WriteTracked(m_element, [&] { editor->OnSlider(m_element, nullptr); });
  // Until this code arrives, the scroll messages of one drag only write live; here the drag closes
  // as a single undo step, after the slider has been matched to the edit again.
  if (LOWORD(wParam) == TB_ENDTRACK) {
    editor->SyncSliderFromEdit(m_element);
    FinishEdit();
  }
  // A margin, padding or border width can move or resize the element, so the position group is
  // read afresh after each scroll message, not just at the end.
  RefreshPosition(m_element);
  return 0;
}

void C2DEdit::OnUpdateButton() {
  if (m_element.IsEmpty()) return;
  // One WriteTracked spans all the editors, so the style is compared once and the whole update
  // makes at most one live commit. The loop leaves out the position edits because
  // UpdatePositionAndSize deals with them.
  WriteTracked(m_element, [&] {
    UpdatePositionAndSize();
    for (CComplex& editor : m_cpx)
      if (!Contains(kPositionEdits, editor.m_editId)) editor.CommitValue(m_element, nullptr);
  });
  FinishEdit();
}

// A new position unit takes the reading path: the controls are filled again from the element, and
// nothing is committed here.
void C2DEdit::OnPositionUnitChanged() { UpdateFromElement(m_element); }

// Enter must not close the window: CDialog::OnOK would call EndDialog, which is meant for modal
// dialogs.
void C2DEdit::OnOK() {}

void C2DEdit::OnCancel() {
  // Hidden before FinishEdit because the panel may record the pending change as it hides and clear
  // m_editPending through EditRecordedByPanel; the other order could record that change twice.
  if (m_colorPanel.GetSafeHwnd() && m_colorPanel.IsWindowVisible()) m_colorPanel.HidePanel();
  FinishEdit();
  // Closing the window ends the dragging of positioned elements, which hides it.
  if (m_roles.bars) m_roles.bars->End2DPositioning();
  // Tracking and visibility are reset here as well, so the window also hides when there is no bars
  // role. The base OnCancel is not called, and the window stays alive to be shown again.
  m_tracking = 0;
  ShowWindow(SW_HIDE);
}

HBRUSH C2DEdit::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
  const int id = wnd ? wnd->GetDlgCtrlID() : 0;
  for (auto& colour : m_colours) {
    if (colour->GetSwatchId() != id) continue;
    COLORREF value = 0;
    // A swatch without a colour keeps the dialog's normal background.
    if (!colour->GetSwatchColor(value)) return brush;
    // The brush is a member because the system paints with it after this method returns; a local
    // one would already be deleted. The old handle must go first, since a CBrush holds only one.
    m_swatchBrush.DeleteObject();
    m_swatchBrush.CreateSolidBrush(value);
    return static_cast<HBRUSH>(m_swatchBrush.GetSafeHandle());
  }
  return brush;
}

LRESULT C2DEdit::OnAppNotify(WPARAM, LPARAM) { return 0; }

void C2DEdit::OnTimer(UINT_PTR id) {
  if (id != CCaretFollower::kLookTimer) {
    CDialog::OnTimer(id);
    return;
  }
  CElementPtr element;
  // The timer keeps running while the window is hidden, so the visibility is passed along with
  // each look; a false result leaves the controls as they are.
  if (!m_follower.Look(IsWindowVisible() != FALSE, element)) return;
  // As for a selected element: while dragging is on, the behaviour its drags reach the window
  // through moves to it first.
  if (m_tracking) AttachBehavior(element);
  UpdateFromElement(element);
}

BOOL C2DEdit::PreTranslateMessage(MSG* msg) {
  // The colour panel belongs to its button: anywhere else in the window it goes away.
  const UINT m = msg->message;
  // Messages for a colour button leave the panel open: moving over 1118 keeps it, moving over edit
  // 1016 hides it. Messages for windows outside this dialog do not touch it.
  if ((m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_COMMAND || m == WM_NOTIFY) && m_colorPanel.GetSafeHwnd() &&
      m_colorPanel.IsWindowVisible() && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) &&
      !FindColorGroupOfButton(::GetDlgCtrlID(msg->hwnd)))
    m_colorPanel.HidePanel();
  // Hiding the panel does not consume the message: the click or move that caused it still reaches
  // its control.
  return CDialog::PreTranslateMessage(msg);
}
