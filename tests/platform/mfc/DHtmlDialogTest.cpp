// Dialogs whose face is a page: the page from a Shift_JIS resource, values in and out by
// element id, typing and clicks as the user makes them reaching the dialog's handlers, Enter
// and Esc ending the dialog, and the modeless form with its host flags and context menu.
#include <gtest/gtest.h>

#include <functional>

#include "MfcTestSupport.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/mfc/DHtmlDialog.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resource.h"

namespace {

constexpr UINT kTemplate = 9400;
constexpr UINT kPage = 9401;
constexpr UINT WM_PAGE_READY = WM_APP + 40;

// The page as the resource holds it: Shift_JIS, saying so in its META. The paragraph
// reads 名前の設定.
const char kPageBytes[] =
    "<html><head><meta charset=\"shift_jis\"><style>p { margin: 4px 0 }</style></head><body style=\"margin:4px\">"
    "<p id=title>\x96\xbc\x91\x4f\x82\xcc\x90\xdd\x92\xe8</p><p id=note></p><div id=box></div>"
    "<p><input id=name style=\"width:160px\"></p>"
    "<p><input id=bold type=checkbox> <input type=radio name=align> <input type=radio name=align></p>"
    "<p><select id=size><option value=s>Small</option><option value=m>Medium</option>"
    "<option value=l>Large</option></select></p>"
    "<p><button id=apply>Apply</button></p>"
    "</body></html>";

DialogTemplate PageTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 200;
  t.cy = 140;
  t.caption = u"設定";
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  return t;
}

class CSettingsPage : public CDHtmlDialog {
 public:
  CSettingsPage() : CDHtmlDialog(kTemplate, kPage) {}
  CString m_name = u"初期値";
  CString m_note = u"メモ";
  CString m_box = u"<b>太字</b>";
  int m_bold = 0;
  long m_align = 1;
  long m_size = 2;
  CString m_sizeValue;
  int m_applied = 0, m_changes = 0, m_documentClicks = 0;
  std::vector<std::string> m_log;
  std::function<void(CSettingsPage&)> m_onReady;
  // The context menu's answer, and whether the dialog's window was asked for one.
  HRESULT m_menuAnswer = S_OK;
  int m_menusAsked = 0, m_windowMenus = 0;

  HRESULT OnApply(IHTMLElement* element) {
    ++m_applied;
    CComBSTR id;
    if (element) element->get_id(&id);
    m_log.push_back("apply " + CString(id).ToUtf8());
    return S_OK;
  }
  HRESULT OnNameKey(IHTMLElement*) {
    m_log.push_back("key name");
    return S_OK;
  }
  HRESULT OnNameLeft(IHTMLElement*) {
    m_log.push_back("left name");
    return S_OK;
  }
  HRESULT OnSizeChange(IHTMLElement*) {
    ++m_changes;
    return S_OK;
  }
  BOOL DHtmlEventHook(HRESULT* result, DISPID id, DISPPARAMS* params, VARIANT* varResult, EXCEPINFO* exception,
                      UINT* argError) override {
    if (id == DISPID_HTMLDOCUMENTEVENTS_ONCLICK) ++m_documentClicks;
    return CDHtmlDialog::DHtmlEventHook(result, id, params, varResult, exception, argError);
  }
  HRESULT ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override {
    ++m_menusAsked;
    return m_menuAnswer;
  }
  void OnDocumentComplete(LPDISPATCH, LPCWSTR url) override {
    m_log.push_back("complete " + CString(url).ToUtf8());
    PostMessage(WM_PAGE_READY);
  }
  engine::Document* Page() { return GetDocumentView()->document(); }
  // Where an element's middle is on the screen.
  POINT ScreenPoint(const char16_t* id) {
    RECT r = Page()->layout().boundingClientRect(Page()->elementById(id));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(GetDocumentView()->window(), &p);
    return p;
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CDHtmlDialog::DoDataExchange(dx);
    DDX_DHtml_ElementText(dx, u"name", m_name);
    DDX_DHtml_ElementInnerText(dx, u"note", m_note);
    DDX_DHtml_ElementInnerHtml(dx, u"box", m_box);
    DDX_DHtml_CheckBox(dx, u"bold", m_bold);
    DDX_DHtml_Radio(dx, u"align", m_align);
    DDX_DHtml_SelectIndex(dx, u"size", m_size);
    if (dx->m_bSaveAndValidate) DDX_DHtml_SelectValue(dx, u"size", m_sizeValue);
  }
  LRESULT OnPageReady(WPARAM, LPARAM) {
    if (m_onReady) {
      auto run = std::move(m_onReady);
      m_onReady = nullptr;
      run(*this);
    }
    return 0;
  }
  LRESULT OnWindowMenu(WPARAM, LPARAM) {
    ++m_windowMenus;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
  DECLARE_DHTML_EVENT_MAP()
};

BEGIN_MESSAGE_MAP(CSettingsPage, CDHtmlDialog)
  ON_MESSAGE(WM_PAGE_READY, OnPageReady)
  ON_MESSAGE(WM_CONTEXTMENU, OnWindowMenu)
END_MESSAGE_MAP()

BEGIN_DHTML_EVENT_MAP(CSettingsPage)
  DHTML_EVENT_ONCLICK(u"apply", OnApply)
  DHTML_EVENT_ONCHANGE(u"size", OnSizeChange)
  DHTML_EVENT_ONKEYDOWN(u"name", OnNameKey)
  DHTML_EVENT_ONFOCUSOUT(u"name", OnNameLeft)
END_DHTML_EVENT_MAP()

void Click(POINT p) {
  InjectMouseMove(p);
  InjectMouseButton(MouseButton::Left, true, p);
  PumpPending();
  InjectMouseButton(MouseButton::Left, false, p);
  PumpPending();
}

void TypeText(const char16_t* text) {
  for (const char16_t* c = text; *c; ++c) {
    InjectKey(0, true, *c);
    InjectKey(0, false, *c);
  }
  PumpPending();
}

void DHtmlPress(UINT vk) {
  InjectKey(vk, true);
  InjectKey(vk, false);
}

class DHtmlDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    AfxRegisterDialogResource(kTemplate, PageTemplate());
    AfxRegisterDataResource(RT_HTML, kPage, reinterpret_cast<const BYTE*>(kPageBytes), sizeof kPageBytes - 1);
  }
  CWinApp m_app{u"Quorvane"};
};

TEST_F(DHtmlDialogTest, TypedTextChecksAndChoicesReachTheDialogAndEnterEndsItWithOk) {
  CSettingsPage dialog;
  CString shownName, shownTitle, shownNote, shownBox;
  int shownBold = -1;
  long shownSize = -1;
  dialog.m_onReady = [&](CSettingsPage& d) {
    engine::FormControls& forms = d.Page()->host().forms();
    shownName.str() = forms.value(d.Page()->elementById(u"name"));
    shownTitle.str() = d.Page()->elementById(u"title")->innerText();
    shownNote.str() = d.Page()->elementById(u"note")->innerText();
    shownBox.str() = d.Page()->elementById(u"box")->innerText();
    d.Page()->elementById(u"box")->setInnerHtml(u"<i>斜体</i>");
    shownSize = forms.selectedIndex(d.Page()->elementById(u"size"));
    shownBold = forms.checked(d.Page()->elementById(u"bold")) ? 1 : 0;
    Click(d.ScreenPoint(u"name"));
    DHtmlPress(VK_END);
    TypeText(u" 追加");
    Click(d.ScreenPoint(u"bold"));
    // The select's list opens under it; Up chooses the one before, Enter closes the list
    // and leaves the dialog open.
    Click(d.ScreenPoint(u"size"));
    DHtmlPress(VK_UP);
    DHtmlPress(VK_RETURN);
    PumpPending();
    Click(d.ScreenPoint(u"apply"));
    // Enter on a focused button is the button's; from the field it ends the dialog.
    Click(d.ScreenPoint(u"name"));
    DHtmlPress(VK_RETURN);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(shownName, CString(u"初期値"));
  EXPECT_EQ(shownSize, 2);
  EXPECT_EQ(shownBold, 0);
  EXPECT_EQ(dialog.m_name, CString(u"初期値 追加"));
  EXPECT_EQ(shownTitle, CString(u"名前の設定")) << "the resource is read in the charset it declares";
  EXPECT_EQ(shownNote, CString(u"メモ"));
  EXPECT_EQ(shownBox, CString(u"太字"));
  EXPECT_EQ(dialog.m_box, CString(u"<i>斜体</i>"));
  EXPECT_EQ(dialog.m_bold, 1);
  EXPECT_EQ(dialog.m_align, 1);
  EXPECT_EQ(dialog.m_size, 1);
  EXPECT_EQ(dialog.m_sizeValue, CString(u"m"));
  EXPECT_EQ(dialog.m_applied, 1);
  EXPECT_EQ(dialog.m_changes, 1);
  EXPECT_EQ(dialog.m_documentClicks, 5);
  // End and the three characters' keys in the field, the field left for the check box, the
  // button's click; the Enter that ended the dialog never reached the page.
  std::vector<std::string> log{"complete res://quorvane/23/9401", "key name", "key name", "key name", "key name",
                               "left name", "apply apply"};
  EXPECT_EQ(dialog.m_log, log);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(DHtmlDialogTest, EscCancelsAndKeepsTheMembers) {
  CSettingsPage dialog;
  dialog.m_onReady = [](CSettingsPage& d) {
    Click(d.ScreenPoint(u"name"));
    TypeText(u"x");
    Click(d.ScreenPoint(u"bold"));
    DHtmlPress(VK_ESCAPE);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.m_name, CString(u"初期値"));
  EXPECT_EQ(dialog.m_bold, 0);
}

TEST_F(DHtmlDialogTest, AModelessDialogTakesItsFrameFromTheTemplateAndAnswersTheView) {
  CSettingsPage dialog;
  dialog.SetHostFlags(DOCHOSTUIFLAG_THEME | DOCHOSTUIFLAG_DIALOG);
  ASSERT_TRUE(dialog.Create(kTemplate));
  dialog.ShowWindow(SW_SHOW);
  for (int i = 0; i < 20 && dialog.m_log.empty(); ++i) PumpPending();
  ASSERT_EQ(dialog.m_log.size(), 1u);
  engine::DocumentView* view = dialog.GetDocumentView();
  EXPECT_EQ(view->hostFlags(), DOCHOSTUIFLAG_THEME | DOCHOSTUIFLAG_DIALOG);
  // The frame is the template's size in its dialog units; the page fills it.
  RECT units{0, 0, 200, 140};
  dialog.MapDialogRect(&units);
  RECT client{}, page{};
  ::GetClientRect(dialog.m_hWnd, &client);
  ::GetClientRect(view->window(), &page);
  EXPECT_EQ(client.right, units.right);
  EXPECT_EQ(client.bottom, units.bottom);
  EXPECT_EQ(page.right, client.right);
  EXPECT_EQ(page.bottom, client.bottom);
  // The context menu: the dialog's S_OK means its own (or none); S_FALSE leaves it to the window.
  RECT r = dialog.Page()->layout().boundingClientRect(dialog.Page()->elementById(u"title"));
  LPARAM at = MAKELPARAM(r.left + 2, r.top + 2);
  ::SendMessageW(view->window(), WM_RBUTTONDOWN, MK_RBUTTON, at);
  ::SendMessageW(view->window(), WM_RBUTTONUP, 0, at);
  EXPECT_EQ(dialog.m_menusAsked, 1);
  EXPECT_EQ(dialog.m_windowMenus, 0);
  dialog.m_menuAnswer = S_FALSE;
  ::SendMessageW(view->window(), WM_RBUTTONDOWN, MK_RBUTTON, at);
  ::SendMessageW(view->window(), WM_RBUTTONUP, 0, at);
  EXPECT_EQ(dialog.m_windowMenus, 1);
  // Values set by the page's caller read back through the exchange.
  CComPtr<IHTMLElement> name;
  ASSERT_EQ(dialog.GetElement(u"name", &name), S_OK);
  CComPtr<IHTMLInputElement> input;
  name->QueryInterface(IID_IHTMLInputElement, reinterpret_cast<void**>(&input));
  input->put_value(CComBSTR(u"設定済み"));
  EXPECT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.m_name, CString(u"設定済み"));
  CComPtr<IHTMLElement> none;
  EXPECT_EQ(dialog.GetElement(u"missing", &none), E_NOINTERFACE);
  EXPECT_FALSE(dialog.LoadFromResource(kPage + 100));
  // Key and focus events by the id of the element they happen at.
  RECT field = dialog.Page()->layout().boundingClientRect(dialog.Page()->elementById(u"name"));
  LPARAM inField = MAKELPARAM(field.left + 3, field.top + 3);
  ::SendMessageW(view->window(), WM_LBUTTONDOWN, MK_LBUTTON, inField);
  ::SendMessageW(view->window(), WM_LBUTTONUP, 0, inField);
  ::SendMessageW(view->window(), WM_KEYDOWN, 'A', 0);
  ::SendMessageW(view->window(), WM_KEYDOWN, VK_TAB, 0);
  // Tab's own key is the field's too, before the focus leaves it.
  std::vector<std::string> log{"complete res://quorvane/23/9401", "key name", "key name", "left name"};
  EXPECT_EQ(dialog.m_log, log);
  // Esc hides a modeless dialog.
  ::SendMessageW(view->window(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(dialog.IsWindowVisible());
  dialog.DestroyWindow();
}

}  // namespace
