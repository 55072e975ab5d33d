// Pictures of the style panels as a person sees them, written into the build tree to be looked
// at: each panel shown beside a button is painted over its whole window (its controls and
// pictures drawn, not one flat colour).
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <set>
#include <string>

#include "panels/TB_BorderSlider.h"
#include "panels/TB_Borders.h"
#include "panels/TB_BoxModel.h"
#include "panels/TB_ClassClear.h"
#include "panels/TB_Color.h"
#include "panels/TB_FontsizeUp.h"
#include "panels/TB_Indent.h"
#include "panels/TB_LeftBorderType.h"
#include "panels/TB_Margins.h"
#include "panels/TB_SetClear.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/WinApp.h"
#include "resources/Resources.h"
#include "tests/panels/PanelTestSupport.h"

namespace {

// Thirteen panel kinds go through the same steps: create, show beside a button, pump, capture,
// check, write the picture, destroy. They are held as CTB_Base pointers, so the loop needs only
// the template id to make each one.
TEST(StylePanelPictures, EveryPanelPaintsItsWholeWindow) {
  InstallHeadlessDisplay();
  RegisterResources();
  InitCommonControls();
  CWinApp app{u"Quorvane"};
  struct Shot {
    // Both the trace label and the end of the picture's file name, so two entries with the same
    // name would overwrite each other's picture.
    const char* name;
    std::unique_ptr<CTB_Base> panel;
    UINT templateId;
  };
  // Margins and padding are different classes made from the same template, 222, so the ids here
  // need not be unique.
  Shot shots[] = {
      {"border-kind", std::make_unique<CTB_BorderType>(), 211},
      {"colour", std::make_unique<CTB_Color>(), 212},
      {"step-up", std::make_unique<CTB_BorderLeftSizeUp>(), 217},
      {"step-down", std::make_unique<CTB_WidthDown>(), 218},
      {"indent", std::make_unique<CTB_Indent>(), 221},
      {"margins", std::make_unique<CTB_Margins>(), 222},
      {"padding", std::make_unique<CTB_Padding>(), 222},
      {"clear", std::make_unique<CTB_SetClear>(), 255},
      {"style-clear", std::make_unique<CTB_StyleClear>(), 259},
      {"class-clear", std::make_unique<CTB_ClassClear>(), 286},
      {"border-slider", std::make_unique<CTB_BorderSlider>(), 284},
      {"borders", std::make_unique<CTB_Borders>(), 294},
      {"box-model", std::make_unique<CTB_BoxModel>(), 307},
  };
  for (Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    // A failed ASSERT leaves the whole test, so the panels later in the table are then not drawn
    // either.
    ASSERT_TRUE(shot.panel->Create(shot.templateId, nullptr));
    const RECT anchor{40, 40, 64, 62};
    shot.panel->ShowAt(&anchor);
    PumpPending();
    if (auto* margins = dynamic_cast<CTB_Margins*>(shot.panel.get())) {
      // One side left out: its strip of the diagram turns white.
      margins->CheckDlgButton(CTB_Margins::IDC_TOP, BST_UNCHECKED);
      // CheckDlgButton changes only the check state and sends no BN_CLICKED, so the command is
      // sent by hand to make the panel react before the capture.
      margins->SendMessage(WM_COMMAND, MAKEWPARAM(CTB_Margins::IDC_TOP, BN_CLICKED), 0);
    }
    cairo_surface_t* picture = CaptureWindow(shot.panel->GetSafeHwnd());
    ASSERT_NE(picture, nullptr);
    RECT window{};
    shot.panel->GetWindowRect(&window);
    EXPECT_EQ(cairo_image_surface_get_width(picture), window.right - window.left);
    EXPECT_EQ(cairo_image_surface_get_height(picture), window.bottom - window.top);
    // Cairo requires a flush before the pixels are read directly from the surface's memory.
    cairo_surface_flush(picture);
    std::set<uint32_t> colours;
    for (int y = 0; y < cairo_image_surface_get_height(picture); ++y) {
      // The stride is in bytes and may exceed four times the width, so the row is found on the
      // byte pointer before the cast.
      auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture) +
                                                    y * cairo_image_surface_get_stride(picture));
      // The mask drops the top byte, so pixels differing only there count as one colour.
      for (int x = 0; x < cairo_image_surface_get_width(picture); ++x) colours.insert(row[x] & 0xFFFFFF);
    }
    EXPECT_GT(colours.size(), 3u) << "text, frames and faces";
    // The box-model panel lies on its diagram: the margin's orange shows.
    if (std::string(shot.name) == "box-model") EXPECT_TRUE(colours.count(0xF9CC9D)) << "the diagram";
    cairo_surface_write_to_png(picture, (std::string(QV_PANELS_PICTURES) + "/style-panel-" + shot.name + ".png").c_str());
    cairo_surface_destroy(picture);
    shot.panel->DestroyWindow();
  }
}

}  // namespace
