/*
 * Runs the synthesised sounds and the mixer offline, by asking for samples in blocks and looking
 * at their peak and at how many voices play. Play starts a voice, and only Mix moves time forward,
 * so a MixFor whose result is dropped serves as a wait. Some tests hold mixed output against the
 * same sound straight from SoundSynth, which shows the gain was 1. The last test covers Audio,
 * static state that outlives a test and forwards to the attached mixer.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

using volley::AudioMixer;
using volley::SoundId;
using volley::SoundSynth;

namespace {

constexpr int RATE = 44100;

// Sound ids run from 0 up to SI_Count, which ends the range and is itself no sound.
SoundId SoundAt(int index) {
    return static_cast<SoundId>(index);
}

/// Mixes `seconds` in blocks of the size a device asks for; returns every sample.
std::vector<float> MixFor(AudioMixer& mixer, double seconds, size_t block = 512) {
    std::vector<float> out(static_cast<size_t>(seconds * RATE));
    // The last block is cut to what is left: a second is 86 blocks of 512 and one of 68.
    for (size_t at = 0; at < out.size(); at += block) mixer.Mix(out.data() + at, std::min(block, out.size() - at));
    return out;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float sample : samples) {
        // Needed beside the maximum, because std::max(peak, NaN) keeps peak and would hide a NaN.
        // No samples give a peak of 0.
        EXPECT_TRUE(std::isfinite(sample));
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

} // namespace

TEST(SoundSynthTest, EverySoundIsAudibleInRangeAndTheSameEveryTime) {
    std::vector<std::vector<float>> made;
    for (int i = 0; i < static_cast<int>(SoundId::SI_Count); ++i) {
        const std::vector<float> first = SoundSynth::Make(SoundAt(i), RATE);
        const std::vector<float> again = SoundSynth::Make(SoundAt(i), RATE);
        ASSERT_FALSE(first.empty()) << i;
        ASSERT_EQ(first.size(), again.size()) << i;
        // Compares bits, so even 0.0 and -0.0 would differ.
        EXPECT_EQ(std::memcmp(first.data(), again.data(), first.size() * sizeof(float)), 0) << "sound " << i;
        EXPECT_GT(Peak(first), 0.05f) << "sound " << i << " is (nearly) silent";
        EXPECT_LE(Peak(first), 1.0f) << i;
        // After the last sample comes silence, and a jump down to it would be heard.
        EXPECT_LT(std::fabs(first.back()), 1e-3f) << "sound " << i << " ends on a click";
        for (const std::vector<float>& other : made) EXPECT_NE(first, other) << "sound " << i << " repeats another";
        made.push_back(first);
    }
}

TEST(SoundSynthTest, RefusesAnUnusableRateOrSound) {
    EXPECT_THROW(SoundSynth::Make(SoundId::SI_Win, 0), std::invalid_argument);
    EXPECT_THROW(SoundSynth::Make(SoundId::SI_Win, -44100), std::invalid_argument);
    EXPECT_THROW(SoundSynth::Make(SoundId::SI_Count, RATE), std::invalid_argument);
}

TEST(AudioMixerTest, FiftyArrowsAtOnceStayWithinRange) {
    struct Case {
        const char* what;
        size_t voices;
        SoundId sound;
    };
    // 64 voices so all fifty sound together; 16 as the game plays them.
    const Case cases[] = {{"bows, every voice", 64, SoundId::SI_BowRelease},
                          {"explosions, every voice", 64, SoundId::SI_Explosion},
                          {"bows, the game's limit", AudioMixer::DEFAULT_VOICES, SoundId::SI_BowRelease}};
    for (const Case& c : cases) {
        AudioMixer mixer(RATE, c.voices);
        // Equal sounds begun together add up peak on peak: at the audible floor of 0.05 checked
        // above, fifty would reach 2.5 without a limiter.
        for (int i = 0; i < 50; ++i) mixer.Play(c.sound);
        const std::vector<float> out = MixFor(mixer, 1.0);
        EXPECT_LE(Peak(out), AudioMixer::LIMIT + 1e-6f) << c.what; // the gain's rounding
        EXPECT_GT(Peak(out), 0.5f) << c.what << ": the limiter should not silence them";
    }
}

TEST(AudioMixerTest, LimiterRecoversAfterALoudBurst) {
    AudioMixer mixer(RATE, 64);
    for (int i = 0; i < 50; ++i) mixer.Play(SoundId::SI_ArrowHit);
    MixFor(mixer, 0.5); // the hits are over; the gain has had time to come back
    mixer.Play(SoundId::SI_Pickup);
    const std::vector<float> out = MixFor(mixer, 0.3);
    // Equal to the bare sound only if the gain is back at 1. The hits last 0.12 s, which leaves
    // about 0.38 s for that.
    EXPECT_NEAR(Peak(out), Peak(SoundSynth::Make(SoundId::SI_Pickup, RATE)), 1e-4f);
}

TEST(AudioMixerTest, PastTheVoiceLimitTheOldestSoundGives) {
    AudioMixer mixer(RATE, 4);
    mixer.Play(SoundId::SI_Win); // a second long
    for (int i = 0; i < 4; ++i) mixer.Play(SoundId::SI_ArrowHit); // 0.12 s each
    // The fourth hit finds Win and three hits in the four voices and takes the place of Win. Had a
    // hit gone instead, Win would still play after 0.2 s.
    EXPECT_EQ(mixer.PlayingVoices(), 4u);
    MixFor(mixer, 0.2);
    EXPECT_EQ(mixer.PlayingVoices(), 0u) << "the long win sound was the oldest and should have been dropped";
}

TEST(AudioMixerTest, MutedIsSilentAndForgetsWhatPlayed) {
    AudioMixer mixer(RATE);
    mixer.Play(SoundId::SI_Lose);
    mixer.SetMuted(true);
    mixer.Play(SoundId::SI_Win);
    EXPECT_EQ(Peak(MixFor(mixer, 0.5)), 0.0f);
    mixer.SetMuted(false);
    EXPECT_EQ(Peak(MixFor(mixer, 0.5)), 0.0f) << "sounds raised while muted must not come back";
    // Shows that the mixer still works, so the silence before came from muting.
    mixer.Play(SoundId::SI_Win);
    EXPECT_GT(Peak(MixFor(mixer, 0.5)), 0.05f);
}

TEST(AudioMixerTest, OddGainsAndSoundsAreIgnoredOrClamped) {
    AudioMixer mixer(RATE);
    mixer.Play(SoundId::SI_Win, std::nanf(""));
    mixer.Play(SoundId::SI_Win, -1.0f);
    mixer.Play(SoundId::SI_Count);
    EXPECT_EQ(mixer.PlayingVoices(), 0u);
    mixer.Play(SoundId::SI_Pickup, 1000.0f);
    EXPECT_NEAR(Peak(MixFor(mixer, 0.3)), Peak(SoundSynth::Make(SoundId::SI_Pickup, RATE)), 1e-4f);
}

TEST(AudioMixerTest, TheSamePlaysMixTheSameSamples) {
    auto run = [] {
        AudioMixer mixer(RATE);
        mixer.Play(SoundId::SI_Explosion);
        std::vector<float> out = MixFor(mixer, 0.1, 300);
        mixer.Play(SoundId::SI_Recruit, 0.5f);
        const std::vector<float> rest = MixFor(mixer, 0.5, 300);
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST(AudioTest, PlaysIntoTheAttachedMixerOnlyAndKeepsTheMuteSetting) {
    volley::Audio::Play(SoundId::SI_Win); // nothing attached: nothing happens
    AudioMixer mixer(RATE);
    volley::Audio::SetMuted(true);
    volley::Audio::Attach(&mixer);
    EXPECT_TRUE(mixer.Muted()) << "the setting made before the device opened applies";
    volley::Audio::Play(SoundId::SI_Win);
    EXPECT_EQ(mixer.PlayingVoices(), 0u);
    volley::Audio::SetMuted(false);
    volley::Audio::Play(SoundId::SI_Win);
    EXPECT_EQ(mixer.PlayingVoices(), 1u);
    // Audio keeps the address of the local mixer, so it is detached before the test ends. The
    // count below stays at 1 because no Mix runs to finish the voice.
    volley::Audio::Attach(nullptr);
    volley::Audio::Play(SoundId::SI_Win);
    EXPECT_EQ(mixer.PlayingVoices(), 1u);
}
