/*
 * Gives the document class its run-time type and dynamic creation.
 */
#include "app/QuorvaneDoc.h"

IMPLEMENT_DYNCREATE(CQuorvaneDoc, CDocument)
