#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TransferObjects.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/OleClipboard.h"
#include "platform/win/Clipboard.h"
#include "text/HtmlStr.h"

namespace {

std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(char16_t));
  return bytes;
}

long Field(const std::string& html, const std::string& name) {
  const size_t at = html.find(name + ":");
  return at == std::string::npos ? -1 : std::strtol(html.c_str() + at + name.size() + 1, nullptr, 10);
}

STGMEDIUM Read(IDataObject* data, UINT format, DWORD tymed = TYMED_HGLOBAL) {
  FORMATETC wanted{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, tymed};
  STGMEDIUM medium{};
  EXPECT_EQ(data->GetData(&wanted, &medium), S_OK) << format;
  return medium;
}

// A copy puts the clipboard's HTML and Unicode text through a data object; the source goes
// away; a second data object read from the clipboard gives back the same bytes, and the
// HTML's byte offsets point at the fragment even with multi-byte characters before and in it.
TEST(OleClipboard, CopiedHtmlAndTextAreReadBackByAnotherDataObject) {
  const UINT html = RegisterClipboardFormatW(u"HTML Format");
  const std::u16string fragment = u"<b>見出し</b> &amp; “引用” 😀";
  CString clipboardHtml;
  CHtmlStr::MakeClipboardHtml(fragment.c_str(), u"<div title='日本'>", u"</div>", clipboardHtml);
  const std::string htmlBytes = Utf16ToUtf8(clipboardHtml.str()) + std::string(1, '\0');
  const std::u16string text = u"見出し & “引用” 😀";

  {
    CComPtr<TestDataObject> source(new TestDataObject);
    source->Put(html, htmlBytes);
    source->Put(CF_UNICODETEXT, Utf16Bytes(text));
    ASSERT_EQ(OleSetClipboard(source), S_OK);
    EXPECT_EQ(OleIsCurrentClipboard(source), S_OK);
    ASSERT_EQ(OleFlushClipboard(), S_OK);
    EXPECT_EQ(OleIsCurrentClipboard(source), S_FALSE);
  }

  EXPECT_TRUE(IsClipboardFormatAvailable(html));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  CComPtr<IDataObject> reader;
  ASSERT_EQ(OleGetClipboard(&reader), S_OK);

  STGMEDIUM medium = Read(reader, html);
  const std::string readHtml = MediumBytes(medium);
  ReleaseStgMedium(&medium);
  EXPECT_EQ(readHtml, htmlBytes);
  const long start = Field(readHtml, "StartFragment"), end = Field(readHtml, "EndFragment");
  ASSERT_GT(start, 0);
  ASSERT_GE(end, start);
  EXPECT_EQ(readHtml.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)), Utf16ToUtf8(fragment));
  EXPECT_EQ(readHtml.substr(static_cast<size_t>(Field(readHtml, "StartHTML")), 6), "<HTML>");
  CString readFragment;
  CHtmlStr(Utf8ToUtf16(readHtml.c_str()).c_str()).GetClipboardFragment(readFragment);
  EXPECT_EQ(std::u16string(readFragment.str()), fragment);

  medium = Read(reader, CF_UNICODETEXT);
  EXPECT_EQ(MediumBytes(medium), Utf16Bytes(text));
  ReleaseStgMedium(&medium);

  // The same data on a stream, for readers that ask for one.
  medium = Read(reader, CF_UNICODETEXT, TYMED_ISTREAM);
  ASSERT_EQ(medium.tymed, TYMED_ISTREAM);
  STATSTG stat{};
  ASSERT_EQ(medium.pstm->Stat(&stat, STATFLAG_NONAME), S_OK);
  std::string streamed(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
  ULONG got = 0;
  EXPECT_EQ(medium.pstm->Read(streamed.data(), static_cast<ULONG>(streamed.size()), &got), S_OK);
  EXPECT_EQ(streamed, Utf16Bytes(text));
  ReleaseStgMedium(&medium);

  // The reader lists what the clipboard holds, in the order it was put there.
  CComPtr<IEnumFORMATETC> formats;
  ASSERT_EQ(reader->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  std::vector<UINT> listed;
  FORMATETC format{};
  while (formats->Next(1, &format, nullptr) == S_OK) listed.push_back(format.cfFormat);
  EXPECT_EQ(listed, (std::vector<UINT>{CF_UNICODETEXT, html}));
  FORMATETC missing{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Quorvane_Cell_Location")), nullptr,
                    DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(reader->QueryGetData(&missing), DV_E_FORMATETC);
  EXPECT_EQ(reader->GetData(&missing, &medium), DV_E_FORMATETC);
}

// The reader follows the clipboard: what a later copy puts there is what it reads, and the
// earlier source stops being current.
TEST(OleClipboard, ReaderSeesLaterCopiesAndOnlyTheLastSourceIsCurrent) {
  CComPtr<TestDataObject> first(new TestDataObject), second(new TestDataObject);
  first->Put(CF_UNICODETEXT, Utf16Bytes(u"one"));
  second->Put(CF_UNICODETEXT, Utf16Bytes(u"two"));
  ASSERT_EQ(OleSetClipboard(first), S_OK);
  CComPtr<IDataObject> reader;
  ASSERT_EQ(OleGetClipboard(&reader), S_OK);
  ASSERT_EQ(OleSetClipboard(second), S_OK);
  EXPECT_EQ(OleIsCurrentClipboard(first), S_FALSE);
  EXPECT_EQ(OleIsCurrentClipboard(second), S_OK);
  STGMEDIUM medium = Read(reader, CF_UNICODETEXT);
  EXPECT_EQ(MediumBytes(medium), Utf16Bytes(u"two"));
  ReleaseStgMedium(&medium);

  // Another program of the process empties the clipboard directly.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(OleIsCurrentClipboard(second), S_FALSE);
  FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(reader->GetData(&text, &medium), DV_E_FORMATETC);
  OleFlushClipboard();
}

// Clearing through the data-object interface empties only what that interface put there.
TEST(OleClipboard, SettingNullEmptiesOnlyOurOwnData) {
  CComPtr<TestDataObject> source(new TestDataObject);
  source->Put(CF_UNICODETEXT, Utf16Bytes(u"ours"));
  ASSERT_EQ(OleSetClipboard(source), S_OK);
  EXPECT_EQ(OleSetClipboard(nullptr), S_OK);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GHND, 4);
  ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, memory), memory);
  CloseClipboard();
  EXPECT_EQ(OleSetClipboard(nullptr), S_OK);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

}  // namespace
