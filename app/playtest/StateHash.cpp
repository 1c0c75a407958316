/*
 * Gathers the state into one JSON document, dumps it to text and folds the bytes into 64 bits.
 * JSON objects keep their keys sorted, so the order of the assignments has no effect on the text,
 * but array order does. A missing player record or game leaves its keys out, which also changes
 * the text.
 */
#include "app/playtest/StateHash.h"

#include <cstdint>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "board/HexComponent.h"
#include "board/PeopleComponent.h"
#include "engine/scene_io/JsonFieldWriter.h"
#include "framework/Bootstrap.h"
#include "model/GameData.h"
#include "model/PlayerData.h"

namespace playtest {

std::string StateHash(engine::Scene& scene, int frameCount, float gameTime) {
    nlohmann::json state;
    state["frame"] = frameCount;
    state["time"] = gameTime;
    const Vantor::Bootstrap* boot = scene.FindObjectOfType<Vantor::Bootstrap>(true);
    if (boot != nullptr && boot->PlayerData() != nullptr) {
        state["player"] = engine::JsonFieldWriter().Write(*boot->PlayerData());
    }
    if (boot != nullptr && boot->GameData() != nullptr) {
        engine::JsonFieldWriter::Options all;
        all.includeRuntime = true;
        GameData& game = *boot->GameData();
        state["attempt"] = engine::JsonFieldWriter(all).Write(game);
        nlohmann::json cells = nlohmann::json::array();
        // A dead reference still takes its place as null, so later cells keep their positions in
        // the text.
        for (const engine::WeakRef<HexComponent>& ref : game.hexs) {
            const HexComponent* hex = ref.Get();
            if (hex == nullptr) {
                cells.push_back(nullptr);
            } else {
                cells.push_back({static_cast<int>(hex->hexType), hex->currentPeopleCount, hex->active});
            }
        }
        state["cells"] = std::move(cells);
    }
    // The sorted map makes the result independent of the order in which the scene returns units:
    // three of owner 2 and one of owner 1 give [[1,1],[2,3]].
    std::map<int, int> units;
    for (const PeopleComponent* people : scene.FindObjectsOfType<PeopleComponent>()) {
        ++units[static_cast<int>(people->hexType)];
    }
    nlohmann::json perOwner = nlohmann::json::array();
    for (const auto& [owner, count] : units) {
        perOwner.push_back({owner, count});
    }
    state["units"] = std::move(perOwner);

    const std::string text = state.dump();
    std::uint64_t hash = 1469598103934665603ull;
    // Read as unsigned, so bytes from 0x80 up are not sign-extended where char is signed.
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen digits, padded with leading zeros, and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

}  // namespace playtest
