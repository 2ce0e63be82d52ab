// The audio manager.
#include "audio/audio_manager.hpp"

#include <fmt/format.h>

#include "platform/core/game_object.hpp"
#include "platform/core/prefab.hpp"

void AudioManager::Awake() {
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    return;
  }
  if (instance.get() != this) {
    // Destroy waits for the end of the frame; deactivating first keeps this copy (and
    // anything else on its object) from ever starting or running in between.
    gameObject().SetActive(false);
    engine::Destroy(gameObject());
  }
}

void AudioManager::Start() {
  for (size_t i = 0; i < sounds.size(); ++i) {
    engine::GameObject& child =
        engine::GameObject::Create(fmt::format("Sound_{}_{}", i, sounds[i].name), &transform());
    auto& source = child.AddComponent<engine::AudioSource>();
    // Sounds start only when asked for, also if this object is ever re-enabled.
    source.playOnAwake = false;
    sounds[i].SetSource(source);
  }
}

Sound* AudioManager::Find(std::string_view name) {
  for (Sound& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

void AudioManager::PlaySound(std::string_view _name) {
  if (Sound* s = Find(_name)) s->Play();
}

void AudioManager::StopSound(std::string_view _name) {
  if (Sound* s = Find(_name)) s->Stop();
}

void AudioManager::Pause(std::string_view _name) {
  if (Sound* s = Find(_name))
    if (engine::AudioSource* src = s->source.get()) src->Pause();
}

void AudioManager::Resume(std::string_view _name) {
  if (Sound* s = Find(_name))
    if (engine::AudioSource* src = s->source.get()) src->UnPause();
}
