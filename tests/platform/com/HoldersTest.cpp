/*
 * Exercises the holders for interface pointers, BSTRs and VARIANTs against a small
 * reference-counted object that answers to two interfaces. The object's destructor raises a shared
 * counter, and the tests that follow lifetimes set that counter to zero before they create
 * anything. They then read it while some holder still keeps the object, and again once the last
 * one has let go. The string checks compare buffer addresses as well as contents, to tell a real
 * copy from a shared pointer.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/com/RefCounted.h"

namespace {

const IID IID_ITestThing = {0x5e1f0001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
const IID IID_ITestOther = {0x5e1f0002, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};

struct ITestThing : IUnknown {
  virtual int Value() = 0;
};
struct ITestOther : IUnknown {
  virtual int Other() = 0;
};

int g_destroyed = 0;

// Two interfaces on one object: QueryInterface for IUnknown must give one pointer.
class Thing : public CRefCounted, public ITestThing, public ITestOther {
 public:
  QV_IUNKNOWN_MEMBERS
  int Value() override { return 7; }
  int Other() override { return 8; }
  ~Thing() override { ++g_destroyed; }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    // ITestThing and ITestOther each bring an IUnknown base of their own, so a direct cast to
    // IUnknown would be ambiguous. The ITestThing base stands for the object's identity.
    if (riid == IID_IUnknown || riid == IID_ITestThing)
      *ppv = static_cast<ITestThing*>(this);
    else if (riid == IID_ITestOther)
      *ppv = static_cast<ITestOther*>(this);
    else
      return E_NOINTERFACE;
    // The pointer handed out carries its own reference, which the caller has to release.
    AddRef();
    return S_OK;
  }
};

}  // namespace

QV_INTERFACE_ID(ITestThing, IID_ITestThing);
QV_INTERFACE_ID(ITestOther, IID_ITestOther);

TEST(ComPtr, HoldsOneReferenceAndFreesTheObjectWithTheLastHolder) {
  g_destroyed = 0;
  {
    CComPtr<ITestThing> a(new Thing);
    EXPECT_EQ(a->Value(), 7);
    CComPtr<ITestThing> b = a;
    CComQIPtr<ITestOther> other(a.p);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Other(), 8);
    // The two pointers address different bases of one Thing, so equality has to go by object
    // identity, not by address.
    EXPECT_TRUE(a.IsEqualObject(other));
    CComQIPtr<IDispatch> none(a.p);
    EXPECT_FALSE(none);
    // b and other still hold the object, so the counter must not move yet.
    a.Release();
    EXPECT_EQ(g_destroyed, 0);
  }
  EXPECT_EQ(g_destroyed, 1);
}

TEST(ComPtr, OutParameterAddressReleasesWhatWasHeld) {
  g_destroyed = 0;
  CComPtr<ITestThing> a(new Thing);
  CComPtr<ITestThing> source(new Thing);
  ITestThing** slot = &a;  // the first Thing goes here
  EXPECT_EQ(g_destroyed, 1);
  // slot is the pointer inside a, so this fills a itself, and both holders then share the second
  // Thing.
  source.CopyTo(slot);
  EXPECT_EQ(a.p, source.p);
  CComPtr<ITestThing> nothing;
  EXPECT_TRUE(nothing.IsEqualObject(nullptr));
  EXPECT_FALSE(a.IsEqualObject(nullptr));
}

TEST(ComBSTR, KeepsEmbeddedNulsThroughCopiesAndAppends) {
  CComBSTR empty;
  EXPECT_EQ(empty.Length(), 0u);
  // Three kanji, a NUL and an x make 5 units; a length found by scanning for the terminator would
  // be 3.
  CComBSTR text(5, u"日本語\u0000x");
  EXPECT_EQ(text.Length(), 5u);
  EXPECT_EQ(text.Append(u"!", 1), S_OK);
  EXPECT_EQ(std::u16string(text.m_str, text.Length()), std::u16string(u"日本語\u0000x!", 6));
  CComBSTR copy = text;
  EXPECT_NE(copy.m_str, text.m_str);
  copy = copy;  // self assignment keeps the text
  EXPECT_EQ(copy.Length(), 6u);
}

TEST(ComVariant, CopiesOwnStringsAndObjectReferences) {
  g_destroyed = 0;
  CComPtr<ITestThing> thing(new Thing);
  {
    CComVariant a(static_cast<IUnknown*>(thing.p));
    CComVariant b = a;
    EXPECT_EQ(b.punkVal, a.punkVal);
    thing.Release();
    EXPECT_EQ(g_destroyed, 0);
    VARIANT raw;
    VariantInit(&raw);
    // Detach moves the reference into raw and leaves b empty, so raw, which has no destructor,
    // must be cleared by hand.
    b.Detach(&raw);
    EXPECT_EQ(b.vt, VT_EMPTY);
    VariantClear(&raw);
  }
  EXPECT_EQ(g_destroyed, 1);
  CComVariant s(u"x");
  CComVariant t(u"y");
  t = s;
  EXPECT_NE(t.bstrVal, s.bstrVal);
  EXPECT_EQ(std::u16string(t.bstrVal), u"x");
}
