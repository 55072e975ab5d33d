#pragma once
// The window that shows a page: it navigates (in steps through the message queue),
// paints the layout, scrolls, and turns mouse and keyboard input into the page's events.
#include "platform/win/ScrollBarParts.h"
#include <memory>
#include <string>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DataTransfer.h"
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

namespace engine {

// The download-control flags a host may give for its pages: images are loaded only
// with DLCTL_DLIMAGES. Scripts never run, whatever the flags say.
constexpr DWORD DLCTL_DLIMAGES = 0x00000010;
constexpr DWORD DLCTL_NO_SCRIPTS = 0x00000080;

// Posted to the view of a page by the reads of its web resources as they end
// (Document::resourceNotice): the page takes in what came and is painted again.
constexpr UINT WM_QV_RESOURCES_ARRIVED = WM_APP + 0x3F1;

// Told of a navigation's progress, on the view's thread.
class DocumentViewSite {
 public:
  // Asked as each page starts loading; false leaves the default (images loaded).
  virtual bool DownloadControl(DWORD& flags) {
    (void)flags;
    return false;
  }
  // The new page is parsed and reads "interactive".
  virtual void OnPageInteractive(const std::u16string& url) = 0;
  // The page reads "complete".
  virtual void OnPageComplete(const std::u16string& url) = 0;
  // The control site the view asks for IDocHostUIHandler; null for none.
  virtual IUnknown* ControlSite() { return nullptr; }

 protected:
  ~DocumentViewSite() = default;
};

class DocumentView {
 public:
  // A child window of parent; the view lives as long as its window. Null when the
  // window cannot be made. The site, when given, must outlive the window.
  static DocumentView* Create(HWND parent, const RECT& rect, DocumentViewSite* site);
  // The view of a window, or of the window a document is shown in; null for others.
  static DocumentView* FromWindow(HWND window);
  // The page was scrolled from outside the view: repaint what it shows.
  static void ScrollChanged(Document* document);

  HWND window() const { return m_window; }
  // The page shown now (an empty one before the first navigation).
  Document* document() const { return m_document; }

  // Starts loading "about:blank" or a file: URL (a plain absolute path is taken as
  // one). Nothing changes until the message queue runs the steps: loading,
  // interactive, complete. E_INVALIDARG for any other kind of URL.
  HRESULT navigate(const std::u16string& url);
  // Navigate again to the page before (after) the current one in the history;
  // false when there is none.
  bool goBack();
  bool goForward();
  // Whether the view takes drops. While it does, its window's drop target is the one the
  // host's IDocHostUIHandler::GetDropTarget hands back in place of the engine's own (asked
  // again as each page starts loading); the engine's own target refuses drops, since its
  // pages are never editable.
  void setRegisteredAsDropTarget(bool registered);

  // Whether a point of the window (client coordinates) lies on the thumb of one of its
  // scroll bars, as they stand for the page's present extent and scroll.
  bool isOnThumb(POINT at);

  // The DOCHOSTUIFLAG_ bits the host gave as the current page started loading; 0
  // without a host handler.
  DWORD hostFlags() const { return m_hostFlags; }

  // Runs at once the pieces left of a large page still being made (nothing when there are
  // none). A host that takes keys, presses or input-method messages before the view sees them
  // calls it first, so that they act on the whole page, as those the view gets do.
  void finishPieces();
  // Whether a message is one of those: a key, a character, a press or release, a double click,
  // the input method's start or composition.
  static bool finishesPieces(UINT message);

 private:
  DocumentView(HWND window, DocumentViewSite* site);
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

  void startLoad(const std::u16string& url);
  void runStep(WPARAM navigation, LPARAM step);
  // A very large page file is read and parsed on a worker thread, and its nodes are made in
  // pieces between the view's messages, so that the window goes on answering meanwhile.
  void startReading(const std::string& path, WPARAM navigation);
  void pageParsed(WPARAM navigation);
  // Waits for a worker that is still reading (it cannot be stopped halfway).
  void endReading();
  // The next piece of the building or of the first layout runs on the piece timer; a key or
  // a press that comes meanwhile first runs the pieces left.
  void continueInPieces(WPARAM navigation, LPARAM step);
  void runPiece();
  // The page read reads "interactive", and the steps go on to "complete".
  void becomeInteractive(WPARAM navigation);
  void show(Document* document);
  void paint();
  void scrollBy(int dx, int dy);

  // The view's own scroll bars, drawn inside its client area along the right edge (always,
  // without a thumb while the page fits) and the bottom edge (while the page is wider than
  // the view); the page is laid out in what they leave.
  SIZE viewportFor(bool horizontalBar) const;
  RECT barRect(int bar) const;  // SB_HORZ / SB_VERT, client coordinates; empty when not shown
  // Brings the bars' numbers in step with the page; lays the page out again when the
  // horizontal bar comes or goes.
  void updateBars();
  void paintBars(HDC dc);
  // A press on a bar (false when the point is on none); the moves and the release of a
  // press the bars took.
  bool pressBar(POINT at);
  void dragBar(POINT at);
  void releaseBar();
  void barStep(int bar, scrollbar::Hit hit);
  void mouse(UINT message, WPARAM wParam, LPARAM lParam);
  void key(WPARAM virtualKey, LPARAM keyData);
  void character(char16_t c);
  void contextMenu(Element* target, POINT at);
  CComPtr<IDocHostUIHandler> uiHandler() const;
  void startMove(Element* element);
  void moveTo(POINT at);

  HWND m_window;
  DocumentViewSite* m_site;
  CComPtr<Document> m_document;
  CComPtr<Document> m_loading;  // the page being loaded, until it is shown
  std::u16string m_loadingUrl;
  WPARAM m_navigation = 0;      // counts navigations; a newer one ends the steps of an older one
  struct Reading;
  std::unique_ptr<Reading> m_reading;                  // the worker reading a page, until it is joined
  std::unique_ptr<Document::ParsedFile> m_parsedFile;  // the page it read, while its nodes are made
  LPARAM m_nextPiece = 0;        // the step whose next piece the piece timer runs; 0 when none
  WPARAM m_pieceNavigation = 0;  // the navigation that piece belongs to
  bool m_inPiece = false;        // a piece runs: the piece timer ticks on, and is not re-armed
  std::vector<std::u16string> m_history;
  size_t m_historyIndex = 0;
  DWORD m_hostFlags = 0;

  // The mouse: the element pressed on (and where), the element under the pointer,
  // and the drag the engine runs from a press that moved.
  CComPtr<Element> m_pressed;
  POINT m_pressPoint{};
  CComPtr<Element> m_hover;
  bool m_dragging = false;
  CComPtr<DataTransfer> m_dragData;  // what the drag events' dataTransfer hands out
  // With 2D-Position on, the absolutely positioned element a drag moves, its border box
  // at the press (in offsetLeft and offsetTop coordinates) and its margins then.
  CComPtr<Element> m_moving;
  bool m_dropTarget = false;
  void registerDropTarget();
  scrollbar::State m_bars[2];  // SB_HORZ, SB_VERT
  bool m_horizontalBar = false;
  int m_pressedBar = -1;       // the bar the held button pressed, or -1
  RECT m_movingFrom{};
  POINT m_movingMargin{};
};

}  // namespace engine
