/*
 * Keeps one program-wide pointer to the preference store in use. Set and Scope both change it
 * through Install, which ties the values SaveSlot holds back to the store that refused them.
 */
#include "framework/Store.h"

#include <stdexcept>

#include "framework/SaveSlot.h"

namespace Vantor::Tools {

namespace {
engine::IPreferenceStore* g_store = nullptr;

// What one store refused belongs to that store's run alone.
void Install(engine::IPreferenceStore* store) {
    // Installing the current store again changes nothing, so values still waiting for it survive.
    if (store != g_store) {
        SaveSlot::ForgetUnsaved();
    }
    g_store = store;
}
}  // namespace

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
    Install(store);
}

Store::Scope::Scope(engine::IPreferenceStore& store) : previous_(g_store) {
    Install(&store);
}

Store::Scope::~Scope() {
    Install(previous_);
}

}  // namespace Vantor::Tools
