// One named sound and its source.
#include "audio/sound.hpp"

#include "audio/game_sounds.hpp"

const engine::AudioClipPtr& Sound::Clip() {
  if (!clip && !clipName.empty()) clip = GameSounds::FindClip(clipName);
  return clip;
}

void Sound::SetSource(engine::AudioSource& _source) {
  source = &_source;
  _source.clip = clip;
  _source.outputAudioMixerGroup = mixer;
  _source.loop = loop;
}

void Sound::Play() {
  engine::AudioSource* s = source.get();
  if (!s) return;
  // SetSource copies the clip as it stands, which is null while only the name is known, so the
  // first play makes it here and later plays find it on the source.
  if (!s->clip) s->clip = Clip();
  s->volume = volume;
  s->pitch = pitch;
  s->Play();
}

void Sound::Stop() {
  if (engine::AudioSource* s = source.get()) s->Stop();
}
