// The placement network client: full-screen ads addressed by placement names, initialised
// with a game id, reporting through initialisation, load and show listeners.
//
// Listeners are told on the main thread inside the frame loop: the network queues each call
// and makes it from its PollInput hook. A listener that is destroyed before its call is
// skipped. isInitialized and isLoaded change together with the listener call that reports
// them; isShowing holds from a successful Show until the network ends the show.
//
// While the device reports no internet, Initialize, Load and Show do nothing at all.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_notification_queue.hpp"
#include "platform/core/engine.hpp"

namespace engine {

enum class PlacementInitializationError { Unknown, InternalError, InvalidArgument };
enum class PlacementLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill };
enum class PlacementShowError {
  Unknown,
  NotInitialized,
  NotReady,
  InvalidArgument,
  NoConnection,
  AlreadyShowing,
  InternalError
};
enum class PlacementCompletionState { Skipped, Completed, Unknown };

std::string_view Name(PlacementInitializationError e);
std::string_view Name(PlacementLoadError e);
std::string_view Name(PlacementShowError e);
std::string_view Name(PlacementCompletionState s);

// Ties a listener's life to the calls queued for it.
class PlacementListener {
 public:
  PlacementListener() = default;
  PlacementListener(const PlacementListener&) {}
  PlacementListener& operator=(const PlacementListener&) { return *this; }
  virtual ~PlacementListener() = default;
  std::weak_ptr<void> listenerAlive() const { return alive_; }

 private:
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

class PlacementInitializationListener : public PlacementListener {
 public:
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(PlacementInitializationError error,
                                      const std::string& message) = 0;
};

class PlacementLoadListener : public PlacementListener {
 public:
  virtual void OnPlacementLoaded(const std::string& placementId) = 0;
  virtual void OnPlacementFailedToLoad(const std::string& placementId, PlacementLoadError error,
                                       const std::string& message) = 0;
};

class PlacementShowListener : public PlacementListener {
 public:
  virtual void OnShowFailure(const std::string& placementId, PlacementShowError error,
                             const std::string& message) = 0;
  virtual void OnShowStart(const std::string& placementId) = 0;
  virtual void OnShowClick(const std::string& placementId) = 0;
  virtual void OnShowComplete(const std::string& placementId, PlacementCompletionState state) = 0;
};

// The client. An implementation decides whether it supports the platform, fills loads and
// presents shows through the protected hooks and report calls.
class PlacementNetwork : public EngineSystem {
 public:
  explicit PlacementNetwork(Engine& engine);
  ~PlacementNetwork() override;
  PlacementNetwork(const PlacementNetwork&) = delete;
  PlacementNetwork& operator=(const PlacementNetwork&) = delete;

  virtual bool isSupported() const = 0;

  // A second call while initialising or initialised only adds its listener's answer.
  void Initialize(std::string gameId, bool testMode, PlacementInitializationListener* listener);
  // Loading before the initialisation succeeded fails with InitializeFailed. A placement that
  // is loaded answers at once; one that is loading answers every listener when it finishes.
  void Load(std::string placementId, PlacementLoadListener* listener);
  // Shows a loaded placement; after the show it must be loaded again.
  void Show(std::string placementId, PlacementShowListener* listener);

  bool isInitialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  bool isLoaded(const std::string& placementId) const { return loaded_.count(placementId) > 0; }
  bool isShowing() const { return !showing_.empty(); }
  const std::string& showingPlacement() const { return showing_; }

  virtual bool online() const;
  void PollInput() override;

 protected:
  // By default an empty game id is refused and any other is accepted.
  virtual void BeginInitialize();
  virtual void BeginLoad(const std::string& placementId) = 0;
  virtual void BeginShow(const std::string& placementId) = 0;
  virtual void Tick() {}

  void CompleteInitialize();
  void FailInitialize(PlacementInitializationError error, std::string message);
  void CompleteLoad(const std::string& placementId);
  void FailLoad(const std::string& placementId, PlacementLoadError error, std::string message);
  void ReportShowStart(const std::string& placementId);
  void ReportShowClick(const std::string& placementId);
  void ReportShowComplete(const std::string& placementId, PlacementCompletionState state);
  void ReportShowFailure(const std::string& placementId, PlacementShowError error,
                         std::string message);

  Engine& engine() const { return *engine_; }
  bool isLoading(const std::string& placementId) const {
    return pendingLoads_.count(placementId) > 0;
  }

 private:
  template <typename L>
  struct Held {
    L* listener = nullptr;
    std::weak_ptr<void> alive;
    L* get() const { return listener && !alive.expired() ? listener : nullptr; }
  };
  template <typename L>
  static Held<L> Hold(L* l) {
    return {l, l ? l->listenerAlive() : std::weak_ptr<void>()};
  }
  void ShowFailureTo(Held<PlacementShowListener> to, std::string placementId,
                     PlacementShowError error, std::string message);

  Engine* engine_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  AdNotificationQueue queue_;
  std::string gameId_;
  bool testMode_ = false;
  bool initialized_ = false;
  bool initializing_ = false;
  std::vector<Held<PlacementInitializationListener>> initListeners_;
  std::map<std::string, std::vector<Held<PlacementLoadListener>>> pendingLoads_;
  std::set<std::string> loaded_;
  std::string showing_;
  Held<PlacementShowListener> showListener_;
};

}  // namespace engine
