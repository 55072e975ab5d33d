#pragma once
// The one program-wide counter behind the "css_%d" span ids of the coloured HTML output and
// the element wrapper's automatic ids: answers its value and counts on. The first answer
// is 0 and the counter is never reset.
int NextCssSpanId();
