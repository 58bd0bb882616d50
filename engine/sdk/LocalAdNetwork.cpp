/*
 * Simulates an ad network on a clock the caller supplies, with no server behind it. Load calls set
 * a finish time, Show calls check the state and open the screen, and Pump compares the clock with
 * those times to complete loads, pay rewards and update the screen. Listeners are not called from
 * inside a load, show or close: their events are queued and Pump delivers them in order. Nothing
 * progresses unless Pump is called regularly. One ad at a time can be showing, rewarded or
 * interstitial, while the banner runs independently.
 */
#include "engine/sdk/LocalAdNetwork.h"

#include <algorithm>

#include "engine/platform/Settings.h"

namespace engine {
namespace {

// A failed load tries again after this long at the least (a network does not hammer its server).
constexpr double RetrySeconds = 2.0;
// How long a rewarded ad lasts when it has no clip to play and no length is set.
constexpr double StillRewardedSeconds = 5.0;

const AdError NoInternet{520, "No internet connection"};
const AdError NoFill{509, "No ads to show"};
const AdError PlacementCapped{524, "Placement is capped"};
const AdError AlreadyShowing{510, "An ad is already showing"};

}  // namespace

// Each setting falls back to the default already in the struct. The seed is not read here, so it
// keeps its default and the fill draws repeat from run to run.
LocalAdNetworkConfig LocalAdNetworkConfig::FromSettings() {
    LocalAdNetworkConfig c;
    c.fillRate = Settings::GetNumberInRange("ads.network.fillRate", c.fillRate, 0.0, 1.0);
    c.loadSeconds = Settings::GetNumberInRange("ads.network.loadSeconds", c.loadSeconds, 0.0, 60.0);
    c.rewardedSeconds =
        Settings::GetNumberInRange("ads.network.rewardedSeconds", c.rewardedSeconds, 0.0, 120.0);
    c.interstitialCloseDelaySeconds = Settings::GetNumberInRange(
        "ads.network.interstitialCloseDelaySeconds", c.interstitialCloseDelaySeconds, 0.0, 60.0);
    c.maxPerSession = static_cast<int>(
        Settings::GetIntInRange("ads.network.maxPerSession", c.maxPerSession, 0, 1000000));
    c.minSecondsBetween = Settings::GetNumberInRange("ads.network.minSecondsBetween",
                                                     c.minSecondsBetween, 0.0, 86400.0);
    c.offline = Settings::GetBool("ads.network.offline", c.offline);
    c.autoClose = Settings::GetBool("ads.network.autoClose", c.autoClose);
    return c;
}

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkConfig config, Clock clock,
                               std::unique_ptr<AdScreen> screen)
    : _config(config), _clock(std::move(clock)), _screen(std::move(screen)), _random(config.seed) {
    if (_screen) {
        // The callbacks hold a plain pointer to this object, which owns the screen, so the network
        // must stay at one address while the screen can call back.
        _screen->SetCallbacks({[this] { CloseAd(); }, [this] { ClickAd(); }});
    }
}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Init(const std::string& /*appKey*/, const std::vector<AdUnit>& adUnits) {
    if (_started) {
        return;
    }
    _started = true;
    // Rewarded ads load by themselves from here on, and Finish starts each following load.
    // Interstitials and banners wait for an explicit load call.
    if (std::find(adUnits.begin(), adUnits.end(), AdUnit::RewardedVideo) != adUnits.end()) {
        StartRewardedLoad();
    }
}

// Nothing to check: the local network has no adapters to be missing.
void LocalAdNetwork::ValidateIntegration() {}

void LocalAdNetwork::ShouldTrackNetworkState(bool /*track*/) {}

void LocalAdNetwork::OnApplicationPause(bool paused) {
    _paused = paused;
}

bool LocalAdNetwork::IsRewardedVideoAvailable() {
    return _rewarded == LoadState::Ready;
}

bool LocalAdNetwork::IsRewardedVideoPlacementCapped(const std::string& placementName) {
    return Capped(placementName);
}

bool LocalAdNetwork::IsInterstitialReady() {
    return _interstitial == LoadState::Ready;
}

bool LocalAdNetwork::IsInterstitialPlacementCapped(const std::string& placementName) {
    return Capped(placementName);
}

// A placement that has not been shown yet is not capped. With maxPerSession 3, the third show
// brings the count to 3 and later ones are refused. With minSecondsBetween 30 and a show at 100,
// the placement is capped until the clock reads 130, when 30 < 30 is false.
bool LocalAdNetwork::Capped(const std::string& placementName) const {
    const auto found = _counts.find(placementName);
    if (found == _counts.end()) {
        return false;
    }
    const PlacementCount& count = found->second;
    if (_config.maxPerSession > 0 && count.shows >= _config.maxPerSession) {
        return true;
    }
    return _config.minSecondsBetween > 0.0 && _clock() - count.lastShow < _config.minSecondsBetween;
}

void LocalAdNetwork::CountShow(const std::string& placementName) {
    PlacementCount& count = _counts[placementName];
    ++count.shows;
    count.lastShow = _clock();
}

// The two extremes return without drawing, so rates of 0 and 1 are exact and leave the random
// sequence untouched.
bool LocalAdNetwork::Fills() {
    if (_config.fillRate >= 1.0) {
        return true;
    }
    if (_config.fillRate <= 0.0) {
        return false;
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < _config.fillRate;
}

void LocalAdNetwork::Queue(std::function<void()> event) {
    _events.push_back(std::move(event));
}

void LocalAdNetwork::StartRewardedLoad() {
    _rewarded = LoadState::Loading;
    _rewardedLoadDone = _clock() + _config.loadSeconds;
}

// The checks run in a fixed order and the first that fails decides the error, so an offline
// network with an ad on screen reports AlreadyShowing. A refused show changes no state and does
// not count towards the cap.
void LocalAdNetwork::ShowRewardedVideo(const std::string& placementName) {
    const AdPlacement placement{placementName};
    auto fail = [this](const AdError& error) {
        Queue([this, error] { RewardedVideo.showFailed.Invoke(error); });
    };
    if (_showing != Showing::None) {
        return fail(AlreadyShowing);
    }
    if (_config.offline) {
        return fail(NoInternet);
    }
    if (_rewarded != LoadState::Ready) {
        return fail(NoFill);
    }
    if (Capped(placementName)) {
        return fail(PlacementCapped);
    }
    CountShow(placementName);
    // The ad is used up, and the state stays Idle until Finish starts the next load.
    _rewarded = LoadState::Idle;
    _showing = Showing::Rewarded;
    ++_shown.rewardedShown;
    _placement = placement;
    _shownAt = _clock();
    _rewardEarned = false;
    Queue([this] { RewardedVideo.availabilityChanged.Invoke(false); });
    Queue([this] { RewardedVideo.opened.Invoke(); });
    Queue([this] { RewardedVideo.started.Invoke(); });
    const double clip = _screen ? _screen->Open(AdScreen::Kind::Rewarded, placementName) : 0.0;
    // A configured length wins over the clip. With the setting at 0, a 12 second clip gives 12;
    // without a screen, clip is 0 and the length becomes 5.
    _rewardedLength = _config.rewardedSeconds > 0.0 ? _config.rewardedSeconds
                      : clip > 0.0                  ? clip
                                                    : StillRewardedSeconds;
}

void LocalAdNetwork::LoadInterstitial() {
    // A request during a load, or with an ad already waiting, is dropped, so the finish time is
    // not pushed back. A failed load returns to Idle, and the caller has to ask again.
    if (_interstitial != LoadState::Idle) {
        return;
    }
    _interstitial = LoadState::Loading;
    _interstitialLoadDone = _clock() + _config.loadSeconds;
}

void LocalAdNetwork::ShowInterstitial(const std::string& placementName) {
    auto fail = [this](const AdError& error) {
        Queue([this, error] { Interstitial.showFailed.Invoke(error); });
    };
    if (_showing != Showing::None) {
        return fail(AlreadyShowing);
    }
    if (_config.offline) {
        return fail(NoInternet);
    }
    if (_interstitial != LoadState::Ready) {
        return fail(NoFill);
    }
    if (Capped(placementName)) {
        return fail(PlacementCapped);
    }
    CountShow(placementName);
    _interstitial = LoadState::Idle;
    _showing = Showing::Interstitial;
    ++_shown.interstitialsShown;
    _placement = AdPlacement{placementName};
    _shownAt = _clock();
    Queue([this] { Interstitial.opened.Invoke(); });
    Queue([this] { Interstitial.showSucceeded.Invoke(); });
    if (_screen) {
        _screen->Open(AdScreen::Kind::Interstitial, placementName);
    }
}

void LocalAdNetwork::LoadBanner(BannerSize /*size*/, BannerPosition /*position*/) {
    _bannerLoading = true;
    _bannerLoadDone = _clock() + _config.loadSeconds;
}

void LocalAdNetwork::DisplayBanner() {
    _bannerWanted = true;
    // Before the banner has loaded, only the wish is recorded, and Advance shows the banner when
    // the load completes. HideBanner leaves _bannerShown set, so a loaded banner can come back
    // without another load.
    if (_screen && _bannerShown) {
        _screen->SetBannerShown(true);
    }
}

void LocalAdNetwork::HideBanner() {
    _bannerWanted = false;
    if (_screen) {
        _screen->SetBannerShown(false);
    }
}

void LocalAdNetwork::CloseAd() {
    if (_showing == Showing::None) {
        return;
    }
    // An early close of an interstitial is ignored, while a rewarded ad may be closed at any
    // moment.
    if (_showing == Showing::Interstitial &&
        _clock() - _shownAt < _config.interstitialCloseDelaySeconds) {
        return;  // the close button is not there yet
    }
    Finish();
}

void LocalAdNetwork::ClickAd() {
    if (_showing == Showing::Rewarded) {
        // The placement is copied because another ad may have replaced _placement by the time the
        // event runs.
        const AdPlacement placement = _placement;
        Queue([this, placement] { RewardedVideo.clicked.Invoke(placement); });
    } else if (_showing == Showing::Interstitial) {
        Queue([this] { Interstitial.clicked.Invoke(); });
    }
}

void LocalAdNetwork::Finish() {
    const Showing was = _showing;
    // Cleared before the screen closes, so a CloseAd arriving from the screen during Close returns
    // at once instead of finishing the ad twice.
    _showing = Showing::None;
    if (_screen) {
        _screen->Close();
    }
    if (was == Showing::Rewarded) {
        Queue([this] { RewardedVideo.closed.Invoke(); });
        StartRewardedLoad();
    } else {
        Queue([this] { Interstitial.closed.Invoke(); });
    }
}

// Settles due loads first, then the ad on screen. Each load is checked separately, so several can
// complete in one call.
void LocalAdNetwork::Advance(double now) {
    if (_rewarded == LoadState::Loading && now >= _rewardedLoadDone) {
        if (!_config.offline && Fills()) {
            _rewarded = LoadState::Ready;
            Queue([this] { RewardedVideo.availabilityChanged.Invoke(true); });
        } else {
            // The load stays in Loading and tries again by itself: a loadSeconds of 0.5 waits 2
            // seconds, one of 3 waits 3.
            _rewardedLoadDone = now + std::max(_config.loadSeconds, RetrySeconds);
        }
    }
    if (_interstitial == LoadState::Loading && now >= _interstitialLoadDone) {
        const bool offline = _config.offline;
        if (!offline && Fills()) {
            _interstitial = LoadState::Ready;
        } else {
            _interstitial = LoadState::Idle;
            // The error is chosen now and copied into the event, so a later SetOffline does not
            // change what is reported.
            const AdError error = offline ? NoInternet : NoFill;
            Queue([this, error] { Interstitial.loadFailed.Invoke(error); });
        }
    }
    if (_bannerLoading && now >= _bannerLoadDone) {
        if (!_config.offline && Fills()) {
            _bannerLoading = false;
            _bannerShown = true;
            if (_screen && _bannerWanted) {
                _screen->SetBannerShown(true);
            }
        } else {
            _bannerLoadDone = now + std::max(_config.loadSeconds, RetrySeconds);
        }
    }
    if (_showing == Showing::None) {
        return;
    }
    const double elapsed = now - _shownAt;
    double remaining = 0.0;
    bool canClose = true;
    if (_showing == Showing::Rewarded) {
        remaining = std::max(0.0, _rewardedLength - elapsed);
        // This runs on every pump while the ad is up, and _rewardEarned keeps the payout to one.
        // For an ad of 5 seconds shown at 10, a pump at 12 leaves 3 remaining, and the first pump
        // at 15 or later pays.
        if (!_rewardEarned && remaining <= 0.0) {
            _rewardEarned = true;
            ++_shown.rewardsPaid;
            const AdPlacement placement = _placement;
            Queue([this] { RewardedVideo.ended.Invoke(); });
            Queue([this, placement] { RewardedVideo.rewarded.Invoke(placement); });
        }
    } else {
        remaining = std::max(0.0, _config.interstitialCloseDelaySeconds - elapsed);
        canClose = remaining <= 0.0;
    }
    if (_screen) {
        _screen->Update(remaining, canClose, _rewardEarned);
    }
    // A rewarded ad counts as done once its reward is earned, so closing automatically does not
    // forfeit it.
    const bool done = _showing == Showing::Rewarded ? _rewardEarned : canClose;
    if (_config.autoClose && done) {
        Finish();
    }
}

void LocalAdNetwork::Pump() {
    Advance(_clock());
    // Events queued while these run (a listener asking for the next ad) wait for the next pump.
    if (_events.empty()) {
        return;
    }
    // _due is empty here, so the swap hands its spare capacity to _events, and listeners can queue
    // more without touching the list being run.
    _due.swap(_events);
    for (auto& event : _due) {
        event();
    }
    _due.clear();
}

}  // namespace engine
