#pragma once
// The object behind an entry of a shared list: the board's lists hold cells and units either as pointers
// or as weak references, and code that walks them reads each entry through Live() so it stays the same
// either way. Null for an entry whose object is gone.
#include "engine/core/Object.h"

namespace economy {

template <class T>
T* Live(T* object) {
    return object;
}

template <class T>
T* Live(const engine::WeakRef<T>& ref) {
    return ref.Get();
}

}  // namespace economy
