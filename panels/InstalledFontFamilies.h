#pragma once
// The face names of the installed font families, Japanese families first, then the others,
// each group by name and every name once. Collected from the font configuration on the first
// call of the run and copied out afterwards, so that the font panels open quickly.
//
// Threads: UI thread only (the list is kept for the run without a lock).
class CStrArray;

void GetInstalledFontFamilies(CStrArray& names);
