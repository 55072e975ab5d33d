#pragma once
// What the tests of the definition dialogs share: a dialog class that runs a test's steps once
// its page is complete (inside the modal run), clicks on page elements through the page's own
// events, and the rows of a catalogue by their label.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/EventObject.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"

namespace styletest {

constexpr UINT WM_PAGE_READY = WM_APP + 41;

// The dialog with `onReady`, run once after its page is complete.
template <class Dialog>
class PageReady : public Dialog {
 public:
  using Dialog::Dialog;
  std::function<void(PageReady&)> onReady;

 protected:
  void OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) override {
    Dialog::OnDocumentComplete(disp, url);
    this->PostMessage(WM_PAGE_READY);
  }
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_PAGE_READY) {
      if (onReady) {
        auto run = std::move(onReady);
        onReady = nullptr;
        run(*this);
      }
      return TRUE;
    }
    return Dialog::OnWndMsg(message, wParam, lParam, result);
  }
};

inline engine::FormControls& Forms(engine::Element* e) { return e->ownerDocument()->host().forms(); }

// The attribute dialog's answer box once its page shows the box and its adopt button; null
// while the page is still loading.
inline engine::Element* ReadyAnswerBox(engine::Document* page) {
  engine::Element* box = page ? page->elementById(u"ans") : nullptr;
  return box && page->elementById(u"ans_button") ? box : nullptr;
}

// A click as the page sees it: its event reaches the dialog's event map.
inline void Click(engine::Element* e) {
  ASSERT_NE(e, nullptr);
  Forms(e).click(e, engine::EventData{});
}

inline std::u16string Label(engine::Element* row) {
  auto* label = static_cast<engine::Element*>(row->firstChild());
  return label ? label->innerText() : std::u16string();
}

// The row whose label reads the name followed by a blank, "=" or ":".
inline engine::Element* RowNamed(const std::vector<engine::Element*>& rows, const std::u16string& name) {
  for (engine::Element* row : rows) {
    const std::u16string label = Label(row);
    if (label.size() > name.size() && label.compare(0, name.size(), name) == 0 &&
        (label[name.size()] == u' ' || label[name.size()] == u':' || label[name.size()] == u'='))
      return row;
  }
  return nullptr;
}

inline bool Shown(engine::Element* row) {
  CComPtr<IHTMLStyle> style;
  row->get_style(&style);
  BSTR display = nullptr;
  style->get_display(&display);
  const bool hidden = display != nullptr && std::u16string(display) == u"none";
  SysFreeString(display);
  return !hidden;
}

inline std::vector<std::u16string> ShownNames(const std::vector<engine::Element*>& rows) {
  std::vector<std::u16string> names;
  for (engine::Element* row : rows)
    if (Shown(row)) names.push_back(Label(row));
  return names;
}

// The row's children of a tag, in order.
inline std::vector<engine::Element*> Children(engine::Element* row, const std::u16string& tag) {
  std::vector<engine::Element*> found;
  for (engine::Node* n = row->firstChild(); n; n = n->nextSibling())
    if (n->isElement() && n->nodeName() == tag) found.push_back(static_cast<engine::Element*>(n));
  return found;
}

inline void SelectOption(engine::Element* select, const std::u16string& text) {
  const auto options = engine::FormControls::Options(select);
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i]->innerText() == text) Forms(select).setSelectedIndex(select, static_cast<int>(i));
}

// The add button of a row: its BUTTON without a class.
inline engine::Element* AddButton(engine::Element* row) {
  for (engine::Element* b : Children(row, u"BUTTON"))
    if (b->attribute(u"class").empty()) return b;
  return nullptr;
}

}  // namespace styletest
