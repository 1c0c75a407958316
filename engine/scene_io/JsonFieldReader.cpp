/*
 * Fills an object by running its Describe against a visitor: each callback looks up its field in
 * the JSON, checks the value and writes it to the member. A stack of levels holds the JSON objects
 * that give values at the current nesting, with the class's layers at the bottom and one level
 * more for each record entered. List elements bypass the name lookup through a one-shot pointer
 * that the next callback consumes. Names met during Describe are collected per level, and the JSON
 * keys are compared with them once it returns. Any failed check throws ContentError, leaving
 * fields written earlier changed.
 */
#include "engine/scene_io/JsonFieldReader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene_io/Assets.h"
#include "engine/scene_io/ContentError.h"
#include "engine/scene_io/MessageText.h"
#include "engine/scene_io/Prefab.h"

namespace engine {

namespace {

using nlohmann::json;

// One object giving values at the current record level.
struct Source {
    // All three are borrowed and must outlive the level that holds this source.
    const json* object;
    const JsonLayer* layer;
    const JsonPath* path;
};

// The value found for one field, and where it was written.
struct Found {
    // Stays null when no layer has the key; Take then returns false.
    const json* value = nullptr;
    const Source* source = nullptr;
    JsonPath path;
};

// One entry of the nesting stack. Sources keep the order of the layers, so a later one overrides
// an earlier one.
struct Level {
    std::vector<Source> sources;
    // Field names the class described at this level, for the unknown-key check.
    std::vector<std::string_view> described;
    // The class (top level) or the record field being read, for messages.
    std::string_view owner;
    // The layer's skipKey is honoured only when this is true, so a record inside a component can
    // still have a field of its own called "type".
    bool isClass = false;
};

[[noreturn]] void Fail(const JsonLayer& layer, const JsonPath& where, const std::string& detail) {
    throw ContentError(std::string(layer.file), where.Render(), detail);
}

// Needs a Found that Take or List has filled, because the file name comes from its source layer.
[[noreturn]] void Fail(const Found& found, const std::string& detail) {
    Fail(*found.source->layer, found.path, detail);
}

// Returns 0 to 15, or -1 for a character that is no hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "#rrggbb" or "#rrggbbaa" into four channels 0..1.
bool ParseColour(const std::string& text, float* rgba) {
    // Seven characters are '#' and three digit pairs, nine are '#' and four. These exact sizes
    // also keep text[i + 1] in range in the loop below.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    // Alpha is opaque unless a fourth pair overwrites it.
    rgba[3] = 1.0f;
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            // Channels before the bad digit are already written, so the caller must not pass the
            // live field.
            return false;
        }
        // "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha left at 1.
        rgba[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return true;
}

const char* VectorShape(int count) {
    switch (count) {
        case 2:
            return "[x, y]";
        case 3:
            return "[x, y, z]";
        default:
            return "[x, y, z, w] or a colour \"#rrggbb\" / \"#rrggbbaa\"";
    }
}

// Serves a single Read call. The level stack and the element pointer are not unwound when a check
// throws, so an instance must not be used again after an error.
class Reader final : public Fields {
  public:
    explicit Reader(ObjectReferenceSink* sink) : sink_(sink) {}

    // The level points into `layers`, so the vector must stay unchanged until Describe has
    // returned.
    void ReadTop(Object& target, const std::vector<JsonLayer>& layers) {
        Level top;
        top.owner = target.GetType().name;
        top.isClass = true;
        for (const JsonLayer& layer : layers) {
            // Every layer is checked before any field is written. Later lookups rely on it: they
            // call find and walk the keys without testing the kind again.
            if (layer.object == nullptr || !layer.object->is_object()) {
                Fail(layer, layer.path,
                     "expected an object of " + target.GetType().name + " fields, got " +
                         (layer.object ? detail::ShowJson(*layer.object) : std::string("nothing")));
            }
            top.sources.push_back(Source{layer.object, &layer, &layer.path});
        }
        levels_.push_back(std::move(top));
        target.Describe(*this);
        // Has to follow Describe, since only then is the list of field names complete.
        CheckUnknownKeys(levels_.back());
        levels_.pop_back();
    }

    void Bool(const char* name, bool& value, std::uint32_t flags) override {
        Found f;
        // A missing key leaves the member untouched, so whatever it held before the read acts as
        // the default. The other callbacks do the same.
        if (!Take(name, flags, f)) {
            return;
        }
        if (!f.value->is_boolean()) {
            Fail(f, "expected true or false, got " + detail::ShowJson(*f.value));
        }
        value = f.value->get<bool>();
    }

    void Int(const char* name, std::int32_t& value, std::uint32_t flags) override {
        Found f;
        if (!Take(name, flags, f)) {
            return;
        }
        constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
        constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
        // The test is on the JSON number kind, not on the value: 3.0 is stored as a floating-point
        // number and is refused.
        if (!f.value->is_number_integer()) {
            Fail(f, "expected a whole number, got " + detail::ShowJson(*f.value));
        }
        // The parser stores non-negative whole numbers as unsigned 64-bit. Reading
        // 18446744073709551615 as signed would give -1 and pass the range check, so this case is
        // tested separately.
        if (f.value->is_number_unsigned()) {
            const auto u = f.value->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(kMax)) {
                Fail(f, "expected a whole number from -2147483648 to 2147483647, got " + f.value->dump());
            }
            value = static_cast<std::int32_t>(u);
            return;
        }
        const auto s = f.value->get<std::int64_t>();
        if (s < kMin || s > kMax) {
            Fail(f, "expected a whole number from -2147483648 to 2147483647, got " + f.value->dump());
        }
        value = static_cast<std::int32_t>(s);
    }

    void Float(const char* name, float& value, std::uint32_t flags) override {
        Found f;
        if (!Take(name, flags, f)) {
            return;
        }
        value = ToFloat(f, *f.value);
    }

    void String(const char* name, std::string& value, std::uint32_t flags) override {
        Found f;
        if (!Take(name, flags, f)) {
            return;
        }
        if (!f.value->is_string()) {
            Fail(f, "expected a string, got " + detail::ShowJson(*f.value));
        }
        value = f.value->get_ref<const std::string&>();
    }

    void Floats(const char* name, float* values, int count, std::uint32_t flags) override {
        Found f;
        if (!Take(name, flags, f)) {
            return;
        }
        const json& v = *f.value;
        // Only four-float fields have a text form. A string given for a shorter vector falls
        // through to the array check and fails there.
        if (count == 4 && v.is_string()) {
            float rgba[4];
            if (!ParseColour(v.get_ref<const std::string&>(), rgba)) {
                Fail(f, std::string("expected ") + VectorShape(count) + ", got " + detail::ShowJson(v));
            }
            for (int i = 0; i < 4; ++i) {
                values[i] = rgba[i];
            }
            return;
        }
        if (!v.is_array() || v.size() != static_cast<std::size_t>(count)) {
            Fail(f, std::string("expected ") + VectorShape(count) + ", got " + detail::ShowJson(v) +
                        (v.is_array() ? " of " + std::to_string(v.size()) + " values" : std::string()));
        }
        // Elements go straight into the member, so an error in the third one leaves the first two
        // already written.
        for (int i = 0; i < count; ++i) {
            const JsonPath at = f.path.Index(static_cast<std::size_t>(i));
            const json& element = v[static_cast<std::size_t>(i)];
            // Tested here, ahead of ToFloat, so that the error path can name the element, such as
            // `tint[1]`.
            if (!element.is_number()) {
                Fail(*f.source->layer, at, "expected a number, got " + detail::ShowJson(element));
            }
            values[i] = ToFloat(f, element);
        }
    }

    void Enum(const char* name, std::int32_t& value, const EnumInfo& info, std::uint32_t flags) override {
        Found f;
        if (!Take(name, flags, f)) {
            return;
        }
        // Only names are accepted: a number is refused even if it equals a valid enum value. An
        // unknown name falls through to the same error, which lists the choices.
        if (f.value->is_string()) {
            if (auto known = info.ValueOf(f.value->get_ref<const std::string&>())) {
                value = *known;
                return;
            }
        }
        std::string names;
        for (const auto& entry : info.values) {
            names += names.empty() ? "" : ", ";
            names += entry.first;
        }
        Fail(f, "expected one of the " + info.typeName + " names (" + names + "), got " +
                    detail::ShowJson(*f.value));
    }

    void Reference(const char* name, const ReferenceSlot& ref, std::uint32_t flags) override {
        Found f;
        if (!Take(name, flags, f)) {
            return;
        }
        const json& v = *f.value;
        // Null is a value and differs from a missing key: in a later layer it clears a reference
        // that an earlier layer gives.
        if (v.is_null()) {
            ref.set(ref.slot, nullptr);
            return;
        }
        static const char* const kShapes =
            "expected a reference: {\"ref\": \"/Object/Path\"}, {\"asset\": \"config/name\"}, "
            "{\"prefab\": \"prefabs/name\"} or null";
        if (!v.is_object()) {
            Fail(f, std::string(kShapes) + ", got " + detail::ShowJson(v));
        }
        const auto refIt = v.find("ref");
        const auto assetIt = v.find("asset");
        const auto prefabIt = v.find("prefab");
        const auto componentIt = v.find("component");
        // Each comparison counts as 0 or 1, so both an empty object and one with two targets fail
        // the test below.
        const int kinds = (refIt != v.end()) + (assetIt != v.end()) + (prefabIt != v.end());
        if (kinds != 1) {
            Fail(f, std::string(kShapes) + " (exactly one of \"ref\", \"asset\", \"prefab\")");
        }
        // "component" is allowed only beside "ref"; next to "asset" or "prefab" it is reported as
        // an unknown key.
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            if (key != "ref" && key != "asset" && key != "prefab" &&
                !(key == "component" && refIt != v.end())) {
                const JsonPath at = f.path.Key(key);
                Fail(*f.source->layer, at, "unknown key '" + key + "' in a reference; " + kShapes);
            }
        }
        // Exactly one of the three iterators is valid here, so "prefab" can be the fallback
        // without a test.
        const char* key = refIt != v.end() ? "ref" : assetIt != v.end() ? "asset" : "prefab";
        const auto target = refIt != v.end() ? refIt : assetIt != v.end() ? assetIt : prefabIt;
        const JsonPath at = f.path.Key(key);
        if (!target->is_string()) {
            Fail(*f.source->layer, at, "expected a path string, got " + detail::ShowJson(*target));
        }
        const std::string& path = target->get_ref<const std::string&>();
        if (refIt != v.end()) {
            // Stays empty when no class is named. This view and the path both point into the JSON
            // document, so a sink that keeps them longer than the document has to copy them.
            std::string_view component;
            if (componentIt != v.end()) {
                const JsonPath componentAt = f.path.Key("component");
                if (!componentIt->is_string()) {
                    Fail(*f.source->layer, componentAt,
                         "expected a component class name, got " + detail::ShowJson(*componentIt));
                }
                component = componentIt->get_ref<const std::string&>();
            }
            if (sink_ == nullptr) {
                Fail(*f.source->layer, at,
                     "an object reference needs a scene or template; this file can refer only to assets "
                     "({\"asset\": ...}) and templates ({\"prefab\": ...})");
            }
            // The slot is not written here; the sink takes over the assignment. The path passed is
            // that of the whole reference, not of its "ref" key.
            sink_->Defer(ref, ObjectRef{path, component}, *f.source->layer, f.path);
            return;
        }
        if (!Assets::IsContentPath(path)) {
            Fail(*f.source->layer, at,
                 "expected a content path like \"config/game_config\", got " + target->dump());
        }
        // Asking for a template as an asset (or the reverse) is this file's mistake, so it is reported here.
        const Object* cached = Assets::Find(path);
        // Compares whether the object found is a template with whether the key is "prefab". A
        // template named under "asset" gives true != false and fails. A null result skips the test
        // and leaves the path to the load calls below.
        if (cached != nullptr && (dynamic_cast<const Prefab*>(cached) != nullptr) != (prefabIt != v.end())) {
            Fail(*f.source->layer, at,
                 "\"" + path + "\" is " +
                     (prefabIt != v.end() ? "an asset file; use {\"asset\": ...}"
                                          : "a template; use {\"prefab\": ...}"));
        }
        if (assetIt != v.end()) {
            Object* asset = Assets::Load(path);
            // The setter returns false when the field's type does not accept the object, which
            // becomes an error naming both types.
            if (!ref.set(ref.slot, asset)) {
                Fail(f, "the field holds a " + detail::SlotTypeName(ref) + ", but asset \"" + path +
                            "\" is a " + asset->GetType().name);
            }
            return;
        }
        Prefab* prefab = Assets::LoadPrefab(path);
        if (!ref.set(ref.slot, prefab)) {
            Fail(f, "the field holds a " + detail::SlotTypeName(ref) + ", not a template (Prefab)");
        }
    }

    void List(const char* name, ListAccess& list, std::uint32_t flags) override {
        Found f;
        if (!Take(name, flags, f)) {
            return;
        }
        if (!f.value->is_array()) {
            Fail(f, "expected a list (JSON array), got " + detail::ShowJson(*f.value));
        }
        const std::size_t size = f.value->size();
        // Sized once before any element is read. Growing the list between elements could move them
        // and invalidate reference slots already handed to the sink.
        list.Resize(size);
        for (std::size_t i = 0; i < size; ++i) {
            // An element has no key of its own, so it inherits the list's source and adds its
            // index to the path.
            Found element{&(*f.value)[i], f.source, f.path.Index(i)};
            // The first callback made by Element consumes this pointer.
            element_ = &element;
            list.Element(i, *this);
            // Covers an Element that made no callback; otherwise the next field would read a
            // pointer to a dead local.
            element_ = nullptr;
        }
    }

    void Record(const char* name, const RecordAccess& record, std::uint32_t flags) override {
        Level level;
        level.owner = name;
        // Paths of the record in each layer; reserved up front so the sources can point at them.
        std::vector<JsonPath> paths;
        if (element_ != nullptr) {
            const Found element = *element_;
            // Cleared before the record is described, so that its fields are looked up by name and
            // the first one does not take the whole element as its value.
            element_ = nullptr;
            if (!element.value->is_object()) {
                Fail(element, "expected an object, got " + detail::ShowJson(*element.value));
            }
            paths.push_back(element.path);
            level.sources.push_back(Source{element.value, element.source->layer, &paths.back()});
        } else {
            Level& outer = levels_.back();
            outer.described.push_back(name);
            paths.reserve(outer.sources.size());
            // Each layer that has the record adds a source, which merges records key by key. With
            // {"a": 1, "b": 2} in the first layer and {"b": 5} in the second, the fields read a =
            // 1 and b = 5.
            for (const Source& source : outer.sources) {
                if (outer.isClass && source.layer->skipKey == name) {
                    continue;
                }
                auto it = source.object->find(std::string_view(name));
                if (it == source.object->end()) {
                    continue;
                }
                paths.push_back(source.path->Key(name));
                // Records outside lists do not pass through Take, so the run-time rule is enforced
                // here as well.
                if ((flags & kRuntime) != 0) {
                    Fail(*source.layer, paths.back(), RuntimeMessage(name));
                }
                if (!it->is_object()) {
                    Fail(*source.layer, paths.back(), "expected an object, got " + detail::ShowJson(*it));
                }
                level.sources.push_back(Source{&*it, source.layer, &paths.back()});
            }
            // With no layer giving the record, its members keep their values. An empty object {}
            // does not end here: it is described and simply finds no keys.
            if (level.sources.empty()) {
                return;
            }
        }
        // This may reallocate the stack while an enclosing List still holds a pointer to a Source.
        // Moving a Level keeps the buffer of its sources vector, so that pointer stays valid.
        levels_.push_back(std::move(level));
        record.Describe(*this);
        CheckUnknownKeys(levels_.back());
        // The level points into the local `paths`, so it must be gone before this function
        // returns.
        levels_.pop_back();
    }

  private:
    static std::string RuntimeMessage(const char* name) {
        return std::string("'") + name + "' is set by the game at run time and cannot be given in a file";
    }

    // The value for field `name`: the list element being read, or the last layer that has the key.
    bool Take(const char* name, std::uint32_t flags, Found& out) {
        // Name and flags are ignored for an element, because both were already checked for the
        // list itself.
        if (element_ != nullptr) {
            out = *element_;
            element_ = nullptr;
            return true;
        }
        Level& level = levels_.back();
        // Recorded before the lookup, so a field absent from the file still counts as known and
        // appears in the error text.
        level.described.push_back(name);
        const std::string_view key(name);
        // There is no break on a match: a later layer overwrites an earlier hit. If layers 0 and 2
        // both have the key, layer 2 gives the value.
        for (const Source& source : level.sources) {
            if (level.isClass && key == source.layer->skipKey) {
                continue;
            }
            auto it = source.object->find(key);
            if (it != source.object->end()) {
                out.value = &*it;
                out.source = &source;
            }
        }
        if (out.value == nullptr) {
            return false;
        }
        out.path = out.source->path->Key(name);
        // Reached only when some layer has the key, so a run-time field that the file leaves out
        // is no error.
        if ((flags & kRuntime) != 0) {
            Fail(out, RuntimeMessage(name));
        }
        return true;
    }

    static float ToFloat(const Found& f, const json& v) {
        if (!v.is_number()) {
            Fail(f, "expected a number, got " + detail::ShowJson(v));
        }
        const double d = v.get<double>();
        // Converting a double beyond the float range is undefined behaviour, so the test comes
        // before the cast. 1e39 is refused, while 1e-50 passes and becomes 0.
        if (std::fabs(d) > static_cast<double>(FLT_MAX)) {
            Fail(f, "expected a number within the float range, got " + v.dump());
        }
        return static_cast<float>(d);
    }

    void CheckUnknownKeys(const Level& level) const {
        // Each layer is checked on its own, so a misspelt key in an override is reported even when
        // the template spells the field correctly.
        for (const Source& source : level.sources) {
            for (auto it = source.object->begin(); it != source.object->end(); ++it) {
                const std::string& key = it.key();
                if (level.isClass && key == source.layer->skipKey) {
                    continue;
                }
                bool known = false;
                for (std::string_view name : level.described) {
                    if (name == key) {
                        known = true;
                        break;
                    }
                }
                if (!known) {
                    std::string names;
                    for (std::string_view name : level.described) {
                        names += names.empty() ? "" : ", ";
                        names += name;
                    }
                    const JsonPath at = source.path->Key(key);
                    std::string owner;
                    if (level.isClass) {
                        owner = " of class " + std::string(level.owner);
                    } else if (!level.owner.empty()) {
                        owner = " of record '" + std::string(level.owner) + "'";
                    }
                    Fail(*source.layer, at,
                         "unknown field '" + key + "'" + owner +
                             (names.empty() ? std::string(" (it has no fields)")
                                            : " (fields: " + names + ")"));
                }
            }
        }
    }

    ObjectReferenceSink* sink_;
    std::vector<Level> levels_;
    // Non-null only between List setting it and the next callback taking it.
    const Found* element_ = nullptr;
};

}  // namespace

void JsonFieldReader::Read(Object& target, const nlohmann::json& object, std::string_view file,
                           const JsonPath& path) const {
    // A single layer with no skipKey and no context, so every key of the object has to be a field.
    std::vector<JsonLayer> layers(1);
    layers[0].object = &object;
    layers[0].file = file;
    layers[0].path = path;
    Read(target, layers);
}

void JsonFieldReader::Read(Object& target, const std::vector<JsonLayer>& layers) const {
    // A fresh Reader for each call keeps nesting state out of JsonFieldReader, so nested asset
    // loads get their own stack.
    Reader reader(sink_);
    reader.ReadTop(target, layers);
}

}  // namespace engine
