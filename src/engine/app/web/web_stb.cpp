// The desktop links Debian's libstb, which holds the code of the stb headers; the browser
// build compiles the one it uses (the font rasteriser) here.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
