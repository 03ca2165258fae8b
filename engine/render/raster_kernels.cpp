#include "engine/render/raster_kernels.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define BW_RASTER_SSE2 1
#endif

namespace bw {
namespace raster {
namespace {

inline int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Rounded x / 255 for x in [0, 255 * 255].
inline unsigned div255(unsigned x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

#if BW_RASTER_SSE2
// Rounded x / 255 on 16-bit lanes holding at most 255 * 255.
inline __m128i div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
inline __m128i alphaOf(__m128i px16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF); }

// A blend factor on 16-bit lanes of two pixels.
inline __m128i factorOf(BlendFactor f, __m128i s, __m128i d) {
    const __m128i full = _mm_set1_epi16(255);
    switch (f) {
        case BlendFactor::kZero: return _mm_setzero_si128();
        case BlendFactor::kOne: return full;
        case BlendFactor::kSrcAlpha: return alphaOf(s);
        case BlendFactor::kOneMinusSrcAlpha: return _mm_sub_epi16(full, alphaOf(s));
        case BlendFactor::kDstAlpha: return alphaOf(d);
        case BlendFactor::kOneMinusDstAlpha: return _mm_sub_epi16(full, alphaOf(d));
        case BlendFactor::kSrcColor: return s;
        case BlendFactor::kOneMinusSrcColor: return _mm_sub_epi16(full, s);
        case BlendFactor::kDstColor: return d;
        case BlendFactor::kOneMinusDstColor: return _mm_sub_epi16(full, d);
    }
    return _mm_setzero_si128();
}

// src * fs + dst * fd on 16-bit lanes, each product rounded to 0..255.
inline __m128i blendHalf(BlendFunc blend, __m128i s, __m128i d) {
    const __m128i fromSrc = div255x8(_mm_mullo_epi16(s, factorOf(blend.src, s, d)));
    const __m128i fromDst = div255x8(_mm_mullo_epi16(d, factorOf(blend.dst, s, d)));
    return _mm_add_epi16(fromSrc, fromDst);
}
#endif

unsigned factorOf(BlendFactor f, const std::uint8_t* s, const std::uint8_t* d, int c) {
    switch (f) {
        case BlendFactor::kZero: return 0;
        case BlendFactor::kOne: return 255;
        case BlendFactor::kSrcAlpha: return s[3];
        case BlendFactor::kOneMinusSrcAlpha: return 255u - s[3];
        case BlendFactor::kDstAlpha: return d[3];
        case BlendFactor::kOneMinusDstAlpha: return 255u - d[3];
        case BlendFactor::kSrcColor: return s[c];
        case BlendFactor::kOneMinusSrcColor: return 255u - s[c];
        case BlendFactor::kDstColor: return d[c];
        case BlendFactor::kOneMinusDstColor: return 255u - d[c];
    }
    return 0;
}

}  // namespace

void fetchBilinear(std::uint8_t* out, int count, const TexelSource& src, std::int32_t u, std::int32_t v,
                   std::int32_t du, std::int32_t dv) {
    const std::uint8_t* base = src.pixels;
    const int stride = src.stride;
#if BW_RASTER_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi32(1 << 13);
#endif
    for (int i = 0; i < count; ++i) {
        // 7-bit weights keep every product inside signed 16 bits.
        const int x0 = u >> 16, y0 = v >> 16;
        const int fx = (u >> 9) & 0x7f, fy = (v >> 9) & 0x7f;
        const int xa = clampInt(x0, src.minX, src.maxX) * 4, xb = clampInt(x0 + 1, src.minX, src.maxX) * 4;
        const std::uint8_t* rowA = base + std::ptrdiff_t(clampInt(y0, src.minY, src.maxY)) * stride;
        const std::uint8_t* rowB = base + std::ptrdiff_t(clampInt(y0 + 1, src.minY, src.maxY)) * stride;
#if BW_RASTER_SSE2
        __m128i top = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(load32(rowA + xa))), _mm_cvtsi32_si128(int(load32(rowA + xb))));
        __m128i bottom = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(load32(rowB + xa))), _mm_cvtsi32_si128(int(load32(rowB + xb))));
        top = _mm_unpacklo_epi8(top, zero);
        bottom = _mm_unpacklo_epi8(bottom, zero);
        // Vertical pass: lanes hold left texel channels then right ones.
        __m128i column = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(128 - fy))),
                                       _mm_mullo_epi16(bottom, _mm_set1_epi16(short(fy))));
        // Horizontal pass: pair each left channel with its right one.
        __m128i pairs = _mm_unpacklo_epi16(column, _mm_srli_si128(column, 8));
        __m128i sum = _mm_madd_epi16(pairs, _mm_set1_epi32((fx << 16) | (128 - fx)));
        sum = _mm_srli_epi32(_mm_add_epi32(sum, round), 14);
        sum = _mm_packs_epi32(sum, sum);
        sum = _mm_packus_epi16(sum, sum);
        store32(out + i * 4, std::uint32_t(_mm_cvtsi128_si32(sum)));
#else
        const unsigned wTL = unsigned((128 - fx) * (128 - fy)), wTR = unsigned(fx * (128 - fy));
        const unsigned wBL = unsigned((128 - fx) * fy), wBR = unsigned(fx * fy);
        for (int c = 0; c < 4; ++c) {
            unsigned s = rowA[xa + c] * wTL + rowA[xb + c] * wTR + rowB[xa + c] * wBL + rowB[xb + c] * wBR;
            out[i * 4 + c] = std::uint8_t((s + (1u << 13)) >> 14);
        }
#endif
        // Wrapping steps: only degenerate quads get near the limits.
        u = std::int32_t(std::uint32_t(u) + std::uint32_t(du));
        v = std::int32_t(std::uint32_t(v) + std::uint32_t(dv));
    }
}

void modulate(std::uint8_t* pixels, int count, const std::uint8_t m[4]) {
    int i = 0;
#if BW_RASTER_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i mul = _mm_setr_epi16(m[0], m[1], m[2], m[3], m[0], m[1], m[2], m[3]);
    for (; i + 4 <= count; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i * 4));
        __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), mul));
        __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), mul));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i * 4), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i)
        for (int c = 0; c < 4; ++c) pixels[i * 4 + c] = std::uint8_t(div255(pixels[i * 4 + c] * unsigned(m[c])));
}

void fill(std::uint8_t* out, int count, std::uint32_t pixel) {
    for (int i = 0; i < count; ++i) store32(out + i * 4, pixel);
}

void blendOver(std::uint8_t* dst, const std::uint8_t* src, int count) {
    int i = 0;
#if BW_RASTER_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
    const __m128i full = _mm_set1_epi16(255);
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xffff) continue;
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        __m128i dLo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, alphaOf(sLo)));
        __m128i dHi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, alphaOf(sHi)));
        dLo = _mm_add_epi16(div255x8(dLo), sLo);
        dHi = _mm_add_epi16(div255x8(dHi), sHi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), _mm_packus_epi16(dLo, dHi));
    }
#endif
    for (; i < count; ++i) {
        const std::uint8_t* s = src + i * 4;
        std::uint8_t* d = dst + i * 4;
        const unsigned inv = 255u - s[3];
        for (int c = 0; c < 4; ++c) d[c] = std::uint8_t(std::min(255u, s[c] + div255(d[c] * inv)));
    }
}

void blendCopy(std::uint8_t* dst, const std::uint8_t* src, int count) { std::memcpy(dst, src, std::size_t(count) * 4); }

void blendGeneric(std::uint8_t* dst, const std::uint8_t* src, int count, BlendFunc blend) {
    int i = 0;
#if BW_RASTER_SSE2
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        const __m128i lo = blendHalf(blend, _mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = blendHalf(blend, _mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) {
        const std::uint8_t* s = src + i * 4;
        std::uint8_t* d = dst + i * 4;
        std::uint8_t result[4];
        for (int c = 0; c < 4; ++c) {
            unsigned v = div255(s[c] * factorOf(blend.src, s, d, c)) + div255(d[c] * factorOf(blend.dst, s, d, c));
            result[c] = std::uint8_t(std::min(255u, v));
        }
        std::memcpy(d, result, 4);
    }
}

}  // namespace raster
}  // namespace bw
