#pragma once
// CTB_TextShadow (dialog 311): the panel of "テキストシャドウ". The box-shadow panel's way of
// editing one shadow and one part at a time, on the element's text-shadow list; text shadows
// offer no inside/outside choice, but an "inset" word written by hand survives every rebuild.
//
// Threads: UI thread only.
#include "panels/TB_Shadow.h"

class CTB_TextShadow : public CTB_Shadow {
  DECLARE_DYNAMIC(CTB_TextShadow)

 public:
  static constexpr UINT IDD = 311;
  static constexpr UINT IDR_PICTURE = 312;

  explicit CTB_TextShadow(CWnd* parent = nullptr);
  ~CTB_TextShadow() override;
};
