#pragma once
// The handler lookup of message maps. A map and the maps of its base classes are walked
// once, the first time a class is asked about a message, into a table that answers the
// same entry the walk along the class chain would: the derived class's maps first, in each
// map the first entry that matches, ranges of ids included. Dispatching a command then no
// longer costs a pass over every entry of every map of the class (the idle update asks the
// frame about every tool-bar button and status pane each time the queue empties).
//
// Threads: the tables are built under a lock and never change afterwards, so any thread may
// look up; a map is a static of its class and lives as long as the program.
#include "platform/mfc/MessageMap.h"

// The first entry of the map chain with this message and code whose ids hold `id`; null when
// none does.
const AFX_MSGMAP_ENTRY* AfxFindMessageMapEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

// The first entry of the map chain for a window message (or a reflected one) with this code,
// whatever its ids, a registered message matched by the number it was given; null when none
// does.
const AFX_MSGMAP_ENTRY* AfxFindWindowMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code);
