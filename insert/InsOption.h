#pragma once
// The drop-down list builder (dialog 236): the user lists the entries of a SELECT as lines,
// group headings in square brackets; OK turns them into one SELECT with OPTGROUP and OPTION
// children, which the command writes at the source caret. Opened on an existing SELECT of the
// design page it starts from that list's entries, and the command then writes the new list in
// place of the old one.
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/String.h"

class CStrArray;
class CElementPtr;

class CInsOption : public CDialog {
 public:
  static constexpr UINT kTemplateId = 236;
  static constexpr int kLines = 1016;

  explicit CInsOption(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The markup of the lines: one line of tags; labels and entries written as text (a "<" or
  // "&" the user typed shows as itself, it does not start markup).
  static CString BuildSelectHtml(const CStrArray& lines);
  // The pieces of the text between the line breaks "\r\n"; the piece after the last one stays.
  static void SplitLines(const CString& text, CStrArray& lines);
  // The lines of a SELECT: "[label]" for each labelled OPTGROUP, the text of each OPTION.
  static void ReadSelectElement(const CElementPtr& select, CStrArray& lines);
  // The element itself when it is a SELECT, else its nearest SELECT ancestor; null for none.
  static void FindSelectOf(const CElementPtr& element, CComPtr<IHTMLElement>& select);
  bool IsSelectionInSelect() const { return m_select != nullptr; }

  void AppendLine(const CString& text);

  // The SELECT around the design selection, set by the caller before the dialog runs; the
  // dialog then opens with its entries.
  CComPtr<IHTMLElement> m_select;
  CString m_html;  // the built markup after OK
};
