// WAV decoding, the mixer, the silent device and AudioSource.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "tests/platform/SceneFixture.h"

namespace {

// Appends the low byte first, since RIFF numbers are little-endian: 0x1234 becomes 34 12. Shifting
// instead of copying memory gives the same bytes on every host.
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A WAV file with the given format and raw sample bytes; `declaredData` overrides the data size.
std::string MakeWav(uint16_t code, int channels, int rate, int bits, const std::string& pcm,
                    int64_t declaredData = -1) {
  // The 16-byte format block, in the order a WAV reader expects: code, channels, rate, bytes per
  // second, bytes per frame, bits per sample. Mono 16-bit at 8000 Hz gives 16000 bytes per second
  // and 2 bytes per frame.
  std::string fmt;
  Put16(fmt, code);
  Put16(fmt, static_cast<uint16_t>(channels));
  Put32(fmt, static_cast<uint32_t>(rate));
  Put32(fmt, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(fmt, static_cast<uint16_t>(channels * bits / 8));
  Put16(fmt, static_cast<uint16_t>(bits));
  std::string body = "WAVE";
  body += "LIST";  // an unrelated odd-sized chunk before fmt, padded
  // The size says 3 although 4 bytes follow, because RIFF does not count the pad byte. A reader
  // that stepped on by 3 would look for "fmt " one byte too early, so every file built here also
  // tests the padding rule.
  Put32(body, 3);
  body += std::string("abc\0", 4);
  body += "fmt ";
  Put32(body, static_cast<uint32_t>(fmt.size()));
  body += fmt;
  body += "data";
  // Any value from 0 up replaces the size, so 0 can be declared too; only a negative one means the
  // real size. The bytes themselves are never changed to fit.
  Put32(body, static_cast<uint32_t>(declaredData >= 0 ? declaredData : static_cast<int64_t>(pcm.size())));
  body += pcm;
  std::string out = "RIFF";
  // The RIFF size counts from "WAVE" onwards and leaves out the tag and the size field, 8 bytes in
  // all.
  Put32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

// Packs signed samples as raw bytes. The cast keeps the two's complement bits: -8192 is 0xE000 and
// is stored as 00 E0.
std::string Pcm16(std::initializer_list<int16_t> v) {
  std::string s;
  for (int16_t x : v) Put16(s, static_cast<uint16_t>(x));
  return s;
}

// Builds a clip in memory, so the mixer and device tests do not depend on a decoder. With one
// channel a sample is a frame, so the length is samples over rate: 100 samples at 100 Hz last one
// second. The rate must not be 0.
std::shared_ptr<const ll::AudioClip> MonoClip(std::vector<float> samples, int rate, std::string name = "test") {
  auto c = std::make_shared<ll::AudioClip>();
  c->name = std::move(name);
  c->sampleRate = rate;
  c->channels = 1;
  c->samples = std::move(samples);
  c->length = static_cast<float>(c->samples.size()) / static_cast<float>(rate);
  return c;
}

}  // namespace

// ---- WAV decoding ----

TEST(WavTest, DecodesEachSampleFormatToTheSameScale) {
  struct Case {
    const char* what;
    uint16_t code;
    int bits;
    std::string pcm;
    float first, second;
  };
  float half = 0.5f, minusQuarter = -0.25f;
  std::string f32(8, '\0');
  std::memcpy(f32.data(), &half, 4);
  std::memcpy(f32.data() + 4, &minusQuarter, 4);
  // Each format stores the same two values. 16-bit: 16384 / 32768 = 0.5. 8-bit is centred on 128:
  // (192 - 128) / 128 = 0.5 and (96 - 128) / 128 = -0.25. 24-bit: 0x400000 / 0x800000 = 0.5, and
  // 0xE00000 must be sign-extended to give -0.25. The 24-bit text needs its explicit length, or it
  // would end at its first zero byte.
  const Case cases[] = {
      {"16-bit", 1, 16, Pcm16({16384, -8192}), 0.5f, -0.25f},
      {"8-bit unsigned", 1, 8, std::string{static_cast<char>(192), static_cast<char>(96)}, 0.5f, -0.25f},
      {"24-bit", 1, 24, std::string("\x00\x00\x40\x00\x00\xE0", 6), 0.5f, -0.25f},
      {"float", 3, 32, f32, 0.5f, -0.25f},
  };
  for (const Case& c : cases) {
    auto clip = ll::ParseWav("t.wav", MakeWav(c.code, 1, 8000, c.bits, c.pcm));
    ASSERT_TRUE(clip) << c.what;
    ASSERT_EQ(clip->samples.size(), 2u) << c.what;
    EXPECT_NEAR(clip->samples[0], c.first, 1e-6) << c.what;
    EXPECT_NEAR(clip->samples[1], c.second, 1e-6) << c.what;
    EXPECT_FLOAT_EQ(clip->length, 2.f / 8000.f) << c.what;
  }
}

// Eight samples in two channels are 4 frames, which last one second at 4 Hz. Dividing the sample
// count by the rate would give 2 seconds.
TEST(WavTest, StereoLengthCountsFramesNotSamples) {
  auto clip = ll::ParseWav("s.wav", MakeWav(1, 2, 4, 16, Pcm16({1, 2, 3, 4, 5, 6, 7, 8})));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->Frames(), 4);
  EXPECT_FLOAT_EQ(clip->length, 1.f);
}

TEST(WavTest, CutShortDataKeepsWholeFramesWithAWarning) {
  ll::LogCapture cap;
  ll::SetLogStderrEnabled(false);
  // Declares 8 bytes, carries 5: two whole 16-bit frames survive.
  std::string pcm = Pcm16({100, 200}) + "x";
  auto clip = ll::ParseWav("cut.wav", MakeWav(1, 1, 8000, 16, pcm, 8));
  // Switched back on before the ASSERT, which leaves the test at once when it fails and would keep
  // stderr muted for the tests after it.
  ll::SetLogStderrEnabled(true);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Frames(), 2);
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Warning, "cut.wav: the data chunk is cut short; 2 frames kept"));
}

TEST(WavTest, DamagedFilesGiveOneErrorLineAndNothing) {
  struct Case {
    std::string bytes;
    const char* line;
  };
  std::string noData = MakeWav(1, 1, 8000, 16, "");
  // Renaming the tag leaves a well-formed chunk of an unknown kind, so the reader gets through the
  // whole file and only then finds that no data came.
  noData.replace(noData.find("data"), 4, "junk");
  // The zero channel count and zero rate matter because both end up as divisors: frames are bytes
  // over frame size, and length is frames over rate.
  const Case cases[] = {
      {"", "bad.wav: not a RIFF/WAVE file"},
      {"RIFF\x04\x00\x00\x00WAVX", "bad.wav: not a RIFF/WAVE file"},
      {MakeWav(2, 1, 8000, 4, Pcm16({1})), "bad.wav: sample format 2 is not supported (PCM or float only)"},
      {MakeWav(1, 1, 8000, 12, Pcm16({1})), "bad.wav: 12-bit PCM is not supported"},
      {MakeWav(1, 0, 8000, 16, Pcm16({1})), "bad.wav: 0 channels is out of range"},
      {MakeWav(1, 1, 0, 16, Pcm16({1})), "bad.wav: sample rate 0 is out of range"},
      {noData, "bad.wav: no data chunk"},
  };
  ll::SetLogStderrEnabled(false);
  for (const Case& c : cases) {
    // A new capture for each case, so that the count of exactly one error holds for that file
    // alone.
    ll::LogCapture cap;
    EXPECT_FALSE(ll::ParseWav("bad.wav", c.bytes)) << c.line;
    EXPECT_EQ(cap.Count(ll::LogLevel::Error), 1) << c.line;
    EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, c.line)) << c.line;
  }
  ll::SetLogStderrEnabled(true);
}

TEST(WavTest, ShippedClipsLoadAndMissingOnesAreSilent) {
  ll::res::SetRoot(LL_TEST_RESOURCES);
  for (const char* name : {"Sound/bgm", "Sound/catch", "Sound/sell", "Sound/coin"}) {
    auto clip = ll::LoadAudioClip(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_GT(clip->length, 0.05f) << name;
    // Compares the shared pointers, not the contents: the second load must return the very same
    // clip object.
    EXPECT_EQ(ll::LoadAudioClip(name), clip) << "cached";
  }
  ll::LogCapture cap;
  EXPECT_FALSE(ll::LoadAudioClip("Sound/nothing"));
  // A name that climbs out of the resource root is answered like a missing clip: null, and no log
  // entry.
  EXPECT_FALSE(ll::LoadAudioClip("../Sound/bgm"));
  EXPECT_TRUE(cap.Entries().empty());
}

namespace {
// Root mean square, a measure of loudness: samples 0.5 and -0.5 give 0.5, where a plain mean would
// give 0. An empty clip gives 0 instead of dividing by zero.
double Rms(const ll::AudioClip& c) {
  double sum = 0.0;
  for (float v : c.samples) sum += static_cast<double>(v) * v;
  return c.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(c.samples.size()));
}
}  // namespace

// The shipped music is an Ogg Vorbis piece of at least a minute, small enough for the web
// build's budget, and no effect is drowned by it: each is at least as loud (RMS over its own
// length) as the music over the whole piece.
TEST(OggTest, TheMusicIsAMinuteLongSmallAndQuieterThanEveryEffect) {
  ll::res::SetRoot(LL_TEST_RESOURCES);
  const auto file = ll::res::Resolve("Sound/bgm", {".ogg"});
  ASSERT_TRUE(file) << "the music ships as Sound/bgm.ogg";
  EXPECT_LE(std::filesystem::file_size(*file), 300u * 1024u);
  auto music = ll::LoadAudioClip("Sound/bgm");
  ASSERT_TRUE(music);
  EXPECT_GE(music->length, 60.f);
  // The stretch comparison below relies on one channel, since it takes the sample rate times 4 as
  // four seconds of samples.
  EXPECT_EQ(music->channels, 1);
  EXPECT_GT(music->sampleRate, 0);
  const double musicRms = Rms(*music);
  // Without this floor, silent music would let every effect pass the loudness comparison at the
  // end.
  EXPECT_GT(musicRms, 0.02) << "the music is not silence";
  // No stretch of it repeats the first four seconds: it is a piece, not one bar looped.
  const size_t bar = static_cast<size_t>(music->sampleRate) * 4u;
  // More than four stretches of samples mean the loop below compares at least three of them with
  // the first, so it cannot pass by never running.
  ASSERT_GT(music->samples.size(), 4 * bar);
  // Takes the mean absolute difference from the opening four seconds; an exact repeat would give
  // 0. A tail shorter than one stretch is not compared.
  for (size_t start = bar; start + bar <= music->samples.size(); start += bar) {
    double diff = 0.0;
    for (size_t i = 0; i < bar; ++i) diff += std::abs(music->samples[start + i] - music->samples[i]);
    EXPECT_GT(diff / static_cast<double>(bar), 0.005) << "seconds " << start / music->sampleRate;
  }
  for (const char* name : {"Sound/catch", "Sound/sell", "Sound/coin", "Sound/upgrade", "Sound/door"}) {
    auto clip = ll::LoadAudioClip(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GE(Rms(*clip), musicRms) << name;
  }
}

TEST(OggTest, DamagedStreamsGiveOneErrorLineAndNothing) {
  ll::res::SetRoot(LL_TEST_RESOURCES);
  const auto file = ll::res::Resolve("Sound/bgm", {".ogg"});
  ASSERT_TRUE(file);
  const auto good = ll::res::ReadBytes("Sound/bgm", {".ogg"});
  ASSERT_TRUE(good);
  std::string noHeaders = *good;
  // The first Ogg page has a 27-byte header and one length byte, so its packet starts at byte 28.
  // The "OggS" tag survives and passes the file type check, while the Vorbis headers are ruined
  // and the decoder itself has to refuse.
  for (size_t i = 28; i < 200 && i < noHeaders.size(); ++i) noHeaders[i] = 'x';
  struct Case {
    std::string bytes;
    const char* line;
  };
  const Case cases[] = {
      {"", "bad.ogg: not an Ogg file"},
      {std::string("RIFF\x04\x00\x00\x00WAVE", 12), "bad.ogg: not an Ogg file"},
      {std::string("OggS") + std::string(60, '\0'), "bad.ogg: not a Vorbis stream the decoder can read"},
      {noHeaders, "bad.ogg: not a Vorbis stream the decoder can read"},
  };
  ll::SetLogStderrEnabled(false);
  for (const Case& c : cases) {
    ll::LogCapture cap;
    EXPECT_FALSE(ll::ParseOgg("bad.ogg", c.bytes)) << c.line;
    EXPECT_EQ(cap.Count(ll::LogLevel::Error), 1) << c.line;
    EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, c.line)) << c.line;
  }
  // Cut off part way: what decodes is kept.
  ll::LogCapture cap;
  auto cut = ll::ParseOgg("cut.ogg", std::string_view(*good).substr(0, good->size() / 2));
  ll::SetLogStderrEnabled(true);
  ASSERT_TRUE(cut);
  EXPECT_GT(cut->length, 5.f);
  EXPECT_LT(cut->length, 60.f);
  EXPECT_EQ(cap.Count(ll::LogLevel::Error), 0);
}

// ---- mixer ----

TEST(AudioMixerTest, MonoVoiceReachesBothChannelsAtItsVolume) {
  ll::AudioMixer m(4, 2);
  m.Start(1, MonoClip({0.5f, -0.5f}, 4), false, 0.5f);
  // Filled with 9 so that the test sees Mix overwrite the buffer, the silent part included,
  // instead of adding to what is there. Three stereo frames take 6 floats.
  float out[6] = {9, 9, 9, 9, 9, 9};
  m.Mix(out, 3);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.25f);
  EXPECT_FLOAT_EQ(out[2], -0.25f);
  EXPECT_FLOAT_EQ(out[3], -0.25f);
  EXPECT_FLOAT_EQ(out[4], 0.f) << "after the end of a one-shot the output is silence";
  EXPECT_FALSE(m.IsPlaying(1));
  EXPECT_EQ(m.VoiceCount(), 0);
}

TEST(AudioMixerTest, LoopingVoiceWrapsAndOneShotsOverlapAndClip) {
  ll::AudioMixer m(4, 1);
  m.Start(1, MonoClip({0.1f, 0.2f}, 4), true, 1.f);
  m.Start(2, MonoClip({0.9f, 0.9f, 0.9f}, 4), false, 1.f);
  float out[6];
  m.Mix(out, 6);
  // The one-shot ends after three frames, so the last three show the loop alone. It carries on
  // with 0.2 at index 3, which proves that it kept its place and wrapped without a gap.
  const float want[6] = {1.f, 1.f, 1.f, 0.2f, 0.1f, 0.2f};  // 0.1 + 0.9 = 1.0, 0.2 + 0.9 clipped
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out[i], want[i]) << i;
  EXPECT_TRUE(m.IsPlaying(1));
  EXPECT_FALSE(m.IsPlaying(2));
}

TEST(AudioMixerTest, VolumeStopAndResamplingApply) {
  ll::AudioMixer m(8, 1);
  // A 4 Hz clip on an 8 Hz output: every other output frame lies half-way between two clip frames.
  m.Start(1, MonoClip({0.f, 0.4f, 0.8f}, 4), false, 1.f);
  float out[4];
  m.Mix(out, 4);
  EXPECT_FLOAT_EQ(out[0], 0.f);
  EXPECT_FLOAT_EQ(out[1], 0.2f);
  EXPECT_FLOAT_EQ(out[2], 0.4f);
  EXPECT_FLOAT_EQ(out[3], 0.6f);
  m.SetVolume(1, 0.5f);
  // The voice moves half a clip frame per output frame, so after four it stands at clip frame 2.
  // That sample is 0.8, and the new volume of 0.5 makes it 0.4.
  m.Mix(out, 1);
  EXPECT_FLOAT_EQ(out[0], 0.4f);
  m.Stop(1);
  m.Mix(out, 1);
  EXPECT_FLOAT_EQ(out[0], 0.f);
  EXPECT_FLOAT_EQ(ll::ClampVolume(2.f), 1.f);
  EXPECT_FLOAT_EQ(ll::ClampVolume(-1.f), 0.f);
  // Every comparison with NaN is false, so two plain range checks would let it through to the mix;
  // it has to come out as silence.
  EXPECT_FLOAT_EQ(ll::ClampVolume(std::nanf("")), 0.f);
}

// ---- silent device and AudioSource ----

class AudioSourceTest : public ll::test::SceneFixture {
 protected:
  // The base reset runs first because it empties the scene, and the speaker must be made after it.
  // The silent device goes in before any test plays, so every start is recorded there.
  void SetUp() override {
    SceneFixture::SetUp();
    ll::SetAudioDevice(std::make_unique<ll::SilentAudioDevice>());
    dev = ll::GetSilentAudioDevice();
    go = ll::Scene::Main().CreateObject("Speaker");
    src = go->AddComponent<ll::AudioSource>();
  }
  // Moves the clock without running a frame, so the end of a sound shows up from clock time alone.
  void Advance(float seconds) { ll::Clock::Main().Advance(seconds); }

  // None of these pointers owns its object: the device was handed to the engine, and the scene
  // holds the speaker with its source. The device outlives ResetEverything, which the reset test
  // relies on; the speaker does not.
  ll::SilentAudioDevice* dev{nullptr};
  ll::GameObject* go{nullptr};
  ll::AudioSource* src{nullptr};
};

TEST_F(AudioSourceTest, SilentDeviceRecordsStartsAndEndsOneShotsAfterTheirLength) {
  auto clip = MonoClip(std::vector<float>(100, 0.f), 100, "Sound/fx");  // one second
  Advance(2.f);
  src->SetVolume(0.5f);
  src->PlayOneShot(clip, 0.5f);
  ASSERT_EQ(dev->Played().size(), 1u);
  EXPECT_EQ(dev->Played()[0].name, "Sound/fx");
  EXPECT_DOUBLE_EQ(dev->Played()[0].time, 2.0);
  EXPECT_FALSE(dev->Played()[0].loop);
  // The source volume times the one-shot's own scale: 0.5 * 0.5.
  EXPECT_FLOAT_EQ(dev->Played()[0].volume, 0.25f);
  EXPECT_TRUE(src->IsPlaying());
  Advance(0.5f);
  dev->SetPaused(true);
  Advance(5.f);  // paused time does not count
  EXPECT_TRUE(src->IsPlaying());
  dev->SetPaused(false);
  // The sound has now run 0.5 + 0.6 = 1.1 seconds of unpaused time, just past its length of one
  // second.
  Advance(0.6f);
  EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, PlayReplacesTheMainVoiceWhileOneShotsOverlap) {
  auto music = MonoClip(std::vector<float>(10, 0.f), 10, "Sound/music");
  auto fx = MonoClip(std::vector<float>(10, 0.f), 10, "Sound/fx");
  src->SetClip(music);
  src->SetLoop(true);
  src->Play();
  src->PlayOneShot(fx);
  src->PlayOneShot(fx);
  src->Play();  // restarts the music, the effects go on
  // Four starts but three voices: the second Play stopped the first music voice and left both
  // effects alone.
  EXPECT_EQ(dev->ActiveVoices(), 3);
  ASSERT_EQ(dev->Played().size(), 4u);
  EXPECT_TRUE(dev->Played()[0].loop);
  Advance(100.f);
  EXPECT_EQ(dev->ActiveVoices(), 1) << "the looping music outlives the effects";
  EXPECT_TRUE(src->IsPlaying());
  src->Stop();
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_EQ(dev->ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, ALongRunOfEffectsKeepsTheDeviceBounded) {
  auto fx = MonoClip(std::vector<float>(10, 0.f), 100, "Sound/fx");  // 0.1 s
  src->PlayOneShot(fx);
  // The id is copied now, because the record it comes from will be dropped during the run.
  const ll::VoiceId first = dev->Played().front().voice;
  for (int i = 0; i < 3 * static_cast<int>(ll::SilentAudioDevice::kMaxRecords); ++i) {
    // Longer than the 0.1 s clip, so each effect is over before the next one starts. Three times
    // the record limit makes the trimming happen repeatedly.
    Advance(0.2f);
    src->PlayOneShot(fx);
  }
  // Finished voices are forgotten, and the record keeps the latest starts only.
  EXPECT_EQ(dev->VoiceVolume(first), 0.f);
  EXPECT_EQ(dev->ActiveVoices(), 1);
  EXPECT_LE(dev->Played().size(), ll::SilentAudioDevice::kMaxRecords);
  // Trimming may drop a batch of old records at once, but at least half the limit must remain.
  EXPECT_GE(dev->Played().size(), ll::SilentAudioDevice::kMaxRecords / 2);
  EXPECT_NEAR(dev->Played().back().time, 0.2 * 3 * ll::SilentAudioDevice::kMaxRecords, 1e-3);
}

TEST_F(AudioSourceTest, VolumeChangesReachRunningVoices) {
  auto clip = MonoClip(std::vector<float>(10, 0.f), 10);
  src->SetClip(clip);
  src->Play();
  src->PlayOneShot(clip, 0.5f);
  src->SetVolume(0.4f);
  ASSERT_EQ(dev->Played().size(), 2u);
  const ll::VoiceId main = dev->Played()[0].voice, oneShot = dev->Played()[1].voice;
  EXPECT_FLOAT_EQ(dev->VoiceVolume(main), 0.4f);
  // A one-shot keeps its own scale when the source volume changes: 0.5 * 0.4 = 0.2, while the main
  // voice gets the plain 0.4.
  EXPECT_FLOAT_EQ(dev->VoiceVolume(oneShot), 0.2f);
  src->SetVolume(7.f);
  EXPECT_FLOAT_EQ(src->Volume(), 1.f);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsVoices) {
  auto clip = MonoClip(std::vector<float>(10, 0.f), 10);
  src->SetClip(clip);
  src->SetLoop(true);
  src->Play();
  go->SetActive(false);
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_EQ(dev->ActiveVoices(), 0);
  ll::LogCapture cap;
  ll::SetLogStderrEnabled(false);
  src->Play();  // inactive: refused with a warning
  ll::SetLogStderrEnabled(true);
  EXPECT_EQ(dev->ActiveVoices(), 0);
  EXPECT_EQ(cap.Count(ll::LogLevel::Warning), 1);
  go->SetActive(true);
  src->Play();
  // Exactly one voice: neither the one stopped by disabling nor the refused one has come back
  // beside the new start.
  EXPECT_EQ(dev->ActiveVoices(), 1);
  ll::Scene::Main().Destroy(go);
  // Destroy only queues the object; the flush carries it out, so the voices are checked after it.
  ll::Scene::Main().FlushDestroyed();
  EXPECT_EQ(dev->ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, ResetStopsVoicesAndForgetsRecords) {
  src->SetClip(MonoClip(std::vector<float>(10, 0.f), 10));
  src->SetLoop(true);
  src->Play();
  // The device stays installed but is emptied. The source belongs to the cleared scene and must
  // not be used from here on.
  ll::ResetEverything();
  EXPECT_EQ(dev->ActiveVoices(), 0);
  EXPECT_TRUE(dev->Played().empty());
}

// The SDL backend through SDL's dummy driver: it opens, takes voices and pauses.
TEST(SdlAudioDeviceTest, DummyDriverPlaysLoopsUntilStopped) {
  // Has to be set before the device is created, since SDL reads the variable when it chooses its
  // driver.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ll::SetLogStderrEnabled(false);
  auto dev = ll::CreateSdlAudioDevice();
  ll::SetLogStderrEnabled(true);
  if (!dev) GTEST_SKIP() << "SDL has no dummy audio driver here";
  EXPECT_STREQ(dev->Name(), "sdl");
  auto clip = MonoClip(std::vector<float>(48000, 0.1f), 48000);
  // Looped, so the one-second clip cannot run out while the checks below are made.
  const ll::VoiceId id = dev->Start(clip, true, 1.f);
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(dev->IsPlaying(id));
  dev->SetPaused(true);
  EXPECT_TRUE(dev->IsPaused());
  EXPECT_TRUE(dev->IsPlaying(id));
  dev->SetPaused(false);
  dev->Stop(id);
  EXPECT_FALSE(dev->IsPlaying(id));
  // Id 0 means that no voice was started, which is the answer for a null clip.
  EXPECT_EQ(dev->Start(nullptr, false, 1.f), 0u);
}

// The device opened in the background: silent until the opener is done, then the voices still
// sounding move over and the ids handed out before keep working; a failed open stays silent
// with the reason in the log; a pause made while waiting holds on the opened device.
TEST(DeferredAudioDeviceTest, PlaysSilentlyUntilOpenedThenMovesTheSoundingVoicesOver) {
  ll::ResetEverything();
  for (bool opens : {true, false}) {
    // Holds the opener back until the test releases it, so the waiting state can be checked
    // without depending on thread timing.
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    // Declared before the device because the opener writes it through a reference from its own
    // thread. The test reads it only after Wait.
    ll::SilentAudioDevice* opened = nullptr;
    ll::DeferredAudioDevice d([&, released](std::string& problem) -> std::unique_ptr<ll::AudioDevice> {
      released.wait();
      if (!opens) {
        problem = "audio: test output refused";
        return nullptr;
      }
      auto s = std::make_unique<ll::SilentAudioDevice>();
      opened = s.get();
      return s;
    });
    auto loop = MonoClip(std::vector<float>(480, 0.1f), 48000, "Sound/bgm");     // 10 ms
    auto shot = MonoClip(std::vector<float>(48000, 0.1f), 48000, "Sound/coin");  // 1 s
    auto gone = MonoClip(std::vector<float>(48, 0.1f), 48000, "Sound/tick");     // 1 ms
    const ll::VoiceId music = d.Start(loop, true, 0.5f);
    const ll::VoiceId coin = d.Start(shot, false, 1.f);
    const ll::VoiceId tick = d.Start(gone, false, 1.f);
    ASSERT_NE(music, 0u);
    EXPECT_FALSE(d.Poll()) << "still opening";
    EXPECT_TRUE(d.IsPlaying(music));
    // After 50 ms the 1 ms tick is over, the one-second coin still has 0.95 s left and the loop
    // goes on, so two of the three voices should move.
    ll::RunFrame(0.05f);  // the tick is over before the device is there
    d.SetPaused(true);
    // The capture and the pause both come before the release, so that no warning is missed and the
    // pause is really made while waiting.
    ll::LogCapture log;
    go.set_value();
    d.Wait();
    EXPECT_TRUE(d.Poll());
    if (!opens) {
      EXPECT_EQ(d.Opened(), nullptr);
      EXPECT_TRUE(log.Contains(ll::LogLevel::Warning, "audio: test output refused"));
      EXPECT_NE(d.Start(shot, false, 1.f), 0u) << "a silent game still hands out voices";
      continue;
    }
    ASSERT_EQ(d.Opened(), opened);
    std::vector<std::string> moved;
    for (const ll::PlayedSound& p : opened->Played()) moved.push_back(p.name + (p.loop ? " loop" : ""));
    // Sorted because the order in which voices move over is not part of the contract. The volume
    // check below finds the music by name for the same reason.
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(moved, (std::vector<std::string>{"Sound/bgm loop", "Sound/coin"}));
    EXPECT_TRUE(opened->IsPaused());
    EXPECT_TRUE(d.IsPlaying(music));
    EXPECT_FALSE(d.IsPlaying(tick));
    d.SetVolume(music, 0.2f);
    EXPECT_FLOAT_EQ(opened->VoiceVolume(opened->Played()[0].name == "Sound/bgm" ? opened->Played()[0].voice
                                                                                : opened->Played()[1].voice),
                    0.2f);
    d.Stop(music);
    d.Stop(coin);
    EXPECT_EQ(opened->ActiveVoices(), 0) << "the ids from before the open stop the moved voices";
  }
  // This test has no fixture to clean up after it, so it resets the process state itself.
  ll::ResetEverything();
}
