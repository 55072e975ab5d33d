#pragma once
// IStyleSuctionDialog: the dialog the inline style suction runs before an element's inline
// style becomes a class: the names in use (offered in its list), the proposed name and the
// style text in; the chosen name and text out. Start-up fills the slot with the suction
// dialog; without one the proposal is taken as is.
//
// Threads: registration and every call run on the UI thread.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"
#include "platform/mfc/String.h"

class CStrArray;
class CWnd;

class IStyleSuctionDialog {
 public:
  virtual ~IStyleSuctionDialog() = default;
  virtual INT_PTR Run(CWnd* owner, const CStrArray& classNames, CString& className, CString& styleText) = 0;
};

inline constinit ServiceSlot<IStyleSuctionDialog*> g_styleSuctionDialog{"style suction dialog"};
