#pragma once
#include <cstddef>

// Registers every resource of the editor (menus, accelerators, dialogs, string tables,
// images, HTML pages) with the window system, by numeric id. Start-up calls it once on the UI
// thread before the first window is made; tests call it before they make windows. Calling it
// again registers the same tables again and changes nothing.
void RegisterResources();

// Declares, at namespace scope, the bytes that qv_embed (cmake/Quorvane.cmake) generated for one
// file, named by its path from the project root with every other character than a letter or
// digit turned into "_": QV_EMBEDDED(resources_main_Template130_html) declares
// qv_embedded_resources_main_Template130_html (the bytes, followed by a 0 that the size does not
// count) and qv_embedded_resources_main_Template130_html_size. Read-only; any thread.
#define QV_EMBEDDED(name)                                 \
  extern "C" const unsigned char qv_embedded_##name[]; \
  extern "C" const std::size_t qv_embedded_##name##_size

// Each group registers its own tables; RegisterResources calls them all, in this order.
void RegisterSettingsResources();
void RegisterMainResources();
void RegisterAppCoreResources();
void RegisterWidgetResources();
void RegisterColourResources();
void RegisterSourceStyleResources();
void RegisterClassDialogResources();
void RegisterDialogResources();
void RegisterCompletionResources();
void RegisterToolBarResources();
void RegisterFindResources();
void RegisterTemplateSnippetResources();
void RegisterMapResources();
void RegisterTableResources();
void RegisterInsertResources();
void RegisterPanelResources();
void RegisterQuickStyleResources();
void RegisterImagePanelResources();
// The analysis window: menu 133, tool bar 138, dialog 291 and its commands' strings.
void RegisterAnalysisResources();
// CSS window: its tool bar, menu and dialogs.
void RegisterCssWindowResources();
// The style panels of the main tool bars (colours, borders, steps, choices, box model).
void RegisterStylePanelResources();
// The style and attribute dialogs with their pages (StyleDialogResources.cpp).
void RegisterStyleDialogResources();
// The effect panels: the shadow, gradient, transition, animation, flex and grid panels.
void RegisterEffectPanelResources();
// The font and line panels: font name, decorative line, columns, caption-bar panels and their value dialog.
void RegisterFontAndLinePanelResources();
// The insert panels (text block, list, form, button, heading, table, rule, frame).
void RegisterInsertPanelResources();
// Table bar: the bar, its picture strip and its assist panels.
void RegisterTableBarResources();
// The link-and-anchor panel (dialog 210, bitmaps 230 and 231) and the caption bar's insertion-place
// panel (dialog 270).
void RegisterLinkPanelResources();
// The resource type of PNG pictures kept as plain data ("IMAGE"). The resource table tells
// named types apart by their address, so registration and lookup use this one array.
inline constexpr char16_t kImageResourceType[] = u"IMAGE";

// The tool tips of the quick-style panel's buttons: "id,text" entries ending with an empty one,
// for CTips::LoadFromTable. Read-only; any thread.
const char16_t* const* QuickStyleTipTable();
