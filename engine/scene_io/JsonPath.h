#pragma once
// A location inside a JSON document, kept as a chain of segments on the caller's stack and turned into text
// (`objects[3].components[1].maxPeopleCount`) only when an error is reported, so loading pays nothing for it.
// A JsonPath points at its parent: keep each level in a named variable that outlives its children
// (`JsonPath objects = top.Key("objects"); JsonPath first = objects.Index(0);`).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class JsonPath {
  public:
    // The top level of a document.
    JsonPath() = default;

    // `key` must outlive the path (field names and the keys of a parsed document do).
    JsonPath Key(std::string_view key) const { return JsonPath(this, key, kNoIndex); }
    JsonPath Index(std::size_t index) const { return JsonPath(this, {}, index); }

    bool IsTop() const { return parent_ == nullptr; }
    // Empty for the top level; keys that are not plain identifiers are quoted: `set["Model:Renderer"]`.
    std::string Render() const;

  private:
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    JsonPath(const JsonPath* parent, std::string_view key, std::size_t index)
        : parent_(parent), key_(key), index_(index) {}
    void RenderInto(std::string& out) const;

    const JsonPath* parent_ = nullptr;
    std::string_view key_;
    std::size_t index_ = kNoIndex;
};

}  // namespace engine
