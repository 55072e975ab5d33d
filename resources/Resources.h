#pragma once
// Registers every resource of the editor (menus, accelerators, dialogs, string tables,
// images, HTML pages) with the window system, by numeric id. Start-up calls it once on the UI
// thread before the first window is made; tests call it before they make windows. Calling it
// again registers the same tables again and changes nothing.
void RegisterResources();

// Each group registers its own tables; RegisterResources calls them all, in this order.
void RegisterSettingsResources();
