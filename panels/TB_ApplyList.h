#pragma once
// CTB_ApplyList: what the caption bar's style and attribute panels share. Each lists names of
// the selected element with their values; choosing one asks for a new value
// (CDialog_ApplyStyle) and the panel writes it, after which the page is marked, its source
// follows and hiding the panel records one undo step.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "panels/TB_Base.h"
#include "text/StrArray.h"
#include "widgets/ColCombo.h"

class CTB_ApplyList : public CTB_Base {
  DECLARE_DYNAMIC(CTB_ApplyList)

 public:
  CTB_ApplyList(UINT templateId, int listId, CWnd* parent) : CTB_Base(templateId, parent), m_listId(listId) {}
  ~CTB_ApplyList() override;

  BOOL OnInitDialog() override;

 protected:
  // The design view's selected element; empty without one.
  CElementPtr SelectedElement() const;
  // The chosen entry's name to the value dialog, then its value to the element.
  void ChooseEntry(BOOL attributeMode);
  // Sets the value of the name on the element.
  virtual void WriteValue(const CElementPtr& element, const CString& name, const CString& value) = 0;
  // Shows the rebuilt list at once.
  void RepaintNow();

  CStrArray m_names;
  CColCombo m_list;

 private:
  int m_listId;
};
