#include "app/StartUpProgram.h"

#include "app/HelpFolder.h"
#include "app/MainFrame.h"
#include "foundation/CharsetChoice.h"
#include "foundation/DoctypeChoice.h"
#include "foundation/IMainFrameHost.h"
#include "design/DesignView.h"
#include "design/IQuickStylePanel.h"
#include "design/TableBehaviors.h"
#include "document/StartUp.h"
#include "insert/DoctypeDlg.h"
#include "panels/BillWnd.h"
#include "panels/EditTableLive.h"
#include "panels/SizingWnd.h"
#include "resources/Resources.h"
#include "source/KeyPopColour.h"
#include "tables/TableBA.h"
#include "dialogs/CharsetSelector.h"
#include "widgets/DebugWnd.h"
#include "windows/StyleEditors.h"
#include "windows/StyleSuctionDlg.h"
// The design view's grid overlay and its track slider.
#include "panels/GridTrackSlider.h"
#include "tables/GridOverlay.h"

namespace {

template <class Pointer>
void FillIfEmpty(ServiceSlot<Pointer>& slot, Pointer service) {
  if (!slot.Get()) slot.Set(service);
}

}  // namespace

void CProgramServices::Seal() {
  for (const auto& watched : m_watched) m_withdraw.push_back(watched());
  m_watched.clear();
}

void CProgramServices::Withdraw() {
  for (auto it = m_withdraw.rbegin(); it != m_withdraw.rend(); ++it) (*it)();
  m_withdraw.clear();
}

CProgramServices StartUpProgram() {
  CProgramServices started;
  started.Watch(g_charsetChooser);
  started.Watch(g_doctypeDialog);
  started.Watch(g_classDialogMaker);
  started.Watch(g_toolDialogMaker);
  started.Watch(g_colourChooser);
  started.Watch(g_tableBehaviorsMaker);
  started.Watch(g_tableBarMaker);
  started.Watch(g_quickStylePanelMaker);
  started.Watch(g_mainFrameMaker);
  started.Watch(g_helpFolder);

  StartUp();
  RegisterResources();
  FillIfEmpty<CharsetChooser>(g_charsetChooser, &CCharsetSelector::Choose);
  FillIfEmpty<DoctypeDialogRunner>(g_doctypeDialog, &CDoctypeDlg::Run);
  RegisterClassDialogs();
  RegisterSourceTools();
  RegisterTableEditing();
  FillIfEmpty<QuickStylePanelMaker>(g_quickStylePanelMaker, &MakeQuickStylePanel);
  // The style and attribute editors that the analysis and CSS windows open.
  static CStyleEditors styleEditors;
  started.Watch(g_styleEditors);
  FillIfEmpty<IStyleEditors*>(g_styleEditors, &styleEditors);
  // Style suction: the dialog that names the class an inline style becomes.
  static CStyleSuctionRunner styleSuction;
  started.Watch(g_styleSuctionDialog);
  FillIfEmpty<IStyleSuctionDialog*>(g_styleSuctionDialog, &styleSuction);
  FillIfEmpty<MainFrameMaker>(g_mainFrameMaker, &CMainFrame::Make);
  FillIfEmpty<HelpFolderFinder>(g_helpFolder, &GetHelpFilePath);
  // The design view's sizing bar.
  started.Watch(g_sizingBarMaker);
  FillIfEmpty<SizingBarMaker>(g_sizingBarMaker, &MakeSizingBar);
  // Table bar: the main frame's bar of table commands with its assist panels.
  RegisterTableBar();
  // The design view's grid overlay and the slider of its track button.
  started.Watch(g_gridOverlayMaker);
  started.Watch(g_gridTrackSliderMaker);
  RegisterGridOverlay();
  FillIfEmpty<GridTrackSliderMaker>(g_gridTrackSliderMaker, &MakeGridTrackSlider);

  started.Seal();
  return started;
}
