#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The social-network SDK: initialised once (its completion callback comes on the main thread, at
// a later pump) and told of every app activation.
class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual void Pump() {}

    static SocialSdk& Current();
    static void SetCurrent(std::shared_ptr<SocialSdk> sdk);
    static SocialSdk* CurrentIfAny();
};

// The install-attribution SDK: started once with the developer key.
class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    virtual void SetDevKey(const std::string& devKey) = 0;
    virtual void InitSdk(const std::string& devKey, const std::string& callbackObjectName) = 0;

    static AttributionSdk& Current();
    static void SetCurrent(std::shared_ptr<AttributionSdk> sdk);
};

// Desktop implementations: they record what they would report in the analytics journal.
class LocalSocialSdk : public SocialSdk {
public:
    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void Pump() override;

private:
    bool _initialized = false;
    std::vector<std::function<void()>> _pending;
};

class LocalAttributionSdk : public AttributionSdk {
public:
    void SetDevKey(const std::string& devKey) override;
    void InitSdk(const std::string& devKey, const std::string& callbackObjectName) override;

private:
    bool _hasKey = false;
};

}  // namespace engine
