// The device's sound state: the fixed answer of this build, and the device's volume as a share
// of its maximum.

#include "sdk/providers/soundstate/SoundManager_Android.h"
#include "sdk/providers/soundstate/SoundManager_Any.h"
#include "sdk/providers/soundstate/SoundState.h"

#include <gtest/gtest.h>

#include <memory>

namespace sdk {
namespace {

// Checks the fixed answer of this build and the share computed from a device's volume and maximum,
// with a scripted object playing the device. The manager takes ownership of that object, so the
// test cannot ask it afterwards; volume reads are counted through a pointer to an int of the test,
// which has to outlive the manager.
class ScriptedSoundObject final : public ISoundStateNativeObject {
public:
    ScriptedSoundObject(int volume, int maxVolume, bool muted, int* calls)
        : _volume(volume), _maxVolume(maxVolume), _muted(muted), _calls(calls) {}
    int GetVolume() override {
        ++*_calls;
        return _volume;
    }
    int GetMaxVolume() override { return _maxVolume; }
    bool IsMuted() override { return _muted; }

private:
    int _volume, _maxVolume;
    bool _muted;
    int* _calls;
};

TEST(SoundState, ThisBuildAnswersFullVolumeAndNotMuted) {
    EXPECT_FLOAT_EQ(SoundState::GetVolume(), 1.0f);
    EXPECT_FALSE(SoundState::IsMuted());
    SoundManager_Any any;
    EXPECT_FLOAT_EQ(any.GetVolume(), 1.0f);
    EXPECT_FALSE(any.IsMuted());
}

TEST(SoundState, TheDevicesVolumeIsAShareOfItsMaximum) {
    int calls = 0;
    SoundManager_Android third(std::make_unique<ScriptedSoundObject>(5, 15, true, &calls));
    // 5 of 15 has to give about 0.333; dividing the two as integers would give 0.
    EXPECT_FLOAT_EQ(third.GetVolume(), 5.0f / 15.0f);
    EXPECT_TRUE(third.IsMuted());

    SoundManager_Android full(std::make_unique<ScriptedSoundObject>(15, 15, false, &calls));
    EXPECT_FLOAT_EQ(full.GetVolume(), 1.0f);
    EXPECT_FALSE(full.IsMuted());
}

// Two queries must reach the device twice, since a volume remembered from the first would miss
// later changes.
TEST(SoundState, EveryQueryAsksTheDeviceAgain) {
    int calls = 0;
    SoundManager_Android manager(std::make_unique<ScriptedSoundObject>(3, 10, false, &calls));
    manager.GetVolume();
    manager.GetVolume();
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace sdk
