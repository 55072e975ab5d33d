// What a page learns beside the mouse events themselves: the data of the engine's
// drag through the event's dataTransfer, and each change of the document's selection.
#include <gtest/gtest.h>

#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/positions/EditServices.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/win/Clipboard.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;
using namespace enginetest;

namespace {

// The "HTML Format" bytes of the current event's drag data; "(none)" when there is no
// dataTransfer, "(no data object)" when it does not lead to one.
std::string EventHtml(IHTMLWindow2* window) {
  CComPtr<IHTMLEventObj> event;
  // The window has a current event only while one is being handled, so this is meant to be called
  // from inside a handler.
  window->get_event(&event);
  CComPtr<IHTMLDataTransfer> transfer;
  if (!event || event->get_dataTransfer(&transfer) != S_OK || !transfer) return "(none)";
  // The transfer object isn't asked for the data directly: it is asked for IServiceProvider, and
  // the data object is then fetched as a service under its own interface id.
  CComQIPtr<IServiceProvider> services(transfer);
  CComPtr<IDataObject> data;
  if (!services || services->QueryService(IID_IDataObject, IID_IDataObject, reinterpret_cast<void**>(&data)) != S_OK || !data)
    return "(no data object)";
  // Registering a format name that is already registered returns the same number, so this matches
  // the number the engine used for that name. The index -1 asks for the whole content.
  FORMATETC format{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"HTML Format")), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (data->GetData(&format, &medium) != S_OK) return "(no html)";
  const char* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal));
  // GlobalSize may be larger than what was written, so the string can carry extra bytes at its
  // end; the fragment is therefore cut out by its offsets.
  std::string out(bytes, GlobalSize(medium.hGlobal));
  GlobalUnlock(medium.hGlobal);
  GlobalFree(medium.hGlobal);
  return out;
}

// The fragment an "HTML Format" block marks by its StartFragment and EndFragment offsets.
std::string HostDragSelectionFragment(const std::string& block) {
  // Reads the number after the key, at most ten digits: "StartFragment:0000000123" gives 123. The
  // colon in the search keeps the <!--StartFragment--> mark in the markup from matching.
  auto offset = [&](const std::string& key) -> size_t {
    size_t at = block.find(key + ":");
    return at == std::string::npos ? std::string::npos : std::stoul(block.substr(at + key.size() + 1, 10));
  };
  size_t start = offset("StartFragment"), end = offset("EndFragment");
  // Besides missing keys this turns away offsets that are reversed or run past the block, so
  // substr can't throw. Equal offsets pass and give an empty fragment.
  if (start == std::string::npos || end == std::string::npos || end < start || end > block.size()) return "(bad offsets)";
  return block.substr(start, end - start);
}

}  // namespace

TEST(HostDragData, DragEventsHandOutTheDraggedElementsMarkupOthersNoDataTransfer) {
  ShownPage page;
  CComPtr<engine::Document> doc = page.Open(FileUrl(WritePage(
      "host_drag_data.html",
      "<body style='margin:0'><div id=a style='position:absolute;left:20px;top:30px;width:100px;height:50px'>"
      "d<b>r</b>ag</div></body>")));
  ASSERT_NE(doc, nullptr);
  CComPtr<IHTMLWindow2> window;
  doc->get_parentWindow(&window);
  std::vector<std::pair<std::string, std::string>> seen;  // event, what its data held
  auto record = [&](const char* type) {
    // type is captured by value because it is a parameter that ends when record returns; seen and
    // window are captured by reference and last as long as the test.
    return Handler::Of([&, type] { seen.emplace_back(type, EventHtml(window)); });
  };
  IHTMLElement* a = doc->elementById(u"a");
  a->put_onmousedown(record("mousedown"));
  a->put_ondragstart(record("dragstart"));
  a->put_ondrag(record("drag"));
  a->put_onmouseup(record("mouseup"));
  // All the points lie inside the box, which covers x 20 to 120 and y 30 to 80, so the release
  // reaches the same element. The two moves, made with the button down, must yield one dragstart
  // and one drag between them.
  page.Press({40, 50});
  page.Move({60, 70}, true);
  page.Move({70, 75}, true);
  page.Release({70, 75});

  // Stops the test on a wrong count, because the lines below index seen and types up to 3.
  ASSERT_EQ(seen.size(), 4u);
  const char* types[] = {"mousedown", "dragstart", "drag", "mouseup"};
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].first, types[i]);
  EXPECT_EQ(seen[0].second, "(none)");
  EXPECT_EQ(seen[3].second, "(none)");
  for (size_t i : {1, 2}) {
    SCOPED_TRACE(types[i]);
    EXPECT_TRUE(seen[i].second.starts_with("Version:"));
    std::string fragment = HostDragSelectionFragment(seen[i].second);
    EXPECT_NE(fragment.find("id=\"a\""), std::string::npos) << fragment;
    EXPECT_NE(fragment.find("d<b>r</b>ag"), std::string::npos) << fragment;
    // Ending exactly at the closing tag checks the end offset too, since one byte more or less
    // would fail. Either letter case of the tag is accepted.
    EXPECT_TRUE(fragment.ends_with("</div>") || fragment.ends_with("</DIV>")) << fragment;
  }
}

TEST(HostDragData, TheDataTransferAnswersOnlyTheDataObjectService) {
  CComPtr<engine::DragData> data(new engine::DragData);
  data->set(CF_TEXT, "x");
  CComPtr<engine::DataTransfer> transfer(new engine::DataTransfer(data));
  CComPtr<IUnknown> out;
  EXPECT_EQ(transfer->QueryService(IID_IDataObject, IID_IUnknown, reinterpret_cast<void**>(&out)), S_OK);
  // The service must hand out the data object itself, not a wrapper, so the address is compared
  // with the IUnknown reached through its IDataObject base.
  EXPECT_EQ(out.p, static_cast<IUnknown*>(static_cast<IDataObject*>(data.p)));
  // out has to be emptied before its address is passed again, or the reference it holds would be
  // overwritten and lost.
  out.Release();
  // The interface asked for is one the data object has, so the refusal comes from the service id
  // alone.
  EXPECT_EQ(transfer->QueryService(IID_IOleWindow, IID_IDataObject, reinterpret_cast<void**>(&out)), E_NOINTERFACE);
  EXPECT_EQ(out.p, nullptr);
  FORMATETC other{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  // Only CF_TEXT was stored, and the data object doesn't convert it to the Unicode format; the
  // refused call also leaves the medium without a handle.
  EXPECT_EQ(data->GetData(&other, &medium), DV_E_FORMATETC);
  EXPECT_EQ(medium.hGlobal, nullptr);
}

TEST(HostSelectionChange, FiresOncePerChangeOfTheSelection) {
  auto doc = Load(u"<body><p>ab<img id=i>cd</p></body>");
  int fired = 0;
  doc->put_onselectionchange(Handler::Of([&] { ++fired; }));
  CComQIPtr<IServiceProvider> sp(static_cast<IHTMLDocument2*>(doc.p));
  CComPtr<IHTMLEditServices> edit;
  ASSERT_EQ(sp->QueryService(SID_SHTMLEditServices, IID_IHTMLEditServices, reinterpret_cast<void**>(&edit)), S_OK);
  auto a = PointerAt(doc, u"ab", 1), b = PointerAt(doc, u"cd", 1), c = PointerAt(doc, u"cd", 2);
  // The two pointers stand just outside the image's tags, so the range between them encloses the
  // image, as a control selection needs.
  auto beforeImg = PointerBy(doc, u"i", ELEM_ADJ_BeforeBegin), afterImg = PointerBy(doc, u"i", ELEM_ADJ_AfterEnd);
  CComPtr<IHTMLSelectionObject> selection;
  doc->get_selection(&selection);
  // The steps depend on their order, since each starts from the selection the one before it left.
  // Repeating a selection must fire nothing, while a new end point, a new kind of selection or
  // emptying must fire once.
  struct Step {
    const char* name;
    std::function<void()> act;
    int fires;
  } steps[] = {
      {"a text range", [&] { edit->SelectRange(a, b, SELECTION_TYPE_Text); }, 1},
      {"the same range again", [&] { edit->SelectRange(a, b, SELECTION_TYPE_Text); }, 0},
      {"a longer range", [&] { edit->SelectRange(a, c, SELECTION_TYPE_Text); }, 1},
      {"the image", [&] { edit->SelectRange(beforeImg, afterImg, SELECTION_TYPE_Control); }, 1},
      {"the image again", [&] { edit->SelectRange(beforeImg, afterImg, SELECTION_TYPE_Control); }, 0},
      {"a caret", [&] { edit->SelectRange(a, a, SELECTION_TYPE_Caret); }, 1},
      {"emptied", [&] { selection->empty(); }, 1},
      {"emptied again", [&] { selection->empty(); }, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    fired = 0;
    step.act();
    // No messages are pumped between the act and this check, so the event has to fire before the
    // selecting call returns.
    EXPECT_EQ(fired, step.fires);
  }
}
