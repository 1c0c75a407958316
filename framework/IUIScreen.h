#pragma once
// A panel of the user interface that can be shown and hidden.
namespace Vantor {

class IUIScreen {
  public:
    virtual ~IUIScreen() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;

  protected:
    IUIScreen() = default;
    IUIScreen(const IUIScreen&) = default;
    IUIScreen& operator=(const IUIScreen&) = default;
};

}  // namespace Vantor
