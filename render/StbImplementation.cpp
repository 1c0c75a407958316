// The one place the stb single-header libraries are compiled (Debian's libstb-dev headers; the browser build
// has no libstb to link, so both platforms build them here).
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
