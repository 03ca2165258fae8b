#include "engine/render/raster_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#define BW_RASTER_SSE2 1
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BW_RASTER_AVX2 1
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

namespace {

// The texel of one sample with its four neighbours clamped to the box.
inline void fetchClamped(std::uint8_t* out, const TexelSource& src, std::int32_t u, std::int32_t v,
                         const std::uint8_t* tint) {
    // 7-bit weights keep every product inside signed 16 bits.
    const int x0 = u >> 16, y0 = v >> 16;
    const int fx = (u >> 9) & 0x7f, fy = (v >> 9) & 0x7f;
    const int xa = clampInt(x0, src.minX, src.maxX) * 4, xb = clampInt(x0 + 1, src.minX, src.maxX) * 4;
    const std::uint8_t* rowA = src.pixels + std::ptrdiff_t(clampInt(y0, src.minY, src.maxY)) * src.stride;
    const std::uint8_t* rowB = src.pixels + std::ptrdiff_t(clampInt(y0 + 1, src.minY, src.maxY)) * src.stride;
#if BW_RASTER_SSE2
    const __m128i zero = _mm_setzero_si128();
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
    sum = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(1 << 13)), 14);
    sum = _mm_packs_epi32(sum, sum);
    if (tint) sum = div255x8(_mm_mullo_epi16(sum, _mm_setr_epi16(tint[0], tint[1], tint[2], tint[3], 0, 0, 0, 0)));
    sum = _mm_packus_epi16(sum, sum);
    store32(out, std::uint32_t(_mm_cvtsi128_si32(sum)));
#else
    const unsigned wTL = unsigned((128 - fx) * (128 - fy)), wTR = unsigned(fx * (128 - fy));
    const unsigned wBL = unsigned((128 - fx) * fy), wBR = unsigned(fx * fy);
    for (int c = 0; c < 4; ++c) {
        unsigned s = rowA[xa + c] * wTL + rowA[xb + c] * wTR + rowB[xa + c] * wBL + rowB[xb + c] * wBR;
        out[c] = std::uint8_t((s + (1u << 13)) >> 14);
        if (tint) out[c] = std::uint8_t(div255(out[c] * unsigned(tint[c])));
    }
#endif
}

#if BW_RASTER_SSE2
// Both rows of a 2 x 2 footprint blended vertically: the left texel's
// channels in lanes 0-3, the right one's in 4-7, each times 128.
inline __m128i verticalPair(const std::uint8_t* top, int stride, int fy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
    const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + stride)), zero);
    // t * (128 - fy) + b * fy, whose result fits the lane even where the terms wrap.
    return _mm_add_epi16(_mm_slli_epi16(t, 7), _mm_mullo_epi16(_mm_sub_epi16(b, t), _mm_set1_epi16(short(fy))));
}

// The horizontal pass of one footprint: four 32-bit sums times 128 * 128.
inline __m128i horizontalPair(__m128i column, int fx) {
    const __m128i pairs = _mm_unpacklo_epi16(column, _mm_srli_si128(column, 8));
    return _mm_madd_epi16(pairs, _mm_set1_epi32((fx << 16) | (128 - fx)));
}

inline __m128i sampleInterior(const TexelSource& src, std::int32_t u, std::int32_t v) {
    const std::uint8_t* top = src.pixels + std::ptrdiff_t(v >> 16) * src.stride + std::ptrdiff_t(u >> 16) * 4;
    return horizontalPair(verticalPair(top, src.stride, (v >> 9) & 0x7f), (u >> 9) & 0x7f);
}

// Two pixels' sums to rounded 16-bit channels, tinted when asked.
inline __m128i finishTwo(__m128i s0, __m128i s1, const std::uint8_t* tint, __m128i tintLanes) {
    const __m128i round = _mm_set1_epi32(1 << 13);
    __m128i px = _mm_packs_epi32(_mm_srli_epi32(_mm_add_epi32(s0, round), 14), _mm_srli_epi32(_mm_add_epi32(s1, round), 14));
    if (tint) px = div255x8(_mm_mullo_epi16(px, tintLanes));
    return px;
}

// A run of interior samples that all lie on one texel row pair (dv == 0,
// the rows of axis-aligned quads): each texel column is blended vertically
// once, then every sample only blends two columns. The same sums as
// sampleInterior. Returns 0 (nothing done) when the run spans too many
// columns for that to pay, else count.
constexpr int kRowColumns = 2 * kChunk;

int fetchRowInterior(std::uint8_t* out, int count, const TexelSource& src, std::int32_t u, std::int32_t v,
                     std::int32_t du, const std::uint8_t* tint, __m128i tintLanes, bool always) {
    const std::int64_t uLast = std::int64_t(u) + std::int64_t(du) * (count - 1);
    const int lo = int(std::min<std::int64_t>(u, uLast) >> 16), hi = int(std::max<std::int64_t>(u, uLast) >> 16);
    const int columns = hi - lo + 2;  // texels lo .. hi + 1
    if (columns > kRowColumns || (!always && columns > 2 * count)) return 0;
    alignas(16) std::int16_t column[(kRowColumns + 2) * 4];
    const std::uint8_t* top = src.pixels + std::ptrdiff_t(v >> 16) * src.stride + std::ptrdiff_t(lo) * 4;
    const int fy = (v >> 9) & 0x7f;
    int k = 0;
    for (; k + 2 <= columns; k += 2)
        _mm_store_si128(reinterpret_cast<__m128i*>(column + k * 4), verticalPair(top + k * 4, src.stride, fy));
    if (k < columns) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i t = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(load32(top + k * 4))), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(load32(top + k * 4 + src.stride))), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(column + k * 4),
                         _mm_add_epi16(_mm_slli_epi16(t, 7), _mm_mullo_epi16(_mm_sub_epi16(b, t), _mm_set1_epi16(short(fy)))));
    }
    auto sample = [&](std::int32_t at) {
        const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + ((at >> 16) - lo) * 4));
        return horizontalPair(pair, (at >> 9) & 0x7f);
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const std::int32_t at = std::int32_t(std::int64_t(u) + std::int64_t(du) * i);
        const __m128i a = finishTwo(sample(at), sample(at + du), tint, tintLanes);
        const __m128i b = finishTwo(sample(at + 2 * du), sample(at + 3 * du), tint, tintLanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_packus_epi16(a, b));
    }
    for (; i < count; ++i) {
        const __m128i px =
            finishTwo(sample(std::int32_t(std::int64_t(u) + std::int64_t(du) * i)), _mm_setzero_si128(), tint, tintLanes);
        store32(out + i * 4, std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(px, px))));
    }
    return count;
}
#endif


#if BW_RASTER_AVX2
#define BW_AVX2 __attribute__((target("avx2"), always_inline)) inline

// v, hidden from the optimizer.
inline int opaqueConstant(int v) {
    asm("" : "+r"(v));
    return v;
}

// What the eight-sample steps share for the runs of one texture, tint and
// steps.
struct EightSetup {
    const std::uint8_t* base;
    const std::uint8_t* bottom;  // base + stride - 8: the bottom pair's reads end at it
    __m256i strides, order, round, tintLanes;
    // 0 .. 7 steps, and eight steps, of u and v.
    __m256i stepsU, stepsV, eightU, eightV;
    // Clamped steps: the box in 16.16 and its last pair's first texel.
    __m256i minU, maxU, minV, maxV, lastX, lastY;
    // Multipliers for the weights, kept in registers (a multiply is one
    // instruction; spelled as shifts and adds it is four).
    __m256i byteWeights, wordWeights;
    bool tinted;
};

BW_AVX2 EightSetup eightSetup(const TexelSource& src, std::int32_t du, std::int32_t dv, const std::uint8_t* tint) {
    EightSetup k;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    k.stepsU = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(du));
    k.stepsV = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dv));
    k.eightU = _mm256_set1_epi32(int(std::uint32_t(du) * 8u));
    k.eightV = _mm256_set1_epi32(int(std::uint32_t(dv) * 8u));
    k.base = src.pixels;
    k.bottom = src.pixels + src.stride - 8;
    k.strides = _mm256_set1_epi32(src.stride);
    k.order = _mm256_setr_epi8(0, 8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15, 0, 8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3,
                               11, 7, 15);
    k.round = _mm256_set1_epi32(1 << 13);
    k.tinted = tint != nullptr;
    k.tintLanes = tint ? _mm256_setr_epi16(tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3], tint[0],
                                           tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3])
                       : _mm256_setzero_si256();
    k.minU = _mm256_set1_epi32(src.minX * 65536);
    k.maxU = _mm256_set1_epi32(src.maxX * 65536);
    k.minV = _mm256_set1_epi32(src.minY * 65536);
    k.maxV = _mm256_set1_epi32(src.maxY * 65536);
    k.lastX = _mm256_set1_epi32(src.maxX - 1);
    k.lastY = _mm256_set1_epi32(src.maxY - 1);
    k.byteWeights = _mm256_set1_epi32(opaqueConstant(0x00FF00FF));
    k.wordWeights = _mm256_set1_epi32(opaqueConstant(0xFFFF));
    return k;
}

__attribute__((target("avx2"))) EightSetup eightSetupOf(const TexelSource& src, std::int32_t du, std::int32_t dv,
                                                        const std::uint8_t* tint) {
    return eightSetup(src, du, dv, tint);
}

// Whether the clamped steps can take this box: two texels each way (a pair
// to read), positions and offsets inside 32 bits.
bool eightClampable(const TexelSource& src) {
    return src.maxX > src.minX && src.maxY > src.minY && src.maxX < 32767 && src.maxY < 32767 &&
           std::int64_t(src.stride) * (src.maxY + 1) < (std::int64_t(1) << 31);
}

// One sample's 2 x 2 footprint per 128-bit lane, blended vertically: the top
// pair is read from its first byte, the bottom one up to its last, so both
// reads stay inside the texture (there is a row below the top one and a row
// above the bottom one). Lanes after the shuffle: top left, bottom left, top
// right, bottom right for each channel; the weights (fy - 128, -fy) fit
// signed bytes, so the 16-bit sums are minus the column values of
// sampleInterior, left and right channels side by side. The madd with
// (128 - fx, fx) gives minus the sum of the four weighted texels.
BW_AVX2 __m256i sampleGroupAvx2(const EightSetup& k, std::uint32_t lane0, std::uint32_t lane1, __m256i wy, __m256i wx) {
    const __m256i top = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k.base + lane0))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.base + lane1)), 1);
    const __m256i bottom = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k.bottom + lane0))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.bottom + lane1)), 1);
    const __m256i column = _mm256_maddubs_epi16(_mm256_shuffle_epi8(_mm256_blend_epi32(top, bottom, 0xCC), k.order), wy);
    return _mm256_srli_epi32(_mm256_sub_epi32(k.round, _mm256_madd_epi16(column, wx)), 14);
}

// Where eight samples read (offsets from the texels) and how they weigh
// their texels.
struct EightPlaces {
    std::uint32_t at[8];
    __m256i wy, wx;
};

template <bool kClamped>
BW_AVX2 EightPlaces eightPlacesAvx2(const EightSetup& k, __m256i us, __m256i vs) {
    __m256i x0, y0, fx, fy;
    EightPlaces p;
    if (kClamped) {
        us = _mm256_min_epi32(_mm256_max_epi32(us, k.minU), k.maxU);
        vs = _mm256_min_epi32(_mm256_max_epi32(vs, k.minV), k.maxV);
        x0 = _mm256_min_epi32(_mm256_srai_epi32(us, 16), k.lastX);
        y0 = _mm256_min_epi32(_mm256_srai_epi32(vs, 16), k.lastY);
        fx = _mm256_srli_epi32(_mm256_sub_epi32(us, _mm256_slli_epi32(x0, 16)), 9);  // 0 .. 128
        fy = _mm256_srli_epi32(_mm256_sub_epi32(vs, _mm256_slli_epi32(y0, 16)), 9);
        // Bytes (fy - 128, -fy) twice, for fy up to 128: fy ^ 128 - fy * 256.
        const __m256i twice = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
        p.wy = _mm256_sub_epi16(_mm256_xor_si256(twice, _mm256_set1_epi16(128)), _mm256_slli_epi16(twice, 8));
    } else {
        const __m256i low7 = _mm256_set1_epi32(0x7f);
        x0 = _mm256_srai_epi32(us, 16);
        y0 = _mm256_srai_epi32(vs, 16);
        fx = _mm256_and_si256(_mm256_srli_epi32(us, 9), low7);
        fy = _mm256_and_si256(_mm256_srli_epi32(vs, 9), low7);
        // Bytes (fy - 128, -fy) twice: 128 - 255 * fy in each half.
        p.wy = _mm256_sub_epi16(_mm256_set1_epi16(128), _mm256_mullo_epi32(fy, k.byteWeights));
    }
    // Offsets are below 2^31 (eightClampable), unsigned so they widen for free.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p.at), _mm256_add_epi32(_mm256_mullo_epi32(y0, k.strides), _mm256_slli_epi32(x0, 2)));
    // 16-bit 128 - fx below fx.
    p.wx = _mm256_add_epi32(_mm256_mullo_epi32(fx, k.wordWeights), _mm256_set1_epi32(128));
    return p;
}

// The samples at `p` as bytes in pixel order: the same sums as
// sampleInterior and fetchClamped. Lane 0 of group g holds pixel g, lane 1
// pixel g + 4, so the packs end in pixel order.
template <bool kTinted>
BW_AVX2 __m256i samplesAvx2(const EightSetup& k, const EightPlaces& p) {
    const __m256i wy = p.wy, wx = p.wx;
    const __m256i s0 = sampleGroupAvx2(k, p.at[0], p.at[4], _mm256_shuffle_epi32(wy, 0x00), _mm256_shuffle_epi32(wx, 0x00));
    const __m256i s1 = sampleGroupAvx2(k, p.at[1], p.at[5], _mm256_shuffle_epi32(wy, 0x55), _mm256_shuffle_epi32(wx, 0x55));
    const __m256i s2 = sampleGroupAvx2(k, p.at[2], p.at[6], _mm256_shuffle_epi32(wy, 0xAA), _mm256_shuffle_epi32(wx, 0xAA));
    const __m256i s3 = sampleGroupAvx2(k, p.at[3], p.at[7], _mm256_shuffle_epi32(wy, 0xFF), _mm256_shuffle_epi32(wx, 0xFF));
    __m256i first = _mm256_packs_epi32(s0, s1), second = _mm256_packs_epi32(s2, s3);
    if (kTinted) {
        // Rounded x / 255 as (x + 128) * 257 >> 16, the same as div255.
        const __m256i half = _mm256_set1_epi16(128), by257 = _mm256_set1_epi16(257);
        first = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(first, k.tintLanes), half), by257);
        second = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(second, k.tintLanes), half), by257);
    }
    return _mm256_packus_epi16(first, second);
}

// Eight samples at the positions us, vs (16.16, texel centres at integers).
// Clamped, a position is first clamped to the box: past the last texel it
// takes the last pair with weights 0 and 128, which sums what the clamped
// texel indices do.
template <bool kClamped, bool kTinted>
BW_AVX2 __m256i eightSamplesAvx2(const EightSetup& k, __m256i us, __m256i vs) {
    return samplesAvx2<kTinted>(k, eightPlacesAvx2<kClamped>(k, us, vs));
}

// Pixel positions start + i * step for i = 0 .. 7 (wrapping, as stepped),
// given steps = i * step.
BW_AVX2 __m256i stepsAvx2(std::uint32_t start, __m256i steps) { return _mm256_add_epi32(_mm256_set1_epi32(int(start)), steps); }

// Eight samples a step from pixel i on while a step starts before `to`,
// clamped or not; i is left after the last step.
template <bool kClamped, bool kTinted>
BW_AVX2 void eightStepsAvx2(const EightSetup& k, std::uint8_t* out, int& i, int to, std::int32_t u, std::int32_t v,
                            std::int32_t du, std::int32_t dv) {
    if (i >= to) return;
    __m256i us = stepsAvx2(std::uint32_t(u) + std::uint32_t(du) * std::uint32_t(i), k.stepsU);
    __m256i vs = stepsAvx2(std::uint32_t(v) + std::uint32_t(dv) * std::uint32_t(i), k.stepsV);
    const __m256i du8 = k.eightU, dv8 = k.eightV;
    // The places of the next step are worked out before this step reads, so
    // its reads need not wait for them.
    EightPlaces next = eightPlacesAvx2<kClamped>(k, us, vs);
    for (; i < to; i += 8) {
        const EightPlaces now = next;
        us = _mm256_add_epi32(us, du8);
        vs = _mm256_add_epi32(vs, dv8);
        next = eightPlacesAvx2<kClamped>(k, us, vs);
        // Its texel lines asked for now (every other sample: neighbours
        // mostly share lines), so they are in cache when it reads them.
        for (int p = 0; p < 8; p += 2) {
            _mm_prefetch(reinterpret_cast<const char*>(k.base + next.at[p]), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(k.bottom + next.at[p]), _MM_HINT_T0);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4), samplesAvx2<kTinted>(k, now));
    }
}

__attribute__((target("avx2"))) int fetchRowInteriorAvx2(std::uint8_t* out, int count, const TexelSource& src,
                                                         std::int32_t u, std::int32_t v, std::int32_t du,
                                                         const std::uint8_t* tint);

// A whole span whose pixels [begin, end) need no clamping (see
// eightClampable): clamped steps up to the run, unclamped ones inside it,
// clamped ones after it, and the last eight pixels as one more step over
// the ones before (the overlap gets the same values). Spans under eight
// pixels are one clamped step, cut short.
template <bool kTinted>
BW_AVX2 void fetchSpanAvx2(std::uint8_t* out, int count, int begin, int end, const TexelSource& src, std::int32_t u,
                           std::int32_t v, std::int32_t du, std::int32_t dv, const std::uint8_t* tint,
                           const EightSetup& k) {
    if (count < 8) {
        alignas(32) std::uint8_t last[32];
        _mm256_store_si256(reinterpret_cast<__m256i*>(last),
                           eightSamplesAvx2<true, kTinted>(k, stepsAvx2(std::uint32_t(u), k.stepsU), stepsAvx2(std::uint32_t(v), k.stepsV)));
        std::memcpy(out, last, std::size_t(count) * 4);
        return;
    }
    const int lastAt = count - 8;
    int i = 0;
    eightStepsAvx2<true, kTinted>(k, out, i, begin == 0 ? 0 : std::min(lastAt, (begin + 7) & ~7), u, v, du, dv);
    if (end - i >= 8 && i < lastAt) {
        if (dv == 0) {
            // Inside the run every position is exact in 32 bits.
            const std::int32_t iu = std::int32_t(std::int64_t(u) + std::int64_t(du) * i);
            i += std::max(fetchRowInteriorAvx2(out + i * 4, end - i, src, iu, v, du, tint), 0);
        }
        eightStepsAvx2<false, kTinted>(k, out, i, std::min(lastAt, end - 7), u, v, du, dv);
    }
    eightStepsAvx2<true, kTinted>(k, out, i, lastAt, u, v, du, dv);
    const __m256i lu = stepsAvx2(std::uint32_t(u) + std::uint32_t(du) * std::uint32_t(lastAt), k.stepsU);
    const __m256i lv = stepsAvx2(std::uint32_t(v) + std::uint32_t(dv) * std::uint32_t(lastAt), k.stepsV);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + lastAt * 4), lastAt >= begin && count <= end
                                                                           ? eightSamplesAvx2<false, kTinted>(k, lu, lv)
                                                                           : eightSamplesAvx2<true, kTinted>(k, lu, lv));
}

__attribute__((target("avx2"))) void fetchSpanAvx2(std::uint8_t* out, int count, int begin, int end,
                                                   const TexelSource& src, std::int32_t u, std::int32_t v,
                                                   std::int32_t du, std::int32_t dv, const std::uint8_t* tint,
                                                   const EightSetup& k) {
    // Tinted or not decided once a run, not on every step.
    if (k.tinted) fetchSpanAvx2<true>(out, count, begin, end, src, u, v, du, dv, tint, k);
    else fetchSpanAvx2<false>(out, count, begin, end, src, u, v, du, dv, tint, k);
}

// fetchSpanAvx2 with its setup worked out for this run alone.
__attribute__((target("avx2"))) void fetchSpanAvx2(std::uint8_t* out, int count, int begin, int end,
                                                   const TexelSource& src, std::int32_t u, std::int32_t v,
                                                   std::int32_t du, std::int32_t dv, const std::uint8_t* tint) {
    fetchSpanAvx2(out, count, begin, end, src, u, v, du, dv, tint, eightSetup(src, du, dv, tint));
}

// fetchRowInterior eight samples a step, with the columns blended four at a
// time; the same sums. Returns 0 when the run spans too many columns.
__attribute__((target("avx2"))) int fetchRowInteriorAvx2(std::uint8_t* out, int count, const TexelSource& src,
                                                         std::int32_t u, std::int32_t v, std::int32_t du,
                                                         const std::uint8_t* tint) {
    const std::int64_t uLast = std::int64_t(u) + std::int64_t(du) * (count - 1);
    const int lo = int(std::min<std::int64_t>(u, uLast) >> 16), hi = int(std::max<std::int64_t>(u, uLast) >> 16);
    const int columns = hi - lo + 2;  // texels lo .. hi + 1
    if (columns > kRowColumns || columns > 2 * count) return 0;
    alignas(32) std::int16_t column[(kRowColumns + 4) * 4];
    const std::uint8_t* top = src.pixels + std::ptrdiff_t(v >> 16) * src.stride + std::ptrdiff_t(lo) * 4;
    const __m256i fy = _mm256_set1_epi16(short((v >> 9) & 0x7f));
    int k = 0;
    for (; k + 4 <= columns; k += 4) {
        const __m256i t = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + k * 4)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + k * 4 + src.stride)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(column + k * 4),
                           _mm256_add_epi16(_mm256_slli_epi16(t, 7), _mm256_mullo_epi16(_mm256_sub_epi16(b, t), fy)));
    }
    for (; k < columns; ++k) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i t = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(load32(top + k * 4))), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(load32(top + k * 4 + src.stride))), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(column + k * 4),
                         _mm_add_epi16(_mm_slli_epi16(t, 7), _mm_mullo_epi16(_mm_sub_epi16(b, t), _mm256_castsi256_si128(fy))));
    }
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i low7 = _mm256_set1_epi32(0x7f);
    const __m256i full = _mm256_set1_epi32(128);
    const __m256i round = _mm256_set1_epi32(1 << 13);
    const __m256i evenA = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2), oddA = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    const __m256i evenB = _mm256_setr_epi32(4, 4, 4, 4, 6, 6, 6, 6), oddB = _mm256_setr_epi32(5, 5, 5, 5, 7, 7, 7, 7);
    const __m256i tintLanes = tint ? _mm256_setr_epi16(tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3],
                                                       tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3])
                                   : _mm256_setzero_si256();
    const __m256i base = _mm256_set1_epi32(lo);
    alignas(32) std::int32_t offsets[8];
    __m256i us = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(steps, _mm256_set1_epi32(du)));
    const __m256i du8 = _mm256_set1_epi32(int(std::uint32_t(du) * 8u));
    int i = 0;
    for (; i + 8 <= count; i += 8, us = _mm256_add_epi32(us, du8)) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets),
                           _mm256_slli_epi32(_mm256_sub_epi32(_mm256_srai_epi32(us, 16), base), 2));
        const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(us, 9), low7);
        const __m256i wx = _mm256_or_si256(_mm256_sub_epi32(full, fx), _mm256_slli_epi32(fx, 16));
        __m256i halves[2];
        for (int h = 0; h < 2; ++h) {
            const int o = 4 * h;
            const __m256i even = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(column + offsets[o]))),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + offsets[o + 2])), 1);
            const __m256i odd = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(column + offsets[o + 1]))),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + offsets[o + 3])), 1);
            const __m256i we = _mm256_permutevar8x32_epi32(wx, h ? evenB : evenA);
            const __m256i wo = _mm256_permutevar8x32_epi32(wx, h ? oddB : oddA);
            const __m256i se = _mm256_madd_epi16(_mm256_unpacklo_epi16(even, _mm256_srli_si256(even, 8)), we);
            const __m256i so = _mm256_madd_epi16(_mm256_unpacklo_epi16(odd, _mm256_srli_si256(odd, 8)), wo);
            __m256i px = _mm256_packs_epi32(_mm256_srli_epi32(_mm256_add_epi32(se, round), 14),
                                            _mm256_srli_epi32(_mm256_add_epi32(so, round), 14));
            if (tint) {
                px = _mm256_add_epi16(_mm256_mullo_epi16(px, tintLanes), _mm256_set1_epi16(128));
                px = _mm256_srli_epi16(_mm256_add_epi16(px, _mm256_srli_epi16(px, 8)), 8);
            }
            halves[h] = px;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(halves[0], halves[1]), 0xD8));
    }
    return i == 0 ? -1 : i;
}

bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

bool widePathsEnabled = true;

#if BW_RASTER_AVX2
// Premultiplied over of eight pixels as bytes: the target times 255 - source
// alpha, rounded as div255 ((x + 128) * 257 >> 16), plus the source,
// saturated as the baseline's pack does.
BW_AVX2 __m256i overBytesAvx2(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(128), by257 = _mm256_set1_epi16(257);
    // 255 - alpha of each pixel in its four 16-bit lanes, as unpacked.
    const __m256i lo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3, -1, 3, -1, 7,
                                        -1, 7, -1, 7, -1, 7, -1);
    const __m256i hi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11, -1, 11,
                                        -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    const __m256i inverse = _mm256_xor_si256(s, _mm256_set1_epi8(-1));
    const __m256i dLo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_shuffle_epi8(inverse, lo));
    const __m256i dHi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_shuffle_epi8(inverse, hi));
    const __m256i kept = _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(dLo, half), by257),
                                             _mm256_mulhi_epu16(_mm256_add_epi16(dHi, half), by257));
    return _mm256_adds_epu8(kept, s);
}

// Each channel times m[c] / 255, rounded as div255.
BW_AVX2 __m256i modulateBytesAvx2(__m256i p, __m256i mul) {
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(128), by257 = _mm256_set1_epi16(257);
    const __m256i lo = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), mul), half), by257);
    const __m256i hi = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), mul), half), by257);
    return _mm256_packus_epi16(lo, hi);
}

BW_AVX2 __m256i loadEight(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
BW_AVX2 void storeEight(std::uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// Runs `eight(src, dst) -> result` over the span, eight pixels a step; the
// pixels after the last whole step go through a masked load and store. A
// source read straight from a texture (kStreamed) streams from memory: its
// lines are fetched ahead of the steps (prefetches never fault, so reaching
// past the texture's end is harmless).
template <bool kStreamed = false, typename Eight>
BW_AVX2 void overSpanAvx2(std::uint8_t* dst, const std::uint8_t* src, int count, Eight eight) {
    constexpr int kAheadBytes = 512;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        if (kStreamed) _mm_prefetch(reinterpret_cast<const char*>(src + i * 4 + kAheadBytes), _MM_HINT_T0);
        storeEight(dst + i * 4, eight(loadEight(src + i * 4), loadEight(dst + i * 4)));
    }
    if (i == count) return;
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    int* to = reinterpret_cast<int*>(dst + i * 4);
    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i * 4), mask);
    _mm256_maskstore_epi32(to, mask, eight(s, _mm256_maskload_epi32(to, mask)));
}

// blendOver of a whole span, skipping the steps where the source is all
// transparent or all opaque (the same pixels as the sums).
__attribute__((target("avx2"))) void blendOverAvx2(std::uint8_t* dst, const std::uint8_t* src, int count) {
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u));
    overSpanAvx2(dst, src, count, [alpha](__m256i s, __m256i d) __attribute__((target("avx2"), always_inline)) {
        if (_mm256_testz_si256(s, s)) return d;
        if (_mm256_testz_si256(_mm256_xor_si256(s, alpha), alpha)) return s;
        return overBytesAvx2(s, d);
    });
}

// modulate then blendOver of a whole span read straight from a texture.
__attribute__((target("avx2"))) void blendOverTintedAvx2(std::uint8_t* dst, const std::uint8_t* src, int count,
                                                         const std::uint8_t m[4]) {
    const __m256i mul = _mm256_setr_epi16(m[0], m[1], m[2], m[3], m[0], m[1], m[2], m[3], m[0], m[1], m[2], m[3], m[0],
                                          m[1], m[2], m[3]);
    overSpanAvx2<true>(dst, src, count, [mul](__m256i s, __m256i d) __attribute__((target("avx2"), always_inline)) {
        if (_mm256_testz_si256(s, s)) return d;
        return overBytesAvx2(modulateBytesAvx2(s, mul), d);
    });
}
#endif
}  // namespace

void enableWidePaths(bool enabled) { widePathsEnabled = enabled; }

bool wideRasterPaths() {
#if BW_RASTER_AVX2
    return widePathsEnabled && haveAvx2();
#else
    return false;
#endif
}

StepInverses stepInverses(std::int32_t du, std::int32_t dv) {
    StepInverses k;
    if (du != 0) k.du = 1.0 / std::fabs(double(du));
    if (dv != 0) k.dv = 1.0 / std::fabs(double(dv));
    return k;
}

void fetchBilinear(std::uint8_t* out, int count, const TexelSource& src, std::int32_t u, std::int32_t v,
                   std::int32_t du, std::int32_t dv, const std::uint8_t* tint) {
    if (count <= 0) return;
    fetchBilinearRun(out, count, interiorRun(count, src, u, v, du, dv, stepInverses(du, dv)), src, u, v, du, dv, tint);
}

void fetchBilinearRun(std::uint8_t* out, int count, InteriorRun interior, const TexelSource& src, std::int32_t u,
                      std::int32_t v, std::int32_t du, std::int32_t dv, const std::uint8_t* tint) {
    const int begin = interior.begin, end = interior.end;
#if BW_RASTER_AVX2
    if (widePathsEnabled && haveAvx2() && eightClampable(src)) {
        fetchSpanAvx2(out, count, begin, end, src, u, v, du, dv, tint);
        return;
    }
#endif
    auto clamped = [&](int from, int to) {
        std::uint32_t cu = std::uint32_t(u) + std::uint32_t(du) * std::uint32_t(from);
        std::uint32_t cv = std::uint32_t(v) + std::uint32_t(dv) * std::uint32_t(from);
        for (int i = from; i < to; ++i, cu += std::uint32_t(du), cv += std::uint32_t(dv)) {
            fetchClamped(out + i * 4, src, std::int32_t(cu), std::int32_t(cv), tint);
        }
    };
    clamped(0, begin);
#if BW_RASTER_SSE2
    {
        // Inside the run every position is exact in 32 bits.
        std::int32_t iu = std::int32_t(std::int64_t(u) + std::int64_t(du) * begin);
        std::int32_t iv = std::int32_t(std::int64_t(v) + std::int64_t(dv) * begin);
        const __m128i tintLanes =
            tint ? _mm_setr_epi16(tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3]) : _mm_setzero_si128();
        int i = begin;
        if (dv == 0 && end - begin >= 8)
            i += fetchRowInterior(out + begin * 4, end - begin, src, iu, iv, du, tint, tintLanes, false);
        for (; i + 4 <= end; i += 4) {
            const __m128i s0 = sampleInterior(src, iu, iv);
            const __m128i s1 = sampleInterior(src, iu + du, iv + dv);
            const __m128i s2 = sampleInterior(src, iu + 2 * du, iv + 2 * dv);
            const __m128i s3 = sampleInterior(src, iu + 3 * du, iv + 3 * dv);
            const __m128i lo = finishTwo(s0, s1, tint, tintLanes), hi = finishTwo(s2, s3, tint, tintLanes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_packus_epi16(lo, hi));
            if (i + 4 < end) {
                iu += 4 * du;
                iv += 4 * dv;
            }
        }
        for (; i < end; ++i) {
            const __m128i px = finishTwo(sampleInterior(src, iu, iv), _mm_setzero_si128(), tint, tintLanes);
            store32(out + i * 4, std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(px, px))));
            if (i + 1 < end) {
                iu += du;
                iv += dv;
            }
        }
    }
#else
    clamped(begin, end);
#endif
    clamped(end, count);
}

BilinearRuns::BilinearRuns(const TexelSource& src, std::int32_t du, std::int32_t dv, const std::uint8_t* tint)
    : src_(src), du_(du), dv_(dv), tint_(tint) {
#if BW_RASTER_AVX2
    static_assert(sizeof(EightSetup) <= sizeof(eight_) && alignof(EightSetup) <= alignof(BilinearRuns),
                  "the wide paths' setup fits its room");
    wide_ = widePathsEnabled && haveAvx2() && eightClampable(src);
    if (wide_) new (eight_) EightSetup(eightSetupOf(src, du, dv, tint));
#endif
}

void BilinearRuns::fetch(std::uint8_t* out, int count, InteriorRun interior, std::int32_t u, std::int32_t v) const {
#if BW_RASTER_AVX2
    if (wide_) {
        fetchSpanAvx2(out, count, interior.begin, interior.end, src_, u, v, du_, dv_, tint_,
                      *std::launder(reinterpret_cast<const EightSetup*>(eight_)));
        return;
    }
#endif
    fetchBilinearRun(out, count, interior, src_, u, v, du_, dv_, tint_);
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
#if BW_RASTER_AVX2
    if (widePathsEnabled && haveAvx2()) {
        blendOverAvx2(dst, src, count);
        return;
    }
#endif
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

void blendOverTinted(std::uint8_t* dst, const std::uint8_t* src, int count, const std::uint8_t m[4]) {
#if BW_RASTER_AVX2
    if (widePathsEnabled && haveAvx2()) {
        blendOverTintedAvx2(dst, src, count, m);
        return;
    }
#endif
    alignas(16) std::uint8_t buffer[kChunk * 4];
    for (int i = 0; i < count; i += kChunk) {
        const int n = std::min(kChunk, count - i);
        std::memcpy(buffer, src + i * 4, std::size_t(n) * 4);
        modulate(buffer, n, m);
        blendOver(dst + i * 4, buffer, n);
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
