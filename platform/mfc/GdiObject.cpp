/*
 * Wraps drawing handles in objects that own them. The creating methods pass a new handle to
 * Attach, which refuses null, so a failed system call comes back as FALSE. The destructor deletes
 * the handle still held, and Detach lets a handle outlive its object. FromHandle takes another
 * path: it lends out wrappers from a per-thread map, and these must lose their handles before they
 * are destroyed.
 */
#include "platform/mfc/GdiObject.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "platform/base/MulDiv.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/win/Paint.h"
#include "platform/win/Resource.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

namespace {

using TempMap = std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>;
thread_local TempMap* t_temporary = nullptr;

// The class has to fit the kind of handle, because CPen::FromHandle and its siblings static_cast
// the stored object to their own type.
std::unique_ptr<CGdiObject> MakeFor(HGDIOBJ handle) {
  switch (GetObjectType(handle)) {
    case OBJ_PEN: return std::make_unique<CPen>();
    case OBJ_BRUSH: return std::make_unique<CBrush>();
    case OBJ_FONT: return std::make_unique<CFont>();
    case OBJ_BITMAP: return std::make_unique<CBitmap>();
    default: return std::make_unique<CGdiObject>();
  }
}

}  // namespace

// Pointers returned by FromHandle on this thread dangle after this call, so none may be kept
// across it. The handles themselves live on, and the emptied map is used again by the next
// FromHandle.
void AfxDeleteTempGdiObjects() {
  if (!t_temporary) return;
  // Temporary objects never own their handles.
  for (auto& [handle, object] : *t_temporary) object->m_hObject = nullptr;
  t_temporary->clear();
}

CGdiObject::~CGdiObject() { DeleteObject(); }

// Repeated calls with one handle return the same object until the map is emptied. The map owns the
// object, so the caller must not delete it.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
  if (!handle) return nullptr;
  if (!t_temporary) t_temporary = new TempMap();
  auto& slot = (*t_temporary)[handle];
  if (!slot) {
    slot = MakeFor(handle);
    slot->m_hObject = handle;
  }
  return slot.get();
}

// Works only on an empty object: with a handle already held, that one stays and the result is
// FALSE. Call DeleteObject or Detach before creating anew in the same object.
BOOL CGdiObject::Attach(HGDIOBJ handle) {
  if (!handle || m_hObject) return FALSE;
  m_hObject = handle;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  m_hObject = nullptr;
  return handle;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detaching first leaves the object empty whether or not the system call succeeds, so a second
  // DeleteObject, or the destructor after it, does nothing.
  HGDIOBJ handle = Detach();
  return ::DeleteObject(handle);
}

int CGdiObject::GetObject(int size, LPVOID buffer) const {
  return ::GetObjectW(m_hObject, size, buffer);
}

BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

// The result of CreatePen is dropped here, so a failure shows only as a null m_hObject.
CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  return Attach(::CreatePen(style, width, color));
}
BOOL CPen::CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) {
  return Attach(::CreateBrushIndirect(brush));
}
BOOL CBrush::CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) {
  return font ? Attach(::CreateFontIndirectW(font)) : FALSE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                       BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                       LPCWSTR face) {
  return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline,
                              strikeOut, charSet, outPrecision, clipPrecision, quality,
                              pitchAndFamily, face));
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR face, CDC* dc) {
  LOGFONTW font{};
  font.lfCharSet = DEFAULT_CHARSET;
  // Holds tenths of a point until CreatePointFontIndirect turns it into pixels: 120 (12 points) at
  // 96 dpi gives 120 * 96 / 720 = 16, stored as -16.
  font.lfHeight = pointSize;
  if (face) {
    std::u16string name(face);
    // Cut to 31 characters so that the last element of lfFaceName keeps its zero from the
    // initialiser and ends the string.
    name.resize(std::min<size_t>(name.size(), 31));
    std::copy(name.begin(), name.end(), font.lfFaceName);
  }
  return CreatePointFontIndirect(&font, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* source, CDC* dc) {
  if (!source) return FALSE;
  LOGFONTW font = *source;
  // A screen DC obtained here is released below, while the caller's own is left alone. Without a
  // DC, or with a resolution of zero or less, 96 dpi is assumed.
  HDC hdc = dc ? dc->m_hDC : ::GetDC(nullptr);
  int dpi = hdc ? GetDeviceCaps(hdc, LOGPIXELSY) : 96;
  if (dpi <= 0) dpi = 96;
  // Tenths of a point to pixels: a negative height asks for the character height.
  font.lfHeight = -std::abs(MulDiv(source->lfHeight, dpi, 720));
  if (!dc && hdc) ::ReleaseDC(nullptr, hdc);
  return CreateFontIndirect(&font);
}

int CFont::GetLogFont(LOGFONTW* font) const {
  return ::GetObjectW(m_hObject, sizeof(LOGFONTW), font);
}

BOOL CBitmap::LoadBitmap(UINT id) {
  return Attach(::LoadBitmapW(nullptr, MAKEINTRESOURCEW(id)));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return dc ? Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

int CBitmap::GetBitmap(BITMAP* bitmap) const {
  return ::GetObjectW(m_hObject, sizeof(BITMAP), bitmap);
}

CSize CBitmap::GetBitmapDimension() const {
  BITMAP info{};
  if (!GetBitmap(&info)) return CSize(0, 0);
  return CSize(info.bmWidth, info.bmHeight);
}
