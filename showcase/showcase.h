#pragma once
// The toolkit at work: a few screens, each held until a key, that draw with
// the surface routines and play with the palette, then a closing text.

// The whole showcase, from its opening text to its closing one.
void ShowcaseMain();
