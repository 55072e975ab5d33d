// The completion pop-up on a source edit control: the typed prefix choosing an entry, the keys
// it takes, and what choosing an entry writes into the source and where it leaves the caret.
#include <memory>
#include <string>
#include <vector>

#include "foundation/AppNotify.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"
#include "platform/base/Utf.h"
#include "platform/gdi/GdiTypes.h"
#include "source/KeyPop.h"
#include "source/KeyPopColour.h"
#include "source/KeyResult.h"
#include "source/KeyStroke.h"
#include "tests/source/SourceLocTestUtil.h"
#include "text/StrArray.h"

using namespace etreetest;
using namespace sourceloctest;

namespace {

// Drives the pop-up as the edit control would: characters, keys and mouse messages reach it
// through WM_APP_NOTIFY, while candidates are handed over directly with OnCandidates. Results are
// read back from the list's selection and from the source text.
class KeyPopTest : public SourceLocTest {
 protected:
  void SetUp() override {
    SourceLocTest::SetUp();
    RegisterResources();
    Load(u"<html><head><title>T</title></head><body><p id=\"p\">ab</p></body></html>");
    BuildAndWrite();
    pop.Attach(&rich, nullptr, nullptr);
    ASSERT_TRUE(pop.CreatePopup(&parent));
    p = NodeById(u"p");
    ASSERT_NE(p, nullptr);
    // Every completion in these tests starts here, in front of the closing tag of the paragraph,
    // unless a test moves the selection itself.
    caret = p->m_contStart + 2;  // after "ab"
    rich.SetSel(caret, caret);
  }
  void TearDown() override {
    if (pop.GetSafeHwnd()) pop.DestroyWindow();
    SourceLocTest::TearDown();
  }

  // The user types the characters into the source; the pop-up hears each of them.
  void Type(const std::u16string& text, bool job = false) {
    // Each character is in the source before the pop-up hears of it. With `job` set the
    // notification is left out, for characters that lead up to an Offer, which does its own
    // arming.
    for (char16_t ch : text) {
      rich.InsertTypedChar(ch);
      if (!job) Send(APN_KEY_CHAR, ch);
    }
  }
  void Send(UINT code, LPARAM lParam = 0) {
    ::SendMessageW(pop.GetSafeHwnd(), WM_APP_NOTIFY, MakeAppNotify(code), lParam);
  }
  // The record is allocated here and not deleted here: it passes to the pop-up with the message.
  // The helper does not move the edit's caret itself.
  void Press(UINT vk) {
    auto* record = new key_stroke;
    record->vk = vk;
    Send(APN_KEY_DOWN, reinterpret_cast<LPARAM>(record));
  }
  // A job's candidates as the completion thread posts them, after the job's arming code.
  void Offer(int code, WCHAR typed, std::vector<const char16_t*> entries, const char16_t* attr = u"") {
    Send(APN_KEY_RESET);
    auto* r = new key_result;
    r->code = code;
    r->typed = typed;
    r->key = p->m_idx;
    // The index, counted from the element's start, of the character just before the caret: a caret
    // at m_start + 13 gives 12.
    r->caret = Selection() - p->m_start - 1;
    r->attrName = attr;
    for (const char16_t* e : entries) r->list->AddStr(e);
    pop.OnCandidates(r);
  }
  int Selection() {
    CHARRANGE r{};
    rich.GetSel(r);
    return r.cpMin;
  }
  // A negative index means that nothing is selected; it becomes an empty string, so Text is not
  // asked for a row that does not exist.
  CString Selected() { return pop.GetList().CurSel() < 0 ? CString() : pop.GetList().Text(pop.GetList().CurSel()); }
  // The source text from the place where completion began, with "|" at the caret.
  std::u16string Around(int from) {
    CString text = Text();
    std::u16string s(text.Mid(from, text.GetLength() - from).GetString());
    // The caret must not stand before `from`: a negative difference would turn into a huge size_t
    // and insert would throw.
    s.insert(static_cast<size_t>(Selection() - from), u"|");
    return s;
  }

  CKeyPop pop;
  CETreeNode* p = nullptr;
  // Stays valid when a test loads the same page again, because the offsets do not change.
  int caret = 0;
};

TEST_F(KeyPopTest, TheTypedPrefixSelectsTheLongestMatchingEntry) {
  Type(u"<", true);
  // Offered unsorted. "d" selects dd, ahead of div and dl; "di" leaves div; "dix" matches nothing,
  // so its leading part "di" still decides.
  Offer(101, u'<', {u"dd", u"a", u"div", u"dl", u"b", u"table"});
  ASSERT_TRUE(pop.IsShown());
  EXPECT_TRUE(pop.IsArmed());
  Type(u"d");
  EXPECT_EQ(Selected(), CString(u"dd"));
  Type(u"i");
  EXPECT_EQ(Selected(), CString(u"div"));
  Type(u"x");
  EXPECT_EQ(Selected(), CString(u"div")) << "the longest leading part that matches decides";
  // Each VK_LEFT takes one character off the prefix: "dix", "di", "d". The third leaves it empty,
  // and the selection is then a, though dd was offered first, so the list is not in the order of
  // the offer. The fourth goes past the start of the prefix and closes the pop-up.
  Press(VK_LEFT);
  Press(VK_LEFT);
  EXPECT_EQ(Selected(), CString(u"dd"));
  Press(VK_LEFT);
  EXPECT_EQ(Selected(), CString(u"a")) << "nothing typed: the first entry";
  EXPECT_TRUE(pop.IsShown());
  Press(VK_LEFT);
  EXPECT_FALSE(pop.IsShown()) << "left of the prefix";

  Offer(101, u'<', {u"a", u"b"});
  Type(u"Q");
  EXPECT_EQ(Selected(), CString(u"a")) << "no match at all: the first entry";
  // The prefix ends after the Q, so one step to the right already leaves it.
  Press(VK_RIGHT);
  EXPECT_FALSE(pop.IsShown()) << "right of the prefix";
}

TEST_F(KeyPopTest, NavigationKeysMoveTheSelectionWithinTheList) {
  Type(u"<", true);
  Offer(101, u'<', {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h"});
  // A page is five entries and both ends stop the movement: from b (1) VK_NEXT reaches g (6), the
  // next one stops at h (7), and VK_PRIOR goes back to c (2).
  struct Step {
    UINT vk;
    const char16_t* selected;
  } steps[] = {{VK_DOWN, u"b"}, {VK_NEXT, u"g"}, {VK_NEXT, u"h"}, {VK_DOWN, u"h"}, {VK_PRIOR, u"c"},
               {VK_UP, u"b"},   {VK_HOME, u"a"}, {VK_UP, u"a"},   {VK_END, u"h"}};
  // Gives the steps a known start, so that the first VK_DOWN lands on b.
  pop.GetList().SetCurSel(0);
  for (const Step& s : steps) {
    Press(s.vk);
    EXPECT_EQ(Selected(), CString(s.selected)) << s.vk;
  }
  // A wheel notch away from the user moves one entry down.
  MSG wheel{rich.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, 0, {}};
  pop.GetList().SetCurSel(2);
  // The MSG may live on the stack, unlike a key record, because SendMessageW returns only after
  // the pop-up has handled it.
  Send(APN_KEY_MOUSE, reinterpret_cast<LPARAM>(&wheel));
  EXPECT_EQ(Selected(), CString(u"d"));
  EXPECT_TRUE(pop.IsShown());
  // A button press can move the caret away from the prefix, so it ends the completion and also
  // clears the edit's own completion state.
  MSG press{rich.GetSafeHwnd(), WM_LBUTTONDOWN, 0, 0, 0, {}};
  Send(APN_KEY_MOUSE, reinterpret_cast<LPARAM>(&press));
  EXPECT_FALSE(pop.IsShown());
  EXPECT_EQ(rich.IsCompletionActive(), 0);
}

TEST_F(KeyPopTest, ChoosingATagCompletesItsStartTagAndEndTag) {
  struct Case {
    const char16_t* typed;
    const char16_t* entry;
    // The entry's letter case is kept in both tags. IMG gets no end tag and leaves the caret
    // before ">", where attributes can follow; BR is finished at once with the caret behind it;
    // "!" becomes a comment with the caret inside.
    std::u16string expected;  // from the "<" on, "|" at the caret
  } cases[] = {
      {u"ta", u"table", u"<table>|</table>"},
      {u"p", u"P", u"<P>|</P>"},
      {u"im", u"IMG", u"<IMG|>"},
      {u"b", u"BR", u"<BR>|"},
      {u"", u"!", u"<!--|-->"},
  };
  for (const Case& c : cases) {
    // The previous case changed the source, so each one starts from a fresh page. The node has to
    // be looked up again after the rebuild, before Offer reads its index and start.
    Load(u"<html><head><title>T</title></head><body><p id=\"p\">ab</p></body></html>");
    BuildAndWrite();
    p = NodeById(u"p");
    rich.SetSel(caret, caret);
    Type(u"<", true);
    Offer(101, u'<', {c.entry, u"zzz"});
    Type(c.typed);
    if (!*c.typed) Press(VK_DOWN);  // nothing typed: the user picks the first entry
    EXPECT_EQ(Selected(), CString(c.entry));
    Press(VK_RETURN);
    EXPECT_FALSE(pop.IsShown());
    // Only the beginning is compared, since the rest of the page follows the inserted text.
    EXPECT_EQ(Around(caret).substr(0, c.expected.size()), c.expected) << std::string(CString(c.entry).ToUtf8());
  }
}

TEST_F(KeyPopTest, AClosingTagOfferLeavesTheCaretBeforeItAndAnyCharacterClosesIt) {
  // Directly behind the start tag, where its closing tag would be offered.
  rich.SetSel(p->m_contStart, p->m_contStart);
  Offer(105, u'>', {u"</P>"});
  ASSERT_TRUE(pop.IsShown());
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_EQ(Around(p->m_contStart).substr(0, 5), u"|</P>");
  Offer(105, u'>', {u"</P>"});
  // The letter a is not one of the characters that close a tag list; here it closes the pop-up
  // because the offer has code 105.
  Send(APN_KEY_CHAR, u'a');
  EXPECT_FALSE(pop.IsShown());
}

TEST_F(KeyPopTest, AnEqualsSignAfterStyleGetsQuotesAndTheCaretBetweenThem) {
  // The user typed "<p style=" into the paragraph's text.
  Type(u"<p style=", true);
  Offer(111, u'=', {u"color", u"background-color"});
  // The quotes are written when the candidates arrive, before anything is chosen. The list stays
  // open, so a chosen property goes between them.
  EXPECT_EQ(Around(caret).substr(0, 12), u"<p style=\"|\"");
  EXPECT_TRUE(pop.IsShown());
  EXPECT_EQ(rich.IsCompletionActive(), 1);
}

TEST_F(KeyPopTest, ABlankInACssValueChangesNothing) {
  Type(u"<", true);
  Offer(101, u'<', {u"a", u"b"});
  // Selects the second entry, so that a rebuilt list or a reset selection would be noticed.
  pop.GetList().SetCurSel(1);
  // Offer sends the reset code first, so this also shows that arming alone leaves the old list and
  // its selection in place.
  Offer(112, u' ', {u"!need_sattr_values_by_tagname_and_attr_name!", u"color", u"p", u"red"});
  EXPECT_EQ(pop.GetList().Count(), 2);
  EXPECT_EQ(Selected(), CString(u"b"));
}

TEST_F(KeyPopTest, TheNoteOfAnEntryIsShownButNotInserted) {
  Offer(103, u'"', {u"#top⇒【未参照】", u"#end"});
  // Looked up by its prefix rather than by a fixed row, so the test does not depend on how the
  // list is ordered. The text from "⇒" on is the note and is cut off when the entry is written.
  pop.GetList().SetCurSel(pop.GetList().FindPrefix(0, u"#top"));
  Press(VK_RETURN);
  EXPECT_EQ(Around(caret).substr(0, 5), u"#top|");
}

TEST_F(KeyPopTest, ACancelledReferenceChooserKeepsWhatTheUserTyped) {
  // Without a design page the file chooser cannot make a relative path: nothing is chosen.
  Type(u"url(", true);
  Offer(121, u'(', {u"$フォルダ参照"});
  // "im" matches no entry, so the first one, the chooser, stays selected and VK_RETURN opens it.
  // An ordinary entry would take the place of the prefix; here it must survive.
  Type(u"im");
  Press(VK_RETURN);
  EXPECT_EQ(Around(caret).substr(0, 7), u"url(im|") << "the typed prefix stays";
}

TEST_F(KeyPopTest, ClosingCharactersAndCodeTwentyOneClose) {
  // Every character needs a new offer, because the one before it closed the pop-up.
  for (char16_t ch : std::u16string(u" !\"'()*:;<>[]{|}")) {
    Offer(101, u'<', {u"a", u"b"});
    ASSERT_TRUE(pop.IsShown());
    Send(APN_KEY_CHAR, ch);
    EXPECT_FALSE(pop.IsShown()) << static_cast<int>(ch);
  }
  Offer(101, u'<', {u"a"});
  auto* none = new key_result;
  Send(APN_KEY_CLOSE, reinterpret_cast<LPARAM>(none));  // freed by the pop-up
  EXPECT_FALSE(pop.IsShown());
  // Blank and empty entries are dropped while the list is filled, which leaves nothing to show.
  Offer(101, u'<', {u"  ", u""});
  EXPECT_FALSE(pop.IsShown()) << "a list that ends up empty is not shown";
}

TEST_F(KeyPopTest, ClosingTagNamesAreUpperCasedOnceAndKeepTheirOrder) {
  Type(u"</", true);
  Offer(104, u'/', {u"p", u"div", u"P", u"body"});
  // "p" and "P" are the same name once upper-cased, so four candidates make three entries. The
  // order of the offer is kept, unlike in the tag list of code 101.
  ASSERT_EQ(pop.GetList().Count(), 3);
  EXPECT_EQ(pop.GetList().Text(0), CString(u"P"));
  EXPECT_EQ(pop.GetList().Text(1), CString(u"DIV"));
  EXPECT_EQ(pop.GetList().Text(2), CString(u"BODY"));
}

TEST_F(KeyPopTest, EntryTipsExplainTheEntryAsItsListWasBuilt) {
  Type(u"<", true);
  Offer(101, u'<', {u"table"});
  CString title, content;
  // The tip depends on the code of the latest offer as well as on the entry, so the same call
  // explains a tag after code 101 and a pseudo-element after 134. A code without an explanation,
  // such as 999, gives the entry as title and no content.
  pop.GetList().GetItemTip(0, title, content);
  EXPECT_EQ(title, CString(u"TABLE"));
  EXPECT_NE(content.Find(u"（タグ名）"), -1);
  Offer(134, u':', {u"after⇒【直後に挿入】"});
  pop.GetList().GetItemTip(0, title, content);
  EXPECT_EQ(content, CString(u"擬似要素"));
  Offer(999, u':', {u"x"});
  pop.GetList().GetItemTip(0, title, content);
  EXPECT_EQ(title, CString(u"x"));
  EXPECT_TRUE(content.IsEmpty());
}

TEST_F(KeyPopTest, FormatsOfColourTokens) {
  const struct {
    const char16_t* token;
    int format;
  } cases[] = {{u"", 2}, {u"#fff", 2}, {u"'rgb(1,2,3)'", 3}, {u"RGBA(1,2,3,0)", 4},
               {u"hsl(1,2%,3%)", 5}, {u"\"hsla(", 6}, {u"red", 2}};
  // A leading quote and letter case do not matter, and an unfinished "hsla(" is enough. Whatever
  // names no function, even an empty token or "red", falls back to 2, the hex notation.
  for (const auto& c : cases) EXPECT_EQ(CKeyPop::ColourFormatOf(c.token), c.format) << std::string(CString(c.token).ToUtf8());
}

}  // namespace

namespace {

// The colour chooser's lists: nothing is shown, the chosen colour follows what was typed in
// the notation the value asks for, and a cancelled chooser writes nothing.
TEST_F(KeyPopTest, ColourListsWriteTheChosenColourAfterWhatWasTyped) {
  // Static, so that the lambda can read it without a capture; each case sets it before the chooser
  // runs.
  static BOOL answer = TRUE;
  ScopedServiceOverride<ColourChooser> chooser(g_colourChooser, [](CWnd*, COLORREF& colour, BOOL) -> BOOL {
    colour = RGB(0xAB, 0xCD, 0xEF);
    return answer;
  });
  struct Case {
    int code;
    const char16_t* typed;
    const char16_t* marker;
    const char16_t* token;
    BOOL answer;
    const char16_t* expected;
  };
  // The typed part is not written twice: after "rgb(" only "171,205,239)" is added, 0xAB being
  // 171. The token tells which notation was begun.
  const Case cases[] = {
      {132, u"#", u"!need_direct_color_popup!", u"#", TRUE, u"#abcdef|"},
      {128, u"rgb(", u"!need_direct_color_popup_rgb!", u"rgb(_", TRUE, u"rgb(171,205,239)|"},
      {128, u"hsla(", u"!need_direct_color_popup_rgb!", u"hsla(_", TRUE, u"hsla(210,67%,80%,1.0)|"},
      {132, u"#", u"!need_direct_color_popup!", u"#", FALSE, u"#|"},
  };
  for (const Case& c : cases) {
    Load(u"<html><head><title>T</title></head><body><p id=\"p\">ab</p></body></html>");
    BuildAndWrite();
    p = NodeById(u"p");
    rich.SetSel(caret, caret);
    answer = c.answer;
    Type(c.typed, true);
    // The record is filled by hand because Offer does not set the token, which these lists need.
    Send(APN_KEY_RESET);
    auto* r = new key_result;
    r->code = c.code;
    r->typed = c.typed[0];
    r->key = p->m_idx;
    r->token = c.token;
    // The marker is the only entry. It is never shown as a choice but makes OnCandidates run the
    // chooser before it returns, so the source can be checked right after the call.
    r->list->AddStr(c.marker);
    pop.OnCandidates(r);
    EXPECT_FALSE(pop.IsShown());
    EXPECT_EQ(Around(caret).substr(0, std::u16string(c.expected).size()), c.expected) << Utf16ToUtf8(c.typed);
  }
}

}  // namespace
