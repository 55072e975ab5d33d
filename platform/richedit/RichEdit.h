#pragma once
// The rich-text control "RICHEDIT50W": its messages, structures, notifications and the
// callback interface a container gives it. Message numbers, flags and structure layouts keep
// the platform's values because callers compare and combine them.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Unknown.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/Controls.h"
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

inline constexpr char16_t RICHEDIT_CLASSW[] = u"RICHEDIT50W";

// Registers "RICHEDIT50W" (once per process); TRUE when the class is usable.
BOOL AfxInitRichEdit5();

// ---- messages (the edit-field ones it shares are in Controls.h) ----
constexpr UINT EM_EXGETSEL = WM_USER + 52;
constexpr UINT EM_EXLIMITTEXT = WM_USER + 53;
constexpr UINT EM_EXLINEFROMCHAR = WM_USER + 54;
constexpr UINT EM_EXSETSEL = WM_USER + 55;
constexpr UINT EM_FORMATRANGE = WM_USER + 57;
constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;
constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
constexpr UINT EM_GETPARAFORMAT = WM_USER + 61;
constexpr UINT EM_GETSELTEXT = WM_USER + 62;
constexpr UINT EM_HIDESELECTION = WM_USER + 63;
constexpr UINT EM_SELECTIONTYPE = WM_USER + 66;
constexpr UINT EM_SETBKGNDCOLOR = WM_USER + 67;
constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;
constexpr UINT EM_SETEVENTMASK = WM_USER + 69;
constexpr UINT EM_SETOLECALLBACK = WM_USER + 70;
constexpr UINT EM_SETPARAFORMAT = WM_USER + 71;
constexpr UINT EM_SETTARGETDEVICE = WM_USER + 72;
constexpr UINT EM_STREAMIN = WM_USER + 73;
constexpr UINT EM_STREAMOUT = WM_USER + 74;
constexpr UINT EM_GETTEXTRANGE = WM_USER + 75;
constexpr UINT EM_SETOPTIONS = WM_USER + 77;
constexpr UINT EM_GETOPTIONS = WM_USER + 78;
constexpr UINT EM_GETTEXTLENGTHEX = WM_USER + 95;
constexpr UINT EM_GETSCROLLPOS = WM_USER + 221;
constexpr UINT EM_SETSCROLLPOS = WM_USER + 222;

// ---- event mask (EM_SETEVENTMASK) ----
constexpr DWORD ENM_NONE = 0x00000000;
constexpr DWORD ENM_CHANGE = 0x00000001;
constexpr DWORD ENM_UPDATE = 0x00000002;
constexpr DWORD ENM_SCROLL = 0x00000004;
constexpr DWORD ENM_DRAGDROPDONE = 0x00000010;
constexpr DWORD ENM_CLIPFORMAT = 0x00000080;
constexpr DWORD ENM_KEYEVENTS = 0x00010000;
constexpr DWORD ENM_MOUSEEVENTS = 0x00020000;
constexpr DWORD ENM_SELCHANGE = 0x00080000;
constexpr DWORD ENM_LINK = 0x04000000;

// ---- notifications (WM_NOTIFY codes; EN_CHANGE and EN_VSCROLL come as WM_COMMAND) ----
constexpr UINT EN_MSGFILTER = 0x0700;
constexpr UINT EN_SELCHANGE = 0x0702;
constexpr UINT EN_LINK = 0x070B;
constexpr UINT EN_DRAGDROPDONE = 0x070C;


struct CHARRANGE {
  LONG cpMin;
  LONG cpMax;
};

// EM_GETTEXTLENGTHEX's wParam: how to count. The length is in characters, a paragraph break
// one (CR) or with GTL_USECRLF two (CR LF); it is known without laying the text out. Bytes
// (GTL_NUMBYTES) are not counted: such a request answers E_INVALIDARG.
struct GETTEXTLENGTHEX {
  DWORD flags;
  UINT codepage;
};
constexpr DWORD GTL_DEFAULT = 0;
constexpr DWORD GTL_USECRLF = 1;
constexpr DWORD GTL_PRECISE = 2;
constexpr DWORD GTL_CLOSE = 4;
constexpr DWORD GTL_NUMCHARS = 8;
constexpr DWORD GTL_NUMBYTES = 16;

struct TEXTRANGEW {
  CHARRANGE chrg;
  LPWSTR lpstrText;
};
using TEXTRANGE = TEXTRANGEW;

struct MSGFILTER {
  NMHDR nmhdr;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

constexpr WORD SEL_EMPTY = 0x0000;
constexpr WORD SEL_TEXT = 0x0001;
constexpr WORD SEL_MULTICHAR = 0x0004;

struct SELCHANGE {
  NMHDR nmhdr;
  CHARRANGE chrg;
  WORD seltyp;
};

// ---- character formats ----
constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_UNDERLINETYPE = 0x00800000;
constexpr DWORD CFM_BACKCOLOR = 0x04000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_SIZE = 0x80000000;

constexpr DWORD CFE_BOLD = 0x00000001;
constexpr DWORD CFE_ITALIC = 0x00000002;
constexpr DWORD CFE_UNDERLINE = 0x00000004;
constexpr DWORD CFE_AUTOBACKCOLOR = CFM_BACKCOLOR;
constexpr DWORD CFE_AUTOCOLOR = CFM_COLOR;

constexpr BYTE CFU_UNDERLINENONE = 0;
constexpr BYTE CFU_UNDERLINE = 1;
constexpr BYTE CFU_UNDERLINEDOUBLE = 3;
constexpr BYTE CFU_UNDERLINEDOTTED = 4;
constexpr BYTE CFU_UNDERLINEDASH = 5;
constexpr BYTE CFU_UNDERLINEWAVE = 8;

// The colour of bUnderlineColor: 0 is the text colour, 1 to 7 a three-bit code of full
// channels (blue 1, green 2, red 4); others are taken as 0.
COLORREF UnderlineColorOfIndex(BYTE index, COLORREF textColor);

constexpr WPARAM SCF_DEFAULT = 0x0000;
constexpr WPARAM SCF_SELECTION = 0x0001;
constexpr WPARAM SCF_ALL = 0x0004;


struct CHARFORMAT2W {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  LONG yHeight;  // twips
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  WCHAR szFaceName[LF_FACESIZE];
  WORD wWeight;
  SHORT sSpacing;
  COLORREF crBackColor;
  LCID lcid;
  DWORD dwCookie;
  SHORT sStyle;
  WORD wKerning;
  BYTE bUnderlineType;
  BYTE bAnimation;
  BYTE bRevAuthor;
  BYTE bUnderlineColor;
};
using CHARFORMAT2 = CHARFORMAT2W;

// ---- paragraph formats ----
constexpr DWORD PFM_STARTINDENT = 0x00000001;
constexpr DWORD PFM_LINESPACING = 0x00000100;

constexpr int MAX_TAB_STOPS = 32;

struct PARAFORMAT2 {
  UINT cbSize;
  DWORD dwMask;
  WORD wNumbering;
  WORD wEffects;
  LONG dxStartIndent;  // twips
  LONG dxRightIndent;
  LONG dxOffset;
  WORD wAlignment;
  SHORT cTabCount;
  LONG rgxTabs[MAX_TAB_STOPS];
  LONG dySpaceBefore;
  LONG dySpaceAfter;
  LONG dyLineSpacing;  // twips under rule 4
  SHORT sStyle;
  BYTE bLineSpacingRule;  // 0 single; 4 exactly dyLineSpacing
  BYTE bOutlineLevel;
  WORD wShadingWeight;
  WORD wShadingStyle;
  WORD wNumberingStart;
  WORD wNumberingStyle;
  WORD wNumberingTab;
  WORD wBorderSpace;
  WORD wBorderWidth;
  WORD wBorders;
};

// ---- streaming ----
constexpr WPARAM SF_TEXT = 0x0001;
constexpr WPARAM SF_RTF = 0x0002;
constexpr WPARAM SF_RTFNOOBJS = 0x0003;
constexpr WPARAM SF_UNICODE = 0x0010;
constexpr WPARAM SFF_SELECTION = 0x8000;

// ---- formats of several ranges in one message (this control's own) ----
// One step: the character format `cf` (as EM_SETCHARFORMAT with SCF_SELECTION gives it to a
// selection) or the paragraph format `pf` (as EM_SETPARAFORMAT) for the range `chrg`, whose
// ends read as EM_EXSETSEL reads them. Exactly one of `cf` and `pf` is set.
struct RICHFORMATSTEP {
  CHARRANGE chrg;
  const CHARFORMAT2W* cf;
  const PARAFORMAT2* pf;
};
// wParam: the number of steps; lParam: the steps (const RICHFORMATSTEP*). The text ends up
// formatted as selecting each step's range, setting its format and selecting the old
// selection again would leave it (so an empty range at an empty selection sets the insertion
// format, and any other range drops it), but the selection never moves: no scrolling and no
// EN_SELCHANGE. Answers the number of steps applied; a step with a bad size, or with both
// formats or none, is skipped.
constexpr UINT EM_SETRANGEFORMATS = WM_USER + 900;

// ---- a run of writes in one message (this control's own) ----
// One step of the run, by `kind`:
//   RWS_SELECT       the selection `chrg`, read as EM_EXSETSEL reads it;
//   RWS_REPLACESEL   the selection replaced by `length` characters at `text`, as EM_REPLACESEL;
//   RWS_SELFORMAT    `cf` set as EM_SETCHARFORMAT with SCF_SELECTION sets it, or `pf` as
//                    EM_SETPARAFORMAT sets it (exactly one of them);
//   RWS_RANGEFORMAT  `cf` or `pf` for the range `chrg`, as one step of EM_SETRANGEFORMATS.
struct RICHWRITESTEP {
  UINT kind;
  CHARRANGE chrg;
  const char16_t* text;
  LONG length;
  const CHARFORMAT2W* cf;
  const PARAFORMAT2* pf;
};
constexpr UINT RWS_SELECT = 1;
constexpr UINT RWS_REPLACESEL = 2;
constexpr UINT RWS_SELFORMAT = 3;
constexpr UINT RWS_RANGEFORMAT = 4;
// wParam: the number of steps; lParam: the steps (const RICHWRITESTEP*). The text, its formats
// and the selection end up as sending each step's message in turn would leave them, but the
// control scrolls the caret into view, repaints and notifies (EN_SELCHANGE, EN_CHANGE) once,
// after the last step: a text written in many pieces costs no more than its pieces. While its
// painting is off (WM_SETREDRAW) it neither scrolls nor places the caret: the caret is placed
// when painting resumes, and the view stays where it was until someone moves it. Answers
// the number of steps applied; a step of an unknown kind or with a bad format is skipped.
constexpr UINT EM_WRITESTEPS = WM_USER + 902;

// ---- a copy of the content to stream out later (this control's own) ----
// lParam: a std::unique_ptr<CRichText>* that receives a copy of the whole text with its
// character and paragraph formats (no layout). The copy belongs to the caller and may be read
// on any thread: richedit::WriteRtfOfCopy (RichEditRtf.h) gives from it exactly the bytes that
// EM_STREAMOUT with SF_RTF gave when the copy was taken. Copying costs a copy of the text and
// its runs; turning it into RTF, which costs far more, can then happen off the UI thread.
// When the pointer already holds an earlier copy of this control's content, that copy is
// brought up to date instead: only the paragraphs that differ are copied again. Answers TRUE.
constexpr UINT EM_COPYCONTENT = WM_USER + 901;

// ---- formats set with the caret at a place (this control's own) ----
// The caret put at `caret`, the steps set as EM_SETRANGEFORMATS sets them, and the selection
// the control had (its ends as EM_EXGETSEL gives them) put back: the text, its formats, the
// selection, the typing format and the scroll position end as those three messages leave
// them, but the view is scrolled, repainted and notified (EN_VSCROLL) at most once, and
// EN_SELCHANGE is sent once only when the selection put back differs from the one before (an
// anchor after the caret comes back before it). With `text`, all that is done only where the
// characters from `caret` are that text (breaks as '\r'); elsewhere nothing is, and the answer
// is -1. lParam: const RICHFORMATSATCARET*. Answers the number of steps applied.
struct RICHFORMATSATCARET {
  LONG caret;
  size_t count;
  const RICHFORMATSTEP* steps;
  const char16_t* text = nullptr;
  LONG textLength = 0;
};
constexpr UINT EM_SETRANGEFORMATSATCARET = WM_USER + 903;

// ---- room for a text about to be written (this control's own) ----
// wParam: the number of paragraphs the text is about to reach. Nothing shown changes; writing
// up to that many paragraphs then costs no growth of the control's paragraph store on the way.
// Answers TRUE.
constexpr UINT EM_RESERVEPARAGRAPHS = WM_USER + 904;

// Gives (EM_STREAMOUT) or fills (EM_STREAMIN) `cb` bytes at `buffer`, reporting the count in
// `*pcb`; a non-zero answer stops the transfer and becomes dwError.
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb);

struct EDITSTREAM {
  DWORD_PTR dwCookie;
  DWORD dwError;
  EDITSTREAMCALLBACK pfnCallback;
};

// ---- printing ----
struct FORMATRANGE {
  HDC hdc;
  HDC hdcTarget;
  RECT rc;      // twips, the area to fill on hdc
  RECT rcPage;  // twips, the whole page
  CHARRANGE chrg;
};

// ---- options (EM_SETOPTIONS) ----
constexpr WPARAM ECOOP_SET = 1;
constexpr WPARAM ECOOP_OR = 2;
constexpr WPARAM ECOOP_AND = 3;
constexpr WPARAM ECOOP_XOR = 4;
constexpr DWORD ECO_AUTOWORDSELECTION = 0x00000001;
constexpr DWORD ECO_NOHIDESEL = 0x00000100;
constexpr DWORD ECO_READONLY = 0x00000800;
constexpr DWORD ECO_SAVESEL = 0x00008000;

// ---- the container's callback (EM_SETOLECALLBACK) ----
struct IStorage;
struct IOleInPlaceFrame;
struct IOleInPlaceUIWindow;
struct OLEINPLACEFRAMEINFO;
struct IOleObject;
struct IDataObject;
using CLIPFORMAT = WORD;
using HGLOBAL = void*;

constexpr DWORD RECO_PASTE = 0;
constexpr DWORD RECO_DROP = 1;
constexpr DWORD RECO_COPY = 2;
constexpr DWORD RECO_CUT = 3;
constexpr DWORD RECO_DRAG = 4;

struct IRichEditOleCallback : IUnknown {
  virtual HRESULT GetNewStorage(IStorage** storage) = 0;
  virtual HRESULT GetInPlaceContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                    OLEINPLACEFRAMEINFO* info) = 0;
  virtual HRESULT ShowContainerUI(BOOL show) = 0;
  virtual HRESULT QueryInsertObject(CLSID* clsid, IStorage* storage, LONG cp) = 0;
  virtual HRESULT DeleteObject(IOleObject* object) = 0;
  virtual HRESULT QueryAcceptData(IDataObject* data, CLIPFORMAT* format, DWORD reco, BOOL really,
                                  HGLOBAL metaPict) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enterMode) = 0;
  virtual HRESULT GetClipboardData(CHARRANGE* range, DWORD reco, IDataObject** data) = 0;
  virtual HRESULT GetDragDropEffect(BOOL drag, DWORD keyState, DWORD* effect) = 0;
  virtual HRESULT GetContextMenu(WORD selType, IOleObject* object, CHARRANGE* range, HMENU* menu) = 0;

 protected:
  ~IRichEditOleCallback() = default;
};
extern const IID IID_IRichEditOleCallback;

// Lets the observer hear every change of the window's characters (typing, pasting, undo,
// text streamed in or set), for a journal that must keep what the user typed through a
// crash; null takes it away. Nothing for a window that is not a rich-text control. UI thread.
class IRichTextObserver;
void RichEditSetTextObserver(HWND edit, IRichTextObserver* observer);

// Where WM_COPY puts the data object the callback built: the clipboard service registers
// itself here at start-up (tests register a fake). Called on the UI thread.
using RichEditClipboardSink = HRESULT (*)(IDataObject* data);
inline constinit ServiceSlot<RichEditClipboardSink> g_richEditClipboard{"rich-edit clipboard"};
