#pragma once

#include "platform/scene/Color.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace stackyard {

class AudioSystem;

// The player's settings: sound and haptics, each kept in the store (sound
// under "SoundMuted", 1 when off, as the game has always kept it; haptics
// under "HapticsOff", 1 when off) and handed to the engine's sound output and
// haptics service when the game starts and at every toggle. The settings
// panel's two buttons call ToggleSound and ToggleHaptics; their labels and
// colours show the state, and follow it when something else changes it (the
// window's M key).
class SettingsPanel : public Component {
    STACKYARD_COMPONENT(SettingsPanel)
public:
    static constexpr const char* kSoundMutedKey = "SoundMuted";
    static constexpr const char* kHapticsOffKey = "HapticsOff";

    Ref<Text> soundLabel;
    Ref<Text> hapticsLabel;
    Ref<Image> soundSwitch;
    Ref<Image> hapticsSwitch;
    Color onColor{0.18f, 0.75f, 0.44f, 1.0f};
    Color offColor{0.42f, 0.45f, 0.5f, 1.0f};

    void OnCreate() override;
    void OnFrame() override;

    void ToggleSound();
    void ToggleHaptics();

    bool soundOn() const;
    bool hapticsOn() const;

    static void Describe(Describer<SettingsPanel>& d);

private:
    // The engine's sound system, found once (systems stay for the engine's life).
    AudioSystem* audio() const;
    void Show(bool sound, bool haptics);
    mutable AudioSystem* audio_ = nullptr;
    int shown_ = -1;  // the state the labels show: bit 0 sound, bit 1 haptics
};

}  // namespace stackyard
