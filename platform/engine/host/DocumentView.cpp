#include "platform/engine/host/DocumentView.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/DragDrop.h"
#include "platform/com/RefCounted.h"
#include "platform/com/ComRegistry.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/layout/LayoutBox.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/engine/paint/PagePainter.h"
#include "platform/engine/paint/PaintState.h"
#include "platform/engine/positions/MarkupState.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Timer.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace engine {

namespace {

constexpr const char16_t* kClassName = u"QuorvaneDocumentView";
// Posted to the view for each step of a navigation: wParam the navigation, lParam the step.
constexpr UINT WM_QV_NAVIGATION_STEP = WM_APP + 0x3F0;
// For a page read away from the UI thread: Building, a piece of it is made into nodes;
// Preparing, a piece of its first layout is made.
enum Step : LPARAM { Loading = 1, Interactive = 2, Complete = 3, Building = 4, Preparing = 5 };
// Posted by the worker that read and parsed a page file: wParam the navigation.
constexpr UINT WM_QV_PAGE_PARSED = WM_APP + 0x3F2;
// Page files of this size or more are read and parsed away from the UI thread: a smaller one
// takes less time than a message may hold the window, and its steps stay as they always were.
constexpr std::uintmax_t kReadAwayFrom = std::uintmax_t{1} << 20;
// The time one piece of the node building or of the first layout may hold the window.
constexpr std::chrono::milliseconds kBuildingSlice{40};
// Runs the next of those pieces. A piece posted as a message would go before every key, click
// and paint waiting (posted messages are taken first), so the window would answer nothing
// until the last piece; a timer is the last message the loop takes. Set once for a run of
// pieces: it is due again as soon as it is taken, so a piece follows the last one at once when
// nothing waits.
constexpr UINT_PTR kPieceTimer = 0x5143;

// Says when a piece that starts now has had its time.
std::function<bool()> SliceTimeUp() {
  const auto until = std::chrono::steady_clock::now() + kBuildingSlice;
  return [until] { return std::chrono::steady_clock::now() >= until; };
}
// Pixels one notch of the wheel scrolls.
constexpr int kWheelStep = 48;
// What one press on a scroll bar's arrow scrolls, and the timer that repeats a held press.
constexpr int kLineStep = 16;
constexpr UINT_PTR kBarRepeatTimer = 0x5142;
constexpr UINT kBarRepeatDelay = 400;
constexpr UINT kBarRepeatRate = 60;

int BarSize() { return GetSystemMetrics(SM_CXVSCROLL); }

// The file a file: URL names (its %XX escapes decoded), the path itself for a plain
// absolute path; empty for anything else.
std::string FilePathOf(const std::u16string& url) {
  std::string text = Utf16ToUtf8(url);
  if (text.starts_with("/")) return text;
  if (!text.starts_with("file://")) return {};
  std::string encoded = text.substr(7), path;
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '%' && i + 2 < encoded.size() && std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(encoded[i + 2]))) {
      path.push_back(static_cast<char>(std::strtol(encoded.substr(i + 1, 2).c_str(), nullptr, 16)));
      i += 2;
    } else {
      path.push_back(encoded[i]);
    }
  }
  return path.starts_with("/") ? path : std::string();
}

bool IsBlank(const std::u16string& url) { return url == u"about:blank"; }

POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

// The engine's own drop target: its pages are not editable, so it takes nothing.
class RefusingDropTarget final : public IDropTarget, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS
  HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override { return Refuse(effect); }
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override { return Refuse(effect); }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override { return Refuse(effect); }

 private:
  static HRESULT Refuse(DWORD* effect) {
    if (effect) *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDropTarget) return E_NOINTERFACE;
    *ppv = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
};

}  // namespace

DocumentView::DocumentView(HWND window, DocumentViewSite* site) : m_window(window), m_site(site) {}

DocumentView* DocumentView::Create(HWND parent, const RECT& rect, DocumentViewSite* site) {
  // Registered once, by the first view's thread; read only after.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &DocumentView::Procedure;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return RegisterClassW(&wc) != 0;
  }();
  if (!registered) return nullptr;
  HWND window = CreateWindowExW(0, kClassName, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
  if (!window) return nullptr;
  auto* view = new DocumentView(window, site);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
  CComPtr<Document> empty = Document::Create();
  empty->setReadyState(u"uninitialized");
  view->show(empty);
  return view;
}

DocumentView* DocumentView::FromWindow(HWND window) {
  WCHAR name[64] = {};
  if (!window || !GetClassNameW(window, name, 64) || std::u16string_view(name) != kClassName) return nullptr;
  return reinterpret_cast<DocumentView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void DocumentView::ScrollChanged(Document* document) {
  if (DocumentView* view = FromWindow(document->host().window())) InvalidateRect(view->m_window, nullptr, FALSE);
}

LRESULT DocumentView::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DocumentView* view = reinterpret_cast<DocumentView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!view) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    RevokeDragDrop(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    view->endReading();
    view->show(nullptr);
    delete view;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return view->handle(message, wParam, lParam);
}

bool DocumentView::finishesPieces(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
      return true;
    default:
      return false;
  }
}

LRESULT DocumentView::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_nextPiece) {
    switch (message) {
      case WM_PAINT: {
        // Laid out half made, the page would cost the whole layout at every paint: the view
        // keeps what it shows until the page is prepared.
        PAINTSTRUCT ps;
        BeginPaint(m_window, &ps);
        EndPaint(m_window, &ps);
        return 0;
      }
      case WM_MOUSEMOVE:
      case WM_MOUSEWHEEL:
        // Nothing of the page is shown yet to point at or scroll.
        return 0;
      default:
        // A key or a press goes to the page it was meant for, as when it waited for the end.
        if (finishesPieces(message)) finishPieces();
        break;
    }
  }
  switch (message) {
    case WM_QV_NAVIGATION_STEP:
      runStep(wParam, lParam);
      return 0;
    case WM_QV_PAGE_PARSED:
      pageParsed(wParam);
      return 0;
    case WM_QV_RESOURCES_ARRIVED: {
      // Reads that ended together are taken in together: one new layout for all of them.
      MSG more;
      while (PeekMessageW(&more, m_window, WM_QV_RESOURCES_ARRIVED, WM_QV_RESOURCES_ARRIVED, PM_REMOVE)) {
      }
      if (m_document && m_document->resourcesArrived()) InvalidateRect(m_window, nullptr, FALSE);
      return 0;
    }
    case WM_PAINT:
      paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the page paints every pixel
    case WM_SIZE:
      if (m_document) {
        SIZE view = viewportFor(m_horizontalBar);
        m_document->layout().setViewportSize(view.cx, view.cy);
      }
      InvalidateRect(m_window, nullptr, FALSE);
      return 0;
    case WM_TIMER:
      if (wParam == kPieceTimer) {
        runPiece();
        return 0;
      }
      if (wParam != kBarRepeatTimer) return DefWindowProcW(m_window, message, wParam, lParam);
      SetTimer(m_window, kBarRepeatTimer, kBarRepeatRate, nullptr);
      if (m_pressedBar >= 0) {
        const scrollbar::State& s = m_bars[m_pressedBar];
        if (scrollbar::HitAt(barRect(m_pressedBar), m_pressedBar == SB_VERT, s, s.last) == s.pressed)
          barStep(m_pressedBar, s.pressed);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (m_pressedBar >= 0 && reinterpret_cast<HWND>(lParam) != m_window) releaseBar();
      return 0;
    case WM_MOUSEWHEEL:
      scrollBy(0, -GET_WHEEL_DELTA_WPARAM(wParam) / 120 * kWheelStep);
      return 0;
    case WM_LBUTTONDBLCLK:
      // The second press of a quick pair on a scroll bar steps it again, as the first did.
      if (m_pressedBar < 0 && pressBar(PointOf(lParam))) return 0;
      return DefWindowProcW(m_window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
      mouse(message, wParam, lParam);
      return 0;
    case WM_KEYDOWN:
      key(wParam, lParam);
      return 0;
    case WM_CHAR:
      character(static_cast<char16_t>(wParam));
      return 0;
    case WM_GETDLGCODE:
      // Inside a dialog the page keeps Tab, Enter and the arrows for its own controls.
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB;
    default:
      return DefWindowProcW(m_window, message, wParam, lParam);
  }
}

HRESULT DocumentView::navigate(const std::u16string& url) {
  if (!IsBlank(url) && FilePathOf(url).empty()) return E_INVALIDARG;
  if (m_history.empty()) {
    m_history.push_back(url);
    m_historyIndex = 0;
  } else {
    m_history.resize(m_historyIndex + 1);
    m_history.push_back(url);
    m_historyIndex = m_history.size() - 1;
  }
  startLoad(url);
  return S_OK;
}

bool DocumentView::goBack() {
  if (m_history.empty() || m_historyIndex == 0) return false;
  startLoad(m_history[--m_historyIndex]);
  return true;
}

bool DocumentView::goForward() {
  if (m_historyIndex + 1 >= m_history.size()) return false;
  startLoad(m_history[++m_historyIndex]);
  return true;
}

CComPtr<IDocHostUIHandler> DocumentView::uiHandler() const {
  CComPtr<IDocHostUIHandler> handler;
  if (IUnknown* site = m_site ? m_site->ControlSite() : nullptr)
    site->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&handler));
  return handler;
}

void DocumentView::setRegisteredAsDropTarget(bool registered) {
  m_dropTarget = registered;
  if (registered)
    registerDropTarget();
  else
    RevokeDragDrop(m_window);
}

void DocumentView::registerDropTarget() {
  CComPtr<IDropTarget> own(new RefusingDropTarget);
  CComPtr<IDropTarget> chosen = own;
  if (CComPtr<IDocHostUIHandler> handler = uiHandler()) {
    CComPtr<IDropTarget> replacement;
    if (handler->GetDropTarget(own, &replacement) == S_OK && replacement) chosen = replacement;
  }
  RevokeDragDrop(m_window);
  RegisterDragDrop(m_window, chosen);
}

void DocumentView::startLoad(const std::u16string& url) {
  if (m_dropTarget) registerDropTarget();
  // The host's flags are asked once per page, as it starts loading.
  m_hostFlags = 0;
  if (CComPtr<IDocHostUIHandler> handler = uiHandler()) {
    DOCHOSTUIINFO info{sizeof(DOCHOSTUIINFO), 0, DOCHOSTUIDBLCLK_DEFAULT, nullptr, nullptr};
    if (handler->GetHostInfo(&info) == S_OK) m_hostFlags = info.dwFlags;
    // Style sheet and namespaces a host may hand over are not used; they are ours to free.
    CoTaskMemFree(info.pchHostCss);
    CoTaskMemFree(info.pchHostNS);
  }
  m_loadingUrl = url;
  m_loading.Release();
  m_parsedFile.reset();
  if (m_nextPiece) {
    m_nextPiece = 0;
    KillTimer(m_window, kPieceTimer);
  }
  PostMessageW(m_window, WM_QV_NAVIGATION_STEP, ++m_navigation, Loading);
}

void DocumentView::runStep(WPARAM navigation, LPARAM step) {
  if (navigation != m_navigation) return;  // a later navigation replaced this one
  switch (step) {
    case Loading: {
      // The new page replaces the old one at once, empty and loading.
      m_loading = Document::Create();
      m_loading->setUrl(m_loadingUrl);
      m_loading->setReadyState(u"loading");
      DWORD flags = 0;
      if (m_site && m_site->DownloadControl(flags)) m_loading->layout().imagesShown = (flags & DLCTL_DLIMAGES) != 0;
      show(m_loading);
      break;
    }
    case Interactive: {
      std::string path = FilePathOf(m_loadingUrl);
      std::error_code error;
      const std::uintmax_t size = path.empty() ? 0 : std::filesystem::file_size(path, error);
      if (!error && size >= kReadAwayFrom && size <= Document::kMaxPageBytes) {
        startReading(path, navigation);
        return;
      }
      // A file that cannot be read shows as an empty page, as a browser shows its error page.
      if (path.empty() || m_loading->loadFromFile(path) != S_OK) m_loading->loadFromString(u"");
      becomeInteractive(navigation);
      return;
    }
    case Building: {
      if (!m_parsedFile) return;
      if (!m_loading->loadParsed(*m_parsedFile, SliceTimeUp())) {
        continueInPieces(navigation, Building);
        return;
      }
      m_parsedFile.reset();
      // Until its layout is prepared the page still reads as loading, at the address asked for.
      m_loading->setUrl(m_loadingUrl);
      m_loading->setReadyState(u"loading");
      continueInPieces(navigation, Preparing);
      return;
    }
    case Preparing: {
      // The first layout, then the counts behind markup positions: a host asks for a
      // selection or a caret as soon as the page is shown, and the first position asked
      // would count the whole page.
      const std::function<bool()> timeUp = SliceTimeUp();
      if (!m_loading->layout().prepareFirstLayout(timeUp) || !m_loading->markupState().countAhead(timeUp)) {
        continueInPieces(navigation, Preparing);
        return;
      }
      becomeInteractive(navigation);
      return;
    }
    case Complete: {
      CComPtr<Document> done = m_loading;
      m_loading.Release();
      done->setReadyState(u"complete");
      if (m_site) m_site->OnPageComplete(m_loadingUrl);
      return;
    }
    default:
      return;
  }
  // A handler of the notifications may have navigated again.
  if (navigation == m_navigation) PostMessageW(m_window, WM_QV_NAVIGATION_STEP, navigation, step + 1);
}

void DocumentView::continueInPieces(WPARAM navigation, LPARAM step) {
  // Re-armed from its own tick the timer would wait its interval again after every piece; left
  // ticking, its next tick is due by the time the piece ends, once paints and input went first.
  if (!m_nextPiece && !m_inPiece) SetTimer(m_window, kPieceTimer, USER_TIMER_MINIMUM, nullptr);
  m_nextPiece = step;
  m_pieceNavigation = navigation;
}

void DocumentView::runPiece() {
  const LPARAM step = m_nextPiece;
  m_nextPiece = 0;
  m_inPiece = true;
  if (step) runStep(m_pieceNavigation, step);
  m_inPiece = false;
  if (!m_nextPiece) KillTimer(m_window, kPieceTimer);
}

void DocumentView::finishPieces() {
  while (m_nextPiece) runPiece();
}

void DocumentView::becomeInteractive(WPARAM navigation) {
  m_loading->setUrl(m_loadingUrl);
  m_loading->setReadyState(u"interactive");
  InvalidateRect(m_window, nullptr, FALSE);
  if (m_site) m_site->OnPageInteractive(m_loadingUrl);
  // A handler of the notification may have navigated again.
  if (navigation == m_navigation) PostMessageW(m_window, WM_QV_NAVIGATION_STEP, navigation, Complete);
}

struct DocumentView::Reading {
  std::thread worker;
  std::unique_ptr<Document::ParsedFile> file;  // written by the worker before it posts
};

void DocumentView::startReading(const std::string& path, WPARAM navigation) {
  endReading();
  m_reading = std::make_unique<Reading>();
  Reading* reading = m_reading.get();
  const HWND window = m_window;
  // The worker touches no document and no window: it reads, decodes and parses the bytes and
  // tells the view, whose thread takes the result once it has joined the worker.
  reading->worker = std::thread([reading, path, window, navigation] {
    reading->file = Document::ParseFile(path);
    PostMessageW(window, WM_QV_PAGE_PARSED, navigation, 0);
  });
}

void DocumentView::endReading() {
  if (m_reading && m_reading->worker.joinable()) m_reading->worker.join();
  m_reading.reset();
}

void DocumentView::pageParsed(WPARAM navigation) {
  if (!m_reading || navigation != m_navigation || !m_loading) return;  // a later navigation replaced this one
  m_reading->worker.join();
  std::unique_ptr<Document::ParsedFile> file = std::move(m_reading->file);
  m_reading.reset();
  if (!file || file->result != S_OK) {
    // As a page read at once: one that cannot be read shows empty.
    m_loading->loadFromString(u"");
    becomeInteractive(navigation);
    return;
  }
  m_parsedFile = std::move(file);
  PostMessageW(m_window, WM_QV_NAVIGATION_STEP, navigation, Building);
}

void DocumentView::show(Document* document) {
  if (m_document) {
    m_document->host().releaseCapture();
    m_document->host().setWindow(nullptr);
    SetPaintWindow(m_document, nullptr);
  }
  m_pressed.Release();
  m_hover.Release();
  m_dragging = false;
  m_dragData.Release();
  m_moving.Release();
  m_document = document;
  if (!m_document) return;
  m_document->host().setWindow(m_window);
  // Highlight segments, the caret and element painters repaint the window they are shown in.
  SetPaintWindow(m_document, m_window);
  SIZE view = viewportFor(m_horizontalBar);
  m_document->layout().setViewportSize(view.cx, view.cy);
  InvalidateRect(m_window, nullptr, FALSE);
}

void DocumentView::paint() {
  PAINTSTRUCT ps;
  updateBars();
  HDC dc = BeginPaint(m_window, &ps);
  if (dc && m_document) PaintPage(m_document, dc);
  if (dc) paintBars(dc);
  EndPaint(m_window, &ps);
}

SIZE DocumentView::viewportFor(bool horizontalBar) const {
  RECT client{};
  GetClientRect(m_window, &client);
  return SIZE{std::max<LONG>(0, client.right - BarSize()),
              std::max<LONG>(0, client.bottom - (horizontalBar ? BarSize() : 0))};
}

RECT DocumentView::barRect(int bar) const {
  RECT client{};
  GetClientRect(m_window, &client);
  int bottom = client.bottom - (m_horizontalBar ? BarSize() : 0);
  if (bar == SB_VERT) return RECT{std::max<LONG>(0, client.right - BarSize()), 0, client.right, std::max(0, bottom)};
  if (!m_horizontalBar) return RECT{};
  return RECT{0, std::max<LONG>(0, client.bottom - BarSize()), std::max<LONG>(0, client.right - BarSize()),
              client.bottom};
}

void DocumentView::updateBars() {
  if (!m_document) return;
  LayoutView& layout = m_document->layout();
  // The horizontal bar takes height only, which does not change how wide the page is, so
  // this settles after one more layout at most.
  SIZE extent = layout.documentExtent();
  bool wide = extent.cx > viewportFor(false).cx;
  if (wide != m_horizontalBar) {
    m_horizontalBar = wide;
    SIZE view = viewportFor(wide);
    layout.setViewportSize(view.cx, view.cy);
    extent = layout.documentExtent();
  }
  SIZE view = layout.viewportSize();
  POINT at = layout.documentScroll();
  SCROLLINFO vertical{sizeof vertical, SIF_ALL, 0, std::max<LONG>(0, extent.cy - 1), static_cast<UINT>(view.cy), at.y, 0};
  SCROLLINFO horizontal{sizeof horizontal, SIF_ALL, 0, std::max<LONG>(0, extent.cx - 1), static_cast<UINT>(view.cx), at.x, 0};
  // A thumb being dragged keeps its place under the pointer.
  if (m_pressedBar != SB_VERT || m_bars[SB_VERT].pressed != scrollbar::Hit::Thumb) scrollbar::SetInfo(m_bars[SB_VERT], vertical);
  if (m_pressedBar != SB_HORZ || m_bars[SB_HORZ].pressed != scrollbar::Hit::Thumb) scrollbar::SetInfo(m_bars[SB_HORZ], horizontal);
}

void DocumentView::paintBars(HDC dc) {
  for (int bar : {SB_VERT, SB_HORZ}) {
    RECT r = barRect(bar);
    if (r.right > r.left && r.bottom > r.top) scrollbar::Paint(dc, r, bar == SB_VERT, m_bars[bar], true);
  }
  if (m_horizontalBar) {
    RECT v = barRect(SB_VERT), h = barRect(SB_HORZ);
    RECT corner{v.left, h.top, v.right, h.bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
}

bool DocumentView::pressBar(POINT at) {
  for (int bar : {SB_VERT, SB_HORZ}) {
    RECT r = barRect(bar);
    scrollbar::State& s = m_bars[bar];
    scrollbar::Hit hit = scrollbar::HitAt(r, bar == SB_VERT, s, at);
    if (at.x < r.left || at.x >= r.right || at.y < r.top || at.y >= r.bottom) continue;
    // A press on the bar is the bar's, even where it has no part to press.
    m_pressedBar = bar;
    s.pressed = hit;
    s.last = at;
    SetCapture(m_window);
    if (hit == scrollbar::Hit::Thumb) {
      scrollbar::Layout layout = scrollbar::LayoutOf(r, bar == SB_VERT, s, s.pos);
      s.grab = (bar == SB_VERT ? at.y - r.top : at.x - r.left) - layout.thumbStart;
      s.trackPos = s.pos;
    } else if (hit != scrollbar::Hit::None) {
      barStep(bar, hit);
      SetTimer(m_window, kBarRepeatTimer, kBarRepeatDelay, nullptr);
    }
    InvalidateRect(m_window, &r, FALSE);
    return true;
  }
  return false;
}

bool DocumentView::isOnThumb(POINT at) {
  if (!m_document) return false;
  updateBars();
  for (int bar : {SB_VERT, SB_HORZ}) {
    RECT r = barRect(bar);
    if (at.x < r.left || at.x >= r.right || at.y < r.top || at.y >= r.bottom) continue;
    return scrollbar::HitAt(r, bar == SB_VERT, m_bars[bar], at) == scrollbar::Hit::Thumb;
  }
  return false;
}

void DocumentView::barStep(int bar, scrollbar::Hit hit) {
  SIZE view = m_document ? m_document->layout().viewportSize() : SIZE{0, 0};
  int page = std::max<int>(kLineStep, (bar == SB_VERT ? view.cy : view.cx) - kLineStep);
  int step = 0;
  switch (hit) {
    case scrollbar::Hit::LineUp: step = -kLineStep; break;
    case scrollbar::Hit::LineDown: step = kLineStep; break;
    case scrollbar::Hit::PageUp: step = -page; break;
    case scrollbar::Hit::PageDown: step = page; break;
    default: return;
  }
  scrollBy(bar == SB_HORZ ? step : 0, bar == SB_VERT ? step : 0);
}

void DocumentView::dragBar(POINT at) {
  scrollbar::State& s = m_bars[m_pressedBar];
  s.last = at;
  if (s.pressed != scrollbar::Hit::Thumb || !m_document) return;
  RECT r = barRect(m_pressedBar);
  int pos = scrollbar::PosForPointer(r, m_pressedBar == SB_VERT, s, m_pressedBar == SB_VERT ? at.y : at.x);
  if (pos == s.trackPos) return;
  s.trackPos = pos;
  POINT scroll = m_document->layout().documentScroll();
  m_document->layout().scrollDocumentTo(m_pressedBar == SB_HORZ ? pos : scroll.x, m_pressedBar == SB_VERT ? pos : scroll.y);
  InvalidateRect(m_window, nullptr, FALSE);
}

void DocumentView::releaseBar() {
  if (m_pressedBar < 0) return;
  scrollbar::State& s = m_bars[m_pressedBar];
  s.pressed = scrollbar::Hit::None;
  s.trackPos = s.pos;
  m_pressedBar = -1;
  KillTimer(m_window, kBarRepeatTimer);
  if (GetCapture() == m_window) ReleaseCapture();
  InvalidateRect(m_window, nullptr, FALSE);
}

void DocumentView::scrollBy(int dx, int dy) {
  if (!m_document) return;
  POINT at = m_document->layout().documentScroll();
  m_document->layout().scrollDocumentTo(at.x + dx, at.y + dy);
  InvalidateRect(m_window, nullptr, FALSE);
}

void DocumentView::mouse(UINT message, WPARAM wParam, LPARAM lParam) {
  CComPtr<Document> doc = m_document;
  if (!doc) return;
  EventData data;
  POINT at = PointOf(lParam);
  // The bars take their presses and everything the held button does after them.
  if (m_pressedBar >= 0) {
    if (message == WM_MOUSEMOVE) dragBar(at);
    if (message == WM_LBUTTONUP) releaseBar();
    return;
  }
  if (message == WM_LBUTTONDOWN && pressBar(at)) return;
  // An open drop-down list takes the press that lands on it (or on its select).
  if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) && doc->host().forms().pressOpenList(at)) {
    SetFocus(m_window);
    return;
  }
  data.clientX = at.x;
  data.clientY = at.y;
  data.shift = (wParam & MK_SHIFT) != 0;
  data.ctrl = (wParam & MK_CONTROL) != 0;
  CComPtr<Element> target = doc->layout().elementFromPoint(at.x, at.y);
  PageHost& host = doc->host();
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      SetFocus(m_window);
      data.button = message == WM_LBUTTONDOWN ? 1 : 2;
      // A press the page cancels starts no drag and no click.
      m_pressed = host.fire(target, u"mousedown", data) && message == WM_LBUTTONDOWN ? target.p : nullptr;
      m_pressPoint = at;
      if (m_pressed) host.forms().press(target, at, data.shift);
      break;
    case WM_MOUSEMOVE: {
      data.button = (wParam & MK_LBUTTON) ? 1 : 0;
      if (m_hover && m_hover != target) host.fire(m_hover, u"mouseout", data);
      m_hover = target;
      host.fire(target, u"mousemove", data);
      if ((wParam & MK_LBUTTON) && host.forms().selecting()) {
        host.forms().drag(at);  // a press in a field selects its text instead of dragging
      } else if (m_dragging && m_pressed) {
        data.dataTransfer = m_dragData;
        host.fire(m_pressed, u"drag", data);
        if (m_moving) moveTo(at);
      } else if (m_pressed && (wParam & MK_LBUTTON) &&
                 (std::abs(at.x - m_pressPoint.x) >= GetSystemMetrics(SM_CXDRAG) ||
                  std::abs(at.y - m_pressPoint.y) >= GetSystemMetrics(SM_CYDRAG))) {
        // The engine's own drag begins unless the page cancels it; a cancelled drag
        // also ends the click of this press.
        m_dragData = new DataTransfer(DragData::ForElement(m_pressed));
        data.dataTransfer = m_dragData;
        m_dragging = host.fire(m_pressed, u"dragstart", data);
        if (!m_dragging) {
          m_pressed.Release();
          m_dragData.Release();
        }
        else if (host.position2D) startMove(m_pressed);
        if (m_moving) moveTo(at);
      }
      break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      data.button = message == WM_LBUTTONUP ? 1 : 2;
      host.fire(target, u"mouseup", data);
      CComPtr<Element> pressed = m_pressed;
      bool dragged = m_dragging;
      m_pressed.Release();
      m_dragging = false;
      m_dragData.Release();
      m_moving.Release();
      if (message == WM_LBUTTONUP && pressed && !dragged && pressed == target) host.forms().click(target, data);
      if (message == WM_RBUTTONUP) contextMenu(target, at);
      break;
    }
    default:
      break;
  }
}

void DocumentView::startMove(Element* element) {
  // The element dragged is the nearest absolutely positioned one at or above the press.
  for (Node* n = element; n; n = n->parent()) {
    Element* e = n->asElement();
    const BoxStyle* style = e ? m_document->layout().styleOf(e) : nullptr;
    if (style && style->position == Position::Absolute) {
      m_moving = e;
      m_movingFrom = m_document->layout().offsetRect(e);
      const LayoutBox* box = m_document->layout().boxOf(e);
      m_movingMargin = box ? POINT{box->margin().left, box->margin().top} : POINT{0, 0};
      return;
    }
  }
}

void DocumentView::moveTo(POINT at) {
  // The border box follows the pointer's way from the press, where the element's behaviours
  // let it go.
  CComPtr<Element> moving = m_moving;
  const LONG dx = at.x - m_pressPoint.x, dy = at.y - m_pressPoint.y;
  RECT rect{m_movingFrom.left + dx, m_movingFrom.top + dy, m_movingFrom.right + dx, m_movingFrom.bottom + dy};
  PaintStateOf(m_document).behaviors.snapRect(moving, rect);
  CComPtr<IHTMLStyle> style;
  if (moving->get_style(&style) != S_OK || !style) return;
  // Left and top place the margin edge, which stands the margins before the border box.
  auto px = [](LONG v) { return CComVariant(Utf8ToUtf16(std::to_string(v) + "px").c_str()); };
  style->setAttribute(CComBSTR(u"left"), px(rect.left - m_movingMargin.x), 0);
  style->setAttribute(CComBSTR(u"top"), px(rect.top - m_movingMargin.y), 0);
  InvalidateRect(m_window, nullptr, FALSE);
}

void DocumentView::contextMenu(Element* target, POINT at) {
  DWORD kind = CONTEXT_MENU_DEFAULT;
  for (Node* n = target; n && kind == CONTEXT_MENU_DEFAULT; n = n->parent()) {
    Element* e = n->asElement();
    if (!e) continue;
    if (n == target && e->tagName() == u"IMG") kind = CONTEXT_MENU_IMAGE;
    else if (e->tagName() == u"A" && e->hasAttribute(u"href")) kind = CONTEXT_MENU_ANCHOR;
  }
  POINT screen = at;
  ClientToScreen(m_window, &screen);
  if (CComPtr<IDocHostUIHandler> handler = uiHandler()) {
    // S_OK: the host showed its own menu, or chose to show none.
    if (handler->ShowContextMenu(kind, &screen, nullptr, static_cast<IHTMLElement*>(target)) == S_OK) return;
  }
  // The view has no menu of its own: as a child window does, it leaves the menu to its parent.
  SendMessageW(GetParent(m_window), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_window), MAKELPARAM(screen.x, screen.y));
}

void DocumentView::key(WPARAM virtualKey, LPARAM keyData) {
  CComPtr<Document> doc = m_document;
  if (!doc) return;
  if (CComPtr<IDocHostUIHandler> handler = uiHandler()) {
    // S_OK: the host took the key as one of its accelerators; the page never sees it.
    MSG msg{m_window, WM_KEYDOWN, virtualKey, keyData, 0, {}};
    if (handler->TranslateAccelerator(&msg, nullptr, 0) == S_OK) return;
  }
  EventData data;
  data.keyCode = static_cast<int>(virtualKey);
  data.shift = GetKeyState(VK_SHIFT) < 0;
  data.ctrl = GetKeyState(VK_CONTROL) < 0;
  // Keys go to the focused element; the control acts on them unless the page cancels.
  FormControls& forms = doc->host().forms();
  Element* target = forms.focused() ? forms.focused() : doc->body();
  if (doc->host().fire(target, u"keydown", data)) forms.keyDown(static_cast<int>(virtualKey), data.shift, data.ctrl);
}

void DocumentView::character(char16_t c) {
  CComPtr<Document> doc = m_document;
  if (!doc) return;
  EventData data;
  data.keyCode = c;
  FormControls& forms = doc->host().forms();
  Element* target = forms.focused() ? forms.focused() : doc->body();
  if (doc->host().fire(target, u"keypress", data)) forms.character(c);
}

}  // namespace engine
