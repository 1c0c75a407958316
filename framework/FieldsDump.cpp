/*
 * Turns an object's described fields into indented text. DumpFields passes a Dumper to the
 * object's Describe, which calls back once per field, and each callback appends to one shared
 * stream. Lists and records hand the same Dumper down again with the depth raised, so nesting of
 * any level uses the same callbacks.
 */
#include "framework/FieldsDump.h"

#include <sstream>

#include "engine/core/Fields.h"

namespace Vantor::Tools {

namespace {

class Dumper final : public engine::Fields {
  public:
    std::ostringstream out;

    void Bool(const char* name, bool& v, std::uint32_t) override {
        Line(name) << (v ? "true" : "false") << '\n';
    }
    void Int(const char* name, std::int32_t& v, std::uint32_t) override { Line(name) << v << '\n'; }
    void Float(const char* name, float& v, std::uint32_t) override { Line(name) << v << '\n'; }
    void String(const char* name, std::string& v, std::uint32_t) override {
        Line(name) << '"' << v << "\"\n";
    }
    void Floats(const char* name, float* v, int count, std::uint32_t) override {
        std::ostream& line = Line(name);
        line << '(';
        for (int i = 0; i < count; ++i) {
            line << (i > 0 ? ", " : "") << v[i];
        }
        line << ")\n";
    }
    void Enum(const char* name, std::int32_t& v, const engine::EnumInfo& info, std::uint32_t) override {
        // A value without a name in the enum's table is still shown, as its number.
        const char* text = info.NameOf(v);
        if (text != nullptr) {
            Line(name) << text << '\n';
        } else {
            Line(name) << v << '\n';
        }
    }
    // Prints only the target's type and name and never describes the target, so objects that refer
    // to each other cannot make the dump recurse endlessly.
    void Reference(const char* name, const engine::ReferenceSlot& ref, std::uint32_t) override {
        engine::Object* target = ref.get(ref.slot);
        if (target == nullptr) {
            Line(name) << "none\n";
        } else {
            Line(name) << target->GetType().name << " '" << target->Name() << "'\n";
        }
    }
    void List(const char* name, engine::ListAccess& list, std::uint32_t) override {
        Line(name) << '[' << list.Size() << "]\n";
        ++depth_;
        for (std::size_t i = 0; i < list.Size(); ++i) {
            list.Element(i, *this);
        }
        --depth_;
    }
    void Record(const char* name, const engine::RecordAccess& record, std::uint32_t) override {
        Line(name) << '\n';
        ++depth_;
        record.Describe(*this);
        --depth_;
    }

  private:
    // Starts a line and leaves it open for the caller to finish with a newline. At depth 2 a field
    // "id" begins with four spaces and "id: "; without a name it begins with four spaces and "- ".
    std::ostream& Line(const char* name) {
        out << std::string(static_cast<std::size_t>(depth_) * 2, ' ');
        if (name != nullptr && *name != '\0') {
            out << name << ": ";
        } else {
            out << "- ";
        }
        return out;
    }
    int depth_ = 0;
};

}  // namespace

std::string DumpFields(engine::Object& object) {
    Dumper dumper;
    object.Describe(dumper);
    return dumper.out.str();
}

}  // namespace Vantor::Tools
