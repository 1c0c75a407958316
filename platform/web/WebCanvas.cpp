#include "platform/web/WebCanvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include "engine/gfx/Screen.h"
#include "platform/web/WebPlatformError.h"

// clang-format off
// Writes the element's left and top edge in the viewport; 0 when there is no such element.
EM_JS(int, hexhold_canvas_origin, (const char* selector, double* left, double* top), {
    var element = document.querySelector(UTF8ToString(selector));
    if (!element) return 0;
    var rect = element.getBoundingClientRect();
    HEAPF64[left >> 3] = rect.left;
    HEAPF64[top >> 3] = rect.top;
    return 1;
});
// Writes the page's safe-area insets over the element (env(safe-area-inset-*) less what of them the element
// does not cover), in CSS pixels, as left, top, right, bottom. A hidden probe element carries the insets as
// its padding, since script cannot read env() directly.
EM_JS(void, hexhold_canvas_safe_area, (const char* selector, double* out), {
    var probe = document.getElementById('hexhold-safe-area-probe');
    if (!probe) {
        probe = document.createElement('div');
        probe.id = 'hexhold-safe-area-probe';
        probe.setAttribute('aria-hidden', 'true');
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
            'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) ' +
            'env(safe-area-inset-left,0px);';
        document.body.appendChild(probe);
    }
    var style = window.getComputedStyle(probe);
    var element = document.querySelector(UTF8ToString(selector));
    var rect = element ? element.getBoundingClientRect() : {left: 0, top: 0, right: 0, bottom: 0};
    var width = document.documentElement.clientWidth || window.innerWidth;
    var height = document.documentElement.clientHeight || window.innerHeight;
    var inset = function(value) { return parseFloat(value) || 0; };
    HEAPF64[(out >> 3) + 0] = Math.max(0, inset(style.paddingLeft) - rect.left);
    HEAPF64[(out >> 3) + 1] = Math.max(0, inset(style.paddingTop) - rect.top);
    HEAPF64[(out >> 3) + 2] = Math.max(0, rect.right - (width - inset(style.paddingRight)));
    HEAPF64[(out >> 3) + 3] = Math.max(0, rect.bottom - (height - inset(style.paddingBottom)));
});
// clang-format on

namespace platform {

WebCanvas::WebCanvas(std::string selector) : selector_(std::move(selector)) {
    double left = 0.0;
    double top = 0.0;
    if (hexhold_canvas_origin(selector_.c_str(), &left, &top) == 0) {
        throw WebPlatformError("the page has no canvas '" + selector_ + "'");
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The page behind the canvas never shows through.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    context_ = emscripten_webgl_create_context(selector_.c_str(), &attributes);
    if (context_ <= 0) {
        throw WebPlatformError("this browser gives no WebGL2 context (error " + std::to_string(context_) +
                               ")");
    }
    if (emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(context_);
        throw WebPlatformError("the WebGL2 context cannot be made current");
    }
    // Declining the browser's default on loss is what asks it to give the context back later.
    emscripten_set_webglcontextlost_callback(selector_.c_str(), this, EM_FALSE,
                                             [](int, const void*, void* user) -> EM_BOOL {
                                                 static_cast<WebCanvas*>(user)->lost_ = true;
                                                 return EM_TRUE;
                                             });
    emscripten_set_webglcontextrestored_callback(selector_.c_str(), this, EM_FALSE,
                                                 [](int, const void*, void* user) -> EM_BOOL {
                                                     auto* canvas = static_cast<WebCanvas*>(user);
                                                     canvas->lost_ = false;
                                                     ++canvas->generation_;
                                                     return EM_TRUE;
                                                 });
    Sync();
}

WebCanvas::~WebCanvas() {
    emscripten_set_webglcontextlost_callback(selector_.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(selector_.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::Sync() {
    double width = 0.0;
    double height = 0.0;
    if (emscripten_get_element_css_size(selector_.c_str(), &width, &height) != EMSCRIPTEN_RESULT_SUCCESS) {
        return false;
    }
    double ratio = emscripten_get_device_pixel_ratio();
    if (!(ratio > 0.0) || !std::isfinite(ratio)) {
        ratio = 1.0;
    }
    double left = left_;
    double top = top_;
    hexhold_canvas_origin(selector_.c_str(), &left, &top);
    const bool moved = left != left_ || top != top_;
    left_ = left;
    top_ = top;
    if (!(width >= 1.0) || !(height >= 1.0)) {
        return moved;
    }
    const int pixelWidth = std::max(1, static_cast<int>(std::lround(width * ratio)));
    const int pixelHeight = std::max(1, static_cast<int>(std::lround(height * ratio)));
    const bool changed = moved || width != cssWidth_ || height != cssHeight_ || pixelWidth != pixelWidth_ ||
                         pixelHeight != pixelHeight_;
    cssWidth_ = width;
    cssHeight_ = height;
    ratio_ = ratio;
    if (pixelWidth != pixelWidth_ || pixelHeight != pixelHeight_) {
        pixelWidth_ = pixelWidth;
        pixelHeight_ = pixelHeight;
        // Setting the size, even to the one the canvas has (the page sizes it before the program starts),
        // makes the drawing buffer anew.
        int currentWidth = 0;
        int currentHeight = 0;
        if (emscripten_get_canvas_element_size(selector_.c_str(), &currentWidth, &currentHeight) !=
                EMSCRIPTEN_RESULT_SUCCESS ||
            currentWidth != pixelWidth_ || currentHeight != pixelHeight_) {
            emscripten_set_canvas_element_size(selector_.c_str(), pixelWidth_, pixelHeight_);
        }
        engine::Screen::SetSize(pixelWidth_, pixelHeight_);
    }
    // The insets change with the phone's orientation and without a resize of the canvas, so they are read
    // every time.
    double css[4] = {0.0, 0.0, 0.0, 0.0};
    hexhold_canvas_safe_area(selector_.c_str(), css);
    const auto pixels = [&](double v) { return static_cast<int>(std::lround(v * ratio)); };
    const engine::SafeAreaInsets insets{pixels(css[0]), pixels(css[1]), pixels(css[2]), pixels(css[3])};
    const bool insetsChanged = !(insets == engine::Screen::SafeArea());
    if (insetsChanged) {
        engine::Screen::SetSafeArea(insets);
    }
    return changed || insetsChanged;
}

}  // namespace platform
