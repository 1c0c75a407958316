/*
 * Turns a record's fields into named JSON values, and a list of those into one JSON object.
 * DescribeRecord hands a Collector to the record's Describe; each field comes back through the
 * override for its type, which converts the value and passes it to Add, the one place that filters
 * and stores. The result holds copies, so it can outlive the record.
 */
#include "app/hexhold-level/RecordJson.h"

#include <utility>

namespace leveltool {

namespace {

class Collector final : public engine::Fields {
  public:
    explicit Collector(std::vector<RecordField>& out) : out_(out) {}

    void Bool(const char* name, bool& v, std::uint32_t f) override {
        Add(name, f, RecordField::Kind::kBool, v);
    }
    void Int(const char* name, std::int32_t& v, std::uint32_t f) override {
        Add(name, f, RecordField::Kind::kInt, v);
    }
    void Float(const char* name, float& v, std::uint32_t f) override {
        Add(name, f, RecordField::Kind::kFloat, FloatJson(v));
    }
    void String(const char* name, std::string& v, std::uint32_t f) override {
        Add(name, f, RecordField::Kind::kString, v);
    }
    void Floats(const char* name, float* v, int n, std::uint32_t f) override {
        // Starts as an array rather than null, so n of 0 still gives [].
        Json values = Json::array();
        for (int i = 0; i < n; ++i) {
            values.push_back(FloatJson(v[i]));
        }
        Add(name, f, RecordField::Kind::kOther, std::move(values));
    }
    void Enum(const char* name, std::int32_t& v, const engine::EnumInfo& info, std::uint32_t f) override {
        const char* known = info.NameOf(v);
        // The names may be added only when Add stored the field: after a skipped one, out_.back()
        // would be the field before it, or nothing in an empty list. A value without a name is
        // written as its number.
        if (Add(name, f, RecordField::Kind::kEnum, known != nullptr ? Json(known) : Json(v))) {
            for (const auto& entry : info.values) {
                out_.back().enumNames.push_back(entry.first);
            }
        }
    }
    // Levels hold no references, lists or nested records inside their tuning entries; were a class to add
    // one, the entry is still written, with that field left to the class default (absent).
    void Reference(const char*, const engine::ReferenceSlot&, std::uint32_t) override {}
    void List(const char*, engine::ListAccess&, std::uint32_t) override {}
    void Record(const char*, const engine::RecordAccess&, std::uint32_t) override {}

  private:
    bool Add(const char* name, std::uint32_t flags, RecordField::Kind kind, Json value) {
        if ((flags & engine::kRuntime) != 0) {
            return false;
        }
        out_.push_back(RecordField{name, kind, std::move(value), {}});
        return true;
    }

    std::vector<RecordField>& out_;
};

}  // namespace

std::vector<RecordField> DescribeRecord(const engine::RecordAccess& record) {
    std::vector<RecordField> fields;
    Collector collector(fields);
    record.Describe(collector);
    return fields;
}

Json RecordObject(const std::vector<RecordField>& fields) {
    Json out = Json::object();
    for (const RecordField& f : fields) {
        // Two fields of the same name end as one entry holding the later value.
        out[f.name] = f.value;
    }
    return out;
}

}  // namespace leveltool
