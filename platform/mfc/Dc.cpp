/*
 * Wraps device context handles in CDC objects, whose drawing, selection and origin methods pass
 * m_hDC on to the global drawing functions. On destruction a CDC deletes its handle only if
 * CreateCompatibleDC made it; attached handles and those wrapped by FromHandle are left alone.
 * CPaintDC, CClientDC and CWindowDC obtain their handle in the constructor and give it back in the
 * destructor. FromHandle's wrappers stay in a map of the calling thread until AfxDeleteTempDCs
 * empties it.
 */
#include "platform/mfc/Dc.h"

#include <memory>
#include <unordered_map>

#include "platform/gdi/Gdi.h"
#include "platform/mfc/Wnd.h"

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {

using TempMap = std::unordered_map<HDC, std::unique_ptr<CDC>>;
// Null until the thread first calls FromHandle with a handle. A wrapper made on one thread is not
// found from another.
thread_local TempMap* t_temporary = nullptr;

}  // namespace

// Clears the calling thread's wrappers only. Pointers from FromHandle dangle after this call, so
// they must not be kept across it.
void AfxDeleteTempDCs() {
  if (!t_temporary) return;
  // Detach drops the handle and the ownership flag, so destroying the wrapper cannot delete the
  // device context.
  for (auto& [handle, dc] : *t_temporary) dc->Detach();
  t_temporary->clear();
}

CDC::~CDC() {
  if (m_bOwnsMemoryDC) DeleteDC();
}

// The same handle gives the same object until the map is cleared. The ownership flag stays false,
// as the handle belongs to someone else.
CDC* CDC::FromHandle(HDC dc) {
  if (!dc) return nullptr;
  if (!t_temporary) t_temporary = new TempMap();
  auto& slot = (*t_temporary)[dc];
  if (!slot) {
    slot = std::make_unique<CDC>();
    slot->m_hDC = dc;
  }
  return slot.get();
}

// Refuses when a handle is already held, which would otherwise be lost. Ownership is not taken:
// the destructor will not delete an attached handle.
BOOL CDC::Attach(HDC dc) {
  if (!dc || m_hDC) return FALSE;
  m_hDC = dc;
  return TRUE;
}

// The caller gets the handle and, for a memory DC, the duty to delete it, since the ownership flag
// is cleared as well.
HDC CDC::Detach() {
  HDC dc = m_hDC;
  m_hDC = nullptr;
  m_bOwnsMemoryDC = false;
  return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  if (m_hDC) return FALSE;
  m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  // Set only on success, so a failed creation leaves the object empty and free for another try.
  m_bOwnsMemoryDC = m_hDC != nullptr;
  return m_hDC ? TRUE : FALSE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // Detaching first empties the object, so the destructor does not delete the handle a second
  // time.
  HDC dc = Detach();
  return ::DeleteDC(dc);
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

// The typed overloads unwrap the object, go through the HGDIOBJ overload and wrap the handle that
// was selected before. Keep that result to select it back before the new object is destroyed.
CPen* CDC::SelectObject(CPen* pen) {
  return CPen::FromHandle(static_cast<HPEN>(SelectObject(pen ? pen->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(brush ? brush->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(static_cast<HFONT>(SelectObject(font ? font->m_hObject : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(static_cast<HBITMAP>(SelectObject(bitmap ? bitmap->m_hObject : nullptr)));
}
CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(SelectObject(::GetStockObject(index)));
}
HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
  // A null object leaves the current selection in place.
  if (!object) return nullptr;
  return ::SelectObject(m_hDC, object);
}

COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }

CPoint CDC::SetViewportOrg(int x, int y) {
  // Zeroed so that the answer is a defined point even if the call writes nothing; the other origin
  // and position methods do the same.
  POINT previous{};
  ::SetViewportOrgEx(m_hDC, x, y, &previous);
  return CPoint(previous);
}
CPoint CDC::GetViewportOrg() const {
  POINT origin{};
  ::GetViewportOrgEx(m_hDC, &origin);
  return CPoint(origin);
}
CPoint CDC::SetWindowOrg(int x, int y) {
  POINT previous{};
  ::SetWindowOrgEx(m_hDC, x, y, &previous);
  return CPoint(previous);
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  POINT previous{};
  ::OffsetViewportOrgEx(m_hDC, dx, dy, &previous);
  return CPoint(previous);
}

CPoint CDC::MoveTo(int x, int y) {
  POINT previous{};
  ::MoveToEx(m_hDC, x, y, &previous);
  return CPoint(previous);
}
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  return ::Rectangle(m_hDC, left, top, right, bottom);
}
// The rectangle is read here without a test, so it must not be null.
BOOL CDC::Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
  return ::RoundRect(m_hDC, left, top, right, bottom, width, height);
}
BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
  return ::Ellipse(m_hDC, left, top, right, bottom);
}
BOOL CDC::Pie(int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) {
  return ::Pie(m_hDC, left, top, right, bottom, xr1, yr1, xr2, yr2);
}
BOOL CDC::Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  if (brush) ::FillRect(m_hDC, rect, static_cast<HBRUSH>(brush->m_hObject));
}
// The text call is given no characters, so ETO_OPAQUE filling the rectangle is all it draws.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  // Fills through the background colour, which stays changed, as the class library does.
  ::SetBkColor(m_hDC, color);
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // Turns a size into edges: x 5 with cx 10 gives a right edge of 15, which is itself outside the
  // fill.
  RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, color);
}
void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  if (brush) ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(brush->m_hObject));
}
// Draws four strips one pixel thick. For a rectangle from (10,10) to (20,16), cx is 10 and cy is
// 6: the top strip covers x 10 to 18 and the left one y 10 to 14, while the right strip at x 19
// and the bottom one at y 15 run the full length. The top right and bottom left corners thus take
// bottomRight, which also remains as the background colour.
void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight) {
  int cx = r->right - r->left, cy = r->bottom - r->top;
  FillSolidRect(r->left, r->top, cx - 1, 1, topLeft);
  FillSolidRect(r->left, r->top, 1, cy - 1, topLeft);
  FillSolidRect(r->left + cx - 1, r->top, 1, cy, bottomRight);
  FillSolidRect(r->left, r->top + cy - 1, cx, 1, bottomRight);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
BOOL CDC::SetPixelV(int x, int y, COLORREF color) { return ::SetPixelV(m_hDC, x, y, color); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

BOOL CDC::TextOut(int x, int y, const CString& text) {
  return ::TextOutW(m_hDC, x, y, text.GetString(), text.GetLength());
}
BOOL CDC::TextOut(int x, int y, LPCWSTR text, int count) { return ::TextOutW(m_hDC, x, y, text, count); }
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const int* dx) {
  return ::ExtTextOutW(m_hDC, x, y, options, rect, text.GetString(),
                       static_cast<UINT>(text.GetLength()), dx);
}
int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  return ::DrawTextW(m_hDC, text.GetString(), text.GetLength(), rect, format);
}
int CDC::DrawText(LPCWSTR text, int count, LPRECT rect, UINT format) {
  return ::DrawTextW(m_hDC, text, count, rect, format);
}
CSize CDC::GetTextExtent(const CString& text) const {
  return GetTextExtent(text.GetString(), text.GetLength());
}
CSize CDC::GetTextExtent(LPCWSTR text, int count) const {
  // Stays 0 by 0 if the measuring call writes nothing.
  SIZE size{0, 0};
  ::GetTextExtentPoint32W(m_hDC, text, count, &size);
  return CSize(size);
}
BOOL CDC::GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }

// A null source is passed on as a null handle, for raster operations that use no source, such as
// PATCOPY.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop) {
  return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, rop);
}
BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight, DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY,
                      sourceWidth, sourceHeight, rop);
}

int CDC::SelectClipRgn(HRGN region) { return ::SelectClipRgn(m_hDC, region); }
int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  return ::IntersectClipRect(m_hDC, left, top, right, bottom);
}
int CDC::IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
  return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
}
int CDC::GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }

// m_hWnd is kept because EndPaint needs the same window and the same m_ps that BeginPaint filled.
CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}
CPaintDC::~CPaintDC() {
  if (m_hDC) ::EndPaint(m_hWnd, &m_ps);
  // The handle has been given back, so the object is emptied before the CDC destructor runs.
  Detach();
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { m_hDC = ::GetDC(m_hWnd); }
CClientDC::~CClientDC() {
  // Released against the window it was obtained from, so m_hWnd must not change during the
  // object's life.
  if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
  Detach();
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  m_hDC = ::GetWindowDC(m_hWnd);
}
CWindowDC::~CWindowDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
  Detach();
}
