#pragma once
// Analytics: design events (a name and a float value) to a local back end; nothing leaves the device. Callers
// that must not lose an event wait until IsInitialized() before sending it.
#include <string>
#include <vector>

namespace engine {

class IAnalytics {
  public:
    virtual ~IAnalytics() = default;
    virtual bool IsInitialized() const = 0;
    virtual void DesignEvent(std::string name, float value) = 0;

  protected:
    IAnalytics() = default;
    IAnalytics(const IAnalytics&) = default;
    IAnalytics& operator=(const IAnalytics&) = default;
};

struct AnalyticsEvent {
    std::string name;
    float value = 0.0f;

    bool operator==(const AnalyticsEvent&) const = default;
};

// Keeps the events it receives, oldest first. It may start uninitialised, like a service that connects late:
// events sent before Initialize() are not received (a real service would lose them) and are kept apart in
// Dropped(), so a test can tell that a caller did not wait.
class RecordingAnalytics final : public IAnalytics {
  public:
    explicit RecordingAnalytics(bool initialized = true) : initialized_(initialized) {}

    bool IsInitialized() const override { return initialized_; }
    void Initialize() { initialized_ = true; }
    void DesignEvent(std::string name, float value) override;

    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    const std::vector<AnalyticsEvent>& Dropped() const { return dropped_; }
    // Names of Events(), in order.
    std::vector<std::string> Names() const;
    void Clear();

  private:
    bool initialized_;
    std::vector<AnalyticsEvent> events_;
    std::vector<AnalyticsEvent> dropped_;
};

}  // namespace engine
