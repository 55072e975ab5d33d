#pragma once
// CDocument (an empty shell: the program keeps its page elsewhere) and the creation context
// a frame passes to the views it makes.
#include "platform/mfc/CmdTarget.h"

class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
};

struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;  // the view to make
  CDocument* m_pCurrentDoc = nullptr;
  void* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};
