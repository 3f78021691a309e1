/*
 * Connects the sound and haptics switches to the engine and the store. OnCreate applies the stored
 * choices, the toggles flip the live state and save it, and OnFrame reads the live state back so
 * the widgets follow changes made elsewhere. Show is the single place that writes the widgets.
 */
#include "game/ui/SettingsPanel.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"
#include "platform/services/Haptics.h"
#include "platform/store/KeyValueStore.h"

namespace stackyard {

void SettingsPanel::Describe(Describer<SettingsPanel>& d) {
    d.Field("soundLabel", &SettingsPanel::soundLabel)
        .Field("hapticsLabel", &SettingsPanel::hapticsLabel)
        .Field("soundSwitch", &SettingsPanel::soundSwitch)
        .Field("hapticsSwitch", &SettingsPanel::hapticsSwitch)
        .Field("onColor", &SettingsPanel::onColor)
        .Field("offColor", &SettingsPanel::offColor)
        .Operation("ToggleSound", &SettingsPanel::ToggleSound)
        .Operation("ToggleHaptics", &SettingsPanel::ToggleHaptics);
}

// Before anything plays or pulses, so a player who turned them off never
// hears the first note of the music.
void SettingsPanel::OnCreate() {
    Engine& e = engine();
    // Without a store the engine's current settings stay as they are.
    if (!e.store) {
        return;
    }
    if (auto* audio = e.FindSystem<AudioSystem>()) {
        audio->backend().SetMuted(e.store->GetInt(kSoundMutedKey) != 0);
    }
    if (e.haptics) {
        e.haptics->enabled = e.store->GetInt(kHapticsOffKey) == 0;
    }
}

AudioSystem* SettingsPanel::audio() const {
    // A failed search is not remembered, so a sound system added later is still found.
    if (!audio_) {
        audio_ = engine().FindSystem<AudioSystem>();
    }
    return audio_;
}

bool SettingsPanel::soundOn() const {
    const AudioSystem* sound = audio();
    // No sound system reads as off, so the label then says "Sound: OFF".
    return sound && !sound->backend().muted();
}

bool SettingsPanel::hapticsOn() const {
    return engine().haptics && engine().haptics->enabled;
}

void SettingsPanel::OnFrame() {
    Show(soundOn(), hapticsOn());
}

void SettingsPanel::ToggleSound() {
    AudioSystem* sound = audio();
    if (!sound) {
        return;
    }
    // Flips what the output is doing now, not the stored value, so a change made elsewhere is
    // respected.
    const bool muted = !sound->backend().muted();
    sound->backend().SetMuted(muted);
    if (engine().store) {
        engine().store->SetInt(kSoundMutedKey, muted ? 1 : 0);
    }
    Show(!muted, hapticsOn());
}

void SettingsPanel::ToggleHaptics() {
    Haptics* haptics = engine().haptics.get();
    if (!haptics) {
        return;
    }
    haptics->enabled = !haptics->enabled;
    if (engine().store) {
        // The key stores "off", so the value is the inverse of enabled: turning haptics off writes
        // 1.
        engine().store->SetInt(kHapticsOffKey, haptics->enabled ? 0 : 1);
    }
    Show(soundOn(), haptics->enabled);
}

void SettingsPanel::Show(bool sound, bool haptics) {
    // Packs both switches into one number: sound alone is 1, haptics alone 2, both 3. The initial
    // -1 matches none of these, so the first call always writes the widgets. A colour changed at
    // run time shows only at the next change of state.
    const int state = (sound ? 1 : 0) | (haptics ? 2 : 0);
    if (state == shown_) {
        return;
    }
    shown_ = state;
    if (Text* label = soundLabel.Get()) {
        label->text = sound ? "Sound: ON" : "Sound: OFF";
    }
    if (Text* label = hapticsLabel.Get()) {
        label->text = haptics ? "Haptics: ON" : "Haptics: OFF";
    }
    if (Image* image = soundSwitch.Get()) {
        image->color = sound ? onColor : offColor;
    }
    if (Image* image = hapticsSwitch.Get()) {
        image->color = haptics ? onColor : offColor;
    }
}

}  // namespace stackyard
