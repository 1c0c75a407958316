/*
 * Builds JSON from an object by running its Describe against a visitor: each callback turns its
 * field into a value, and one shared routine stores it in the container on top of a stack. Lists
 * and records push a temporary container, fill it, then store it in their parent. References are
 * written as paths, and a scene path is looked up again first; one that would lead to a different
 * object throws std::invalid_argument. Whole objects are written recursively, with name,
 * transform, components and children around the described fields.
 */
#include "engine/scene_io/JsonFieldWriter.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/Prefab.h"

namespace engine {

namespace {

using nlohmann::json;

// The shortest decimal that reads back as the same float, so files say 0.1 rather than 0.10000000149011612.
double Shortest(float value) {
    char text[32];
    // Nine significant digits are enough to restore any finite float, so the loop ends on a text
    // that reads back equal. 0.1f matches at 6 digits; 16777216 needs 8, since 6 and 7 digits
    // round it to other values.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    // Parsed as a double, not a float, so that the JSON number stays close to the short text.
    return std::strtod(text, nullptr);
}

class Writer final : public Fields {
  public:
    Writer(const JsonFieldWriter::Options& options, json& out) : options_(options) { stack_.push_back(&out); }

    void Bool(const char* name, bool& v, std::uint32_t f) override { Put(name, f, v); }
    void Int(const char* name, std::int32_t& v, std::uint32_t f) override { Put(name, f, v); }
    void Float(const char* name, float& v, std::uint32_t f) override { Put(name, f, Shortest(v)); }
    void String(const char* name, std::string& v, std::uint32_t f) override { Put(name, f, v); }
    void Floats(const char* name, float* v, int n, std::uint32_t f) override {
        json values = json::array();
        for (int i = 0; i < n; ++i) {
            values.push_back(Shortest(v[i]));
        }
        Put(name, f, std::move(values));
    }
    void Enum(const char* name, std::int32_t& v, const EnumInfo& info, std::uint32_t f) override {
        const char* known = info.NameOf(v);
        // A value without a name falls back to its number.
        Put(name, f, known != nullptr ? json(known) : json(v));
    }
    void Reference(const char* name, const ReferenceSlot& ref, std::uint32_t f) override {
        // Put would drop the field as well, but ReferenceJson runs first and can throw. Testing
        // here keeps a run-time reference that has no path from failing the whole write.
        if (Skip(f)) {
            return;
        }
        Put(name, f, ReferenceJson(name, ref.get(ref.slot)));
    }
    void List(const char* name, ListAccess& list, std::uint32_t f) override {
        if (Skip(f)) {
            return;
        }
        json values = json::array();
        // While the array is on top, each callback made by Element appends to it.
        stack_.push_back(&values);
        for (std::size_t i = 0; i < list.Size(); ++i) {
            list.Element(i, *this);
        }
        // Popped before Put, which writes to the top of the stack: that has to be the parent
        // again.
        stack_.pop_back();
        Put(name, f, std::move(values));
    }
    void Record(const char* name, const RecordAccess& record, std::uint32_t f) override {
        if (Skip(f)) {
            return;
        }
        json values = json::object();
        stack_.push_back(&values);
        record.Describe(*this);
        stack_.pop_back();
        Put(name, f, std::move(values));
    }

  private:
    bool Skip(std::uint32_t flags) const { return (flags & kRuntime) != 0 && !options_.includeRuntime; }

    void Put(const char* name, std::uint32_t flags, json value) {
        if (Skip(flags)) {
            return;
        }
        json& target = *stack_.back();
        // Array elements have no key, so the name is ignored.
        if (target.is_array()) {
            target.push_back(std::move(value));
        } else {
            target[name] = std::move(value);
        }
    }

    [[noreturn]] static void Refuse(const char* field, const std::string& why) {
        throw std::invalid_argument(std::string("JsonFieldWriter: field '") + field + "': " + why);
    }

    std::string PathTo(const char* field, const GameObject* go) const {
        if (!go->IsAlive() || go->GetScene() == nullptr) {
            Refuse(field, "'" + go->Name() + "' is not in a scene");
        }
        const GameObject* base = options_.relativeTo;
        if (base != nullptr) {
            std::vector<const GameObject*> chain;
            const GameObject* at = go;
            // Climbs until it meets the base or runs out of parents. Ending on null means the
            // target lies outside the base's subtree, and the absolute scene path below is used
            // instead.
            while (at != nullptr && at != base) {
                chain.push_back(at);
                at = at->Parent();
            }
            if (at == base) {
                std::string path;
                // The chain was collected from the target upwards, so it is read backwards. A Hand
                // under Arm under the base gives "Arm/Hand".
                for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                    path += path.empty() ? "" : "/";
                    path += (*it)->Name();
                }
                // An empty chain means the target is the base itself.
                if (path.empty()) {
                    return ".";
                }
                // Names need not be unique among siblings. If the lookup stops at another object
                // with the same path, the reference would silently change its target, so it is
                // refused.
                if (base->FindChild(path) != go) {
                    Refuse(field, "\"" + path + "\" leads to an earlier object of the same name");
                }
                return path;
            }
        }
        std::string path = go->Path();
        if (go->GetScene()->Find(path) != go) {
            Refuse(field, "\"" + path + "\" leads to an earlier object of the same name");
        }
        return path;
    }

    json ReferenceJson(const char* field, Object* target) const {
        if (target == nullptr) {
            return nullptr;
        }
        // The order of these casts matters: templates, objects and components are picked out
        // first, and whatever remains is treated as an asset.
        if (auto* prefab = dynamic_cast<Prefab*>(target)) {
            if (Assets::PathOf(prefab).empty()) {
                Refuse(field, "the template was not loaded from a file");
            }
            return json{{"prefab", prefab->Path()}};
        }
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            return json{{"ref", PathTo(field, go)}};
        }
        if (auto* component = dynamic_cast<Component*>(target)) {
            GameObject* owner = component->gameObject();
            if (owner == nullptr) {
                Refuse(field, "the component is on no object");
            }
            json ref{{"ref", PathTo(field, owner)}};
            // A transform is written as a bare object path without "component".
            if (component != owner->transform()) {
                for (const auto& c : owner->Components()) {
                    // A lookup by class can also match a derived class. If a Derived sits before
                    // the Base being referenced, the name "Base" would find the Derived first, so
                    // only the first live match may be the target.
                    if (c->IsAlive() && c->GetType().IsA(component->GetType())) {
                        if (c.get() != component) {
                            Refuse(field, "an earlier " + component->GetType().name + " on '" +
                                              owner->Name() + "' would be found instead");
                        }
                        break;
                    }
                }
                ref["component"] = component->GetType().name;
            }
            return ref;
        }
        const std::string path = Assets::PathOf(target);
        if (path.empty()) {
            Refuse(field, "'" + target->Name() + "' is neither a scene object nor a loaded asset");
        }
        return json{{"asset", path}};
    }

    // Held by reference, so the options must outlive the Writer.
    const JsonFieldWriter::Options& options_;
    std::vector<json*> stack_;
};

json Vec3Json(Vec3 v) {
    return json::array({Shortest(v.x), Shortest(v.y), Shortest(v.z)});
}

}  // namespace

json JsonFieldWriter::Write(Object& object) const {
    json out = json::object();
    Writer writer(options_, out);
    object.Describe(writer);
    return out;
}

// Apart from the name, values equal to the defaults are left out: active, no tag, zero position,
// no rotation, unit scale, and empty component or child lists. Dead components and children are
// left out as well.
json JsonFieldWriter::WriteObject(GameObject& object) const {
    json node = json::object();
    node["name"] = object.Name();
    if (!object.ActiveSelf()) {
        node["active"] = false;
    }
    if (!object.Tag().empty()) {
        node["tag"] = object.Tag();
    }
    const Transform* t = object.transform();
    if (t->LocalPosition() != Vec3(0.0f)) {
        node["position"] = Vec3Json(t->LocalPosition());
    }
    if (t->LocalRotation() != IdentityQuat()) {
        // Stored as Euler angles, not as the quaternion that was compared.
        node["rotation"] = Vec3Json(t->LocalEulerAngles());
    }
    if (t->LocalScale() != Vec3(1.0f)) {
        node["scale"] = Vec3Json(t->LocalScale());
    }
    json components = json::array();
    for (const auto& component : object.Components()) {
        // The transform is already covered by the pose keys above, so it gets no component entry.
        if (!component->IsAlive() || component.get() == t) {
            continue;
        }
        json entry = Write(*component);
        // Checked before the class name is stored under the same key, which would overwrite the
        // field's value without notice.
        if (entry.contains("type")) {
            throw std::invalid_argument("JsonFieldWriter: " + component->GetType().name +
                                        " has a field named 'type', which component entries reserve");
        }
        entry["type"] = component->GetType().name;
        components.push_back(std::move(entry));
    }
    if (!components.empty()) {
        node["components"] = std::move(components);
    }
    json children = json::array();
    for (const auto& child : object.Children()) {
        if (child->IsAlive()) {
            children.push_back(WriteObject(*child));
        }
    }
    if (!children.empty()) {
        node["children"] = std::move(children);
    }
    return node;
}

}  // namespace engine
