/*
 * Tests what CDataObjReader makes of a data object: blocks are stored with CDataObj setters or raw
 * StoreMemory calls, a reader is attached, and its answers are compared with what went in. The
 * round-trip test reads the same object twice, first attached directly as in a drop and then
 * through the clipboard as in a paste. Other tests feed short, malformed or foreign blocks and
 * expect empty results instead of leftovers. The last ones run a real drag between two windows and
 * let the reader write back to its source. The fixture starts the application and empties the
 * clipboard before each test.
 */
#include "foundation/DataObjReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "AppTestUtil.h"
#include "foundation/DataObj.h"
#include "app/TBDataObj.h"
#include "app/TBDataObjReader.h"
#include "foundation/TransferTokens.h"
#include "design/DesignView.h"
#include "document/StartUp.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/engine/dom/Document.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Input.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Locale.h"
#include "platform/win/ShellDrop.h"
#include "platform/win/Thread.h"
#include "text/HtmlStr.h"
#include "text/PointArray.h"

namespace {

// Registering a name that already exists returns the same number, so a test can look up a format
// by name and get the one the reader uses. Registered numbers lie in 0xC000 to 0xFFFF, so the
// narrowing to 16 bits loses nothing.
CLIPFORMAT DataObjReaderCf(LPCWSTR name) { return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name)); }

// A stand-in for a table behaviour: any object the page owns.
class CPageObject final : public IUnknown, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown) return E_NOINTERFACE;
    *ppv = static_cast<IUnknown*>(this);
    // The pointer handed out carries a reference of its own, which the receiver has to release.
    AddRef();
    return S_OK;
  }
};

// Data written by another instance of the editor: the same formats, another process id.
void MarkAsForeign(CDataObj& data) {
  // The value only has to differ from this process's id; no such process needs to exist.
  const DWORD other = GetCurrentProcessId() + 1;
  data.StoreMemory(data.m_cfPidData, &other, sizeof other);
}

// The clipboard is shared by the whole session, so formats left by an earlier test or program
// could satisfy a check by accident. EmptyClipboard works only while the clipboard is open, hence
// the open and close around it.
class DataObjReaderTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    StartUp();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }
};

}  // namespace

// Every format that a setter writes comes back through its read, attached to the data object
// itself (a drop) and through the clipboard (a paste).
TEST_F(DataObjReaderTest, EveryFormatRoundTripsThroughWriterAndReader) {
  CRecordingWnd list;
  ASSERT_TRUE(list.CreateTop());
  // SetViewInfo receives only a window handle, yet is expected to write "Design View", so that
  // case needs a real design view window and not just any window.
  auto* design = new CDesignView;  // deletes itself with its window
  ASSERT_TRUE(design->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 100}, &main, 1));
  CComPtr<CPageObject> table = new CPageObject;
  CComPtr<engine::Document> page = engine::Document::Create();
  page->loadFromString(u"<html><body><div><p id=\"p\">段落 <b>bold</b></p></div></body></html>");
  CElementPtr paragraph;
  CComBSTR id(u"p");
  static_cast<IHTMLDocument2*>(page.p)->getElementById(id, &paragraph.m_element);
  ASSERT_FALSE(paragraph.IsEmpty());

  // For each case write runs once on a fresh data object and read runs twice, so read must not
  // change the object. Several lambdas capture the locals above by reference, which holds because
  // the table is used up before this test returns.
  struct Case {
    const char* name;
    std::function<void(CDataObj&)> write;
    std::function<void(CDataObjReader&, bool clipboard)> read;
  };
  const std::vector<Case> cases = {
      {"process id", [](CDataObj& d) { d.SetProcessId(); },
       [](CDataObjReader& r, bool) {
         EXPECT_TRUE(r.HasPidData());
         EXPECT_EQ(r.GetSourceProcessId(), GetCurrentProcessId());
         EXPECT_TRUE(r.IsFromThisProcess());
       }},
      {"source window", [&](CDataObj& d) { d.SetSourceWindow(list.GetSafeHwnd()); d.SetProcessId(); },
       [&](CDataObjReader& r, bool) { EXPECT_EQ(r.GetSourceWindow(), list.GetSafeHwnd()); }},
      {"view info", [&](CDataObj& d) { d.SetViewInfo(design->GetSafeHwnd()); },
       [](CDataObjReader& r, bool) {
         // The block holds the view's name as text, and IsFromDesignView must agree with it.
         EXPECT_EQ(r.GetUnicodeText(r.m_cfViewInfo), CString(u"Design View"));
         EXPECT_TRUE(r.IsFromDesignView());
       }},
      {"unicode text", [](CDataObj& d) { d.SetUnicodeText(u"日本語\r\ntext"); },
       [](CDataObjReader& r, bool) {
         EXPECT_TRUE(r.HasUnicodeText());
         EXPECT_EQ(r.GetUnicodeText(CF_UNICODETEXT), CString(u"日本語\r\ntext"));
       }},
      {"ansi text and locale", [](CDataObj& d) { d.SetAnsiTextAndLocale(u"かな"); },
       [](CDataObjReader& r, bool) {
         EXPECT_TRUE(r.HasText());
         // These four bytes are the two kana in code page 932: 82 A9 and 82 C8. The check
         // therefore needs that code page for ANSI text, and CF_LOCALE beside it tells a receiver
         // which locale the bytes belong to.
         EXPECT_EQ(r.GetAnsiText(CF_TEXT), "\x82\xa9\x82\xc8");
         LCID locale = 0;
         EXPECT_TRUE(r.GetBytes(CF_LOCALE, locale));
         EXPECT_EQ(locale, GetSystemDefaultLCID());
       }},
      {"oem text", [](CDataObj& d) { d.SetOemText(u"abc"); },
       [](CDataObjReader& r, bool) { EXPECT_EQ(r.GetAnsiText(CF_OEMTEXT), "abc"); }},
      {"html bytes", [](CDataObj& d) {
         CByteArray bytes;
         // The string is raw bytes without an HTML header, ending in a control character. Its
         // length of 4 excludes the terminator, so the reader must return the block as stored,
         // neither parsed nor extended.
         for (char c : std::string("raw\x01")) bytes.Add(static_cast<BYTE>(c));
         d.SetHtmlFormatBytes(bytes);
       },
       [](CDataObjReader& r, bool) {
         CByteArray bytes;
         EXPECT_EQ(r.GetHtmlFormatBytes(bytes), 4);
         EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.GetData()), 4), "raw\x01");
       }},
      {"anchor marks", [](CDataObj& d) { d.SetAnchorReference(); d.SetAnchorReferee(); },
       [](CDataObjReader& r, bool) {
         EXPECT_TRUE(r.HasAnchorReference());
         EXPECT_TRUE(r.HasAnchorReferee());
         // The two marks carry different short texts, so a mix-up between reference and referee
         // would show here even though both formats are present.
         EXPECT_EQ(r.GetUnicodeText(r.m_cfAnchorReference), CString(u"Org"));
         EXPECT_EQ(r.GetUnicodeText(r.m_cfAnchorReferee), CString(u"Dst"));
       }},
      {"css list rows", [&](CDataObj& d) { d.SetCssListRows(list.GetSafeHwnd(), u"<rows>FromUpperView</rows>", u"p { }"); },
       [&](CDataObjReader& r, bool) {
         EXPECT_TRUE(r.HasCssListData());
         EXPECT_EQ(r.GetUnicodeText(r.m_cfCssListData), CString(u"<rows>FromUpperView</rows>"));
         // One setter fills several formats: the rows go to their own format and to CF_TEXT, while
         // the style text goes to CF_UNICODETEXT. The two plain text formats thus hold different
         // contents.
         EXPECT_EQ(r.GetAnsiText(CF_TEXT), "<rows>FromUpperView</rows>");
         EXPECT_EQ(r.GetUnicodeText(CF_UNICODETEXT), CString(u"p { }"));
         // This case makes no separate SetProcessId call, so SetCssListRows alone must leave
         // enough behind for the source window to be found.
         EXPECT_EQ(r.GetSourceWindow(), list.GetSafeHwnd());
       }},
      {"table information", [&](CDataObj& d) { d.SetProcessId(); d.SetTableInformation(table); },
       [&](CDataObjReader& r, bool) {
         EXPECT_TRUE(r.HasTableInformation());
         CComPtr<IUnknown> got;
         EXPECT_TRUE(r.GetTableInformation(&got));
         // Identity is what counts: the reader must return the very object that was registered,
         // not a copy or a wrapper.
         EXPECT_EQ(got.p, static_cast<IUnknown*>(table.p));
       }},
      {"table cells", [&](CDataObj& d) {
         d.SetProcessId();
         CString clip;
         // The row and table tags are passed as surrounding context, so they are in the clipboard
         // text but must not appear in the fragment read back below.
         CHtmlStr::MakeClipboardHtml(u"<td>一</td><td><a href=\"x.htm\">二</a></td>", u"<table><tr>", u"</tr></table>", clip);
         d.SetTableCells(table, clip, clip, u"<2,3>{4}[1,1,2,2](1,1,1,1)(2,1,2,1)", u"一\t二");
       },
       [&](CDataObjReader& r, bool) {
         EXPECT_TRUE(r.HasTableInformation2());
         CStringArray cells;
         CPoint position;
         CPointArray first, second;
         CRect rect;
         int count = 0;
         r.GetTableCells(cells, position, first, second, rect, count);
         // A failed ASSERT returns from this lambda only. That guards the indexing below and still
         // lets the other cases run.
         ASSERT_EQ(cells.GetSize(), 2);
         EXPECT_EQ(cells[0], CString(u"<td>一</td>"));
         // The location text is taken apart by its brackets: <2,3> is the position, {4} the count,
         // [1,1,2,2] the rectangle, and each group in parentheses one pair of points. The second
         // group (2,1,2,1) gives first[1] = (2,1) and second[1] = (2,1).
         EXPECT_EQ(position, CPoint(2, 3));
         EXPECT_EQ(count, 4);
         EXPECT_EQ(rect, CRect(1, 1, 2, 2));
         ASSERT_EQ(first.GetSize(), 2);
         EXPECT_EQ(first[1], CPoint(2, 1));
         EXPECT_EQ(second[1], CPoint(2, 1));
         EXPECT_EQ(r.GetUnicodeText(CF_UNICODETEXT), CString(u"一\t二"));
         CString fragment;
         EXPECT_TRUE(r.GetHtmlFormatFragment(fragment));
         EXPECT_EQ(fragment, CString(u"<td>一</td><td><a href=\"x.htm\">二</a></td>"));
       }},
      {"design selection", [](CDataObj& d) { d.SetFromDesignSelection(u"ä 語", u"<b>ä</b> 語", u"<div>", u"</div>"); },
       [](CDataObjReader& r, bool) {
         EXPECT_TRUE(r.HasHtmlFormat());
         CString fragment;
         EXPECT_TRUE(r.GetHtmlFormatFragment(fragment));
         EXPECT_EQ(fragment, CString(u"<b>ä</b> 語"));
         CString whole;
         EXPECT_TRUE(r.GetHtmlFormatText(whole));
         // GetHtmlFormatText returns the whole block, header included, unlike
         // GetHtmlFormatFragment. The 12 characters compared are "Version:0.9" and the carriage
         // return after it.
         EXPECT_EQ(whole.Left(12), CString(u"Version:0.9\r"));
         // A text selection must not carry the block mark; the element case below expects the
         // opposite.
         EXPECT_FALSE(r.HasBlockSelect());
       }},
      {"element", [&](CDataObj& d) { d.SetFromElement(paragraph); },
       [](CDataObjReader& r, bool) {
         EXPECT_TRUE(r.HasBlockSelect());
         EXPECT_EQ(r.GetUnicodeText(r.m_cfBlockSelect), CString(u"Quorvane_Block_Select"));
         EXPECT_EQ(r.GetUnicodeText(CF_UNICODETEXT), CString(u"段落 bold"));
         CString fragment, whole;
         EXPECT_TRUE(r.GetHtmlFormatFragment(fragment));
         // Position 0 means that the fragment begins with the element's own tag, so the enclosing
         // div is left outside it.
         EXPECT_EQ(fragment.Find(u"<p id="), 0) << fragment.ToUtf8();
         EXPECT_NE(fragment.Find(u"段落 <b>bold</b></p>"), -1) << fragment.ToUtf8();
         EXPECT_TRUE(r.GetHtmlFormatText(whole));
         // The parent div is still written as context, directly before the start marker, so a
         // receiver can tell where the paragraph stood.
         EXPECT_NE(whole.Find(u"<DIV>\r\n<!--StartFragment-->"), -1) << whole.ToUtf8();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case keeps one case's formats from satisfying the checks of another.
    CComPtr<CDataObj> data = new CDataObj;
    c.write(*data);
    {
      SCOPED_TRACE("attached");
      CDataObjReader reader;
      reader.Attach(data, FALSE);
      c.read(reader, false);
    }
    {
      SCOPED_TRACE("through the clipboard");
      // The object just read directly is now put on the clipboard, so a failure under this trace
      // alone points to the clipboard path and not to the setter.
      data->CopyToClipboard();
      CDataObjReader reader;
      ASSERT_TRUE(reader.AttachClipboard());
      c.read(reader, true);
    }
  }
  // The token registry holds a reference to the table until it is revoked; without this call the
  // object would outlive the test.
  CTransferTokens::RevokeObject(table);
  list.DestroyWindow();
  design->DestroyWindow();
}

// A toolbar button record reads back whole within the process. From a foreign process the record
// still reads, but it does not count as a button drop and its icon comes back null.
TEST_F(DataObjReaderTest, AToolBarButtonRoundTripsWithItsIconOnlyInThisProcess) {
  // The handle is only stored and compared, never drawn, so no real icon is needed.
  HICON icon = reinterpret_cast<HICON>(static_cast<uintptr_t>(0x12345));
  CComPtr<CTBDataObj> data = new CTBDataObj;
  data->SetToolBarButton(59392, 32798, icon, 7);
  CTBDataObjReader reader;
  reader.Attach(data, FALSE);
  EXPECT_TRUE(reader.IsToolBarButtonDrop());
  TBButtonRecord record;
  ASSERT_TRUE(reader.GetToolBarButton(record));
  EXPECT_EQ(record.barId, 59392u);
  EXPECT_EQ(record.commandId, 32798u);
  EXPECT_EQ(record.icon, icon);
  EXPECT_EQ(record.stringIndex, 7);

  CComPtr<CTBDataObj> foreign = new CTBDataObj;
  MarkAsForeign(*foreign);
  foreign->SetToolBarButton(59392, 32798, icon, 7);
  CTBDataObjReader other;
  other.Attach(foreign, FALSE);
  EXPECT_FALSE(other.IsToolBarButtonDrop());
  // The record is reused and still holds the icon from the first read, so the null below proves
  // that the reader overwrites the field.
  ASSERT_TRUE(other.GetToolBarButton(record));
  EXPECT_EQ(record.icon, nullptr);
}

// Window and object tokens from another instance, or whose thing is gone, read as absent
// even when every format is there.
TEST_F(DataObjReaderTest, ForeignOrStaleTokensReadAsAbsent) {
  CComPtr<CPageObject> table = new CPageObject;
  CRecordingWnd window;
  ASSERT_TRUE(window.CreateTop());

  CComPtr<CDataObj> foreign = new CDataObj;
  MarkAsForeign(*foreign);
  // The window and the table both exist in this process, so only the process id can make the
  // reader turn these tokens down.
  foreign->SetSourceWindow(window.GetSafeHwnd());
  foreign->SetTableInformation(table);
  foreign->SetViewInfo(window.GetSafeHwnd());
  CDataObjReader fromOther;
  fromOther.Attach(foreign, FALSE);
  EXPECT_TRUE(fromOther.HasPidData());
  // The Has call reports only that the format is present. Whether the token leads to an object is
  // decided in GetTableInformation, which fails below.
  EXPECT_TRUE(fromOther.HasTableInformation());
  EXPECT_FALSE(fromOther.IsFromThisProcess());
  EXPECT_EQ(fromOther.GetSourceWindow(), nullptr);
  // Starting from a pointer that is not null shows that a failed call clears the output rather
  // than leaving it untouched.
  IUnknown* got = reinterpret_cast<IUnknown*>(1);
  EXPECT_FALSE(fromOther.GetTableInformation(&got));
  EXPECT_EQ(got, nullptr);

  CComPtr<CDataObj> own = new CDataObj;
  own->SetProcessId();
  own->SetSourceWindow(window.GetSafeHwnd());
  own->SetTableInformation(table);
  CDataObjReader stale;
  // The reader is attached while both tokens are still good. The later calls must therefore look
  // the tokens up when asked and not rely on what held at attach time.
  stale.Attach(own, FALSE);
  // The registry keeps the object alive until its owner revokes it.
  EXPECT_EQ(table->RefCount(), 2u);
  // The count drops from 2, the local pointer and the registry, to 1. The table was registered
  // through two data objects, yet the registry held a single reference.
  CTransferTokens::RevokeObject(table);
  EXPECT_EQ(table->RefCount(), 1u);
  window.DestroyWindow();
  EXPECT_EQ(stale.GetSourceWindow(), nullptr);
  EXPECT_FALSE(stale.GetTableInformation(&got));
  EXPECT_EQ(got, nullptr);

  // A token that was never issued (a guessed number) names nothing either.
  CComPtr<CDataObj> guessed = new CDataObj;
  // The right process id is set on purpose, so the token itself is the only reason left for
  // refusal.
  guessed->SetProcessId();
  const DWORD record[2] = {0x1234567, 0x89abcdef};
  guessed->StoreMemory(guessed->m_cfTableInformation, record, sizeof record);
  CDataObjReader guess;
  guess.Attach(guessed, FALSE);
  EXPECT_FALSE(guess.GetTableInformation(&got));
}

// Checks blocks that are too short, unterminated, longer than the caller's record or absent.
// Failures must give empty values, and copying must stay within both the block and the record.
TEST_F(DataObjReaderTest, MissingShortAndOddBlocksGiveEmptyResultsWithinTheirRecords) {
  CComPtr<CDataObj> data = new CDataObj;
  // The format is present, so HasPidData is true, but 2 bytes cannot fill a 4-byte id and the id
  // reads as 0.
  data->StoreMemory(DataObjReaderCf(u"QuorvanePidData"), "\x01\x02", 2);  // too short for a process id
  // The 12 bytes are exactly the six UTF-16 characters, so the reader has to stop at the end of
  // the block instead of searching for a NUL.
  data->StoreMemory(CF_UNICODETEXT, u"no nul", 12);         // text without its NUL
  // Here a NUL lies inside the block, and the text ends there: "abc" is returned and "def" is
  // dropped.
  data->StoreMemory(CF_TEXT, "abc\0def", 7);
  const std::string big(64, 'x');
  data->StoreMemory(DataObjReaderCf(u"View_Info"), big.data(), big.size());
  CDataObjReader reader;
  reader.Attach(data, FALSE);
  EXPECT_TRUE(reader.HasPidData());
  EXPECT_EQ(reader.GetSourceProcessId(), 0u);
  EXPECT_FALSE(reader.IsFromThisProcess());
  EXPECT_EQ(reader.GetUnicodeText(CF_UNICODETEXT), CString(u"no nul"));
  EXPECT_EQ(reader.GetAnsiText(CF_TEXT), "abc");
  EXPECT_EQ(reader.GetUnicodeText(DataObjReaderCf(u"HTML Format")), CString());
  EXPECT_EQ(reader.GetUrl(), CString());
  EXPECT_EQ(reader.GetHDrop(), nullptr);
  EXPECT_EQ(reader.GetDroppedFileLink(nullptr), CString());
  // The old content must be gone after the failed read, so a caller never mistakes it for a
  // fragment.
  CString fragment(u"old");
  EXPECT_FALSE(reader.GetHtmlFormatFragment(fragment));
  EXPECT_TRUE(fragment.IsEmpty());

  // A record smaller than the block is filled and not a byte more.
  struct Guarded {
    char record[8];
    char guard[8];
  } guarded;
  std::memset(&guarded, 0, sizeof guarded);
  EXPECT_TRUE(reader.GetBytes(DataObjReaderCf(u"View_Info"), guarded.record, sizeof guarded.record));
  EXPECT_EQ(std::string(guarded.record, 8), std::string(8, 'x'));
  EXPECT_EQ(std::string(guarded.guard, 8), std::string(8, '\0'));
  EXPECT_FALSE(reader.GetBytes(DataObjReaderCf(u"Anchor_Referee"), guarded.record, sizeof guarded.record));

  BYTE* buffer = nullptr;
  SIZE_T size = 99;
  EXPECT_TRUE(reader.GetBytesAlloc(DataObjReaderCf(u"View_Info"), buffer, size));
  EXPECT_EQ(size, 64u);
  // GetBytesAlloc gives the caller an array to free with delete[]. The pointer is stale after
  // this, and the failing call below must set it to null and the size to 0.
  delete[] buffer;
  EXPECT_FALSE(reader.GetBytesAlloc(DataObjReaderCf(u"Anchor_Referee"), buffer, size));
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(buffer, nullptr);
  CByteArray bytes;
  EXPECT_EQ(reader.GetBytesToArray(DataObjReaderCf(u"Anchor_Referee"), bytes), 0);
}

// Covers the order in which a fragment is searched for: the header's byte offsets first, then the
// comment markers, and last the content of the body element.
TEST_F(DataObjReaderTest, TheFragmentComesFromTheByteOffsetsOrElseFromTheMarkers) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string fragment;
  };
  // Offsets that count bytes, not characters: "é" takes two.
  const std::string prefix = "Version:0.9\r\nStartHTML:000000101\r\nEndHTML:000000183\r\n"
                             "StartFragment:000000135\r\nEndFragment:000000149\r\n";
  // The fragment "café <i>x</i>" has 13 characters but 14 bytes, which gives the end offset 135 +
  // 14 = 149. A reader that counted characters would run one byte into the end marker.
  const std::string body = "<html><body>\r\n<!--StartFragment-->caf\xc3\xa9 <i>x</i><!--EndFragment-->\r\n</body></html>";
  const std::vector<Case> cases = {
      {"offsets over multibyte text", prefix + body + std::string(3, '\0'), u"café <i>x</i>"},
      {"offsets beyond the text fall back to the markers",
       "Version:0.9\r\nStartFragment:000009999\r\nEndFragment:000010000\r\n<html><body><!--StartFragment-->ok<!--EndFragment--></body></html>",
       u"ok"},
      {"no header: the markers", "<html><body><!--StartFragment-->日<!--EndFragment--></body></html>", u"日"},
      {"no header, no markers: the body", "<html><body><p>other program</p></body></html>", u"<p>other program</p>"},
  };
  // The offsets in the header are typed by hand, so these checks tie them to the real strings.
  // Changing the prefix or body without the numbers fails here and not in a puzzling way below.
  ASSERT_EQ(prefix.size(), 101u);
  ASSERT_EQ(body.find("caf"), 135u - 101u);
  ASSERT_EQ(body.find("<!--End"), 149u - 101u);
  ASSERT_EQ(body.size(), 183u - 101u);
  for (const Case& c : cases) {
    CComPtr<CDataObj> data = new CDataObj;
    CByteArray bytes;
    for (char ch : c.bytes) bytes.Add(static_cast<BYTE>(ch));
    data->SetHtmlFormatBytes(bytes);
    CDataObjReader reader;
    reader.Attach(data, FALSE);
    CString fragment;
    EXPECT_TRUE(reader.GetHtmlFormatFragment(fragment)) << c.name;
    EXPECT_EQ(fragment, CString(c.fragment)) << c.name;
  }
}

// The parser keeps what it can read. Missing position, count and rectangle values become -1, while
// missing numbers in a group of points become 0.
TEST_F(DataObjReaderTest, CellLocationTextsParseAsFarAsTheyCan) {
  struct Case {
    const char16_t* text;
    CPoint position;
    int count;
    CRect rect;
    std::vector<CPoint> first, second;
  };
  // In the second text the braces are missing and the position is lost too, though the rectangle
  // is still read. In the fifth, [1,2] fills only the first two edges and leaves -1 in the others,
  // (9,8) gets (0,0) as its second point, and the unclosed last group still counts.
  const std::vector<Case> cases = {
      {u"<2,3>{4}[1,1,2,2](1,1,1,1)(2,1,2,1)", {2, 3}, 4, {1, 1, 2, 2}, {{1, 1}, {2, 1}}, {{1, 1}, {2, 1}}},
      {u"<2,3>[0,0,1,1]", {-1, -1}, -1, {0, 0, 1, 1}, {}, {}},
      {u"<2,3>{4[0,0,1,1", {2, 3}, -1, {-1, -1, -1, -1}, {}, {}},
      {u"", {-1, -1}, -1, {-1, -1, -1, -1}, {}, {}},
      {u"<5, -6 >{ 7}[1,2](9,8)(1,2,3,4", {5, -6}, 7, {1, 2, -1, -1}, {{9, 8}, {1, 2}}, {{0, 0}, {3, 4}}},
      {u"<x>{y}[z]()", {-1, -1}, -1, {-1, -1, -1, -1}, {{0, 0}}, {{0, 0}}},
  };
  for (const Case& c : cases) {
    const std::string name = CString(c.text).ToUtf8();
    // None of these starting values is an expected result, so an output that the parser forgets to
    // set shows up.
    CPoint position(99, 99);
    int count = 99;
    CRect rect(9, 9, 9, 9);
    CPointArray first, second;
    CDataObjReader::ParseCellLocation(c.text, position, count, rect, first, second);
    EXPECT_EQ(position, c.position) << name;
    EXPECT_EQ(count, c.count) << name;
    EXPECT_EQ(rect, c.rect) << name;
    // Stops before the loop if the number of points is wrong, because the loop indexes first and
    // second by the expected count.
    ASSERT_EQ(first.GetSize(), static_cast<INT_PTR>(c.first.size())) << name;
    for (size_t i = 0; i < c.first.size(); ++i) {
      EXPECT_EQ(first[static_cast<INT_PTR>(i)], c.first[i]) << name;
      EXPECT_EQ(second[static_cast<INT_PTR>(i)], c.second[i]) << name;
    }
  }
}

TEST_F(DataObjReaderTest, WritesBackAreRefusedByOurDataObjectsAndCopyFromTakesEveryFormat) {
  CComPtr<CDataObj> data = new CDataObj;
  data->SetUnicodeText(u"moved");
  data->SetProcessId();
  CDataObjReader reader;
  reader.Attach(data, FALSE);
  // DV_E_FORMATETC comes from the data object, which takes no data from outside. A reader with
  // nothing attached returns E_FAIL instead.
  EXPECT_EQ(reader.SetPerformedDropEffectNone(), DV_E_FORMATETC);
  EXPECT_EQ(reader.MarkWithProcessId(), DV_E_FORMATETC);

  CComPtr<CDataObj> copy = new CDataObj;
  copy->CopyFrom(reader);
  CDataObjReader again;
  again.Attach(copy, FALSE);
  EXPECT_EQ(again.GetUnicodeText(CF_UNICODETEXT), CString(u"moved"));
  EXPECT_TRUE(again.IsFromThisProcess());
  // The exact listing also proves that the copy gained no extra format. CF_UNICODETEXT is always
  // 13, but the number of the registered format differs between sessions and is looked up.
  EXPECT_EQ(again.TraceFormats(), CString(u"[[\r\n13 CF_UNICODETEXT\r\n") +
                                      FormatString(u"%d QuorvanePidData\r\n", static_cast<int>(DataObjReaderCf(u"QuorvanePidData"))) +
                                      u"]]\r\n");
  EXPECT_EQ(CDataObjReader::GetFormatName(15), CString(u"CF_HDROP"));
  EXPECT_EQ(CDataObjReader::GetFormatName(DataObjReaderCf(u"HTML Format")), CString(u"HTML Format"));
}

// Two top-level windows of the program: the drag starts over the first and ends over the
// second, whose drop target reads the data object it was handed.
namespace {

// Records what a drop delivers so that the test can check it after DoDragDrop returns. It accepts
// only data that comes from this process.
class CReadingDropTarget final : public IDropTarget, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS
  HRESULT DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    CDataObjReader reader;
    reader.Attach(data, FALSE);
    // DragOver receives no data object, so the decision is made once on entry and kept for the
    // moves that follow.
    accepting = reader.IsFromThisProcess();
    *effect = accepting ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect = accepting ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    CDataObjReader reader;
    reader.Attach(data, FALSE);
    dropped = true;
    // The contents are copied into members here, since the reader ends with this call and the
    // checks run later.
    text = reader.GetUnicodeText(CF_UNICODETEXT);
    reader.GetHtmlFormatFragment(fragment);
    source = reader.GetSourceWindow();
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  bool accepting = false, dropped = false;
  CString text, fragment;
  HWND source = nullptr;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDropTarget) return E_NOINTERFACE;
    *ppv = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
};

}  // namespace

// Runs a full drag from one window to another, then a second one that is cancelled. The input is
// synthetic, so the order in which it is queued decides the outcome.
TEST_F(DataObjReaderTest, ADragBetweenTwoWindowsOfTheProgramDeliversTheDataObject) {
  CRecordingWnd from, to;
  ASSERT_TRUE(from.CreateTop(0, 0, 100, 100));
  ASSERT_TRUE(to.CreateTop(300, 0, 100, 100));
  CComPtr<CReadingDropTarget> target = new CReadingDropTarget;
  // The registration holds a reference to the target until RevokeDragDrop at the end of the test.
  ASSERT_EQ(RegisterDragDrop(to.GetSafeHwnd(), target), S_OK);

  CComPtr<CDataObj> data = new CDataObj;
  data->SetSourceWindow(from.GetSafeHwnd());
  data->SetProcessId();
  data->SetFromDesignSelection(u"引く", u"<u>引く</u>", u"", u"");
  InjectMouseMove({20, 20});
  InjectMouseButton(MouseButton::Left, true, {20, 20});
  // Handles the press before the drag begins, so the button already counts as down when DoDragDrop
  // starts to watch for its release.
  Pump();
  // What the user does next is queued before the drag starts; the drag loop takes it.
  InjectMouseMove({200, 40});
  // The moves lead from (20,20) in the first window through the gap at x = 200 to (350,50) in the
  // second, where the release makes the drop.
  InjectMouseMove({350, 50});
  InjectMouseButton(MouseButton::Left, false, {350, 50});
  DWORD effect = 0;
  // The same object is passed twice because it serves as both the data and the drop source.
  EXPECT_EQ(DoDragDrop(data, data, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  EXPECT_TRUE(target->dropped);
  EXPECT_EQ(target->text, CString(u"引く"));
  EXPECT_EQ(target->fragment, CString(u"<u>引く</u>"));
  EXPECT_EQ(target->source, from.GetSafeHwnd());

  // Escape during the drag cancels: nothing is dropped.
  target->dropped = false;
  InjectMouseButton(MouseButton::Left, true, {20, 20});
  Pump();
  InjectMouseMove({350, 50});
  InjectKey(VK_ESCAPE, true);
  InjectKey(VK_ESCAPE, false);
  // The release is queued behind Escape, so the drag is over before it could count as a drop, and
  // the button does not stay down for later tests.
  InjectMouseButton(MouseButton::Left, false, {350, 50});
  EXPECT_EQ(DoDragDrop(data, data, DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
  // effect still held the copy result of the first drag, so this shows that a cancelled drag
  // resets it.
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_FALSE(target->dropped);
  // Takes out the input that the cancelled drag left in the queue while the target is still
  // registered.
  Pump();
  RevokeDragDrop(to.GetSafeHwnd());
}

TEST_F(DataObjReaderTest, DroppedFilesGiveTheirHandleToTheCallerAndTheFirstFilesPath) {
  // A drop of two files, their names in UTF-16 after the header.
  static const char16_t kNames[] = u"/tmp/画像/a.png\0/tmp/b.htm\0";  // and the final 0
  // The length is given explicitly because the names contain zeros; without it the string would
  // end after the first path. It counts the literal's own terminator, which forms the empty name
  // that closes the list.
  const std::u16string list(kNames, sizeof kNames / sizeof kNames[0]);
  // The first field is the offset of the names, directly behind the header, and the final TRUE
  // marks them as UTF-16.
  DROPFILES header{sizeof(DROPFILES), {0, 0}, FALSE, TRUE};
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(char16_t));
  CComPtr<CDataObj> data = new CDataObj;
  data->StoreMemory(CF_HDROP, bytes.data(), bytes.size());
  CDataObjReader reader;
  reader.Attach(data, FALSE);
  EXPECT_TRUE(reader.HasFileDrop());
  // Without a design document to be relative to, the path stays whole.
  EXPECT_EQ(reader.GetDroppedFileLink(nullptr), CString(u"/tmp/画像/a.png"));
  HGLOBAL drop = reader.GetHDrop();
  ASSERT_NE(drop, nullptr);
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  EXPECT_EQ(DragQueryFileW(reinterpret_cast<HDROP>(drop), 0xFFFFFFFF, nullptr, 0), 2u);
  // GetHDrop returns a handle that the caller must free.
  GlobalFree(drop);
  // The caller's copy is gone; the data object's is not.
  EXPECT_EQ(GlobalSize(drop), 0u);
  EXPECT_EQ(reader.GetDroppedFileLink(nullptr), CString(u"/tmp/画像/a.png"));
}

namespace {

// A source that takes what a drop target writes back and keeps it (its own block).
class CAcceptingSource final : public IDataObject, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS
  HRESULT GetData(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC*) override { return DV_E_FORMATETC; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
    const auto* bytes = static_cast<const char*>(GlobalLock(medium->hGlobal));
    // The bytes are copied out before the medium is released, since the release frees the block
    // they are in.
    taken.push_back({format->cfFormat, format->dwAspect, std::string(bytes, GlobalSize(medium->hGlobal))});
    GlobalUnlock(medium->hGlobal);
    // Keeps only the flag of the latest call, so after several writes it speaks for the last one
    // alone.
    released = release;
    if (release) ReleaseStgMedium(medium);
    return S_OK;
  }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

  struct Taken {
    UINT format;
    DWORD aspect;
    std::string bytes;
  };
  std::vector<Taken> taken;
  BOOL released = FALSE;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDataObject) return E_NOINTERFACE;
    *ppv = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
};

}  // namespace

// Checks the exact format, aspect and bytes of both write-backs. They are recorded in call order,
// so entry 0 is the drop effect and entry 1 the process id.
TEST_F(DataObjReaderTest, WritesBackPassTheirBlocksToASourceThatTakesThem) {
  CComPtr<CAcceptingSource> source = new CAcceptingSource;
  CDataObjReader reader;
  reader.Attach(source, FALSE);
  EXPECT_EQ(reader.SetPerformedDropEffectNone(), S_OK);
  EXPECT_EQ(reader.MarkWithProcessId(), S_OK);
  EXPECT_TRUE(source->released);  // ownership passed: the source freed them, once
  ASSERT_EQ(source->taken.size(), 2u);
  const DWORD none = DROPEFFECT_NONE, pid = GetCurrentProcessId();
  EXPECT_EQ(source->taken[0].format, DataObjReaderCf(u"Performed DropEffect"));
  // The two writes differ in aspect: the drop effect is sent with 0, the process id with
  // DVASPECT_CONTENT, which is 1.
  EXPECT_EQ(source->taken[0].aspect, 0u);
  EXPECT_EQ(source->taken[0].bytes, std::string(reinterpret_cast<const char*>(&none), 4));
  EXPECT_EQ(source->taken[1].format, DataObjReaderCf(u"QuorvanePidData"));
  EXPECT_EQ(source->taken[1].aspect, static_cast<DWORD>(DVASPECT_CONTENT));
  EXPECT_EQ(source->taken[1].bytes, std::string(reinterpret_cast<const char*>(&pid), 4));

  // With nothing attached there is no one to tell.
  CDataObjReader empty;
  EXPECT_EQ(empty.SetPerformedDropEffectNone(), E_FAIL);
  EXPECT_EQ(empty.MarkWithProcessId(), E_FAIL);
}
