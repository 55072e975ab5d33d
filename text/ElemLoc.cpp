/*
 * Looks up the tag name of a location's element through the page element services.
 */
#include "text/ElemLoc.h"

#include "text/IPageElementServices.h"

CString CElemLoc::GetTagName() const {
  IPageElementServices* services = g_pageElementServices.Get();
  if (!element || !services) return CString();
  return services->GetTagName(element);
}
