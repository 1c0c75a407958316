#pragma once
// What the engine keeps for the whole process rather than per scene, and the one place that puts it back.
// A scene's own state (its worlds and registries) lives in the scene's context and dies with it; what is left
// is process-wide and lives in its module: the requested scene load, running tweens, the UI pointer state,
// the input binding (one run's), and the signal hub, the services, the asset database and content root, the
// screen size and the shared random generator (the process's). Nothing else may reset these piecemeal: the
// runtime ends its run through EndRun, and test fixtures start and end every test through Reset, so both
// follow one order.
namespace engine {

class ProcessState {
  public:
    // What one run leaves behind once its scene is gone: the pending scene load, tweens, the UI pointer
    // state and the input binding. The runtime calls it when it shuts down.
    static void EndRun();

    // Everything back to how a fresh process starts: EndRun, then the signal hub (every listener dropped),
    // the services (no-op back ends), the asset database (unloaded, content root "content"), the screen size
    // and the shared random generator. For test fixtures, before and after each test; a program that
    // configures services or the content root does so after this.
    static void Reset();

    // Resets on construction and again on destruction, for a fixture's lifetime.
    class Scope {
      public:
        Scope() { Reset(); }
        ~Scope() { Reset(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

}  // namespace engine
