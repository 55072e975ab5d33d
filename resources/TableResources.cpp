// The cursors of the table behaviours: 239 to 243 arrows and the cross (hot spot in the
// middle), 244 the hand over a selection handle.
#include "platform/win/Resource.h"
#include "resources/Resources.h"

// The embedding supplies two names for each picture, its bytes under the prefix qv_embedded_ and
// its length under the same name with _size at the end; RegisterTableResources reads both.
QV_EMBEDDED(resources_tables_Cursor239_png);
QV_EMBEDDED(resources_tables_Cursor240_png);
QV_EMBEDDED(resources_tables_Cursor241_png);
QV_EMBEDDED(resources_tables_Cursor242_png);
QV_EMBEDDED(resources_tables_Cursor243_png);
QV_EMBEDDED(resources_tables_Cursor244_png);

// Each call ties one cursor number to the bytes and length of the picture with the same number. A
// further cursor needs its embedding line above as well as a call here, and the bytes and the size
// must come from the same picture.
void RegisterTableResources() {
  AfxRegisterImageResource(RT_CURSOR, 239, qv_embedded_resources_tables_Cursor239_png,
                           qv_embedded_resources_tables_Cursor239_png_size);
  AfxRegisterImageResource(RT_CURSOR, 240, qv_embedded_resources_tables_Cursor240_png,
                           qv_embedded_resources_tables_Cursor240_png_size);
  AfxRegisterImageResource(RT_CURSOR, 241, qv_embedded_resources_tables_Cursor241_png,
                           qv_embedded_resources_tables_Cursor241_png_size);
  AfxRegisterImageResource(RT_CURSOR, 242, qv_embedded_resources_tables_Cursor242_png,
                           qv_embedded_resources_tables_Cursor242_png_size);
  AfxRegisterImageResource(RT_CURSOR, 243, qv_embedded_resources_tables_Cursor243_png,
                           qv_embedded_resources_tables_Cursor243_png_size);
  AfxRegisterImageResource(RT_CURSOR, 244, qv_embedded_resources_tables_Cursor244_png,
                           qv_embedded_resources_tables_Cursor244_png_size);
}
