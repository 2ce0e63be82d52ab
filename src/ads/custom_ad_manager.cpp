// The rotating cross-promotion banner and the fixed tile.
#include "ads/custom_ad_manager.hpp"

#include "platform/app/application.hpp"
#include "platform/core/log.hpp"

namespace {

// Missing data counts as an empty list, so callers that stop at 0 never dereference a null
// pointer.
size_t Count(const std::shared_ptr<const Tovo_CustomAdData>& data) {
  return data ? data->_ads.size() : 0;
}

bool InRange(int32_t i, size_t count) { return i >= 0 && static_cast<size_t>(i) < count; }

bool OpenStorePage(const std::string& link) {
  // Nothing on show yet (an empty list): there is no page to open.
  if (link.empty()) {
    engine::Log::Info("Promoted game pressed with nothing on show");
    return false;
  }
  const std::string url = CrossPromotion::StoreLinkPrefix() + link;
  engine::Log::Info("Promoted game pressed: opening " + url);
  return engine::Application::OpenURL(url);
}

}  // namespace

// --- the rotating banner

void Tovo_CustomAdManager::OnEnable() { StartSequence(Rotate()); }

// Sequences end with the object, not with the component, so a disabled banner stops its own.
void Tovo_CustomAdManager::OnDisable() { StopAllSequences(); }

// One turn with the default times shows an entry for 2 seconds, then runs the 1 second transition
// to the next. An empty list keeps the loop waiting, so data assigned later is picked up. Only
// stopping the sequence ends it.
engine::Sequence Tovo_CustomAdManager::Rotate() {
  for (;;) {
    ChangeAd();
    co_await engine::WaitRealtime(_waitTime);
    LoadNextAd();
    co_await engine::WaitRealtime(_transitionTime);
  }
}

void Tovo_CustomAdManager::ChangeAd() {
  const size_t n = Count(_AdsData);
  // The index wraps here, not where it is advanced: with three entries it reaches 3 after the last
  // and returns to 0. This also covers a list that got shorter.
  if (!InRange(_i, n)) _i = 0;
  if (n == 0) return;
  const AdData& ad = _AdsData->_ads[static_cast<size_t>(_i)];
  if (AdImg) AdImg->SetSprite(ad._bannerSprite);
  if (NameText) NameText->SetText(ad._name);
  // The link is kept apart from the index, which already points to the next entry while this one
  // is on show.
  _link = ad._link;
  if (_useCustomColor) {
    if (_outline) _outline->SetEffectColor(ad._color);
    if (NameBG) NameBG->SetColor(ad._color);
    if (AdIcon) AdIcon->SetColor(ad._color);
  }
  _i = _i + 1;
}

void Tovo_CustomAdManager::LoadNextAd() {
  const size_t n = Count(_AdsData);
  if (n == 0) return;
  // This picks the entry ChangeAd will show next, by the same wrap but without moving the index,
  // so the transition ends on the matching picture.
  const AdData& next = _AdsData->_ads[InRange(_i, n) ? static_cast<size_t>(_i) : 0];
  if (NextImg) NextImg->SetSprite(next._bannerSprite);
  if (_nextAnim) _nextAnim->SetTrigger(kTransitionTrigger);
}

bool Tovo_CustomAdManager::OpenAd() { return OpenStorePage(_link); }

// --- the fixed tile

void Tovo_CustomIconAdManager::Start() {
  if (_rotate) {
    // Shared by all tiles and starting at -1, so with three entries successive tiles show 0, 1, 2,
    // then 0 again.
    static int32_t shown = -1;
    const size_t n = Count(_AdsData);
    // The test for an empty list also prevents a modulo by zero.
    if (n > 0) _i = shown = static_cast<int32_t>((static_cast<size_t>(shown + 1)) % n);
  }
  LoadAd();
}

void Tovo_CustomIconAdManager::LoadAd() {
  const size_t n = Count(_AdsData);
  if (!InRange(_i, n)) _i = 0;
  if (n == 0) return;
  const AdData& ad = _AdsData->_ads[static_cast<size_t>(_i)];
  if (AdImg) AdImg->SetSprite(ad._bannerSprite);
  _link = ad._link;
  if (_useCustomColor && AdIcon) AdIcon->SetColor(ad._color);
}

bool Tovo_CustomIconAdManager::OpenAd() { return OpenStorePage(_link); }
