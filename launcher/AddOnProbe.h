#pragma once
// Where the partner's add-on "Orbelle App" of Tarrowin leaves its registration on this
// system, and whether it has.
#include <string>
#include <vector>

// The places, in the order they are looked at: the add-on's folder "Tarrowin/Orbelle App" in
// each system data folder ($XDG_DATA_DIRS, default /usr/local/share and /usr/share: a
// package installed for every user), in the user's data folder ($XDG_DATA_HOME, default
// ~/.local/share: an installation for this user alone) and in the user's configuration folder
// ($XDG_CONFIG_HOME, default ~/.config: the add-on's settings). A folder setting that is not
// an absolute path is passed over, as the XDG rules ask.
std::vector<std::string> AddOnRegistrations();

// The add-on counts as installed when any one of its places exists (a file or a folder).
bool AddOnInstalled();
