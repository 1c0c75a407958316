#pragma once
// Sources of real time. The desktop and browser use the steady system clock; tests and the headless runner
// use a simulated clock that only moves when told, so a run is the same every time.
#include <chrono>

namespace engine {

class IClock {
  public:
    virtual ~IClock() = default;
    // Seconds since an arbitrary fixed start.
    virtual double Now() const = 0;
};

class SystemClock final : public IClock {
  public:
    SystemClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_;
};

class SimulatedClock final : public IClock {
  public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

  private:
    double now_ = 0.0;
};

}  // namespace engine
