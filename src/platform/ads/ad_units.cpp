// The ad-unit client's object rules: states, the reachability gate and queued notifications.
#include "platform/ads/ad_units.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ads/ad_networks.hpp"
#include "platform/app/application.hpp"
#include "platform/core/screen.hpp"

namespace engine {

// Ads and banners are thin handles that forward each request to AdUnitNetwork, which checks the
// rules and then calls a Begin hook of the implementation. The implementation answers through the
// Complete, Fail and Report calls; these post closures to the queue, and PollInput runs them,
// changing the ad's state just before raising its event. Closures hold ads weakly, so a queued
// answer does not keep a dropped ad alive. One full-screen ad at a time holds the screen, tracked
// by showing_ and showingId_.
std::string_view AdPositionName(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return "Top";
    case AdPosition::Bottom:
      return "Bottom";
    case AdPosition::TopLeft:
      return "TopLeft";
    case AdPosition::TopRight:
      return "TopRight";
    case AdPosition::BottomLeft:
      return "BottomLeft";
    case AdPosition::BottomRight:
      return "BottomRight";
    case AdPosition::Center:
      return "Center";
  }
  return "Top";
}

// A width of 600 gives 100, clamped to 90; on a screen 400 high the cap is 60, so the result is
// 600 x 60.
AdSize AdSize::CurrentOrientationAnchoredAdaptive(int width) {
  constexpr int kMinHeight = 50;
  constexpr int kMaxHeight = 90;
  constexpr float kMaxShareOfScreen = 0.15f;
  width = std::max(width, 1);
  int height = static_cast<int>(std::lround(static_cast<float>(width) / 6.0f));
  height = std::clamp(height, kMinHeight, kMaxHeight);
  const int cap = static_cast<int>(static_cast<float>(Screen::height()) * kMaxShareOfScreen);
  // On a screen 300 high the cap would be 45, under the minimum, so it is ignored and the clamped
  // height stands.
  if (cap >= kMinHeight) height = std::min(height, cap);
  return {width, height, true};
}

// --- BannerView

BannerView::BannerView(Passkey, AdUnitNetwork& network, std::weak_ptr<void> networkAlive,
                       uint64_t id, std::string adUnitId, AdSize size, AdPosition position)
    : network_(&network),
      networkAlive_(std::move(networkAlive)),
      id_(id),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position) {}

// The raw pointer is usable while the network's alive_ token exists. After that this returns null,
// and calls on a banner the game still holds do nothing or, for Destroy, just mark it.
AdUnitNetwork* BannerView::network() const { return networkAlive_.expired() ? nullptr : network_; }

void BannerView::LoadAd(const AdRequest&) {
  if (AdUnitNetwork* n = network()) n->RequestBannerLoad(*this);
}

void BannerView::Show() {
  if (AdUnitNetwork* n = network()) n->ShowBanner(*this, true);
}

void BannerView::Hide() {
  if (AdUnitNetwork* n = network()) n->ShowBanner(*this, false);
}

void BannerView::Destroy() {
  if (AdUnitNetwork* n = network()) {
    n->DestroyBanner(*this);
  } else {
    destroyed_ = true;
  }
}

// --- FullScreenAd

FullScreenAd::FullScreenAd(Kind kind, AdUnitNetwork& network, std::weak_ptr<void> networkAlive,
                           uint64_t id, std::string adUnitId)
    : kind_(kind),
      network_(&network),
      networkAlive_(std::move(networkAlive)),
      id_(id),
      adUnitId_(std::move(adUnitId)) {}

// Weak handles to this ad have already expired by now, which is why the network recognises a
// dropped ad by its id.
FullScreenAd::~FullScreenAd() {
  if (AdUnitNetwork* n = network()) n->Dropped(*this);
}

AdUnitNetwork* FullScreenAd::network() const {
  return networkAlive_.expired() ? nullptr : network_;
}

void FullScreenAd::LoadAd(const AdRequest&) {
  if (AdUnitNetwork* n = network()) n->RequestLoad(*this);
}

void FullScreenAd::Show() {
  if (AdUnitNetwork* n = network()) n->RequestShow(*this);
}

// --- AdUnitNetwork

AdUnitNetwork::AdUnitNetwork(Engine& engine) : engine_(&engine) { engine.AddSystem(this); }

AdUnitNetwork::~AdUnitNetwork() {
  // Released first, so ads and banners that outlive the network stop reaching it from here on.
  alive_.reset();
  AdNetworks::Forget(this);
  // The engine may have gone or been replaced before the network, so the stored pointer is
  // compared with the current engine before it is used.
  if (Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveSystem(this);
}

bool AdUnitNetwork::online() const {
  return Application::internetReachability() != NetworkReachability::NotReachable;
}

// Calls made while initialization is running add their callbacks to the one in progress. Offline,
// the callback is dropped, not kept for later.
void AdUnitNetwork::Initialize(std::function<void()> onComplete) {
  if (!online()) return;
  if (initialized_) {
    if (onComplete) queue_.Post(std::move(onComplete));
    return;
  }
  if (onComplete) initCallbacks_.push_back(std::move(onComplete));
  if (initializing_) return;
  initializing_ = true;
  BeginInitialize();
}

void AdUnitNetwork::CompleteInitialize() {
  queue_.Post([this, alive = std::weak_ptr<char>(alive_)] {
    // Deliver runs from its own local list, so an earlier notification may have destroyed the
    // network; the token is tested before any member is touched.
    if (alive.expired()) return;
    initialized_ = true;
    initializing_ = false;
    // Moved out so a callback that calls Initialize again cannot change the list being walked.
    // Since initialized_ is already true, its new callback goes to the queue.
    auto callbacks = std::move(initCallbacks_);
    initCallbacks_.clear();
    for (auto& cb : callbacks) cb();
  });
}

std::shared_ptr<BannerView> AdUnitNetwork::CreateBannerView(std::string adUnitId, AdSize size,
                                                            AdPosition position) {
  auto banner = std::make_shared<BannerView>(BannerView::Passkey{}, *this, alive_, nextId_++,
                                             std::move(adUnitId), size, position);
  banners_.push_back(banner);
  return banner;
}

std::shared_ptr<InterstitialAd> AdUnitNetwork::CreateInterstitialAd(std::string adUnitId) {
  return std::make_shared<InterstitialAd>(InterstitialAd::Passkey{}, *this, alive_, nextId_++,
                                          std::move(adUnitId));
}

std::shared_ptr<RewardedAd> AdUnitNetwork::CreateRewardedAd(std::string adUnitId) {
  return std::make_shared<RewardedAd>(RewardedAd::Passkey{}, *this, alive_, nextId_++,
                                      std::move(adUnitId));
}

void AdUnitNetwork::PollInput() {
  // Ticking first lets answers queued by the implementation's timers go out in this same frame.
  Tick();
  queue_.Deliver();
}

// --- banners

void AdUnitNetwork::RequestBannerLoad(BannerView& banner) {
  if (!online() || banner.destroyed_ || banner.loading_) return;
  banner.loading_ = true;
  // Raised before the empty-id check, because FailBannerLoad copies the number and its answer must
  // match this load.
  ++banner.generation_;
  ++banner.loadRequests_;
  if (banner.adUnitId_.empty()) {
    FailBannerLoad(banner, {AdError::kInvalidRequest, "The ad unit id is empty."});
    return;
  }
  BeginBannerLoad(banner);
}

void AdUnitNetwork::ShowBanner(BannerView& banner, bool shown) {
  if (banner.destroyed_ || banner.hidden_ == !shown) return;
  banner.hidden_ = !shown;
  BannerVisibilityChanged(banner);
}

void AdUnitNetwork::DestroyBanner(BannerView& banner) {
  if (banner.destroyed_) return;
  // banners_ may own the last handle; without this copy the erase could free the banner before
  // BannerDestroyed receives it.
  const auto keep = banner.shared_from_this();
  banner.destroyed_ = true;
  banner.loading_ = false;
  banner.OnBannerAdLoaded.Clear();
  banner.OnBannerAdLoadFailed.Clear();
  banners_.erase(std::remove(banners_.begin(), banners_.end(), keep), banners_.end());
  BannerDestroyed(banner);
}

void AdUnitNetwork::CompleteBannerLoad(BannerView& banner) {
  queue_.Post([weak = banner.weak_from_this(), gen = banner.generation_] {
    auto b = weak.lock();
    // An answer counts for the load it was queued for. If load 1 failed and load 2 is pending, a
    // second answer to load 1 carries generation 1 and is ignored.
    if (!b || b->destroyed_ || !b->loading_ || b->generation_ != gen) return;
    b->loading_ = false;
    b->loaded_ = true;
    b->OnBannerAdLoaded.Raise();
  });
}

void AdUnitNetwork::FailBannerLoad(BannerView& banner, AdError error) {
  queue_.Post([weak = banner.weak_from_this(), gen = banner.generation_, error = std::move(error)] {
    auto b = weak.lock();
    if (!b || b->destroyed_ || !b->loading_ || b->generation_ != gen) return;
    // loaded_ is left alone, so a failed refresh keeps the earlier banner on screen.
    b->loading_ = false;
    b->OnBannerAdLoadFailed.Raise(error);
  });
}

// --- full-screen ads

void AdUnitNetwork::RequestLoad(FullScreenAd& ad) {
  using S = FullScreenAd::State;
  if (!online() || (ad.state_ != S::New && ad.state_ != S::FailedToLoad)) return;
  ad.state_ = S::Loading;
  ++ad.generation_;
  if (ad.adUnitId_.empty()) {
    FailLoad(ad, {AdError::kInvalidRequest, "The ad unit id is empty."});
    return;
  }
  BeginLoad(ad);
}

void AdUnitNetwork::RequestShow(FullScreenAd& ad) {
  if (!online() || ad.presenting_) return;
  if (ad.state_ != FullScreenAd::State::Loaded) {
    // Captured now, since the state may change before the notification is delivered.
    const bool used =
        ad.state_ == FullScreenAd::State::Showing || ad.state_ == FullScreenAd::State::Finished;
    queue_.Post([weak = ad.weak_from_this(), used] {
      auto a = weak.lock();
      if (!a) return;
      a->OnAdFailedToShow.Raise(used ? AdError{AdError::kAlreadyUsed, "The ad was already shown."}
                                     : AdError{AdError::kNotReady, "The ad is not ready."});
    });
    return;
  }
  // The refused ad does not own showingId_, so ReportShowFailed leaves it Loaded and it can be
  // shown later.
  if (!showing_.expired()) {
    ReportShowFailed(ad, {AdError::kAnotherAdShowing, "Another ad is on screen."});
    return;
  }
  // Set at once, while state_ stays Loaded until the opening is delivered; this flag is what makes
  // a second Show in between do nothing.
  ad.presenting_ = true;
  showing_ = ad.weak_from_this();
  showingId_ = ad.id_;
  BeginShow(ad);
}

void AdUnitNetwork::Dropped(FullScreenAd& ad) {
  // Ids start at 1, so 0 stands for no ad on screen and matches none.
  if (ad.id_ == showingId_) {
    showing_.reset();
    showingId_ = 0;
  }
  if (ad.state_ == FullScreenAd::State::Loading || ad.presenting_) AdDropped(ad.id_);
}

void AdUnitNetwork::CompleteLoad(FullScreenAd& ad) {
  queue_.Post([weak = ad.weak_from_this(), gen = ad.generation_] {
    auto a = weak.lock();
    if (!a || a->state_ != FullScreenAd::State::Loading || a->generation_ != gen) return;
    a->state_ = FullScreenAd::State::Loaded;
    a->OnAdLoaded.Raise();
  });
}

void AdUnitNetwork::FailLoad(FullScreenAd& ad, AdError error) {
  queue_.Post([weak = ad.weak_from_this(), gen = ad.generation_, error = std::move(error)] {
    auto a = weak.lock();
    if (!a || a->state_ != FullScreenAd::State::Loading || a->generation_ != gen) return;
    a->state_ = FullScreenAd::State::FailedToLoad;
    a->OnAdFailedToLoad.Raise(error);
  });
}

void AdUnitNetwork::ReportOpening(FullScreenAd& ad) {
  queue_.Post([weak = ad.weak_from_this()] {
    auto a = weak.lock();
    if (!a || !a->presenting_ || a->state_ != FullScreenAd::State::Loaded) return;
    a->state_ = FullScreenAd::State::Showing;
    a->OnAdOpening.Raise();
  });
}

void AdUnitNetwork::ReportClosed(FullScreenAd& ad) {
  // The screen is freed at once, but the ad stays presenting until delivery. Another ad can
  // therefore be shown before this one's OnAdClosed arrives.
  if (ad.id_ == showingId_) {
    showing_.reset();
    showingId_ = 0;
  }
  queue_.Post([weak = ad.weak_from_this()] {
    auto a = weak.lock();
    if (!a || !a->presenting_) return;
    a->presenting_ = false;
    a->state_ = FullScreenAd::State::Finished;
    a->OnAdClosed.Raise();
  });
}

void AdUnitNetwork::ReportShowFailed(FullScreenAd& ad, AdError error) {
  // Remembered for the closure, because by delivery showingId_ is reset and may belong to another
  // ad. An ad that held the screen ends as Finished; a refused one keeps its state.
  const bool wasShowing = ad.id_ == showingId_;
  if (wasShowing) {
    showing_.reset();
    showingId_ = 0;
  }
  queue_.Post([weak = ad.weak_from_this(), wasShowing, error = std::move(error)] {
    auto a = weak.lock();
    if (!a) return;
    if (wasShowing && a->presenting_) {
      a->presenting_ = false;
      a->state_ = FullScreenAd::State::Finished;
    }
    a->OnAdFailedToShow.Raise(error);
  });
}

void AdUnitNetwork::ReportReward(RewardedAd& ad, AdReward reward) {
  queue_.Post(
      [weak = std::weak_ptr<FullScreenAd>(ad.weak_from_this()), reward = std::move(reward)] {
        // The state is not checked, so a reward queued after the close still reaches the handlers
        // if the game holds the ad. The cast below is valid because the handle was made from a
        // RewardedAd.
        auto a = weak.lock();
        if (!a) return;
        static_cast<RewardedAd&>(*a).OnUserEarnedReward.Raise(reward);
      });
}

}  // namespace engine
