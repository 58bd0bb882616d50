// FFmpeg's libraries are loaded when a WebM clip is first opened, not when the program starts:
// with everything they link in they are over a hundred shared libraries, whose loading would
// otherwise be paid by every start-up (a headless run, which never plays a clip, included).
//
// The engine is not linked with them. The functions the WebM reader calls are defined here, each
// forwarding to the library's own function of that name, found in the libraries of the version
// the engine was built against (the compiler checks every signature against FFmpeg's headers).
// Where the libraries cannot be loaded, opening fails, and av_strerror says why.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstdio>

#include "engine/platform/SharedLibraries.h"

namespace {

// The sonames of the versions of the headers (dependencies first). Never destroyed: a clip may
// still be closed while the program's statics are torn down.
engine::SharedLibraries& Libraries() {
    // Only the pointer is static, so no destructor runs at exit, and C++ builds the object once
    // even when two threads get here together. The version numbers come from the headers at
    // compile time: AV_STRINGIFY expands the macro before quoting it, so a major of 60 gives
    // "libavutil.so.60".
    static engine::SharedLibraries* const libraries = new engine::SharedLibraries(
        "FFmpeg's libraries", {
                                  "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
                                  "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
                                  "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
                                  "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
                                  "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
                              });
    return *libraries;
}

}  // namespace

// Each function finds its library counterpart once; without the libraries, functions that make
// or open something fail (nullptr or a negative error) and those that free do nothing.
#define SLINGCLIMB_REAL(name) SLINGCLIMB_FIND_REAL(Libraries(), name)

extern "C" {

// libavutil
void av_channel_layout_uninit(AVChannelLayout* layout) {
    SLINGCLIMB_REAL(av_channel_layout_uninit);
    if (real)
        real(layout);
}
int av_channel_layout_copy(AVChannelLayout* dst, const AVChannelLayout* src) {
    SLINGCLIMB_REAL(av_channel_layout_copy);
    // AVERROR() negates an errno value, so ENOSYS (38 on Linux) comes back as -38 and a caller's
    // `< 0` test catches it. `dst` is left as it was.
    return real ? real(dst, src) : AVERROR(ENOSYS);
}
int av_channel_layout_compare(const AVChannelLayout* a, const AVChannelLayout* b) {
    SLINGCLIMB_REAL(av_channel_layout_compare);
    // The library answers 0 for equal layouts and 1 for different ones, so the fallback must be
    // neither: a caller testing only for non-zero takes -1 as different.
    return real ? real(a, b) : -1;
}
void av_dict_free(AVDictionary** dictionary) {
    SLINGCLIMB_REAL(av_dict_free);
    if (real)
        real(dictionary);
}
int av_dict_set(AVDictionary** dictionary, const char* key, const char* value, int flags) {
    SLINGCLIMB_REAL(av_dict_set);
    return real ? real(dictionary, key, value, flags) : AVERROR(ENOSYS);
}
AVFrame* av_frame_alloc(void) {
    SLINGCLIMB_REAL(av_frame_alloc);
    return real ? real() : nullptr;
}
void av_frame_free(AVFrame** frame) {
    // Takes the address of the caller's pointer, which the library sets to null after freeing.
    // Without the library that pointer keeps its value, which is the nullptr av_frame_alloc()
    // gave.
    SLINGCLIMB_REAL(av_frame_free);
    if (real)
        real(frame);
}
void av_free(void* pointer) {
    SLINGCLIMB_REAL(av_free);
    if (real)
        real(pointer);
}
void av_freep(void* pointer) {
    // `pointer` is really the address of a pointer, which the library frees and then nulls. The
    // void* type lets a caller pass the pointer itself by mistake without a word from the
    // compiler.
    SLINGCLIMB_REAL(av_freep);
    if (real)
        real(pointer);
}
void av_log_set_level(int level) {
    SLINGCLIMB_REAL(av_log_set_level);
    if (real)
        real(level);
}
void* av_malloc(size_t size) {
    SLINGCLIMB_REAL(av_malloc);
    return real ? real(size) : nullptr;
}
int av_strerror(int error, char* text, size_t size) {
    SLINGCLIMB_REAL(av_strerror);
    // With the library present its own text and result are used; otherwise `error` is ignored,
    // because the reason worth reporting is the one Libraries() holds.
    if (real) {
        return real(error, text, size);
    }
    if (size > 0) {
        // snprintf cuts the text to fit and always ends it with a zero: a 64-byte buffer gets at
        // most 63 characters. Going through "%s" keeps a percent sign in the message from being
        // read as a format.
        std::snprintf(text, size, "%s", Libraries().Error().c_str());
    }
    return 0;
}

// libavcodec
AVPacket* av_packet_alloc(void) {
    SLINGCLIMB_REAL(av_packet_alloc);
    return real ? real() : nullptr;
}
void av_packet_free(AVPacket** packet) {
    SLINGCLIMB_REAL(av_packet_free);
    if (real)
        real(packet);
}
void av_packet_unref(AVPacket* packet) {
    SLINGCLIMB_REAL(av_packet_unref);
    if (real)
        real(packet);
}
AVCodecContext* avcodec_alloc_context3(const AVCodec* codec) {
    SLINGCLIMB_REAL(avcodec_alloc_context3);
    return real ? real(codec) : nullptr;
}
const AVCodec* avcodec_find_decoder(enum AVCodecID id) {
    SLINGCLIMB_REAL(avcodec_find_decoder);
    return real ? real(id) : nullptr;
}
void avcodec_flush_buffers(AVCodecContext* context) {
    // Needed after a seek, and after draining, before the decoder takes packets again; it drops
    // what was held from the old position.
    SLINGCLIMB_REAL(avcodec_flush_buffers);
    if (real)
        real(context);
}
void avcodec_free_context(AVCodecContext** context) {
    SLINGCLIMB_REAL(avcodec_free_context);
    if (real)
        real(context);
}
const char* avcodec_get_name(enum AVCodecID id) {
    SLINGCLIMB_REAL(avcodec_get_name);
    // A literal and not nullptr, so that callers can put the result straight into a message.
    return real ? real(id) : "unknown";
}
int avcodec_open2(AVCodecContext* context, const AVCodec* codec, AVDictionary** options) {
    SLINGCLIMB_REAL(avcodec_open2);
    return real ? real(context, codec, options) : AVERROR(ENOSYS);
}
int avcodec_parameters_to_context(AVCodecContext* context, const AVCodecParameters* parameters) {
    SLINGCLIMB_REAL(avcodec_parameters_to_context);
    return real ? real(context, parameters) : AVERROR(ENOSYS);
}
int avcodec_receive_frame(AVCodecContext* context, AVFrame* frame) {
    SLINGCLIMB_REAL(avcodec_receive_frame);
    // ENOSYS differs from the EAGAIN and end-of-file codes a decode loop treats as normal, so such
    // a loop sees a real failure and does not keep feeding packets.
    return real ? real(context, frame) : AVERROR(ENOSYS);
}
int avcodec_send_packet(AVCodecContext* context, const AVPacket* packet) {
    SLINGCLIMB_REAL(avcodec_send_packet);
    return real ? real(context, packet) : AVERROR(ENOSYS);
}

// libavformat
int av_find_best_stream(AVFormatContext* format, enum AVMediaType type, int wanted, int related,
                        const AVCodec** decoder, int flags) {
    SLINGCLIMB_REAL(av_find_best_stream);
    // A good result is a stream index, and 0 is the first stream, so failure has to be negative.
    return real ? real(format, type, wanted, related, decoder, flags) : AVERROR(ENOSYS);
}
const AVInputFormat* av_find_input_format(const char* name) {
    SLINGCLIMB_REAL(av_find_input_format);
    // avformat_open_input() takes a null format as a request to guess it from the data, so a
    // caller that wants one format only must check this result.
    return real ? real(name) : nullptr;
}
int av_read_frame(AVFormatContext* format, AVPacket* packet) {
    SLINGCLIMB_REAL(av_read_frame);
    return real ? real(format, packet) : AVERROR(ENOSYS);
}
AVFormatContext* avformat_alloc_context(void) {
    SLINGCLIMB_REAL(avformat_alloc_context);
    return real ? real() : nullptr;
}
void avformat_close_input(AVFormatContext** format) {
    // Frees the context as well as closing it, but an AVIOContext the caller supplied stays the
    // caller's to free.
    SLINGCLIMB_REAL(avformat_close_input);
    if (real)
        real(format);
}
int avformat_open_input(AVFormatContext** format, const char* url, const AVInputFormat* input,
                        AVDictionary** options) {
    SLINGCLIMB_REAL(avformat_open_input);
    // When opening fails the library itself frees a context the caller allocated and nulls the
    // pointer. The fallback does not, and has nothing to free, since avformat_alloc_context() gave
    // nullptr.
    return real ? real(format, url, input, options) : AVERROR(ENOSYS);
}
int avformat_seek_file(AVFormatContext* format, int stream, int64_t lowest, int64_t time,
                       int64_t highest, int flags) {
    SLINGCLIMB_REAL(avformat_seek_file);
    return real ? real(format, stream, lowest, time, highest, flags) : AVERROR(ENOSYS);
}
AVIOContext* avio_alloc_context(unsigned char* buffer, int size, int writable, void* opaque,
                                int (*read)(void* opaque, uint8_t* buffer, int size),
                                int (*write)(void* opaque, uint8_t* buffer, int size),
                                int64_t (*seek)(void* opaque, int64_t offset, int whence)) {
    SLINGCLIMB_REAL(avio_alloc_context);
    // On nullptr `buffer` still belongs to the caller. On success the library may later swap it
    // for another, so the one to free is the context's current buffer, not the pointer passed
    // here.
    return real ? real(buffer, size, writable, opaque, read, write, seek) : nullptr;
}
void avio_context_free(AVIOContext** context) {
    SLINGCLIMB_REAL(avio_context_free);
    if (real)
        real(context);
}

// libswresample
int swr_alloc_set_opts2(struct SwrContext** context, AVChannelLayout* outLayout,
                        enum AVSampleFormat outFormat, int outRate, AVChannelLayout* inLayout,
                        enum AVSampleFormat inFormat, int inRate, int logOffset, void* log) {
    SLINGCLIMB_REAL(swr_alloc_set_opts2);
    // Output settings come before input ones. They take effect only after swr_init(), which has to
    // succeed before swr_convert() is called.
    return real ? real(context, outLayout, outFormat, outRate, inLayout, inFormat, inRate,
                       logOffset, log)
                : AVERROR(ENOSYS);
}
int swr_convert(struct SwrContext* context, uint8_t** out, int outCount, const uint8_t** in,
                int inCount) {
    SLINGCLIMB_REAL(swr_convert);
    return real ? real(context, out, outCount, in, inCount) : AVERROR(ENOSYS);
}
void swr_free(struct SwrContext** context) {
    SLINGCLIMB_REAL(swr_free);
    if (real)
        real(context);
}
int swr_get_out_samples(struct SwrContext* context, int inSamples) {
    SLINGCLIMB_REAL(swr_get_out_samples);
    return real ? real(context, inSamples) : AVERROR(ENOSYS);
}
int swr_init(struct SwrContext* context) {
    SLINGCLIMB_REAL(swr_init);
    return real ? real(context) : AVERROR(ENOSYS);
}

// libswscale
void sws_freeContext(struct SwsContext* context) {
    // Unlike swr_free() this takes the pointer and not its address, so the caller's copy is not
    // nulled.
    SLINGCLIMB_REAL(sws_freeContext);
    if (real)
        real(context);
}
struct SwsContext* sws_getCachedContext(struct SwsContext* context, int srcW, int srcH,
                                        enum AVPixelFormat srcFormat, int dstW, int dstH,
                                        enum AVPixelFormat dstFormat, int flags,
                                        SwsFilter* srcFilter, SwsFilter* dstFilter,
                                        const double* param) {
    SLINGCLIMB_REAL(sws_getCachedContext);
    // The library returns `context` itself if the settings match, and otherwise frees it and
    // returns a new one, so the caller must replace its pointer with the result and not use the
    // old one again.
    return real ? real(context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter,
                       dstFilter, param)
                : nullptr;
}
int sws_scale(struct SwsContext* context, const uint8_t* const source[], const int sourceStride[],
              int sliceY, int sliceHeight, uint8_t* const destination[],
              const int destinationStride[]) {
    SLINGCLIMB_REAL(sws_scale);
    return real ? real(context, source, sourceStride, sliceY, sliceHeight, destination,
                       destinationStride)
                : AVERROR(ENOSYS);
}

}  // extern "C"
