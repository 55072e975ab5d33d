#pragma once
// CAnalTransition: a "transition" value read into property, duration, timing function and
// delay per item; the transition panel changes or adds the item of one property and writes
// the value back.
#include "css/AnalAttr.h"

class CAnalTransition : public CAnalAttr {
 public:
  class subvaluesTransition : public CAnalAttr::subvalues {
   public:
    explicit subvaluesTransition(CAnalAttr* owner) : subvalues(owner) {}

    // The first time value is the duration and the next one the delay; a first part that
    // is no time value is the property; the first later part that is no time value is the
    // timing function.
    void Interpret(const CStrArray& parts) override;
    // The parts become exactly property, duration, timing function and delay.
    void PrepareParts(CStrArray& parts) const override;
    void CopyFrom(const subvalues& other) override;

    CString property;
    CString duration;
    CString timingFunction;
    CString delay;
  };

  // The output is left alone for an index out of range.
  void GetProperty(int index, CString& out) const;
  // Empty for an index out of range.
  CString GetDuration(int index) const;
  CString GetTimingFunction(int index) const;
  CString GetDelay(int index) const;

  // The item of the property (ignoring case) gets the three values, its property text kept;
  // without such an item one is appended. A blank property changes nothing.
  void SetItem(LPCWSTR property, LPCWSTR duration, LPCWSTR timingFunction, LPCWSTR delay);
  // The first item whose property equals the text ignoring case; -1 when none.
  int FindItem(LPCWSTR property) const;
  void AddItem(LPCWSTR property, LPCWSTR duration, LPCWSTR timingFunction, LPCWSTR delay);

 protected:
  subvalues* CreateItem() override;

 private:
  const subvaluesTransition* ItemAt(int index) const;
};
