// The one audio manager of the process: plays, stops, pauses and resumes the game's sounds
// by name. It survives scene loads; a copy brought in by a reloaded scene removes itself.
#pragma once

#include <string_view>
#include <vector>

#include "audio/sound.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

class AudioManager : public engine::Behaviour {
 public:
  // The live manager; reads as none once it is gone.
  static inline engine::Ref<AudioManager> instance;

  // In the order the scene sets them; the first record with a name wins.
  std::vector<Sound> sounds;

  void Awake() override;
  // Gives every record its own source on a child object "Sound_<index>_<name>".
  void Start() override;

  // A name without a record, or a record not bound yet, is ignored.
  void PlaySound(std::string_view _name);
  void StopSound(std::string_view _name);
  void Pause(std::string_view _name);
  void Resume(std::string_view _name);

 private:
  Sound* Find(std::string_view name);
};
