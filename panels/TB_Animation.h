#pragma once
// CTB_Animation (dialog 310): the panel of "アニメーションたたき台". It builds a two-step keyframe
// animation of the element from two captured inline styles: the user styles the element as it
// should start and captures it, then as it should end and captures that; a trial plays the
// animation on the page (and is taken away again); attaching writes a @keyframes rule into a
// STYLE element of the page, the duration and count into the element's inline style, and an
// event attribute that starts (or stops) the animation into the element's start tag.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "panels/TB_Base.h"
#include "widgets/MyBitmap.h"

class CTB_Animation : public CTB_Base {
  DECLARE_DYNAMIC(CTB_Animation)

 public:
  static constexpr UINT IDD = 310;
  static constexpr int IDC_CAPTURE_FROM = 1004;
  static constexpr int IDC_CAPTURE_TO = 1005;
  static constexpr int IDC_TEST = 1006;
  static constexpr int IDC_STOP = 1007;
  static constexpr int IDC_SET_START = 1008;
  static constexpr int IDC_SET_STOP = 1009;
  static constexpr int IDC_COUNT = 1012;
  static constexpr int IDC_DURATION = 1013;
  static constexpr int IDC_START_EVENT = 1014;
  static constexpr int IDC_STOP_EVENT = 1015;
  static constexpr int IDC_FROM = 1016;
  static constexpr int IDC_TO = 1017;
  static constexpr int IDC_ARROWS = 1148;  // to 1151

  explicit CTB_Animation(CWnd* parent = nullptr);
  ~CTB_Animation() override;

  BOOL OnInitDialog() override;

  // The rule text for the name from the two captured styles.
  static CString BuildKeyframes(const CString& name, const CString& from, const CString& to);
  // The base followed by the first number no @keyframes rule of the page's sheets uses.
  CString NewKeyframesName(LPCWSTR base) const;

  void OnCaptureFrom();
  void OnCaptureTo();
  void OnTest();
  void OnStop();
  void OnSetStartEvent();
  void OnSetStopEvent();

  IHTMLElement* GetElement() const { return m_element; }
  BOOL IsTrialRunning() const { return m_trial; }

 protected:
  BOOL CanAct() const;
  void FillNumberLists();
  void CreateArrows();
  void Restore();
  // The STYLE element the rules go into: the owner of the page's last STYLE sheet, or a new one.
  CElementPtr StyleElement() const;
  void RemoveFromStyleSheet();
  CString ComboText(int id) const;
  // Writes the event attribute with the script into the element's start tag; an empty script
  // attaches a new animation (rule, times and the script that starts it). False, after saying
  // so, when no event was chosen.
  BOOL AttachEvent(int comboId, const CString& script);
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

 private:
  CElementPtr m_element;
  CString m_trialKeyframes;
  CElementPtr m_trialStyle;  // the STYLE element holding the trial's rule
  CString m_savedName;
  CString m_savedDuration;
  CString m_savedCount;
  BOOL m_shown = FALSE;
  BOOL m_trial = FALSE;
  MyBitmapA m_arrows;
};
