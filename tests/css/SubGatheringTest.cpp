// Tokens gathered and handed to their arrays in one piece: nested gatherings keep to their
// own tokens and order, and a gathering left without handing over deletes what it held.
#include <gtest/gtest.h>

#include <string>

#include "css/SubGathering.h"

namespace {

using Dic = CMildCss::CAreaDic;

Dic::CSub* Token(int at) { return new Dic::CSub(nullptr, at, at, 0); }

std::string Starts(const CArray<Dic::CSubPtr>& tokens) {
  std::string out;
  for (const Dic::CSubPtr& t : tokens) out += std::to_string(t->start) + " ";
  return out;
}

TEST(SubGathering, NestedGatheringsHandOverTheirOwnTokensInOrder) {
  Dic::CSub outerOwner(nullptr), innerOwner(nullptr);
  CArray<Dic::CSubPtr> outerTokens, innerTokens;
  outerTokens.Add(Dic::CSubPtr(Token(0)));  // handing over appends
  {
    CSubGathering outer(&outerOwner);
    outer.Add(Token(1));
    {
      CSubGathering inner(&innerOwner);
      EXPECT_EQ(CSubGathering::Innermost(), &inner);
      inner.Add(Token(2));
      inner.Add(Token(3));
      inner.HandOver(innerTokens);
      EXPECT_EQ(CSubGathering::Innermost(), &outer);
    }
    outer.Add(Token(4));
    outer.HandOver(outerTokens);
    EXPECT_EQ(CSubGathering::Innermost(), nullptr);
  }
  EXPECT_EQ(Starts(outerTokens), "0 1 4 ");
  EXPECT_EQ(Starts(innerTokens), "2 3 ");
}

TEST(SubGathering, AGatheringLeftEarlyDeletesItsTokensAndKeepsTheOuters) {
  CArray<Dic::CSubPtr> tokens;
  {
    CSubGathering outer(nullptr);
    outer.Add(Token(1));
    {
      CSubGathering left(nullptr);
      left.Add(Token(2));  // deleted when left closes (the leak check would report it)
    }
    EXPECT_EQ(CSubGathering::Innermost(), &outer);
    outer.Add(Token(3));
    outer.HandOver(tokens);
    outer.HandOver(tokens);  // a second hand-over adds nothing
  }
  EXPECT_EQ(Starts(tokens), "1 3 ");
}

}  // namespace
