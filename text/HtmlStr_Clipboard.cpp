/*
 * Builds the clipboard's HTML text and takes the fragment back out of such a text. Building
 * measures each part in UTF-8 bytes, then overwrites the zero fields of the header lines with the
 * resulting offsets; this works because patching never changes a line's length. Reading works on
 * UTF-16 indexes and relies on the marker comments alone, not on the header offsets.
 */
#include "platform/base/Utf.h"
#include "text/CommentMarker.h"
#include "text/HtmlStr.h"

namespace {

// GetClipboardFragment skips this marker by its length, written there as 20; change both together.
const char16_t kStartMarker[] = u"<!--StartFragment-->";
const char16_t kEndMarker[] = u"<!--EndFragment-->";
// Offsets are written into fields of nine digits.
constexpr long long kOffsetLimit = 1000000000;

int Utf8Length(const CString& text) { return static_cast<int>(Utf16ToUtf8(text.str()).size()); }

}  // namespace

// The array gets exactly the encoded bytes, with no terminating zero, so its size can serve as the
// fragment's length in the offsets.
void CHtmlStr::EncodeUtf8(const CString& text, CByteArray& bytes) {
  const std::string utf8 = Utf16ToUtf8(text.str());
  bytes.SetSize(static_cast<INT_PTR>(utf8.size()));
  for (std::size_t i = 0; i < utf8.size(); ++i) bytes[static_cast<INT_PTR>(i)] = static_cast<BYTE>(utf8[i]);
}

// Writing 151 into "StartHTML:000000000" plus CR LF keeps 21 - 2 - 3 = 16 characters, giving
// "StartHTML:000000151" and the same line end. A line too short for the digits stays unchanged.
void CHtmlStr::PatchOffsetField(CString& line, int value) {
  CString digits;
  digits.Format(u"%d", value);
  const int keep = line.GetLength() - 2 - digits.GetLength();
  if (keep < 0) return;
  line = line.Left(keep) + digits + line.Right(2);
}

void CHtmlStr::MakeClipboardHtml(LPCWSTR fragment, LPCWSTR head, LPCWSTR tail, CString& out) {
  CString version(u"Version:0.9\r\n");
  CString startHtml(u"StartHTML:000000000\r\n");
  CString endHtml(u"EndHTML:000000000\r\n");
  CString startFragment(u"StartFragment:000000000\r\n");
  CString endFragment(u"EndFragment:000000000\r\n");
  CString startSelection(u"StartSelection:000000000\r\n");
  CString endSelection(u"EndSelection:000000000\r\n");
  const CString prefix = CString(u"<HTML><BODY>") + (head ? head : u"") + u"\r\n" + kStartMarker;
  const CString suffix = CString(kEndMarker) + u"\r\n" + (tail ? tail : u"") + u"</BODY></HTML>";
  const CString body(fragment);

  CByteArray fragmentBytes;
  EncodeUtf8(body, fragmentBytes);
  // The header is measured while its fields are still zeros. It takes 151 bytes; with no head text
  // the prefix takes 34, so the fragment starts at 185, and a fragment of one two-byte character
  // ends at 187.
  const long long h = Utf8Length(version + startHtml + endHtml + startFragment + endFragment + startSelection +
                                 endSelection);
  const long long p = Utf8Length(prefix);
  const long long f = fragmentBytes.GetSize();
  const long long s = Utf8Length(suffix);
  // Summed as long long, so the total cannot overflow before the test; below the limit each offset
  // also fits an int.
  if (h + p + f + s >= kOffsetLimit) {
    // The offsets would not fit their fields: no clipboard text rather than a wrong one.
    out.Empty();
    return;
  }
  PatchOffsetField(startHtml, static_cast<int>(h));
  PatchOffsetField(startFragment, static_cast<int>(h + p));
  PatchOffsetField(endFragment, static_cast<int>(h + p + f));
  PatchOffsetField(endHtml, static_cast<int>(h + p + f + s));
  PatchOffsetField(startSelection, static_cast<int>(h + p));
  PatchOffsetField(endSelection, static_cast<int>(h + p + f));
  out = version + startHtml + endHtml + startFragment + endFragment + startSelection + endSelection + prefix + body +
        suffix;
}

void CHtmlStr::GetClipboardFragment(CString& out) {
  out.Empty();
  const int start = m_text.Find(kStartMarker);
  const int end = ReverseFindNoCase(kEndMarker);
  if (start >= 0 && end >= 0) {
    const int first = start + 20;
    // An end marker that lies before the end of the start marker leaves the result empty.
    if (end >= first) out = m_text.Mid(first, end - first);
    return;
  }
  if (start >= 0 || end >= 0) return;  // our own format, broken
  // HTML from other programs carries no markers: the body's content, or the whole text when
  // it has no body.
  Range content;
  // A negative result means no body. Otherwise the content range is used if one was set, or else
  // everything after the returned index.
  const int close = GetElementContentRange(u"body", content, 0);
  if (close < 0) out = m_text;
  else if (content.start >= 0) out = m_text.Mid(content.start, content.length);
  else out = m_text.Mid(close + 1);
}

void CHtmlStr::ReplaceCommentMarker(LPCWSTR name, LPCWSTR text) {
  m_text.Replace(MakeCommentMarker(name).GetString(), text ? text : u"");
}
