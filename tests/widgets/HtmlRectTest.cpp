/*
 * Checks how CMyRect and CRectA take over rectangles from COM objects, with in-memory fakes
 * standing in for the page's own. A fake collection hands out its items one index at a time, and
 * each item decides through QueryInterface whether it passes as a rectangle. The test first
 * converts single rectangles, then a mixed collection appended to a list that already holds an
 * entry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/engine/layout/LayoutInterfaces.h"
#include "widgets/RectA.h"

namespace {

class FakeRect final : public CRefCounted, public IHTMLRect {
 public:
  explicit FakeRect(RECT r) : m_r(r) {}
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND
  HRESULT get_left(LONG* p) override { return *p = m_r.left, S_OK; }
  HRESULT get_top(LONG* p) override { return *p = m_r.top, S_OK; }
  HRESULT get_right(LONG* p) override { return *p = m_r.right, S_OK; }
  HRESULT get_bottom(LONG* p) override { return *p = m_r.bottom, S_OK; }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IHTMLRect) return E_NOINTERFACE;
    *ppv = static_cast<IHTMLRect*>(this);
    AddRef();
    return S_OK;
  }
  RECT m_r;
};

// A dispatch object that is no rectangle.
class FakeOther final : public CRefCounted, public IDispatch {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDispatch) return E_NOINTERFACE;
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
};

// Items by VT_I4 index; a null entry stands for an item that is not a dispatch object.
class FakeRects final : public CRefCounted, public IHTMLRectCollection {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND
  HRESULT get_length(LONG* p) override { return *p = static_cast<LONG>(items.size()), S_OK; }
  HRESULT item(VARIANT* index, VARIANT* result) override {
    if (index->vt != VT_I4 || index->lVal < 0 || index->lVal >= static_cast<LONG>(items.size())) return E_INVALIDARG;
    VariantInit(result);
    IDispatch* d = items[static_cast<size_t>(index->lVal)];
    // Success with the variant still VT_EMPTY, so the caller has to look at the type and not only
    // at the HRESULT.
    if (!d) return S_OK;
    result->vt = VT_DISPATCH;
    result->pdispVal = d;
    d->AddRef();
    return S_OK;
  }
  // Borrowed pointers: filling the vector takes no reference, so the objects must outlive their
  // use here.
  std::vector<IDispatch*> items;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) { return E_NOINTERFACE; }
};

TEST(HtmlRectTest, RectanglesOfThePage) {
  CComPtr<IHTMLRect> rect(new FakeRect(RECT{1, 2, 30, 40}));
  CMyRect r(9, 9, 9, 9);
  r.SetFromHTMLRect(nullptr);
  EXPECT_EQ(r.left, 9);
  r.SetFromHTMLRect(rect);
  EXPECT_EQ(r, CRect(1, 2, 30, 40));
  // Unlike SetFromHTMLRect, which keeps the old values on null, this one resets to zero.
  r.FromHTMLRect(nullptr);
  EXPECT_EQ(r, CRect(0, 0, 0, 0));
  r.FromHTMLRect(rect);
  EXPECT_EQ(r, CRect(1, 2, 30, 40));

  CComPtr<IHTMLRect> second(new FakeRect(RECT{5, 6, 7, 8}));
  CComPtr<IDispatch> other(new FakeOther);
  CComPtr<FakeRects> rects(new FakeRects);
  rects->items = {rect, nullptr, other, second};
  CRectA list;
  list.Add(CMyRect(0, 0, 1, 1));
  // The result is the list's whole size: one entry from before plus two rectangles, with the null
  // and the non-rectangle skipped.
  EXPECT_EQ(list.FromHTMLRects(rects), 3);
  EXPECT_EQ(list[1], CRect(1, 2, 30, 40));
  EXPECT_EQ(list[2], CRect(5, 6, 7, 8));
  EXPECT_EQ(list.FromHTMLRects(nullptr), 3);
}

}  // namespace
