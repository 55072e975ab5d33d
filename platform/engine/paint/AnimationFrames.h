#pragma once
// Repainting a page shown in a window while its transitions or animations run: each
// painting that leaves something running asks for the next one a frame later, so
// that the window shows the values the clock gives. UI thread only.
#include "platform/win/WinTypes.h"

namespace engine {

class Document;

class AnimationFrames {
 public:
  explicit AnimationFrames(Document* document) : m_document(document) {}
  ~AnimationFrames();
  AnimationFrames(const AnimationFrames&) = delete;
  AnimationFrames& operator=(const AnimationFrames&) = delete;

  // After a painting of the page into its window: arms the next frame while something runs.
  void painted(HWND window);
  // The page's window changed: a frame pending for the old one is dropped.
  void windowChanged(HWND previous);
  bool pending() const { return m_timerWindow != nullptr; }

 private:
  void disarm();
  static void OnTimer(HWND window, UINT message, UINT_PTR id, DWORD time);

  Document* m_document;
  HWND m_timerWindow = nullptr;
};

}  // namespace engine
