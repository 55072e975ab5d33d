#pragma once
// Styled ranges: a text with ranges, each naming a colour class ("tag_name", "attr_val"…)
// whose display style becomes rich-edit attributes applied over the range. The element
// tree's rendering and the colouring thread build them; the source edit control applies
// them.
//
// Threads: a styled text is owned by one thread at a time (the colouring thread builds one
// for its job and hands it over); building reads the display styles through their lock;
// applying runs on the UI thread.
#include "css/DeclarationReceiver.h"
#include "source/RichAttr.h"
#include "text/TagColourSinks.h"

class CClassStyleMemo;

class CPasteAttr : public IDeclarationReceiver {
 public:
  // Appends the attribute of one CSS declaration; unknown properties add nothing.
  void AddDeclaration(LPCWSTR property, LPCWSTR value) override;
  // Fills the attributes from the display style of the class name inside the tag context.
  void BuildAttrs(LPCWSTR tagContext);
  // The same with the style read through a memo.
  void BuildAttrs(LPCWSTR tagContext, CClassStyleMemo& styles);
  // Applies the attributes to the part of [from, to) that the range covers, shifted by base.
  void Apply(int base, int from, int to, CRichSView* control, int asDefault);
  // The same formats (not as default) added to a batch.
  void AddTo(CRichFormatBatch& batch, int base, int from, int to) const;
  // The display style of "BODY" as the control's default character format.
  void ApplyBodyDefault(CRichSView* control);

  int start = -1;
  int end = -1;  // exclusive
  CRichAttrs attrs;
  CString className;  // without the leading "."

  // Parses the style's declarations into attributes owned by this range.
  void ParseStyleNow(const CString& style);

 private:
  // The style's attributes, borrowed from the process's table of parsed styles.
  void ParseStyle(const CString& style);
};

class CPasteAttrA : public ITagStyledRanges {
 public:
  CPasteAttrA() = default;
  CPasteAttrA(const CPasteAttrA&) = delete;
  CPasteAttrA& operator=(const CPasteAttrA&) = delete;

  void AddEntry(int start, int end, LPCWSTR className) override;
  // AddRange (inclusive) comes from ITagStyledRanges.
  void AddWholeText(LPCWSTR text, LPCWSTR tagContext);
  void Reset();
  void BuildAllAttrs(LPCWSTR tagContext);
  void BuildAllAttrs(LPCWSTR tagContext, CClassStyleMemo& styles);
  void ApplyAll(int base, int from, int to, CRichSView* control, int asDefault);
  // Inserts the text at the control's write position and formats it.
  void InsertAndApply(CRichSView* control);
  // The steps that insert the text at `at` and format it, as InsertAndApply takes them, added
  // to a writing batch; answers where the inserted text ends.
  int AddInsertTo(CRichFormatBatch& batch, int at);
  // Formats text already in the control at the base offset.
  void ApplyInPlace(CRichSView* control, int asDefault);
  // Takes the other's text, tag context, base offset and ranges (the other keeps none).
  void TakeFrom(CPasteAttrA& other);
  // The control keeps CR LF and LF as one paragraph character: the text and the range
  // offsets are rewritten in its count before they are applied.
  void CountBreaksAsTheControl();

  CArray<CMyPtr<CPasteAttr>> entries;
  CString text;
  CString tagContext;
  int baseOffset = 0;
};
