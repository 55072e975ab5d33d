// The engine's type library read as the style tools read it: the types, the style object's
// default interface and its members, and what a walk gives when a type is missing.
#include <gtest/gtest.h>

#include "css/TypeLibRef.h"
#include "platform/mfc/String.h"
#include "text/StrArray.h"

namespace {

std::vector<std::u16string> Entries(const CStrArray& list) {
  std::vector<std::u16string> entries;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) entries.emplace_back(list[i].str());
  return entries;
}

TEST(TypeLibRef, TheStyleTypeImplementsOneInterfaceWhoseMembersAreListedInOrderEachOnce) {
  CTypeLibRef library;
  CTypeInfoRef type;
  EXPECT_EQ(library.FindTypeInfo(u"HTMLStyle", type), E_FAIL) << "not loaded";
  ASSERT_EQ(library.LoadMshtmlTypeLib(), S_OK);

  CStrArray types;
  library.ListTypeNames(types);
  EXPECT_EQ(Entries(types), (std::vector<std::u16string>{u"HTMLStyle", u"IHTMLStyle"}));

  ASSERT_EQ(library.FindTypeInfo(u"HTMLStyle", type), S_OK);
  CString name;
  type.GetName(name);
  EXPECT_EQ(name, u"HTMLStyle");
  EXPECT_EQ(type.GetImplementedTypeCount(), 1);
  EXPECT_EQ(type.GetFunctionCount(), 0);
  CStrArray implemented;
  type.ListImplementedTypeNames(implemented);
  EXPECT_EQ(Entries(implemented), std::vector<std::u16string>{u"IHTMLStyle"});

  // Every member once, in the interface's order: the methods, then each property (whose get
  // and put share a name).
  CStrArray functions, properties;
  library.ListStyleFunctionNames(functions);
  library.ListStylePropertyNames(properties);
  ASSERT_GT(properties.GetSize(), 100);
  ASSERT_EQ(functions.GetSize(), properties.GetSize() + 4);
  const std::vector<std::u16string> listed = Entries(functions);
  EXPECT_EQ(std::vector<std::u16string>(listed.begin(), listed.begin() + 4),
            (std::vector<std::u16string>{u"setAttribute", u"getAttribute", u"removeAttribute", u"toString"}));
  EXPECT_EQ(std::vector<std::u16string>(listed.begin() + 4, listed.end()), Entries(properties));
  library.ListStyleFunctionNames(functions);
  EXPECT_EQ(Entries(functions), listed) << "a second walk adds nothing";

  // The dump heads each interface's members with its number.
  CStrArray dump;
  type.DumpImplementedTypes(dump);
  ASSERT_EQ(dump.GetSize(), functions.GetSize() + 1);
  EXPECT_EQ(dump[0], u"\r\n*** 0 ***\r\n");
  EXPECT_EQ(dump[1], u"setAttribute");
}

TEST(TypeLibRef, AMissingTypeOrInterfaceGivesAnEmptyDescription) {
  CTypeLibRef library;
  ASSERT_EQ(library.LoadMshtmlTypeLib(), S_OK);
  CTypeInfoRef type;
  ASSERT_EQ(library.FindTypeInfo(u"HTMLStyle", type), S_OK);
  EXPECT_EQ(library.FindTypeInfo(u"NoSuchType", type), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_TRUE(type.IsEmpty()) << "the out value is emptied first";
  EXPECT_EQ(type.GetFunctionCount(), -1);
  EXPECT_EQ(type.GetImplementedTypeCount(), -1);
  CString name = u"kept?";
  type.GetName(name);
  EXPECT_TRUE(name.IsEmpty());
  CStrArray list;
  type.ListImplementedTypeNames(list);
  type.DumpImplementedTypes(list);
  EXPECT_EQ(list.GetSize(), 0);

  ASSERT_EQ(library.FindTypeInfo(u"HTMLStyle", type), S_OK);
  for (int index : {-1, 1, 70000}) {
    CTypeInfoRef implemented;
    type.GetImplementedType(index, implemented);
    EXPECT_TRUE(implemented.IsEmpty()) << index;
  }
}

}  // namespace
