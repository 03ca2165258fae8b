/*
 * Turns PNG and JPEG bytes into 8-bit RGBA pixels and encodes such pixels back. Loading picks a
 * decoder from the leading bytes, lets it fill a temporary result, and moves that into the image
 * only on success, so a failed load leaves the earlier picture in place. The JPEG work is split in
 * two: raw functions that libjpeg may jump out of, and wrappers that own the buffers and log the
 * outcome. Failures come back as false or as an empty vector.
 */
#include "engine/image/image.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/log.h"

namespace bw {
namespace {

constexpr std::uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Takes long long so that unsigned 32-bit sizes from a file header arrive unchanged; as an int, a
// huge width could turn negative.
bool sideFits(long long w, long long h) {
    return w > 0 && h > 0 && w <= Image::kMaxSide && h <= Image::kMaxSide;
}

// The output of a decoder; only committed to the image on success.
struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// libpng's simplified API keeps its setjmp inside the library and reports
// failures as a zero return with a message, so no C++ frame is jumped over.
bool decodePNG(const std::uint8_t* data, std::size_t size, Decoded& out) {
    png_image image;
    // libpng's simplified API expects a zeroed structure with its version filled in before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        log("Image: corrupt PNG header (%s)", image.message);
        png_image_free(&image);
        return false;
    }
    // Checked before the pixel buffer is allocated, so a small file that claims enormous sides
    // cannot demand that memory.
    if (!sideFits(image.width, image.height)) {
        log("Image: refusing a %ux%u PNG (larger than %d on a side)", image.width, image.height, Image::kMaxSide);
        png_image_free(&image);
        return false;
    }
    // Asks libpng to convert whatever the file stores to four bytes per pixel. It must be set
    // before PNG_IMAGE_SIZE, which works from the format: 100 x 50 gives 20000 bytes.
    image.format = PNG_FORMAT_RGBA;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        log("Image: corrupt or truncated PNG (%s)", image.message);
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    return true;
}

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the frame that set the jump buffer. Everything that needs
// destruction lives outside that frame (in `out`), so the jump skips no
// destructor.
struct JpegErrorManager {
    // Must stay the first member: libjpeg holds a pointer to it, and the callbacks cast that
    // pointer back to the whole structure.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    int warnings;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    // The text is formatted before the jump, while the libjpeg object is still intact; the wrapper
    // logs it afterwards.
    err->base.format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void jpegEmitMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    // Level -1 is a warning: corrupt data or a premature end of the stream,
    // which libjpeg would otherwise paper over with grey rows.
    if (level < 0) {
        // Keeps the text of the first warning only, but counts them all. Trace messages, which
        // have levels of 0 and up, are dropped.
        if (err->warnings++ == 0) err->base.format_message(cinfo, err->message);
    }
}

// Replaces libjpeg's default output, which prints to stderr.
void jpegSilent(j_common_ptr) {}

// kWarning means that decoding ran to the end but libjpeg complained on the way; decodeJPEG treats
// it as a failure.
enum class JpegResult { kOk, kError, kTooLarge, kWarning };

JpegResult decodeJPEGRaw(const std::uint8_t* data, std::size_t size, Decoded& out, JpegErrorManager& err,
                         unsigned& width, unsigned& height) {
    jpeg_decompress_struct cinfo;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpegErrorExit;
    err.base.emit_message = jpegEmitMessage;
    err.base.output_message = jpegSilent;
    err.warnings = 0;
    err.message[0] = '\0';
    // A direct call returns 0 and decoding goes on below; a fatal error in any later libjpeg call
    // lands here again with 1.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return JpegResult::kError;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // Stored before the size check, so the caller can name the refused size in its log line.
    width = cinfo.image_width;
    height = cinfo.image_height;
    if (!sideFits(width, height)) {
        jpeg_destroy_decompress(&cinfo);
        return JpegResult::kTooLarge;
    }
    // Has to sit between jpeg_read_header, which sets a default output format, and
    // jpeg_start_decompress, which fixes the choice.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    out.width = int(cinfo.output_width);
    out.height = int(cinfo.output_height);
    const std::size_t stride = std::size_t(out.width) * 4;
    out.rgba.assign(stride * std::size_t(out.height), 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the row address follows from it. At a
        // width of 100 the stride is 400 bytes and row 3 starts at byte 1200.
        JSAMPROW row = out.rgba.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // Finishing reads on to the end of the image and can still raise warnings, so the count is
    // looked at only after it.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return err.warnings > 0 ? JpegResult::kWarning : JpegResult::kOk;
}

bool decodeJPEG(const std::uint8_t* data, std::size_t size, Decoded& out) {
    JpegErrorManager err;
    unsigned width = 0, height = 0;
    // On failure `out` may hold sizes and partly filled rows; initWithImageData discards it in
    // that case.
    switch (decodeJPEGRaw(data, size, out, err, width, height)) {
        case JpegResult::kOk:
            return true;
        case JpegResult::kTooLarge:
            log("Image: refusing a %ux%u JPEG (larger than %d on a side)", width, height, Image::kMaxSide);
            return false;
        case JpegResult::kWarning:
            log("Image: corrupt or truncated JPEG (%s)", err.message);
            return false;
        case JpegResult::kError:
            break;
    }
    log("Image: corrupt JPEG (%s)", err.message);
    return false;
}

struct JpegEncodeState {
    // A null buffer and a size of 0 make jpeg_mem_dest allocate its own memory with malloc, which
    // is why encodeJPEG releases it with std::free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

bool encodeJPEGRaw(int w, int h, const std::uint8_t* rgba, int quality, JpegEncodeState& state, JpegErrorManager& err) {
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&err.base);
    // emit_message keeps the standard handler here, so the warning count in `err` is not used when
    // encoding.
    err.base.error_exit = jpegErrorExit;
    err.base.output_message = jpegSilent;
    err.message[0] = '\0';
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &state.buffer, &state.size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    // The component count and colour space must be set before jpeg_set_defaults, which derives its
    // settings from the colour space. The fourth byte of each pixel is skipped, as JPEG stores no
    // alpha.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = std::size_t(w) * 4;
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is not const; it only reads the rows.
        JSAMPROW row = const_cast<std::uint8_t*>(rgba + stride * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Flushes the remaining data and stores the final buffer address and length in `state`.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

bool validForEncoding(int w, int h, const std::uint8_t* rgba, const char* what) {
    // Encoding allows sides four times as long as decoding does, so a very large picture can be
    // written that initWithImageData will refuse to load. The caller must supply w * h * 4 bytes;
    // only a null pointer is caught.
    if (rgba == nullptr || w <= 0 || h <= 0 || w > Image::kMaxSide * 4 || h > Image::kMaxSide * 4) {
        log("Image: cannot encode a %dx%d %s", w, h, what);
        return false;
    }
    return true;
}

}  // namespace

Image::Format Image::detectFormat(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) return Format::kUnknown;
    // The length is tested first, so data shorter than a signature is not read past its end.
    if (size >= sizeof kPngMagic && std::memcmp(data, kPngMagic, sizeof kPngMagic) == 0) return Format::kPNG;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::kJPEG;
    return Format::kUnknown;
}

bool Image::initWithImageData(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size == 0) {
        log("Image: no data to decode");
        return false;
    }
    const Format format = detectFormat(data, size);
    // The decoders write here and not into the members, which change only after the `ok` check.
    Decoded decoded;
    bool ok = false;
    switch (format) {
        case Format::kPNG: ok = decodePNG(data, size, decoded); break;
        case Format::kJPEG: ok = decodeJPEG(data, size, decoded); break;
        case Format::kUnknown: log("Image: unknown image format (%zu bytes)", size); break;
    }
    if (!ok) return false;
    width_ = decoded.width;
    height_ = decoded.height;
    rgba_ = std::move(decoded.rgba);
    format_ = format;
    return true;
}

bool Image::initWithRawData(int width, int height, std::vector<std::uint8_t> rgba) {
    // The buffer must match exactly: 2 x 3 pixels need 24 bytes. kMaxSide is not applied to raw
    // data.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        log("Image: raw data of %zu bytes does not fit %dx%d RGBA", rgba.size(), width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    format_ = Format::kUnknown;
    return true;
}

std::vector<std::uint8_t> Image::encodePNG(int w, int h, const std::uint8_t* rgba) {
    return encodePNG(w, h, rgba, true);
}

std::vector<std::uint8_t> Image::encodePNG(int w, int h, const std::uint8_t* rgba, bool withAlpha) {
    if (!validForEncoding(w, h, rgba, "PNG")) return {};
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* pixels = rgba;
    if (!withAlpha) {
        const std::size_t count = std::size_t(w) * std::size_t(h);
        rgb.resize(count * 3);
        // Drops each alpha byte, as libpng is told below to expect packed RGB. Pixel 2 moves from
        // bytes 8 to 10 into bytes 6 to 8.
        for (std::size_t i = 0; i < count; ++i) std::memcpy(&rgb[i * 3], rgba + i * 4, 3);
        pixels = rgb.data();
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only reports the size needed; the second call
    // fills a buffer of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) {
        log("Image: PNG encoding failed (%s)", image.message);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) {
        log("Image: PNG encoding failed (%s)", image.message);
        return {};
    }
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> Image::encodeJPEG(int w, int h, const std::uint8_t* rgba, int quality) {
    if (!validForEncoding(w, h, rgba, "JPEG")) return {};
    // Out-of-range quality is clamped, not rejected: 0 becomes 1 and 250 becomes 100.
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    JpegEncodeState state;
    JpegErrorManager err;
    const bool ok = encodeJPEGRaw(w, h, rgba, quality, state, err);
    std::vector<std::uint8_t> out;
    if (ok) out.assign(state.buffer, state.buffer + state.size);
    else log("Image: JPEG encoding failed (%s)", err.message);
    std::free(state.buffer);
    return out;
}

}  // namespace bw
