/*
 * Shows a delayed tip in an HTML dialog, driven by two one-shot timers. ShowTip hides the window,
 * arms the show timer and fills the page; when that timer fires, OnTimer fits the height to the
 * content, shows the window and arms the hide timer. Requests and timer messages share the last
 * accepted point and the suppressed flag. CreateTip has to come first, since the timers and the
 * page belong to its window.
 */
#include "design/TipWnd.h"

#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

BEGIN_MESSAGE_MAP(CTipWnd, CDHtmlDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CTipWnd::CTipWnd() : CDHtmlDialog(kTemplate, kPage) {}

BOOL CTipWnd::CreateTip(CWnd* parent) { return Create(kTemplate, parent); }

BOOL CTipWnd::OnInitDialog() {
  CDHtmlDialog::OnInitDialog();
  return TRUE;
}

void CTipWnd::ShowTip(int x, int y, LPCWSTR title, LPCWSTR content, LPCWSTR colourTest) {
  m_suppressed = 0;
  if (x == m_lastX && y == m_lastY) return;
  KillTimer(kShowTimer);
  KillTimer(kHideTimer);
  ShowWindow(SW_HIDE);
  const CString t(title ? title : u""), c(content ? content : u"");
  // The old tip is already hidden here and the point stays unrecorded, so a later request with
  // text for this same point is accepted.
  if (t.IsEmpty() && c.IsEmpty()) return;
  m_showTimer = SetTimer(kShowTimer, kShowDelay);
  MoveWindow(x + 20, y + 20, 100, 200);
  SetContent(t.GetString(), c.GetString(), colourTest);
  m_lastX = x;
  m_lastY = y;
}

void CTipWnd::OnTimer(UINT_PTR id) {
  if (id == kShowTimer) {
    KillTimer(kShowTimer);
    // KillTimer does not take back a WM_TIMER already posted, so the flag stops a tip whose timer
    // ran out just before Suppress.
    if (!m_suppressed) {
      m_hideTimer = SetTimer(kHideTimer, kHideDelay);
      RECT r{};
      GetWindowRect(&r);
      LONG height = r.bottom - r.top;
      CComPtr<IHTMLElement> table;
      if (GetElement(u"cont_table", &table) == S_OK && table) table->get_offsetHeight(&height);
      ::SetWindowPos(m_hWnd, HWND_TOP, r.left, r.top, r.right - r.left + 1, height, SWP_NOACTIVATE);
      ShowWindow(SW_SHOWNA);
    }
  } else {
    KillTimer(id);
    ShowWindow(SW_HIDE);
  }
  CDHtmlDialog::OnTimer(id);
}

void CTipWnd::Suppress() {
  m_suppressed = 1;
  KillTimer(kShowTimer);
  KillTimer(kHideTimer);
  ShowWindow(SW_HIDE);
}

void CTipWnd::SetContent(LPCWSTR title, LPCWSTR content, LPCWSTR colourTest) {
  const CString formatted = FormatContent(CString(content ? content : u""));
  CComPtr<IHTMLElement> line;
  if (GetElement(u"title_line", &line) != S_OK || !line) return;
  line->put_innerText(CComBSTR(title ? title : u""));
  CComPtr<IHTMLElement> body;
  if (GetElement(u"cont_line", &body) != S_OK || !body) return;
  body->put_innerHTML(CComBSTR(formatted.GetString()));
  CComPtr<IHTMLElement> sample;
  if (GetElement(u"col_disp", &sample) != S_OK || !sample) return;
  CComPtr<IHTMLStyle> style;
  if (sample->get_style(&style) != S_OK || !style) return;
  const CString css = ColourSampleStyle(CString(title ? title : u""), CString(colourTest ? colourTest : u""));
  style->put_cssText(CComBSTR(css.GetString()));
}

CString CTipWnd::FormatContent(const CString& content) {
  CString text = content;
  const int paren = text.Find(u'（');
  // Text before the parenthesis is dropped: "字号（大小）" becomes "大小". A parenthesis at index 0 has
  // nothing before it and cuts nothing.
  if (paren >= 1) text = text.Mid(paren + 1);
  text.Remove(u'）');
  // Full-width colons go first: the ASCII step below writes full-width ones, which would otherwise
  // get a second break.
  text.Replace(u"：", u"：<br>");
  text.Replace(u":", u"：<br>");
  text.Replace(u"[", u"<br><font color=gray>[");
  text.Replace(u"]", u"]</font>");
  return text;
}

CString CTipWnd::ColourSampleStyle(const CString& title, const CString& colourTest) {
  CString lower = colourTest;
  lower.MakeLower();
  // Title "red" with "background-color" gives "display:block ; color:red"; title "color" with
  // "color" is the name itself, so the sample stays hidden.
  if (lower.Find(u"color") >= 0 && title.Compare(colourTest) != 0) return u"display:block ; color:" + title;
  return u"display:none";
}
