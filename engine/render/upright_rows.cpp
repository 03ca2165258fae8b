#include "engine/render/upright_rows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define BW_UPRIGHT_SSE2 1
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BW_UPRIGHT_AVX2 1
#endif

namespace bw {
namespace raster {
namespace {

constexpr std::int32_t kOneTexel = 1 << 16;

bool uprightPaths = true;

inline int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Samples i = 0, 1, ... of a row whose left texels are a[i] (upper row) and
// b[i] (lower row), all with the weights fx and fy (0..127).
struct UnitRun {
    const std::uint8_t* a;
    const std::uint8_t* b;
    int fx, fy;
    const std::uint8_t* tint;
};

inline unsigned div255(unsigned x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// One sample from its left and right texels of both rows: the sums of
// fetchBilinear (7-bit weights, rounded at 2^14).
inline void samplePixel(std::uint8_t* out, const std::uint8_t* aLeft, const std::uint8_t* aRight, const std::uint8_t* bLeft,
                        const std::uint8_t* bRight, int fx, int fy, const std::uint8_t* tint) {
    for (int c = 0; c < 4; ++c) {
        const int left = aLeft[c] * (128 - fy) + bLeft[c] * fy;
        const int right = aRight[c] * (128 - fy) + bRight[c] * fy;
        unsigned px = unsigned(left * (128 - fx) + right * fx + (1 << 13)) >> 14;
        if (tint) px = div255(px * tint[c]);
        out[c] = std::uint8_t(px);
    }
}

void unitPixels(std::uint8_t* out, const UnitRun& run, int from, int to) {
    for (int i = from; i < to; ++i) {
        const std::uint8_t* a = run.a + i * 4;
        const std::uint8_t* b = run.b + i * 4;
        samplePixel(out + i * 4, a, a + 4, b, b + 4, run.fx, run.fy, run.tint);
    }
}

#if BW_UPRIGHT_SSE2
// Texel channels blended vertically, times 128 (fits 16 bits).
inline __m128i columnsOf(__m128i top, __m128i bottom, __m128i fy) {
    return _mm_add_epi16(_mm_slli_epi16(top, 7), _mm_mullo_epi16(_mm_sub_epi16(bottom, top), fy));
}

inline __m128i tintOf(__m128i px, __m128i lanes) {
    px = _mm_add_epi16(_mm_mullo_epi16(px, lanes), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(px, _mm_srli_epi16(px, 8)), 8);
}

// Two pixels from their left and right columns (lanes 0-3 and 4-7).
inline __m128i horizontalTwo(__m128i left, __m128i right, __m128i weights) {
    const __m128i round = _mm_set1_epi32(1 << 13);
    const __m128i p0 = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(left, right), weights), round), 14);
    const __m128i p1 = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(left, right), weights), round), 14);
    return _mm_packs_epi32(p0, p1);
}

// Four samples a step; returns how many it did.
int unitRowSse2(std::uint8_t* out, const UnitRun& run, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i fy = _mm_set1_epi16(short(run.fy));
    const __m128i weights = _mm_set1_epi32((run.fx << 16) | (128 - run.fx));
    const std::uint8_t* t = run.tint;
    const __m128i lanes = t ? _mm_setr_epi16(t[0], t[1], t[2], t[3], t[0], t[1], t[2], t[3]) : zero;
    auto load = [](const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const std::uint8_t* a = run.a + i * 4;
        const std::uint8_t* b = run.b + i * 4;
        const __m128i aL = load(a), bL = load(b);
        __m128i lo, hi;
        if (run.fx == 0) {
            // (column * 128 + 2^13) >> 14 is (column + 64) >> 7.
            const __m128i r = _mm_set1_epi16(64);
            lo = _mm_srli_epi16(_mm_add_epi16(columnsOf(_mm_unpacklo_epi8(aL, zero), _mm_unpacklo_epi8(bL, zero), fy), r), 7);
            hi = _mm_srli_epi16(_mm_add_epi16(columnsOf(_mm_unpackhi_epi8(aL, zero), _mm_unpackhi_epi8(bL, zero), fy), r), 7);
        } else {
            const __m128i aR = load(a + 4), bR = load(b + 4);
            lo = horizontalTwo(columnsOf(_mm_unpacklo_epi8(aL, zero), _mm_unpacklo_epi8(bL, zero), fy),
                               columnsOf(_mm_unpacklo_epi8(aR, zero), _mm_unpacklo_epi8(bR, zero), fy), weights);
            hi = horizontalTwo(columnsOf(_mm_unpackhi_epi8(aL, zero), _mm_unpackhi_epi8(bL, zero), fy),
                               columnsOf(_mm_unpackhi_epi8(aR, zero), _mm_unpackhi_epi8(bR, zero), fy), weights);
        }
        if (t) {
            lo = tintOf(lo, lanes);
            hi = tintOf(hi, lanes);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_packus_epi16(lo, hi));
        // The last few again with the ones before them: each pixel depends
        // only on its texels, so rewriting some gives the same bytes.
        if (i + 4 < count && i + 8 > count) i = count - 8;
    }
    return i;
}
#endif

#if BW_UPRIGHT_AVX2
#define BW_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

BW_AVX2_INLINE __m256i loadAvx2(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// Texel channels blended vertically, times 128: the low or high halves of
// each lane's upper (a) and lower (b) texels. maddubs takes the weights as
// signed bytes, which holds 128 - fy only for fy > 0; with fy == 0 the upper
// row is shifted instead.
BW_AVX2_INLINE __m256i columnsAvx2(__m256i a, __m256i b, bool high, int fy, __m256i byteWeights) {
    const __m256i zero = _mm256_setzero_si256();
    if (fy == 0) return _mm256_slli_epi16(high ? _mm256_unpackhi_epi8(a, zero) : _mm256_unpacklo_epi8(a, zero), 7);
    return _mm256_maddubs_epi16(high ? _mm256_unpackhi_epi8(a, b) : _mm256_unpacklo_epi8(a, b), byteWeights);
}

BW_AVX2_INLINE __m256i horizontalAvx2(__m256i left, __m256i right, __m256i weights) {
    const __m256i round = _mm256_set1_epi32(1 << 13);
    const __m256i p0 =
        _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(left, right), weights), round), 14);
    const __m256i p1 =
        _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(left, right), weights), round), 14);
    return _mm256_packs_epi32(p0, p1);
}

BW_AVX2_INLINE __m256i tintAvx2(__m256i px, __m256i lanes) {
    px = _mm256_add_epi16(_mm256_mullo_epi16(px, lanes), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(px, _mm256_srli_epi16(px, 8)), 8);
}

// Eight samples a step (pixels 0 1 | 4 5 from the low unpacks, 2 3 | 6 7
// from the high ones, which packus puts back in order); the same sums.
__attribute__((target("avx2"))) int unitRowAvx2(std::uint8_t* out, const UnitRun& run, int count) {
    const int fy = run.fy;
    const __m256i byteWeights = _mm256_set1_epi16(short((fy << 8) | ((128 - fy) & 0xff)));
    const __m256i weights = _mm256_set1_epi32((run.fx << 16) | (128 - run.fx));
    const __m256i r = _mm256_set1_epi16(64);
    const std::uint8_t* t = run.tint;
    const __m256i lanes = t ? _mm256_setr_epi16(t[0], t[1], t[2], t[3], t[0], t[1], t[2], t[3], t[0], t[1], t[2], t[3], t[0],
                                                t[1], t[2], t[3])
                            : _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const std::uint8_t* a = run.a + i * 4;
        const std::uint8_t* b = run.b + i * 4;
        const __m256i aL = loadAvx2(a), bL = loadAvx2(b);
        __m256i lo, hi;
        if (run.fx == 0) {
            lo = _mm256_srli_epi16(_mm256_add_epi16(columnsAvx2(aL, bL, false, fy, byteWeights), r), 7);
            hi = _mm256_srli_epi16(_mm256_add_epi16(columnsAvx2(aL, bL, true, fy, byteWeights), r), 7);
        } else {
            const __m256i aR = loadAvx2(a + 4), bR = loadAvx2(b + 4);
            lo = horizontalAvx2(columnsAvx2(aL, bL, false, fy, byteWeights), columnsAvx2(aR, bR, false, fy, byteWeights),
                                weights);
            hi = horizontalAvx2(columnsAvx2(aL, bL, true, fy, byteWeights), columnsAvx2(aR, bR, true, fy, byteWeights),
                                weights);
        }
        if (t) {
            lo = tintAvx2(lo, lanes);
            hi = tintAvx2(hi, lanes);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4), _mm256_packus_epi16(lo, hi));
        // The last few again with the ones before them, as in unitRowSse2.
        if (i + 8 < count && i + 16 > count) i = count - 16;
    }
    return i;
}

// Magnified rows: with a step of at most 6/7 of a texel, eight samples reach
// at most eight texel columns, so their texels are picked from two
// registers (one per texel row) instead of gathered from memory.
constexpr std::int32_t kMaxMagnifiedStep = 6 * kOneTexel / 7;

// Samples of a run with 0 < du <= kMaxMagnifiedStep whose positions (16.16,
// exact in 32 bits) keep every footprint inside columns minX .. maxX
// (maxX - minX >= 7) of the rows a and b; the sums of fetchBilinear.
// Returns how many it did (all, or none for fewer than eight).
__attribute__((target("avx2"))) int magnifiedRunAvx2(std::uint8_t* out, int count, const std::uint8_t* a,
                                                     const std::uint8_t* b, int maxX, int fy, std::int32_t u,
                                                     std::int32_t du, const std::uint8_t* tint) {
    if (count < 8) return 0;
    const __m256i byteWeights = _mm256_set1_epi16(short((fy << 8) | ((128 - fy) & 0xff)));
    const __m256i steps = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(du));
    const __m256i one = _mm256_set1_epi32(1), low7 = _mm256_set1_epi32(0x7f), full = _mm256_set1_epi32(128);
    const __m256i round = _mm256_set1_epi32(1 << 13);
    // Unpacked, pixels come as 0 1 | 4 5 (low) and 2 3 | 6 7 (high).
    const __m256i spread[4] = {_mm256_setr_epi32(0, 0, 0, 0, 4, 4, 4, 4), _mm256_setr_epi32(1, 1, 1, 1, 5, 5, 5, 5),
                               _mm256_setr_epi32(2, 2, 2, 2, 6, 6, 6, 6), _mm256_setr_epi32(3, 3, 3, 3, 7, 7, 7, 7)};
    const std::uint8_t* t = tint;
    const __m256i lanes = t ? _mm256_setr_epi16(t[0], t[1], t[2], t[3], t[0], t[1], t[2], t[3], t[0], t[1], t[2], t[3], t[0],
                                                t[1], t[2], t[3])
                            : _mm256_setzero_si256();
    for (int i = 0;;) {
        const std::int32_t at = std::int32_t(std::int64_t(u) + std::int64_t(du) * i);
        const __m256i us = _mm256_add_epi32(_mm256_set1_epi32(at), steps);
        // Eight texels from `base` hold every sample's left and right one.
        const int base = std::min(at >> 16, maxX - 7);
        const __m256i left = _mm256_sub_epi32(_mm256_srai_epi32(us, 16), _mm256_set1_epi32(base));
        const __m256i right = _mm256_add_epi32(left, one);
        const __m256i rowA = loadAvx2(a + std::ptrdiff_t(base) * 4), rowB = loadAvx2(b + std::ptrdiff_t(base) * 4);
        const __m256i la = _mm256_permutevar8x32_epi32(rowA, left), ra = _mm256_permutevar8x32_epi32(rowA, right);
        const __m256i lb = _mm256_permutevar8x32_epi32(rowB, left), rb = _mm256_permutevar8x32_epi32(rowB, right);
        const __m256i leftLo = columnsAvx2(la, lb, false, fy, byteWeights), leftHi = columnsAvx2(la, lb, true, fy, byteWeights);
        const __m256i rightLo = columnsAvx2(ra, rb, false, fy, byteWeights), rightHi = columnsAvx2(ra, rb, true, fy, byteWeights);
        const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(us, 9), low7);
        const __m256i wx = _mm256_or_si256(_mm256_sub_epi32(full, fx), _mm256_slli_epi32(fx, 16));
        const __m256i pairs[4] = {_mm256_unpacklo_epi16(leftLo, rightLo), _mm256_unpackhi_epi16(leftLo, rightLo),
                                  _mm256_unpacklo_epi16(leftHi, rightHi), _mm256_unpackhi_epi16(leftHi, rightHi)};
        __m256i sums[4];
        for (int q = 0; q < 4; ++q)
            sums[q] = _mm256_srli_epi32(
                _mm256_add_epi32(_mm256_madd_epi16(pairs[q], _mm256_permutevar8x32_epi32(wx, spread[q])), round), 14);
        // Pixels 0 1 | 4 5 and 2 3 | 6 7, which packus puts in order.
        __m256i lo = _mm256_packs_epi32(sums[0], sums[1]), hi = _mm256_packs_epi32(sums[2], sums[3]);
        if (t) {
            lo = tintAvx2(lo, lanes);
            hi = tintAvx2(hi, lanes);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4), _mm256_packus_epi16(lo, hi));
        if (i + 8 >= count) break;
        // The last few again with the ones before them, as in unitRowSse2.
        i = std::min(i + 8, count - 8);
    }
    return count;
}
#endif

// Samples stepping one texel a pixel: fetchBilinear's pixels, with the
// samples whose footprint leaves the box on either end left to it.
void fetchUnitRow(std::uint8_t* out, int count, const TexelSource& src, std::int32_t u, std::int32_t v,
                  const std::uint8_t* tint) {
    // Sample i reads columns x + i and x + i + 1; inside the box for
    // minX <= x + i < maxX. Rows are clamped as fetchBilinear clamps them.
    const int x = u >> 16;
    const int begin = clampInt(src.minX - x, 0, count), end = clampInt(src.maxX - x, begin, count);
    const int y = v >> 16;
    const std::uint8_t* rowA = src.pixels + std::ptrdiff_t(clampInt(y, src.minY, src.maxY)) * src.stride;
    const std::uint8_t* rowB = src.pixels + std::ptrdiff_t(clampInt(y + 1, src.minY, src.maxY)) * src.stride;
    const int fx = (u >> 9) & 0x7f, fy = (v >> 9) & 0x7f;
    auto clamped = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            // The column of sample i as its stepped 16.16 position has it.
            const int column = std::int16_t(std::uint16_t(x + i));
            const std::ptrdiff_t left = clampInt(column, src.minX, src.maxX) * 4;
            const std::ptrdiff_t right = clampInt(column + 1, src.minX, src.maxX) * 4;
            samplePixel(out + i * 4, rowA + left, rowA + right, rowB + left, rowB + right, fx, fy, tint);
        }
    };
    clamped(0, begin);
    clamped(end, count);
    if (begin >= end) return;
    UnitRun run;
    run.a = rowA + std::ptrdiff_t(x + begin) * 4;
    run.b = rowB + std::ptrdiff_t(x + begin) * 4;
    run.fx = fx;
    run.fy = fy;
    run.tint = tint;
    std::uint8_t* to = out + std::ptrdiff_t(begin) * 4;
    const int n = end - begin;
    if (run.fx == 0 && run.fy == 0 && !tint) {
        std::memcpy(to, run.a, std::size_t(n) * 4);
        return;
    }
    int done = 0;
#if BW_UPRIGHT_AVX2
    if (wideRasterPaths()) done = unitRowAvx2(to, run, n);
#endif
#if BW_UPRIGHT_SSE2
    UnitRun rest = run;
    rest.a += done * 4;
    rest.b += done * 4;
    done += unitRowSse2(to + done * 4, rest, n - done);
#endif
    unitPixels(to, run, done, n);
}


#if BW_UPRIGHT_AVX2
// floor(n / d) and ceil(n / d) for d > 0.
inline std::int64_t floorDiv(std::int64_t n, std::int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
inline std::int64_t ceilDiv(std::int64_t n, std::int64_t d) { return -floorDiv(-n, d); }

// Magnified samples (0 < du <= kMaxMagnifiedStep): fetchBilinear's pixels.
// Those whose footprint lies inside the box (one run) go through
// magnifiedRunAvx2, the others are sampled clamped in place.
void fetchMagnifiedRow(std::uint8_t* out, int count, const TexelSource& src, std::int32_t u, std::int32_t v,
                       std::int32_t du, const std::uint8_t* tint) {
    // Interior: minX <= position >> 16 <= maxX - 1.
    const std::int64_t lo = std::int64_t(src.minX) << 16, hi = (std::int64_t(src.maxX) << 16) - 1;
    const int begin = int(std::clamp<std::int64_t>(ceilDiv(lo - u, du), 0, count));
    const int end = int(std::clamp<std::int64_t>(floorDiv(hi - u, du) + 1, begin, count));
    if (end - begin < 8 || src.maxX - src.minX < 7) {
        fetchBilinear(out, count, src, u, v, du, 0, tint);
        return;
    }
    const int y = v >> 16;
    const std::uint8_t* rowA = src.pixels + std::ptrdiff_t(clampInt(y, src.minY, src.maxY)) * src.stride;
    const std::uint8_t* rowB = src.pixels + std::ptrdiff_t(clampInt(y + 1, src.minY, src.maxY)) * src.stride;
    const int fy = (v >> 9) & 0x7f;
    auto clamped = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            // The position as stepped in 32 bits.
            const std::int32_t at = std::int32_t(std::uint32_t(u) + std::uint32_t(du) * std::uint32_t(i));
            const int column = at >> 16;
            const std::ptrdiff_t left = clampInt(column, src.minX, src.maxX) * 4;
            const std::ptrdiff_t right = clampInt(column + 1, src.minX, src.maxX) * 4;
            samplePixel(out + i * 4, rowA + left, rowA + right, rowB + left, rowB + right, (at >> 9) & 0x7f, fy, tint);
        }
    };
    clamped(0, begin);
    clamped(end, count);
    const std::int32_t start = std::int32_t(std::int64_t(u) + std::int64_t(du) * begin);
    magnifiedRunAvx2(out + std::ptrdiff_t(begin) * 4, end - begin, rowA, rowB, src.maxX, fy, start, du, tint);
}
#endif

}  // namespace

void fetchUprightRow(std::uint8_t* out, int count, const TexelSource& src, std::int32_t u, std::int32_t v,
                     std::int32_t du, const std::uint8_t* tint) {
    if (uprightPaths && du == kOneTexel) fetchUnitRow(out, count, src, u, v, tint);
#if BW_UPRIGHT_AVX2
    else if (uprightPaths && du > 0 && du <= kMaxMagnifiedStep && wideRasterPaths())
        fetchMagnifiedRow(out, count, src, u, v, du, tint);
#endif
    else fetchBilinear(out, count, src, u, v, du, 0, tint);
}

void enableUprightPaths(bool enabled) { uprightPaths = enabled; }
bool uprightPathsEnabled() { return uprightPaths; }

}  // namespace raster
}  // namespace bw
