/*
 * Pins down the data object that carries copies and drags: which formats it offers and in what
 * order, the exact bytes behind each, and who frees which memory block. The helpers at the top
 * turn a block, a format list or the clipboard into plain strings and vectors, so a test can
 * compare content, size and order in one step. Tests in the first fixture talk to the object
 * directly through its COM interfaces and need only the start-up call. Those in the second run
 * inside an application with a main window, and empty the process-wide clipboard before and after
 * each test, since its content would otherwise leak from one to the next.
 */
#include "foundation/DataObj.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "app/TBDataObj.h"
#include "foundation/TransferTokens.h"
#include "AppTestUtil.h"
#include "design/DesignView.h"
#include "document/StartUp.h"
#include "platform/richedit/RichEdit.h"
#include "source/RichSView.h"
#include "platform/com/ComPtr.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Keys.h"
#include "platform/win/Locale.h"
#include "platform/win/Thread.h"

namespace {

// Registering a name that already exists returns the existing id, so this yields the same number
// the object got for that name.
UINT DataObjCf(LPCWSTR name) { return RegisterClipboardFormatW(name); }

// The bytes GetData hands out for a format, or "<missing>".
std::string Served(IDataObject* data, UINT format) {
  // The result has the full GlobalSize of the block, terminators included, so comparisons also
  // catch a block that is too long or too short. A null pUnkForRelease means ReleaseStgMedium
  // frees the block itself, which is why the bytes are copied out first.
  FORMATETC request{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (data->GetData(&request, &medium) != S_OK) return "<missing>";
  EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
  EXPECT_EQ(medium.pUnkForRelease, nullptr);
  const auto* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal));
  std::string out(bytes ? bytes : "", bytes ? GlobalSize(medium.hGlobal) : 0);
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return out;
}

// Counts the terminating NUL, which the stored text blocks carry too: "Org" gives (3 + 1) * 2 = 8
// bytes.
std::string Utf16Bytes(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(char16_t));
}

// Fetches one entry at a time until Next stops returning S_OK, keeping the order, so callers can
// check the sequence as well as the set.
std::vector<UINT> Enumerated(IDataObject* data, DWORD direction) {
  std::vector<UINT> out;
  CComPtr<IEnumFORMATETC> formats;
  EXPECT_EQ(data->EnumFormatEtc(direction, &formats), S_OK);
  FORMATETC format{};
  ULONG fetched = 0;
  while (formats->Next(1, &format, &fetched) == S_OK) {
    EXPECT_EQ(format.tymed, TYMED_HGLOBAL);
    out.push_back(format.cfFormat);
  }
  return out;
}

// EnumClipboardFormats starts at 0 and returns 0 after the last format, listing them in the order
// they were placed. A clipboard that cannot be opened gives an empty list, just as an empty one
// does.
std::vector<UINT> ClipboardFormats() {
  std::vector<UINT> out;
  if (!OpenClipboard(nullptr)) return out;
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) out.push_back(f);
  CloseClipboard();
  return out;
}

// Keeps "could not open" apart from "format not there". The handle stays the clipboard's property,
// so it is unlocked but not freed, and its bytes are copied before the clipboard closes.
std::string ClipboardBytes(UINT format) {
  if (!OpenClipboard(nullptr)) return "<closed>";
  std::string out = "<missing>";
  if (HANDLE block = GetClipboardData(format)) {
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    out.assign(bytes ? bytes : "", bytes ? GlobalSize(block) : 0);
    GlobalUnlock(block);
  }
  CloseClipboard();
  return out;
}

void ClearClipboard() {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

// The charset service converts CF_TEXT.
class DataObj : public ::testing::Test {
 protected:
  void SetUp() override { StartUp(); }
};

}  // namespace

TEST_F(DataObj, AnswersItsTwoInterfacesAndLivesByItsReferences) {
  CComPtr<CDataObj> data = new CDataObj;
  EXPECT_EQ(data->RefCount(), 1u);
  CComPtr<IDropSource> source;
  ASSERT_EQ(data->QueryInterface(IID_IDropSource, reinterpret_cast<void**>(&source)), S_OK);
  CComPtr<IDataObject> asData;
  ASSERT_EQ(source->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&asData)), S_OK);
  // Asking by way of the drop source must lead back to the very same IDataObject pointer that the
  // class itself converts to.
  EXPECT_EQ(static_cast<IDataObject*>(data), asData.p);
  void* other = nullptr;
  EXPECT_EQ(data->QueryInterface(IID_IDropTarget, &other), E_NOINTERFACE);
  // The three holders are data, source and asData; the refused QueryInterface must not leave a
  // reference behind.
  EXPECT_EQ(data->RefCount(), 3u);
  FORMATETC fe{};
  STGMEDIUM medium{};
  EXPECT_EQ(data->GetDataHere(&fe, &medium), E_NOTIMPL);
  EXPECT_EQ(data->DAdvise(&fe, 0, nullptr, nullptr), E_NOTIMPL);
}

TEST_F(DataObj, ADesignSelectionOffersItsFormatsInOrderAndTheHtmlWithExactOffsets) {
  CComPtr<CDataObj> data = new CDataObj;
  data->SetFromDesignSelection(u"日本語 text", u"<b>日本語</b> text", u"<p>", u"</p>");
  // The order is part of the check: receivers commonly take the first format they understand, so
  // richer text has to come before its converted forms.
  EXPECT_EQ(Enumerated(data, DATADIR_GET),
            (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT, CF_LOCALE, CF_OEMTEXT, DataObjCf(u"HTML Format")}));
  EXPECT_EQ(Served(data, CF_UNICODETEXT), Utf16Bytes(u"日本語 text"));
  // CF_TEXT and CF_OEMTEXT in the Japanese ANSI code page, with CF_LOCALE saying so.
  EXPECT_EQ(Served(data, CF_TEXT), std::string("\x93\xfa\x96\x7b\x8c\xea text", 11) + '\0');
  // Three kanji at two bytes each plus the five bytes of " text" make 11, and the NUL makes 12.
  // The OEM block has to match all of them.
  EXPECT_EQ(Served(data, CF_OEMTEXT), Served(data, CF_TEXT));
  const LCID locale = GetSystemDefaultLCID();
  EXPECT_EQ(Served(data, CF_LOCALE), std::string(reinterpret_cast<const char*>(&locale), 4));

  // The header's offsets count UTF-8 bytes: each names exactly the part it should.
  std::string html = Served(data, DataObjCf(u"HTML Format"));
  // Without this stop a shorter block would make size() - 3 wrap around in the lines below.
  ASSERT_GE(html.size(), 3u);
  // Three zero bytes close the block and are not counted by the header; they are cut off so that
  // html.size() can be compared with EndHTML.
  EXPECT_EQ(html.substr(html.size() - 3), std::string(3, '\0'));
  html.resize(html.size() - 3);
  // Finds the first "name:" and reads the number in the nine characters after it. A missing name
  // gives npos, which then fails the comparisons.
  auto offset = [&](const std::string& name) {
    const size_t at = html.find(name + ":");
    return at == std::string::npos ? std::string::npos : std::stoul(html.substr(at + name.size() + 1, 9));
  };
  const size_t startFragment = offset("StartFragment"), endFragment = offset("EndFragment");
  EXPECT_EQ(html.compare(0, 12, "Version:0.9\r"), 0);
  // Shows that bytes are counted: the fragment is 3 + 9 + 4 + 5 = 21 bytes in UTF-8, while
  // counting characters would give 15 and cut it short.
  EXPECT_EQ(html.substr(startFragment, endFragment - startFragment), "<b>日本語</b> text");
  EXPECT_EQ(html.substr(offset("StartHTML"), 6), "<HTML>");
  EXPECT_EQ(offset("EndHTML"), html.size());
  // The marker is 20 characters long, so the fragment must begin directly behind it. The
  // surrounding tags passed to the setter belong outside both markers, as the next two checks
  // require.
  EXPECT_EQ(html.substr(startFragment - 20, 20), "<!--StartFragment-->");
  EXPECT_NE(html.find("<p>\r\n<!--StartFragment-->"), std::string::npos);
  EXPECT_NE(html.find("<!--EndFragment-->\r\n</p></BODY></HTML>"), std::string::npos);
}

TEST_F(DataObj, SettersWriteTheirFormatsByteForByte) {
  // All setters fill one object before anything is read, so a setter that disturbed another's
  // format would show up as well.
  CComPtr<CDataObj> data = new CDataObj;
  data->SetProcessId();
  data->SetAnchorReference();
  data->SetAnchorReferee();
  data->SetUnicodeText(u"");
  data->StoreUtf8(static_cast<CLIPFORMAT>(DataObjCf(u"Quorvane_Cell_Location")), CString());
  CByteArray raw;
  // A zero byte and 0xFF, which never occurs in UTF-8, reveal any handling of these bytes as text:
  // a string copy would stop at the first, a conversion would alter the second.
  for (BYTE b : {0x00, 0xFF, 0x41}) raw.Add(b);
  data->SetHtmlFormatBytes(raw);
  const DWORD pid = GetCurrentProcessId();
  struct Case {
    const char16_t* name;
    UINT format;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {u"pid", DataObjCf(u"QuorvanePidData"), std::string(reinterpret_cast<const char*>(&pid), 4)},
      {u"reference", DataObjCf(u"Anchor_Reference"), Utf16Bytes(u"Org")},
      {u"referee", DataObjCf(u"Anchor_Referee"), Utf16Bytes(u"Dst")},
      {u"empty text keeps its NUL", CF_UNICODETEXT, std::string(2, '\0')},
      {u"empty UTF-8 keeps its three zeros", DataObjCf(u"Quorvane_Cell_Location"), std::string(3, '\0')},
      {u"html bytes unchanged", DataObjCf(u"HTML Format"), std::string("\x00\xff\x41", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(Served(data, c.format), c.bytes) << CString(c.name).ToUtf8();
}

TEST_F(DataObj, AFormatStoredTwiceIsOfferedOnceAndServesItsFirstBlock) {
  CComPtr<CDataObj> data = new CDataObj;
  data->SetUnicodeText(u"first");
  // Setting a format again does not update it. Code that needs other text under the same format
  // has to start with a fresh object.
  data->SetUnicodeText(u"second");
  EXPECT_EQ(Enumerated(data, DATADIR_GET), (std::vector<UINT>{CF_UNICODETEXT}));
  EXPECT_EQ(Served(data, CF_UNICODETEXT), Utf16Bytes(u"first"));
}

TEST_F(DataObj, GetDataHandsOutIndependentCopies) {
  CComPtr<CDataObj> data = new CDataObj;
  data->SetUnicodeText(u"copy me");
  FORMATETC request{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM a{}, b{};
  ASSERT_EQ(data->GetData(&request, &a), S_OK);
  ASSERT_EQ(data->GetData(&request, &b), S_OK);
  // Each receiver releases its own medium, so a shared handle would be freed twice. Releasing the
  // first copy and then reading again shows that the stored block is not touched either.
  EXPECT_NE(a.hGlobal, b.hGlobal);
  EXPECT_EQ(GlobalSize(a.hGlobal), GlobalSize(b.hGlobal));
  ReleaseStgMedium(&a);
  EXPECT_EQ(Served(data, CF_UNICODETEXT), Utf16Bytes(u"copy me"));
  ReleaseStgMedium(&b);
}

TEST_F(DataObj, ItsBlocksGoWithItAndSetDataKeepsOnlyItsOwnCopy) {
  // GlobalSize serves as the sign of life below: it reports the size while a block exists and 0
  // once its handle has been freed. The different sizes keep the two blocks apart.
  HGLOBAL stored = GlobalAlloc(GHND, 4);
  HGLOBAL dropped = GlobalAlloc(GHND, 8);
  {
    CComPtr<CDataObj> data = new CDataObj;
    // StoreGlobal hands the block over to the object, so the test must not free it. SetData with
    // FALSE leaves ownership with the caller, hence the single GlobalFree at the end.
    data->StoreGlobal(CF_UNICODETEXT, stored);
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = dropped;
    ASSERT_EQ(data->SetData(&format, &medium, FALSE), S_OK);
    EXPECT_EQ(GlobalSize(stored), 4u);
  }
  // The stored block died with the object; the caller's block given without release is still
  // the caller's.
  EXPECT_EQ(GlobalSize(stored), 0u);
  EXPECT_EQ(GlobalSize(dropped), 8u);
  GlobalFree(dropped);
}

TEST_F(DataObj, RequestsItDoesNotHoldAreRefusedWithTheFormatError) {
  CComPtr<CDataObj> data = new CDataObj;
  data->SetUnicodeText(u"text");
  struct Case {
    const char* name;
    FORMATETC request;
    HRESULT expected;
  };
  // Aspect and index play no part in the match; the 4 and 7 of the first case are accepted. The
  // medium is tested as a bit mask, so one shared bit is enough.
  const std::vector<Case> cases = {
      {"held, any aspect and index", {CF_UNICODETEXT, nullptr, 4, 7, TYMED_HGLOBAL}, S_OK},
      {"held, among other media", {CF_UNICODETEXT, nullptr, 1, -1, TYMED_HGLOBAL | TYMED_ISTREAM}, S_OK},
      {"held on another medium only", {CF_UNICODETEXT, nullptr, 1, -1, TYMED_ISTREAM}, DV_E_FORMATETC},
      {"not held", {CF_TEXT, nullptr, 1, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
  };
  // Taken by value because the calls want a pointer to a non-const FORMATETC.
  for (Case c : cases) {
    // Both calls have to give the same answer, so that a receiver can rely on the query before it
    // asks for data. A refusal must also leave the medium without a handle, or the caller might
    // release something it never received.
    EXPECT_EQ(data->QueryGetData(&c.request), c.expected) << c.name;
    STGMEDIUM medium{};
    const HRESULT got = data->GetData(&c.request, &medium);
    EXPECT_EQ(got, c.expected) << c.name;
    if (got == S_OK) ReleaseStgMedium(&medium);
    else EXPECT_EQ(medium.hGlobal, nullptr) << c.name;
  }
}

TEST_F(DataObj, SetDataTakesDroppedFilesOnGlobalMemoryOnlyAndNeverServesThem) {
  CComPtr<CDataObj> data = new CDataObj;
  // The two directions have separate lists: what can be set is fixed from the start, while what
  // can be fetched is empty until a setter runs.
  EXPECT_EQ(Enumerated(data, DATADIR_SET), (std::vector<UINT>{CF_HDROP}));
  EXPECT_TRUE(Enumerated(data, DATADIR_GET).empty());

  struct Case {
    const char* name;
    UINT format;
    DWORD tymed;
    HRESULT expected;
  };
  const std::vector<Case> cases = {
      {"dropped files", CF_HDROP, TYMED_HGLOBAL, S_OK},
      {"dropped files on a stream", CF_HDROP, TYMED_ISTREAM, DV_E_FORMATETC},
      {"drop effect", DataObjCf(u"Performed DropEffect"), TYMED_HGLOBAL, DV_E_FORMATETC},
      {"process id", DataObjCf(u"QuorvanePidData"), TYMED_HGLOBAL, DV_E_FORMATETC},
  };
  for (const Case& c : cases) {
    // A fresh block for each case, since an accepted one is gone afterwards. TRUE in SetData
    // passes ownership on success only, so a refused block is still the test's to free.
    HGLOBAL block = GlobalAlloc(GHND, 8);
    FORMATETC format{static_cast<CLIPFORMAT>(c.format), nullptr, DVASPECT_CONTENT, -1, c.tymed};
    STGMEDIUM medium{};
    medium.tymed = c.tymed;
    medium.hGlobal = block;
    EXPECT_EQ(data->SetData(&format, &medium, TRUE), c.expected) << c.name;
    // Taken: the caller's block is freed (the object keeps its own copy). Refused: untouched.
    EXPECT_EQ(GlobalSize(block) == 0, c.expected == S_OK) << c.name;
    if (c.expected != S_OK) GlobalFree(block);
  }
  // The first case was accepted, yet neither the query nor the list may reveal it: taking a drop
  // does not widen what is offered.
  FORMATETC drop{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(data->QueryGetData(&drop), DV_E_FORMATETC);
  EXPECT_TRUE(Enumerated(data, DATADIR_GET).empty());
}

TEST_F(DataObj, TheEnumeratorCopiesWhatRemainsSkipsOnlyWithinAndOutlivesItsObject) {
  CComPtr<IEnumFORMATETC> formats;
  {
    CComPtr<CDataObj> data = new CDataObj;
    data->SetUnicodeText(u"a");
    data->SetProcessId();
    data->SetAnchorReference();
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  }
  // The data object is gone from its caller's hands; the enumerator still walks it.
  FORMATETC got[5] = {};
  // Starts at a value no call would report, so a Next that fails to write the count is noticed.
  ULONG fetched = 99;
  // Only three entries exist, so skipping four is refused and the position stays at 0. That is why
  // the following Next still delivers all three.
  EXPECT_EQ(formats->Skip(4), S_FALSE);
  // S_OK means here that at least one entry was copied, not that all five were; a caller has to
  // read the count. S_FALSE comes only once nothing is left, which also ends the loop in
  // Enumerated.
  EXPECT_EQ(formats->Next(5, got, &fetched), S_OK);
  EXPECT_EQ(fetched, 3u);
  EXPECT_EQ(got[0].cfFormat, CF_UNICODETEXT);
  EXPECT_EQ(got[2].cfFormat, DataObjCf(u"Anchor_Reference"));
  EXPECT_EQ(formats->Next(5, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);

  ASSERT_EQ(formats->Reset(), S_OK);
  EXPECT_EQ(formats->Skip(1), S_OK);
  EXPECT_EQ(formats->Skip(3), S_FALSE);  // two remain: the index stays
  // The clone takes over the position, 1, and so returns the second entry. It then moves on its
  // own, leaving the original with two entries to go.
  CComPtr<IEnumFORMATETC> clone;
  ASSERT_EQ(formats->Clone(&clone), S_OK);
  EXPECT_EQ(clone->Next(1, got, &fetched), S_OK);
  EXPECT_EQ(got[0].cfFormat, DataObjCf(u"QuorvanePidData"));
  // Entries remain, but with no array to fill the call reports none fetched.
  EXPECT_EQ(formats->Next(1, nullptr, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
}

TEST_F(DataObj, TheDropSourceCancelsOnEscapeDropsOnReleaseAndUsesDefaultCursors) {
  CComPtr<CDataObj> data = new CDataObj;
  struct Case {
    BOOL escape;
    DWORD keys;
    HRESULT expected;
  };
  // Escape outranks the keys, so it cancels even with the button already up. Otherwise only the
  // left button counts: while it is down the drag goes on, and the right button alone ends it with
  // a drop.
  const std::vector<Case> cases = {
      {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
      {TRUE, 0, DRAGDROP_S_CANCEL},
      {FALSE, MK_LBUTTON, S_OK},
      {FALSE, MK_LBUTTON | MK_CONTROL, S_OK},
      {FALSE, 0, DRAGDROP_S_DROP},
      {FALSE, MK_RBUTTON, DRAGDROP_S_DROP},
  };
  for (const Case& c : cases) EXPECT_EQ(data->QueryContinueDrag(c.escape, c.keys), c.expected) << c.keys;
  EXPECT_EQ(data->GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
}

TEST_F(DataObj, AToolBarDataObjectOffersItsButtonFormatFromTheStart) {
  CComPtr<CTBDataObj> data = new CTBDataObj;
  const UINT button = DataObjCf(u"DuvraToolBar_Information");
  EXPECT_EQ(Enumerated(data, DATADIR_GET), (std::vector<UINT>{button}));
  EXPECT_EQ(Enumerated(data, DATADIR_SET), (std::vector<UINT>{CF_HDROP}));
  // Offered, but nothing to serve until the setter runs.
  EXPECT_EQ(Served(data, button), "<missing>");
  // The arguments land in the block in this order as four DWORDs, 16 bytes in all, with the null
  // third one written as 0.
  data->SetToolBarButton(59392, 32798, nullptr, 3);
  const DWORD pid = GetCurrentProcessId();
  const DWORD record[4] = {59392, 32798, 0, 3};
  EXPECT_EQ(Served(data, button), std::string(reinterpret_cast<const char*>(record), 16));
  EXPECT_EQ(Served(data, DataObjCf(u"QuorvanePidData")), std::string(reinterpret_cast<const char*>(&pid), 4));
  // The setter stores the process id too, which adds one entry. The button format, listed from the
  // start, keeps its place and is not listed again.
  EXPECT_EQ(Enumerated(data, DATADIR_GET), (std::vector<UINT>{button, DataObjCf(u"QuorvanePidData")}));
}

TEST_F(DataObj, HandlesAndAddressesTravelAsTokensNotAsThemselves) {
  CComPtr<CDataObj> data = new CDataObj;
  CRecordingWnd window;
  ASSERT_TRUE(window.CreateTop());
  data->SetSourceWindow(window.GetSafeHwnd());
  std::string bytes = Served(data, DataObjCf(u"HWnd_Information"));
  ASSERT_EQ(bytes.size(), 4u);
  DWORD token = 0;
  std::memcpy(&token, bytes.data(), 4);
  // The block holds four bytes, fewer than a window handle has in a 64-bit process, so it must not
  // simply be the handle cut short. The token leads back to the window, asking again for the same
  // window gives the same token, and it resolves to null once the window is destroyed.
  EXPECT_NE(token, static_cast<DWORD>(reinterpret_cast<uintptr_t>(window.GetSafeHwnd())));
  EXPECT_EQ(CTransferTokens::Window(token), window.GetSafeHwnd());
  EXPECT_EQ(CTransferTokens::ForWindow(window.GetSafeHwnd()), token);
  window.DestroyWindow();
  EXPECT_EQ(CTransferTokens::Window(token), nullptr);
}

// The clipboard of the tests' process starts empty for every clipboard test.
class DataObjClipboard : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ClearClipboard();
  }
  void TearDown() override {
    ClearClipboard();
    AppTest::TearDown();
  }
};

TEST_F(DataObjClipboard, CopyPutsCopiesOfEveryOfferedFormatInOrderAndKeepsItsOwnBlocks) {
  CComPtr<CDataObj> data = new CDataObj;
  // The setters run in this order on purpose: the clipboard list below must repeat it, with the
  // five design formats last.
  data->SetSourceWindow(main.GetSafeHwnd());
  data->SetProcessId();
  data->SetFromDesignSelection(u"あ", u"<i>あ</i>", u"", u"");
  data->CopyToClipboard();
  EXPECT_EQ(ClipboardFormats(), (std::vector<UINT>{DataObjCf(u"HWnd_Information"), DataObjCf(u"QuorvanePidData"), CF_UNICODETEXT,
                                                   CF_TEXT, CF_LOCALE, CF_OEMTEXT, DataObjCf(u"HTML Format")}));
  EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT), Utf16Bytes(u"あ"));
  EXPECT_EQ(ClipboardBytes(DataObjCf(u"HTML Format")), Served(data, DataObjCf(u"HTML Format")));
  // The clipboard holds copies: emptying it leaves the object whole, and the object's end
  // leaves the clipboard whole.
  ClearClipboard();
  EXPECT_EQ(Served(data, CF_UNICODETEXT), Utf16Bytes(u"あ"));
  data->CopyToClipboard();
  // Drops the only reference and so ends the object; the text read afterwards can come only from
  // the clipboard's own block.
  data.Release();
  EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT), Utf16Bytes(u"あ"));
}

TEST_F(DataObjClipboard, ACopyWhileAnotherThreadHasTheClipboardOpenLeavesItUntouched) {
  CComPtr<CDataObj> before = new CDataObj;
  before->SetUnicodeText(u"before");
  before->CopyToClipboard();

  // The mutex guards both flags. The first tells the test that the holder has made its attempt,
  // the second tells the holder to let go.
  std::mutex lock;
  std::condition_variable changed;
  bool opened = false, release = false;
  std::thread holder([&] {
    // An open clipboard belongs to the thread that opened it, so opening and closing both happen
    // in here. The flag is set even if opening failed, because the test would otherwise wait
    // forever.
    const BOOL ok = OpenClipboard(nullptr);
    {
      std::lock_guard<std::mutex> guard(lock);
      opened = true;
    }
    changed.notify_all();
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return release; });
    if (ok) CloseClipboard();
  });
  {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return opened; });
  }
  CComPtr<CDataObj> data = new CDataObj;
  data->SetUnicodeText(u"after");
  // The holder lets go only after this call returns, so the copy has to give up rather than wait,
  // and without having emptied the clipboard.
  data->CopyToClipboard();
  {
    std::lock_guard<std::mutex> guard(lock);
    release = true;
  }
  changed.notify_all();
  // The thread uses this function's locals by reference and must end before they do. Joining also
  // makes sure that the clipboard is closed before it is read.
  holder.join();
  EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT), Utf16Bytes(u"before"));
}

TEST_F(DataObjClipboard, ViewInfoNamesTheProgramsViewsAndNothingForForeignHandles) {
  auto* design = new CDesignView;  // deletes itself with its window
  ASSERT_TRUE(design->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 100}, &main, 1));
  // The rich edit window class has to be registered before a window of that class can be created.
  ASSERT_TRUE(AfxInitRichEdit5());
  CRichSView source;
  ASSERT_TRUE(source.CreateEx(0, RICHEDIT_CLASSW, u"RichSourceView", 0x50A00004, CRect(0, 0, 100, 100), &main, 0));
  CRecordingWnd plain;
  ASSERT_TRUE(plain.CreateTop());
  // A static, so the class is registered once per process: registering the same name again would
  // fail if the test were repeated.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"QvBareTestWindow";
    return RegisterClassW(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  HWND bare = CreateWindowExW(0, u"QvBareTestWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(bare, nullptr);
  struct Case {
    const char* name;
    HWND hwnd;
    std::string bytes;
  };
  // An empty name and no format are different results: a window with a program object that is
  // neither view stores just the two-byte NUL, while a bare handle or null stores nothing at all.
  const std::vector<Case> cases = {
      {"design view", design->GetSafeHwnd(), Utf16Bytes(u"Design View")},
      {"source edit control", source.GetSafeHwnd(), Utf16Bytes(u"RichS View")},
      {"another window of the program", plain.GetSafeHwnd(), Utf16Bytes(u"")},
      {"a window without a program object", bare, "<missing>"},
      {"no window", nullptr, "<missing>"},
  };
  for (const Case& c : cases) {
    // Needs a new object for each case, as a format that is already stored keeps its first block.
    CComPtr<CDataObj> data = new CDataObj;
    data->SetViewInfo(c.hwnd);
    EXPECT_EQ(Served(data, DataObjCf(u"View_Info")), c.bytes) << c.name;
  }
  // The bare window has no object to destroy it through, so the system call is used. The design
  // pointer must not be used after its window is destroyed below.
  DestroyWindow(bare);
  plain.DestroyWindow();
  source.DestroyWindow();
  design->DestroyWindow();
}
