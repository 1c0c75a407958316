/*
 * Finds described fields and creates registered classes by name. A field lookup uses no table: a
 * visitor goes through the object's Describe and compares the name of each field it is shown, so
 * the cost is one full pass.
 */
#include "framework/ReflectionExtensions.h"

namespace Vantor {

namespace {

class NameFinder final : public engine::Fields {
  public:
    explicit NameFinder(std::string_view name) : name_(name) {}
    bool found = false;

    void Bool(const char* n, bool&, std::uint32_t) override { See(n); }
    void Int(const char* n, std::int32_t&, std::uint32_t) override { See(n); }
    void Float(const char* n, float&, std::uint32_t) override { See(n); }
    void String(const char* n, std::string&, std::uint32_t) override { See(n); }
    void Floats(const char* n, float*, int, std::uint32_t) override { See(n); }
    void Enum(const char* n, std::int32_t&, const engine::EnumInfo&, std::uint32_t) override { See(n); }
    void Reference(const char* n, const engine::ReferenceSlot&, std::uint32_t) override { See(n); }
    void List(const char* n, engine::ListAccess&, std::uint32_t) override { See(n); }
    void Record(const char* n, const engine::RecordAccess&, std::uint32_t) override { See(n); }

  private:
    // Once true, found stays true, so fields visited after the match cannot undo it.
    void See(const char* n) { found = found || name_ == n; }
    // A view, not a copy: the text passed to the constructor must outlive the finder.
    std::string_view name_;
};

}  // namespace

bool ReflectionExtensions::HasField(engine::Object& object, std::string_view name) {
    NameFinder finder(name);
    object.Describe(finder);
    return finder.found;
}

std::unique_ptr<engine::Object> ReflectionExtensions::CreateInstance(std::string_view typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeName);
    if (type == nullptr) {
        throw std::invalid_argument("CreateInstance: no class '" + std::string(typeName) + "' is registered");
    }
    return CreateInstance(*type);
}

std::unique_ptr<engine::Object> ReflectionExtensions::CreateInstance(const engine::TypeInfo& type) {
    // An empty create and a create that returns null both end in the exception below, so callers
    // of either overload never receive null.
    std::unique_ptr<engine::Object> instance = type.create ? type.create() : nullptr;
    if (instance == nullptr) {
        throw std::invalid_argument("CreateInstance: the class '" + type.name +
                                    "' cannot be created (abstract)");
    }
    return instance;
}

// FetchField passes whether the name was seen, which separates a field of the wrong type from a
// missing one in the message.
void ReflectionExtensions::Fail(engine::Object& object, std::string_view name, bool found) {
    throw std::invalid_argument("FetchField: " + object.GetType().name +
                                (found ? " has a field '" + std::string(name) + "' of another type"
                                       : " has no field '" + std::string(name) + "'"));
}

}  // namespace Vantor
