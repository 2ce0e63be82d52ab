// The placement client's rules: initialisation, per-placement loads, one show at a time.
#include "platform/ads/placements.hpp"

#include <utility>

#include "platform/ads/ad_networks.hpp"
#include "platform/app/application.hpp"

namespace engine {

// Keeps the rules of the placement client and leaves fills and drawing to a derived network.
// Initialize, Load and Show check the state, then either queue an answer or call the matching
// Begin step, whose outcome comes back through the Complete, Fail and Report methods. Listeners
// are called only from queued tasks, which PollInput delivers, and not from inside the call that
// caused them. A placement goes from pending to loaded to showing, and each load pays for one
// show. Initialisation and load results change the state at delivery, whereas the end of a show
// changes it at once.
std::string_view Name(PlacementInitializationError e) {
  switch (e) {
    case PlacementInitializationError::Unknown:
      return "Unknown";
    case PlacementInitializationError::InternalError:
      return "InternalError";
    case PlacementInitializationError::InvalidArgument:
      return "InvalidArgument";
  }
  // Reached only by a value outside the enum, such as one cast from a number.
  return "Unknown";
}

std::string_view Name(PlacementLoadError e) {
  switch (e) {
    case PlacementLoadError::Unknown:
      return "Unknown";
    case PlacementLoadError::InitializeFailed:
      return "InitializeFailed";
    case PlacementLoadError::InternalError:
      return "InternalError";
    case PlacementLoadError::InvalidArgument:
      return "InvalidArgument";
    case PlacementLoadError::NoFill:
      return "NoFill";
  }
  return "Unknown";
}

std::string_view Name(PlacementShowError e) {
  switch (e) {
    case PlacementShowError::Unknown:
      return "Unknown";
    case PlacementShowError::NotInitialized:
      return "NotInitialized";
    case PlacementShowError::NotReady:
      return "NotReady";
    case PlacementShowError::InvalidArgument:
      return "InvalidArgument";
    case PlacementShowError::NoConnection:
      return "NoConnection";
    case PlacementShowError::AlreadyShowing:
      return "AlreadyShowing";
    case PlacementShowError::InternalError:
      return "InternalError";
  }
  return "Unknown";
}

std::string_view Name(PlacementCompletionState s) {
  switch (s) {
    case PlacementCompletionState::Skipped:
      return "Skipped";
    case PlacementCompletionState::Completed:
      return "Completed";
    case PlacementCompletionState::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

PlacementNetwork::PlacementNetwork(Engine& engine) : engine_(&engine) { engine.AddSystem(this); }

// Dropping alive_ first makes the weak copies held by queued tasks expire, so a task run later
// returns before touching this object.
PlacementNetwork::~PlacementNetwork() {
  alive_.reset();
  AdNetworks::Forget(this);
  if (Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveSystem(this);
}

bool PlacementNetwork::online() const {
  return Application::internetReachability() != NetworkReachability::NotReachable;
}

// Ticking first lets answers produced in this pass be delivered in the same pass.
void PlacementNetwork::PollInput() {
  Tick();
  queue_.Deliver();
}

// --- initialisation

void PlacementNetwork::Initialize(std::string gameId, bool testMode,
                                  PlacementInitializationListener* listener) {
  // Offline, the call is dropped whole: the listener hears nothing and the caller has to try
  // again.
  if (!online()) return;
  if (initialized_) {
    // Already initialised: the listener is told of success, and the new game id and test mode are
    // ignored.
    queue_.Post([to = Hold(listener)] {
      if (auto* l = to.get()) l->OnInitializationComplete();
    });
    return;
  }
  // Added before the check below, so a call made while initialisation is running joins it and gets
  // the same result.
  initListeners_.push_back(Hold(listener));
  if (initializing_) return;
  initializing_ = true;
  gameId_ = std::move(gameId);
  testMode_ = testMode;
  BeginInitialize();
}

void PlacementNetwork::BeginInitialize() {
  if (gameId_.empty()) {
    FailInitialize(PlacementInitializationError::InvalidArgument, "The game id is empty.");
  } else {
    CompleteInitialize();
  }
}

void PlacementNetwork::CompleteInitialize() {
  // The client counts as initialised only when this task runs, so a Load made before then still
  // fails with InitializeFailed.
  queue_.Post([this, alive = std::weak_ptr<char>(alive_)] {
    // Without a running initialisation there is nothing to complete, so a second answer is
    // ignored.
    if (alive.expired() || !initializing_) return;
    initializing_ = false;
    initialized_ = true;
    // The list is emptied before the callbacks, so a listener that calls Initialize does not alter
    // the list being walked.
    auto listeners = std::exchange(initListeners_, {});
    for (auto& h : listeners)
      if (auto* l = h.get()) l->OnInitializationComplete();
  });
}

void PlacementNetwork::FailInitialize(PlacementInitializationError error, std::string message) {
  queue_.Post([this, alive = std::weak_ptr<char>(alive_), error, message = std::move(message)] {
    if (alive.expired() || !initializing_) return;
    // With both flags now false, a later Initialize starts afresh, and a listener may call it from
    // its failure callback.
    initializing_ = false;
    auto listeners = std::exchange(initListeners_, {});
    for (auto& h : listeners)
      if (auto* l = h.get()) l->OnInitializationFailed(error, message);
  });
}

// --- loading

void PlacementNetwork::Load(std::string placementId, PlacementLoadListener* listener) {
  // As with Initialize, an offline load is dropped without telling the listener.
  if (!online()) return;
  auto to = Hold(listener);
  if (!initialized_) {
    queue_.Post([to, placementId] {
      if (auto* l = to.get()) {
        l->OnPlacementFailedToLoad(placementId, PlacementLoadError::InitializeFailed,
                                   "The network is not initialised.");
      }
    });
    return;
  }
  if (placementId.empty()) {
    queue_.Post([to, placementId] {
      if (auto* l = to.get()) {
        l->OnPlacementFailedToLoad(placementId, PlacementLoadError::InvalidArgument,
                                   "The placement name is empty.");
      }
    });
    return;
  }
  // A loaded placement is reported again without a new request, and stays loaded until it is
  // shown.
  if (loaded_.count(placementId)) {
    queue_.Post([to, placementId] {
      if (auto* l = to.get()) l->OnPlacementLoaded(placementId);
    });
    return;
  }
  // Loads of the same placement share one request. Two calls before the answer leave two listeners
  // under one entry, but only the first starts BeginLoad.
  auto [it, fresh] = pendingLoads_.try_emplace(placementId);
  it->second.push_back(to);
  if (fresh) BeginLoad(placementId);
}

void PlacementNetwork::CompleteLoad(const std::string& placementId) {
  queue_.Post([this, alive = std::weak_ptr<char>(alive_), placementId] {
    if (alive.expired()) return;
    auto it = pendingLoads_.find(placementId);
    // An answer for a placement nobody is waiting on is ignored, so it cannot mark the placement
    // as loaded.
    if (it == pendingLoads_.end()) return;
    auto listeners = std::move(it->second);
    // The entry is removed and the placement marked loaded before any callback, so a listener can
    // show it straight away.
    pendingLoads_.erase(it);
    loaded_.insert(placementId);
    for (auto& h : listeners)
      if (auto* l = h.get()) l->OnPlacementLoaded(placementId);
  });
}

void PlacementNetwork::FailLoad(const std::string& placementId, PlacementLoadError error,
                                std::string message) {
  queue_.Post([this, alive = std::weak_ptr<char>(alive_), placementId, error,
               message = std::move(message)] {
    if (alive.expired()) return;
    auto it = pendingLoads_.find(placementId);
    if (it == pendingLoads_.end()) return;
    auto listeners = std::move(it->second);
    // Removing the entry lets the next Load of this placement begin a new request, even from
    // inside the failure callback.
    pendingLoads_.erase(it);
    for (auto& h : listeners)
      if (auto* l = h.get()) l->OnPlacementFailedToLoad(placementId, error, message);
  });
}

// --- showing

void PlacementNetwork::ShowFailureTo(Held<PlacementShowListener> to, std::string placementId,
                                     PlacementShowError error, std::string message) {
  queue_.Post([to, placementId = std::move(placementId), error, message = std::move(message)] {
    if (auto* l = to.get()) l->OnShowFailure(placementId, error, message);
  });
}

void PlacementNetwork::Show(std::string placementId, PlacementShowListener* listener) {
  if (!online()) return;
  auto to = Hold(listener);
  if (!initialized_) {
    ShowFailureTo(to, placementId, PlacementShowError::NotInitialized,
                  "The network is not initialised.");
    return;
  }
  // Checked before readiness, so while an ad is up a second show gets AlreadyShowing whether or
  // not its placement is loaded.
  if (!showing_.empty()) {
    ShowFailureTo(to, placementId, PlacementShowError::AlreadyShowing, "Another ad is on screen.");
    return;
  }
  // An empty name ends here as well, since Load refuses it and it can never be in loaded_.
  if (!loaded_.count(placementId)) {
    ShowFailureTo(to, placementId, PlacementShowError::NotReady,
                  "Placement " + placementId + " is not ready to be shown.");
    return;
  }
  // All three changes must precede BeginShow, which may report a failure before it returns. That
  // report needs the listener and clears showing_; set afterwards, the mark would stay and block
  // later shows.
  loaded_.erase(placementId);
  showing_ = placementId;
  showListener_ = to;
  BeginShow(placementId);
}

void PlacementNetwork::ReportShowStart(const std::string& placementId) {
  // The listener is copied into the task now, because a completion reported before delivery
  // empties showListener_.
  queue_.Post([to = showListener_, placementId] {
    if (auto* l = to.get()) l->OnShowStart(placementId);
  });
}

void PlacementNetwork::ReportShowClick(const std::string& placementId) {
  queue_.Post([to = showListener_, placementId] {
    if (auto* l = to.get()) l->OnShowClick(placementId);
  });
}

void PlacementNetwork::ReportShowComplete(const std::string& placement,
                                          PlacementCompletionState state) {
  // Copied first: the caller may pass showingPlacement(), which is cleared here.
  std::string placementId = placement;
  auto to = std::exchange(showListener_, {});
  // Cleared now rather than at delivery, so a listener can start the next show from
  // OnShowComplete.
  if (showing_ == placementId) showing_.clear();
  queue_.Post([to, placementId, state] {
    if (auto* l = to.get()) l->OnShowComplete(placementId, state);
  });
}

void PlacementNetwork::ReportShowFailure(const std::string& placement, PlacementShowError error,
                                         std::string message) {
  // Copied for the same reason as in ReportShowComplete: the argument may refer to showing_, which
  // is cleared before the name is used again.
  std::string placementId = placement;
  auto to = std::exchange(showListener_, {});
  if (showing_ == placementId) showing_.clear();
  ShowFailureTo(to, placementId, error, std::move(message));
}

}  // namespace engine
