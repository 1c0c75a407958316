#pragma once
// Counts the clicks of a button and shows them: the label reads `prefix` followed by the count, each click
// logs "demo: click N", plays the selection haptic and sends the design event "demo_click" with the count.
// With a `storeKey` and a preference store installed (Vantor::Tools::Store), the count is kept there and
// picked up again at the next start.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

namespace hexhold::demo {

class DemoClickCounter : public engine::Component {
    ENGINE_OBJECT(DemoClickCounter, engine::Component)

  public:
    // Null: the Button on this object.
    engine::Button* button = nullptr;
    engine::TextLabel* label = nullptr;
    std::string prefix = "Clicks: ";
    // Empty: the count is not kept.
    std::string storeKey;

    std::int32_t Count() const { return count_; }

    void Describe(engine::Fields& fields) override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnClick();
    void ShowCount();

    std::int32_t count_ = 0;
    engine::WeakRef<engine::Button> listening_;
};

}  // namespace hexhold::demo
