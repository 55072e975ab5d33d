#pragma once
// CTB_RGradation (dialog 319): the panel of the radial gradient. It edits the element's
// background-image as a radial gradient: the shape, the size (a keyword on one slider, or
// horizontal and vertical percents of the element's box on two more), the centre (a free
// picker in percent and a picker of the nine keyword positions) and the colour stops on the
// rail every gradient panel has (GradientStopsPanel.h). Every change is written at once as
// "radial-gradient(shape size at position,stops)" and the element's source follows.
//
// Threads: UI thread only.
#include "panels/GradientStopsPanel.h"
#include "widgets/MyA_Locator.h"

class CTB_RGradation : public CGradientStopsPanel {
  DECLARE_DYNAMIC(CTB_RGradation)

 public:
  static constexpr UINT IDD = 319;
  static constexpr int IDC_SHAPE = 1012;
  static constexpr int IDC_SIZE = 1016;
  static constexpr int IDC_POSITION = 1017;
  static constexpr int IDC_SIZE_KEYWORD = 1027;
  static constexpr int IDC_SIZE_X = 1028;
  static constexpr int IDC_SIZE_Y = 1029;

  explicit CTB_RGradation(CWnd* parent = nullptr);
  ~CTB_RGradation() override;

  BOOL OnInitDialog() override;

  void LoadFromElement() override;
  void LoadControls();
  // "shape size position,stops", e.g. "ellipse farthest-corner at center,#000000 0%,#ffffff 100%";
  // false (and nothing built) when the size or position box holds words no gradient takes.
  bool BuildValue(CString& out) const;
  // Writes the gradient; a size or position that is no CSS writes nothing.
  void Apply();

  // The size box's words as the gradient writes them: one of the four extent keywords, or
  // one or two lengths or percentages that are not negative (full-width digits read as
  // half-width); false for anything else.
  static bool ReadSizeText(const CString& typed, CString& size);
  // The position box's words as the gradient writes them: "at" and one to four of left,
  // right, top, bottom, center, lengths and percentages ("at" may be left out); false for
  // anything else.
  static bool ReadPositionText(const CString& typed, CString& position);

  // The percent a keyword size means for a box and a centre in it (0 for an empty box).
  static void KeywordSizePercents(int keyword, const RECT& box, int xPercent, int yPercent, int& width, int& height);
  // The number of a keyword position pair (0..8), 4 for "center", -1 for anything else.
  static int KeywordPairIndex(const CString& words);

  CMyA_Locator m_locator;
  CMyA_LimLocator m_keywords;

 protected:
  int PercentOf(const CString& word, BOOL horizontal) const;
  int SliderPos(int id) const;
  void SetSliderPos(int id, int pos);
  void Written();
  void DispatchToWidgets(MSG* msg, POINT at) override;
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnTrackbarScroll(WPARAM wParam, LPARAM lParam);
  void OnSizeEdited();
  void OnShapeChosen();
  void OnPaint();
  DECLARE_MESSAGE_MAP()
};
