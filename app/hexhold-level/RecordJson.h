#pragma once
// A record's designer fields (those a level file may hold: kRuntime fields are skipped), in the order its
// Describe lists them, with their current values as level-file JSON. The tool writes new LevelSettings
// entries from this, so an entry always carries exactly the defaults and the field order the class declares.
#include <string>
#include <vector>

#include "app/hexhold-level/LevelJson.h"
#include "engine/core/Fields.h"

namespace leveltool {

struct RecordField {
    enum class Kind { kBool, kInt, kFloat, kString, kEnum, kOther };
    std::string name;
    Kind kind = Kind::kOther;
    Json value;
    // For kEnum: the names the field accepts.
    std::vector<std::string> enumNames;
};

std::vector<RecordField> DescribeRecord(const engine::RecordAccess& record);

template <class T>
std::vector<RecordField> DescribeRecord(T& record) {
    return DescribeRecord(
        engine::RecordAccess{&record, [](void* r, engine::Fields& f) { static_cast<T*>(r)->Describe(f); }});
}

// {"name": value, ...} in field order.
Json RecordObject(const std::vector<RecordField>& fields);

}  // namespace leveltool
