/*
 * Gives the view class its run-time type and dynamic creation.
 */
#include "app/QuorvaneView.h"

IMPLEMENT_DYNCREATE(CQuorvaneView, CHtmlView)
