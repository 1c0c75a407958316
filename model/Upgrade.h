#pragma once
// One level of an upgrade track. Element 0 is where every player starts (its cost is never asked);
// element i costs `cost` money to reach from level i - 1.
#include "engine/core/Fields.h"

struct Upgrade {
    // Meaning per track: units at level start (truncated toward zero), or seconds between two productions.
    float value = 0.0f;
    float cost = 0.0f;

    void Describe(engine::Fields& f) {
        f.Field("value", value);
        f.Field("cost", cost);
    }
};
