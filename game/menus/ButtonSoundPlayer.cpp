/*
 * Wires each listed button to one shared audio source.
 */
#include "menus/ButtonSoundPlayer.h"

#include "core/SceneObject.h"

namespace redline {

void ButtonSoundPlayer::OnFirstFrame() {
  if (!audioSource) audioSource = Ref<AudioSource>::FromRaw(&Object().AddComponent<AudioSource>());
  for (const Ref<Button>& button : buttons) button->onClick.AddListener(*this, [this] { PlayClickSound(); });
}

void ButtonSoundPlayer::PlayClickSound() {
  // The clip is tested at each click, so one assigned after the wiring is heard too.
  if (AudioSource* source = audioSource.Get(); source && clickSound) source->PlayOneShot(clickSound);
}

}  // namespace redline
