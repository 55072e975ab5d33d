// What the value boxes of the style panels write into the page: the words the user meant, or
// nothing when the words are no CSS value.
#include <gtest/gtest.h>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "panels/TB_RGradation.h"
#include "platform/win/Controls.h"
#include "resources/CommandIds.h"
#include "tests/app/EndToEndPage.h"

namespace {

const char kValuesPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>値</title>\n</head>\n<body>\n"
    "<div id=\"sun\" style=\"width: 200px; height: 100px; background-image: radial-gradient(circle 40px at left top, "
    "#ff0000 0%, #0000ff 100%)\">太陽</div>\n</body>\n</html>\n";

class EndToEndWindowsValues : public EndToEndPageTest {
 protected:
  void SetUp() override { OpenPage("qv-windows-values-e2e", kValuesPage); }
  // Types into the panel's box and leaves it, as a click elsewhere does.
  void TypeAndLeave(CWnd& panel, int id, const char16_t* text) {
    panel.SetDlgItemText(id, text);
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(::GetDlgItem(panel.GetSafeHwnd(), id)));
    driver->Pump();
  }
  std::u16string BoxText(CWnd& panel, int id) {
    CString text;
    panel.GetDlgItemText(id, text);
    return text.GetString();
  }
};

}  // namespace

TEST_F(EndToEndWindowsValues, ARadialSizeThatIsNoLengthIsNotWrittenAndAFullWidthOneIs) {
  View()->SelectElement(El(u"sun"));
  auto* panel = dynamic_cast<CTB_RGradation*>(ShowPanelFor(command::kRadialGradient));
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(BoxText(*panel, CTB_RGradation::IDC_SIZE), u"40px");
  const std::string before = Inline(u"sun", u"background-image");
  const std::string tagBefore = SourceStartTag("sun");
  Frame()->ClearModified();

  for (const char16_t* typed : {u"abcpx", u"abc", u"-10px", u"10px;color:red"}) {
    TypeAndLeave(*panel, CTB_RGradation::IDC_SIZE, typed);
    EXPECT_EQ(Inline(u"sun", u"background-image"), before);
    EXPECT_EQ(SourceStartTag("sun"), tagBefore);
    // The box shows the element's size again.
    EXPECT_EQ(BoxText(*panel, CTB_RGradation::IDC_SIZE), u"40px");
  }
  EXPECT_EQ(Frame()->IsModified(), 0);

  TypeAndLeave(*panel, CTB_RGradation::IDC_SIZE, u"６０ｐｘ");
  EXPECT_EQ(BoxText(*panel, CTB_RGradation::IDC_SIZE), u"60px");
  EXPECT_EQ(Inline(u"sun", u"background-image").find("radial-gradient(circle 60px at left top,"), 0u)
      << Inline(u"sun", u"background-image");
  EXPECT_NE(SourceStartTag("sun").find("circle 60px at left top"), std::string::npos) << SourceStartTag("sun");
}
