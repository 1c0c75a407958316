#pragma once

#include <cereal/archives/portable_binary.hpp>

#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/store/BoundedBinaryInputArchive.h"

namespace engine {

// Binary form of a record: cereal's portable binary archive, little-endian on every platform.
// Records use cereal's `serialize(Archive&, std::uint32_t version)` with CEREAL_CLASS_VERSION, so a
// later version can add fields and still read what earlier versions wrote. Include the cereal type
// headers the record needs (cereal/types/string.hpp, vector.hpp, ...) beside its definition.
template <class T>
std::string ToBinary(const T& value) {
    std::ostringstream stream(std::ios::out | std::ios::binary);
    {
        cereal::PortableBinaryOutputArchive archive(
            stream, cereal::PortableBinaryOutputArchive::Options::LittleEndian());
        archive(value);
    }
    return stream.str();
}

// Reads a record written by ToBinary. Truncated, corrupted or over-long input (bytes left over
// after the record) returns false with `out` untouched; nothing is thrown and no allocation is
// sized from a length prefix the input cannot back. T must be default-constructible and movable.
template <class T>
bool FromBinary(std::string_view bytes, T& out) {
    try {
        T value{};
        BoundedBinaryInputArchive archive(bytes);
        archive(value);
        if (archive.Remaining() != 0) {
            return false;
        }
        out = std::move(value);
        return true;
    } catch (...) {
        // cereal reports bad input as cereal::Exception; containers may add length_error or bad_alloc.
        return false;
    }
}

}  // namespace engine
