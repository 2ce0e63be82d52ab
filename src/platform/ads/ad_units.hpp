// The ad-unit network client: banners, interstitials and rewarded videos addressed by ad-unit
// ids. The game talks to the classes here; a network implementation (the local one the
// desktop build ships, or a test fake) fills requests and presents ads behind them.
//
// Every notification reaches its handlers on the main thread inside the frame loop: the
// network queues it and delivers it from its PollInput hook, at the start of the next frame.
// State the game can read (IsLoaded, isLoaded) changes together with its notification; an ad
// being shown stays IsLoaded until its opening arrives.
//
// While the device reports no internet, Initialize, LoadAd and Show do nothing at all. Hiding
// and destroying a banner still work offline: they only take something off the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_event.hpp"
#include "platform/ads/ad_notification_queue.hpp"
#include "platform/core/engine.hpp"

namespace engine {

class AdUnitNetwork;

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
std::string_view AdPositionName(AdPosition position);

// A banner's size in screen pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  bool adaptive = false;

  static constexpr AdSize Banner() { return {320, 50, false}; }
  static constexpr AdSize MediumRectangle() { return {300, 250, false}; }
  // A banner as wide as `width` whose height suits the screen's current orientation: a
  // sixth of the width, kept between 50 and 90 pixels and within 15% of the screen height.
  static AdSize CurrentOrientationAnchoredAdaptive(int width);
  bool operator==(const AdSize&) const = default;
};

// What an ad is asked for with. An empty request asks for any ad.
struct AdRequest {
  std::vector<std::string> keywords;
};

struct AdError {
  enum Code : int {
    kInternal = 0,
    kInvalidRequest = 1,
    kNetwork = 2,
    kNoFill = 3,
    kNotReady = 4,
    kAlreadyUsed = 5,
    kAnotherAdShowing = 6,
  };
  int code = kInternal;
  std::string message;
  const std::string& GetMessage() const { return message; }
};

struct AdReward {
  std::string type;
  double amount = 0;
};

// One banner view. The network keeps it on screen, loaded or not, until Destroy: dropping the
// game's handle does not take it down, as a platform view stays in place until removed.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  struct Passkey {
   private:
    friend class AdUnitNetwork;
    Passkey() = default;
  };
  BannerView(Passkey, AdUnitNetwork& network, std::weak_ptr<void> networkAlive, uint64_t id,
             std::string adUnitId, AdSize size, AdPosition position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  uint64_t id() const { return id_; }
  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  // Asks for an ad; a banner shows itself when it loads (unless hidden). Loading again while
  // a load is pending is ignored; a loaded banner refreshes with a new load.
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  // Takes the banner off the screen for good and releases it from the network.
  void Destroy();

  bool isLoaded() const { return loaded_; }
  bool isLoading() const { return loading_; }
  bool isHidden() const { return hidden_; }
  bool isDestroyed() const { return destroyed_; }
  // What is drawn: loaded, not hidden and not destroyed.
  bool onScreen() const { return loaded_ && !hidden_ && !destroyed_; }
  int loadRequests() const { return loadRequests_; }

  AdEvent<> OnBannerAdLoaded;
  AdEvent<const AdError&> OnBannerAdLoadFailed;

 private:
  friend class AdUnitNetwork;
  AdUnitNetwork* network() const;

  AdUnitNetwork* network_;
  std::weak_ptr<void> networkAlive_;
  uint64_t id_;
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool loading_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  int loadRequests_ = 0;
  uint64_t generation_ = 0;
};

// An interstitial or a rewarded video. It lives as long as the game holds it: dropping the
// last handle cancels its pending load and takes it off the screen without a notification.
// Each one is shown at most once; create a new one for the next.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  enum class Kind { Interstitial, Rewarded };
  enum class State { New, Loading, Loaded, FailedToLoad, Showing, Finished };

  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;
  virtual ~FullScreenAd();

  Kind kind() const { return kind_; }
  uint64_t id() const { return id_; }
  const std::string& adUnitId() const { return adUnitId_; }
  State state() const { return state_; }

  // Starts a load from New or FailedToLoad; ignored otherwise.
  void LoadAd(const AdRequest& request);
  // True from the load until the ad opens on screen: like a platform ad, a shown ad counts as
  // ready until its opening is reported.
  bool IsLoaded() const { return state_ == State::Loaded; }
  // Shows a loaded ad. One that is not loaded answers with OnAdFailedToShow; a second Show
  // before the first has ended is ignored.
  void Show();
  bool isPresenting() const { return presenting_; }

  AdEvent<> OnAdLoaded;
  AdEvent<const AdError&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<const AdError&> OnAdFailedToShow;

 protected:
  FullScreenAd(Kind kind, AdUnitNetwork& network, std::weak_ptr<void> networkAlive, uint64_t id,
               std::string adUnitId);

 private:
  friend class AdUnitNetwork;
  AdUnitNetwork* network() const;

  Kind kind_;
  AdUnitNetwork* network_;
  std::weak_ptr<void> networkAlive_;
  uint64_t id_;
  std::string adUnitId_;
  State state_ = State::New;
  bool presenting_ = false;  // from a successful Show until the network ends it
  uint64_t generation_ = 0;
};

class InterstitialAd final : public FullScreenAd {
 public:
  struct Passkey {
   private:
    friend class AdUnitNetwork;
    Passkey() = default;
  };
  InterstitialAd(Passkey, AdUnitNetwork& network, std::weak_ptr<void> alive, uint64_t id,
                 std::string adUnitId)
      : FullScreenAd(Kind::Interstitial, network, std::move(alive), id, std::move(adUnitId)) {}
};

class RewardedAd final : public FullScreenAd {
 public:
  struct Passkey {
   private:
    friend class AdUnitNetwork;
    Passkey() = default;
  };
  RewardedAd(Passkey, AdUnitNetwork& network, std::weak_ptr<void> alive, uint64_t id,
             std::string adUnitId)
      : FullScreenAd(Kind::Rewarded, network, std::move(alive), id, std::move(adUnitId)) {}

  // Raised while the video is on screen, once the viewer has earned the reward.
  AdEvent<const AdReward&> OnUserEarnedReward;
};

// The client. An implementation overrides the Begin... hooks and answers through the
// protected Complete/Fail/Report calls, which queue the notifications.
class AdUnitNetwork : public EngineSystem {
 public:
  // Joins the engine's frame loop; leaves it when destroyed.
  explicit AdUnitNetwork(Engine& engine);
  ~AdUnitNetwork() override;
  AdUnitNetwork(const AdUnitNetwork&) = delete;
  AdUnitNetwork& operator=(const AdUnitNetwork&) = delete;

  void Initialize(std::function<void()> onComplete);
  bool isInitialized() const { return initialized_; }

  std::shared_ptr<BannerView> CreateBannerView(std::string adUnitId, AdSize size,
                                               AdPosition position);
  std::shared_ptr<InterstitialAd> CreateInterstitialAd(std::string adUnitId);
  std::shared_ptr<RewardedAd> CreateRewardedAd(std::string adUnitId);

  // Banners created and not destroyed, oldest first.
  const std::vector<std::shared_ptr<BannerView>>& banners() const { return banners_; }
  // The full-screen ad on screen, if any.
  std::shared_ptr<FullScreenAd> showing() const { return showing_.lock(); }

  // False while the device reports that the internet cannot be reached.
  virtual bool online() const;

  // Runs the implementation's timers, then delivers the queued notifications.
  void PollInput() override;

 protected:
  virtual void BeginInitialize() { CompleteInitialize(); }
  virtual void BeginLoad(FullScreenAd& ad) = 0;
  virtual void BeginShow(FullScreenAd& ad) = 0;
  virtual void BeginBannerLoad(BannerView& banner) = 0;
  virtual void BannerVisibilityChanged(BannerView&) {}
  virtual void BannerDestroyed(BannerView&) {}
  // The last handle to an ad that was loading or on screen went away.
  virtual void AdDropped(uint64_t id) { (void)id; }
  // Called at the start of every frame before delivery.
  virtual void Tick() {}

  void CompleteInitialize();
  void CompleteLoad(FullScreenAd& ad);
  void FailLoad(FullScreenAd& ad, AdError error);
  void ReportOpening(FullScreenAd& ad);
  void ReportClosed(FullScreenAd& ad);
  void ReportShowFailed(FullScreenAd& ad, AdError error);
  void ReportReward(RewardedAd& ad, AdReward reward);
  void CompleteBannerLoad(BannerView& banner);
  void FailBannerLoad(BannerView& banner, AdError error);

  Engine& engine() const { return *engine_; }
  AdNotificationQueue& queue() { return queue_; }

 private:
  friend class BannerView;
  friend class FullScreenAd;
  void RequestBannerLoad(BannerView& banner);
  void ShowBanner(BannerView& banner, bool shown);
  void DestroyBanner(BannerView& banner);
  void RequestLoad(FullScreenAd& ad);
  void RequestShow(FullScreenAd& ad);
  void Dropped(FullScreenAd& ad);

  Engine* engine_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  AdNotificationQueue queue_;
  std::vector<std::function<void()>> initCallbacks_;
  bool initialized_ = false;
  bool initializing_ = false;
  uint64_t nextId_ = 1;
  std::vector<std::shared_ptr<BannerView>> banners_;
  std::weak_ptr<FullScreenAd> showing_;
  uint64_t showingId_ = 0;
};

}  // namespace engine
