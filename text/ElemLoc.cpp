#include "text/ElemLoc.h"

#include "text/PageElementServices.h"

CString CElemLoc::GetTagName() const {
  IPageElementServices* services = g_pageElementServices.Get();
  if (!element || !services) return CString();
  return services->GetTagName(element);
}
