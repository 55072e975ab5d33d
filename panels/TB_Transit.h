#pragma once
// CTB_Transit (dialog 274) and its four kinds: the caption bar's move-selection panels. Each
// lists by tag name the elements the design selection can move to from the selected element
// (its ancestors, its siblings or its children, visual body elements only), with the likely
// one preselected; the caption bar's button then selects the chosen one.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "panels/TB_Base.h"

class CStrArray;

class CTB_Transit : public CTB_Base {
  DECLARE_DYNAMIC(CTB_Transit)

 public:
  static constexpr UINT IDD = 274;
  static constexpr int IDC_CAPTION = 1130;
  static constexpr int IDC_LIST = 1012;

  explicit CTB_Transit(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_Transit() override;

  // Empties the list, adds the texts in order and selects `index` (-1: nothing).
  virtual void FillList(const CStrArray& texts, int index);
  // The candidate at the list's selection; empty when nothing is selected.
  void GetChosenElement(CElementPtr& element) const;

  const CElementPtr& GetElement() const { return m_element; }
  const CElementPtrA& GetCandidates() const { return m_candidates; }

 protected:
  enum class Kind { NextSibling, PrevSibling, Parent, Child };
  // Rebuilds the candidates and the list for the design view's selected element, unless the
  // panel already holds that element (the user's choice then stays).
  void Refresh(Kind kind);
  BOOL InitWithCaption(const char16_t* caption);

  CElementPtr m_element;
  CElementPtrA m_candidates;
};

class CTB_MoveToNextSibling : public CTB_Transit {
 public:
  using CTB_Transit::CTB_Transit;
  BOOL OnInitDialog() override { return InitWithCaption(u"次の兄弟へ移動："); }
  void RefreshBeforeShow() override { Refresh(Kind::NextSibling); }
};

class CTB_MoveToPrevSibling : public CTB_Transit {
 public:
  using CTB_Transit::CTB_Transit;
  BOOL OnInitDialog() override { return InitWithCaption(u"前の兄弟へ移動："); }
  void RefreshBeforeShow() override { Refresh(Kind::PrevSibling); }
};

class CTB_MoveTo_Parent : public CTB_Transit {
 public:
  using CTB_Transit::CTB_Transit;
  BOOL OnInitDialog() override { return InitWithCaption(u"親："); }
  void RefreshBeforeShow() override { Refresh(Kind::Parent); }
};

class CTB_MoveToChild : public CTB_Transit {
 public:
  using CTB_Transit::CTB_Transit;
  BOOL OnInitDialog() override { return InitWithCaption(u"子供に移動："); }
  void RefreshBeforeShow() override { Refresh(Kind::Child); }
};
