#pragma once
// Haptic feedback: named patterns played by a back end (a recorder in tests and the sim, controller rumble on
// the desktop, navigator.vibrate in the browser, or nothing). Play returns at once.
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class HapticPattern {
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    SoftImpact,
    RigidImpact,
    Selection,
};

// Stable lower-case names ("success", "medium_impact", ...) for logs, recordings and scripts; "unknown" for a
// value outside the enumeration.
std::string_view PatternName(HapticPattern pattern);
std::optional<HapticPattern> PatternFromName(std::string_view name);
// Every pattern, in declaration order.
const std::vector<HapticPattern>& AllHapticPatterns();

class IHaptics {
  public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticPattern pattern) = 0;

  protected:
    IHaptics() = default;
    IHaptics(const IHaptics&) = default;
    IHaptics& operator=(const IHaptics&) = default;
};

class NoHaptics final : public IHaptics {
  public:
    void Play(HapticPattern) override {}
};

// Keeps every pattern played, oldest first.
class RecordingHaptics final : public IHaptics {
  public:
    void Play(HapticPattern pattern) override { played_.push_back(pattern); }
    const std::vector<HapticPattern>& Played() const { return played_; }
    void Clear() { played_.clear(); }

  private:
    std::vector<HapticPattern> played_;
};

}  // namespace engine
