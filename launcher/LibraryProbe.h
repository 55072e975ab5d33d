#pragma once
// Whether the shared libraries a program loads at its start can be found on this machine.
#include <optional>
#include <string>
#include <vector>

// The libraries an ELF program file names as needed (DT_NEEDED), in its order; nothing when
// the file cannot be read or is not a 64-bit little-endian ELF file with a dynamic section
// that holds together.
std::optional<std::vector<std::string>> NeededLibraries(const std::string& program);

// Those of `libraries` the dynamic loader cannot load, in order.
std::vector<std::string> MissingLibraries(const std::vector<std::string>& libraries);
