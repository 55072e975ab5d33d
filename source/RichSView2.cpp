#include "source/RichSView2.h"

#include <algorithm>
#include <string>

#include "platform/win/Input.h"
#include "source/RichSView.h"
#include "text/HtmlStr.h"

IMPLEMENT_DYNAMIC(CRichSView2, CRichEditCtrl)

namespace {

DWORD CollectChunk(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(cb));
  *pcb = cb;
  return 0;
}

struct Reader {
  const std::string* bytes;
  size_t at;
};

DWORD GiveChunk(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
  auto* reader = reinterpret_cast<Reader*>(cookie);
  const size_t n = std::min(static_cast<size_t>(cb), reader->bytes->size() - reader->at);
  std::copy_n(reader->bytes->data() + reader->at, n, buffer);
  reader->at += n;
  *pcb = static_cast<LONG>(n);
  return 0;
}

}  // namespace

BOOL CRichSView2::ShowSourceRange(CRichSView& source, int start, int end) {
  if (!GetSafeHwnd() || !source.GetSafeHwnd() || end < start) return FALSE;
  HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  CHARRANGE saved{0, 0};
  source.GetSel(saved);
  source.SetSel(start, end + 1);
  std::string rtf;
  EDITSTREAM out{reinterpret_cast<DWORD_PTR>(&rtf), 0, CollectChunk};
  source.StreamOut(SF_RTFNOOBJS | SFF_SELECTION, out);
  source.SetSel(saved);
  // The range starts deeper in the page than the pane's left edge: its indents are made
  // relative to its first line. Each byte of the RTF passes through UTF-16 unchanged.
  std::u16string wide;
  wide.reserve(rtf.size());
  for (char c : rtf) wide.push_back(static_cast<unsigned char>(c));
  CHtmlStr text(wide.c_str());
  text.NormalizeRtfIndents();
  const CString& normalised = text.GetText();
  std::string bytes;
  bytes.reserve(static_cast<size_t>(normalised.GetLength()));
  for (int i = 0; i < normalised.GetLength(); ++i) bytes.push_back(static_cast<char>(normalised[i]));
  Reader reader{&bytes, 0};
  EDITSTREAM in{reinterpret_cast<DWORD_PTR>(&reader), 0, GiveChunk};
  StreamIn(SF_RTF, in);
  SetCursor(previous);
  return out.dwError == 0 && in.dwError == 0 ? TRUE : FALSE;
}
