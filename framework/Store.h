#pragma once
// The preference store the game reads and writes at run time. The program (or a test) installs one; nothing
// here owns it. A Scope installs a store for its lifetime and puts the previous one back, so a test's store
// never reaches the next test.
#include "engine/store/PreferenceStore.h"

namespace Vantor::Tools {

class Store {
  public:
    Store() = delete;

    // The installed store; std::logic_error when none is installed.
    static engine::IPreferenceStore& Current();
    // Null when none is installed.
    static engine::IPreferenceStore* Get();
    static void Set(engine::IPreferenceStore* store);

    class Scope {
      public:
        explicit Scope(engine::IPreferenceStore& store);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        engine::IPreferenceStore* previous_;
    };
};

}  // namespace Vantor::Tools
