/*
 * Reduces a content folder to one 64-bit hash in hex, so two runs can tell whether they used the
 * same files. ContentVersion lists the regular files, sorts their relative paths, then feeds each
 * path, length and content through Mix into one running hash. An unreadable folder or file throws
 * instead of giving a partial fingerprint.
 */
#include "app/playtest/ContentVersion.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace playtest {

namespace {

// The multiply after each xor makes the result depend on byte order, so the same bytes in another
// sequence give another hash.
void Mix(std::uint64_t& hash, const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 1099511628211ull;
    }
}

}  // namespace

std::string ContentVersion(const std::filesystem::path& contentRoot) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(contentRoot, error)) {
        throw std::runtime_error("the content folder " + contentRoot.string() + " cannot be read");
    }
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(contentRoot, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file()) {
            // Paths are taken relative and with forward slashes, so where the folder lies does not
            // change the result.
            files.push_back(fs::relative(it->path(), contentRoot).generic_string());
        }
    }
    // A failed increment ends the loop above just as the end does; only this check tells them
    // apart.
    if (error) {
        throw std::runtime_error("the content folder " + contentRoot.string() +
                                 " cannot be read: " + error.message());
    }
    // Directory iteration has no promised order, so without the sort equal folders could hash
    // differently.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = 1469598103934665603ull;
    for (const std::string& file : files) {
        Mix(hash, file.data(), file.size() + 1);  // with its terminating zero, so names and bytes cannot blur
        std::ifstream in(contentRoot / file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in && !in.eof()) {
            throw std::runtime_error("cannot read " + (contentRoot / file).string());
        }
        // The length marks where a file's content stops. Without it, a file "a" holding "xb", a
        // zero and "y" would feed the same bytes as "a" holding "x" followed by "b" holding "y".
        const std::uint64_t size = bytes.size();
        Mix(hash, reinterpret_cast<const char*>(&size), sizeof size);
        Mix(hash, bytes.data(), bytes.size());
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

}  // namespace playtest
