/*
 * Keeps a table of pop-up panels by command id, builds them and decides which are on screen.
 * CreatePanels fills the table with panel objects whose windows do not exist yet, then records
 * captions and binds style properties without making any window. The calls that show a panel go
 * through FindPanel, which has MakeWindowOf create the window and apply its captions first. Hiding
 * and the window queries walk the entries directly and leave unmade windows unmade. Lookups by
 * command or panel stop at the first match, so the order of the entries counts.
 */
#include "panels/Assists.h"

#include "foundation/IBarsAndPanels.h"
#include "panels/PanelCodes.h"
#include "panels/TB_Base.h"
#include "panels/TB_BackImage.h"
#include "panels/TB_BillConf.h"
#include "panels/TB_Borders.h"
#include "panels/TB_ColorULine.h"
#include "panels/TB_Fontname.h"
#include "panels/TB_MultiColumn.h"
#include "panels/TB_Preview.h"
#include "panels/TB_BoxModel.h"
#include "panels/TB_ClassClear.h"
#include "panels/TB_Color.h"
#include "panels/TB_FontsizeUp.h"
#include "panels/TB_Indent.h"
#include "panels/TB_LeftBorderType.h"
#include "panels/TB_Margins.h"
#include "panels/TB_SetClear.h"
#include "panels/TB_Slider.h"
// The effect panels
#include "panels/TB_Shadow.h"
#include "panels/TB_TextShadow.h"
#include "panels/TB_FlexCont.h"
#include "panels/TB_GridLayout.h"
#include "panels/TB_Transition.h"
#include "panels/TB_Animation.h"
#include "panels/TB_Gradation.h"
#include "panels/TB_RGradation.h"
// The insert panels
#include "panels/TB_HR.h"
#include "panels/TB_InsBText.h"
#include "panels/TB_InsButton.h"
#include "panels/TB_InsHTag.h"
#include "panels/TB_InsForm.h"
#include "panels/TB_InsInlineframe.h"
#include "panels/TB_InsTable.h"
#include "panels/TB_List.h"
// The image and link panels of the insertion bar
#include "panels/TB_InsAnchor.h"
#include "panels/TB_InsImg.h"
#include "resources/CommandIds.h"

// Only stores its arguments; the table stays empty until CreatePanels runs.
CAssists::CAssists(CWnd* owner, const FrameRoles& roles) : m_owner(owner), m_roles(roles) {}

// Defined here, where the panel classes are complete types; the header only declares CTB_Base
// forward.
CAssists::~CAssists() = default;

// Meant to run once per registry: each AddPanel appends, so a second run would add every panel
// again behind the first set, where lookups by command would not reach it.
void CAssists::CreatePanels() {
  // Must come before the first AddPanel, which reads the flag on each call to decide whether to
  // create the window at once.
  m_windowsWhenAsked = true;
  // The main tool bars' panels, in the order of their buttons' table.
  AddPanel(command::kBorderStyleLeft, new CTB_LeftBorderType, CTB_LeftBorderType::IDD);
  // The five border kind panels are separate classes on one dialog template, so the template id
  // comes from CTB_LeftBorderType and not from the class being created.
  AddPanel(command::kBorderStyleRight, new CTB_RightBorderType, CTB_LeftBorderType::IDD);
  AddPanel(command::kBorderStyleTop, new CTB_TopBorderType, CTB_LeftBorderType::IDD);
  AddPanel(command::kBorderStyleBottom, new CTB_BottomBorderType, CTB_LeftBorderType::IDD);
  AddPanel(command::kBorderStyle, new CTB_BorderType, CTB_LeftBorderType::IDD);
  // The colour panels are the same class on the same template. What tells them apart is set
  // further down: the property and reach each one writes and, for three of them, a caption.
  AddPanel(command::kBorderColourLeft, new CTB_Color, CTB_Color::IDD);
  AddPanel(command::kBorderColourTop, new CTB_Color, CTB_Color::IDD);
  AddPanel(command::kBorderColourRight, new CTB_Color, CTB_Color::IDD);
  AddPanel(command::kBorderColourBottom, new CTB_Color, CTB_Color::IDD);
  // The three slider panels also share class and template; they differ by the property and caption
  // given below.
  AddPanel(command::kFontSize, new CTB_Slider, CTB_Slider::IDD);
  AddPanel(command::kIndentUp, new CTB_Indent, CTB_Indent::IDD);
  AddPanel(command::kIndentDown, new CTB_IndentMinus, CTB_Indent::IDD);
  // Both padding panels use the template of the margin panels.
  AddPanel(command::kPaddingUp, new CTB_Padding, CTB_Margins::IDD);
  AddPanel(command::kPaddingDown, new CTB_Padding2, CTB_Margins::IDD);
  AddPanel(command::kMarginUp, new CTB_Margins, CTB_Margins::IDD);
  AddPanel(command::kMarginDown, new CTB_Margins2, CTB_Margins::IDD);
  // From here the size panels fall into two groups by template: those that enlarge use the one of
  // CTB_FontsizeUp, those that reduce the one of CTB_FontsizeDown, whatever side or dimension they
  // change.
  AddPanel(command::kBorderWiderLeft, new CTB_BorderLeftSizeUp, CTB_FontsizeUp::IDD);
  AddPanel(command::kBorderWiderTop, new CTB_BorderTopSizeUp, CTB_FontsizeUp::IDD);
  AddPanel(command::kBorderWiderRight, new CTB_BorderRightSizeUp, CTB_FontsizeUp::IDD);
  AddPanel(command::kBorderWiderBottom, new CTB_BorderBottomSizeUp, CTB_FontsizeUp::IDD);
  AddPanel(command::kBorderThinnerLeft, new CTB_BorderLeftSizeDown, CTB_FontsizeDown::IDD);
  AddPanel(command::kBorderThinnerTop, new CTB_BorderTopSizeDown, CTB_FontsizeDown::IDD);
  AddPanel(command::kBorderThinnerRight, new CTB_BorderRightSizeDown, CTB_FontsizeDown::IDD);
  AddPanel(command::kBorderThinnerBottom, new CTB_BorderBottomSizeDown, CTB_FontsizeDown::IDD);
  AddPanel(command::kWidthUp, new CTB_WidthUp, CTB_FontsizeUp::IDD);
  AddPanel(command::kWidthDown, new CTB_WidthDown, CTB_FontsizeDown::IDD);
  AddPanel(command::kHeightUp, new CTB_HeightUp, CTB_FontsizeUp::IDD);
  AddPanel(command::kHeightDown, new CTB_HeightDown, CTB_FontsizeDown::IDD);
  AddPanel(command::kBorderColour, new CTB_Color, CTB_Color::IDD);
  AddPanel(command::kBorderWider, new CTB_BorderSizeUp, CTB_FontsizeUp::IDD);
  AddPanel(command::kBorderThinner, new CTB_BorderSizeDown, CTB_FontsizeDown::IDD);
  AddPanel(command::kFontColour, new CTB_Color, CTB_Color::IDD);
  AddPanel(command::kBackgroundColour, new CTB_Color, CTB_Color::IDD);
  AddPanel(command::kHighlighter, new CTB_Color, CTB_Color::IDD);
  AddPanel(command::kClear, new CTB_SetClear, CTB_SetClear::IDD);
  AddPanel(command::kStyleClear, new CTB_StyleClear, CTB_StyleClear::IDD);
  AddPanel(command::kLineHeight, new CTB_Slider, CTB_Slider::IDD);
  AddPanel(command::kLetterSpacing, new CTB_Slider, CTB_Slider::IDD);
  AddPanel(command::kClassClear, new CTB_ClassClear, CTB_ClassClear::IDD);
  AddPanel(command::kBorders, new CTB_Borders, CTB_Borders::IDD);
  AddPanel(command::kBoxModel, new CTB_BoxModel, CTB_BoxModel::IDD);
  // The effect panels: shadows, gradients, transitions, animations, flex and grid.
  AddPanel(command::kShadow, new CTB_Shadow, CTB_Shadow::IDD);
  AddPanel(command::kTextShadow, new CTB_TextShadow, CTB_TextShadow::IDD);
  AddPanel(command::kFlexBox, new CTB_FlexCont, CTB_FlexCont::IDD);
  AddPanel(command::kGridLayout, new CTB_GridLayout, CTB_GridLayout::IDD);
  AddPanel(command::kTransition, new CTB_Transition, CTB_Transition::IDD);
  AddPanel(command::kAnimation, new CTB_Animation, CTB_Animation::IDD);
  AddPanel(command::kGradient, new CTB_Gradation, CTB_Gradation::IDD);
  AddPanel(command::kRadialGradient, new CTB_RGradation, CTB_RGradation::IDD);
  // The font and line panels: decorative line, font name, image line, background image, columns, element
  // captions, preview.
  AddPanel(command::kDecoratedUnderline, new CTB_ColorULine, CTB_ColorULine::IDD);
  AddPanel(command::kFontName, new CTB_Fontname, CTB_Fontname::IDD);
  AddPanel(command::kGraphicHighlighter, new CTB_BmpULine, CTB_BmpULine::IDD);
  AddPanel(command::kBackgroundImage, new CTB_BackImage, CTB_BackImage::IDD);
  AddPanel(command::kMultiColumn, new CTB_MultiColumn, CTB_MultiColumn::IDD);
  AddPanel(command::kElementCaptions, new CTB_BillConf, CTB_BillConf::IDD);
  AddPanel(command::kPreview, new CTB_Preview, CTB_Preview::IDD);
  // The insert panels.
  AddPanel(command::kInsertTextBlock, new CTB_InsBText, CTB_InsBText::IDD);
  AddPanel(command::kInsertList, new CTB_List, CTB_List::IDD);
  AddPanel(command::kInsertForm, new CTB_InsForm, CTB_InsForm::IDD);
  AddPanel(command::kInsertButton, new CTB_InsButton, CTB_InsButton::IDD);
  AddPanel(command::kInsertHeading, new CTB_InsHTag, CTB_InsHTag::IDD);
  AddPanel(command::kInsertTable, new CTB_InsTable, CTB_InsTable::IDD);
  AddPanel(command::kInsertHorizontalRule, new CTB_HR, CTB_HR::IDD);
  AddPanel(command::kInsertInlineFrame, new CTB_InsInlineframe, CTB_InsInlineframe::IDD);
  // The image and link panels of the insertion bar: both work by themselves (a click on a
  // picture, the dragged link icons); their commands only show them.
  AddPanel(command::kInsertImage, new CTB_InsImg, CTB_InsImg::IDD);
  AddPanel(command::kInsertLink, new CTB_InsAnchor, CTB_InsAnchor::IDD);
  // No window exists yet, so these calls only record the texts, and MakeWindowOf puts them in when
  // a panel is created. The border colour panels get no caption here and keep the text of the
  // template.
  SetCaption(command::kBackgroundColour, CTB_Color::IDC_TITLE, u"背景色：");
  SetCaption(command::kFontColour, CTB_Color::IDC_TITLE, u"フォント色：");
  SetCaption(command::kHighlighter, CTB_Color::IDC_TITLE, u"蛍光ペン色：");
  SetCaption(command::kLineHeight, CTB_Slider::IDC_CAPTION, u"行の高さ：");
  SetCaption(command::kLetterSpacing, CTB_Slider::IDC_CAPTION, u"文字間隔：");
  SetCaption(command::kFontSize, CTB_Slider::IDC_CAPTION, u"文字サイズ：");
  // The colour, border kind, decorative line, font name and image panels of the style commands
  // set their property as soon as a value is chosen (the decorative line's side names its own).
  struct PanelProperty {
    int commandId;
    const char16_t* property;
    // The reach separates commands that share a property: the background colour and the
    // highlighter both write background-color, the first with Block and the second with Inline.
    StyleChange::Reach reach;
  };
  // A new panel that applies its value by itself needs a row here besides its AddPanel call. The
  // row must name the command the panel was added under.
  constexpr PanelProperty kPanelProperties[] = {
      {command::kBorderStyleLeft, u"border-left-style", StyleChange::Reach::Block},
      {command::kBorderStyleTop, u"border-top-style", StyleChange::Reach::Block},
      {command::kBorderStyleRight, u"border-right-style", StyleChange::Reach::Block},
      {command::kBorderStyleBottom, u"border-bottom-style", StyleChange::Reach::Block},
      {command::kBorderStyle, u"border-style", StyleChange::Reach::Block},
      {command::kBorderColourLeft, u"border-left-color", StyleChange::Reach::Block},
      {command::kBorderColourTop, u"border-top-color", StyleChange::Reach::Block},
      {command::kBorderColourRight, u"border-right-color", StyleChange::Reach::Block},
      {command::kBorderColourBottom, u"border-bottom-color", StyleChange::Reach::Block},
      {command::kBorderColour, u"border-color", StyleChange::Reach::Block},
      {command::kFontColour, u"color", StyleChange::Reach::Inline},
      {command::kBackgroundColour, u"background-color", StyleChange::Reach::Block},
      {command::kHighlighter, u"background-color", StyleChange::Reach::Inline},
      {command::kDecoratedUnderline, u"border", StyleChange::Reach::Inline},
      {command::kFontName, u"font-family", StyleChange::Reach::Inline},
      {command::kGraphicHighlighter, u"background", StyleChange::Reach::Inline},
      {command::kBackgroundImage, u"background", StyleChange::Reach::Inline},
      // The value sliders: a drag styles the selected text, a typed number the target element.
      {command::kFontSize, u"font-size", StyleChange::Reach::Inline},
      {command::kLineHeight, u"line-height", StyleChange::Reach::Inline},
      {command::kLetterSpacing, u"letter-spacing", StyleChange::Reach::Inline},
  };
  // Uses EntryFor and not the registry's FindPanel, which would create the window of every panel
  // listed here at start. A row whose command has no entry is skipped.
  for (const PanelProperty& entry : kPanelProperties)
    if (const CToolBarAssist* assist = EntryFor(entry.commandId))
      assist->FindPanel(entry.commandId)->SetStyleProperty(entry.property, entry.reach);
}

// The registry takes the panel over, so callers pass a fresh object and do not delete it. A null
// panel adds no entry. Roles and owner are set before the window can be created, so they are in
// place during its creation.
CTB_Base* CAssists::AddPanel(UINT commandId, CTB_Base* panel, UINT templateId, CWnd* parent) {
  if (!panel) return nullptr;
  // A panel whose window cannot be made stays in the table without one: every query and
  // showing skips it, and its command works as without panel.
  panel->GiveRoles(m_roles);
  panel->SetOwnerWnd(m_owner);
  // Growing the array may move its elements. The reference is therefore taken afterwards, and
  // entry pointers obtained earlier must not be used past this point.
  SetSize(GetSize() + 1);
  CToolBarAssist& entry = ElementAt(GetSize() - 1);
  entry = CToolBarAssist(commandId, panel);
  // A non-zero template id marks a window that still waits to be made. It is set after the
  // assignment above, which replaces the whole entry.
  entry.m_windowTemplate = templateId;
  // A panel with a parent is created at once even when windows are deferred, because the entry
  // does not remember the parent and MakeWindowOf creates without one.
  if (!m_windowsWhenAsked || parent) {
    // Cleared so that MakeWindowOf does not create a second window for this panel later.
    entry.m_windowTemplate = 0;
    panel->Create(templateId, parent);
  }
  return panel;
}

// Const because lookups call it, although it changes the entry's waiting mark. It returns at once
// for a window already made or already tried.
void CAssists::MakeWindowOf(const CToolBarAssist& entry) const {
  if (!entry.m_windowTemplate || !entry.m_panel) return;
  const UINT templateId = entry.m_windowTemplate;
  // Cleared before the creation, so a lookup of the same panel while its window is being made does
  // not start another one, and a failed creation is not repeated on each lookup.
  entry.m_windowTemplate = 0;
  if (!entry.m_panel->Create(templateId, nullptr)) return;
  // Applies the captions recorded for any command this entry serves, in the order they were set;
  // for the same control the last one wins.
  for (const PanelCaption& caption : m_captions)
    if (entry.FindPanel(caption.commandId)) entry.m_panel->SetDlgItemText(caption.control, caption.text);
}

// Works before and after the window exists: the text is recorded for MakeWindowOf, and also shown
// at once if there is a window. Only the pointer is kept, so the text must outlive the registry,
// as a string literal does.
void CAssists::SetCaption(int commandId, int control, const char16_t* text) {
  m_captions.push_back({commandId, control, text});
  if (const CToolBarAssist* entry = EntryFor(commandId); entry && entry->m_panel->GetSafeHwnd())
    entry->m_panel->SetDlgItemText(control, text);
}

// The first entry serving the command wins. The pointer leads into the array and holds only until
// the next AddPanel.
const CToolBarAssist* CAssists::EntryFor(int commandId) const {
  for (const CToolBarAssist& entry : *this)
    if (entry.FindPanel(commandId)) return &entry;
  return nullptr;
}

void CAssists::ShowPanelFor(int commandId, const RECT* anchor) {
  // Returns before the lookup, so during customising no panel is shown, hidden or created.
  if (m_roles.bars && m_roles.bars->IsToolBarCustomizing()) return;
  CTB_Base* panel = FindPanel(commandId);
  if (!panel) {
    HideAll();
    return;
  }
  // The others are hidden first, so two panels are not on screen together; the wanted one is left
  // alone, so it does not flicker when it is already visible.
  HideAllExcept(panel);
  panel->ShowAt(anchor);
}

// Not a plain lookup: the first call for a command creates the panel's window. The panel is
// returned even when that creation failed, so a caller that needs the window must check its
// handle.
CTB_Base* CAssists::FindPanel(int commandId) const {
  const CToolBarAssist* entry = EntryFor(commandId);
  if (!entry) return nullptr;
  MakeWindowOf(*entry);
  return entry->m_panel;
}

// Compares addresses only and never follows lParam, since the panel it names may already be
// destroyed. No window is made here.
CTB_Base* CAssists::FindHeldPanel(LPARAM lParam) const {
  if (!lParam) return nullptr;
  for (const CToolBarAssist& entry : *this)
    if (reinterpret_cast<LPARAM>(entry.m_panel) == lParam) return entry.m_panel;
  return nullptr;
}

// The same panel seen as a dialog; like FindPanel, it makes the window on first use.
CDialog* CAssists::GetPanel(int commandId) const { return FindPanel(commandId); }

void CAssists::ShowPanelOnly(int commandId, const RECT* anchor) {
  CTB_Base* panel = FindPanel(commandId);
  if (panel && panel->GetSafeHwnd()) panel->ShowAt(anchor);
}

void CAssists::HideAll() {
  for (CToolBarAssist& entry : *this) entry.Hide();
}

// With a null panel every entry that has a panel is hidden.
void CAssists::HideAllExcept(const CTB_Base* panel) {
  for (CToolBarAssist& entry : *this)
    if (entry.m_panel != panel) entry.Hide();
}

void CAssists::HidePanelsAwayFromCursor() {
  for (CToolBarAssist& entry : *this) entry.HideIfCursorOutside();
}

// Visibility is tested first, so only panels on screen are asked. The panel itself decides what it
// owns, which can be more than its own handle.
BOOL CAssists::IsPanelWindow(HWND hwnd) const {
  for (const CToolBarAssist& entry : *this)
    if (entry.IsVisible() && entry.m_panel->OwnsWindow(hwnd)) return TRUE;
  return FALSE;
}

BOOL CAssists::AnyPanelVisible() const {
  for (const CToolBarAssist& entry : *this)
    if (entry.IsVisible()) return TRUE;
  return FALSE;
}

// Unlike IsPanelWindow, this matches only the panel's own handle and does not ask for visibility.
// A null window matches a panel whose window is not made yet.
BOOL CAssists::ContainsPanelWindow(const CWnd* window) const {
  HWND hwnd = window ? window->GetSafeHwnd() : nullptr;
  for (const CToolBarAssist& entry : *this)
    if (entry.m_panel && entry.PanelWindow() == hwnd) return TRUE;
  return FALSE;
}

int CAssists::FindCommandOfPanel(const CTB_Base* panel) const {
  if (!panel) return -1;
  HWND hwnd = panel->GetSafeHwnd();
  for (const CToolBarAssist& entry : *this) {
    // An entry without commands has no first id to return, so it is passed over before index 0 is
    // read.
    if (!entry.m_panel || entry.m_commandIds.GetSize() == 0) continue;
    // By window; a panel without one matches only itself, not every other windowless panel.
    if (hwnd ? entry.PanelWindow() == hwnd : entry.m_panel == panel) return static_cast<int>(entry.m_commandIds[0]);
  }
  return -1;
}

// For callers that treat 0 as no command; -1 from the search is turned into it.
int CAssists::GetCommandOfPanel(const CTB_Base* panel) const {
  const int id = FindCommandOfPanel(panel);
  return id == -1 ? 0 : id;
}

// Posting returns at once and the panels handle the message later, so `value` must still make
// sense then. Panels whose window is not made yet get nothing, and the message is not kept for
// them.
void CAssists::BroadcastCode49(LPARAM value) const {
  for (const CToolBarAssist& entry : *this)
    if (HWND hwnd = entry.PanelWindow()) ::PostMessageW(hwnd, WM_APP_NOTIFY, MakeAppNotify(APN_BROADCAST), value);
}
