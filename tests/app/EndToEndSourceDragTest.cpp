// Dragging selected text inside the source view of the running editor with the mouse: a plain
// drag moves the text (forward or backward), Ctrl copies it, a drop nowhere leaves the text;
// the caret ends right after the dropped text, the drag's yellow background is gone, every
// drag takes one "DnD" snapshot and the design view follows at the full update. Dropped files
// become escaped snippets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/DataObj.h"
#include "sync/UndoStore.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/InterDropTarget.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "source/RichEditOleCallback.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kSourceDragSourceToDesign = 32799;

const char kSourceDragPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>ドラッグの見本</title>\n</head>\n"
    "<body>\n<p id=\"a\">りんごとみかん</p>\n<p id=\"b\">ばなな</p>\n</body>\n</html>\n";

class EndToEndSourceDrag : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-sdrag-e2e", kSourceDragPage);
    ASSERT_FALSE(HasFatalFailure());
    driver->Frame()->ActivateSourcePane();
  }

  CRichSView* Edit() const { return driver->SourceEdit(); }
  LONG Find(const std::u16string& part) const {
    const size_t at = Source().find(part);
    EXPECT_NE(at, std::u16string::npos) << Utf16ToUtf8(part);
    return static_cast<LONG>(at);
  }
  // The screen point in the middle of the character at index.
  POINT ScreenPointOf(LONG index) const {
    const CPoint a = Edit()->PosFromChar(static_cast<UINT>(index));
    const CPoint b = Edit()->PosFromChar(static_cast<UINT>(index + 1));
    POINT p{b.y == a.y && b.x > a.x ? (a.x + b.x) / 2 : a.x + 2, a.y + 4};
    ::ClientToScreen(Edit()->GetSafeHwnd(), &p);
    return p;
  }
  // Presses on the selection, moves past the drag distance (the control starts its drag),
  // then to `to`, where the button comes up.
  void DragSelectionTo(POINT to, bool control) {
    LONG a = 0, b = 0;
    Edit()->GetSel(a, b);
    const POINT from = ScreenPointOf(a + 1);
    if (control) InjectKey(VK_CONTROL, true);
    InjectMouseMove(from);
    InjectMouseButton(MouseButton::Left, true, from);
    driver->Pump();
    InjectMouseMove(POINT{from.x + 12, from.y + 6});
    InjectMouseMove(POINT{to.x + 1, to.y});
    InjectMouseMove(to);
    InjectMouseButton(MouseButton::Left, false, to);
    driver->Pump();
    if (control) InjectKey(VK_CONTROL, false);
    driver->Pump();
  }
  COLORREF BackColourAt(LONG index) {
    LONG a = 0, b = 0;
    Edit()->GetSel(a, b);
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_BACKCOLOR;
    Edit()->SetSel(index, index + 1);
    Edit()->GetSelectionCharFormat(cf);
    Edit()->SetSel(a, b);
    return (cf.dwEffects & CFE_AUTOBACKCOLOR) ? CLR_INVALID : cf.crBackColor;
  }
  std::u16string TextOf(const char16_t* id) const {
    CComBSTR text;
    static_cast<IHTMLElement*>(driver->DesignDocument()->elementById(id))->get_innerText(&text);
    return std::u16string(text ? text : u"", SysStringLen(text));
  }
};

TEST_F(EndToEndSourceDrag, DragsMoveForwardAndBackwardCopyWithCtrlAndLeaveTheTextWhenDroppedNowhere) {
  struct Case {
    const char* name;
    const char16_t* dragged;
    const char16_t* dropBefore;  // the drop point is the start of this text
    bool control;
    const char16_t* expectA;
    const char16_t* expectB;
    const char16_t* beforeCaret;  // the source text right before the caret
    int snapshots;                // taken by the drag and the drop
  } cases[] = {
      {"move forward", u"りんご", u"ばなな", false, u"とみかん", u"りんごばなな", u"りんご", 2},
      {"move backward", u"ばなな", u"とみかん", false, u"りんごばななとみかん", u"", u"りんごばなな", 2},
      {"copy", u"りんご", u"ばなな", true, u"りんごとみかん", u"りんごばなな", u"りんご", 2},
  };
  const std::u16string original = Source();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LONG s = Find(c.dragged);
    const LONG n = static_cast<LONG>(std::u16string(c.dragged).size());
    Edit()->SetSel(s, s + n);
    const int before = driver->UndoStore().CountSnapshots();
    DragSelectionTo(ScreenPointOf(Find(c.dropBefore)), c.control);
    EXPECT_EQ(Edit()->IsOwnDragging(), 0);
    LONG a = 0, b = 0;
    Edit()->GetSel(a, b);
    EXPECT_EQ(a, b) << "the caret stands right after the dropped text";
    const std::u16string text = Source();
    const std::u16string left(c.beforeCaret);
    ASSERT_GE(a, static_cast<LONG>(left.size()));
    EXPECT_EQ(text.substr(static_cast<size_t>(a) - left.size(), left.size()), left) << Utf16ToUtf8(text);
    for (LONG i = 0; i < static_cast<LONG>(text.size()); ++i)
      ASSERT_NE(BackColourAt(i), 0x0000FFFFu) << "no yellow left at " << i;
    EXPECT_EQ(driver->UndoStore().CountSnapshots(), before + c.snapshots);
    EXPECT_EQ(driver->SyncState(), 2);
    driver->Command(kSourceDragSourceToDesign);
    ASSERT_TRUE(driver->WaitReady());
    EXPECT_EQ(TextOf(u"a"), c.expectA);
    EXPECT_EQ(TextOf(u"b"), c.expectB);
    driver->Display()->SetModalHook([](const ModalRequest&) { return IDNO; });
    ASSERT_TRUE(ShowPage(*driver, m_page.string()));
    ASSERT_EQ(Source(), original);
    driver->Frame()->ActivateSourcePane();
  }

  // Released where no window takes drops: the text stays, selected, without the highlight.
  const LONG s = Find(u"ばなな");
  Edit()->SetSel(s, s + 3);
  const int before = driver->UndoStore().CountSnapshots();
  DragSelectionTo(POINT{1910, 1070}, false);
  EXPECT_EQ(Source(), original);
  LONG a = 0, b = 0;
  Edit()->GetSel(a, b);
  EXPECT_EQ(a, s);
  EXPECT_EQ(b, s + 3);
  EXPECT_EQ(BackColourAt(s), CLR_INVALID);
  EXPECT_EQ(driver->UndoStore().CountSnapshots(), before + 1) << "one DnD snapshot";
}

// Dropped in the band along the bottom edge, where hovering scrolls the view instead of moving
// the drop caret: the text lands under the pointer and leaves its old place, and nothing else
// of the page goes (the drop used to replace the dragged text by itself and the move then
// deleted the three characters after it).
TEST_F(EndToEndSourceDrag, AMoveDroppedInTheScrollingEdgeBandMovesTheTextWhole) {
  const std::u16string original = Source();
  const LONG s = Find(u"りんご");
  Edit()->SetSel(s, s + 3);
  RECT client{};
  Edit()->GetClientRect(&client);
  POINT to{60, client.bottom - 3};
  ::ClientToScreen(Edit()->GetSafeHwnd(), &to);
  DragSelectionTo(to, false);
  const std::u16string text = Source();
  const size_t at = text.find(u"りんご");
  ASSERT_NE(at, std::u16string::npos) << "the dragged text is somewhere";
  EXPECT_EQ(text.find(u"りんご", at + 1), std::u16string::npos) << "and only once";
  std::u16string without = text, originalWithout = original;
  without.erase(at, 3);
  originalWithout.erase(static_cast<size_t>(s), 3);
  EXPECT_EQ(without, originalWithout) << Utf16ToUtf8(text);
}

TEST_F(EndToEndSourceDrag, ADragOntoItselfShowsNoEffect) {
  const LONG s = Find(u"りんごとみかん");
  Edit()->SetSel(s, s + 7);
  DragSelectionTo(ScreenPointOf(s + 3), false);
  EXPECT_NE(Source().find(u"りんごとみかん"), std::u16string::npos);
  EXPECT_EQ(Source().find(u"りんごとみかんりんご"), std::u16string::npos);
}

TEST_F(EndToEndSourceDrag, FileSnippetsFollowTheExtensionAndEscapeTheReference) {
  struct {
    const char16_t* reference;
    const char16_t* snippet;
  } cases[] = {
      {u"img/a.JPG", u"<img src=\"img/a.JPG\" >"},
      {u"s.css", u"<link href=\"s.css\" rel=\"stylesheet\" type=\"text/css\" >"},
      {u"x.js", u"<script language=\"javascript\" src=\"x.js\" ></script>"},
      {u"p.htm", u"<a href=\"p.htm\" > Link To: p.htm </a>"},
      {u"m.wav", u"<bgsound src='m.wav' volume='50' loop='false' >"},
      {u"v.avi", u"<embed src='v.avi' width='320' height='200'>"},
      {u"notes.txt", u""},
      // A quote in a file name neither ends the value nor adds an attribute.
      {u"a\" onerror=\"x.png", u"<img src=\"a&quot; onerror=&quot;x.png\" >"},
      {u"it's.wav", u"<bgsound src='it&#39;s.wav' volume='50' loop='false' >"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CInterDropTarget::FileSnippet(c.reference), c.snippet) << Utf16ToUtf8(c.reference);
  EXPECT_EQ(CInterDropTarget::EdgeScrollSpeed(0, 40), 300);
  EXPECT_EQ(CInterDropTarget::EdgeScrollSpeed(39, 40), 30);
  EXPECT_EQ(CInterDropTarget::EdgeScrollSpeed(40, 40), 0);
}

}  // namespace
