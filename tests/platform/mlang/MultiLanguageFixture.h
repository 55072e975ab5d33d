/*
 * Creates the service through COM and wraps its calls so that tests can work with whole strings
 * and vectors. Both interface pointers come from one object: the first from its creation, the
 * second by a query on the first. The conversion helpers turn any result other than S_OK into an
 * empty optional, so a test can expect failure as easily as text.
 */
#pragma once
// A multi-language service object for each test, with the measured conversion calls
// (the size first, then the text) and the code-page table.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/com/ComRegistry.h"
#include "platform/mlang/MultiLanguage.h"

class MultiLanguageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterMultiLanguageClass();
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_CMultiLanguage, nullptr, 0x17, IID_IMultiLanguage,
                                     reinterpret_cast<void**>(&ml)));
    ASSERT_EQ(S_OK, ml->QueryInterface(IID_IMultiLanguage2, reinterpret_cast<void**>(&ml2)));
  }
  void TearDown() override {
    // Googletest runs this even after a fatal failure in SetUp, when either pointer may still be
    // null.
    if (ml2) ml2->Release();
    if (ml) ml->Release();
  }

  std::optional<std::string> Encode(UINT cp, const std::u16string& text, DWORD flag = 0) {
    DWORD mode = 0;
    UINT srcSize = static_cast<UINT>(text.size());
    UINT size = 0;
    // A null destination only measures; size then tells how many bytes to allocate for the second
    // call.
    if (ml2->ConvertStringFromUnicodeEx(&mode, cp, text.data(), &srcSize, nullptr, &size, flag, u"") != S_OK)
      return std::nullopt;
    std::string out(size, '\0');
    if (ml2->ConvertStringFromUnicodeEx(&mode, cp, text.data(), &srcSize, out.data(), &size, flag, u"") != S_OK)
      return std::nullopt;
    EXPECT_EQ(out.size(), size);
    return out;
  }

  std::optional<std::u16string> Decode(UINT cp, const std::string& bytes) {
    DWORD mode = 0;
    UINT srcSize = static_cast<UINT>(bytes.size());
    UINT size = 0;
    if (ml->ConvertStringToUnicode(&mode, cp, bytes.data(), &srcSize, nullptr, &size) != S_OK) return std::nullopt;
    std::u16string out(size, u'\0');
    if (ml->ConvertStringToUnicode(&mode, cp, bytes.data(), &srcSize, out.data(), &size) != S_OK)
      return std::nullopt;
    // The count written must equal the count measured, here in UTF-16 units and not bytes.
    EXPECT_EQ(out.size(), size);
    return out;
  }

  std::vector<MIMECPINFO> Table() {
    UINT count = 0;
    EXPECT_EQ(S_OK, ml->GetNumberOfCodePageInfo(&count));
    IEnumCodePage* en = nullptr;
    EXPECT_EQ(S_OK, ml->EnumCodePages(0, &en));
    std::vector<MIMECPINFO> table(count);
    ULONG fetched = 0;
    if (en) {
      EXPECT_EQ(S_OK, en->Next(count, table.data(), &fetched));
      en->Release();
    }
    EXPECT_EQ(count, fetched);
    // Drops the unfilled entries if the enumerator delivered fewer than the announced count.
    table.resize(fetched);
    return table;
  }

  IMultiLanguage* ml = nullptr;
  IMultiLanguage2* ml2 = nullptr;
};
