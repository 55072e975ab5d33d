/*
 * Frees each non-null image list when the array is destroyed.
 */
#include "panels/ImageListArray.h"

CImageListArray::~CImageListArray() {
  for (HIMAGELIST list : *this)
    if (list) ImageList_Destroy(list);
}
