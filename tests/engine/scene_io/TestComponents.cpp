/*
 * Describes the fields of the test components and the asset class to the engine, and records hook
 * calls in one shared log. Each Describe passes its base class first and then its own members by
 * name. The probes append to the log as they wake and are destroyed, and the tests clear it and
 * compare its order.
 */
#include "TestComponents.h"

#include <stdexcept>

namespace scene_io_test {

ENGINE_REGISTER(Marker)
ENGINE_REGISTER(Targetable)
ENGINE_REGISTER(TestConfig)
ENGINE_REGISTER(Everything)
ENGINE_REGISTER(AwakeProbe)
ENGINE_REGISTER(FailingAwake)

std::vector<std::string>& HookLog() {
    // Created on the first call and kept until the program ends, so entries carry over between
    // tests unless someone clears them.
    static std::vector<std::string> log;
    return log;
}

void Marker::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("id", id);
}

void TestConfig::Describe(engine::Fields& f) {
    Object::Describe(f);
    f.Field("cellCost", cellCost);
    f.Field("playerColour", playerColour);
    f.Field("title", title);
    f.Field("fallback", fallback);
    f.Field("cellPrefab", cellPrefab);
}

void Everything::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("flag", flag);
    f.Field("count", count);
    f.Field("ratio", ratio);
    f.Field("label", label);
    f.Field("offset", offset);
    f.Field("target", target);
    f.Field("weights", weights);
    f.Field("tint", tint);
    f.Field("spin", spin);
    f.Field("kind", kind);
    f.Field("numbers", numbers);
    f.Field("waves", waves);
    f.Field("stats", stats);
    f.Field("other", other);
    f.Field("anchor", anchor);
    f.Field("marker", marker);
    f.Field("markers", markers);
    f.Field("focus", focus);
    f.Field("config", config);
    f.Field("spawn", spawn);
    f.Field("runtimeCounter", runtimeCounter, engine::kRuntime);
}

void AwakeProbe::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("peer", peer);
    f.Field("sibling", sibling);
}

void AwakeProbe::Awake() {
    // Stored at this moment because a peer assigned after Awake would look the same to a later
    // check.
    peerSetAtAwake = peer != nullptr;
    HookLog().push_back("Awake " + gameObject()->Path());
}

void AwakeProbe::OnDestroy() {
    HookLog().push_back("OnDestroy " + gameObject()->Path());
}

void FailingAwake::Awake() {
    // Logged before the throw, so a test can tell an Awake that failed from one that was never
    // reached.
    HookLog().push_back("Awake " + gameObject()->Path());
    throw std::runtime_error("the board is missing");
}

}  // namespace scene_io_test
