/*
 * Copies fields in two passes over the same description. Recorder walks the source and flattens
 * its fields into one ordered list of values; Applier walks the target and takes them back one by
 * one. Values carry no names, so both passes must visit the same fields in the same order and skip
 * the same run-time ones. Object references are the exception to plain copying: they go through
 * the caller's remap before they are stored.
 */
#include "engine/core/FieldCopy.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

namespace {

using Value =
    std::variant<bool, std::int32_t, float, std::string, std::array<float, 4>, Object*, std::size_t>;

class Recorder final : public Fields {
  public:
    std::vector<Value> values;

    void Bool(const char*, bool& v, std::uint32_t f) override { Put(v, f); }
    void Int(const char*, std::int32_t& v, std::uint32_t f) override { Put(v, f); }
    void Float(const char*, float& v, std::uint32_t f) override { Put(v, f); }
    void String(const char*, std::string& v, std::uint32_t f) override { Put(v, f); }
    void Floats(const char*, float* v, int n, std::uint32_t f) override {
        // The variant holds arrays of one fixed size, so shorter vectors leave the tail at zero; n
        // must not exceed 4.
        std::array<float, 4> a{};
        for (int i = 0; i < n; ++i) {
            a[static_cast<std::size_t>(i)] = v[i];
        }
        Put(a, f);
    }
    void Enum(const char*, std::int32_t& v, const EnumInfo&, std::uint32_t f) override { Put(v, f); }
    void Reference(const char*, const ReferenceSlot& ref, std::uint32_t f) override {
        Put(ref.get(ref.slot), f);
    }
    // The size goes in front of the elements, so Applier can resize before it reads: a list of the
    // integers 5 and 7 is recorded as 2, 5, 7.
    void List(const char*, ListAccess& list, std::uint32_t f) override {
        if (Skip(f)) {
            return;
        }
        values.emplace_back(list.Size());
        for (std::size_t i = 0; i < list.Size(); ++i) {
            list.Element(i, *this);
        }
    }
    // A record adds no entry of its own; its fields join the same flat list.
    void Record(const char*, const RecordAccess& record, std::uint32_t f) override {
        if (!Skip(f)) {
            record.Describe(*this);
        }
    }

  private:
    static bool Skip(std::uint32_t flags) { return (flags & kRuntime) != 0; }
    template <class T>
    void Put(const T& v, std::uint32_t flags) {
        if (!Skip(flags)) {
            values.emplace_back(v);
        }
    }
};

class Applier final : public Fields {
  public:
    Applier(const std::vector<Value>& values, const ReferenceRemap& remap) : values_(values), remap_(remap) {}

    void Bool(const char*, bool& v, std::uint32_t f) override { Take(v, f); }
    void Int(const char*, std::int32_t& v, std::uint32_t f) override { Take(v, f); }
    void Float(const char*, float& v, std::uint32_t f) override { Take(v, f); }
    void String(const char*, std::string& v, std::uint32_t f) override { Take(v, f); }
    void Floats(const char*, float* v, int n, std::uint32_t f) override {
        std::array<float, 4> a{};
        if (Take(a, f)) {
            for (int i = 0; i < n; ++i) {
                v[i] = a[static_cast<std::size_t>(i)];
            }
        }
    }
    void Enum(const char*, std::int32_t& v, const EnumInfo&, std::uint32_t f) override { Take(v, f); }
    void Reference(const char* name, const ReferenceSlot& ref, std::uint32_t f) override {
        Object* original = nullptr;
        if (Take(original, f)) {
            // Null skips the remap and stays null. A mapped object of a class the field cannot
            // hold stops the copy.
            Object* mapped = original ? remap_(original) : nullptr;
            if (!ref.set(ref.slot, mapped)) {
                throw std::logic_error(std::string("copy: field '") + name +
                                       "' does not accept the copied reference");
            }
        }
    }
    void List(const char*, ListAccess& list, std::uint32_t f) override {
        std::size_t size = 0;
        if (!Take(size, f)) {
            return;
        }
        list.Resize(size);
        for (std::size_t i = 0; i < size; ++i) {
            list.Element(i, *this);
        }
    }
    void Record(const char*, const RecordAccess& record, std::uint32_t f) override {
        if ((f & kRuntime) == 0) {
            record.Describe(*this);
        }
    }

  private:
    // Takes the next recorded value. A run-time field returns false without moving next_, matching
    // Recorder, which stored nothing for it. Running out of values or meeting another kind throws;
    // an enum and an integer share one kind here.
    template <class T>
    bool Take(T& v, std::uint32_t flags) {
        if ((flags & kRuntime) != 0) {
            return false;
        }
        if (next_ >= values_.size()) {
            throw std::logic_error("copy: field descriptions of the two objects differ");
        }
        const T* value = std::get_if<T>(&values_[next_++]);
        if (value == nullptr) {
            throw std::logic_error("copy: field descriptions of the two objects differ");
        }
        v = *value;
        return true;
    }

    const std::vector<Value>& values_;
    const ReferenceRemap& remap_;
    std::size_t next_ = 0;
};

}  // namespace

void CopyFields(Object& from, Object& to, const ReferenceRemap& remap) {
    if (&from.GetType() != &to.GetType()) {
        throw std::invalid_argument("CopyFields: '" + from.GetType().name + "' onto '" + to.GetType().name +
                                    "'");
    }
    // The source is read completely before the target is touched. A throw from Applier leaves the
    // fields already taken changed in the target.
    Recorder recorder;
    from.Describe(recorder);
    Applier applier(recorder.values, remap);
    to.Describe(applier);
}

}  // namespace engine
