// Scriptable ad networks for tests: every load waits until the test fills or fails it (or
// fills at once with autoFill), every shown ad waits until the test closes it, and every call
// is recorded. Notifications still go through the clients' queues, so they arrive in the
// next frame exactly as the real networks deliver them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_networks.hpp"
#include "platform/ads/ad_units.hpp"
#include "platform/ads/placements.hpp"

namespace testing_support {

class FakeAdUnitNetwork final : public engine::AdUnitNetwork {
 public:
  struct LoadRequest {
    uint64_t id;
    std::string adUnitId;
    std::string kind;  // "banner", "interstitial" or "rewarded"
  };

  explicit FakeAdUnitNetwork(engine::Engine& engine) : AdUnitNetwork(engine) {}

  // --- script
  bool autoFill = false;
  // Shown ads report their opening by themselves unless switched off.
  bool autoOpen = true;

  void Fill(engine::FullScreenAd& ad) { CompleteLoad(ad); }
  void FailLoading(engine::FullScreenAd& ad, std::string message) {
    FailLoad(ad, {engine::AdError::kNoFill, std::move(message)});
  }
  void FillBanner(engine::BannerView& banner) { CompleteBannerLoad(banner); }
  void FailBanner(engine::BannerView& banner, std::string message) {
    FailBannerLoad(banner, {engine::AdError::kNoFill, std::move(message)});
  }
  void Open() {
    if (auto ad = showing()) ReportOpening(*ad);
  }
  // Ends the ad on screen; a rewarded video pays first when `earned`.
  void Close(bool earned = false) {
    auto ad = showing();
    if (!ad) return;
    if (earned && ad->kind() == engine::FullScreenAd::Kind::Rewarded) {
      ReportReward(static_cast<engine::RewardedAd&>(*ad), {"Reward", 1.0});
    }
    ReportClosed(*ad);
  }
  void FailShowing(std::string message) {
    if (auto ad = showing())
      ReportShowFailed(*ad, {engine::AdError::kInternal, std::move(message)});
  }

  // --- record
  int initializeCalls = 0;
  std::vector<LoadRequest> loadRequests;
  std::vector<std::string> shownAdUnitIds;
  std::vector<uint64_t> droppedIds;

 protected:
  void BeginInitialize() override {
    ++initializeCalls;
    CompleteInitialize();
  }
  void BeginLoad(engine::FullScreenAd& ad) override {
    const bool rewarded = ad.kind() == engine::FullScreenAd::Kind::Rewarded;
    loadRequests.push_back({ad.id(), ad.adUnitId(), rewarded ? "rewarded" : "interstitial"});
    if (autoFill) CompleteLoad(ad);
  }
  void BeginBannerLoad(engine::BannerView& banner) override {
    loadRequests.push_back({banner.id(), banner.adUnitId(), "banner"});
    if (autoFill) CompleteBannerLoad(banner);
  }
  void BeginShow(engine::FullScreenAd& ad) override {
    shownAdUnitIds.push_back(ad.adUnitId());
    if (autoOpen) ReportOpening(ad);
  }
  void AdDropped(uint64_t id) override { droppedIds.push_back(id); }
};

class FakePlacementNetwork final : public engine::PlacementNetwork {
 public:
  explicit FakePlacementNetwork(engine::Engine& engine) : PlacementNetwork(engine) {}

  // --- script
  bool supported = true;
  bool autoFill = false;

  void Fill(const std::string& placement) { CompleteLoad(placement); }
  void FailLoading(const std::string& placement, std::string message) {
    FailLoad(placement, engine::PlacementLoadError::NoFill, std::move(message));
  }
  void Start() { ReportShowStart(showingPlacement()); }
  void Click() { ReportShowClick(showingPlacement()); }
  void Complete(engine::PlacementCompletionState state) {
    ReportShowComplete(showingPlacement(), state);
  }

  bool isSupported() const override { return supported; }

  // --- record
  int initializeCalls = 0;
  std::vector<std::string> loads;  // placements whose load reached the network
  std::vector<std::string> shows;  // placements whose show reached the network

 protected:
  void BeginInitialize() override {
    ++initializeCalls;
    PlacementNetwork::BeginInitialize();
  }
  void BeginLoad(const std::string& placementId) override {
    loads.push_back(placementId);
    if (autoFill) CompleteLoad(placementId);
  }
  void BeginShow(const std::string& placementId) override { shows.push_back(placementId); }
};

// Both fakes, installed as the game's networks for as long as this lives.
struct FakeAdNetworks {
  explicit FakeAdNetworks(engine::Engine& engine) : units(engine), placements(engine) {
    engine::AdNetworks::Install(&units, &placements);
  }
  ~FakeAdNetworks() { engine::AdNetworks::Uninstall(); }
  FakeAdUnitNetwork units;
  FakePlacementNetwork placements;
};

}  // namespace testing_support
