/*
 * Turns the bytes of a media source into decoded pictures and 16-bit stereo sound with FFmpeg.
 * Open sets up the container reader over ReadBytes and SeekBytes, checks the streams against the
 * limits and starts the decoders. After that, repeated calls to Next each yield one picture, one
 * piece of sound, the end or a failure, and CopyPicture has to run before the following Next
 * replaces the picture. A failure stays in _problem, so Next keeps failing until Rewind clears it.
 * State is used by one thread at a time, except for the atomic flag that Interrupt sets.
 */
#include "engine/video/WebmReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

constexpr int IoBufferSize = 32 * 1024;
// The converter's vector code writes whole blocks of pixels, up to a few dozen bytes past the
// last row's end.
constexpr std::size_t ConverterSlack = 256;

// av_strerror fills in a generic text for codes it does not know, so its result needs no check.
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

// The container reader may ask to open further files or URLs; a clip never needs any.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

bool IsPictureCodec(AVCodecID id) {
    return id == AV_CODEC_ID_VP8 || id == AV_CODEC_ID_VP9;
}
bool IsSoundCodec(AVCodecID id) {
    return id == AV_CODEC_ID_VORBIS || id == AV_CODEC_ID_OPUS;
}

}  // namespace

// Holds the FFmpeg objects of one reader. Its address is handed to the I/O callbacks as their
// opaque pointer, so it must not move while io exists.
struct WebmReader::State {
    std::unique_ptr<MediaSource> source;
    // Set from another thread by Interrupt and looked at before each read.
    std::atomic<bool> interrupted{false};
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    AVPacket* packet = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* soundFrame = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    int soundFormat = -1;  // what the resampler was made for
    int soundRate = 0;
    AVChannelLayout soundLayout{};
    // It only grows, so its size says nothing about the last piece; the span _sound marks the part
    // that is valid.
    std::vector<std::int16_t> sound;  // the last piece of sound in the mixing format
    // Where the container's own timeline starts, in seconds; it is subtracted so that the clip's
    // times count from zero.
    double startTime = 0.0;
    // Set once reading has ended: the decoders then get no more packets and only give out what
    // they still hold.
    bool draining = false;
    bool videoDone = false;
    bool audioDone = false;
    // Why reading stopped, 0 for the plain end of the file. Finish reports it after the decoders
    // have been emptied.
    int readError = 0;

    // Each of these calls accepts a null pointer, so a State that Open left half built is freed
    // the same way. The source is a member and outlives this body, so the callbacks stay usable
    // while the format context closes.
    ~State() {
        swr_free(&resampler);
        av_channel_layout_uninit(&soundLayout);
        sws_freeContext(scaler);
        av_frame_free(&soundFrame);
        av_frame_free(&picture);
        av_packet_free(&packet);
        avcodec_free_context(&audio);
        avcodec_free_context(&video);
        avformat_close_input(&format);
        if (io != nullptr) {
            // FFmpeg may have replaced the buffer Open allocated, so the current one is taken from
            // the context. avio_context_free does not free it.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    // Converts a stream's timestamp to seconds of the clip: with a time base of 1/1000 and a start
    // time of 0.5, the timestamp 1500 gives 1.0.
    double StreamSeconds(int index, std::int64_t ts) const {
        return static_cast<double>(ts) * av_q2d(format->streams[index]->time_base) - startTime;
    }
};

namespace {

// FFmpeg's read callback. An interrupt takes effect at the next call and does not break off a Read
// already under way. Zero bytes from the source mean its end, which FFmpeg wants as AVERROR_EOF
// and not as 0.
int ReadBytes(void* opaque, std::uint8_t* buffer, int size) {
    auto& state = *static_cast<const WebmReader::State*>(opaque);
    if (state.interrupted.load(std::memory_order_relaxed)) {
        return AVERROR_EXIT;
    }
    const long n =
        state.source->Read(std::span(buffer, static_cast<std::size_t>(std::max(size, 0))));
    if (n < 0) {
        return AVERROR(EIO);
    }
    return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

std::int64_t SeekBytes(void* opaque, std::int64_t offset, int whence) {
    MediaSource* source = static_cast<const WebmReader::State*>(opaque)->source.get();
    // AVSEEK_FORCE is a flag that may be mixed into whence; left in, it would spoil the
    // comparisons below.
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) {
        // A question for the size only; the position stays where it is.
        return source->Size();
    }
    std::int64_t target = offset;
    if (whence == SEEK_CUR) {
        target = source->Position() + offset;
    } else if (whence == SEEK_END) {
        // Offsets from the end are normally negative: a size of 1000 and an offset of -100 give
        // 900.
        target = source->Size() + offset;
    } else if (whence != SEEK_SET) {
        return AVERROR(EINVAL);
    }
    return source->SeekTo(target) ? target : AVERROR(EINVAL);
}

}  // namespace

// Constructor and destructor are defined below State because creating and deleting it need the
// complete type.
WebmReader::WebmReader() : _state(std::make_unique<State>()) {}
WebmReader::~WebmReader() = default;

namespace {

// Returns a started decoder that the caller owns, or nullptr with the reason in error.
AVCodecContext* OpenDecoder(const AVStream& stream, const WebmLimits& limits, std::string& error) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (codec == nullptr) {
        error = "no decoder for its " + std::string(avcodec_get_name(stream.codecpar->codec_id));
        return nullptr;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (context == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    int r = avcodec_parameters_to_context(context, stream.codecpar);
    if (r >= 0) {
        context->pkt_timebase = stream.time_base;
        context->thread_count = 1;  // the clip's own thread decodes
        // This bounds the area only: with limits of 100 x 100, a 200 x 50 picture passes here, and
        // Next refuses it by its width.
        context->max_pixels = static_cast<std::int64_t>(limits.maxWidth) * limits.maxHeight;
        r = avcodec_open2(context, codec, nullptr);
    }
    if (r < 0) {
        error = "cannot start its " + std::string(codec->name) + " decoder (" + AvError(r) + ")";
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

}  // namespace

// Takes over the source and returns a reader ready for Next, or nullptr with the reason in error.
// On the early returns the reader's destructor frees whatever has been set up by then.
std::unique_ptr<WebmReader> WebmReader::Open(std::unique_ptr<MediaSource> source, bool decodeSound,
                                             std::string& error, const WebmLimits& limits) {
    // The engine reports what goes wrong itself, naming the file.
    static std::once_flag quiet;
    // The log level is global to the process, so this silences FFmpeg for its other users as well.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    std::unique_ptr<WebmReader> reader(new WebmReader());
    reader->_limits = limits;
    State& s = *reader->_state;
    s.source = std::move(source);
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(IoBufferSize));
    if (buffer != nullptr) {
        s.io = avio_alloc_context(buffer, IoBufferSize, 0, &s, &ReadBytes, nullptr, &SeekBytes);
    }
    s.format = avformat_alloc_context();
    s.packet = av_packet_alloc();
    s.picture = av_frame_alloc();
    s.soundFrame = av_frame_alloc();
    if (s.io == nullptr) {
        // Without a context nothing owns the buffer yet. Once io exists, ~State frees it.
        av_free(buffer);
    }
    if (s.io == nullptr || s.format == nullptr || s.packet == nullptr || s.picture == nullptr ||
        s.soundFrame == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    s.format->pb = s.io;
    // Tells FFmpeg that pb belongs to the caller, so closing the input leaves it for ~State to
    // free.
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    s.format->io_open = &RefuseOpen;
    AVDictionary* options = nullptr;
    // Restricts which container and codecs FFmpeg may pick, whatever the bytes claim to be.
    av_dict_set(&options, "format_whitelist", "matroska,webm", 0);
    av_dict_set(&options, "codec_whitelist", "vp8,vp9,vorbis,opus", 0);
    const int opened =
        avformat_open_input(&s.format, nullptr, av_find_input_format("matroska"), &options);
    // Opening takes out the entries it used; the rest must be freed on success and failure alike.
    av_dict_free(&options);
    if (opened < 0) {
        error = "not a WebM file (" + AvError(opened) + ")";
        return nullptr;  // avformat_open_input has freed the format context
    }
    if (s.format->nb_streams > limits.maxStreams) {
        error = "it has " + std::to_string(s.format->nb_streams) + " streams (at most " +
                std::to_string(limits.maxStreams) + ")";
        return nullptr;
    }
    s.videoIndex = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s.videoIndex < 0) {
        error = "it has no pictures";
        return nullptr;
    }
    const AVStream& video = *s.format->streams[s.videoIndex];
    if (!IsPictureCodec(video.codecpar->codec_id)) {
        error = std::string("its pictures are ") + avcodec_get_name(video.codecpar->codec_id) +
                ", not VP8 or VP9";
        return nullptr;
    }
    WebmInfo& info = reader->_info;
    info.width = video.codecpar->width;
    info.height = video.codecpar->height;
    if (info.width < 1 || info.height < 1 || info.width > limits.maxWidth ||
        info.height > limits.maxHeight) {
        error = "its pictures are " + std::to_string(info.width) + " x " +
                std::to_string(info.height) + " (at most " + std::to_string(limits.maxWidth) +
                " x " + std::to_string(limits.maxHeight) + ")";
        return nullptr;
    }
    const AVRational rate = video.avg_frame_rate.num > 0 && video.avg_frame_rate.den > 0
                                ? video.avg_frame_rate
                                : video.r_frame_rate;
    info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    // The rate must end up above zero because Next and Finish divide by it. A stated 1000 pictures
    // a second, for example, is replaced by 30.
    if (!(info.frameRate > 0.0 && info.frameRate <= 240.0)) {
        info.frameRate = 30.0;  // the file does not say; each picture still has its own time
    }
    if (s.format->duration != AV_NOPTS_VALUE && s.format->duration > 0) {
        // The container's duration is in microseconds: 12500000 gives 12.5 s.
        info.length = static_cast<double>(s.format->duration) / AV_TIME_BASE;
    }
    if (info.length > limits.maxLength) {
        error =
            "it is " + Seconds(info.length) + " long (at most " + Seconds(limits.maxLength) + ")";
        return nullptr;
    }
    if (s.format->start_time != AV_NOPTS_VALUE) {
        s.startTime = static_cast<double>(s.format->start_time) / AV_TIME_BASE;
    }
    s.audioIndex = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, s.videoIndex, nullptr, 0);
    if (s.audioIndex >= 0 && IsSoundCodec(s.format->streams[s.audioIndex]->codecpar->codec_id)) {
        info.hasSound = true;
    } else {
        // Sound in another codec does not refuse the clip; it counts as having none.
        s.audioIndex = -1;
    }
    s.video = OpenDecoder(video, limits, error);
    if (s.video == nullptr) {
        return nullptr;
    }
    // hasSound describes the file even when the caller wants no sound. In that case s.audio stays
    // null and Next drops the sound packets.
    if (decodeSound && info.hasSound) {
        s.audio = OpenDecoder(*s.format->streams[s.audioIndex], limits, error);
        if (s.audio == nullptr) {
            return nullptr;
        }
    }
    return reader;
}

// Records the problem that makes later calls to Next fail too; the text must not be empty, since
// an empty _problem means that all is well.
WebmReader::Result WebmReader::Fail(std::string problem) {
    _problem = std::move(problem);
    return Result::Failed;
}

// The size of the picture last decoded, which can differ from the one in the header if the stream
// changes size. It holds only until Next is called again.
int WebmReader::PictureWidth() const {
    return _state->picture->width;
}
int WebmReader::PictureHeight() const {
    return _state->picture->height;
}

// Takes what the decoders have ready, pictures first, and reads another packet only when both ask
// for input. One packet may give no frame or several, hence the loop. While draining, each round
// returns a frame, fails or marks a decoder as done, so it comes to an end.
WebmReader::Result WebmReader::Next() {
    State& s = *_state;
    if (!_problem.empty()) {
        return Result::Failed;
    }
    for (;;) {
        if (!s.videoDone) {
            const int r = avcodec_receive_frame(s.video, s.picture);
            if (r == 0) {
                const AVFrame& f = *s.picture;
                if (f.width < 1 || f.height < 1 || f.width > _limits.maxWidth ||
                    f.height > _limits.maxHeight) {
                    return Fail("a picture is " + std::to_string(f.width) + " x " +
                                std::to_string(f.height));
                }
                // A picture without a timestamp follows on from the end of the one before.
                _pictureTime = f.best_effort_timestamp != AV_NOPTS_VALUE
                                   ? s.StreamSeconds(s.videoIndex, f.best_effort_timestamp)
                                   : _lastPictureEnd;
                // A packet duration of 40 at a time base of 1/1000 gives 0.04 s; without one, 25
                // pictures a second give the same 1/25 s.
                const double duration = f.pkt_duration > 0
                                            ? static_cast<double>(f.pkt_duration) *
                                                  av_q2d(s.format->streams[s.videoIndex]->time_base)
                                            : 1.0 / _info.frameRate;
                _pictureEnd = _pictureTime + duration;
                _lastPictureEnd = std::max(_lastPictureEnd, _pictureEnd);
                return Result::Picture;
            }
            // Once drained, a decoder that asks for more has nothing left either.
            if (r == AVERROR_EOF || (r == AVERROR(EAGAIN) && s.draining)) {
                s.videoDone = true;
            } else if (r != AVERROR(EAGAIN)) {
                return Fail("its pictures are damaged (" + AvError(r) + ")");
            }
        }
        if (s.audio != nullptr && !s.audioDone) {
            const int r = avcodec_receive_frame(s.audio, s.soundFrame);
            if (r == 0) {
                if (!ConvertSound()) {
                    return Result::Failed;
                }
                if (!_sound.empty()) {
                    return Result::Sound;
                }
                // The resampler may keep a short piece back and give nothing yet, so the next
                // frame is fetched.
                continue;
            }
            if (r == AVERROR_EOF || (r == AVERROR(EAGAIN) && s.draining)) {
                s.audioDone = true;
            } else if (r != AVERROR(EAGAIN)) {
                return Fail("its sound is damaged (" + AvError(r) + ")");
            }
        }
        if (s.draining) {
            if (s.videoDone && (s.audio == nullptr || s.audioDone)) {
                return Finish();
            }
            continue;
        }
        const int read = av_read_frame(s.format, s.packet);
        if (read < 0) {
            // The end of the bytes, or a part that cannot be read: what was sent still comes out.
            s.readError = read == AVERROR_EOF ? 0 : read;
            s.draining = true;
            // A null packet switches a decoder to draining. It takes no further packets until
            // Rewind flushes it.
            avcodec_send_packet(s.video, nullptr);
            if (s.audio != nullptr) {
                avcodec_send_packet(s.audio, nullptr);
            }
            continue;
        }
        int sent = 0;
        const bool picture = s.packet->stream_index == s.videoIndex;
        if (picture) {
            sent = avcodec_send_packet(s.video, s.packet);
        } else if (s.audio != nullptr && s.packet->stream_index == s.audioIndex) {
            sent = avcodec_send_packet(s.audio, s.packet);
        }
        // The decoder holds its own reference to the data, so the packet can be reused at once.
        // Packets of other streams are dropped here.
        av_packet_unref(s.packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            return Fail(std::string(picture ? "its pictures" : "its sound") + " are damaged (" +
                        AvError(sent) + ")");
        }
    }
}

// Decides whether the end was a proper one, once both decoders are empty.
WebmReader::Result WebmReader::Finish() {
    const State& s = *_state;
    if (s.readError != 0) {
        return Fail("it is damaged after " + Seconds(_lastPictureEnd) + " (" +
                    AvError(s.readError) + ")");
    }
    // A file cut short keeps the length its header gives.
    const double reached = std::max(_lastPictureEnd, _lastSoundEnd);
    // Allows a quarter of a second and one picture. At 25 pictures a second that is 0.29 s, so a
    // 10 s clip may end at 9.75 s, while 9.70 s counts as cut short.
    const double slack = 0.25 + 1.0 / _info.frameRate;
    if (_info.length > 0.0 && reached + slack < _info.length) {
        return Fail("it ends at " + Seconds(reached) + " of its " + Seconds(_info.length) +
                    " (the file is cut short)");
    }
    return Result::End;
}

// Converts the decoded frame to the mixer's rate and sets _sound, _soundTime and _lastSoundEnd. On
// failure it fills in _problem itself, so Next just returns Failed.
bool WebmReader::ConvertSound() {
    State& s = *_state;
    AVFrame& f = *s.soundFrame;
    if (s.resampler != nullptr && (f.format != s.soundFormat || f.sample_rate != s.soundRate ||
                                   av_channel_layout_compare(&f.ch_layout, &s.soundLayout) != 0)) {
        // swr_free also nulls the pointer, so the block below makes a resampler for the new form.
        swr_free(&s.resampler);  // the sound changed its form mid-way
    }
    if (s.resampler == nullptr) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        const int r = swr_alloc_set_opts2(
            &s.resampler, &stereo, AV_SAMPLE_FMT_S16, AudioSamples::Rate, &f.ch_layout,
            static_cast<AVSampleFormat>(f.format), f.sample_rate, 0, nullptr);
        s.soundFormat = f.format;
        s.soundRate = f.sample_rate;
        av_channel_layout_uninit(&s.soundLayout);
        if (r < 0 || av_channel_layout_copy(&s.soundLayout, &f.ch_layout) < 0 ||
            swr_init(s.resampler) < 0) {
            // A resampler that failed to start must not be left for the next call to use.
            swr_free(&s.resampler);
            _problem = "its sound cannot be converted (" + std::to_string(f.sample_rate) + " Hz, " +
                       std::to_string(f.ch_layout.nb_channels) + " channels)";
            return false;
        }
    }
    // An upper bound in frames that includes samples the resampler still holds; the count really
    // written comes from swr_convert.
    const int room = swr_get_out_samples(s.resampler, f.nb_samples);
    if (room < 0) {
        _problem = "its sound cannot be converted";
        return false;
    }
    const std::size_t needed = static_cast<std::size_t>(room) * AudioSamples::Channels;
    if (s.sound.size() < needed) {
        s.sound.resize(needed);  // grows to the largest piece once, then is reused
    }
    std::uint8_t* out = reinterpret_cast<std::uint8_t*>(s.sound.data());
    const int converted = swr_convert(
        s.resampler, &out, room, const_cast<const std::uint8_t**>(f.extended_data), f.nb_samples);
    if (converted < 0) {
        _problem = "its sound cannot be converted (" + AvError(converted) + ")";
        return false;
    }
    _soundTime = f.best_effort_timestamp != AV_NOPTS_VALUE
                     ? s.StreamSeconds(s.audioIndex, f.best_effort_timestamp)
                     : _lastSoundEnd;
    _sound = std::span<const std::int16_t>(
        s.sound.data(), static_cast<std::size_t>(converted) * AudioSamples::Channels);
    // A piece at 2.0 s with half of Rate frames ends at 2.5 s. The maximum keeps an early
    // timestamp from moving the end back.
    _lastSoundEnd =
        std::max(_lastSoundEnd, _soundTime + static_cast<double>(converted) / AudioSamples::Rate);
    return true;
}

// Writes the picture as tightly packed RGBA rows. The vector is larger than the picture: 640 x 360
// takes 921600 bytes plus the slack, so its size must not be used to work out the dimensions.
bool WebmReader::CopyPicture(std::vector<std::uint8_t>& rgba) {
    State& s = *_state;
    const AVFrame& f = *s.picture;
    rgba.resize(static_cast<std::size_t>(f.width) * f.height * 4 + ConverterSlack);
    // Gives back the same context while size and format stay the same; otherwise it frees the old
    // one and makes another. The size is not changed, only the pixel format.
    s.scaler = sws_getCachedContext(s.scaler, f.width, f.height,
                                    static_cast<AVPixelFormat>(f.format), f.width, f.height,
                                    AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    if (s.scaler == nullptr) {
        return false;
    }
    std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {f.width * 4, 0, 0, 0};
    return sws_scale(s.scaler, f.data, f.linesize, 0, f.height, planes, strides) == f.height;
}

// May be called while another thread is inside Next. Relaxed order is enough because the flag
// guards no other data. Rewind does not reset it, so the reader stays interrupted.
void WebmReader::Interrupt() {
    _state->interrupted.store(true, std::memory_order_relaxed);
}

// Goes back for another pass, whose times count from zero again; the caller adds the offset of the
// pass.
bool WebmReader::Rewind() {
    State& s = *_state;
    _problem.clear();
    // Stream -1 means the times are in FFmpeg's global units. The start is the upper bound, so the
    // seek may land before it but not after.
    if (avformat_seek_file(s.format, -1, INT64_MIN,
                           s.format->start_time != AV_NOPTS_VALUE ? s.format->start_time : 0, 0,
                           0) < 0) {
        _problem = "it cannot go back to its start";
        return false;
    }
    // Flushing drops leftover frames and ends the draining state; without it the decoders would go
    // on reporting their end.
    avcodec_flush_buffers(s.video);
    if (s.audio != nullptr) {
        avcodec_flush_buffers(s.audio);
    }
    // Discards samples left from the last pass; ConvertSound makes a new resampler when it needs
    // one.
    swr_free(&s.resampler);
    s.draining = false;
    s.videoDone = false;
    s.audioDone = false;
    s.readError = 0;
    // Finish judges each pass by itself, and frames without timestamps must start from zero again.
    _lastPictureEnd = 0.0;
    _lastSoundEnd = 0.0;
    return true;
}

}  // namespace engine
