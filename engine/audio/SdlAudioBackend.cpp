#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The mixer: a fixed table of voices shared with SDL's audio thread under the device lock.
class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int MaxVoices = 64;

    SdlAudioBackend() = default;
    // Closes the device but keeps SDL's audio subsystem: quitting it joins the driver's device
    // watcher thread, which sleeps in steps of 100 ms (ALSA), and would hold up the start-up when
    // there is no sound card, and every exit. The process's end reclaims it.
    ~SdlAudioBackend() override {
        if (_device != 0) {
            SDL_CloseAudioDevice(_device);
        }
    }

    // Opens the default device (float stereo at 48 kHz; SDL converts if the device differs).
    bool Open() {
        SDL_AudioSpec want{};
        want.freq = AudioSamples::Rate;
        want.format = AUDIO_F32SYS;
        want.channels = AudioSamples::Channels;
        want.samples = 1024;
        want.callback = &SdlAudioBackend::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (_device == 0) {
            return false;
        }
        SDL_PauseAudioDevice(_device, 0);
        return true;
    }

    bool PlaysSamples() const override { return true; }

    int Start(std::shared_ptr<const AudioSamples> samples, double startSeconds, bool loop,
              float volume) override {
        if (!samples || samples->Frames() == 0) {
            return 0;
        }
        return StartVoice([&](Voice& v) {
            v.samples = std::move(samples);
            v.cursor = std::min<std::size_t>(
                static_cast<std::size_t>(std::max(0.0, startSeconds) * AudioSamples::Rate),
                v.samples->Frames());
            v.loop = loop;
            v.volume = std::clamp(volume, 0.0f, 1.0f);
        });
    }

    int StartStream(std::shared_ptr<AudioStream> stream, float volume) override {
        if (!stream) {
            return 0;
        }
        return StartVoice([&](Voice& v) {
            v.stream = std::move(stream);
            v.volume = std::clamp(volume, 0.0f, 1.0f);
        });
    }

    void Stop(int voice) override {
        WithVoice(voice, [](Voice& v) {
            v.samples.reset();
            v.stream.reset();
        });
    }
    void SetPaused(int voice, bool paused) override {
        WithVoice(voice, [&](Voice& v) { v.paused = paused; });
    }
    void SetVolume(int voice, float volume) override {
        WithVoice(voice, [&](Voice& v) { v.volume = std::clamp(volume, 0.0f, 1.0f); });
    }
    void SetLoop(int voice, bool loop) override {
        WithVoice(voice, [&](Voice& v) { v.loop = loop; });
    }

    static void Callback(void* self, Uint8* stream, int bytes) {
        static_cast<SdlAudioBackend*>(self)->Mix(reinterpret_cast<float*>(stream),
                                                 static_cast<std::size_t>(bytes) / sizeof(float));
    }

private:
    struct Voice {
        std::shared_ptr<const AudioSamples> samples;
        std::shared_ptr<AudioStream> stream;
        std::size_t cursor = 0;  // frames
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;
    };

    bool IsFree(const Voice& v) const { return !v.samples && !v.stream; }

    // Sets up the first free voice with `init`; its id, or 0 when all are busy.
    template <class F>
    int StartVoice(F&& init) {
        SDL_LockAudioDevice(_device);
        int id = 0;
        for (int i = 0; i < MaxVoices; ++i) {
            if (IsFree(_voices[i])) {
                _voices[i] = Voice{};
                init(_voices[i]);
                id = i + 1;
                break;
            }
        }
        SDL_UnlockAudioDevice(_device);
        return id;
    }

    template <class F>
    void WithVoice(int voice, F&& f) {
        if (voice < 1 || voice > MaxVoices) {
            return;
        }
        SDL_LockAudioDevice(_device);
        f(_voices[voice - 1]);
        SDL_UnlockAudioDevice(_device);
    }

    // Runs on SDL's audio thread with the device locked.
    void Mix(float* out, std::size_t count) {
        std::fill(out, out + count, 0.0f);
        const std::size_t frames = count / AudioSamples::Channels;
        for (Voice& v : _voices) {
            if (v.paused) {
                continue;
            }
            if (v.stream) {
                MixStream(*v.stream, v.volume, out, frames);
                continue;
            }
            if (!v.samples) {
                continue;
            }
            const std::size_t total = v.samples->Frames();
            const std::int16_t* data = v.samples->data.data();
            const float gain = v.volume / 32768.0f;
            for (std::size_t f = 0; f < frames; ++f) {
                if (v.cursor >= total) {
                    if (!v.loop) {
                        break;
                    }
                    v.cursor = 0;
                }
                out[f * 2] += static_cast<float>(data[v.cursor * 2]) * gain;
                out[f * 2 + 1] += static_cast<float>(data[v.cursor * 2 + 1]) * gain;
                ++v.cursor;
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
        }
    }

    // Adds what the stream has (up to `frames`) to the mix; silence where it has run dry.
    void MixStream(AudioStream& stream, float volume, float* out, std::size_t frames) {
        const float gain = volume / 32768.0f;
        std::size_t done = 0;
        while (done < frames) {
            const std::size_t want = std::min(frames - done, StreamBatchFrames);
            const std::size_t got = stream.Read(std::span(_streamScratch).first(want * 2));
            for (std::size_t i = 0; i < got * 2; ++i) {
                out[done * 2 + i] += static_cast<float>(_streamScratch[i]) * gain;
            }
            if (got < want) {
                break;
            }
            done += got;
        }
    }

    static constexpr std::size_t StreamBatchFrames =
        4096;  // a whole device period at once: the stream's clock counts on it
    std::array<std::int16_t, StreamBatchFrames * AudioSamples::Channels> _streamScratch{};
    SDL_AudioDeviceID _device = 0;
    std::array<Voice, MaxVoices> _voices{};
};

// ALSA prints its own diagnostics to stderr while SDL looks for a device (a machine without a
// sound card gets a screenful of "cannot find card" lines). SDL reports the outcome itself, which
// the engine logs: ALSA's library is given a handler that keeps quiet. It is the same library SDL
// uses (linked into SDL or opened by it; opening it here first gives SDL this instance), reached
// by name so that the engine needs neither ALSA's headers nor a link to it.
void IgnoreAlsaDiagnostic(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaDiagnostics() {
    using SetErrorHandler = int (*)(decltype(&IgnoreAlsaDiagnostic) handler);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) {
        alsa = dlopen("libasound.so.2", RTLD_LAZY);
    }
    if (alsa == nullptr) {
        return;  // no ALSA on this machine: nothing to quieten
    }
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&IgnoreAlsaDiagnostic);
    }
    // The library stays loaded (SDL uses it); the handle is the process's for good.
}

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend() {
    QuietAlsaDiagnostics();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio device (") + SDL_GetError() + "): playing silently");
        return nullptr;
    }
    auto backend = std::make_unique<SdlAudioBackend>();
    if (!backend->Open()) {
        Log::Warning(std::string("cannot open the audio device (") + SDL_GetError() +
                     "): playing silently");
        return nullptr;
    }
    return backend;
}

}  // namespace engine
