#pragma once
// Live inspectors of the shared records: a DataDrawer holds one record so a developer can watch it change
// while the game runs (Text() gives its fields as text). DatasDrawer makes the two drawers by itself, after
// the bootstrap's start-up (execution order 600).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "framework/FieldsDump.h"
#include "model/GameData.h"
#include "model/PlayerData.h"

namespace Vantor::Tools {

template <class T>
class DataDrawer : public engine::Component {
  public:
    T* data = nullptr;

    void SetData(T* value) { data = value; }
    // The record's fields as text; empty without a record.
    std::string Text() const { return data != nullptr ? DumpFields(*data) : std::string(); }

    void Describe(engine::Fields& f) override {
        Component::Describe(f);
        f.Field("data", data, engine::kRuntime);
    }

  protected:
    DataDrawer() = default;
};

class GameDataDrawer final : public DataDrawer<GameData> {
    ENGINE_OBJECT(GameDataDrawer, DataDrawer<GameData>)
};

class PlayerDataDrawer final : public DataDrawer<PlayerData> {
    ENGINE_OBJECT(PlayerDataDrawer, DataDrawer<PlayerData>)
};

// Once before the first frame: a child "PlayerData" with a PlayerDataDrawer and a child "GameData" with a
// GameDataDrawer, holding the bootstrap's records. ConfigurationError when the bootstrap has none.
class DatasDrawer final : public engine::Component {
    ENGINE_OBJECT(DatasDrawer, engine::Component)

  public:
    void Start() override;
};

}  // namespace Vantor::Tools
