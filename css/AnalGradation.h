#pragma once
// CAnalGradation: a background-image value written as linear-gradient(...) or
// radial-gradient(...), read for the gradient panels: the direction (as a code for the
// direction dial), the colour stops, and for radial gradients the shape, size and position.
// Missing parts get defaults, so the panel always has a whole gradient to show.
//
// Direction codes (Direction): the side or corner named, or kAngleBase plus the angle in
// degrees when no side is named.
#include "css/MyPtr.h"
#include "platform/base/Types.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "text/HtmlStr.h"

class CStrArray;

class CAnalGradation {
 public:
  enum Direction {
    kNoSide = 0,
    kTop = 1,
    kTopRight = 2,
    kRight = 3,
    kBottomRight = 4,
    kBottom = 5,
    kBottomLeft = 6,
    kLeft = 7,
    kTopLeft = 8,
    kAngleBase = 1000,  // plus the angle in degrees
  };

  // One colour stop: the colour and the position as written (the position may be empty).
  class ColPos {
   public:
    ColPos(LPCWSTR color, LPCWSTR position, CAnalGradation* owner)
        : color(color), position(position), owner(owner) {}
    ColPos(const ColPos& other) = default;
    ColPos& operator=(const ColPos& other) {
      color.Copy(other.color);
      position.Copy(other.position);
      owner = other.owner;
      return *this;
    }
    ~ColPos() = default;

    CHtmlStr color;
    CHtmlStr position;
    CAnalGradation* owner;
  };
  class ColPosA : public CArray<CMyPtr<ColPos>> {};

  CAnalGradation();
  ~CAnalGradation() = default;
  CAnalGradation(const CAnalGradation&) = delete;
  CAnalGradation& operator=(const CAnalGradation&) = delete;

  // The element whose box gives the gradient line length (the engine's element; null
  // allowed). Set before the stop positions are read.
  void SetElement(IUnknown* element) { m_element = element; }

  // Each call starts afresh and leaves a whole gradient: a direction (linear) or a shape,
  // size and position (radial), and at least two stops.
  void SetLinearValue(LPCWSTR value);
  void SetRadialValue(LPCWSTR value);

  int GetDirectionCode() const;
  int GetStopCount() const { return static_cast<int>(m_stops.GetSize()); }
  // The colour as 0xAARRGGBB (opaque unless the colour gives an alpha) and the position in
  // whole percent; nothing is written for an index out of range.
  void GetStop(int index, DWORD& color, int& percent);
  const CString& GetDirection() const { return m_direction; }
  const CString& GetShape() const { return m_shape; }
  const CString& GetSize() const { return m_size; }
  const CString& GetSizeX() const { return m_sizeX; }
  const CString& GetSizeY() const { return m_sizeY; }
  const CString& GetPosition() const { return m_position; }
  const CString& GetPositionX() const { return m_positionX; }
  const CString& GetPositionY() const { return m_positionY; }
  int HasPositionPair() const { return m_positionPair; }
  const ColPos& StopAt(int index) const { return *m_stops[index]; }

  // 2 when the size is given as two values, else 1.
  int GetSizeValueCount() const { return m_sizePair ? 2 : 1; }
  BOOL HasPercentValue() const;
  BOOL IsSizeKeyword() const;
  BOOL IsCircle() const;
  // The direction, then "," colour " " position for every stop.
  void BuildStopsText(CString& out) const;
  // The length of the gradient line across the element's box, in pixels; 0 without one.
  float GetLineLength() const;

 private:
  void Reset(LPCWSTR value);
  // The comma-separated arguments of the named function, trimmed; none when it is absent.
  void SplitArguments(LPCWSTR functionName, CStrArray& pieces) const;
  void ReadStops(const CStrArray& pieces, int first);
  bool IsColorStop(const CString& piece, CString* color = nullptr, CString* position = nullptr);
  bool ReadLinearHeader(const CString& piece);
  bool ReadRadialHeader(const CString& piece);
  void ApplyDefaults(bool radial);

  CHtmlStr m_text;
  CString m_direction;
  CHtmlStr m_colorNames;
  CComPtr<IUnknown> m_element;
  ColPosA m_stops;
  CString m_shape;
  CString m_position;
  CString m_positionX;
  CString m_positionY;
  int m_positionPair = 0;
  CString m_size;
  CString m_sizeX;
  CString m_sizeY;
  int m_sizePair = 0;
};
