#pragma once
// CRichEditFormat: a short-lived helper bound to one rich-edit control that applies one
// character or paragraph attribute at a time, to the control's default format or to its
// selection, and inserts text at the caret in a colour while keeping the formatting there.
//
// Threads: the thread that owns the control.
#include "platform/mfc/RichEditCtrl.h"
#include "platform/richedit/RichEdit.h"

class CRichEditFormat {
 public:
  CRichEditFormat();
  explicit CRichEditFormat(CRichEditCtrl* control);
  ~CRichEditFormat() = default;

  // Binds the control and reads its default and selection formats.
  CRichEditFormat& Attach(CRichEditCtrl* control);
  // Takes over the other helper's control only.
  void AssignControl(const CRichEditFormat& other) { m_control = other.m_control; }
  CRichEditCtrl* GetControl() const { return m_control; }

  void ReadDefaultFormat();
  void ApplyDefaultFormat();
  void ReadSpareFormat();
  void ApplySpareFormat();
  void SaveSelectionFormat();
  void RestoreSelectionFormat();

  // Character attributes: to the default format when toDefault, else to the selection.
  void SetTextColor(COLORREF color, BOOL toDefault);
  void SetDefaultTextColor(COLORREF color) { SetTextColor(color, TRUE); }
  void SetBold(BOOL toDefault);
  void ClearBold(BOOL toDefault);
  void SetItalic(BOOL on, BOOL toDefault);
  void SetUnderline(BOOL on, BYTE type, COLORREF color, BOOL toDefault);
  void SetFontSize(int points, BOOL toDefault);
  // At most 31 characters of the face are taken.
  void SetFaceName(LPCWSTR face, BOOL toDefault);
  void SetBackColor(COLORREF color, BOOL toDefault);
  void SetSelectionAutoBackColor();

  // Paragraph attributes of the selection's paragraphs, in points.
  void SetStartIndent(float points);
  void SetLineSpacing(int points);

  // Non-zero when the selection has one back colour of its own (not the automatic one), which
  // then is in *out; 0 when it is automatic or mixed.
  int GetSelectionBackColor(COLORREF* out);
  // The selection's character height in twips.
  LONG GetSelectionFontHeight();
  // The client position of the selection's first character, also stored in *out.
  POINT GetCaretPoint(POINT* out);
  // The hue class of a colour: blue 1, green 2, red 4 and their mixtures.
  static BYTE UnderlineColorIndex(COLORREF color);

  // Inserts at the caret (the selection is cancelled first), not undoable.
  void InsertAtCaret(LPCWSTR text);
  void InsertInSelectionColor(LPCWSTR text, COLORREF color);
  // Inserts in the colour; the formatting at the caret afterwards is what it was before.
  void InsertColored(LPCWSTR text, COLORREF color);
  void WriteColored(LPCWSTR text, COLORREF color) { InsertColored(text, color); }
  // The same, bold.
  void InsertColoredText(LPCWSTR text, COLORREF color);
  void InsertWithDefaultColor(LPCWSTR text, COLORREF color);
  void InsertBlueAtCaret(LPCWSTR text) { InsertWithDefaultColor(text, 0xFF0000); }
  // Empties the control.
  void ClearAll();

 private:
  void ApplyChar(CHARFORMAT2W& format, BOOL toDefault);
  static CHARFORMAT2W FreshChar(DWORD mask);

  CHARFORMAT2W m_default;
  CHARFORMAT2W m_spare;
  CHARFORMAT2W m_selection;
  CRichEditCtrl* m_control = nullptr;
};
