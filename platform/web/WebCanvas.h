#pragma once
// The page's canvas and its WebGL2 context (current from construction on). The canvas is laid out by the page
// (full viewport, see app/hexhold-web/index.html); its drawing buffer is the CSS size times devicePixelRatio,
// so the picture is sharp on high-density phones. Sync() follows the layout once per frame: a rotated phone,
// a resized window or a page zoom changes the buffer, engine::Screen and the input mapping before the frame
// runs, and the page's safe-area insets (env(safe-area-inset-*), where the canvas lies under them) become
// engine::Screen::SafeArea in drawing-buffer pixels. The browser may take the context away (a backgrounded
// tab on a phone short of memory): while it is lost nothing may be drawn, and when it comes back every GL
// object must be made again, which the generation count tells.
#include <string>

namespace platform {

class WebCanvas {
  public:
    // `selector` is a CSS selector of the canvas element. Throws WebPlatformError when there is no such
    // element or the browser gives no WebGL2 context.
    explicit WebCanvas(std::string selector);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Reads the canvas's CSS size, position, the device pixel ratio and the safe-area insets; when the buffer
    // size differs, resizes it and sets engine::Screen. True when anything changed. A canvas laid out to
    // nothing (hidden) keeps the last size.
    bool Sync();

    const std::string& Selector() const { return selector_; }
    double CssWidth() const { return cssWidth_; }
    double CssHeight() const { return cssHeight_; }
    // The canvas's top-left corner in the viewport (CSS pixels), to turn clientX/Y into canvas coordinates.
    double Left() const { return left_; }
    double Top() const { return top_; }
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    double DevicePixelRatio() const { return ratio_; }

    bool ContextLost() const { return lost_; }
    // Grows by one each time the browser gives the context back.
    int ContextGeneration() const { return generation_; }

  private:
    std::string selector_;
    int context_ = 0;
    double cssWidth_ = 0.0;
    double cssHeight_ = 0.0;
    double left_ = 0.0;
    double top_ = 0.0;
    double ratio_ = 1.0;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool lost_ = false;
    int generation_ = 0;
};

}  // namespace platform
