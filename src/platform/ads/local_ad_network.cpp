// The local ad network: delayed fills, a seeded share of failures, the house ad
// and the banner strips, all drawn with the widgets.
#include "platform/ads/local_ad_network.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/ads/ad_networks.hpp"
#include "platform/app/application.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/random.hpp"
#include "platform/input/input.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_system.hpp"

namespace engine {

// --- settings

namespace {

// The default passes through the same checks as a parsed value, because a missing field yields its
// four parts here. The result is always four numbers within 0 to 1, provided Fail does not return.
Vec4 ReadColour(const nlohmann::json& obj, const char* field, Vec4 def, const AssetContext& ctx) {
  const auto rgba = FieldOr<std::vector<float>>(obj, field, {def.r, def.g, def.b, def.a}, ctx);
  if (rgba.size() != 4) ctx.Member(field).Fail("expected four numbers (red, green, blue, alpha)");
  // The range test is written as a negated "inside", so a NaN, which fails both comparisons, is
  // rejected too.
  for (float c : rgba)
    if (!(c >= 0.0f && c <= 1.0f)) ctx.Member(field).Fail("colour parts must be from 0 to 1");
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// A share of 0 or 1 is settled without drawing, so the outcome does not hang on the exact ends of
// Random's range, and such a request does not advance the generator. With a share of 0.1, a draw
// of 0.07 fails and a draw of 0.1 does not.
bool RollFailure(float share) {
  if (share <= 0.0f) return false;
  if (share >= 1.0f) return true;
  return Random::value() < share;
}

}  // namespace

// The by-value parameter is both the set of defaults and the result: each field falls back to its
// own current value, so a partial object changes only what it names.
HouseAdContent HouseAdContent::FromJson(const nlohmann::json& h, const AssetContext& hc,
                                        HouseAdContent c) {
  c.title = FieldOr(h, "title", c.title, hc);
  c.message = FieldOr(h, "message", c.message, hc);
  c.accent = ReadColour(h, "accent", c.accent, hc);
  c.sprite = FieldOr(h, "sprite", c.sprite, hc);
  c.link = FieldOr(h, "link", c.link, hc);
  c.part = FieldOr(h, "part", c.part, hc);
  return c;
}

LocalAdSettings LocalAdSettings::FromJson(const nlohmann::json& json, const AssetContext& ctx) {
  LocalAdSettings s;
  s.fillDelaySeconds = FieldOr(json, "fillDelaySeconds", s.fillDelaySeconds, ctx);
  if (!(s.fillDelaySeconds >= 0.0f)) ctx.Member("fillDelaySeconds").Fail("must not be negative");
  s.failureShare = FieldOr(json, "failureShare", s.failureShare, ctx);
  if (!(s.failureShare >= 0.0f && s.failureShare <= 1.0f)) {
    ctx.Member("failureShare").Fail("must be from 0 to 1");
  }
  s.countdownSeconds = FieldOr(json, "countdownSeconds", s.countdownSeconds, ctx);
  if (!(s.countdownSeconds >= 0.0f)) ctx.Member("countdownSeconds").Fail("must not be negative");
  s.sortingOrder = FieldOr(json, "sortingOrder", s.sortingOrder, ctx);
  if (const auto it = json.find("houseAd"); it != json.end()) {
    // Starts from the built-in house ad, so a "houseAd" object with only a title keeps the default
    // accent.
    s.houseAd = HouseAdContent::FromJson(*it, ctx.Member("houseAd"), s.houseAd);
  }
  return s;
}

// --- the two clients

class LocalAdNetwork::Units final : public AdUnitNetwork {
 public:
  Units(Engine& engine, LocalAdNetwork& owner) : AdUnitNetwork(engine), owner_(owner) {}

 protected:
  void BeginLoad(FullScreenAd& ad) override {
    // Whether the request fails is drawn now rather than at delivery, so the draws follow the
    // order of requests whatever their delays. The list holds only a weak pointer and does not
    // keep the ad alive.
    fills_.push_back({ad.id(), ad.weak_from_this(), {}, Due(), RollFailure(Share())});
  }
  void BeginBannerLoad(BannerView& banner) override {
    fills_.push_back({banner.id(), {}, banner.weak_from_this(), Due(), RollFailure(Share())});
  }
  void BannerDestroyed(BannerView& banner) override { Cancel(banner.id()); }
  // Without closing the house ad here, it would stay up for an ad that no longer exists and keep
  // the presenter busy, blocking later shows. It closes without reports, as there is no ad left to
  // report to.
  void AdDropped(uint64_t id) override {
    Cancel(id);
    if (owner_.houseAd_ && owner_.houseAdForUnit(id)) owner_.CloseHouseAdQuietly();
  }

  // The opening is reported last, once the house ad exists and holds its ad, so a handler that
  // runs then finds the presenter in its final state.
  void BeginShow(FullScreenAd& ad) override {
    if (owner_.presenterBusy()) {
      ReportShowFailed(ad, {AdError::kAnotherAdShowing, "Another ad is on screen."});
      return;
    }
    owner_.OpenHouseAd(ad.kind() == FullScreenAd::Kind::Rewarded, ad.id(), {});
    owner_.houseAdSetAd(ad.weak_from_this());
    ReportOpening(ad);
  }

  void Tick() override {
    const double now = owner_.now();
    // Answering a fill may start another request (a handler runs only at
    // delivery, but keep the walk safe against changes anyway).
    std::vector<Fill> due;
    // Requests still waiting stay at the front and due ones go to the back, both in request order.
    // A request due exactly now is answered now. With a delay of 0 the answer still waits for a
    // tick instead of arriving inside the load call.
    auto split = std::stable_partition(fills_.begin(), fills_.end(),
                                       [now](const Fill& f) { return f.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(fills_.end()));
    // The due entries leave the list before any is answered, so a handler that requests another
    // load or cancels one changes fills_ without disturbing the loop below.
    fills_.erase(split, fills_.end());
    for (Fill& f : due) Answer(f);
  }

 private:
  friend class LocalAdNetwork;
  // One request in flight. Exactly one of the two weak pointers is set, which is how Answer tells
  // an ad from a banner.
  struct Fill {
    uint64_t id;
    std::weak_ptr<FullScreenAd> ad;
    std::weak_ptr<BannerView> banner;
    double due;
    bool fails;
  };

  double Due() const { return owner_.now() + std::max(0.0f, owner_.settings_.fillDelaySeconds); }
  float Share() const { return owner_.settings_.failureShare; }
  // Ads and banners share one list, so cancelling by id relies on ids being distinct across both
  // kinds.
  void Cancel(uint64_t id) {
    fills_.erase(
        std::remove_if(fills_.begin(), fills_.end(), [id](const Fill& f) { return f.id == id; }),
        fills_.end());
  }

  // The connection is checked at delivery and outranks the drawn failure, so a request started
  // online can still end in a network error. Locking the weak pointer keeps the target alive while
  // its handlers run; if the target is already gone, the request ends without any report.
  void Answer(Fill& f) {
    const bool connected = online();
    if (auto ad = f.ad.lock()) {
      if (!connected) {
        FailLoad(*ad, {AdError::kNetwork, "Network error."});
      } else if (f.fails) {
        FailLoad(*ad, {AdError::kNoFill, "No fill."});
      } else {
        CompleteLoad(*ad);
      }
    } else if (auto banner = f.banner.lock()) {
      if (!connected) {
        FailBannerLoad(*banner, {AdError::kNetwork, "Network error."});
      } else if (f.fails) {
        FailBannerLoad(*banner, {AdError::kNoFill, "No fill."});
      } else {
        CompleteBannerLoad(*banner);
      }
    }
  }

  LocalAdNetwork& owner_;
  std::vector<Fill> fills_;
};

class LocalAdNetwork::Placements final : public PlacementNetwork {
 public:
  Placements(Engine& engine, LocalAdNetwork& owner) : PlacementNetwork(engine), owner_(owner) {}

  // The local network runs wherever the game runs.
  bool isSupported() const override { return true; }

 protected:
  // A placement is known by name alone, with no object whose lifetime must be watched, so its
  // requests are not cancelled and each one is answered when due.
  void BeginLoad(const std::string& placementId) override {
    fills_.push_back({placementId, owner_.now() + std::max(0.0f, owner_.settings_.fillDelaySeconds),
                      RollFailure(owner_.settings_.failureShare)});
  }

  // An id of 0 marks the house ad as a placement's; CloseHouseAd then reports to this client by
  // name rather than to an ad object.
  void BeginShow(const std::string& placementId) override {
    if (owner_.presenterBusy()) {
      ReportShowFailure(placementId, PlacementShowError::AlreadyShowing,
                        "Another ad is on screen.");
      return;
    }
    // Both placements of the game count down the same way; any of them may be
    // watched to the end or skipped, and the completion state tells which.
    owner_.OpenHouseAd(false, 0, placementId);
    ReportShowStart(placementId);
  }

  void Tick() override {
    const double now = owner_.now();
    auto split = std::stable_partition(fills_.begin(), fills_.end(),
                                       [now](const Fill& f) { return f.due > now; });
    std::vector<Fill> due(std::make_move_iterator(split), std::make_move_iterator(fills_.end()));
    // As with the ad units, due requests are taken out first, so a load begun by a handler joins
    // fills_ and waits for a later tick.
    fills_.erase(split, fills_.end());
    for (const Fill& f : due) {
      if (!online()) {
        FailLoad(f.placement, PlacementLoadError::InternalError, "Network error.");
      } else if (f.fails) {
        FailLoad(f.placement, PlacementLoadError::NoFill, "No fill for " + f.placement + ".");
      } else {
        CompleteLoad(f.placement);
      }
    }
  }

 private:
  friend class LocalAdNetwork;
  struct Fill {
    std::string placement;
    double due;
    bool fails;
  };
  LocalAdNetwork& owner_;
  std::vector<Fill> fills_;
};

// --- the house ad

struct LocalAdNetwork::HouseAd {
  bool rewarded = false;
  // Since 0 stands for a placement, the id of an ad-unit ad must not be 0, or its clicks and
  // closing would be reported to the placement client.
  uint64_t adId = 0;  // the ad-unit ad on screen, or 0 for a placement
  std::string placementId;
  std::weak_ptr<FullScreenAd> ad;
  double shownAt = 0;
  // Latched by PollInput once the countdown has run out, and not cleared while this ad is up.
  bool finished = false;
  // Keeps the reward to one payment: both PollInput and CloseHouseAd can pay it, and each checks
  // this first.
  bool rewardReported = false;
  Ref<GameObject> root;
  Ref<GameObject> closeButton;
  Ref<GameObject> panel;
  Ref<ui::Text> countdown;
  HouseAdContent content;
};

// Links a banner's id to its widgets. Strips are looked up by id because SyncBannerStrips rebuilds
// the list, so indexes and addresses do not last.
struct LocalAdNetwork::Strip {
  uint64_t bannerId = 0;
  Ref<GameObject> object;
  Ref<ui::Text> label;
  std::string title;      // the house ad the strip shows
  double restoreAt = -1;  // real time at which a press's notice gives way to the ad again
};

namespace {
constexpr double kBannerNoticeSeconds = 2.0;
}  // namespace

LocalAdNetwork::LocalAdNetwork(Engine& engine, LocalAdSettings settings)
    : engine_(&engine), settings_(std::move(settings)) {
  // Registered before the clients so the countdown is ticked before their
  // deliveries.
  engine.AddSystem(this);
  units_ = std::make_unique<Units>(engine, *this);
  placements_ = std::make_unique<Placements>(engine, *this);
}

LocalAdNetwork::~LocalAdNetwork() {
  // The engine may be gone before this network. The stored pointer is only compared with the
  // current engine, and it is followed only when the two match.
  const bool engineAlive = Engine::HasCurrent() && &Engine::Current() == engine_;
  if (engineAlive) {
    if (houseAd_ && houseAd_->root) engine_->Destroy(*houseAd_->root);
    if (stripCanvas_) engine_->Destroy(*stripCanvas_);
  }
  houseAd_.reset();
  placements_.reset();
  units_.reset();
  if (engineAlive) engine_->RemoveSystem(this);
}

AdUnitNetwork& LocalAdNetwork::units() { return *units_; }
PlacementNetwork& LocalAdNetwork::placements() { return *placements_; }
void LocalAdNetwork::Install() { AdNetworks::Install(units_.get(), placements_.get()); }

// The one clock for fill times, the countdown and the banner notices, so their differences can be
// compared directly.
double LocalAdNetwork::now() const { return engine_->realtimeSinceStartup(); }

bool LocalAdNetwork::presenterBusy() const { return houseAd_ != nullptr; }
bool LocalAdNetwork::houseAdShowing() const { return houseAd_ != nullptr; }

bool LocalAdNetwork::houseAdForUnit(uint64_t id) const { return houseAd_ && houseAd_->adId == id; }
void LocalAdNetwork::houseAdSetAd(std::weak_ptr<FullScreenAd> ad) {
  if (houseAd_) houseAd_->ad = std::move(ad);
}

float LocalAdNetwork::countdownRemaining() const {
  if (!houseAd_) return 0.0f;
  const double left = settings_.countdownSeconds - (now() - houseAd_->shownAt);
  return left > 0 ? static_cast<float>(left) : 0.0f;
}

bool LocalAdNetwork::countdownFinished() const {
  return houseAd_ && (houseAd_->finished || countdownRemaining() <= 0.0f);
}

const HouseAdContent* LocalAdNetwork::houseAdContent() const {
  return houseAd_ ? &houseAd_->content : nullptr;
}

// Picks an index into houseAds without recording it. It returns -1 when the list is empty or every
// ad shows the given part, and callers then use the single houseAd.
int LocalAdNetwork::NextHouseAdIndex(const std::string& part) const {
  const auto& ads = settings_.houseAds;
  const int n = static_cast<int>(ads.size());
  // An ad without a part fits anywhere, and an empty part on the player's side rules nothing out.
  auto eligible = [&](int i) {
    const std::string& p = ads[static_cast<size_t>(i)].part;
    return p.empty() || part.empty() || p != part;
  };
  // Walk on from the last one shown, so the whole set comes round in turn.
  for (int step = 1; step <= n; ++step) {
    // With three ads and 1 shown last, the order tried is 2, 0, 1, and 1 is passed over in the
    // loop. Before any ad was shown the last index is -1, so the first step gives 0.
    const int i = (lastHouseAd_ + step) % n;
    if (i != lastHouseAd_ && eligible(i)) return i;
  }
  // Only the last one fits: showing it again beats showing the player's own part.
  if (lastHouseAd_ >= 0 && lastHouseAd_ < n && eligible(lastHouseAd_)) return lastHouseAd_;
  return -1;
}

// Only looks ahead: the turn moves in OpenHouseAd, so asking repeatedly gives the same ad. The
// reference points into the settings and does not outlive a change to that list.
const HouseAdContent& LocalAdNetwork::NextHouseAd(const std::string& part) const {
  const int i = NextHouseAdIndex(part);
  return i >= 0 ? settings_.houseAds[static_cast<size_t>(i)] : settings_.houseAd;
}

GameObject* LocalAdNetwork::houseAdObject() const {
  return houseAd_ ? houseAd_->root.get() : nullptr;
}
GameObject* LocalAdNetwork::closeButtonObject() const {
  return houseAd_ ? houseAd_->closeButton.get() : nullptr;
}
GameObject* LocalAdNetwork::promotionPanelObject() const {
  return houseAd_ ? houseAd_->panel.get() : nullptr;
}

// Callers check presenterBusy first, because this replaces houseAd_ outright and would leave an
// earlier ad's canvas on screen with nothing to close it.
void LocalAdNetwork::OpenHouseAd(bool rewarded, uint64_t adId, std::string placementId) {
  houseAd_ = std::make_unique<HouseAd>();
  houseAd_->rewarded = rewarded;
  houseAd_->adId = adId;
  houseAd_->placementId = std::move(placementId);
  houseAd_->shownAt = now();
  const int chosen = NextHouseAdIndex(partOnScreen_ ? partOnScreen_() : std::string());
  // The content is copied, so later edits to the settings do not alter the ad that is up.
  houseAd_->content =
      chosen >= 0 ? settings_.houseAds[static_cast<size_t>(chosen)] : settings_.houseAd;
  // The fallback ad has no index and leaves the turn where it was.
  if (chosen >= 0) lastHouseAd_ = chosen;
  BuildHouseAdWidgets();
  UpdateCountdownText();
}

namespace {

// Dereferences without a check, so it must be given an object that has a RectTransform, such as
// one from CreateWidget.
ui::RectTransform& Rect(GameObject& go) { return *go.GetComponent<ui::RectTransform>(); }

// With a size delta of zero the rectangle is exactly the area between the anchors, given as
// fractions of the parent. Anchors of 0.15 and 0.85 across give 70% of its width at any
// resolution.
void Stretch(GameObject& go, Vec2 anchorMin, Vec2 anchorMax) {
  auto& rt = Rect(go);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta({0, 0});
  rt.SetAnchoredPosition({0, 0});
}

ui::Text& Label(GameObject& parent, const char* name, std::string text, float size,
                ui::TextAnchor align, Vec2 anchorMin, Vec2 anchorMax) {
  GameObject& go = ui::CreateWidget(name, &parent.transform());
  Stretch(go, anchorMin, anchorMax);
  auto& t = go.AddComponent<ui::Text>();
  t.SetText(std::move(text));
  t.SetFontSize(size);
  t.SetAlignment(align);
  t.SetColor({1, 1, 1, 1});
  // Text does not take presses, so one that lands on a label reaches the button behind it.
  t.SetRaycastTarget(false);
  return t;
}

Vec4 Darker(Vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

// Needs houseAd_ with its content already set, and fills in the object references that the other
// methods use. The countdown starts empty, and OpenHouseAd sets its text straight afterwards.
void LocalAdNetwork::BuildHouseAdWidgets() {
  const HouseAdContent& content = houseAd_->content;
  GameObject& root = ui::CreateCanvas("House ad", settings_.sortingOrder);
  // Keeps the ad up across a scene change; otherwise a load during the countdown would take the
  // canvas away.
  DontDestroyOnLoad(root);
  houseAd_->root = &root;

  // The backdrop takes every press, so nothing under the ad reacts while it is
  // up.
  GameObject& backdrop = ui::CreateWidget("Backdrop", &root.transform());
  Stretch(backdrop, {0, 0}, {1, 1});
  backdrop.AddComponent<ui::Image>().SetColor({0.04f, 0.05f, 0.04f, 0.94f});

  // On an upright screen the panel takes nearly the whole width, and the picture less of the
  // height, so the message under the title keeps to the panel on a narrow phone.
  const bool upright = Screen::height() > Screen::width();
  GameObject& panel = ui::CreateWidget("Promotion", &backdrop.transform());
  Stretch(panel, {upright ? 0.05f : 0.15f, 0.18f}, {upright ? 0.95f : 0.85f, 0.82f});
  panel.AddComponent<ui::Image>().SetColor(content.accent);
  // Only placements have a click to report; a press on the panel of an ad-unit ad does nothing.
  panel.AddComponent<ui::Button>().onClick().AddListener([this] {
    if (houseAd_ && houseAd_->adId == 0) placements_->ReportShowClick(houseAd_->placementId);
  });
  houseAd_->panel = &panel;

  Label(panel, "Badge", "AD", 22, ui::TextAnchor::UpperLeft, {0.02f, 0.86f}, {0.2f, 0.98f});
  if (!content.sprite.empty()) {
    GameObject& picture = ui::CreateWidget("Picture", &panel.transform());
    // As wide as the panel allows: on an upright screen the panel is narrow and its width,
    // not its height, sizes the picture.
    Stretch(picture, {0.06f, upright ? 0.5f : 0.44f}, {0.94f, upright ? 0.86f : 0.84f});
    auto& img = picture.AddComponent<ui::Image>();
    img.SetSprite(Sprites::Get(content.sprite));
    img.SetPreserveAspect(true);
    img.SetRaycastTarget(false);
  }
  Label(panel, "Title", content.title, 48, ui::TextAnchor::MiddleCenter,
        {0.05f, upright ? 0.37f : 0.22f}, {0.95f, upright ? 0.5f : 0.42f});
  Label(panel, "Message", content.message, 26, ui::TextAnchor::UpperCenter, {0.08f, 0.04f},
        {0.92f, upright ? 0.36f : 0.22f});

  houseAd_->countdown = &Label(backdrop, "Countdown", "", 30, ui::TextAnchor::MiddleRight,
                               {0.55f, 0.9f}, {0.97f, 0.98f});

  GameObject& close = ui::CreateWidget("Close", &backdrop.transform());
  auto& crt = Rect(close);
  // Anchored and pivoted at the top left corner, so the offset puts the button 16 units in from
  // the left and 16 down from the top, whatever the screen's shape.
  crt.SetAnchors({0, 1}, {0, 1});
  crt.SetPivot({0, 1});
  crt.SetSizeDelta({72, 72});
  crt.SetAnchoredPosition({16, -16});
  close.AddComponent<ui::Image>().SetColor(Darker(content.accent, 0.5f));
  close.AddComponent<ui::Button>().onClick().AddListener([this] { CloseHouseAd(); });
  Label(close, "Cross", "X", 40, ui::TextAnchor::MiddleCenter, {0, 0}, {1, 1});
  houseAd_->closeButton = &close;
}

void LocalAdNetwork::UpdateCountdownText() {
  if (!houseAd_ || !houseAd_->countdown) return;
  // Rounded up, so 0.2 seconds left still reads 1, and 0 is reached only when the time has really
  // run out. At that point a rewarded ad says so and any other ad shows no text.
  const int left = static_cast<int>(std::ceil(countdownRemaining()));
  std::string text;
  if (houseAd_->rewarded) {
    text = left > 0 ? fmt::format("Reward in {}", left) : std::string("Reward earned");
  } else if (left > 0) {
    text = fmt::format("{}", left);
  }
  // Sets the text only when it differs, as this runs on every tick but the number changes once a
  // second.
  if (houseAd_->countdown->text() != text) houseAd_->countdown->SetText(std::move(text));
}

void LocalAdNetwork::PollInput() {
  if (houseAd_) {
    if (!houseAd_->root) {
      // The canvas went with the engine's objects (a test tore the scene down).
      CloseHouseAd();
    } else {
      if (!houseAd_->finished && countdownRemaining() <= 0.0f) houseAd_->finished = true;
      if (houseAd_->finished && houseAd_->rewarded && !houseAd_->rewardReported) {
        // Set before the report, so a handler that closes the ad from inside it cannot earn a
        // second reward. houseAd_ may be null after the report, which both CloseHouseAd and
        // UpdateCountdownText accept.
        houseAd_->rewardReported = true;
        if (auto ad = houseAd_->ad.lock()) {
          // The cast holds because rewarded is set only for ads whose kind is Rewarded.
          units_->ReportReward(static_cast<RewardedAd&>(*ad), {kRewardType, 1.0});
        }
      }
      // The back key is the close button of a full-screen ad, as on a phone.
      if (Input::GetKeyDown(Key::Escape)) {
        CloseHouseAd();
      } else {
        UpdateCountdownText();
      }
    }
  }
  for (Strip& strip : strips_) {
    if (strip.restoreAt >= 0 && now() >= strip.restoreAt) {
      strip.restoreAt = -1;
      if (strip.label) strip.label->SetText("AD  " + strip.title);
    }
  }
  // Runs after the house ad's reports, so banners shown or hidden by their handlers are drawn
  // correctly in the same tick.
  SyncBannerStrips();
}

// Looks the strip up again by id and ignores a press whose strip has gone. An empty link is not
// passed to the opener, and the notice then says that there is no page.
void LocalAdNetwork::BannerPressed(uint64_t bannerId) {
  auto it = std::find_if(strips_.begin(), strips_.end(),
                         [&](const Strip& s) { return s.bannerId == bannerId; });
  if (it == strips_.end()) return;
  const std::string& link = settings_.houseAd.link;
  Log::Info("Ad banner pressed: opening " + (link.empty() ? std::string("nothing") : link));
  const bool opened = !link.empty() && Application::OpenURL(link);
  if (it->label) {
    it->label->SetText(opened ? "Opening " + it->title + "..."
                              : std::string("This ad has no page to open"));
  }
  // Another press moves the deadline on: presses at 10.0 and 11.0 bring the title back at 13.0,
  // not 12.0.
  it->restoreAt = now() + kBannerNoticeSeconds;
}

void LocalAdNetwork::CloseHouseAd() {
  if (!houseAd_) return;
  // Taken out of the member before any report, so a closing handler can show the next ad at once
  // and a nested close finds nothing to do.
  std::unique_ptr<HouseAd> h = std::move(houseAd_);
  // Worked out from the local copy, because countdownRemaining returns 0 once houseAd_ is empty
  // and would make every early close look finished. A 5 second ad closed after 3 seconds is not
  // finished.
  const bool finished = h->finished || settings_.countdownSeconds - (now() - h->shownAt) <= 0.0;
  if (h->root) engine_->Destroy(*h->root);
  if (h->adId != 0) {
    if (auto ad = h->ad.lock()) {
      // Covers a close that comes after the countdown ended but before PollInput has paid. The
      // reward is reported before the closing, so handlers see them in that order.
      if (h->rewarded && finished && !h->rewardReported) {
        units_->ReportReward(static_cast<RewardedAd&>(*ad), {kRewardType, 1.0});
      }
      units_->ReportClosed(*ad);
    }
  } else {
    placements_->ReportShowComplete(h->placementId, finished ? PlacementCompletionState::Completed
                                                             : PlacementCompletionState::Skipped);
  }
}

// Sends neither a reward nor a closing report; for an ad that is being dropped.
void LocalAdNetwork::CloseHouseAdQuietly() {
  if (!houseAd_) return;
  std::unique_ptr<HouseAd> h = std::move(houseAd_);
  if (h->root) engine_->Destroy(*h->root);
}

// --- banner strips

std::vector<GameObject*> LocalAdNetwork::bannerStrips() const {
  std::vector<GameObject*> out;
  for (const Strip& s : strips_)
    if (s.object) out.push_back(s.object.get());
  return out;
}

namespace {

// The result serves as both anchor and pivot, with y running from 0 at the bottom to 1 at the top.
// A value outside the enumeration falls back to top centre.
Vec2 AnchorFor(AdPosition p) {
  switch (p) {
    case AdPosition::Top:
      return {0.5f, 1.0f};
    case AdPosition::Bottom:
      return {0.5f, 0.0f};
    case AdPosition::TopLeft:
      return {0.0f, 1.0f};
    case AdPosition::TopRight:
      return {1.0f, 1.0f};
    case AdPosition::BottomLeft:
      return {0.0f, 0.0f};
    case AdPosition::BottomRight:
      return {1.0f, 0.0f};
    case AdPosition::Center:
      return {0.5f, 0.5f};
  }
  return {0.5f, 1.0f};
}

}  // namespace

// Rebuilds the strips to match the banners on screen: drops the stale ones, carries over those
// that still match, creates the rest, then sets the drawing order. The collected pointers are used
// only within this call.
void LocalAdNetwork::SyncBannerStrips() {
  std::vector<const BannerView*> wanted;
  for (const auto& b : units_->banners())
    if (b->onScreen()) wanted.push_back(b.get());

  // Drop strips whose banner left the screen.
  for (auto it = strips_.begin(); it != strips_.end();) {
    // A strip whose object was destroyed elsewhere is dropped even if its banner is still showing,
    // and the loop below then makes a new one.
    const bool keep = it->object && std::any_of(wanted.begin(), wanted.end(),
                                                [&](auto* b) { return b->id() == it->bannerId; });
    if (!keep) {
      if (it->object) engine_->Destroy(*it->object);
      it = strips_.erase(it);
    } else {
      ++it;
    }
  }
  // Every strip is gone by now, but the canvas stays for the next banner.
  if (wanted.empty()) return;

  if (!stripCanvas_) {
    // One order below the house ad, so its backdrop covers the banners too.
    GameObject& canvas = ui::CreateCanvas("Ad banners", settings_.sortingOrder - 1);
    DontDestroyOnLoad(canvas);
    stripCanvas_ = &canvas;
  }
  std::vector<Strip> ordered;
  ordered.reserve(wanted.size());
  for (const BannerView* b : wanted) {
    auto found = std::find_if(strips_.begin(), strips_.end(),
                              [&](const Strip& s) { return s.bannerId == b->id(); });
    if (found != strips_.end()) {
      // An existing strip moves over whole, keeping its title and any notice still running.
      ordered.push_back(std::move(*found));
      continue;
    }
    GameObject& go =
        ui::CreateWidget(fmt::format("Banner {}", b->id()), &stripCanvas_->transform());
    auto& rt = Rect(go);
    // Using one point for anchor and pivot sets the strip flush with its edge or corner: for
    // Bottom, its bottom centre sits on the canvas's bottom centre.
    const Vec2 a = AnchorFor(b->position());
    rt.SetAnchors(a, a);
    rt.SetPivot(a);
    rt.SetSizeDelta({static_cast<float>(b->size().width), static_cast<float>(b->size().height)});
    rt.SetAnchoredPosition({0, 0});
    // A strip shows a house ad as the full-screen one does: its painted picture beside (on a
    // tall box, above) its title, never the part of the game the player is in.
    const HouseAdContent& content = NextHouseAd(partOnScreen_ ? partOnScreen_() : std::string());
    go.AddComponent<ui::Image>().SetColor(Darker(content.accent, 0.8f));
    // Tall means a height of at least two thirds of the width, in whole numbers: 320 by 50
    // compares 50 with 213 and is wide, 300 by 250 compares 250 with 200 and is tall.
    const bool tall = b->size().height >= 2 * b->size().width / 3;
    Vec2 labelMin{0.02f, 0.0f};
    // A sprite name that is not found leaves the strip with its text alone.
    if (const Sprite* art = content.sprite.empty() ? nullptr : Sprites::Find(content.sprite)) {
      GameObject& picture = ui::CreateWidget("Picture", &go.transform());
      if (tall) {
        Stretch(picture, {0.04f, 0.26f}, {0.96f, 0.96f});
      } else {
        Stretch(picture, {0.01f, 0.06f}, {0.3f, 0.94f});
      }
      auto& img = picture.AddComponent<ui::Image>();
      img.SetSprite(art);
      img.SetPreserveAspect(true);
      img.SetRaycastTarget(false);
      labelMin = tall ? Vec2{0.02f, 0.0f} : Vec2{0.31f, 0.0f};
    }
    ui::Text& label = Label(go, "Label", "AD  " + content.title, 20, ui::TextAnchor::MiddleCenter,
                            labelMin, {0.98f, tall && !content.sprite.empty() ? 0.26f : 1.0f});
    // The listener captures the id by value, since the banner may be destroyed while the button
    // still exists.
    go.AddComponent<ui::Button>().onClick().AddListener(
        [this, id = b->id()] { BannerPressed(id); });
    ordered.push_back({b->id(), &go, &label, content.title});
  }
  // Strips left in the old list were all moved into the new one, so replacing it loses no widgets.
  strips_ = std::move(ordered);
  // Later banners draw over earlier ones, as later views sit above earlier
  // ones.
  for (size_t i = 0; i < strips_.size(); ++i) {
    strips_[i].object->transform().SetSiblingIndex(static_cast<int>(i));
  }
}

}  // namespace engine
