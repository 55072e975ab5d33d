// The design view's element behaviours: the 2-D edit behaviour object it owns.
#include "design/Behave.h"
#include "design/DesignView.h"
#include "design/TableBehaviors.h"

void CDesignView::CreateBehaviorObject() {
  CComPtr<CBehave> behave = CBehave::Create(this);
  m_behave = behave;
  m_behaveFactory.Release();
  behave->QueryInterface(IID_IElementBehaviorFactory, reinterpret_cast<void**>(&m_behaveFactory));
}

void CDesignView::ReleaseBehaviors() {
  m_behaveFactory.Release();
  m_behave = nullptr;
  if (m_tables) m_tables->DetachAll();
}
