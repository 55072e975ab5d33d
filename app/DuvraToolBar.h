#pragma once
// CDuvraToolBar: the editor's tool bar. It loads its buttons and pictures from a tool-bar
// resource, arranges them after a list of command ids, and, while its set is being customised,
// lets the user drag its buttons off (to another place, another bar, or away) and accepts
// buttons dropped from other bars and from the customisation dialog.
//
// The tool-bar control keeps its pictures as strips it cannot hand back; the bar keeps the same
// pictures in an image list of its own, index for index, so that a button's picture can be
// given away as an icon (to a drag, to a menu, to another bar).
//
// Threads: UI thread only; the drop target runs inside the drag loop on the same thread.
#include <memory>

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/com/DragDrop.h"
#include "platform/mfc/ImageList.h"
#include "platform/mfc/ToolBar.h"

class CToolBars;
class CIntArray;

// A button as it can be put back on a bar: its picture, where the picture stands in the bar,
// its command (0 for a separator) and its index.
struct TBButtonRecordEx {
  HICON icon = nullptr;
  int imageIndex = -1;
  int commandId = 0;
  int buttonIndex = -1;
};

class CDuvraToolBar : public CToolBar {
  DECLARE_DYNAMIC(CDuvraToolBar)

 public:
  CDuvraToolBar();
  ~CDuvraToolBar() override;

  // The drop target of one bar: accepts a tool-bar button dragged inside this process.
  class CTBDropTarget : public IDropTarget, public CRefCounted {
   public:
    // Remembers the bar and registers this target for its window.
    BOOL RegisterBar(CDuvraToolBar* bar);
    void Revoke();
    // Every bar of the set loses its mark, then this bar's mark is set to none.
    void ClearInsertMarks();

    QV_IUNKNOWN_MEMBERS
    HRESULT DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;
    HRESULT DragOver(DWORD keys, POINTL pt, DWORD* effect) override;
    HRESULT DragLeave() override;
    HRESULT Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;

    // The client-coordinate forms the class library's drop target offers.
    DROPEFFECT OnDragOver(IDataObject* data, POINT client);
    DROPEFFECT OnDrop(IDataObject* data, POINT client);
    static BOOL IsButtonDrag(IDataObject* data);

   private:
    HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
    CDuvraToolBar* m_bar = nullptr;
    CComPtr<IDataObject> m_data;  // the data of the drag over the bar now
  };

  // ---- creation and loading ----
  // The bar's window as a child of the frame, with the tool-bar styles the main bars use.
  BOOL CreateBar(CWnd* frame, UINT controlId, DWORD barStyle);
  // Buttons of the RT_TOOLBAR resource and the bitmap of the same id; FALSE (no buttons) when
  // either is missing or unreadable.
  BOOL LoadToolBar(UINT resourceId);
  HBITMAP LoadBitmapByName(UINT resourceId);
  // The bitmap with black, dark grey, light grey and white turned into the system's button
  // colours (text, shadow, face, highlight); null when it cannot be read.
  static HBITMAP LoadSysColorBitmap(HBITMAP source);
  void SetOwnerSet(CToolBars* set) { m_pSet = set; }
  CToolBars* GetOwnerSet() const { return m_pSet; }
  CTBDropTarget* GetDropTarget() const { return m_dropTarget; }

  // ---- the button list ----
  // Keeps only the listed commands (0: a separator), in list order; an id the bar lacks is
  // skipped, a duplicate keeps its first place.
  void SetButtonLayout(const CIntArray& ids);
  // The command of every button in order, 0 for separators.
  void GetCommandList(CIntArray& ids) const;
  int FindCommandFrom(int commandId, int start) const;
  BOOL DeleteCommandButton(int commandId);
  void InsertSeparator(int index);
  void DeleteLastButtons(int count);
  // Appends the record's icon (a separator when its command is 0) and inserts the button.
  void InsertButtonRecord(int index, const TBButtonRecordEx& record);
  // base + image index and command of every non-separator button, in order.
  void CollectImagesAndCommands(int base, CIntArray& images, CIntArray& commands) const;
  void CollectButtonsByState(BYTE value, BYTE mask, CIntArray& indexes) const;
  int GetButtonCount() const { return GetToolBarCtrl().GetButtonCount(); }

  // ---- pictures and texts ----
  // The icon of the command's picture (the caller destroys it); null when the bar lacks it.
  HICON GetButtonIcon(int commandId) const;
  HICON GetImageIcon(int imageIndex) const;
  int GetButtonStringIndex(int commandId) const;
  // Appends the icon's picture to the bar (the icon is destroyed); the new image index, -1
  // when it could not be added.
  int AddIcon(HICON icon);
  // Replaces the picture at the index with the icon's (the icon stays the caller's).
  BOOL ReplaceImage(int imageIndex, HICON icon);
  // The index of an equal string of this bar, else of the string copied from the other bar;
  // -1 when that bar is not in the set or has no such string.
  int CopyStringFromBar(UINT sourceBarId, int stringIndex);
  // The bar's own image list (the pictures of every button, by image index).
  CImageList& GetImageList() { return m_images; }

  // ---- marks, hot item and hit tests ----
  // The mark before the button under the client point; none for show false or no button.
  void ShowInsertMark(POINT client, BOOL show);
  void ClearHotItem();
  BOOL ContainsWindow(HWND hwnd) const;
  BOOL IsUnderPoint(POINT screen) const;

  // ---- place in the frame ----
  void GetRectInFrame(RECT& rect, BOOL& docked) const;
  void PlaceInFrame(const RECT& rect, int mode);

  // TBN_BEGINDRAG: drags the button off the bar while the set is being customised.
  void OnBeginDrag(NMHDR* header, LRESULT* result);
  LRESULT OnAppNotify(WPARAM, LPARAM) { return 0; }
  // The set clears hot items itself: a bar does not when the pointer leaves it.
  LRESULT OnMouseLeave(WPARAM, LPARAM) { return 0; }
  void OnDestroy();

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

 private:
  // Adds one 16-pixel picture strip (one or more images) to the control and the image list.
  int AddPictures(HBITMAP strip);
  // The icon's picture appended; the icon stays the caller's.
  int AddIconPicture(HICON icon);

  friend class CDuvraToolBarPtr;
  CToolBars* m_pSet = nullptr;
  CComPtr<CTBDropTarget> m_dropTarget;
  CImageList m_images;
  SIZE m_imageSize{16, 15};
};

// The owning pointer a tool-bar set holds: destroying it destroys the bar.
class CDuvraToolBarPtr {
 public:
  CDuvraToolBarPtr() = default;
  virtual ~CDuvraToolBarPtr();
  CDuvraToolBarPtr(CDuvraToolBarPtr&&) noexcept = default;
  CDuvraToolBarPtr& operator=(CDuvraToolBarPtr&&) noexcept = default;

  // Creates the bar as a child of the frame, loads the resource into it, lets it dock on every
  // side and registers its drop target. FALSE when the window could not be made.
  virtual BOOL Create(CWnd* frame, UINT resourceId, UINT controlId);
  CDuvraToolBar* Get() const { return m_bar.get(); }
  CDuvraToolBar* operator->() const { return m_bar.get(); }

 private:
  std::unique_ptr<CDuvraToolBar> m_bar;
};

// The bar style of the main bars: child, visible, gripper, top, bottom border, fly-by prompts,
// tips and dynamic size.
constexpr DWORD kMainBarStyle = 0x50402834;
