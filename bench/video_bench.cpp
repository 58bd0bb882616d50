// The cost of the house-ad video (720 x 1280 VP9 with Opus sound, 30 frames a second).
// - Decode: every picture of the clip decoded and converted to RGBA, by the engine's WebM reader
//   (custom reading over the file, limits, checks) and by a bare libavformat / libavcodec /
//   libswscale loop in the same process; the ratio is the engine's overhead (goal: at most 1.1 x).
// - PlayerFrame: one engine frame on the main thread while a video player shows the clip in a
//   720 x 1280 render texture in real time (the decoding runs on its own thread); goal: under
//   2 ms a frame at the median.
//
//   build/release/bench/video_bench [CLIP.webm]   (default: the first clip in ExcludeBuild/DummyAd)
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/video/MediaSource.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/WebmReader.h"

namespace {

std::filesystem::path g_clip;

std::filesystem::path FirstHouseAd() {
    const auto folder =
        std::filesystem::path(SLINGCLIMB_SOURCE_ASSETS_DIR) / "ExcludeBuild" / "DummyAd";
    std::vector<std::filesystem::path> clips;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".webm") {
            clips.push_back(entry.path());
        }
    }
    std::sort(clips.begin(), clips.end());
    return clips.empty() ? std::filesystem::path() : clips.front();
}

void BM_DecodeEngine(benchmark::State& state) {
    std::vector<std::uint8_t> rgba;
    std::int64_t frames = 0;
    for (auto _ : state) {
        std::string error;
        auto reader = engine::WebmReader::Open(engine::OpenMediaFile(g_clip, error), false, error);
        if (!reader) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (auto r = reader->Next(); r == engine::WebmReader::Result::Picture;
             r = reader->Next()) {
            reader->CopyPicture(rgba);
            ++frames;
        }
    }
    state.SetItemsProcessed(frames);
}

void BM_DecodeBare(benchmark::State& state) {
    std::vector<std::uint8_t> rgba;
    std::int64_t frames = 0;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    for (auto _ : state) {
        AVFormatContext* format = nullptr;
        if (avformat_open_input(&format, g_clip.c_str(), nullptr, nullptr) < 0) {
            state.SkipWithError("cannot open the clip");
            break;
        }
        const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* codec = avcodec_find_decoder(format->streams[video]->codecpar->codec_id);
        AVCodecContext* decoder = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoder, format->streams[video]->codecpar);
        decoder->thread_count = 1;
        avcodec_open2(decoder, codec, nullptr);
        SwsContext* scaler = nullptr;
        auto drain = [&] {
            while (avcodec_receive_frame(decoder, frame) == 0) {
                scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                              static_cast<AVPixelFormat>(frame->format),
                                              frame->width, frame->height, AV_PIX_FMT_RGBA,
                                              SWS_POINT, nullptr, nullptr, nullptr);
                rgba.resize(static_cast<std::size_t>(frame->width) * frame->height * 4 + 256);
                std::uint8_t* planes[4] = {rgba.data()};
                const int strides[4] = {frame->width * 4};
                sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
                ++frames;
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == video) {
                avcodec_send_packet(decoder, packet);
                drain();
            }
            av_packet_unref(packet);
        }
        avcodec_send_packet(decoder, nullptr);
        drain();
        sws_freeContext(scaler);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    state.SetItemsProcessed(frames);
}

// Paced in real time (one frame each 1/60 s, as the game runs), timing only the frame itself.
void BM_PlayerFrame(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    engine::Engine engine;
    engine::Resources::SetRoot(g_clip.parent_path());
    engine::RegisterVideoLoaders();
    auto clip = engine::Resources::Load<engine::VideoClip>(g_clip.stem().string());
    auto& player = engine::GameObject::Create("ad").AddComponent<engine::VideoPlayer>();
    player.SetTargetTexture(std::make_shared<engine::RenderTexture>(720, 1280, 24));
    player.SetLooping(true);
    player.SetClip(clip);
    player.Play();
    engine.RunFrames(10);
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        const auto start = std::chrono::steady_clock::now();
        engine.RunFrame();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    g_clip = argc > 1 ? std::filesystem::path(argv[1]) : FirstHouseAd();
    if (g_clip.empty() || !std::filesystem::exists(g_clip)) {
        std::fprintf(stderr, "video_bench: no clip (give one, or add ExcludeBuild/DummyAd)\n");
        return 0;
    }
    std::printf("clip: %s\n", g_clip.c_str());
    benchmark::RegisterBenchmark("DecodeEngine", BM_DecodeEngine)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DecodeBare", BM_DecodeBare)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PlayerFrame", BM_PlayerFrame)
        ->UseManualTime()
        ->Iterations(600)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
