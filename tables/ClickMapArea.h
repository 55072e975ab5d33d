#pragma once
// CClickMapArea: what the image-map behaviour reads from and writes to the area editor of the
// image-map editor window: the area's shape, its coordinate list, the colour its outline is
// drawn in, the coordinate box the behaviour writes a reshaped area into, and the label that
// shows the mouse position over the image. The editor window implements it; the behaviour
// reads it afresh at every paint and every mouse event and keeps no copy.
//
// Threads: UI thread only.
#include "platform/mfc/String.h"
#include "platform/base/Types.h"

class CIntArray;

// The shapes of the area editor's shape list, by their index in the list.
enum ClickMapShape { kMapShapeRect = 0, kMapShapeCircle = 1, kMapShapePolygon = 2 };

class CClickMapArea {
 public:
  virtual ~CClickMapArea() = default;

  // The integers of the coordinate box (CIntArray::ParseList of its text).
  virtual void GetCoords(CIntArray& coords) = 0;
  // The index of the shape list's selection: a ClickMapShape, or -1 when nothing is chosen.
  virtual int GetShape() = 0;
  // The colour of the line-colour button.
  virtual COLORREF GetLineColor() = 0;
  virtual void SetCoordsText(const CString& text) = 0;
  virtual void SetPositionText(const CString& text) = 0;
  // The values as the coordinate box shows them: decimal, separated by commas, no blanks.
  void SetCoords(const CIntArray& coords) { SetCoordsText(FormatCoords(coords)); }

  static CString FormatCoords(const CIntArray& coords);
};

// The area editor's values held in memory: the state the editor window starts with (a
// rectangle list entry chosen, no coordinates, a blue line) until something sets them.
class CClickMapAreaValues : public CClickMapArea {
 public:
  void GetCoords(CIntArray& coords) override;
  int GetShape() override { return m_shape; }
  COLORREF GetLineColor() override { return m_lineColor; }
  void SetCoordsText(const CString& text) override { m_coordsText = text; }
  void SetPositionText(const CString& text) override { m_positionText = text; }

  void SetShape(int shape) { m_shape = shape; }
  void SetLineColor(COLORREF color) { m_lineColor = color; }
  const CString& GetCoordsText() const { return m_coordsText; }
  const CString& GetPositionText() const { return m_positionText; }

 private:
  int m_shape = kMapShapeRect;
  COLORREF m_lineColor = 0xFF0000;
  CString m_coordsText;
  CString m_positionText;
};
