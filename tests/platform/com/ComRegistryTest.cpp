/*
 * Checks class creation, initialisation counting and task memory. The creation test registers
 * CreateCounted under a class id, and CoCreateInstance then reaches Counted through it.
 * Registration outlives a single call, so the test withdraws it at the end.
 */
#include "platform/com/ComRegistry.h"
#include "platform/base/Dispatch.h"

#include <gtest/gtest.h>

namespace {

const CLSID kTestClass = {0x1a2b3c4d, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
// Differs from kTestClass in the last byte only, so a lookup that compared less than the whole id
// would find the wrong class.
const CLSID kOtherClass = {0x1a2b3c4d, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 9}};

struct Counted : IUnknown {
  ULONG refs = 1;
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown) {
      *ppv = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override {
    // The count is kept in a local because the member is gone once the object has deleted itself.
    ULONG r = --refs;
    if (r == 0) delete this;
    return r;
  }
  virtual ~Counted() = default;
};

// The new object starts with one reference. A successful QueryInterface makes it two and Release
// leaves the caller's one; after a failed query the same Release drops it to zero and destroys the
// object.
HRESULT CreateCounted(IUnknown* outer, REFIID riid, void** ppv) {
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* obj = new Counted;
  HRESULT hr = obj->QueryInterface(riid, ppv);
  obj->Release();
  return hr;
}

}  // namespace

TEST(ComRegistry, CreatesRegisteredClassAndRefusesUnknownOnes) {
  CoRegisterInProcClass(kTestClass, &CreateCounted);
  // A non-null start value shows that the failing call really clears the pointer.
  void* pv = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(kOtherClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(pv, nullptr);

  ASSERT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), S_OK);
  ASSERT_NE(pv, nullptr);
  EXPECT_EQ(static_cast<IUnknown*>(pv)->Release(), 0u);

  // A creator's failure reaches the caller and leaves no pointer behind.
  pv = reinterpret_cast<void*>(1);
  // Not a real object: CreateCounted only tests the outer pointer for null before refusing.
  IUnknown* outer = reinterpret_cast<IUnknown*>(&pv);
  EXPECT_EQ(CoCreateInstance(kTestClass, outer, CLSCTX_ALL, IID_IUnknown, &pv), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(pv, nullptr);
  EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &pv), E_NOINTERFACE);
  EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);

  // Registering a null creator removes the class, so the next creation fails as for an unknown id.
  CoRegisterInProcClass(kTestClass, nullptr);
  EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &pv), REGDB_E_CLASSNOTREG);
}

TEST(ComRegistry, InitialisationIsCounted) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  // S_FALSE means already initialised, yet the call still counts and needs its own uninitialise.
  // The S_OK further down shows that the count went back to zero.
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  OleUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  CoUninitialize();
}

TEST(ComRegistry, TaskMemoryGrowsAndKeepsContents) {
  char* p = static_cast<char*>(CoTaskMemAlloc(4));
  ASSERT_NE(p, nullptr);
  p[0] = 'a';
  p[3] = 'd';
  // Growing may move the block, so the old pointer must not be used afterwards.
  p = static_cast<char*>(CoTaskMemRealloc(p, 4096));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 'a');
  EXPECT_EQ(p[3], 'd');
  CoTaskMemFree(p);
  CoTaskMemFree(nullptr);
}
