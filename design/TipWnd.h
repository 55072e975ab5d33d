#pragma once
// CTipWnd: the small explanation window that follows the mouse, over the source text (the tag,
// attribute or CSS token under the pointer) and over an entry of the completion list. Its
// page has a title line, a content line and a colour sample. It shows half a second after it
// is asked for, 20 pixels right of and below the pointer, and hides two seconds later.
//
// Threads: UI thread only.
#include "platform/mfc/DHtmlDialog.h"
#include "platform/mfc/String.h"

class CTipWnd : public CDHtmlDialog {
 public:
  static constexpr UINT kTemplate = 192;
  static constexpr UINT kPage = 119;
  static constexpr UINT_PTR kShowTimer = 1;
  static constexpr UINT_PTR kHideTimer = 2;
  static constexpr UINT kShowDelay = 500;
  static constexpr UINT kHideDelay = 2000;

  CTipWnd();

  // Creates the hidden window with the parent.
  BOOL CreateTip(CWnd* parent);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange*) override {}

  // A tip for the screen point; the colour-test text is the attribute or property name the
  // title belongs to. A repeat of the last point changes nothing; empty texts hide the tip.
  void ShowTip(int x, int y, LPCWSTR title, LPCWSTR content, LPCWSTR colourTest);
  void OnTimer(UINT_PTR id);
  // Hides the tip and keeps it hidden until the next request.
  void Suppress();

  // Fills the page: title as text, content as formatted HTML, the colour sample.
  void SetContent(LPCWSTR title, LPCWSTR content, LPCWSTR colourTest);
  // The content as the page shows it: the part after its leading explanation, colons as line
  // breaks, bracketed notes in grey on lines of their own.
  static CString FormatContent(const CString& content);
  // The style of the colour sample for that title and colour-test text.
  static CString ColourSampleStyle(const CString& title, const CString& colourTest);

  int IsSuppressed() const { return m_suppressed; }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  UINT_PTR m_showTimer = 0;
  UINT_PTR m_hideTimer = 0;
  int m_lastX = 0;
  int m_lastY = 0;
  int m_suppressed = 0;
};
