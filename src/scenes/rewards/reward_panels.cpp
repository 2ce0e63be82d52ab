// Layout and wiring of the reward panels.
#include "scenes/rewards/reward_panels.hpp"


#include <string>
#include <vector>

#include "menus/currency_manager.hpp"
#include "menus/scene_flow.hpp"
#include "menus/text_fit.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/sprite.hpp"
#include "platform/resources/resources.hpp"
#include "rewards/animation_curve.hpp"
#include "rewards/daily_reward_handler.hpp"
#include "rewards/daily_reward_manager.hpp"
#include "rewards/daily_rewards.hpp"
#include "rewards/reward_ad_panels.hpp"
#include "rewards/reward_box.hpp"
#include "rewards/rewarded_ad_manager.hpp"
#include "rewards/spin_manager.hpp"
#include "rewards/spin_wheel.hpp"
#include "rewards/tovo_reward.hpp"
#include "scenes/ui_kit.hpp"

namespace scenes {

using namespace engine;
using namespace scenes::kit;
using engine::ui::TextAnchor;

namespace {

// The side of the turning disc. Segment icons sit 122 from the centre and their labels 180, both
// inside the 220 radius, so those distances need adjusting along with this size.
constexpr float kWheelSize = 440;
// Wedge colours, taken in turn round the wheel.
const std::vector<Vec4> kWedgeColors = {{0.96f, 0.62f, 0.13f, 1}, {0.30f, 0.62f, 0.86f, 1},
                                        {0.36f, 0.72f, 0.25f, 1}, {0.91f, 0.33f, 0.31f, 1},
                                        {0.99f, 0.80f, 0.25f, 1}, {0.58f, 0.43f, 0.80f, 1}};

// A full-screen dimming layer that also keeps taps off what lies below.
GameObject& Modal(Transform& parent, const std::string& name) {
  GameObject& go = Box(parent, name, Vec2(0), Vec2(1));
  Fill(go, palette::kShade);
  return go;
}

// Adapts the kit's Closable, which takes a list of buttons, to the single close button each panel
// here has. The kit:: prefix picks that other function instead of this one. tapOutside is passed
// on unchanged.
void Closable(GameObject& modal, engine::ui::Button& close, bool tapOutside) {
  kit::Closable(modal, {&close}, tapOutside);
}

// The offset is measured from the parent's centre, so a card keeps its fixed size whatever the
// screen. Callers choose a size for each orientation where one does not suit both.
GameObject& Card(Transform& parent, const std::string& name, Vec2 size, Vec2 offset = Vec2(0)) {
  GameObject& go = Place(parent, name, Vec2(0.5f), offset, size);
  Fill(go, Vec4(1), "PanelCream");
  return go;
}

// Makes a new object for every text and returns its Text component, so that callers can keep a
// pointer to texts that change later, such as timers and totals, and ignore it for fixed captions.
engine::ui::Text& TextAt(Transform& parent, const std::string& name, const std::string& text,
                         Vec2 anchor, Vec2 offset, Vec2 size, float fontSize,
                         Vec4 color = palette::kInk, TextAnchor align = TextAnchor::MiddleCenter) {
  GameObject& go = Place(parent, name, anchor, offset, size);
  return Label(go, text, fontSize, color, align);
}

// Icons let taps through, so one laid over a button does not take the press meant for it. Keeping
// the aspect lets callers pass a square box for a sprite of another shape without stretching it.
engine::ui::Image& Icon(Transform& parent, const std::string& name, const std::string& sprite,
                        Vec2 anchor, Vec2 offset, Vec2 size) {
  auto& img = Fill(Place(parent, name, anchor, offset, size), Vec4(1), sprite);
  img.SetPreserveAspect(true);
  img.SetRaycastTarget(false);
  return img;
}

// Anchored to the parent's top right corner, so it keeps its place on both the upright and the
// wide card. It only runs onClick; hiding the panel is left to the caller's callback.
engine::ui::Button& CloseButton(Transform& parent, const std::string& name,
                                std::function<void()> onClick) {
  GameObject& go = Place(parent, name, Vec2(1, 1), Vec2(-20, -20), TouchSize(Vec2(76, 76)));
  auto& img = Fill(go, Vec4(1), "Close");
  auto& b = go.AddComponent<engine::ui::Button>();
  b.SetTargetGraphic(&img);
  b.onClick().AddListener(std::move(onClick));
  AddButtonFeel(go);
  return b;
}

// A button with an icon on its left and a label beside it.
engine::ui::Button& IconButton(Transform& parent, const std::string& name, const std::string& label,
                               const std::string& sprite, Vec2 offset, Vec2 size, Vec4 color,
                               std::function<void()> onClick) {
  // The kit's button is centred on its caption; the code below finds the "Label" child and moves
  // its left edge to make room for the icon. If there is no such child, the icon is still added.
  auto& b = Button(parent, name, label, Vec2(0.5f), offset, size, color, std::move(onClick));
  Transform& t = b.gameObject().transform();
  if (auto* labelGo = t.Find("Label")) {
    auto* rt = labelGo->gameObject().GetComponent<engine::ui::RectTransform>();
    // The inset follows the button's height, as the icon does. On a button 100 high the icon is 70
    // wide and centred 55 from the left, so it ends at 90, just where the label now begins.
    rt->SetOffsetMin(Vec2(size.y * 0.9f, 4));
    // One line beside the icon: a longer caption (the video's "loading" line) steps down to
    // fit rather than breaking into two that fill the button to its edges.
    if (auto* text = labelGo->gameObject().GetComponent<engine::ui::Text>()) OneLine(*text, 24);
  }
  Icon(t, "Icon", sprite, Vec2(0, 0.5f), Vec2(size.y * 0.55f, 0), Vec2(size.y * 0.7f));
  AddButtonFeel(b.gameObject());
  return b;
}

}  // namespace

// Gives the button a RewardedVideoButton holding the ads manager, the button's image and its
// label. The caption the label has at this moment is stored as the ready text, so call this once
// the button shows its normal wording. Without a "Label" child, the label and ready text are left
// as they were.
void WaitForVideo(engine::ui::Button& button, RewardedAdManager* ads) {
  auto& state = button.gameObject().AddComponent<RewardedVideoButton>();
  state.ads = ads;
  state.face = button.gameObject().GetComponent<engine::ui::Image>();
  if (auto* labelGo = button.gameObject().transform().Find("Label")) {
    state.label = labelGo->gameObject().GetComponent<engine::ui::Text>();
    if (state.label) state.readyText = state.label->text();
  }
}

namespace {

// Builds a bar with coin and gem counts and puts a CurrencyUi on it that points at the two texts.
// The zeros are placeholders. The spin panel and the daily panel each build their own bar with its
// own CurrencyUi.
CurrencyUi& Wallet(Transform& parent, Vec2 offset) {
  GameObject& bar = Place(parent, "WalletBar", Vec2(0, 1), offset, Vec2(330, 60));
  Fill(bar, Vec4(1), "PanelWood");
  Icon(bar.transform(), "CoinIcon", "Coin", Vec2(0, 0.5f), Vec2(34, 0), Vec2(46));
  auto& coins = TextAt(bar.transform(), "Coins", "0", Vec2(0, 0.5f), Vec2(115, 0), Vec2(110, 50),
                       30, palette::kWhite, TextAnchor::MiddleLeft);
  Icon(bar.transform(), "GemIcon", "Gem", Vec2(0, 0.5f), Vec2(214, 0), Vec2(42));
  auto& gems = TextAt(bar.transform(), "Gems", "0", Vec2(0, 0.5f), Vec2(280, 0), Vec2(80, 50), 30,
                      palette::kWhite, TextAnchor::MiddleLeft);
  auto& ui = bar.AddComponent<CurrencyUi>();
  ui._coinsText = &coins;
  ui._gemsText = &gems;
  return ui;
}

// Where day d of a week sits: all seven in a row at height y, or four at `y` over three at
// `lowerY` when the week takes two rows.
Vec2 WeekCell(int d, float step, float y, float lowerY, bool twoRows) {
  // Day 3 is the middle of the single row. With a step of 156, day 0 lands at -468, day 3 at 0 and
  // day 6 at 468.
  if (!twoRows) return Vec2((static_cast<float>(d) - 3.0f) * step, y);
  const bool top = d < 4;
  // Each row is centred on its own. Days 0 to 3 get -1.5, -0.5, 0.5 and 1.5 steps, while days 4 to
  // 6 get -1, 0 and 1, so the lower three sit below the gaps of the upper four.
  const float k = top ? static_cast<float>(d) - 1.5f : static_cast<float>(d - 4) - 1.0f;
  return Vec2(k * step, top ? y : lowerY);
}

// Every prize must name a picture the game paints.
void CheckSprites(const std::vector<Tovo_Reward>& prizes, const AssetContext& list) {
  // An empty sprite name is allowed and skipped. The list context must be that of the array
  // itself, since the index is added here to point the message at the faulty entry.
  for (size_t i = 0; i < prizes.size(); ++i) {
    if (!prizes[i].spriteName.empty() && !Sprites::Find(prizes[i].spriteName)) {
      list.Element(i).Member("sprite").Fail("no sprite called '" + prizes[i].spriteName + "'");
    }
  }
}

// ---------------------------------------------------------------- the wheel

struct WheelData {
  // The checked contents of the wheel's JSON, passed from LoadWheel to the builders. There is at
  // least one prize and one curve, and the interval is above 0.
  std::vector<Tovo_Reward> prizes;
  std::vector<rewards::AnimationCurve> curves;
  // Starts at the SpinManager's own interval, which stays in force when the JSON gives none.
  float intervalMs = SpinManager::kFreeSpinIntervalMs;
};

// Reads the wheel's prizes, curves and free-spin interval and reports each broken rule against the
// JSON member it concerns. BuildSpinPanel uses the result; CheckRewardAssets calls it just for the
// checks.
WheelData LoadWheel() {
  const std::string name = "rewards/spin_wheel";
  const auto json = Resources::LoadJson(name);
  const auto ctx = Resources::Context(name);
  WheelData d;
  d.prizes = Tovo_Reward::ListFromJson(json, "segments", ctx);
  // BuildWheel divides the circle by the number of segments, so an empty list must not get that
  // far.
  if (d.prizes.empty()) ctx.Member("segments").Fail("the wheel needs at least one segment");
  CheckSprites(d.prizes, ctx.Member("segments"));
  bool anyCanWin = false;
  // A single segment with a positive priority is enough: priorities 0, 0 and 5 pass, while 0, 0
  // and 0 fail, as the wheel would have nothing it could land on.
  for (const auto& p : d.prizes) anyCanWin = anyCanWin || p.priority > 0;
  if (!anyCanWin) ctx.Member("segments").Fail("no segment has a priority above 0");
  const auto& curves = ArrayField(json, "curves", ctx);
  for (size_t i = 0; i < curves.size(); ++i) {
    d.curves.push_back(
        rewards::AnimationCurve::FromJson(curves[i], ctx.Member("curves").Element(i)));
  }
  if (d.curves.empty()) ctx.Member("curves").Fail("the wheel needs at least one curve");
  // The current value is handed in as the fallback, so leaving the field out keeps the default. A
  // zero or negative value given in the JSON is rejected on the next line.
  d.intervalMs = FieldOr(json, "freeSpinIntervalMs", d.intervalMs, ctx);
  if (d.intervalMs <= 0) ctx.Member("freeSpinIntervalMs").Fail("must be above 0");
  return d;
}

// The wheel graphic: coloured wedges, each segment's icon and label turned to face out, then
// a rim, the hub and the pointer that do not turn.
SpinWheel& BuildWheel(Transform& parent, const WheelData& data, Vec2 at) {
  // Two layers: the holder stays still, and the wheel inside it carries the SpinWheel component
  // with all wedges and segments as children, so turning that one object turns them together.
  // Anything that must not turn belongs under the holder.
  GameObject& holder = Place(parent, "WheelHolder", Vec2(0.5f), at, Vec2(kWheelSize + 40));
  GameObject& wheelGo = Place(holder.transform(), "Wheel", Vec2(0.5f), Vec2(0), Vec2(kWheelSize));
  auto& wheel = wheelGo.AddComponent<SpinWheel>();
  wheel.prize = data.prizes;
  wheel.animationCurves = data.curves;
  const int n = static_cast<int>(data.prizes.size());
  // The angle of one segment, for example 45 degrees for eight prizes. The count is at least 1
  // because LoadWheel refuses an empty list.
  const float step = 360.0f / static_cast<float>(n);
  // Segment k sits under the pointer when the wheel is turned by k steps, so round the wheel
  // the segments run clockwise from the top.
  for (int k = 0; k < n; ++k) {
    // Every wedge is a whole disc the size of the wheel, cut down by the radial fill to its 1/n
    // share. That way one sprite serves any number of prizes.
    GameObject& wedge = Box(wheelGo.transform(), "Wedge_" + std::to_string(k), Vec2(0), Vec2(1));
    auto& img =
        Fill(wedge, kWedgeColors[static_cast<size_t>(k) % kWedgeColors.size()], "WheelDisc");
    img.SetType(engine::ui::ImageType::Filled);
    img.SetFillMethod(engine::ui::FillMethod::Radial360);
    img.SetFillOrigin(engine::ui::FillOrigin::Top);
    img.SetFillClockwise(true);
    img.SetFillAmount(1.0f / static_cast<float>(n));
    img.SetRaycastTarget(false);
    // The fill starts at the top and runs clockwise, so a wedge is turned back by half a step to
    // centre it on its segment. With eight prizes, wedge 0 is turned by +22.5 and spans 22.5
    // degrees either side of the top; wedge 1 is turned by -22.5 and is centred 45 degrees
    // clockwise.
    wedge.transform().SetLocalEulerAngles(Vec3(0, 0, -step * static_cast<float>(k) + step * 0.5f));
  }
  // A second loop, so that all icons and labels come after all wedges among the siblings and are
  // drawn over them. In one loop, a later wedge could cover part of an earlier label.
  for (int k = 0; k < n; ++k) {
    GameObject& seg = Box(wheelGo.transform(), "Segment_" + std::to_string(k), Vec2(0), Vec2(1));
    // The box fills the wheel and turns about its centre, carrying the icon and label placed above
    // the centre round with it. With eight prizes, segment 2 is turned by -90 and ends up on the
    // right, its label reading outwards.
    seg.transform().SetLocalEulerAngles(Vec3(0, 0, -step * static_cast<float>(k)));
    auto& icon = Icon(seg.transform(), "Icon", "Coin", Vec2(0.5f), Vec2(0, 122), Vec2(62));
    auto& label = TextAt(seg.transform(), "Label", "", Vec2(0.5f), Vec2(0, 180), Vec2(124, 30), 20,
                         palette::kWhite);
    // Added in segment order, so entry k of both lists belongs to prize k. The coin picture and
    // empty text made above are placeholders for the wheel to replace.
    wheel._rewardSprites.emplace_back(&icon);
    wheel._rewardTexts.emplace_back(&label);
  }
  // These hang from the holder and come after the wheel, so they stay still and are drawn on top
  // of it. The rim is 476 across, just inside the 480 holder, and covers the edge of the 440 disc.
  Icon(holder.transform(), "Rim", "WheelRim", Vec2(0.5f), Vec2(0), Vec2(kWheelSize + 36));
  Icon(holder.transform(), "Hub", "WheelHub", Vec2(0.5f), Vec2(0), Vec2(96));
  Icon(holder.transform(), "Pointer", "WheelPointer", Vec2(0.5f, 1), Vec2(0, -8), Vec2(70));
  return wheel;
}

// Builds the wheel, its controls and the prize popup, then points the SpinManager and the
// SpinWheel at the parts they drive. The panel is returned hidden. The ads manager may be null;
// the video button then does nothing but click.
GameObject& BuildSpinPanel(Transform& root, SpinManager& spin, RewardedAdManager* ads) {
  const WheelData data = LoadWheel();
  // Upright, the wheel stands over its controls; on a wide screen they sit side by side.
  const bool portrait = Portrait();
  GameObject& panel = Modal(root, "SpinPanel");
  GameObject& card = Card(panel.transform(), "SpinCard",
                          portrait ? Vec2(680, 1230) : Vec2(1160, 680), Vec2(0, -10));
  Transform& c = card.transform();
  // Wide, the title stands right of the wallet, clear of it at the largest text size.
  TextAt(c, "Title", "Lucky Wheel", Vec2(0.5f, 1), portrait ? Vec2(0, -48) : Vec2(40, -48),
         Vec2(portrait ? 420 : 480, 70), 54);
  Wallet(c, portrait ? Vec2(340, -124) : Vec2(200, -48));

  SpinWheel& wheel = BuildWheel(c, data, portrait ? Vec2(0, 195) : Vec2(-215, -20));

  GameObject& side = Place(c, "SpinControls", Vec2(0.5f), portrait ? Vec2(0, -320) : Vec2(300, -20),
                           Vec2(460, 520));
  Transform& s = side.transform();
  // The caption and the time keep a line's gap at the largest text size.
  TextAt(s, "TimerCaption", "Next free spin in", Vec2(0.5f, 1), Vec2(0, -34), Vec2(440, 44), 30);
  auto& timer = TextAt(s, "SpinTimer", "", Vec2(0.5f, 1), Vec2(0, -98), Vec2(440, 58), 44,
                       Vec4(0.75f, 0.33f, 0.05f, 1));
  // The button callbacks keep this pointer, so the SpinManager has to live as long as the panel.
  // BuildRewardPanels puts it on the root object that the panel hangs from.
  SpinManager* m = &spin;
  // The free and the paid button share one spot, so only one of them may be active at a time.
  auto& free = IconButton(s, "FreeSpinButton", "Free spin!", "Star", Vec2(0, 60), Vec2(380, 100),
                          palette::kButtonGo, [m] {
                            menus::PlaySound("BtnClick");
                            m->UseFreeSpin();
                          });
  Main(free, 1);
  // The 100 is plain text here and in the NotEnoughCoins line below; neither is read from the
  // SpinManager, so a change of price has to be made in both captions as well.
  auto& paid = IconButton(s, "SpinButton", "Spin  100", "Coin", Vec2(0, 60), Vec2(380, 100),
                          palette::kButton, [m] {
                            menus::PlaySound("BtnClick");
                            m->UsePaidSpin();
                          });
  Main(paid);
  // Sits between the spin and the video buttons and starts hidden. The SpinManager gets it below
  // as notEnoughCoins.
  GameObject& poor = Place(s, "NotEnoughCoins", Vec2(0.5f), Vec2(0, -12), Vec2(440, 40));
  Label(poor, "You need 100 coins for a spin", 26, Vec4(0.8f, 0.16f, 0.12f, 1));
  poor.SetActive(false);
  auto& video = IconButton(s, "VideoSpinButton", "free spin", "AdIcon", Vec2(0, -110),
                           Vec2(380, 100), palette::kButtonAlt, [ads] {
                             menus::PlaySound("BtnClick");
                             if (ads) ads->ShowRewardedAd(0);
                           });
  TextAt(s, "VideoCaption", "Watch a video to spin again", Vec2(0.5f, 0), Vec2(0, 56),
         Vec2(440, 40), 24);
  // Comes after IconButton has set the "free spin" caption, which is stored as the ready text, and
  // before the lookup below, which needs the component this call adds.
  WaitForVideo(video, ads);
  // Held while the wheel turns (a spin earned then would be swallowed by the turn).
  if (auto* state = video.gameObject().GetComponent<RewardedVideoButton>()) {
    SpinManager* sm = &spin;
    // Looks the wheel up through the manager each time it is asked, because _spinWheel is assigned
    // only further down. Until then the null test makes the answer "not busy".
    state->busy = [sm] { return sm->_spinWheel && sm->_spinWheel->spinning; };
    state->busyText = "Wheel turning...";
  }
  // Closes through the SpinManager instead of hiding the panel directly, so the manager takes part
  // in the closing. A new way to close this panel should go through the same call.
  auto& close = CloseButton(c, "SpinCloseButton", [m] {
    menus::PlaySound("BtnClick");
    m->CloseSpinPanel();
  });
  Closable(panel, close, true);

  // The prize popup, over the wheel.
  GameObject& popup = Modal(panel.transform(), "SpinRewardPanel");
  // The popup is a child of the spin panel and is added after its card, so it covers the wheel and
  // controls and disappears along with the panel.
  GameObject& pc = Card(popup.transform(), "PrizeCard", Vec2(520, 440));
  TextAt(pc.transform(), "Heading", "You won!", Vec2(0.5f, 1), Vec2(0, -60), Vec2(480, 70), 52);
  auto& prizeIcon = Icon(pc.transform(), "PrizeIcon", "Coin", Vec2(0.5f), Vec2(0, 30), Vec2(150));
  auto& prizeText =
      TextAt(pc.transform(), "PrizeName", "", Vec2(0.5f), Vec2(0, -80), Vec2(480, 56), 40);
  // A pointer for the callback to copy. Collect only hides the popup; it grants nothing itself, so
  // the prize does not depend on this button.
  GameObject* popupPtr = &popup;
  auto& collect = Button(pc.transform(), "CollectButton", "Collect", Vec2(0.5f, 0), Vec2(0, 70),
                         Vec2(260, 84), palette::kButtonGo, [popupPtr] {
                           menus::PlaySound("BtnClick");
                           popupPtr->SetActive(false);
                         });
  Main(collect);
  Closable(popup, collect, false);
  popup.SetActive(false);

  // The wheel gets the popup and its two changing parts. They were built with a coin picture and
  // an empty name, which the wheel has to fill in for the prize it lands on.
  wheel.rewardPanel = &popup;
  wheel.rewardPanelsprite = &prizeIcon;
  wheel.rewardPaneltext = &prizeText;
  // As the scene holds them: the free spin offered; the manager swaps them while one is not due.
  paid.gameObject().SetActive(false);
  // Everything the SpinManager works with is set here, after the parts exist and before the panel
  // is hidden. TimeToOpen takes the interval from the JSON, in milliseconds.
  spin.FreeSpinBtn = &free.gameObject();
  spin.SpinBtn = &paid.gameObject();
  spin.timeText = &timer;
  spin.TimeToOpen = data.intervalMs;
  spin._spinPanel = &panel;
  spin._spinWheel = &wheel;
  spin.notEnoughCoins = &poor;
  spin.closeButton = &close;
  spin.videoButton = &video;
  panel.SetActive(false);
  return panel;
}

// ---------------------------------------------------------------- calendar, box, gift

std::vector<int32_t> LoadCalendar() {
  // Exactly seven counts are required because BuildDailyPanel indexes them by day, 0 to 6, without
  // a check of its own. A count of zero is accepted; a negative one is not.
  const std::string name = "rewards/calendar";
  const auto ctx = Resources::Context(name);
  auto counts = Field<std::vector<int32_t>>(Resources::LoadJson(name), "rewardCounts", ctx);
  if (counts.size() != 7) ctx.Member("rewardCounts").Fail("the calendar has exactly 7 days");
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] < 0) ctx.Member("rewardCounts").Element(i).Fail("must not be negative");
  }
  return counts;
}

// BuildGift indexes this list for every day below DailyRewards::kDays, so the length is checked
// against that constant here, along with each prize's picture.
std::vector<Tovo_Reward> LoadGift() {
  const std::string name = "rewards/daily_gift";
  const auto ctx = Resources::Context(name);
  auto days = Tovo_Reward::ListFromJson(Resources::LoadJson(name), "days", ctx);
  if (days.size() != static_cast<size_t>(DailyRewards::kDays)) {
    ctx.Member("days").Fail("the daily gift has exactly 7 days");
  }
  CheckSprites(days, ctx.Member("days"));
  return days;
}

// Builds the chest popup, hidden. The coins, XP and character cards lie on the same spot with only
// the coins card active, so whoever shows another card has to hide this one. BuildDailyPanel hands
// the box to the calendar.
RewardBox& BuildRewardBox(Transform& root) {
  GameObject& boxGo = Modal(root, "RewardBox");
  auto& box = boxGo.AddComponent<RewardBox>();
  GameObject& card = Card(boxGo.transform(), "BoxCard", Vec2(620, 560));
  Transform& c = card.transform();
  TextAt(c, "Heading", "Daily reward", Vec2(0.5f, 1), Vec2(0, -56), Vec2(560, 64), 48);
  Icon(c, "Chest", "Chest", Vec2(0.5f, 1), Vec2(0, -170), Vec2(170));

  GameObject& coins = Place(c, "CoinsCard", Vec2(0.5f), Vec2(0, -50), Vec2(420, 150));
  Fill(coins, Vec4(1), "PanelWood");
  Icon(coins.transform(), "Coin", "Coin", Vec2(0, 0.5f), Vec2(70, 10), Vec2(90));
  TextAt(coins.transform(), "TotalCaption", "Chest total", Vec2(1, 0), Vec2(-200, 26),
         Vec2(170, 36), 22, palette::kWhite, TextAnchor::MiddleRight);
  auto& total = TextAt(coins.transform(), "TotalCash", "0", Vec2(1, 0), Vec2(-58, 26),
                       Vec2(100, 36), 24, palette::kWhite, TextAnchor::MiddleLeft);
  // A yellow tag on the upper right of the coins card, hidden at first. Its empty text is passed
  // on as TotalCashText2, next to the chest total in TotalCashText.
  GameObject& glow =
      Place(coins.transform(), "HighlightCash", Vec2(1, 1), Vec2(-60, -10), Vec2(140, 56));
  Fill(glow, Vec4(1), "ButtonYellow").SetRaycastTarget(false);
  auto& plus = Label(Box(glow.transform(), "Plus", Vec2(0), Vec2(1)), "", 30, palette::kInk);
  glow.SetActive(false);

  GameObject& xp = Place(c, "XpCard", Vec2(0.5f), Vec2(0, -50), Vec2(420, 150));
  Fill(xp, Vec4(1), "PanelBlue");
  Icon(xp.transform(), "Star", "Star", Vec2(0, 0.5f), Vec2(70, 10), Vec2(90));
  TextAt(xp.transform(), "XpLabel", "XP", Vec2(1, 0), Vec2(-120, 28), Vec2(220, 40), 26,
         palette::kWhite);
  xp.SetActive(false);

  // An empty object without picture or text. It gives the RewardBox a CharacterCard to refer to,
  // like the other two cards.
  GameObject& character = Place(c, "CharacterCard", Vec2(0.5f), Vec2(0, -50), Vec2(420, 150));
  character.SetActive(false);

  // The counter sits over both cards.
  auto& counter =
      TextAt(c, "CardsFound", "", Vec2(0.5f), Vec2(60, -30), Vec2(260, 80), 60, palette::kWhite);
  RewardBox* b = &box;
  auto& ok = Button(c, "OkButton", "OK", Vec2(0.5f, 0), Vec2(0, 64), Vec2(240, 84),
                    palette::kButtonGo, [b] {
                      menus::PlaySound("BtnClick");
                      b->OK();
                    });
  Main(ok);

  // Added after all three cards, the counter is drawn over whichever one is active, so the box
  // needs just one text for its count.
  box.cardsFoundText = &counter;
  box.CharacterCard = &character;
  box.CoinsCard = &coins;
  box.XpCard = &xp;
  box.TotalCashText = &total;
  box.TotalCashText2 = &plus;
  box.highlightCash = &glow;
  box.OkBtn = &ok.gameObject();
  // OK is the one button given to Closable here, and tapOutside is off, unlike on the panels with
  // a corner close button.
  Closable(boxGo, ok, false);
  boxGo.SetActive(false);
  return box;
}

// The logic and the popup are separate objects: DailyRewards and its interface sit on "DailyGift"
// under servicesRoot, while the popup hangs from root. Hiding the popup therefore leaves the
// components on an active object.
DailyRewards& BuildGift(Transform& root, Transform& servicesRoot) {
  GameObject& giftGo = Box(servicesRoot, "DailyGift", Vec2(0), Vec2(0));
  auto& gift = giftGo.AddComponent<DailyRewards>();
  gift.rewards = LoadGift();
  auto& ui = giftGo.AddComponent<DailyRewardsInterface>();

  // Upright, the week takes two rows: four days over three.
  const bool portrait = Portrait();
  GameObject& popup = Modal(root, "DailyGiftPopup");
  // As large as the calendar card under it, so only one close button shows.
  GameObject& card = Card(popup.transform(), "GiftCard",
                          portrait ? Vec2(680, 1080) : Vec2(1160, 620), Vec2(0, -10));
  Transform& c = card.transform();
  TextAt(c, "Title", "Daily gift", Vec2(0.5f, 1), Vec2(0, -50), Vec2(portrait ? 460 : 600, 64),
         50);
  const float w = 146;
  for (int d = 0; d < DailyRewards::kDays; ++d) {
    // The step is the cell width plus a gap of 8. Upright, the rows are centred at 150 and -84,
    // 234 apart, which leaves 14 between cells 220 high. Wide, the outer cells reach 535 from the
    // centre, inside the card's 580.
    const Vec2 at = WeekCell(d, w + 8, portrait ? 150 : 20, -84, portrait);
    GameObject& cell = Place(c, "GiftDay_" + std::to_string(d), Vec2(0.5f), at, Vec2(w, 220));
    Fill(cell, Vec4(1), d == DailyRewards::kDays - 1 ? "PanelGreen" : "Panel");
    // Reaches 6 beyond the cell on every side to mark the current day. As the first child it is
    // drawn over the cell's own background but behind the day, picture, prize name and tick.
    GameObject& current = Box(cell.transform(), "Current", Vec2(0), Vec2(1), Vec2(-6), Vec2(6));
    Fill(current, Vec4(1, 0.85f, 0.2f, 0.9f), "RoundedRect").SetRaycastTarget(false);
    current.transform().SetAsFirstSibling();
    TextAt(cell.transform(), "Day", "Day " + std::to_string(d + 1), Vec2(0.5f, 1), Vec2(0, -24),
           Vec2(w, 36), 26);
    const Tovo_Reward& prize = gift.rewards[static_cast<size_t>(d)];
    auto& icon = Icon(cell.transform(), "Icon", "Coin", Vec2(0.5f), Vec2(0, 10), Vec2(84));
    // The coin was only a starting picture; the day's own sprite takes its place at once, since
    // gift prizes are fixed when the popup is built.
    icon.SetSprite(prize.Sprite());
    auto& name = TextAt(cell.transform(), "Prize", prize._name, Vec2(0.5f, 0), Vec2(0, 36),
                        Vec2(w - 10, 56), 20);
    name.SetWrap(true);
    GameObject& tick = Place(cell.transform(), "Claimed", Vec2(0.5f), Vec2(0, 10), Vec2(90));
    Fill(tick, Vec4(1), "CheckCircle").SetRaycastTarget(false);
    tick.SetActive(false);
    current.SetActive(false);
    // Pushed in day order, so entry d belongs to day d, with the claimed tick first and the
    // current-day frame second. Both start hidden.
    ui.days.push_back({Ref<GameObject>(&tick), Ref<GameObject>(&current)});
  }
  auto& status = TextAt(c, "GiftStatus", "", Vec2(0.5f, 0), Vec2(0, 150),
                        Vec2(portrait ? 620 : 800, 44), 32);
  DailyRewardsInterface* uiPtr = &ui;
  auto& claim = Button(c, "GiftClaimButton", "Claim", Vec2(0.5f, 0), Vec2(0, 70), Vec2(260, 84),
                       palette::kButtonGo, [uiPtr] {
                         menus::PlaySound("BtnClick");
                         uiPtr->Claim();
                       });
  Main(claim);
  // Like Claim, closing goes through the interface component and not straight to the popup object.
  auto& giftClose = CloseButton(c, "GiftCloseButton", [uiPtr] {
    menus::PlaySound("BtnClick");
    uiPtr->CloseDailyRewardPopup();
  });
  Closable(popup, giftClose, true);
  ui.popup = &popup;
  ui.claimButton = &claim;
  ui.statusText = &status;
  popup.SetActive(false);
  return gift;
}

// Builds the calendar with its seven tiles, the claim button, the countdown and the entry to the
// daily gift. It sets calendarOut to the DailyRewardManager it adds to the panel, fills in the
// handler's two display parts, and returns the panel hidden.
GameObject& BuildDailyPanel(Transform& root, DailyRewardManager*& calendarOut,
                            DailyRewardHandler& handler, RewardBox& box) {
  const bool portrait = Portrait();
  GameObject& panel = Modal(root, "DailyPanel");
  GameObject& card = Card(panel.transform(), "DailyCard",
                          portrait ? Vec2(680, 1080) : Vec2(1160, 620), Vec2(0, -10));
  Transform& c = card.transform();
  // Wide, the title stands right of the wallet, clear of it at the largest text size.
  TextAt(c, "Title", "Daily Rewards", Vec2(0.5f, 1), portrait ? Vec2(0, -50) : Vec2(40, -50),
         Vec2(portrait ? 440 : 480, 70), 54);
  Wallet(c, portrait ? Vec2(340, -126) : Vec2(200, -50));
  auto& calendar = panel.AddComponent<DailyRewardManager>();
  calendarOut = &calendar;

  const std::vector<int32_t> counts = LoadCalendar();
  const float w = 146;
  for (int d = 0; d < 7; ++d) {
    // Upright, the rows are centred at 245 and 10, which leaves 25 between tiles 210 high. Wide,
    // 10 is unused and all seven stand at 60, the outer ones reaching 541 from the centre of a
    // card that extends 580.
    const Vec2 at = WeekCell(d, w + 10, portrait ? 245 : 60, 10, portrait);
    GameObject& tileGo = Place(c, "Day_" + std::to_string(d), Vec2(0.5f), at, Vec2(w, 210));
    Fill(tileGo, Vec4(1), d == 6 ? "PanelGreen" : "Panel").SetRaycastTarget(false);
    tileGo.AddComponent<engine::ui::Outline>();
    auto& tile = tileGo.AddComponent<DailyReward>();
    // Ids count from 0, so the last day is 6, the one with the green panel and the larger coin
    // stack.
    tile.id = d;
    tile.rewardCount = counts[static_cast<size_t>(d)];
    Transform& t = tileGo.transform();
    // Tall enough for the word at the largest text size.
    GameObject& hint = Box(t, "Hint", Vec2(0, 1), Vec2(1, 1), Vec2(10, -10), Vec2(-10, 26));
    Fill(hint, Vec4(1), "ButtonYellow").SetRaycastTarget(false);
    Label(Box(hint.transform(), "Text", Vec2(0), Vec2(1)), "Today", 22, palette::kInk);
    // The day and reward texts start empty; the tile holds pointers to them next to its id and
    // reward count, from which they can be filled.
    tile.dayText = &TextAt(t, "DayText", "", Vec2(0.5f, 1), Vec2(0, -30), Vec2(w, 36), 26);
    tile.avatarImg = &Icon(t, "Icon", d == 6 ? "CoinStack" : "Coin", Vec2(0.5f), Vec2(0, 4),
                           Vec2(d == 6 ? 96 : 80));
    tile.rewardText = &TextAt(t, "RewardText", "", Vec2(0.5f, 0), Vec2(0, 32), Vec2(w, 40), 30);
    GameObject& lock = Place(t, "Lock", Vec2(1, 1), Vec2(-26, -70), Vec2(44));
    Fill(lock, Vec4(1), "Lock").SetRaycastTarget(false);
    // Lies on the same spot as the day's icon and is added later, so it covers the icon when
    // shown. It starts hidden along with the hint, while the lock starts visible.
    GameObject& tick = Place(t, "Tick", Vec2(0.5f), Vec2(0, 4), Vec2(96));
    Fill(tick, Vec4(1), "CheckCircle").SetRaycastTarget(false);
    tick.SetActive(false);
    hint.SetActive(false);
    tile.xlock = &lock;
    tile.hint = &hint;
    tile.tickmark = &tick;
    calendar._dailyRewards.emplace_back(&tile);
  }

  DailyRewardManager* cal = &calendar;
  // Upright, the lower row of tiles ends at -95 and the claim button, 96 high at -185, begins at
  // -137. Wide, the tiles end at -45 and the button begins at -82. Moving a row means checking
  // this height too.
  const float claimY = portrait ? -185 : -130;
  auto& claim = Button(c, "ClaimButton", "Claim", Vec2(0.5f), Vec2(0, claimY), Vec2(300, 96),
                       palette::kButtonGo, [cal] {
                         menus::PlaySound("BtnClick");
                         cal->Claim();
                       });
  Main(claim);
  // Shares the claim button's place, so the two must not be active together. The calendar gets
  // both below and the countdown starts hidden.
  GameObject& waiting = Place(c, "RemainingTime", Vec2(0.5f), Vec2(0, claimY), Vec2(600, 96));
  TextAt(waiting.transform(), "Caption", "Next reward in", Vec2(0.5f, 1), Vec2(0, -16),
         Vec2(600, 36), 28);
  auto& remaining = TextAt(waiting.transform(), "Time", "", Vec2(0.5f, 0), Vec2(0, 26),
                           Vec2(600, 48), 40, Vec4(0.75f, 0.33f, 0.05f, 1));
  waiting.SetActive(false);
  calendar.TimeRemainingText = &remaining;
  calendar.reaminigTime = &waiting;
  calendar.ClaimBtn = &claim.gameObject();
  calendar._Rewardbox = &box;

  // The daily gift: its button shows a marker while ready, else the time left.
  DailyRewardHandler* h = &handler;
  const float giftY = portrait ? -320 : -240;
  auto& giftBtn = IconButton(c, "DailyGiftButton", "Daily gift", "Gift", Vec2(0, giftY),
                             Vec2(320, 84), palette::kButtonAlt, [h] {
                               menus::PlaySound("BtnClick");
                               h->OpenDailyReward();
                             });
  // A child of the gift button, pinned to its top right corner, so it moves with the button. Its
  // red plate lets taps through.
  GameObject& ready =
      Place(giftBtn.gameObject().transform(), "Ready", Vec2(1, 1), Vec2(-6, -6), Vec2(110, 40));
  Fill(ready, Vec4(1), "ButtonRed").SetRaycastTarget(false);
  Label(Box(ready.transform(), "Text", Vec2(0), Vec2(1)), "Ready!", 22, palette::kWhite);
  ready.SetActive(false);
  // Wide, the time stands beside the gift button, starting at 170 where the button ends at 160.
  // Upright there is no room at the side, so it goes 80 below.
  auto& giftTime = TextAt(c, "DailyGiftTime", "", Vec2(0.5f),
                          portrait ? Vec2(0, giftY - 80) : Vec2(270, giftY), Vec2(200, 40), 28);
  handler._available = &ready;
  handler._timeText = &giftTime;

  // Here the callback hides the panel itself, with no manager call, unlike the spin panel and the
  // gift popup.
  GameObject* panelPtr = &panel;
  auto& close = CloseButton(c, "DailyCloseButton", [panelPtr] {
    menus::PlaySound("BtnClick");
    panelPtr->SetActive(false);
  });
  Closable(panel, close, true);
  panel.SetActive(false);
  return panel;
}

// A banner hung 120 below the top centre, returned hidden for its owner to show. Its background
// ignores taps. The text box starts at 110 from the left, 10 past the icon's edge at 100; longer
// messages wrap.
GameObject& Notice(Transform& root, const std::string& name, const std::string& text,
                   const std::string& sprite, const std::string& panelSprite) {
  GameObject& go = Place(root, name, Vec2(0.5f, 1), Vec2(0, -120), Vec2(720, 110));
  Fill(go, Vec4(1), panelSprite).SetRaycastTarget(false);
  Icon(go.transform(), "Icon", sprite, Vec2(0, 0.5f), Vec2(62, 0), Vec2(76));
  auto& label = TextAt(go.transform(), "Text", text, Vec2(0.5f), Vec2(40, 0), Vec2(580, 90), 32,
                       palette::kWhite);
  label.SetWrap(true);
  go.SetActive(false);
  return go;
}

}  // namespace

// Runs the three loaders for their checks alone and drops the results, so bad reward data is
// reported without building a panel.
void CheckRewardAssets() {
  (void)LoadWheel();
  (void)LoadCalendar();
  (void)LoadGift();
}

// Puts the ads manager and the notice panels on one object that covers the canvas but has no
// picture of its own. It needs nothing from the reward panels; BuildRewardPanels connects
// panels.SpinWheel to its SpinManager afterwards.
RewardedAdServices BuildRewardedAdServices(Transform& canvasRoot) {
  GameObject& go = Box(canvasRoot, "RewardedVideos", Vec2(0), Vec2(1));
  auto& ads = go.AddComponent<RewardedAdManager>();
  auto& panels = go.AddComponent<RewardAdPanels>();
  panels.Reward = &Notice(go.transform(), "RewardNotice", "Reward granted!", "Gift", "PanelGreen");
  panels.Skipped =
      &Notice(go.transform(), "SkippedNotice", "Video skipped: watch to the end to get the reward",
              "FaceSad", "PanelDark");
  panels.Failed = &Notice(go.transform(), "FailedNotice",
                          "No video right now \u2014 try again in a moment", "AdIcon",
                          "PanelDark");
  return {&ads, &panels};
}

// Builds all reward panels under one "Rewards" object and returns pointers to the parts. The order
// matters: each builder takes objects made by earlier ones, and the order of siblings decides what
// is drawn on top.
RewardPanels BuildRewardPanels(Transform& canvasRoot) {
  // Must come first: the loaders called by the builders look up every named prize sprite and
  // report those they cannot find.
  EnsureSprites();
  RewardPanels out;
  GameObject& root = Box(canvasRoot, "Rewards", Vec2(0), Vec2(1));
  auto& spin = root.AddComponent<SpinManager>();
  out.spin = &spin;

  // Built before the daily panel, whose calendar needs the box to open.
  RewardBox* box = &BuildRewardBox(root.transform());
  // The gift wakes before the handler that joins its claim event.
  out.gift = &BuildGift(root.transform(), root.transform());
  auto& handler = root.AddComponent<DailyRewardHandler>();
  out.dailyPanel = &BuildDailyPanel(root.transform(), out.calendar, handler, *box);
  // The chest opens over the calendar, the gift popup over both.
  box->gameObject().transform().SetAsLastSibling();
  // Found by the name BuildGift gave it and used without a null check, so the two names must stay
  // the same. Without these moves the daily panel, built after both, would cover them.
  root.transform().Find("DailyGiftPopup")->SetAsLastSibling();
  out.box = box;

  // Comes before the spin panel, whose video button keeps the ads pointer.
  out.video = BuildRewardedAdServices(root.transform());
  out.spinPanel = &BuildSpinPanel(root.transform(), spin, out.video.ads);
  // BuildSpinPanel sets _spinWheel, so this can be read only after that call.
  out.wheel = spin._spinWheel.get();
  // Despite its name, this field takes the SpinManager, not the SpinWheel graphic.
  out.video.panels->SpinWheel = &spin;
  // Notices over every panel.
  out.video.panels->gameObject().transform().SetAsLastSibling();
  return out;
}

}  // namespace scenes
