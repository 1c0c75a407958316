#include "framework/Store.h"

#include <stdexcept>

namespace Vantor::Tools {

namespace {
engine::IPreferenceStore* g_store = nullptr;
}

engine::IPreferenceStore& Store::Current() {
    if (g_store == nullptr) {
        throw std::logic_error("no preference store is installed (Vantor::Tools::Store::Set)");
    }
    return *g_store;
}

engine::IPreferenceStore* Store::Get() {
    return g_store;
}

void Store::Set(engine::IPreferenceStore* store) {
    g_store = store;
}

Store::Scope::Scope(engine::IPreferenceStore& store) : previous_(g_store) {
    g_store = &store;
}

Store::Scope::~Scope() {
    g_store = previous_;
}

}  // namespace Vantor::Tools
