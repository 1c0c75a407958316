/*
 * Turns a session into one JSON report in two stages. What outlives a closed program (store
 * entries, saves, analytics, haptics) is written first; the scene, the live records and what is on
 * screen follow only while the program runs. Small helpers each build one section and put null or
 * an empty container where something is missing, so a running session's report has the same
 * top-level keys each time.
 */
#include "app/playtest/StateReport.h"

#include "app/playtest/StateHash.h"

#include "board/HexComponent.h"
#include "board/PeopleComponent.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/TextLabel.h"
#include "engine/scene_io/JsonFieldWriter.h"
#include "engine/services/Haptics.h"
#include "engine/store/Base64.h"
#include "engine/store/BinarySerializer.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/UIScreen.h"
#include "model/EHexType.h"
#include "model/ETutorState.h"
#include "model/GameData.h"
#include "model/PlayerData.h"

namespace playtest {

namespace {

using nlohmann::json;

// A leading slash means a scene path; anything else is compared with object names, and the first
// match of the walk wins.
engine::GameObject* FindObject(engine::Scene& scene, const std::string& pathOrName) {
    if (!pathOrName.empty() && pathOrName[0] == '/') {
        return scene.Find(pathOrName);
    }
    // By name, hidden objects included: a result screen's label exists before the screen shows.
    engine::GameObject* found = nullptr;
    scene.Walk([&](engine::GameObject* go) {
        // The null check keeps the first match even if the walk visits more objects after it.
        if (found == nullptr && go->Name() == pathOrName) {
            found = go;
        }
        return found == nullptr;
    });
    return found;
}

json Vec(engine::Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

// Keeps the stored type visible: text stays a JSON string and an integer a number. `std::get`
// throws if an entry holds neither.
json StoredEntries(const ObservedStore& store) {
    json entries = json::object();
    for (const auto& [key, value] : store.Entries()) {
        if (std::holds_alternative<std::string>(value)) {
            entries[key] = std::get<std::string>(value);
        } else {
            entries[key] = std::get<std::int32_t>(value);
        }
    }
    return entries;
}

// The record as stored now, read quietly (the game's own load reports damage when it reads it).
json StoredPlayer(const ObservedStore& store) {
    // Three outcomes to tell apart: null when nothing is stored, the string "unreadable" when
    // decoding or parsing fails, and an object when the record could be read.
    const std::string key = Vantor::PlayerDataInstaller::saveKey;
    if (!store.HasKey(key)) {
        return nullptr;
    }
    const std::optional<std::string> bytes = engine::Base64Decode(store.GetString(key, ""));
    PlayerData record;
    // The order matters: `bytes` may be dereferenced only once decoding has succeeded. A record
    // left half filled by a failed parse is dropped.
    if (!bytes || !engine::FromBinary(*bytes, record)) {
        return "unreadable";
    }
    return engine::JsonFieldWriter().Write(record);
}

// Lists the cells with owner names rather than the numbers `StateHash` uses. A dead reference
// becomes null in its place, so array position and "index" agree for the cells after it.
json Cells(GameData& game) {
    json cells = json::array();
    const engine::EnumInfo& owners = engine::EnumTraits<EHexType>::Info();
    for (std::size_t i = 0; i < game.hexs.size(); ++i) {
        const HexComponent* hex = game.hexs[i].Get();
        if (hex == nullptr) {
            cells.push_back(nullptr);
            continue;
        }
        cells.push_back({{"index", i},
                         {"owner", owners.NameOf(static_cast<std::int32_t>(hex->hexType))},
                         {"count", hex->currentPeopleCount},
                         {"active", hex->active}});
    }
    return cells;
}

json Units(engine::Scene& scene) {
    const engine::EnumInfo& owners = engine::EnumTraits<EHexType>::Info();
    // Counted by enum value first and named afterwards. An owner with no units has no key at all,
    // so a reader must take a missing key as zero.
    std::map<std::int32_t, int> perOwner;
    for (const PeopleComponent* people : scene.FindObjectsOfType<PeopleComponent>()) {
        ++perOwner[static_cast<std::int32_t>(people->hexType)];
    }
    json units = json::object();
    for (const auto& [owner, count] : perOwner) {
        units[owners.NameOf(owner)] = count;
    }
    return units;
}

json Camera(engine::Scene& scene) {
    json camera = json::object();
    // Either the live camera or its target may be absent; both cases report a null target. The
    // size comes from the main camera and is looked up independently.
    const engine::VirtualCamera* live = engine::VirtualCamera::Live(scene);
    const engine::Transform* target = live != nullptr ? live->Target() : nullptr;
    camera["target"] = target != nullptr ? Vec(target->Position()) : json(nullptr);
    const engine::Camera* main = engine::Camera::Main(scene);
    camera["orthographicSize"] = main != nullptr ? json(main->orthographicSize) : json(nullptr);
    return camera;
}

}  // namespace

// These are plain names without a leading slash, so `FindObject` searches for them by name instead
// of by path.
std::map<std::string, std::string> DefaultLabels() {
    return {{"money", "MoneyText"}, {"gems", "GemText"}, {"level", "LevelText"}, {"reward", "RewardText"}};
}

json CaptureState(Session& session, const ReportOptions& options) {
    json state = json::object();
    state["restarts"] = session.Restarts();
    state["store"] = StoredEntries(session.Store());
    // Decoded from the store, unlike "player" further down, which is the record in memory; the two
    // can differ when the record has changed since it was last stored.
    state["storedPlayer"] = StoredPlayer(session.Store());
    state["saves"] = session.Store().Saves();
    json analytics = json::array();
    for (const engine::AnalyticsEvent& event : session.Analytics().Events()) {
        analytics.push_back({{"name", event.name}, {"value", event.value}});
    }
    state["analytics"] = analytics;
    json haptics = json::array();
    for (const engine::HapticPattern pattern : session.Haptics().Played()) {
        haptics.push_back(std::string(engine::PatternName(pattern)));
    }
    state["haptics"] = haptics;
    // A reader can recognise a closed program by the missing "frame" and "hash" keys. Everything
    // below needs a scene, so new sections that touch it belong after this check.
    if (!session.Running()) {
        return state;
    }
    engine::Scene& scene = session.Scene();
    state["frame"] = session.FrameCount();
    // Takes the same frame count and game time as are reported beside it, so two reports with
    // equal cells but different frames have different texts to hash.
    state["hash"] = StateHash(scene, session.FrameCount(), session.GameTime());
    state["time"] = session.GameTime();
    PlayerData* player = session.Player();
    state["player"] = player != nullptr ? engine::JsonFieldWriter().Write(*player) : json(nullptr);
    state["tutorial"] = player != nullptr ? json(engine::EnumTraits<ETutorState>::Info().NameOf(
                                                static_cast<std::int32_t>(player->tutorState)))
                                          : json(nullptr);
    GameData* game = session.Game();
    if (game != nullptr) {
        // The attempt is written with `includeRuntime` set, as in `StateHash`; the player record
        // uses the default options in both places.
        engine::JsonFieldWriter::Options all;
        all.includeRuntime = true;
        state["attempt"] = engine::JsonFieldWriter(all).Write(*game);
        state["cells"] = Cells(*game);
    } else {
        state["attempt"] = nullptr;
        // An empty array rather than null, so a reader can loop over the cells without a special
        // case.
        state["cells"] = json::array();
    }
    state["units"] = Units(scene);
    json labels = json::object();
    for (const auto& [name, where] : options.labels) {
        engine::GameObject* object = FindObject(scene, where);
        const auto* label = object != nullptr ? object->GetComponent<engine::TextLabel>() : nullptr;
        // Null means that the object or its text component was not found; a label that is present
        // but blank gives an empty string.
        labels[name] = label != nullptr ? json(label->GetText()) : json(nullptr);
    }
    state["labels"] = labels;
    json screens = json::object();
    for (const Vantor::UIScreen* screen : scene.FindObjectsOfType<Vantor::UIScreen>(true)) {
        const engine::GameObject* panel = screen->screen.Get();
        // A screen counts as shown when its panel is active along with its parents; one without a
        // panel is judged by its own object. Entries are keyed by object name, so of two screens
        // with the same name the later one stays.
        screens[screen->gameObject()->Name()] =
            panel != nullptr ? panel->ActiveInHierarchy() : screen->gameObject()->ActiveInHierarchy();
    }
    state["screens"] = screens;
    json watched = json::object();
    for (const std::string& path : options.watch) {
        // Uses `scene.Find` directly, without the search by name that labels get. An object that
        // is not found reads false, just like a hidden one.
        const engine::GameObject* object = scene.Find(path);
        watched[path] = object != nullptr && object->ActiveInHierarchy();
    }
    state["watched"] = watched;
    state["camera"] = Camera(scene);
    return state;
}

}  // namespace playtest
