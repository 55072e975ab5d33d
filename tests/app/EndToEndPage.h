#pragma once
// Puts a page into the running editor's design view as a load does before its full update
// (navigation, then the design-to-source update once the page is complete). The document
// lifecycle's Open is the user's way; this is the tests' way until every page goes through it.
#include <string>

class CHeadlessDriver;

// True when the page became complete and the views are in step.
bool ShowPage(CHeadlessDriver& driver, const std::string& path);
