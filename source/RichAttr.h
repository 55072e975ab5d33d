#pragma once
// Rich-edit style attributes: one CSS declaration of a display style as a character or
// paragraph format that applies itself to a range of the source edit control. Only eight
// properties have an effect (color, background-color, font-size, font-weight, font-family,
// font-style, text-decoration, line-height); CPasteAttr::AddDeclaration makes them.
//
// Threads: built on any thread (the colouring thread builds them for its job, and works the
// formats of its styles out once), applied on the UI thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "css/MyPtr.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "platform/richedit/RichEdit.h"

class CRichSView;

// Formats for ranges of the source edit control, collected and then set in one message
// (EM_SETRANGEFORMATS): the text ends up as setting each through the selection would leave
// it, without the selection moving or the view scrolling for every range. A batch that also
// writes text (selections, replacements and formats of the selection among the formats) is
// sent as one EM_WRITESTEPS instead: a page written in a hundred thousand pieces then costs the
// control its pieces, not a repaint, a scroll and two notices for each.
class CRichFormatBatch {
 public:
  void AddChar(int start, int end, const CHARFORMAT2& cf);
  void AddPara(int start, int end, const PARAFORMAT2& pf);
  // ---- writing steps (SendWrites only) ----
  void AddSelect(int first, int end);
  // Replaces the selection with a copy of the text.
  void AddReplace(const char16_t* text, int length);
  void AddSelectionChar(const CHARFORMAT2& cf);
  void AddSelectionPara(const PARAFORMAT2& pf);

  // The range formats of `prepared` (whatever their ranges), added for [start, end) in turn.
  void AddFormatsOf(const CRichFormatBatch& prepared, int start, int end);
  // Room for `steps` steps, so that collecting them allocates once.
  void Reserve(size_t steps);

  bool IsEmpty() const { return m_steps.empty(); }
  size_t StepCount() const { return m_steps.size(); }
  // Sets every collected format in the order added and empties the batch.
  void Send(CRichSView* control);
  // The same with the control's caret put at `caret` for them and its selection put back
  // after, in one message; with `text`, only where the control holds that text from `caret`.
  // False when it did not.
  bool SendAtCaret(CRichSView* control, int caret, std::u16string_view text = {});
  // Every collected step, writing ones too, in the order added, in one message to the
  // window; empties the batch.
  void SendWrites(HWND control);

 private:
  enum class Kind : unsigned char { kRangeChar, kRangePara, kSelect, kReplace, kSelChar, kSelPara };
  struct Step {
    CHARRANGE range;  // kReplace: the text's offset and length in m_text
    Kind kind;
    size_t index;
  };
  void Add(Kind kind, CHARRANGE range, size_t index) { m_steps.push_back(Step{range, kind, index}); }
  // The collected formats as the control's steps (pointing into this batch).
  std::vector<RICHFORMATSTEP> FormatSteps() const;
  void Clear();
  std::vector<Step> m_steps;
  std::vector<CHARFORMAT2> m_char;
  std::vector<PARAFORMAT2> m_para;
  std::u16string m_text;
};

class CRichAttrBase {
 public:
  virtual ~CRichAttrBase() = default;
  // Sets the attribute's format on [start, end) (as-default: as the control's default
  // character format); the control's selection is the same afterwards.
  virtual void Apply(int start, int end, CRichSView* control, int asDefault);
  // The same format for [start, end) added to a batch instead of set at once.
  void AddTo(CRichFormatBatch& batch, int start, int end) const;

  int code = -1;

 protected:
  enum class Kind { kNone, kChar, kPara };
  explicit CRichAttrBase(int c) : code(c) {}
  // The attribute's format: a character format in `cf` or a paragraph format in `pf`.
  virtual Kind Format(CHARFORMAT2& cf, PARAFORMAT2& pf) const;
};

class CRichAttrColor : public CRichAttrBase {
 public:
  explicit CRichAttrColor(COLORREF c = 0) : CRichAttrBase(0), color(c) {}
  Kind Format(CHARFORMAT2& cf, PARAFORMAT2& pf) const override;
  COLORREF color;
};

class CRichAttrBackColor : public CRichAttrBase {
 public:
  explicit CRichAttrBackColor(COLORREF c = 0) : CRichAttrBase(1), color(c) {}
  Kind Format(CHARFORMAT2& cf, PARAFORMAT2& pf) const override;
  COLORREF color;
};

class CRichAttrFontSize : public CRichAttrBase {
 public:
  explicit CRichAttrFontSize(float p = 0.0f) : CRichAttrBase(2), points(p) {}
  Kind Format(CHARFORMAT2& cf, PARAFORMAT2& pf) const override;
  float points;
};

class CRichAttrFontWeight : public CRichAttrBase {
 public:
  explicit CRichAttrFontWeight(float w = 100.0f) : CRichAttrBase(3), weight(w) {}
  Kind Format(CHARFORMAT2& cf, PARAFORMAT2& pf) const override;
  float weight;
};

class CRichAttrFontFamily : public CRichAttrBase {
 public:
  explicit CRichAttrFontFamily(LPCWSTR face = u"") : CRichAttrBase(4), faceName(face) {}
  // A face name longer than the format's field is cut to fit it.
  Kind Format(CHARFORMAT2& cf, PARAFORMAT2& pf) const override;
  CString faceName;
};

class CRichAttrFontStyle : public CRichAttrBase {
 public:
  explicit CRichAttrFontStyle(int i = 0) : CRichAttrBase(5), italic(i) {}
  Kind Format(CHARFORMAT2& cf, PARAFORMAT2& pf) const override;
  int italic;
};

class CRichAttrULine : public CRichAttrBase {
 public:
  CRichAttrULine() : CRichAttrBase(6) {}
  Kind Format(CHARFORMAT2& cf, PARAFORMAT2& pf) const override;
  int underline = 1;
  COLORREF underlineColor = 0;
  int underlineType = 1;
};

class CRichAttrLineSpace : public CRichAttrBase {
 public:
  explicit CRichAttrLineSpace(float p = 600.0f) : CRichAttrBase(7), points(p) {}
  // Exact line spacing for the paragraphs of the selection, also when as-default.
  Kind Format(CHARFORMAT2& cf, PARAFORMAT2& pf) const override;
  float points;
};

// The underline colour index of the character format (1 to 7: full blue 1, green 2, red 4
// and their sums) nearest in hue to the colour; 0 (the text colour) for greys.
BYTE UnderlineColorIndex(COLORREF color);

// The attributes of one range, in declaration order; owns them.
class CRichAttrs : public CArray<CMyPtr<CRichAttrBase>> {
 public:
  void ApplyAll(int start, int end, CRichSView* control, int asDefault);
  // Every attribute's format for [start, end), in array order, added to the batch.
  void AddAllTo(CRichFormatBatch& batch, int start, int end) const;
  // Works the formats of the attributes held now out once, for AddAllTo of this array and of
  // those that borrow from it: a page's ranges are a few styles over and over. The attributes
  // must not change afterwards (those of a parsed style never do).
  void PrepareFormats();
  // Holds the attributes of `other` as well, borrowed (not owned), with its prepared formats.
  void BorrowFrom(const CRichAttrs& other);

 private:
  struct Prepared {
    std::vector<const CRichAttrBase*> attrs;  // what the formats were worked out of
    CRichFormatBatch formats;
  };
  // Immutable once made; shared by the arrays that borrow the attributes, on any thread.
  std::shared_ptr<const Prepared> m_prepared;
};
