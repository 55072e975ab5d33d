// The element tree's change log learns the design page's changes only as the edits hand them on:
// it may name a text as the sole change of its element only while every change of the page
// was handed, else the element would be written from a stale reading.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "design/DesignPageMutations.h"
#include "foundation/PageMutations.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/Node.h"
#include "source/ETreeChangeLog.h"

namespace {

// Edits a small page and checks whether the change log will name one text as the only change of
// the DIV. The ear's Take collects the page's changes, Hear hands them to the log, and
// SoleChangedText answers with the text node or null. A change that is taken but never handed, or
// not taken at all, must turn the answer into null, even when later changes arrive properly.
class ETreeChangeLogTest : public ::testing::Test {
 public:
  void SetUp() override {
    page = engine::Document::Create();
    page->loadFromString(u"<body><div id=\"d\">one <b id=\"b\">bold</b> two</div></body>");
    log.Listen(static_cast<IHTMLDocument2*>(page.p));
    // This result is dropped on purpose: it sets the starting point, so that the next Take covers
    // the case's own edits.
    ear.Take(page.p);
  }
  engine::Element* Div() const { return page->elementById(u"d"); }
  // The DIV's children are "one " at 0, the B element at 1 and " two" at 2.
  engine::Node* LastText() const { return Div()->child(2); }
  // Replacing nothing at offset 0 inserts the x in front, so " two" becomes "x two".
  void Type(engine::Node* text) { engine::Document::ReplaceData(text, 0, 0, u"x"); }
  IUnknown* DivUnknown() const { return static_cast<IUnknown*>(static_cast<engine::Node*>(Div())); }

  CComPtr<engine::Document> page;
  CETreeChangeLog log;
  CDesignPageMutations ear;
};

TEST_F(ETreeChangeLogTest, ATextIsTheSoleChangeOnlyWhileEveryChangeWasHanded) {
  using Steps = std::function<void(ETreeChangeLogTest&)>;
  const struct {
    const char* name;
    Steps steps;
    bool sole;  // the last text is named as the element's sole change
  } cases[] = {
      {"typed and handed", [](ETreeChangeLogTest& t) {
         t.Type(t.LastText());
         t.log.Hear(t.ear.Take(t.page.p));
       }, true},
      {"typed, not handed", [](ETreeChangeLogTest& t) { t.Type(t.LastText()); }, false},
      {"handed, then an attribute changed and not handed", [](ETreeChangeLogTest& t) {
         t.Type(t.LastText());
         t.log.Hear(t.ear.Take(t.page.p));
         t.page->elementById(u"b")->setAttribute(u"class", u"x");
       }, false},
      {"two stretches joined on the way", [](ETreeChangeLogTest& t) {
         t.Type(t.LastText());
         CPageMutations joined = t.ear.Take(t.page.p);
         t.Type(t.LastText());
         // The two stretches follow each other without a gap, so the joined record still counts as
         // complete.
         joined.Append(t.ear.Take(t.page.p));
         t.log.Hear(joined);
       }, true},
      {"a stretch lost between two joined", [](ETreeChangeLogTest& t) {
         t.Type(t.LastText());
         CPageMutations joined = t.ear.Take(t.page.p);
         t.page->elementById(u"b")->setAttribute(u"class", u"x");
         // The taken stretch is thrown away, which leaves a gap between the two that are joined.
         t.ear.Take(t.page.p);
         t.Type(t.LastText());
         joined.Append(t.ear.Take(t.page.p));
         t.log.Hear(joined);
       }, false},
      {"a stretch lost, then later ones handed", [](ETreeChangeLogTest& t) {
         t.page->elementById(u"b")->setAttribute(u"class", u"x");
         t.ear.Take(t.page.p);
         t.Type(t.LastText());
         t.log.Hear(t.ear.Take(t.page.p));
       }, false},
      {"more changes than are kept", [](ETreeChangeLogTest& t) {
         // The loop runs kMostKept + 1 times with two edits in each pass, so the limit is passed.
         // The title grows by one character each time, so every pass really changes it.
         for (size_t i = 0; i <= CPageMutations::kMostKept; ++i) {
           t.page->elementById(u"b")->setAttribute(u"title", std::u16string(i + 1, u'x'));
           t.Type(t.Div()->child(0));
         }
         t.Type(t.LastText());
         t.log.Hear(t.ear.Take(t.page.p));
       }, false},
      {"two texts typed", [](ETreeChangeLogTest& t) {
         t.Type(t.Div()->child(0));
         t.Type(t.LastText());
         t.log.Hear(t.ear.Take(t.page.p));
       }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has run SetUp once already; running it again gives each case a new page and a
    // new starting point, so edits don't carry over.
    SetUp();
    c.steps(*this);
    EXPECT_EQ(log.SoleChangedText(DivUnknown()), c.sole ? LastText() : nullptr);
  }
}

}  // namespace
