/*
 * Describes the money panel's fields and sets moneyParent in Awake, so that MoneySystem places
 * coins beside the panel rather than inside it.
 */
#include "economy/MoneyUIComponent.h"

#include "engine/core/Fields.h"

ENGINE_REGISTER(MoneyUIComponent)

void MoneyUIComponent::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("moneyCanvasPrefab", moneyCanvasPrefab);
    f.Field("moneyParent", moneyParent, engine::kRuntime);
    f.Field("moneyPoint", moneyPoint);
    f.Field("moneyText", moneyText);
    f.Field("cheatButton", cheatButton);
}

void MoneyUIComponent::Awake() {
    moneyParent = transform()->Parent();
}
