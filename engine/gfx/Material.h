#pragma once
// A material asset: which shader draws the surface, its main colour and named colour and float parameters
// ("_FirstColor", "_Treshold", ...). Parameters keep the order they were first set in (or listed in the
// file), so anything that walks them is deterministic. A name may be listed twice in a file: the later entry
// wins, as in a JSON object. Renderers share an asset; a MeshRenderer hands out a copy of its own on request.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

struct ColorParameter {
    std::string name;
    Color value{1.0f};
    void Describe(Fields& fields);
};

struct FloatParameter {
    std::string name;
    float value = 0.0f;
    void Describe(Fields& fields);
};

class Material : public Object {
    ENGINE_OBJECT(Material, Object)

  public:
    // The shader that draws it, by name: "lit" and "unlit" are the renderer's own, any other name a shader
    // file that content brings (shaders/<name>.frag); its uniforms take the parameters of the same names.
    std::string shader = "lit";
    Color color{1.0f};
    std::vector<ColorParameter> colors;
    std::vector<FloatParameter> floats;

    bool HasColor(std::string_view name) const;
    // The parameter's value; `fallback` when the material has no such parameter.
    Color GetColor(std::string_view name, Color fallback = Color(0.0f, 0.0f, 0.0f, 1.0f)) const;
    void SetColor(std::string_view name, Color value);

    bool HasFloat(std::string_view name) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetFloat(std::string_view name, float value);

    // Where SetFloat found a parameter, for a caller that sets the same one every frame (a sweep's tween)
    // and keeps one slot per parameter. Start with an empty slot.
    struct FloatSlot {
        std::size_t index = 0;
        const FloatParameter* entries = nullptr;
        std::size_t count = 0;
        std::uint64_t generation = 0;
    };
    // The same as SetFloat(name, value), without the search by name while the slot still describes this
    // material's list: the same material, nothing added, loaded or copied into it since, the entry still of
    // that name. Otherwise it searches and fills the slot again.
    void SetFloat(FloatSlot& slot, std::string_view name, float value) {
        if (slot.generation == generation_ && slot.entries == floats.data() && slot.count == floats.size() &&
            floats[slot.index].name == name) {
            floats[slot.index].value = value;
        } else {
            SetFloatAndFill(slot, name, value);
        }
    }

    // A new material with the same shader, colour and parameters (and name); changing one never changes the
    // other.
    std::unique_ptr<Material> Clone() const;

    void Describe(Fields& fields) override;

  private:
    void SetFloatAndFill(FloatSlot& slot, std::string_view name, float value);
    // Unique among all materials; renewed whenever the float list may have been rebuilt (a load or a copy
    // through Describe) or grew, so a slot never outlives the list it was found in.
    static std::uint64_t NextGeneration();
    std::uint64_t generation_ = NextGeneration();
};

}  // namespace engine
