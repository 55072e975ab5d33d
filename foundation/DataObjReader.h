#pragma once
// CDataObjReader: how every drop target and paste command reads offered data. It wraps a
// dropped data object or the clipboard (COleDataObject) and reads each format of CDataObj by
// type. A missing format, or one that does not come as global memory, gives the empty result
// of its read.
//
// Window and object tokens are turned back into windows and objects only for data written by
// this process whose objects are still alive; from anywhere else they read as absent.
//
// A reader lives on the stack of one drop or paste handler; UI thread only.
#include <string>

#include "platform/mfc/Array.h"
#include "platform/mfc/OleDataObject.h"
#include "platform/mfc/Point.h"
#include "platform/mfc/Rect.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CPointArray;
class IPageViews;

class CDataObjReader : public COleDataObject {
 public:
  // Registers the formats; attach a data object (Attach) or the clipboard (AttachClipboard).
  CDataObjReader();
  ~CDataObjReader() override;

  // ---- Availability -----------------------------------------------------------------------
  BOOL HasText();
  BOOL HasUnicodeText();
  BOOL HasCssListData();
  BOOL HasFileDrop();
  BOOL HasPidData();
  BOOL HasHtmlFormat();
  BOOL HasAnchorReference();
  BOOL HasAnchorReferee();
  BOOL HasUrl();
  BOOL HasTableInformation();
  BOOL HasTableInformation2();
  BOOL HasBlockSelect();

  // ---- Reads ------------------------------------------------------------------------------
  // The block as UTF-16 text up to its first NUL (or its end); empty when missing.
  CString GetUnicodeText(CLIPFORMAT format);
  // The block as narrow text up to its first zero byte (or its end); empty when missing.
  std::string GetAnsiText(CLIPFORMAT format);
  // The window named by "HWnd_Information" when this process wrote it and the window still
  // exists; null otherwise.
  HWND GetSourceWindow();
  // "QuorvanePidData"; 0 when missing.
  DWORD GetSourceProcessId();
  BOOL IsFromThisProcess();
  // "View_Info" reads "Design View".
  BOOL IsFromDesignView();
  // Copies the block into the caller's record, at most `size` bytes; TRUE when the format
  // was there.
  BOOL GetBytes(CLIPFORMAT format, void* record, SIZE_T size);
  template <class Record>
  BOOL GetBytes(CLIPFORMAT format, Record& record) {
    return GetBytes(format, &record, sizeof record);
  }
  // The whole block in a new buffer the caller frees with delete[]; FALSE with size 0 when
  // missing.
  BOOL GetBytesAlloc(CLIPFORMAT format, BYTE*& buffer, SIZE_T& size);
  // The whole block into the array (resized to it); its size, 0 when missing.
  INT_PTR GetBytesToArray(CLIPFORMAT format, CByteArray& bytes);
  // The same without asking for availability first.
  void ReadBytes(CLIPFORMAT format, CByteArray& bytes);
  INT_PTR GetHtmlFormatBytes(CByteArray& bytes);
  // The whole "HTML Format" text, header included, decoded from UTF-8.
  BOOL GetHtmlFormatText(CString& text);
  // The fragment of "HTML Format": the bytes between its StartFragment and EndFragment
  // offsets decoded from UTF-8, or, when the header is unusable, the text between the
  // fragment markers. FALSE when the format is missing.
  BOOL GetHtmlFormatFragment(CString& fragment);
  CString GetUrl();
  // CF_HDROP as global memory, the caller's to free; null when missing.
  HGLOBAL GetHDrop();
  // The first dropped file as a reference relative to the URL of the page of the views (the
  // whole path without views or a page); empty when no file was dropped.
  CString GetDroppedFileLink(const IPageViews* page);
  // The table behaviour named by "Quorvane_Table_Information" (with a new reference for the
  // caller) when this process wrote it and the object is still registered; FALSE and null
  // otherwise. The record's second field is never used.
  BOOL GetTableInformation(IUnknown** tableBehaviour);
  // Decodes a table-cell selection: the cells' HTML texts, the grid position, the first and
  // second pairs of the cell list, the rectangle and the cell count. Outputs stay untouched
  // when "Quorvane_Table_Information2" is missing.
  void GetTableCells(CStringArray& cellTexts, CPoint& position, CPointArray& firstPairs, CPointArray& secondPairs,
                     CRect& rectangle, int& count);

  // ---- Writes back to the source ----------------------------------------------------------
  // Tells the source that nothing was moved (DROPEFFECT_NONE under "Performed DropEffect").
  HRESULT SetPerformedDropEffectNone();
  // Puts this process's id on the source under "QuorvanePidData".
  HRESULT MarkWithProcessId();

  // ---- Trace ------------------------------------------------------------------------------
  // The number and name of every available format between "[[" and "]]".
  CString TraceFormats();
  static CString GetFormatName(UINT format);

  // ---- Decoding helpers (table cells) -------------------------------------------------------
  // Each top-level construct of the fragment, from its first to its last character.
  static void SplitCellHtml(LPCWSTR fragment, CStringArray& cellTexts);
  // "<x,y>{count}[l,t,r,b](a,b,c,d)(…)": missing parts give -1 values.
  static void ParseCellLocation(LPCWSTR text, CPoint& position, int& count, CRect& rectangle,
                                CPointArray& firstPairs, CPointArray& secondPairs);
  static void ParseCellList(LPCWSTR text, CPointArray& firstPairs, CPointArray& secondPairs);
  // UTF-8 bytes as text, through the charset service when there is one.
  static BOOL DecodeUtf8(const BYTE* bytes, SIZE_T count, CString& text);

  // ---- Registered format numbers ------------------------------------------------------------
  CLIPFORMAT m_cfCssListData = 0;
  CLIPFORMAT m_cfHwndInformation = 0;
  CLIPFORMAT m_cfPidData = 0;
  CLIPFORMAT m_cfPerformedDropEffect = 0;
  CLIPFORMAT m_cfHtmlFormat = 0;
  CLIPFORMAT m_cfViewInfo = 0;
  CLIPFORMAT m_cfAnchorReference = 0;
  CLIPFORMAT m_cfAnchorReferee = 0;
  CLIPFORMAT m_cfUrlW = 0;
  CLIPFORMAT m_cfTableInformation = 0;
  CLIPFORMAT m_cfTableInformation2 = 0;
  CLIPFORMAT m_cfCellLocation = 0;
  CLIPFORMAT m_cfBlockSelect = 0;

 protected:
  // The first 32 bits of a format; FALSE when missing or shorter.
  BOOL GetDword(CLIPFORMAT format, DWORD& value);
  // The block of a format as global memory, the reader's to free; null when missing.
  HGLOBAL GetGlobalBlock(CLIPFORMAT format);
  // Availability asked with {aspect 0, index -1, global memory}.
  BOOL IsGlobalAvailable(CLIPFORMAT format);
};
