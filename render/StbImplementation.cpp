// The one place the stb single-header libraries are compiled (Debian's libstb-dev headers; the browser build
// has no libstb to link, so both platforms build them here).
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

// Only PNG pictures are read (UI sprites).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
