/*
 * Turns the text of a gradient function into a direction, or a shape, size and position, plus a
 * list of colour stops. Both setters take the same path: clear the old result, cut the arguments
 * at the commas outside brackets and quotes, offer the first piece to a header reader, read the
 * rest as stops, then fill the gaps with defaults. The getters work on the fields this leaves, so
 * a setter has to run first. Stop positions in units other than percent also need the element,
 * because they are measured against a line length taken from its box and the direction.
 */
#include "css/AnalGradation.h"

#include <algorithm>
#include <cmath>

#include "text/Blanks.h"
#include "text/CssLengthConv.h"
#include "text/IPageElementServices.h"
#include "text/StrArray.h"

namespace {

bool IsBlank(WCHAR ch) { return IsBlankFor(ch, kBlankOfCss); }

// The index just past the quoted string that starts at the index (the text's length when
// it is never closed).
int SkipQuoted(const CString& text, int index) {
  // Only the same quote character ends the string, so an apostrophe inside double quotes is passed
  // over.
  const WCHAR quote = text[index];
  const int end = text.Find(quote, index + 1);
  return end < 0 ? text.GetLength() : end + 1;
}

// Splits the text at the separators that lie outside brackets and quotes; every piece is
// trimmed, and empty pieces are kept or dropped as asked.
template <typename IsSeparator>
void SplitOutside(const CString& text, IsSeparator isSeparator, bool keepEmpty, CStrArray& out) {
  const int length = text.GetLength();
  int depth = 0;
  int start = 0;
  // The loop goes one step past the last character, so that the end of the text closes the last
  // piece just as a separator would.
  for (int i = 0; i <= length; ++i) {
    if (i < length) {
      const WCHAR c = text[i];
      if (c == u'"' || c == u'\'') {
        // One less, because the loop's own increment then lands just past the closing quote. For
        // an unclosed quote it lands on the text's length, and the last piece is still added.
        i = SkipQuoted(text, i) - 1;
        continue;
      }
      if (c == u'(') ++depth;
      // A stray ')' leaves the depth at 0. Below 0, the next '(' would only bring it back to 0 and
      // the commas inside that bracket would split.
      if (c == u')' && depth > 0) --depth;
      if (depth > 0 || !isSeparator(c)) continue;
    }
    CString piece = text.Mid(start, i - start);
    piece.Trim();
    if (keepEmpty || !piece.IsEmpty()) out.Add(piece);
    start = i + 1;
  }
}

// Dropping the empty pieces makes a run of blanks count as one separator, while "rgb(1, 2, 3) 10%"
// still gives two parts.
void SplitAtBlanks(const CString& text, CStrArray& parts) { SplitOutside(text, IsBlank, false, parts); }

// The ')' that closes the '(' at the index, quotes passed over; -1 when it is never closed.
int FindClosingBracket(const CString& text, int open) {
  int depth = 0;
  for (int i = open; i < text.GetLength(); ++i) {
    const WCHAR c = text[i];
    if (c == u'"' || c == u'\'') {
      i = SkipQuoted(text, i) - 1;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')' && --depth == 0) {
      // The depth goes down only when the character is a ')', and reaches 0 at the partner of the
      // first '(' because the scan starts on that bracket.
      return i;
    }
  }
  return -1;
}

bool HasLeadingNumber(const CString& text) { return CHtmlStr(text.GetString()).HasNumber() != FALSE; }

// The keyword transparent has no entry among the named colours (they map to COLORREF values),
// yet it is a colour in a gradient: a stop written with it must be kept as written.
bool IsTransparentWord(const CString& text) { return CString(text).Trim().CompareNoCase(u"transparent") == 0; }

bool IsColorPart(const CHtmlStr& names, const CString& part) {
  return names.IsColorValue(part.GetString()) || IsTransparentWord(part);
}

}  // namespace

// IsColorStop and ReadRadialHeader test words against these names, so they are prepared before any
// value is read.
CAnalGradation::CAnalGradation() { m_colorNames.EnsureColorNames(); }

void CAnalGradation::Reset(LPCWSTR value) {
  m_text.SetText(value);
  m_stops.RemoveAll();
  m_direction.Empty();
  m_shape.Empty();
  m_size.Empty();
  m_sizeX.Empty();
  m_sizeY.Empty();
  m_position.Empty();
  m_positionX.Empty();
  m_positionY.Empty();
  // The pair flags have to go with the strings: GetSizeValueCount and HasPositionPair answer from
  // the flags alone, and would otherwise describe the previous value.
  m_sizePair = 0;
  m_positionPair = 0;
}

void CAnalGradation::SplitArguments(LPCWSTR functionName, CStrArray& pieces) const {
  const CString& text = m_text.GetText();
  if (text.IsEmpty() || CString(text).Trim().CompareNoCase(u"none") == 0) return;
  // The function is found in any case, also at the end of a longer name such as
  // repeating-linear-gradient.
  CString lower(text);
  lower.MakeLower();
  const int name = lower.Find(functionName);
  if (name < 0) return;
  // The name is passed with its bracket, so its last character is the '('. "linear-gradient(" has
  // 16 characters; found at 0, it puts the bracket at 15.
  const int open = name + static_cast<int>(std::char_traits<char16_t>::length(functionName)) - 1;
  int close = FindClosingBracket(text, open);
  // An unclosed function is read up to the last ')' of the text. With no ')' after the opening
  // bracket, the next test gives up and no pieces come out.
  if (close < 0) close = text.ReverseFind(u')');
  if (close < open) return;
  const CString arguments = text.Mid(open + 1, close - open - 1);
  if (CString(arguments).Trim().IsEmpty()) return;
  // Empty pieces are kept so that the first piece is really the first argument: in ", red, blue"
  // the header reader must see the empty one, not red.
  SplitOutside(arguments, [](WCHAR c) { return c == u','; }, true, pieces);
}

bool CAnalGradation::IsColorStop(const CString& piece, CString* color, CString* position) {
  CStrArray parts;
  SplitAtBlanks(piece, parts);
  // One part is a bare colour, two are a colour and its position. ReadStops drops a piece with any
  // other number of parts.
  if (parts.GetSize() < 1 || parts.GetSize() > 2) return false;
  if (!IsColorPart(m_colorNames, parts[0])) return false;
  if (parts.GetSize() == 2 && !HasLeadingNumber(parts[1])) return false;
  if (color) *color = parts[0];
  if (position) *position = parts.GetSize() == 2 ? parts[1] : CString();
  return true;
}

void CAnalGradation::ReadStops(const CStrArray& pieces, int first) {
  for (INT_PTR i = first; i < pieces.GetSize(); ++i) {
    CString color, position;
    if (IsColorStop(pieces[i], &color, &position))
      m_stops.Add(CMyPtr<ColPos>(new ColPos(color.GetString(), position.GetString(), this)));
  }
}

void CAnalGradation::ApplyDefaults(bool radial) {
  if (!radial && m_direction.IsEmpty()) m_direction = u"to bottom";
  if (radial) {
    if (m_shape.IsEmpty()) m_shape = u"ellipse";
    if (m_size.IsEmpty()) {
      m_size = u"farthest-corner";
      m_sizePair = 0;
    }
    if (m_position.IsEmpty()) {
      m_position = u"at center";
      m_positionPair = 0;
    }
  }
  // A single stop is not completed but replaced: "linear-gradient(red)" ends up as black 0% and
  // white 100%.
  if (m_stops.GetSize() < 2) {
    m_stops.RemoveAll();
    m_stops.Add(CMyPtr<ColPos>(new ColPos(u"black", u"0%", this)));
    m_stops.Add(CMyPtr<ColPos>(new ColPos(u"white", u"100%", this)));
  }
}

void CAnalGradation::SetLinearValue(LPCWSTR value) {
  Reset(value);
  CStrArray pieces;
  SplitArguments(u"linear-gradient(", pieces);
  // The header reader's answer decides where the stops begin. In "to right, red, blue" they start
  // at piece 1; in "red, blue" the first piece is no direction and is read as a stop itself.
  if (pieces.GetSize() > 0) ReadStops(pieces, ReadLinearHeader(pieces[0]) ? 1 : 0);
  ApplyDefaults(false);
}

void CAnalGradation::SetRadialValue(LPCWSTR value) {
  Reset(value);
  CStrArray pieces;
  SplitArguments(u"radial-gradient(", pieces);
  if (pieces.GetSize() > 0) ReadStops(pieces, ReadRadialHeader(pieces[0]) ? 1 : 0);
  ApplyDefaults(true);
}

bool CAnalGradation::ReadLinearHeader(const CString& piece) {
  CString text(piece);
  text.Trim();
  // The blank after "to" is required, and the length test comes first so that the third character
  // exists when it is read.
  const bool toSide = text.GetLength() >= 3 && text.Left(2).CompareNoCase(u"to") == 0 &&
                      (text[2] == u' ' || text[2] == 0xA0);
  if (!toSide && !CHtmlStr(text.GetString()).IsAngleValue()) return false;
  m_direction = text;
  return true;
}

bool CAnalGradation::ReadRadialHeader(const CString& piece) {
  CString text(piece);
  text.Replace(static_cast<char16_t>(0xA0), u' ');
  text.Trim();
  CStrArray parts;
  SplitAtBlanks(text, parts);
  const int n = static_cast<int>(parts.GetSize());
  if (n == 0) return false;
  // A first argument that begins with a colour is the first stop, not a size.
  if (IsColorPart(m_colorNames, parts[0])) return false;

  int i = 0;
  if (parts[0].CompareNoCase(u"ellipse") == 0 || parts[0].CompareNoCase(u"circle") == 0) {
    m_shape = parts[0];
    m_shape.MakeLower();
    i = 1;
  }

  int at = -1;
  // Words before "at" are the size, words after it the position. "circle 10px 20px at left top"
  // has n = 6, i = 1 and at = 3, which leaves two words for each.
  for (int k = i; k < n; ++k) {
    if (parts[k].CompareNoCase(u"at") == 0) {
      at = k;
      break;
    }
  }
  const int sizeEnd = at < 0 ? n : at;
  bool sizeFound = false;
  if (sizeEnd - i == 1) {
    m_size = CString(parts[i]).Trim();
    sizeFound = !m_size.IsEmpty();
  } else if (sizeEnd - i >= 2) {
    m_sizeX = CString(parts[i]).Trim();
    m_sizeY = CString(parts[i + 1]).Trim();
    m_size = m_sizeX + u" " + m_sizeY;
    m_sizePair = 1;
    sizeFound = true;
  }

  bool positionFound = false;
  if (at >= 0) {
    // A bare "at" still marks the piece as a header. The position then stays empty here and
    // ApplyDefaults fills it in.
    positionFound = true;
    const int count = n - at - 1;
    if (count == 1) {
      m_position = parts[at + 1];
    } else if (count >= 2) {
      m_positionX = parts[at + 1];
      m_positionY = parts[at + 2];
      m_position = m_positionX + u" " + m_positionY;
      m_positionPair = 1;
    }
  }
  return !m_shape.IsEmpty() || sizeFound || positionFound;
}

int CAnalGradation::GetDirectionCode() const {
  CStrArray words;
  CHtmlStr(m_direction.GetString()).SplitAtRunsOf(u" \t\r\n\u00a0", words);
  bool left = false, right = false, top = false, bottom = false;
  for (CString word : words) {
    word.Trim();
    left = left || word.CompareNoCase(u"left") == 0;
    right = right || word.CompareNoCase(u"right") == 0;
    top = top || word.CompareNoCase(u"top") == 0;
    bottom = bottom || word.CompareNoCase(u"bottom") == 0;
  }
  // Left wins over right and top over bottom.
  const int horizontal = left ? 1 : right ? 2 : 0;
  // The order of the words does not matter: "to bottom right" and "to right bottom" both give row
  // 2, column 2, which is kBottomRight.
  const int vertical = top ? 1 : bottom ? 2 : 0;
  static const int kCodes[3][3] = {
      // none, top, bottom
      {kNoSide, kTop, kBottom},           // neither side
      {kLeft, kTopLeft, kBottomLeft},     // left
      {kRight, kTopRight, kBottomRight},  // right
  };
  const int code = kCodes[horizontal][vertical];
  if (code != kNoSide) return code;
  // The base keeps ordinary angles apart from the side codes: 45deg becomes 1045, and
  // GetLineLength takes the base off again. The cast drops any fraction of a degree.
  return kAngleBase + static_cast<int>(CHtmlStr(m_direction.GetString()).GetAngleDegrees());
}

void CAnalGradation::GetStop(int index, DWORD& color, int& percent) {
  if (index < 0 || index >= m_stops.GetSize()) return;
  const ColPos& stop = *m_stops[index];
  if (IsTransparentWord(stop.color.GetText())) {
    color = 0;  // black with no alpha, which is what transparent stands for
  } else {
    // Trimming is done on a copy, so StopAt and BuildStopsText keep giving the stop as it was
    // written.
    CHtmlStr colorText(stop.color);
    colorText.TrimAllBlanks();
    colorText.ParseColorArgb(color);
  }

  CHtmlStr position(stop.position);
  position.TrimAllBlanks();
  // A percent far beyond the ends (100000000000%) must not overflow the integer: it stands where the
  // nearer end stands, and a stop is never placed outside 0..100% anyway.
  const double value = position.GetNumberValue();
  // The finite test comes before the clamp because a NaN would pass through the clamp unchanged,
  // and casting it is undefined. The cast cuts the fraction, so 33.7% is reported as 33.
  const int number = std::isfinite(value) ? static_cast<int>(std::clamp(value, -1e6, 1e6)) : 0;
  CString unit = position.GetUnitPart();
  unit.Trim();
  if (unit == u"%") {
    percent = number;
    return;
  }
  // Any other unit has to be related to the gradient line. Without an element or with an empty box
  // there is no line, and the stop is put at 0.
  const float length = GetLineLength();
  if (length == 0) {
    percent = 0;
    return;
  }
  CCssLengthConv converter;
  converter.SetElement(m_element);
  converter.SetScale(length);
  const float pixels = converter.CssLengthToPixels(static_cast<float>(number), unit.GetString(), 4);
  const float onePercent = converter.CssLengthToPixels(1, u"%", 4);
  // Dividing by the pixels of one percent turns a length into a percentage: where one percent is 2
  // pixels, 50px becomes 25. The test keeps a zero out of the division.
  percent = onePercent != 0 ? static_cast<int>(pixels / onePercent) : 0;
}

float CAnalGradation::GetLineLength() const {
  IPageElementServices* services = g_pageElementServices.Get();
  if (!m_element || !services) return 0;
  RECT box{0, 0, 0, 0};
  services->GetOffsetRect(m_element, box);
  const double w = box.right - box.left;
  const double h = box.bottom - box.top;
  const int code = GetDirectionCode();
  switch (code) {
    case kTop:
    case kBottom: return static_cast<float>(h);
    case kRight:
    case kLeft: return static_cast<float>(w);
    case kTopRight:
    case kBottomRight:
    case kBottomLeft:
    // A corner direction takes the diagonal of the box: 300 by 400 pixels gives 500.
    case kTopLeft: return static_cast<float>(std::sqrt(w * w + h * h));
    default: break;
  }
  // The box's corners turned by the angle: the line spans the extent of their projections.
  const double theta = (code - kAngleBase) * 3.14159265358979323846 / 180.0;
  // In a box 200 wide and 100 high, 90 degrees gives 200 and 0 degrees gives 100. The absolute
  // values keep the length from going negative for angles past 90.
  return static_cast<float>(w * std::fabs(std::sin(theta)) + h * std::fabs(std::cos(theta)));
}

BOOL CAnalGradation::HasPercentValue() const {
  // The two halves are tested as well as the joined size: in "auto 20%" the joined text does not
  // begin with a number, but m_sizeY does.
  for (const CString* value : {&m_size, &m_sizeX, &m_sizeY})
    if (HasLeadingNumber(*value) && value->Find(u'%') >= 0) return TRUE;
  return FALSE;
}

BOOL CAnalGradation::IsSizeKeyword() const {
  if (m_sizePair) return FALSE;
  return HasLeadingNumber(m_size) ? FALSE : TRUE;
}

BOOL CAnalGradation::IsCircle() const { return m_shape.CompareNoCase(u"circle") == 0 ? TRUE : FALSE; }

void CAnalGradation::BuildStopsText(CString& out) const {
  out = m_direction;
  // The blank is written even when the stop has no position, so a bare red comes out as "red ".
  for (const CMyPtr<ColPos>& stop : m_stops) out += u"," + stop->color.GetText() + u" " + stop->position.GetText();
}
