/*
 * Sets up the shared shadow panel with the text-shadow property and its picture.
 */
#include "panels/TB_TextShadow.h"

IMPLEMENT_DYNAMIC(CTB_TextShadow, CTB_Shadow)

CTB_TextShadow::CTB_TextShadow(CWnd* parent) : CTB_Shadow(IDD, IDR_PICTURE, u"text-shadow", parent) {}

CTB_TextShadow::~CTB_TextShadow() = default;
