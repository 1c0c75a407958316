/*
 * Stores a material's named color and float parameters in plain lists, searched from the back on
 * each access by name. Setters overwrite the entry that lookups would find, or append one. The
 * generation number is renewed when the fields are described or SetFloat adds an entry, and
 * SetFloatAndFill records it in a FloatSlot along with where the value lies.
 */
#include "engine/gfx/Material.h"

#include <algorithm>
#include <atomic>

#include "engine/core/FieldCopy.h"

namespace engine {

ENGINE_REGISTER(Material)

namespace {

// The last entry of that name: a later duplicate in a file overrides an earlier one.
template <class Parameter>
Parameter* FindLast(std::vector<Parameter>& list, std::string_view name) {
    // The result points into the vector, so it holds only until the list next grows or is
    // replaced.
    auto it = std::find_if(list.rbegin(), list.rend(), [&](const Parameter& p) { return p.name == name; });
    return it == list.rend() ? nullptr : &*it;
}

template <class Parameter>
const Parameter* FindLast(const std::vector<Parameter>& list, std::string_view name) {
    return FindLast(const_cast<std::vector<Parameter>&>(list), name);
}

template <class Parameter, class Value>
void Store(std::vector<Parameter>& list, std::string_view name, Value value) {
    if (Parameter* p = FindLast(list, name)) {
        // With duplicates this changes the last one, the same entry a lookup returns; the earlier
        // ones stay as they were.
        p->value = value;
        return;
    }
    Parameter p;
    p.name = std::string(name);
    p.value = value;
    list.push_back(std::move(p));
}

}  // namespace

void ColorParameter::Describe(Fields& fields) {
    fields.Field("name", name);
    fields.Field("value", value);
}

void FloatParameter::Describe(Fields& fields) {
    fields.Field("name", name);
    fields.Field("value", value);
}

std::uint64_t Material::NextGeneration() {
    static std::atomic<std::uint64_t> next{1};
    // The counter is shared by all materials, so no two draws give the same number. Relaxed order
    // is enough because only uniqueness matters, not the order of other memory accesses.
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Material::Describe(Fields& fields) {
    // Describing hands out the lists by reference and a visitor may refill them, so the number is
    // renewed on every pass, even one that only reads.
    generation_ = NextGeneration();
    Object::Describe(fields);
    fields.Field("shader", shader);
    fields.Field("color", color);
    fields.Field("colors", colors);
    fields.Field("floats", floats);
}

bool Material::HasColor(std::string_view name) const {
    return FindLast(colors, name) != nullptr;
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    const ColorParameter* p = FindLast(colors, name);
    return p ? p->value : fallback;
}

void Material::SetColor(std::string_view name, Color value) {
    Store(colors, name, value);
}

bool Material::HasFloat(std::string_view name) const {
    return FindLast(floats, name) != nullptr;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const FloatParameter* p = FindLast(floats, name);
    return p ? p->value : fallback;
}

void Material::SetFloat(std::string_view name, float value) {
    const std::size_t count = floats.size();
    Store(floats, name, value);
    // Only an append changes the size and can move the storage; overwriting a value leaves each
    // entry in place, so the generation stays.
    if (floats.size() != count) {
        generation_ = NextGeneration();
    }
}

void Material::SetFloatAndFill(FloatSlot& slot, std::string_view name, float value) {
    SetFloat(name, value);
    // Never null, as SetFloat has just stored the name. The search and the generation must be read
    // after that call, which may have moved the list and renewed the number.
    const FloatParameter* found = FindLast(floats, name);
    slot =
        FloatSlot{static_cast<std::size_t>(found - floats.data()), floats.data(), floats.size(), generation_};
}

std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>();
    copy->SetName(Name());
    // The callback returns each object it is given, so the copy refers to the same objects and
    // does not clone them.
    CopyFields(const_cast<Material&>(*this), *copy, [](Object* o) { return o; });
    return copy;
}

}  // namespace engine
