/*
 * Builds a frame's tool bars, cuts them down to the stored button lists, and swaps pictures and
 * commands on changeable buttons. CreateBars makes every bar from one resource; while the first
 * bar still holds all the buttons, the dialog's list is filled and the preview group takes its
 * picture, and only then are the layouts applied. Groups keep commands, not button positions: each
 * switch finds its buttons again through FindCommand, so a button moved to another bar is still
 * reached.
 */
#include "app/ToolBars.h"

#include "foundation/Settings.h"
#include "app/ToolBarCustom.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Icon.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "text/IntArray.h"

// ---- changeable buttons ------------------------------------------------------------------------

CToolBars::changeables::~changeables() {
  // The group owns its icons, whether taken from a bar or made from a bitmap. A variant may have
  // none.
  for (stChangeableButton& variant : variants)
    if (variant.icon) ::DestroyIcon(variant.icon);
}

// The vector of groups moves its elements when it grows. If both objects kept the handles, each
// icon would be destroyed twice.
CToolBars::changeables::changeables(changeables&& other) noexcept
    : variants(std::move(other.variants)), current(other.current), m_set(other.m_set) {
  // The moved-from group gives its icons up.
  other.variants.clear();
  other.current = -1;
}

int CToolBars::changeables::IndexOf(int commandId) const {
  for (size_t i = 0; i < variants.size(); ++i)
    if (variants[i].commandId == commandId) return static_cast<int>(i);
  return -1;
}

// Goes through all bars, since the same command can sit on several buttons. An index out of range
// or a missing set changes nothing, not even current.
void CToolBars::changeables::SwitchTo(int a, int b, bool redraw) {
  const int count = static_cast<int>(variants.size());
  if (b < 0 || b >= count || a < 0 || a >= count || !m_set) return;
  const stChangeableButton& from = variants[static_cast<size_t>(a)];
  const stChangeableButton& to = variants[static_cast<size_t>(b)];
  CDuvraToolBar* bar = nullptr;
  int barIndex = 0, startBar = 0, startButton = 0;
  // After a hit at button 4 of bar 1, the next search begins at button 5 of bar 1, then takes bar
  // 2 from button 0. Starting past the hit also ends the loop when a equals b, as when a group of
  // one variant rotates.
  for (int at; (at = m_set->FindCommand(from.commandId, bar, barIndex, startBar, startButton)) >= 0;) {
    TBBUTTON button{};
    bar->GetToolBarCtrl().GetButton(at, &button);
    // The button keeps its image index, because the mask below names only the command; the picture
    // behind that index is replaced. A variant without an icon leaves the old picture in place.
    if (to.icon) bar->ReplaceImage(button.iBitmap, to.icon);
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND;
    info.idCommand = to.commandId;
    bar->SendMessage(TB_SETBUTTONINFOW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&info));
    if (redraw) {
      bar->UpdateWindow();
      bar->Invalidate(TRUE);
    }
    // The next search starts after this button (whose command is now another).
    startBar = barIndex;
    startButton = at + 1;
  }
  current = b;
}

// Steps to the next variant and wraps at the end: with three variants, 0, 1, 2, then 0 again. A
// group with current at -1 stays as it is.
void CToolBars::changeables::Rotate() {
  const int count = static_cast<int>(variants.size());
  if (current < 0 || current >= count) return;
  const int next = current + 1 < count ? current + 1 : 0;
  SwitchTo(current, next, false);
  current = next;
}

void CToolBars::changeables::SelectCommand(int commandId) {
  const int a = IndexOf(commandId);
  if (a < 0) return;
  // Switches from every other variant, not just the current one, so the buttons end up alike
  // whichever they showed. In a group of three, selecting index 1 runs SwitchTo(0, 1) and
  // SwitchTo(2, 1).
  for (int i = 0; i < static_cast<int>(variants.size()); ++i)
    if (i != a) SwitchTo(i, a, true);
  current = a;
}

void CToolBars::changeables::Refresh() {
  if (current >= 0 && current < static_cast<int>(variants.size()))
    SelectCommand(variants[static_cast<size_t>(current)].commandId);
}

// Buttons are looked up by the current variant's command and then given the command of the chosen
// variant, which becomes current. The bitmap stays the caller's, as ImageList_Add copies its
// pixels.
void CToolBars::changeables::SetVariantImage(int variant, HBITMAP bitmap) {
  if (!m_set || variant < 0 || variant >= static_cast<int>(variants.size()) || current < 0 || !bitmap) return;
  const int currentCommand = variants[static_cast<size_t>(current)].commandId;
  const int newCommand = variants[static_cast<size_t>(variant)].commandId;
  CImageList strip;
  strip.Create(16, 15, ILC_COLOR32, 1, 1);
  ImageList_Add(strip, bitmap, nullptr);
  CDuvraToolBar* bar = nullptr;
  int barIndex = 0, startBar = 0, startButton = 0;
  for (int at; (at = m_set->FindCommand(currentCommand, bar, barIndex, startBar, startButton)) >= 0;) {
    // Unlike SwitchTo, this adds a picture to the bar and points the button at the new index,
    // hence TBIF_IMAGE in the mask. Each hit adds its own, since the next one may be on another
    // bar.
    const int image = bar->AddIcon(strip.ExtractIcon(0));
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_IMAGE;
    info.idCommand = newCommand;
    info.iImage = image;
    bar->SendMessage(TB_SETBUTTONINFOW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&info));
    startBar = barIndex;
    startButton = at + 1;
  }
  current = variant;
}

// The group takes over the icon, so the button must still be on some bar when this runs; otherwise
// the variant has no picture.
void CToolBars::changeables::AddCurrentButton(int commandId) {
  variants.push_back(stChangeableButton{m_set ? m_set->GetCommandIcon(commandId) : nullptr, commandId});
  current = static_cast<int>(variants.size()) - 1;
}

void CToolBars::changeables::AddVariantFromBitmap(UINT bitmapId, int commandId) {
  CImageList list;
  HICON icon = nullptr;
  // If the bitmap can't be loaded, the variant is still added with a null icon, and switching to
  // it changes only the command.
  if (HBITMAP bitmap = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(bitmapId))) {
    list.Create(16, 15, ILC_COLOR32, 1, 1);
    ImageList_Add(list, bitmap, nullptr);
    ::DeleteObject(bitmap);
    icon = list.ExtractIcon(0);
  }
  AddVariant(icon, commandId);
}

// Takes ownership of the icon and leaves current alone, so adding a variant does not change what
// the buttons show.
void CToolBars::changeables::AddVariant(HICON icon, int commandId) {
  variants.push_back(stChangeableButton{icon, commandId});
}

// ---- the set -----------------------------------------------------------------------------------------

CToolBars::CToolBars() = default;

CToolBars::~CToolBars() = default;

void CToolBars::CreateBars(CFrameWnd* frame, CToolBarCustom* customDialog) {
  m_frame = frame;
  m_customDialog = customDialog;
  ClearChangeables();
  if (!frame) return;
  frame->EnableDocking(CBRS_ALIGN_ANY);
  for (int i = 0; i < kMainToolBarCount; ++i)
    if (CDuvraToolBar* bar = CreateBar(kMainToolBarResource, kMainToolBarResource + static_cast<UINT>(i)))
      frame->DockControlBar(bar);
  // These two steps must come before ApplyLayouts: both read buttons that a stored layout may take
  // off the bars.
  FillCustomizeList();
  RegisterMainChangeables();
  ApplyLayouts();
  // The assist panels of the style bars belong to the panel registry, which the editor does
  // not have yet; the bars work without them.
}

CDuvraToolBar* CToolBars::CreateBar(UINT resourceId, UINT controlId) {
  CDuvraToolBarPtr bar;
  if (!bar.Create(m_frame, resourceId, controlId)) return nullptr;
  // The raw pointer is taken before the move empties bar. The set keeps ownership, so callers must
  // not delete the result.
  CDuvraToolBar* made = bar.Get();
  SetBarAt(std::move(bar));
  return made;
}

void CToolBars::SetBarAt(CDuvraToolBarPtr bar) {
  // Empty pointers are kept out here, which lets loops such as the one in FindCommand use
  // GetBar(i) without a null check.
  if (!bar.Get()) return;
  bar->SetOwnerSet(this);
  m_bars.push_back(std::move(bar));
}

void CToolBars::FillCustomizeList() {
  if (m_customDialog) m_customDialog->FillButtonList(*this);
}

void CToolBars::ApplyLayouts() {
  const A_settings& settings = GetSettings();
  // Layouts are matched to bars by position. With five bars and three stored layouts, bars 3 and 4
  // keep the buttons they have.
  const int count = std::min(GetBarCount(), static_cast<int>(settings.toolbarLayouts.GetSize()));
  for (int i = 0; i < count; ++i) SetBarLayout(i, settings.toolbarLayouts[i].ids);
  if (m_frame) m_frame->RecalcLayout();
}

void CToolBars::SetBarLayout(int barIndex, const CIntArray& ids) {
  if (CDuvraToolBar* bar = GetBar(barIndex)) bar->SetButtonLayout(ids);
}

int CToolBars::GetLayoutLength(int n) const { return GetSettings().GetToolbarLayoutLength(n); }

// Overwrites existing layout entries only; the settings' array is not enlarged for further bars.
void CToolBars::StoreLayouts() const {
  A_settings& settings = GetSettings();
  const int count = std::min(GetBarCount(), static_cast<int>(settings.toolbarLayouts.GetSize()));
  for (int i = 0; i < count; ++i) GetBar(i)->GetCommandList(settings.toolbarLayouts[i].ids);
}

void CToolBars::ClearChangeables() { m_changeables.clear(); }

void CToolBars::RegisterChangeable(int commandId) {
  // A command already in some group is left there, so registering it twice does not make a second
  // group.
  for (const changeables& group : m_changeables)
    if (group.IndexOf(commandId) >= 0) return;
  changeables group(this);
  group.AddCurrentButton(commandId);
  m_changeables.push_back(std::move(group));
}

void CToolBars::AddChangeableVariant(int groupCommandId, UINT bitmapId, int variantCommandId) {
  for (changeables& group : m_changeables)
    if (group.IndexOf(groupCommandId) >= 0) {
      group.AddVariantFromBitmap(bitmapId, variantCommandId);
      return;
    }
  // A new group made here has current at -1, so Rotate and Refresh pass over it until
  // SelectCommand picks a variant.
  changeables group(this);
  group.AddVariantFromBitmap(bitmapId, variantCommandId);
  m_changeables.push_back(std::move(group));
}

void CToolBars::RegisterMainChangeables() {
  ClearChangeables();
  // The preview button can show the design view's editing and browsing modes in its place.
  RegisterChangeable(command::kPreview);
  // Both are added behind the preview variant, which stays current at index 0. Rotating then shows
  // design editing, browsing and preview again.
  AddChangeableVariant(command::kPreview, 175, command::kDesignEditable);
  AddChangeableVariant(command::kPreview, 176, command::kBrowseMode);
}

// Any command of a group finds it, not just the one shown now.
void CToolBars::RotateChangeableButton(int commandId) {
  for (changeables& group : m_changeables)
    if (group.IndexOf(commandId) >= 0) group.Rotate();
}

void CToolBars::SelectChangeable(int commandId) {
  for (changeables& group : m_changeables)
    if (group.IndexOf(commandId) >= 0) group.SelectCommand(commandId);
}

void CToolBars::SetChangeableBitmap(int commandId, UINT bitmapId) {
  // Loaded once for all groups and deleted after the loop, since SetVariantImage does not keep it.
  HBITMAP bitmap = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(bitmapId));
  if (!bitmap) return;
  for (changeables& group : m_changeables)
    if (const int variant = group.IndexOf(commandId); variant >= 0) group.SetVariantImage(variant, bitmap);
  ::DeleteObject(bitmap);
}

void CToolBars::RefreshChangeables() {
  for (changeables& group : m_changeables) group.Refresh();
}

void CToolBars::ShowCustomizeDialog() {
  // Set before the dialog appears, so buttons can already be dragged when the user sees it.
  m_customizing = 1;
  if (m_customDialog && m_customDialog->GetSafeHwnd()) m_customDialog->ShowWindow(SW_SHOW);
}

void CToolBars::ShowBars(BOOL show) {
  if (!m_frame) return;
  for (const CDuvraToolBarPtr& bar : m_bars) m_frame->ShowControlBar(bar.Get(), show, FALSE);
}

// Does nothing until CreateBars has set the frame.
void CToolBars::LoadState() {
  if (m_frame) m_frame->LoadBarState(kBarStateSection);
}

void CToolBars::SaveState() {
  if (m_frame) m_frame->SaveBarState(kBarStateSection);
}

CDuvraToolBar* CToolBars::GetBar(int index) const {
  return index >= 0 && index < GetBarCount() ? m_bars[static_cast<size_t>(index)].Get() : nullptr;
}

CDuvraToolBar* CToolBars::FindBarById(UINT controlId) const {
  // A bar without a window is skipped, as it has no control id to ask for.
  for (const CDuvraToolBarPtr& bar : m_bars)
    if (bar.Get() && bar->GetSafeHwnd() && static_cast<UINT>(bar->GetDlgCtrlID()) == controlId) return bar.Get();
  return nullptr;
}

// Returns the button's index in the bar it reports, or -1 with bar and barIndex untouched.
// startButton counts only in startBar; later bars are searched from their first button.
int CToolBars::FindCommand(int commandId, CDuvraToolBar*& bar, int& barIndex, int startBar, int startButton) const {
  for (int i = startBar < 0 ? 0 : startBar; i < GetBarCount(); ++i) {
    const int at = GetBar(i)->FindCommandFrom(commandId, i == startBar ? startButton : 0);
    if (at >= 0) {
      bar = GetBar(i);
      barIndex = i;
      return at;
    }
  }
  return -1;
}

HICON CToolBars::GetCommandIcon(int commandId) const {
  CDuvraToolBar* bar = nullptr;
  int barIndex = 0;
  return FindCommand(commandId, bar, barIndex, 0, 0) >= 0 ? bar->GetButtonIcon(commandId) : nullptr;
}

void CToolBars::CollectButtonImages(CIntArray& images, CIntArray& commands) const {
  if (CDuvraToolBar* first = GetBar(0)) first->CollectImagesAndCommands(0, images, commands);
}

// The copy belongs to the caller, who must free it with ImageList_Destroy.
HIMAGELIST CToolBars::CopyImageList() const {
  CDuvraToolBar* first = GetBar(0);
  return first ? ImageList_Duplicate(first->GetImageList()) : nullptr;
}

void CToolBars::ClearInsertMarks() {
  for (const CDuvraToolBarPtr& bar : m_bars)
    if (bar->GetSafeHwnd()) bar->ShowInsertMark(POINT{}, FALSE);
}

void CToolBars::ClearHotItems() {
  for (const CDuvraToolBarPtr& bar : m_bars)
    if (bar->GetSafeHwnd()) bar->ClearHotItem();
}

// Appends to two parallel arrays without clearing them. Matches at buttons 2 and 5 of bar 0 and
// button 0 of bar 1 add 0, 0, 1 to bars and 2, 5, 0 to buttons.
void CToolBars::CollectButtonsByState(BYTE value, BYTE mask, CIntArray& bars, CIntArray& buttons) const {
  for (int i = 0; i < GetBarCount(); ++i) {
    CIntArray indexes;
    GetBar(i)->CollectButtonsByState(value, mask, indexes);
    for (INT_PTR k = 0; k < indexes.GetSize(); ++k) {
      bars.Add(i);
      buttons.Add(indexes[k]);
    }
  }
}

BOOL CToolBars::GetButtonScreenRect(int barIndex, int buttonIndex, RECT& rect) const {
  // Cleared first, so a caller that gets FALSE holds an empty rectangle.
  rect = RECT{};
  CDuvraToolBar* bar = GetBar(barIndex);
  if (!bar || !bar->GetSafeHwnd() || buttonIndex < 0 || buttonIndex >= bar->GetButtonCount()) return FALSE;
  bar->GetItemRect(buttonIndex, &rect);
  bar->ClientToScreen(&rect);
  return TRUE;
}

// Reports the first bar with a hot item; on FALSE both outputs keep their old values.
BOOL CToolBars::FindHotButton(int& barIndex, int& button) const {
  for (int i = 0; i < GetBarCount(); ++i) {
    const int hot = GetBar(i)->GetToolBarCtrl().GetHotItem();
    if (hot >= 0) {
      barIndex = i;
      button = hot;
      return TRUE;
    }
  }
  return FALSE;
}
