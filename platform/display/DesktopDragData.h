#pragma once
// What another program offers in a drag, turned into the clipboard formats of this program:
//   text/uri-list                       -> CF_HDROP (the local files among the addresses), and
//                                          the addresses as text when no text is offered
//   UTF8_STRING, text/plain;charset=utf-8, text/plain -> CF_UNICODETEXT
//   text/html                           -> "HTML Format"
#include <map>
#include <string>
#include <vector>

#include "platform/win/ForeignDrop.h"

// The desktop types asked for, best first.
const std::vector<std::string>& DesktopDragTypes();

// The formats of the bytes received per desktop type.
ForeignDragData DragDataFromDesktopTypes(const std::map<std::string, std::string>& received);

// The local path of a file address ("file:///a%20b" -> "/a b", "file://localhost/x" -> "/x");
// empty for any other address.
std::string LocalPathOfUri(const std::string& uri);
