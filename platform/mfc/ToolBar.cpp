/*
 * Runs a tool-bar control as a bar laid out by its frame: it loads a picture strip and a command
 * list from resources, inserts the buttons and keeps their state in step with command routing.
 * CreateEx comes first, because the setup calls are messages to the control's window; sizes,
 * bitmap and buttons follow in that order, as in LoadToolBar. Button data stays in the control and
 * is read back by index when needed. Mouse messages go to the control's default handling first and
 * then drive the prompt in the frame's message bar.
 */
#include "platform/mfc/ToolBar.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/mfc/CmdUI.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Resource.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
  ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

namespace {

// A tool-bar button as an item of the command routing: enabling and checking change the
// button's state bits.
class CToolCmdUI : public CCmdUI {
 public:
  // The flag is set even when the state bits stay as they were: it records that Enable was called,
  // not that the look changed.
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    Change(TBSTATE_ENABLED, on);
  }
  // Only 1 shows as checked; 0 and other values clear the bit.
  void SetCheck(int check) override { Change(TBSTATE_CHECKED, check == 1); }
  void SetText(const char16_t*) override {}  // buttons keep their own text

 private:
  // Starts from the button's present state so that the other bits survive: disabling a checked
  // button leaves it checked. The message goes out only when the bits differ, so repeated updates
  // cost no redrawing.
  void Change(BYTE flag, bool on) {
    auto* bar = static_cast<CToolBar*>(m_pOther);
    TBBUTTON button{};
    if (!bar->GetToolBarCtrl().GetButton(static_cast<int>(m_nIndex), &button)) return;
    BYTE state = on ? static_cast<BYTE>(button.fsState | flag) : static_cast<BYTE>(button.fsState & ~flag);
    if (state != button.fsState)
      bar->SendMessage(TB_SETSTATE, static_cast<WPARAM>(button.idCommand), MAKELONG(state, 0));
  }
};

}  // namespace

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, const RECT&, UINT id) {
  DWORD windowStyle = TakeBarStyle(style);
  if (m_dwStyle & CBRS_TOOLTIPS) ctrlStyle |= TBSTYLE_TOOLTIPS;
  // The frame places the bar; the control must not move itself along its parent.
  windowStyle |= ctrlStyle | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  AfxRegisterStandardControls();
  if (!CWnd::Create(TOOLBARCLASSNAMEW, nullptr, windowStyle, RECT{0, 0, 0, 0}, parent, id)) return FALSE;
  // The control has to know the structure size before it takes buttons, so this precedes
  // SetButtons.
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  JoinFrame(parent);
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_TOOLBAR);
  if (!found) return FALSE;
  const auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
  DWORD size = ::SizeofResource(module, found);
  // Copies the bytes instead of casting the pointer, so the resource data need not be aligned for
  // a WORD.
  auto word = [&](DWORD i) {
    WORD w;
    std::memcpy(&w, data + 2 * i, sizeof w);
    return w;
  };
  // The order of the tests matters: word(0) may be read only once the data is present and holds
  // the 8-byte header.
  if (!data || size < 8 || word(0) != 1) return FALSE;
  WORD width = word(1), height = word(2), count = word(3);
  // Each button adds one word after the header, so three buttons need 8 + 2 * 3 = 14 bytes.
  if (size < 8u + 2u * count) return FALSE;
  std::vector<UINT> ids;
  for (WORD i = 0; i < count; ++i) ids.push_back(word(4 + i));
  HBITMAP bitmap = ::LoadBitmapW(module, MAKEINTRESOURCEW(resourceId));
  if (!bitmap) return FALSE;
  // Leaves 7 pixels around the picture: a 16 by 15 image gives a 23 by 22 button. This must come
  // before SetBitmap, which divides the strip by the image width.
  SetSizes(SIZE{width + 7, height + 7}, SIZE{width, height});
  if (!SetBitmap(bitmap)) return FALSE;
  return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
  m_sizeImage = image;
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(image.cx, image.cy));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(button.cx, button.cy));
}

// On TRUE the bar owns the bitmap and the destructor deletes it. A second call answers FALSE and
// leaves the first bitmap in use.
BOOL CToolBar::SetBitmap(HBITMAP bitmap) {
  // The control appends pictures and cannot take them back: the bar's pictures come once.
  if (!bitmap || m_hbmImageWell || m_sizeImage.cx <= 0) return FALSE;
  BITMAP info{};
  if (!::GetObjectW(bitmap, sizeof info, &info) || info.bmWidth < m_sizeImage.cx) return FALSE;
  TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
  // A strip 64 pixels wide with 16-pixel images counts as 4 pictures; a remainder narrower than
  // one image is not counted. The control answers -1 on failure.
  if (SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(info.bmWidth / m_sizeImage.cx), reinterpret_cast<LPARAM>(&add)) < 0)
    return FALSE;
  m_hbmImageWell = bitmap;
  return TRUE;
}

CToolBar::~CToolBar() {
  if (m_hbmImageWell) ::DeleteObject(m_hbmImageWell);
}

// Deletes the first button until none is left, then inserts the new ones in order. Separators use
// up no picture: commands {100, 0, 101} give picture 0, a separator and picture 1. Null `ids`
// makes `count` separators. If an insertion fails, the buttons inserted before it stay.
BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  while (SendMessage(TB_BUTTONCOUNT) > 0) SendMessage(TB_DELETEBUTTON, 0);
  int image = 0;
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    if (ids && ids[i] != ID_SEPARATOR) {
      button.iBitmap = image++;
      button.idCommand = static_cast<int>(ids[i]);
      button.fsState = TBSTATE_ENABLED;
      button.fsStyle = BTNS_BUTTON;
    } else {
      button.fsStyle = BTNS_SEP;
    }
    button.iString = -1;
    if (!SendMessage(TB_INSERTBUTTONW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button))) return FALSE;
  }
  if (m_pDockSite) m_pDockSite->RecalcLayout();
  return TRUE;
}

int CToolBar::CommandToIndex(UINT id) const { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id)); }

// An index the control rejects also answers ID_SEPARATOR, so callers can treat both cases as "no
// command here".
UINT CToolBar::GetItemID(int index) const {
  TBBUTTON button{};
  if (!GetToolBarCtrl().GetButton(index, &button)) return ID_SEPARATOR;
  return (button.fsStyle & BTNS_SEP) ? ID_SEPARATOR : static_cast<UINT>(button.idCommand);
}

// The rectangle is cleared first, so a refused request leaves it empty and CalcFixedLayout counts
// it as height 0.
void CToolBar::GetItemRect(int index, LPRECT rect) const {
  *rect = RECT{};
  SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

// Packs the style into the low word and the state into the high word, the layout SetButtonInfo
// takes apart again. A rejected index gives zeros.
void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  TBBUTTON button{};
  GetToolBarCtrl().GetButton(index, &button);
  id = static_cast<UINT>(button.idCommand);
  style = button.fsStyle | (static_cast<UINT>(button.fsState) << 16);
  image = button.iBitmap;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
  TBBUTTONINFOW info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_IMAGE | TBIF_STATE;
  info.idCommand = static_cast<int>(id);
  info.fsStyle = static_cast<BYTE>(style);
  info.fsState = static_cast<BYTE>(style >> 16);
  // A high word of zero means "keep the present state"; without this, passing a bare style would
  // disable and uncheck the button.
  if (!info.fsState && !(style & BTNS_SEP)) {
    TBBUTTON button{};
    if (GetToolBarCtrl().GetButton(index, &button)) info.fsState = button.fsState;
  }
  // A separator's image is its width.
  if (style & BTNS_SEP) {
    info.dwMask |= TBIF_SIZE;
    info.cx = static_cast<WORD>(image);
    info.iImage = 0;
  } else {
    info.iImage = image;
  }
  SendMessage(TB_SETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
  if (m_pDockSite) m_pDockSite->RecalcLayout();
}

UINT CToolBar::GetButtonStyle(int index) const {
  UINT id = 0, style = 0;
  int image = 0;
  GetButtonInfo(index, id, style, image);
  return style;
}

void CToolBar::SetButtonStyle(int index, UINT style) {
  UINT id = 0, old = 0;
  int image = 0;
  // SetButtonInfo writes command, style and image together, so the current command and image are
  // fetched to be written back unchanged.
  GetButtonInfo(index, id, old, image);
  SetButtonInfo(index, id, style, image);
}

BOOL CToolBar::SetButtonText(int index, LPCWSTR text) {
  TBBUTTONINFOW info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  info.pszText = const_cast<LPWSTR>(text ? text : u"");
  if (!SendMessage(TB_SETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info))) return FALSE;
  if (m_pDockSite) m_pDockSite->RecalcLayout();
  return TRUE;
}

CString CToolBar::GetButtonText(int index) const {
  char16_t buffer[256] = {};
  TBBUTTONINFOW info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  info.pszText = buffer;
  info.cchText = 256;
  // The result is not tested: the zeroed buffer makes a failed request read as empty text.
  SendMessage(TB_GETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
  return CString(buffer);
}

// The handle is copied on every call, so the view follows the bar's window even if it was first
// used before creation.
CToolBarCtrl& CToolBar::GetToolBarCtrl() const {
  m_toolBarCtrl.m_hWnd = m_hWnd;
  return m_toolBarCtrl;
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL) {
  // Buttons in one row, as tall as the tallest (the control's own layout), plus a margin.
  int height = 0;
  int count = GetToolBarCtrl().GetButtonCount();
  for (int i = 0; i < count; ++i) {
    RECT r;
    GetItemRect(i, &r);
    height = std::max(height, static_cast<int>(r.bottom));
  }
  // With no buttons, or only empty rectangles, the control's nominal button size stands in; its
  // high word is the height.
  if (height == 0) height = static_cast<int>(HIWORD(SendMessage(TB_GETBUTTONSIZE)));
  return CSize(0, height + 2);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  CToolCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetToolBarCtrl().GetButtonCount());
  // The loop counts in the item's own m_nIndex because CToolCmdUI::Change uses that field to find
  // the button.
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = GetItemID(static_cast<int>(state.m_nIndex));
    if (state.m_nID == ID_SEPARATOR) continue;
    state.DoUpdate(target, disableIfNoHandler);
  }
}

void CToolBar::ShowPrompt(int index) {
  // Mouse moves within one button end here, so the message text is set only when the button
  // changes.
  if (index == m_nPromptIndex) return;
  m_nPromptIndex = index;
  if (!(m_dwStyle & CBRS_FLYBY) || !m_pDockSite) return;
  UINT id = index >= 0 ? GetItemID(index) : ID_SEPARATOR;
  m_pDockSite->SetMessageText(id != ID_SEPARATOR ? id : AFX_IDS_IDLEMESSAGE);
}

LRESULT CToolBar::OnMouseMove(WPARAM, LPARAM lParam) {
  LRESULT result = Default();
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  int at = GetToolBarCtrl().HitTest(&p);
  // A separator counts as no button, which brings back the idle text.
  if (at >= 0 && GetItemID(at) == ID_SEPARATOR) at = -1;
  if (at >= 0) {
    // A leave request is used up once it fires, so moves over a button renew it; OnMouseLeave
    // needs that message to restore the idle text.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
  }
  ShowPrompt(at);
  return result;
}

LRESULT CToolBar::OnMouseLeave(WPARAM, LPARAM) {
  LRESULT result = Default();
  ShowPrompt(-1);
  return result;
}
