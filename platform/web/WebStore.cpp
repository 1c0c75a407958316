/*
 * Keeps preferences in localStorage through small script functions that exchange bytes with the
 * C++ side. Writes encode the value with its kind and throw StoreError when the browser refuses;
 * reads go through ReadEntry, which fetches, decodes and reports damage, and the getters fall back
 * to the caller's default. Module.hexholdStorage carries a fetched value or an error text from one
 * script call to the next, so each such pair of calls must run back to back. The set reported_
 * limits the damage warning to one per key until that key is written or deleted.
 */
#include "platform/web/WebStore.h"

#include <optional>
#include <variant>

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"
#include "engine/store/StoreError.h"
#include "platform/web/WebStorageCodec.h"

// clang-format off
// Strings cross as bytes: each byte is one character 0..255 on the JS side, so any bytes come back as they went.
EM_JS(void, hexhold_storage_init, (), {
    Module.hexholdStorage = {
        pending : null,
        text : function(ptr, length) {
            var s = "";
            // Every byte becomes one argument of fromCharCode, and script engines limit how many a
            // call may take. A text of 10000 bytes goes in two pieces, 0 to 8192 and 8192 to
            // 10000.
            for (var i = 0; i < length; i += 8192) {
                s += String.fromCharCode.apply(null, HEAPU8.subarray(ptr + i, ptr + Math.min(length, i + 8192)));
            }
            return s;
        }
    };
});

// Tries a real write, because the storage object may exist and still refuse, and merely touching
// it may throw.
EM_JS(int, hexhold_storage_available, (), {
    try {
        var probe = "hexhold.__probe__";
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// The entry's length (kept for hexhold_storage_take), -1 when absent, -2 when it holds characters above 255,
// which this store never writes.
EM_JS(int, hexhold_storage_get, (const char* key, int keyLength), {
    var s = Module.hexholdStorage;
    var v = null;
    try {
        v = window.localStorage.getItem(s.text(key, keyLength));
    } catch (e) {
        // A read that throws is treated like an absent key, so the caller gets its default without
        // a warning.
        v = null;
    }
    s.pending = null;
    if (v === null) return -1;
    for (var i = 0; i < v.length; ++i) {
        // Such a character would not fit the single byte that hexhold_storage_take writes for it.
        // Nothing is left pending in this case.
        if (v.charCodeAt(i) > 255) return -2;
    }
    s.pending = v;
    return v.length;
});

EM_JS(void, hexhold_storage_take, (char* out), {
    var s = Module.hexholdStorage;
    var v = s.pending || "";
    for (var i = 0; i < v.length; ++i) HEAPU8[out + i] = v.charCodeAt(i);
    s.pending = null;
});

// 0 when written; otherwise 1 and the browser's reason in Module.hexholdStorage.error.
EM_JS(int, hexhold_storage_set, (const char* key, int keyLength, const char* value, int valueLength), {
    var s = Module.hexholdStorage;
    try {
        window.localStorage.setItem(s.text(key, keyLength), s.text(value, valueLength));
        return 0;
    } catch (e) {
        // Gives a text such as "QuotaExceededError: ..." where the exception has a name and a
        // message, and the exception as a string where it has no message.
        s.error = (e && e.name ? e.name + ": " : "") + (e && e.message ? e.message : String(e));
        return 1;
    }
});

EM_JS(int, hexhold_storage_error_length, (), { return lengthBytesUTF8(Module.hexholdStorage.error || ""); });

EM_JS(void, hexhold_storage_error_take, (char* out, int size), {
    stringToUTF8(Module.hexholdStorage.error || "", out, size);
    Module.hexholdStorage.error = null;
});

EM_JS(void, hexhold_storage_remove, (const char* key, int keyLength), {
    try {
        window.localStorage.removeItem(Module.hexholdStorage.text(key, keyLength));
    } catch (e) {
    }
});

// Removes every key that starts with the given prefix, and only those.
EM_JS(void, hexhold_storage_remove_prefixed, (const char* prefix, int prefixLength), {
    var p = Module.hexholdStorage.text(prefix, prefixLength);
    try {
        // Keys are collected first and removed afterwards: a removal shifts the indexes that
        // key(i) uses, so deleting inside the loop would skip entries.
        var doomed = [];
        for (var i = 0; i < window.localStorage.length; ++i) {
            var k = window.localStorage.key(i);
            if (k !== null && k.lastIndexOf(p, 0) === 0) doomed.push(k);
        }
        doomed.forEach(function(k) { window.localStorage.removeItem(k); });
    } catch (e) {
    }
});
// clang-format on

namespace platform {

namespace {
// The script functions take int lengths. Passing them along with the pointers means no terminator
// is needed, and a zero byte inside a key or value survives.
int Length(std::string_view s) {
    return static_cast<int>(s.size());
}
}  // namespace

// An empty entry stands for both an absent and a damaged key; callers cannot tell them apart and
// need not.
struct WebStore::Read {
    std::optional<web_storage::Entry> entry;
};

WebStore::WebStore() {
    // Must come first, since the functions that read, write or remove use the object it creates.
    hexhold_storage_init();
    if (hexhold_storage_available() == 0) {
        throw engine::StoreError("localStorage: this page may not store anything (storage is disabled)");
    }
}

WebStore::Read WebStore::ReadEntry(std::string_view key) const {
    const std::string storageKey = web_storage::StorageKey(key);
    const int length = hexhold_storage_get(storageKey.data(), Length(storageKey));
    if (length == -1) {
        return {};
    }
    std::optional<web_storage::Entry> entry;
    // The length tells how much room to make before hexhold_storage_take copies the pending text
    // into it. An entry of length 0 also passes here, but has no kind tag and so decodes as
    // damaged.
    if (length >= 0) {
        std::string stored(static_cast<std::size_t>(length), '\0');
        hexhold_storage_take(stored.data());
        entry = web_storage::Decode(stored);
    }
    // insert reports true only for a key not yet in the set, so a damaged entry read every frame
    // is logged once. Intact entries never get into the set.
    if (!entry && reported_.insert(std::string(key)).second) {
        engine::Log::Warning("localStorage: the entry '" + storageKey +
                             "' is damaged; the default is used until it is written again");
    }
    return {std::move(entry)};
}

void WebStore::Write(std::string_view key, const std::string& encoded) {
    const std::string storageKey = web_storage::StorageKey(key);
    if (hexhold_storage_set(storageKey.data(), Length(storageKey), encoded.data(), Length(encoded)) != 0) {
        // One byte more than the text, because stringToUTF8 also writes a terminating zero; the
        // resize below cuts it off again. The length has to be asked first, as taking the text
        // clears it.
        std::string reason(static_cast<std::size_t>(hexhold_storage_error_length()) + 1, '\0');
        hexhold_storage_error_take(reason.data(), static_cast<int>(reason.size()));
        reason.resize(reason.size() - 1);
        throw engine::StoreError("localStorage: cannot write '" + storageKey + "': " + reason);
    }
    // Reached only after a successful write, so damage that appears later is reported anew.
    reported_.erase(std::string(key));
}

bool WebStore::HasKey(std::string_view key) const {
    // A damaged entry counts as missing here, in line with the getters, which return the fallback
    // for it.
    return ReadEntry(key).entry.has_value();
}

std::string WebStore::GetString(std::string_view key, std::string_view fallback) const {
    const Read read = ReadEntry(key);
    if (read.entry) {
        // The kind must match: an entry stored as "i:5" gives the fallback and not "5", and no
        // warning is logged.
        if (const auto* value = std::get_if<std::string>(&*read.entry)) {
            return *value;
        }
    }
    return std::string(fallback);
}

void WebStore::SetString(std::string_view key, std::string_view value) {
    Write(key, web_storage::EncodeString(value));
}

std::int32_t WebStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const Read read = ReadEntry(key);
    if (read.entry) {
        // Likewise a stored "s:7" is a string and yields the fallback, not 7.
        if (const auto* value = std::get_if<std::int32_t>(&*read.entry)) {
            return *value;
        }
    }
    return fallback;
}

void WebStore::SetInt(std::string_view key, std::int32_t value) {
    Write(key, web_storage::EncodeInt(value));
}

void WebStore::DeleteKey(std::string_view key) {
    const std::string storageKey = web_storage::StorageKey(key);
    hexhold_storage_remove(storageKey.data(), Length(storageKey));
    reported_.erase(std::string(key));
}

void WebStore::DeleteAll() {
    // The bare prefix selects this game's keys, so entries of other pages on the same origin stay.
    hexhold_storage_remove_prefixed(web_storage::kKeyPrefix.data(), Length(web_storage::kKeyPrefix));
    reported_.clear();
}

}  // namespace platform
