#pragma once
// CImageListArray: the image lists of a button panel's buttons, one per button; destroying
// the array destroys every list. Not copyable: each list is destroyed once.
//
// Threads: UI thread only.
#include "platform/mfc/Array.h"
#include "platform/win/CommCtrl.h"

class CImageListArray : public CArray<HIMAGELIST, HIMAGELIST> {
 public:
  CImageListArray() = default;
  CImageListArray(const CImageListArray&) = delete;
  CImageListArray& operator=(const CImageListArray&) = delete;
  ~CImageListArray() override;
};
