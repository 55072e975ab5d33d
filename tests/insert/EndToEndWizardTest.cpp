// The six style wizards in the running editor, driven through their pages' controls: each
// writes the rules of its sample's classes into the head of the source (under numbered names
// where the page already uses a class) and the sample's markup at the source caret, and the
// design view shows it after the refresh. Each wizard's picture is kept for looking at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <cairo.h>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "insert/WizImg.h"
#include "insert/WizLink.h"
#include "insert/WizList.h"
#include "insert/WizOption.h"
#include "insert/WizP.h"
#include "insert/WizTable.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "tests/dialogs/SharedEditorTest.h"
#include "tests/dialogs/WhenModal.h"
#include "tests/widgets/DialogTestUtil.h"

namespace {

namespace fs = std::filesystem;

const char kWizardPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>ウィザード</title>\n</head>\n"
    "<body>\n<p class=\"cell\">使用中</p><p class=\"anchor\">使用中</p><p class=\"liexample\">使用中</p>\n"
    "<div id=\"at\">ここ</div>\n</body>\n</html>\n";

// The colour of one pixel of a window, as 0xRRGGBB; -1 outside it.
long PixelOf(HWND window, POINT at) {
  cairo_surface_t* surface = CaptureWindow(window);
  if (!surface) return -1;
  cairo_surface_flush(surface);
  long colour = -1;
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  if (at.x >= 0 && at.y >= 0 && at.x < width && at.y < height) {
    const unsigned char* row = cairo_image_surface_get_data(surface) + at.y * cairo_image_surface_get_stride(surface);
    colour = static_cast<long>(reinterpret_cast<const uint32_t*>(row)[at.x] & 0xFFFFFF);
  }
  cairo_surface_destroy(surface);
  return colour;
}

// The left border's middle and the first cell's middle of a page's first table, in its view.
struct TablePixels {
  long border = -1;
  long cell = -1;
};
TablePixels PixelsOfTable(engine::Document& page, engine::Node* within, HWND window) {
  TablePixels pixels;
  engine::Element* table = SharedEditorTest::FirstOfTag(within, u"table");
  engine::Element* cell = table ? SharedEditorTest::FirstOfTag(table, u"td") : nullptr;
  if (!table || !cell) return pixels;
  const RECT t = page.layout().boundingClientRect(table);
  const RECT c = page.layout().boundingClientRect(cell);
  // The views may place their pages a pixel or two apart: the first coloured pixel near the
  // table's left edge is its border.
  for (LONG x = t.left - 4; x <= t.left + 6 && (pixels.border == -1 || pixels.border == 0xFFFFFF); ++x)
    pixels.border = PixelOf(window, POINT{x, (t.top + t.bottom) / 2});
  // Below the baseline of "Cell", which has no descenders.
  pixels.cell = PixelOf(window, POINT{(c.left + c.right) / 2, c.bottom - 2});
  return pixels;
}

engine::Element* Control(engine::Document& page, const char16_t* id) {
  engine::Element* e = page.elementById(id);
  EXPECT_NE(e, nullptr) << Utf16ToUtf8(id);
  return e;
}
void Choose(engine::Document& page, const char16_t* id, const char16_t* option) {
  if (engine::Element* e = Control(page, id)) CElementPtr(static_cast<IHTMLElement*>(e)).SelectOptionByText(option);
}
void Type(engine::Document& page, const char16_t* id, const char16_t* value) {
  if (engine::Element* e = Control(page, id)) CElementPtr(static_cast<IHTMLElement*>(e)).SetInputValue(value);
}
void Check(engine::Document& page, const char16_t* id) {
  if (engine::Element* e = Control(page, id)) page.host().forms().setChecked(e, true);
}

class EndToEndWizard : public SharedEditorTest {
 protected:
  void SetUp() override {
    SharedEditorTest::SetUp();
    if (HasFatalFailure()) return;
    OpenPage(kWizardPage);
  }

  std::string Source8() const { return Utf16ToUtf8(Source()); }
  // The caret put after "ここ" in the source view, as a click there puts it: the source view
  // becomes the active one.
  int PlaceCaret() {
    const size_t at = Source().find(u"ここ");
    EXPECT_NE(at, std::u16string::npos);
    Frame()->ActivateSourcePane();
    driver->SourceEdit()->SetSel(static_cast<LONG>(at + 2), static_cast<LONG>(at + 2));
    return static_cast<int>(at + 2);
  }
  // Runs the wizard's command; once its page is complete `setup` sets its controls, the
  // sample is refreshed as leaving a control does, its picture is taken and OK is pressed.
  template <class Wizard>
  void Run(UINT command, const char* picture, std::function<void(engine::Document&)> setup,
           TablePixels* sample = nullptr) {
    bool ran = false;
    modalstep::WhenModal<Wizard>([&](Wizard& wizard) {
      engine::DocumentView* view = wizard.GetDocumentView();
      engine::Document* page = view ? view->document() : nullptr;
      if (!page || page->readyState() != u"complete" || !page->elementById(u"ButtonOK")) return false;
      setup(*page);
      wizard.RefreshSample();
      fs::create_directories("pictures");
      EXPECT_TRUE(CaptureWindowToPng(wizard.GetSafeHwnd(), (std::string("pictures/") + picture).c_str()));
      if (sample) *sample = PixelsOfTable(*page, page->elementById(u"mihon"), view->window());
      wizard.OnButtonOK(nullptr);
      ran = true;
      return true;
    });
    driver->Command(command);
    EXPECT_TRUE(ran) << picture;
  }
  // The text the wizard put at the caret: from the caret to the text that followed it.
  std::string Inserted(int caret) const {
    const std::u16string source = Source();
    const size_t end = source.find(u"\r</div>", static_cast<size_t>(caret));
    return Utf16ToUtf8(source.substr(static_cast<size_t>(caret), end - static_cast<size_t>(caret)));
  }
  std::string Head() const {
    const std::string source = Source8();
    return source.substr(0, source.find("</head>"));
  }

};

TEST_F(EndToEndWizard, TableWizardWritesItsTableAndTheRulesOfItsClasses) {
  int caret = PlaceCaret();
  const int headLength = static_cast<int>(Head().size());
  TablePixels sample;
  Run<CWizTable>(command::kWizardTable, "wizard_table.png", [](engine::Document& page) {
    Choose(page, u"row_num", u"3");
    Choose(page, u"col_num", u"2");
    Check(page, u"input_s_display_liheader");
    Choose(page, u"select_s_border-left-style_frame", u"実線【solid】");
    Choose(page, u"select_s_border-left-width_frame", u"3【3px】");
    Type(page, u"input_s_border-left-color_frame", u"red");
    Type(page, u"input_s_background-color_cell", u"yellow");
    Choose(page, u"select_a_cellSpacing_frame", u"0");
  }, &sample);
  const std::string head = Head();
  EXPECT_NE(head.find(".frame {"), std::string::npos) << head;
  EXPECT_NE(head.find("solid"), std::string::npos) << head;
  EXPECT_NE(head.find(".cell1 {"), std::string::npos) << "the page uses \"cell\" already: " << head;
  EXPECT_EQ(head.find(".liheader"), std::string::npos) << head;
  EXPECT_EQ(head.find("font-size: 9pt"), std::string::npos) << "the page's own rules stay in the wizard: " << head;
  caret += static_cast<int>(Head().size()) - headLength;
  const std::string table = Inserted(caret);
  EXPECT_EQ(table.rfind("<table", 0), 0u) << table;
  EXPECT_NE(table.find("class=\"frame\""), std::string::npos) << table;
  EXPECT_NE(table.find("collapse"), std::string::npos) << table;
  EXPECT_NE(table.find("class=\"cell1\""), std::string::npos) << table;
  EXPECT_EQ(table.find("liheader"), std::string::npos) << table;
  EXPECT_EQ(table.find("mihonheader\""), std::string::npos) << table;
  EXPECT_LT(table.find("<tbody"), table.find("<thead")) << table;
  size_t cells = 0;
  for (size_t at = table.find(">Cell<"); at != std::string::npos; at = table.find(">Cell<", at + 1)) ++cells;
  EXPECT_EQ(cells, 6u) << table;
  EXPECT_NE(table.find(">Head<"), std::string::npos) << table;
  Refresh();
  engine::Document* design = driver->DesignDocument();
  ASSERT_NE(design, nullptr);
  EXPECT_NE(Utf16ToUtf8(design->body()->innerHtml()).find("class=\"frame\""), std::string::npos);
  // The design view shows the table as the wizard's sample showed it: its red left border and
  // its yellow cells.
  EXPECT_EQ(sample.border, 0xFF0000L);
  EXPECT_EQ(sample.cell, 0xFFFF00L);
  const TablePixels shown = PixelsOfTable(*design, design->body(), driver->DesignWindow());
  EXPECT_EQ(shown.border, sample.border) << head << "\n" << Utf16ToUtf8(design->body()->innerHtml());
  EXPECT_EQ(shown.cell, sample.cell);
}

TEST_F(EndToEndWizard, LinkWizardWritesTheLinkAndItsFourStatesUnderANewName) {
  const int caret = PlaceCaret();
  Run<CWizLink>(command::kWizardLink, "wizard_link.png", [](engine::Document& page) {
    Type(page, u"input_s_color_hover", u"green");
    Choose(page, u"select_s_text-decoration_frame", u"なし【none】");
  });
  const std::string head = Head();
  for (const char* rule : {".anchor1 {", ".anchor1:link {", ".anchor1:hover {"})
    EXPECT_NE(head.find(rule), std::string::npos) << rule << "\n" << head;
  EXPECT_EQ(head.find(".frame"), std::string::npos) << head;
  EXPECT_EQ(head.find("li {"), std::string::npos) << head;
  const std::string source = Source8();
  EXPECT_NE(source.find("class=\"anchor1\""), std::string::npos) << source;
  EXPECT_GT(static_cast<int>(source.find("class=\"anchor1\"")), caret);
  Refresh();
}

TEST_F(EndToEndWizard, TheSampleLinkLeadsToItsFileOnlyAfterAWarningAndTheContextAndSystemMenusLeadBack) {
  const fs::path target = fs::temp_directory_path() / ("qv-wizard-target-" + std::to_string(::getpid()) + ".html");
  std::ofstream(target, std::ios::binary) << "<!DOCTYPE html><html><body><p id=\"target\">行き先</p></body></html>";
  std::vector<int> answers;  // for the warnings, in turn
  std::vector<ModalRequest> warnings;
  driver->Display()->SetModalHook([&](const ModalRequest& r) {
    warnings.push_back(r);
    const int answer = answers.empty() ? IDCANCEL : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return answer;
  });
  // A press on the sample link, as the user gives it.
  const auto clickSample = [](CWizLink& wizard, engine::Document& page) {
    engine::Element* sample = page.elementById(u"mihon");
    engine::Element* link = nullptr;
    for (engine::Node* n = sample ? sample->firstChild() : nullptr; n && !link; n = n->nextSibling())
      if (auto* e = dynamic_cast<engine::Element*>(n); e && e->localName() == u"a") link = e;
    ASSERT_NE(link, nullptr);
    const RECT place = page.layout().boundingClientRect(link);
    POINT at{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    ::ClientToScreen(wizard.GetDocumentView()->window(), &at);
    // Apart from any press before, so that it is no double click.
    CHeadlessDriver::Tick(1000);
    InjectMouseMove(at);
    InjectMouseButton(MouseButton::Left, true, at);
    InjectMouseButton(MouseButton::Left, false, at);
    dialogtest::PumpPending();
  };
  int stage = 0;
  modalstep::WhenModal<CWizLink>([&](CWizLink& wizard) {
    engine::Document* page = wizard.GetDocumentView() ? wizard.GetDocumentView()->document() : nullptr;
    if (!page || page->readyState() != u"complete") return false;
    if (stage == 0) {
      if (!page->elementById(u"ButtonOK")) return false;
      Type(*page, u"input_a_href_anchor", Utf8ToUtf16(target.string()).c_str());
      wizard.RefreshSample();
      // Declined: the wizard's page stays.
      clickSample(wizard, *page);
      EXPECT_EQ(warnings.size(), 1u);
      EXPECT_FALSE(wizard.IsAwayFromPage());
      // Accepted: the link's file is shown.
      answers = {IDOK};
      clickSample(wizard, *page);
      EXPECT_EQ(warnings.size(), 2u);
      EXPECT_TRUE(wizard.IsAwayFromPage());
      stage = 1;
      return false;
    }
    if (stage == 1) {
      if (!page->elementById(u"target")) return false;
      // The way back: a right click on the page shown opens the context menu, whose item
      // (chosen here as the user chooses it) leads back.
      std::vector<UINT> offered;
      SetMenuChoiceHook([&offered](HMENU menu, UINT, POINT, HWND) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) offered.push_back(GetMenuItemID(menu, i));
        return command::kWizardBack;
      });
      const RECT place = page->layout().boundingClientRect(page->elementById(u"target"));
      POINT at{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
      ::ClientToScreen(wizard.GetDocumentView()->window(), &at);
      CHeadlessDriver::Tick(1000);
      InjectMouseMove(at);
      InjectMouseButton(MouseButton::Right, true, at);
      InjectMouseButton(MouseButton::Right, false, at);
      dialogtest::PumpPending();
      SetMenuChoiceHook(nullptr);
      EXPECT_NE(std::find(offered.begin(), offered.end(), command::kWizardBack), offered.end())
          << "the page's context menu offers the way back";
      stage = 2;
      return false;
    }
    if (stage == 2) {
      // Back on the wizard's page; away once more, for the other way back.
      if (!page->elementById(u"ButtonOK")) return false;
      EXPECT_FALSE(wizard.IsAwayFromPage());
      Type(*page, u"input_a_href_anchor", Utf8ToUtf16(target.string()).c_str());
      wizard.RefreshSample();
      answers = {IDOK};
      clickSample(wizard, *page);
      EXPECT_TRUE(wizard.IsAwayFromPage());
      stage = 3;
      return false;
    }
    if (stage == 3) {
      if (!page->elementById(u"target")) return false;
      // Alt+Space opens the window's system menu, whose first item is the way back.
      UINT first = 0;
      SetMenuChoiceHook([&first](HMENU menu, UINT, POINT, HWND) {
        first = GetMenuItemID(menu, 0);
        return command::kWizardBack;
      });
      ::SetFocus(wizard.GetDocumentView()->window());
      InjectKey(VK_MENU, true);
      InjectKey(VK_SPACE, true, u' ');
      InjectKey(VK_SPACE, false, u' ');
      InjectKey(VK_MENU, false);
      dialogtest::PumpPending();
      SetMenuChoiceHook(nullptr);
      EXPECT_EQ(first, command::kWizardBack) << "the system menu begins with the way back";
      stage = 4;
      return false;
    }
    if (!page->elementById(u"ButtonOK")) return false;
    EXPECT_FALSE(wizard.IsAwayFromPage());
    wizard.OnButtonCancel(nullptr);
    stage = 5;
    return true;
  });
  driver->Command(command::kWizardLink);
  driver->Display()->SetModalHook(nullptr);
  EXPECT_EQ(stage, 5);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].text.find(Utf8ToUtf16(target.string())), std::u16string::npos);
  EXPECT_EQ(warnings[0].style & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
  fs::remove(target);
}

TEST_F(EndToEndWizard, ListSelectParagraphAndImageWizardsWriteTheirSamples) {
  PlaceCaret();
  Run<CWizList>(command::kWizardList, "wizard_list.png", [](engine::Document& page) {
    Type(page, u"input_s_color_liexampleh", u"red");
  });
  std::string source = Source8();
  EXPECT_NE(source.find("見本リスト:"), std::string::npos) << source;
  EXPECT_NE(source.find("class=\"liexample1\""), std::string::npos) << source;
  EXPECT_NE(Head().find(".liexample1:hover {"), std::string::npos) << Head();
  Refresh();

  PlaceCaret();
  Run<CWizOption>(command::kWizardSelect, "wizard_select.png", [](engine::Document& page) {
    Type(page, u"input_s_color_opexample", u"blue");
  });
  source = Source8();
  EXPECT_NE(source.find("選択ボックス見本:<select class=\"selexample\""), std::string::npos) << source;
  EXPECT_NE(Head().find(".opexample {"), std::string::npos) << Head();
  Refresh();

  PlaceCaret();
  Run<CWizP>(command::kWizardParagraph, "wizard_paragraph.png", [](engine::Document& page) {
    Choose(page, u"select_s_font-size_divexamplec", u"20【20pt】");
  });
  source = Source8();
  EXPECT_NE(source.find("<div class=\"divexample\">ここを編集してください</div>"), std::string::npos) << source;
  EXPECT_NE(Head().find(".divexample:first-letter {"), std::string::npos) << Head();
  EXPECT_EQ(Head().find(".senkou"), std::string::npos) << Head();
  Refresh();

  const std::string picture = (Pages() / "img" / "pic.png").string();
  fs::create_directories(Pages() / "img");
  std::ofstream(picture) << "not really a picture";
  PlaceCaret();
  Run<CWizImg>(command::kWizardImage, "wizard_image.png", [&picture](engine::Document& page) {
    Type(page, u"input_a_src_imageexp", Utf8ToUtf16(picture).c_str());
    Choose(page, u"select_s_float_imageexp", u"左付き【left】");
  });
  source = Source8();
  EXPECT_NE(source.find("src=\"img/pic.png\""), std::string::npos) << "the file is named relative to the page: " << source;
  EXPECT_NE(Head().find(".imageexp {"), std::string::npos) << Head();
  Refresh();
}

// Working in the design view with the caret between "こ" and "こ": the source view shows the
// caret as the character after it selected. The wizard's markup goes in at the caret and the
// page keeps both characters.
TEST_F(EndToEndWizard, AWizardRunFromTheDesignCaretKeepsThePagesText) {
  driver->Frame()->ActivateDesignPane();
  CDesignView* view = driver->Frame()->GetDesignView();
  engine::Document* design = driver->DesignDocument();
  ASSERT_NE(design, nullptr);
  CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(design));
  CComPtr<IHTMLDOMRange> caret;
  ranges->createRange(&caret);
  auto* text = static_cast<IHTMLDOMNode*>(design->elementById(u"at")->firstChild());
  caret->setStart(text, 1);
  caret->setEnd(text, 1);
  view->SetSelectionRange(caret);
  const size_t at = Source().find(u"ここ");
  ASSERT_NE(at, std::u16string::npos);
  driver->SourceEdit()->SetSel(static_cast<LONG>(at + 1), static_cast<LONG>(at + 2));
  Run<CWizList>(command::kWizardList, "wizard_list_at_design_caret.png", [](engine::Document&) {});
  std::string source = Source8();
  std::erase_if(source, [](char c) { return c == '\r' || c == '\n'; });
  const size_t list = source.find("<div id=\"at\">こ<ul class=\"listexample\">見本リスト:");
  ASSERT_NE(list, std::string::npos) << source;
  EXPECT_NE(source.find("</ul>こ</div>", list), std::string::npos) << "the character after the caret went: " << source;
}

// The source caret in the middle of a paragraph's word: a link goes in at the caret, between
// the word's characters, as it goes at the user's place; a list, which every reading would
// end the paragraph with, parts the paragraph there, so that the rest of its text stays in a
// paragraph of the same class.
TEST_F(EndToEndWizard, AWizardsMarkupInTheMiddleOfAParagraphsWord) {
  const struct {
    const char* name;
    bool list;
    const char* expected;
  } cases[] = {
      {"a link", false, "<p class=\"cell\">使用<a class=\"anchor1\" href=\"\">"},
      {"a list", true, "<p class=\"cell\">使用<ul class=\"listexample\">"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenPage(kWizardPage);
    const size_t at = Source().find(u"使用中");
    ASSERT_NE(at, std::u16string::npos);
    Frame()->ActivateSourcePane();
    driver->SourceEdit()->SetSel(static_cast<LONG>(at + 2), static_cast<LONG>(at + 2));
    if (c.list)
      Run<CWizList>(command::kWizardList, "wizard_list_in_a_word.png", [](engine::Document&) {});
    else
      Run<CWizLink>(command::kWizardLink, "wizard_link_in_a_word.png", [](engine::Document&) {});
    std::string source = Source8();
    std::erase_if(source, [](char ch) { return ch == '\r' || ch == '\n'; });
    const size_t put = source.find(c.expected);
    ASSERT_NE(put, std::string::npos) << source;
    // The rest of the word: after the sample (the link and the place it leads to) in the same
    // paragraph, after the list in a copy of the paragraph's start tag.
    const char* rest =
        c.list ? "</ul><p class=\"cell\">中</p><p class=\"anchor\">" : "</a>&nbsp;<a name=\"target\"></a>中</p><p class=\"anchor\">";
    EXPECT_NE(source.find(rest, put), std::string::npos) << source;
    Refresh();
  }
}

TEST_F(EndToEndWizard, LeavingAFieldRefreshesTheSample) {
  std::string before, after;
  modalstep::WhenModal<CWizTable>([&](CWizTable& wizard) {
    engine::DocumentView* view = wizard.GetDocumentView();
    engine::Document* page = view ? view->document() : nullptr;
    if (!page || page->readyState() != u"complete" || !page->elementById(u"ButtonOK")) return false;
    // The user moves from one field to the next.
    auto click = [&](const char16_t* id) {
      page->host().forms().focus(page->elementById(id));
      dialogtest::PumpPending();
    };
    before = Utf16ToUtf8(page->elementById(u"mihon")->innerHtml());
    Choose(*page, u"row_num", u"4");
    click(u"input_s_background-color_frame");
    click(u"input_s_border-left-color_frame");
    after = Utf16ToUtf8(page->elementById(u"mihon")->innerHtml());
    wizard.OnButtonCancel(nullptr);
    return true;
  });
  driver->Command(command::kWizardTable);
  EXPECT_EQ(before, "") << "the sample is made at the first refresh";
  size_t rows = 0;
  for (size_t at = after.find("<tr"); at != std::string::npos; at = after.find("<tr", at + 1)) ++rows;
  EXPECT_EQ(rows, 4u) << after;
}

TEST_F(EndToEndWizard, CancelWritesNothing) {
  const std::u16string before = Source();
  PlaceCaret();
  modalstep::WhenModal<CWizTable>([](CWizTable& wizard) {
    engine::DocumentView* view = wizard.GetDocumentView();
    if (!view || !view->document() || view->document()->readyState() != u"complete") return false;
    wizard.OnButtonCancel(nullptr);
    return true;
  });
  driver->Command(command::kWizardTable);
  EXPECT_EQ(Source(), before);
}

// The controls of a wizard page with their ids and places.
struct PlacedControl {
  std::string id;
  RECT place;
};
void CollectControls(engine::Document& page, engine::Node* node, std::vector<PlacedControl>& out) {
  for (engine::Node* child = node->firstChild(); child; child = child->nextSibling()) {
    auto* element = dynamic_cast<engine::Element*>(child);
    if (!element) continue;
    const std::u16string id = element->attribute(u"id");
    const std::u16string tag(element->localName());
    if ((tag == u"select" || tag == u"input" || tag == u"button") && !id.empty())
      out.push_back({Utf16ToUtf8(id), page.layout().boundingClientRect(element)});
    CollectControls(page, element, out);
  }
}

TEST_F(EndToEndWizard, EveryControlOfEveryWizardPageCanBeReachedAndNoneCoversAnother) {
  // A control beyond the window's right edge can be used only when the page scrolls sideways
  // to it: the page must be as wide as its controls. A control drawn over another hides it.
  // The window must show its page without a sideways scroll.
  const auto check = [this](UINT command, const char* name, auto* wizardType) {
    using Wizard = std::remove_pointer_t<decltype(wizardType)>;
    bool ran = false;
    modalstep::WhenModal<Wizard>([&](Wizard& wizard) {
      engine::DocumentView* view = wizard.GetDocumentView();
      engine::Document* page = view ? view->document() : nullptr;
      if (!page || page->readyState() != u"complete" || !page->elementById(u"ButtonOK")) return false;
      RECT client{};
      ::GetClientRect(view->window(), &client);
      const LONG reach = std::max<LONG>(client.right, page->layout().documentExtent().cx);
      std::vector<PlacedControl> controls;
      CollectControls(*page, page, controls);
      std::string beyond, covered;
      for (size_t i = 0; i < controls.size(); ++i) {
        const RECT& a = controls[i].place;
        if (a.right > reach) beyond += controls[i].id + " ";
        for (size_t j = i + 1; j < controls.size(); ++j) {
          const RECT& b = controls[j].place;
          if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
            covered += controls[i].id + "/" + controls[j].id + " ";
        }
      }
      EXPECT_EQ(beyond, "") << name;
      EXPECT_EQ(covered, "") << name;
      // The window is as wide as its page (no sideways scroll bar), and キャンセル stands on
      // one line as OK does.
      EXPECT_LE(page->layout().documentExtent().cx, client.right) << name;
      const RECT ok = page->layout().boundingClientRect(page->elementById(u"ButtonOK"));
      if (engine::Element* cancel = page->elementById(u"ButtonCancel")) {
        const RECT place = page->layout().boundingClientRect(cancel);
        EXPECT_EQ(place.bottom - place.top, ok.bottom - ok.top) << name;
      }
      wizard.EndDialog(IDCANCEL);
      ran = true;
      return true;
    });
    driver->Command(command);
    EXPECT_TRUE(ran) << name;
  };
  check(command::kWizardTable, "table", static_cast<CWizTable*>(nullptr));
  check(command::kWizardLink, "link", static_cast<CWizLink*>(nullptr));
  check(command::kWizardList, "list", static_cast<CWizList*>(nullptr));
  check(command::kWizardSelect, "select", static_cast<CWizOption*>(nullptr));
  check(command::kWizardParagraph, "paragraph", static_cast<CWizP*>(nullptr));
  check(command::kWizardImage, "image", static_cast<CWizImg*>(nullptr));
}

}  // namespace
