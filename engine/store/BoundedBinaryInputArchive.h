#pragma once

#include <cereal/archives/portable_binary.hpp>
#include <cereal/cereal.hpp>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Reads what cereal::PortableBinaryOutputArchive writes, from a byte buffer, refusing input that a
// faithful writer cannot have produced instead of trusting it:
// - a size prefix (string, vector, map, ...) larger than the bytes left is rejected before the
//   container is resized, so a corrupted length never turns into a huge allocation. This assumes
//   every element of a sized container takes at least one byte, which holds for all but records
//   that serialize nothing;
// - a bool that is neither 0 nor 1, or an endianness flag that is neither, is rejected;
// - reading past the end is rejected.
// Every rejection throws cereal::Exception.
class BoundedBinaryInputArchive
    : public cereal::InputArchive<BoundedBinaryInputArchive, cereal::AllowEmptyClassElision> {
  public:
    explicit BoundedBinaryInputArchive(std::string_view bytes)
        : InputArchive<BoundedBinaryInputArchive, cereal::AllowEmptyClassElision>(this), bytes_(bytes) {
        std::uint8_t streamLittleEndian = 0;
        loadBinary<1>(&streamLittleEndian, 1);
        if (streamLittleEndian > 1) {
            throw cereal::Exception("invalid endianness flag");
        }
        swapBytes_ = (streamLittleEndian == 1) != cereal::portable_binary_detail::is_little_endian();
    }

    std::size_t Remaining() const { return bytes_.size() - position_; }

    template <std::streamsize DataSize>
    void loadBinary(void* const data, std::streamsize size) {
        const auto count = static_cast<std::size_t>(size);
        if (size < 0 || count > Remaining()) {
            throw cereal::Exception("truncated data: " + std::to_string(size) + " bytes wanted, " +
                                    std::to_string(Remaining()) + " left");
        }
        if (count > 0) {
            std::memcpy(data, bytes_.data() + position_, count);
        }
        position_ += count;
        if (swapBytes_) {
            auto* ptr = static_cast<std::uint8_t*>(data);
            for (std::size_t i = 0; i < count; i += DataSize) {
                cereal::portable_binary_detail::swap_bytes<DataSize>(ptr + i);
            }
        }
    }

  private:
    std::string_view bytes_;
    std::size_t position_ = 0;
    bool swapBytes_ = false;
};

template <class T>
std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>> CEREAL_LOAD_FUNCTION_NAME(
    BoundedBinaryInputArchive& ar, T& value) {
    static_assert(!std::is_floating_point_v<T> || std::numeric_limits<T>::is_iec559,
                  "portable binary data holds IEEE 754 floating point only");
    ar.template loadBinary<sizeof(T)>(std::addressof(value), sizeof(value));
}

// Any byte other than 0 or 1 in a bool would be undefined behaviour once read as bool.
inline void CEREAL_LOAD_FUNCTION_NAME(BoundedBinaryInputArchive& ar, bool& value) {
    std::uint8_t byte = 0;
    ar.loadBinary<1>(&byte, 1);
    if (byte > 1) {
        throw cereal::Exception("invalid bool value");
    }
    value = byte == 1;
}

template <class T>
void CEREAL_SERIALIZE_FUNCTION_NAME(BoundedBinaryInputArchive& ar, cereal::NameValuePair<T>& pair) {
    ar(pair.value);
}

template <class T>
void CEREAL_SERIALIZE_FUNCTION_NAME(BoundedBinaryInputArchive& ar, cereal::SizeTag<T>& tag) {
    ar(tag.size);
    if (static_cast<std::uint64_t>(tag.size) > ar.Remaining()) {
        throw cereal::Exception("size prefix " + std::to_string(static_cast<std::uint64_t>(tag.size)) +
                                " exceeds the " + std::to_string(ar.Remaining()) + " bytes left");
    }
}

template <class T>
void CEREAL_LOAD_FUNCTION_NAME(BoundedBinaryInputArchive& ar, cereal::BinaryData<T>& data) {
    using Element = std::remove_pointer_t<T>;
    static_assert(!std::is_floating_point_v<Element> || std::numeric_limits<Element>::is_iec559,
                  "portable binary data holds IEEE 754 floating point only");
    ar.template loadBinary<sizeof(Element)>(data.data, static_cast<std::streamsize>(data.size));
}

}  // namespace engine

CEREAL_REGISTER_ARCHIVE(engine::BoundedBinaryInputArchive)

// Only the input direction: the output archive stays paired with cereal's own input archive.
namespace cereal::traits::detail {
template <>
struct get_output_from_input<engine::BoundedBinaryInputArchive> {
    using type = cereal::PortableBinaryOutputArchive;
};
}  // namespace cereal::traits::detail
