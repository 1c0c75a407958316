#pragma once
// Whether this program is a development build: the one switch behind development aids such as the money
// cheat. It is on when the program was built with HEXHOLD_DEVELOPMENT_BUILD (the `dev` and `asan` presets
// set it; `release` and `web` do not), and a program may turn it on at start-up (the desktop program's
// `--dev`). Release builds of the game ship with it off.
namespace engine {

class DevelopmentBuild {
  public:
    DevelopmentBuild() = delete;

    static bool IsOn();
    // For the program's start-up (a command-line switch) and for tests; main thread only.
    static void Set(bool on);
    // What the build itself says, before any Set.
    static bool BuiltAsDevelopment();
};

}  // namespace engine
