#pragma once
// CDataObj: everything the editor puts on the clipboard or hands to drag and drop, as one
// data object that is also its own drop source. A caller makes a fresh instance, fills it
// through the typed setters and then copies it to the clipboard (CopyToClipboard) or passes
// it to DoDragDrop as data object and drop source at once.
//
// The registered format names and their byte layouts are the contract with CDataObjReader,
// which may run in another instance of the editor. Window handles, object addresses and icon
// handles never travel as such: those formats carry in-process tokens (CTransferTokens) next
// to the writer's process id, so another process, or a token whose object is gone, finds
// nothing.
//
// UI thread only, like the drag loop and the drop targets that use it.
#include <vector>

#include "platform/com/DataObject.h"
#include "platform/com/DragDrop.h"
#include "platform/com/RefCounted.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CDataObjReader;
class CElementPtr;

// The registered names shared by the writer and the reader.
namespace DataObjFormats {
inline constexpr const char16_t* kCssListData = u"QuorvaneCssListData";
inline constexpr const char16_t* kPidData = u"QuorvanePidData";
inline constexpr const char16_t* kHwndInformation = u"HWnd_Information";
inline constexpr const char16_t* kViewInfo = u"View_Info";
inline constexpr const char16_t* kAnchorReference = u"Anchor_Reference";
inline constexpr const char16_t* kAnchorReferee = u"Anchor_Referee";
inline constexpr const char16_t* kTableInformation = u"Quorvane_Table_Information";
inline constexpr const char16_t* kTableInformation2 = u"Quorvane_Table_Information2";
inline constexpr const char16_t* kHtmlFormat = u"HTML Format";
inline constexpr const char16_t* kCellLocation = u"Quorvane_Cell_Location";
inline constexpr const char16_t* kBlockSelect = u"Quorvane_Block_Select";
inline constexpr const char16_t* kPerformedDropEffect = u"Performed DropEffect";
inline constexpr const char16_t* kUrlW = u"UniformResourceLocatorW";
inline constexpr const char16_t* kToolBarInformation = u"DuvraToolBar_Information";
// "View_Info" texts.
inline constexpr const char16_t* kDesignViewInfo = u"Design View";
inline constexpr const char16_t* kSourceViewInfo = u"RichS View";
}  // namespace DataObjFormats

// One global-memory block and whether this holder frees it.
class CGlobalMem {
 public:
  CGlobalMem() = default;
  explicit CGlobalMem(HGLOBAL memory, BOOL owned = FALSE) : m_hGlobal(memory), m_bOwned(owned) {}
  CGlobalMem(CGlobalMem&& other) noexcept;
  CGlobalMem& operator=(CGlobalMem&& other) noexcept;
  CGlobalMem(const CGlobalMem&) = delete;
  CGlobalMem& operator=(const CGlobalMem&) = delete;
  ~CGlobalMem();

  HGLOBAL Get() const { return m_hGlobal; }
  BOOL IsOwned() const { return m_bOwned; }
  // Frees the held block when owned, and forgets it either way.
  void Free();
  // Gives the block up without freeing it.
  HGLOBAL Detach();
  // A new moveable block holding a copy of the held one, in a holder that does not own it.
  CGlobalMem Duplicate() const;
  // The held block becomes a copy of `other` (reallocated to its size, or a new zero-filled
  // block when none is held); FALSE when memory runs out or `other` is unknown.
  BOOL AssignCopyOf(HGLOBAL other);
  // The held block is freed (when owned) and replaced by a new block holding the bytes.
  BOOL SetBytes(const void* bytes, SIZE_T count);

 private:
  HGLOBAL m_hGlobal = nullptr;
  BOOL m_bOwned = FALSE;
};

class CDataObj : public IDataObject, public IDropSource, public CRefCounted {
 public:
  // One stored format. kind 1: stored by a setter and served by GetData; kind 0: accepted
  // through SetData and never served.
  struct data_stg {
    FORMATETC fe{};
    STGMEDIUM stg{};
    DWORD kind = 0;
    BOOL owned = FALSE;
    // Frees the target-device copy and, when owned, the medium by its type.
    void Release();
    // A copy with its own target-device copy; the medium's fields are shared.
    data_stg Copy() const;
  };

  // Starts with no reference; the first holder (CComPtr) takes one.
  CDataObj();

  QV_IUNKNOWN_MEMBERS

  // ---- IDataObject ------------------------------------------------------------------------
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT QueryGetData(FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
  HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) override;
  HRESULT DUnadvise(DWORD connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** enumerator) override;

  // ---- IDropSource ------------------------------------------------------------------------
  // Escape cancels, a released left button drops, else the drag goes on.
  HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT GiveFeedback(DWORD effect) override;

  // ---- Setters ----------------------------------------------------------------------------
  // "QuorvanePidData": this process's id.
  void SetProcessId();
  // "HWnd_Information": an in-process token of the window (not its handle).
  void SetSourceWindow(HWND hwnd);
  // "View_Info": "Design View" for the design view, "RichS View" for the source edit
  // control, empty for other windows of the program; nothing for a handle that is not a
  // window object of the program.
  void SetViewInfo(HWND hwnd);
  void SetUnicodeText(LPCWSTR text);
  // CF_TEXT in the ANSI code page, then CF_LOCALE.
  void SetAnsiTextAndLocale(LPCWSTR text);
  void SetOemText(LPCWSTR text);
  // "HTML Format" with the caller's bytes unchanged.
  void SetHtmlFormatBytes(const CByteArray& bytes);
  void SetAnchorReference();
  void SetAnchorReferee();
  // The CSS list's rows: the caller's list converter gives the rows' XML text (with its
  // prefix) and their CSS text. Stores the process id, the list window, the XML under
  // "QuorvaneCssListData" and as CF_TEXT, and the CSS text as CF_UNICODETEXT.
  void SetCssListRows(HWND listWindow, LPCWSTR xmlText, LPCWSTR cssText);
  // "Quorvane_Table_Information": an in-process token of the table's behaviour object, then 0.
  void SetTableInformation(IUnknown* tableBehaviour);
  // A cell selection of a table, with the texts its cell selection composes: the cells' HTML
  // in clipboard form, the cell block's clipboard HTML, the cell-location text and the
  // cells' plain text. Stores the table information, "Quorvane_Table_Information2",
  // "HTML Format", "Quorvane_Cell_Location" and CF_UNICODETEXT, in that order.
  void SetTableCells(IUnknown* tableBehaviour, LPCWSTR htmlClipText, LPCWSTR cellBlockClipText,
                     LPCWSTR cellLocationText, LPCWSTR cellListText);
  // The design view's own selection as the design view read it: its plain text, its HTML and
  // the start and end tags of the elements around it. Stores the text as CF_UNICODETEXT, as
  // CF_TEXT with CF_LOCALE and as CF_OEMTEXT, then the clipboard HTML under "HTML Format".
  void SetFromDesignSelection(LPCWSTR plainText, LPCWSTR html, LPCWSTR startTags, LPCWSTR endTags);
  // One whole element: its inner text, the clipboard HTML of its outer HTML among its
  // ancestors' tags, and the block-select mark. Nothing for an empty element.
  void SetFromElement(const CElementPtr& element);
  // Every global-memory format the reader's data object enumerates, under the same numbers.
  void CopyFrom(CDataObjReader& reader);
  // Appends {format, aspect 0, index -1, global memory} to the offered list (list 1) or the
  // settable list (any other value), without a duplicate check.
  void AddFormat(CLIPFORMAT format, int list);
  // Puts a copy of every offered format on the clipboard, in offering order; FALSE when the
  // clipboard could not be opened or took none of them (another program holding it, say).
  BOOL CopyToClipboard();

  // ---- Storing primitives -------------------------------------------------------------------
  // The data object takes the block.
  void StoreGlobal(CLIPFORMAT format, HGLOBAL memory);
  void StoreUnicode(CLIPFORMAT format, LPCWSTR text);
  void StoreAnsi(CLIPFORMAT format, const char* text);
  void StoreBytes(CLIPFORMAT format, const CByteArray& bytes);
  void StoreMemory(CLIPFORMAT format, const void* bytes, SIZE_T count);
  // UTF-8 and three zero bytes.
  void StoreUtf8(CLIPFORMAT format, const CString& text);
  void OfferFormat(const FORMATETC& format);

  // ---- Registered format numbers ------------------------------------------------------------
  CLIPFORMAT m_cfCssListData = 0;
  CLIPFORMAT m_cfPidData = 0;
  CLIPFORMAT m_cfHwndInformation = 0;
  CLIPFORMAT m_cfViewInfo = 0;
  CLIPFORMAT m_cfAnchorReference = 0;
  CLIPFORMAT m_cfAnchorReferee = 0;
  CLIPFORMAT m_cfTableInformation = 0;
  CLIPFORMAT m_cfTableInformation2 = 0;
  CLIPFORMAT m_cfHtmlFormat = 0;
  CLIPFORMAT m_cfCellLocation = 0;
  CLIPFORMAT m_cfBlockSelect = 0;

  // The offered list (GetData, DATADIR_GET) and the settable list (SetData, DATADIR_SET).
  const std::vector<FORMATETC>& Offered() const { return m_offered; }
  const std::vector<FORMATETC>& Settable() const { return m_settable; }

 protected:
  ~CDataObj() override;
  // Registers the format names and fills the initial lists.
  virtual void InitFormats();
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  std::vector<FORMATETC> m_offered;
  std::vector<FORMATETC> m_settable;
  std::vector<data_stg> m_stored;

 private:
  // The first record that GetData serves for the request; null when none.
  const data_stg* FindServed(const FORMATETC& format) const;
  // Stores the text in the ANSI code page under the format.
  void StoreAnsiOf(CLIPFORMAT format, LPCWSTR text);
  // Stores the clipboard HTML of a fragment among its context tags under "HTML Format".
  void StoreClipboardHtml(LPCWSTR html, LPCWSTR startTags, LPCWSTR endTags);
};

// Walks the offered (direction 1) or the settable list of a data object, which it holds.
class CEnumFORMATETC final : public IEnumFORMATETC, public CRefCounted {
 public:
  CEnumFORMATETC(CDataObj* data, int index, int direction);
  QV_IUNKNOWN_MEMBERS

  HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumFORMATETC** enumerator) override;

 private:
  ~CEnumFORMATETC() override;
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  const std::vector<FORMATETC>& List() const;

  CDataObj* m_data;
  int m_index;
  int m_direction;
};
