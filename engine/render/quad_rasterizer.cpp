// Quads for the rasterizer: maps each covered target pixel back into the
// quad (one affine map per quad, stepped incrementally along scanlines) and
// composites texels or a solid colour into the target.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/render/draw_command.h"
#include "engine/render/texture.h"
#include "engine/render/upright_rows.h"

namespace bw {
namespace raster {
namespace {

constexpr double kFixedOne = 65536.0;
// Far more than the fixed-point steps can drift along a row, in texels.
constexpr double kTrimMargin = 1.0;

// Narrows [lo, hi) to the x where 0 <= k * x + r < 1.
bool narrowToUnit(double k, double r, double& lo, double& hi) {
    if (k > 0) {
        lo = std::max(lo, -r / k);
        hi = std::min(hi, (1.0 - r) / k);
    } else if (k < 0) {
        lo = std::max(lo, (1.0 - r) / k);
        hi = std::min(hi, -r / k);
    } else if (r < 0 || r >= 1) {
        return false;
    }
    return lo < hi;
}

// std::ceil and std::llround are library calls on the x86-64 baseline;
// these are exact inside the clamped ranges. No branches on the fraction
// here or below: it goes either way as often, so a branch on it is
// mispredicted half the time.
int ceilToInt(double v) {
    const int t = int(v);
    return t + int(t < v);
}

int floorToInt(double v) {
    const int t = int(v);
    return t - int(t > v);
}

// Halves away from zero, as std::llround.
std::int64_t roundToInt64(double v) {
    const std::int64_t t = std::int64_t(v);
    const double rest = v - double(t);
    return t + std::int64_t(rest >= 0.5) - std::int64_t(rest <= -0.5);
}

int firstPixelAtOrAfter(double centre) {
    if (std::isnan(centre)) return 0;
    return ceilToInt(std::clamp(centre - 0.5, -1e9, 1e9));
}

// The pixels [x0, x1) of row y whose centres fall inside the unit quad
// (s and t in [0, 1)) and the clip; false when there are none.
bool rowSpan(int y, const Linear& s, const Linear& t, const Renderer::PixelBox& clip, int& x0, int& x1) {
    const double yc = y + 0.5;
    double lo = -1e300, hi = 1e300;
    if (!narrowToUnit(s.kx, s.ky * yc + s.k0, lo, hi) || !narrowToUnit(t.kx, t.ky * yc + t.k0, lo, hi)) return false;
    x0 = std::max(clip.x0, firstPixelAtOrAfter(lo));
    x1 = std::min(clip.x1, firstPixelAtOrAfter(hi));
    return x0 < x1;
}

// rowSpan for every row of one quad, its quotients taken through the
// reciprocals of s.kx and t.kx (worked out once): each differs from the
// quotient by a few units in the last place, far under kSlack while it is
// under kLimit. A bound that could round to another pixel within kSlack, or
// a quotient too large to bound so, is left to rowSpan: the same pixels.
class RowSpans {
public:
    RowSpans(const Linear& s, const Linear& t, const Renderer::PixelBox& clip)
        : s_(s), t_(t), clip_(clip), inverseS_(s.kx != 0 ? 1 / s.kx : 0), inverseT_(t.kx != 0 ? 1 / t.kx : 0) {}

    // For the rows [y0, y1) alone, each bound taken as a line in the row
    // centre: -(ky * yc + k0) / kx as -ky / kx * yc - k0 / kx, worked out
    // once. Against rowSpan's quotient that differs by a few units in the
    // last place of (|ky * yc| + |k0| + 1) / |kx|; with that under kLimit
    // on every row it is under 1e-9, far under kSlack, and the test of the
    // slack stays sound. Quads beyond it take the quotients.
    RowSpans(const Linear& s, const Linear& t, const Renderer::PixelBox& clip, int y0, int y1) : RowSpans(s, t, clip) {
        const double yc = std::max(std::fabs(double(y0)), std::fabs(double(y1))) + 1;
        auto bounded = [yc](const Linear& l) {
            return (std::fabs(l.ky) * yc + std::fabs(l.k0) + 1) / std::fabs(l.kx) < kLimit;
        };
        lines_ = s.kx != 0 && t.kx != 0 && bounded(s) && bounded(t);
        if (!lines_) return;
        auto line = [](const Linear& l, Line& b) {
            b.slope = -l.ky / l.kx;
            b.low = (l.kx > 0 ? -l.k0 : 1.0 - l.k0) / l.kx;
            b.high = (l.kx > 0 ? 1.0 - l.k0 : -l.k0) / l.kx;
        };
        line(s, lineS_);
        line(t, lineT_);
    }

    bool row(int y, int& x0, int& x1) const {
        const double yc = y + 0.5;
        double lo = -1e300, hi = 1e300;
        if (lines_) {
            const double ys = lineS_.slope * yc, yt = lineT_.slope * yc;
            lo = std::max(ys + lineS_.low, yt + lineT_.low);
            hi = std::min(ys + lineS_.high, yt + lineT_.high);
        } else {
            bool bounded = true;
            if (!narrow(s_.kx, inverseS_, s_.ky * yc + s_.k0, lo, hi, bounded) ||
                !narrow(t_.kx, inverseT_, t_.ky * yc + t_.k0, lo, hi, bounded))
                return false;
            if (!bounded || !(lo > -kLimit) || !(hi < kLimit)) return rowSpan(y, s_, t_, clip_, x0, x1);
        }
        // firstPixelAtOrAfter is ceil(v - 0.5) in these bounds; the pixels
        // are rowSpan's when a bound's slack rounds to one pixel.
        const double from = lo - 0.5, to = hi - 0.5;
        const int first = ceilToInt(from - kSlack), end = ceilToInt(to - kSlack);
        if (from + kSlack <= first && to + kSlack <= end) {
            // ceil grows with its argument: a span empty here is empty where
            // rowSpan stops early.
            x0 = std::max(clip_.x0, first);
            x1 = std::min(clip_.x1, end);
            return x0 < x1;
        }
        return rowSpan(y, s_, t_, clip_, x0, x1);
    }

private:
    static constexpr double kLimit = 1e6, kSlack = 1e-6;

    // narrowToUnit without its final test (the pixel bounds make it).
    static bool narrow(double k, double inverse, double r, double& lo, double& hi, bool& bounded) {
        if (k == 0) return !(r < 0 || r >= 1);
        const double a = -r * inverse, b = (1.0 - r) * inverse;
        if (!(std::fabs(a) < kLimit) || !(std::fabs(b) < kLimit)) bounded = false;
        lo = std::max(lo, k > 0 ? a : b);
        hi = std::min(hi, k > 0 ? b : a);
        return true;
    }

    // The lower and upper bound of one of s, t as lines in the row centre.
    struct Line {
        double slope = 0, low = 0, high = 0;
    };

    Linear s_, t_;
    Renderer::PixelBox clip_;
    double inverseS_, inverseT_;
    bool lines_ = false;
    Line lineS_, lineT_;
};

// The columns every drawn row of an axis-aligned command spans (the same
// arithmetic as rowSpan, whose s term is then the same on every row).
bool columnSpan(const Linear& s, const Renderer::PixelBox& clip, int& x0, int& x1) {
    double lo = -1e300, hi = 1e300;
    if (!narrowToUnit(s.kx, s.ky * 0.5 + s.k0, lo, hi)) return false;
    x0 = std::max(clip.x0, firstPixelAtOrAfter(lo));
    x1 = std::min(clip.x1, firstPixelAtOrAfter(hi));
    return x0 < x1;
}

// Narrows the pixels [x0, x1) to those where lo <= k * x + r < hi may hold,
// keeping a pixel more on each side.
void narrowPixels(double k, double r, double lo, double hi, int& x0, int& x1) {
    if (k == 0) {
        if (r < lo || r >= hi) x1 = x0;
        return;
    }
    double from = (lo - r) / k, to = (hi - r) / k;
    if (k < 0) std::swap(from, to);
    if (std::isnan(from) || std::isnan(to)) return;
    x0 = std::max(x0, int(std::clamp(std::floor(from), -1e9, 1e9)) - 1);
    x1 = std::min(x1, int(std::clamp(std::ceil(to), -1e9, 1e9)) + 1);
}

// The trim of value = k * x + ky * yc + r0 (x the pixel index, yc the row
// centre) to [lo, hi): its pixel bounds are lines in yc, worked out once.
TrimLine trimLine(double k, double ky, double r0, double lo, double hi) {
    TrimLine t;
    t.alongRow = k != 0;
    t.ky = ky;
    t.r0 = r0;
    t.lo = lo;
    t.hi = hi;
    if (t.alongRow) {
        const double inverse = 1 / k;
        t.lower0 = (lo - r0) * inverse;
        t.upper0 = (hi - r0) * inverse;
        t.slope = -ky * inverse;
        if (k < 0) std::swap(t.lower0, t.upper0);
    }
    return t;
}

// Narrows [x0, x1) of the row at yc by the trim lines, keeping a pixel more
// on each side (far more than the rounding of the lines can move a bound).
// Bounds that are not numbers narrow nothing.
void narrowAlongLines(const DrawCommand& c, double yc, int& x0, int& x1) {
    double lower = -1e9, upper = 1e9;
    for (int i = 0; i < c.trimLines; ++i) {
        const TrimLine& t = c.trims[i];
        if (t.alongRow) {
            lower = std::max(lower, t.lower0 + t.slope * yc);
            upper = std::min(upper, t.upper0 + t.slope * yc);
        } else {
            const double r = t.ky * yc + t.r0;
            if (r < t.lo || r >= t.hi) x1 = x0;
        }
    }
    x0 = std::max(x0, floorToInt(std::min(lower, 1e9)) - 1);
    x1 = std::min(x1, ceilToInt(std::max(upper, -1e9)) + 1);
}

std::int32_t toFixed(double v) {
    if (std::isnan(v)) return 0;
    return std::int32_t(roundToInt64(std::clamp(v * kFixedOne, -2.1e9, 2.1e9)));
}

std::int32_t clampFixed(std::int64_t v) { return std::int32_t(std::clamp(v, std::int64_t(INT32_MIN), std::int64_t(INT32_MAX))); }

int texelIndex(double v, int lo, int hi) { return v <= lo ? lo : (v >= hi ? hi : int(v)); }

bool near(double v, double target) { return std::fabs(v - target) < 1e-6; }

BlendKind kindOf(const BlendFunc& blend) {
    if (blend == BlendFunc::alphaPremultiplied()) return BlendKind::kOver;
    if (blend == BlendFunc::disable()) return BlendKind::kCopy;
    return BlendKind::kGeneric;
}

void blendSpan(BlendKind kind, const BlendFunc& blend, std::uint8_t* dst, const std::uint8_t* src, int count) {
    switch (kind) {
        case BlendKind::kOver: blendOver(dst, src, count); break;
        case BlendKind::kCopy: blendCopy(dst, src, count); break;
        case BlendKind::kGeneric: blendGeneric(dst, src, count, blend); break;
    }
}

// A zero source leaves the target as it is under these destination factors.
bool zeroSourceIsNoOp(const BlendFunc& blend) {
    return blend.dst == BlendFactor::kOne || blend.dst == BlendFactor::kOneMinusSrcAlpha ||
           blend.dst == BlendFactor::kOneMinusSrcColor;
}

std::uint8_t mul255(unsigned a, unsigned b) {
    unsigned x = a * b + 128;
    return std::uint8_t((x + (x >> 8)) >> 8);
}

// Narrows [lo, hi) (sample positions, as trimU0 and trimU1) to those that
// can reach a visible texel of the two texel rows every sample of an upright
// row reads; false when both show none inside the sampled rectangle.
bool narrowToRowTexels(const DrawCommand& c, std::int32_t v, double& lo, double& hi) {
    const TexelSource& src = c.source;
    const int y = v >> 16;
    const int a = std::clamp(y, src.minY, src.maxY), b = std::clamp(y + 1, src.minY, src.maxY);
    const int first = std::max({std::min(c.rowSpans[2 * a], c.rowSpans[2 * b]), src.minX});
    const int last = std::min({std::max(c.rowSpans[2 * a + 1], c.rowSpans[2 * b + 1]), src.maxX});
    if (first > last) return false;
    if (first > src.minX) lo = std::max(lo, first - 1 - kTrimMargin);
    if (last < src.maxX) hi = std::min(hi, last + 1 + kTrimMargin);
    return true;
}

void drawSolidRows(const DrawCommand& c, std::uint8_t* pixels, int stride, int y0, int y1) {
    alignas(16) std::uint8_t buffer[kChunk * 4];
    std::uint32_t pixel;
    std::memcpy(&pixel, c.tint, 4);
    fill(buffer, kChunk, pixel);
    const RowSpans spans(c.s, c.t, c.clip);
    for (int y = y0; y < y1; ++y) {
        int x0, x1;
        if (!spans.row(y, x0, x1)) continue;
        std::uint8_t* dst = pixels + std::ptrdiff_t(y) * stride;
        for (int x = x0; x < x1; x += kChunk) blendSpan(c.kind, c.blend, dst + x * 4, buffer, std::min(kChunk, x1 - x));
    }
}

// The highest of a few lines l + s * y over rows visited top down, as the
// line that is highest at the current row: from one row to the next only a
// check whether the next line has risen above it. Any one line is at most
// the highest, so a bound from a line picked near a crossing, where the
// rounding of the crossing may pick the other one, is only a little looser.
class HighestLine {
public:
    // Lines i < n; y0 is the first row to be asked for.
    HighestLine(const double* l, const double* s, int n, double y0) {
        if (n == 0) {
            l_[0] = -1e9;
            s_[0] = 0;
            until_[0] = 1e300;
            count_ = 1;
            return;
        }
        int current = 0;
        for (int i = 1; i < n; ++i) {
            const double a = l[i] + s[i] * y0, b = l[current] + s[current] * y0;
            if (a > b || (a == b && s[i] > s[current])) current = i;
        }
        // Each next line is the steeper one crossing the current line first.
        double y = y0;
        for (;;) {
            l_[count_] = l[current];
            s_[count_] = s[current];
            int next = -1;
            double at = 1e300;
            for (int j = 0; j < n; ++j) {
                if (!(s[j] > s[current])) continue;
                const double crossing = std::max(y, (l[current] - l[j]) / (s[j] - s[current]));
                if (crossing < at || (crossing == at && next >= 0 && s[j] > s[next])) {
                    at = crossing;
                    next = j;
                }
            }
            until_[count_++] = at;
            if (next < 0) return;
            current = next;
            y = at;
        }
    }

    // The highest line at y, for y not below the one asked before.
    double at(double y) {
        while (y >= until_[segment_]) ++segment_;
        return l_[segment_] + s_[segment_] * y;
    }

    static constexpr int kLines = sizeof(DrawCommand::trims) / sizeof(DrawCommand::trims[0]);

private:
    // Segment i is line l_[i] + s_[i] * y up to until_[i] (the last one up
    // to 1e300, as no row reaches).
    double l_[kLines], s_[kLines], until_[kLines];
    int count_ = 0, segment_ = 0;
};

// narrowAlongLines for the rows of one command visited top down, the bounds
// of its lines along the rows as the highest lower line and the lowest
// upper one. Lines that are not finite are left out: trims only skip pixels
// that would change nothing, so fewer or looser trims give the same pixels.
class RowTrims {
public:
    // For the rows [y0, y1).
    RowTrims(const DrawCommand& c, int y0, int y1)
        : c_(c), lower_(linesOf(c, 1, y0 + 0.5)), upper_(linesOf(c, -1, y0 + 0.5)) {
        const double yc = std::max(std::fabs(double(y0)), std::fabs(double(y1))) + 1;
        double size = 0;
        for (int i = 0; i < c.trimLines; ++i) {
            const TrimLine& t = c.trims[i];
            across_ = across_ || !t.alongRow;
            if (t.alongRow) size = std::max(size, std::fabs(t.lower0) + std::fabs(t.upper0) + std::fabs(t.slope) * yc);
        }
        // Where the lines' terms stay under kSmallLines, a bound is off by
        // less than 1e-7 of a pixel: kBoundSlack keeps every pixel a trim
        // may not skip. Beyond that a whole pixel more on each side.
        tight_ = size < kSmallLines;
    }

    // As narrowAlongLines(c, yc, x0, x1), perhaps keeping more pixels.
    void narrow(double yc, int& x0, int& x1) {
        if (across_) {
            for (int i = 0; i < c_.trimLines; ++i) {
                const TrimLine& t = c_.trims[i];
                const double r = t.ky * yc + t.r0;
                if (!t.alongRow && (r < t.lo || r >= t.hi)) x1 = x0;
            }
        }
        // The lowest upper line, as minus the highest of the lines negated
        // (exact: negation rounds the same).
        const double lower = std::clamp(lower_.at(yc), -1e9, 1e9), upper = std::clamp(-upper_.at(yc), -1e9, 1e9);
        if (tight_) {
            // Pixel x reads visible texels only from lower <= x < upper on
            // (or lower < x <= upper, for falling lines).
            x0 = std::max(x0, ceilToInt(lower - kBoundSlack));
            x1 = std::min(x1, ceilToInt(upper + kBoundSlack));
        } else {
            x0 = std::max(x0, floorToInt(lower) - 1);
            x1 = std::min(x1, ceilToInt(upper) + 1);
        }
    }

private:
    // The finite lines along the rows: their lower bounds (sign 1) or their
    // upper bounds negated (sign -1).
    static HighestLine linesOf(const DrawCommand& c, double sign, double y0) {
        double l[HighestLine::kLines], s[HighestLine::kLines];
        int n = 0;
        for (int i = 0; i < c.trimLines; ++i) {
            const TrimLine& t = c.trims[i];
            if (!t.alongRow || !std::isfinite(t.lower0) || !std::isfinite(t.upper0) || !std::isfinite(t.slope)) continue;
            l[n] = sign > 0 ? t.lower0 : -t.upper0;
            s[n] = sign * t.slope;
            ++n;
        }
        return HighestLine(l, s, n, y0);
    }

    static constexpr double kSmallLines = 1e8, kBoundSlack = 1e-3;

    const DrawCommand& c_;
    HighestLine lower_, upper_;
    bool across_ = false, tight_ = false;
};

// The runs of samples of a rotated command's rows (dv != 0), one a call:
// each row cut to its pixels, trimmed, and in chunks of at most kChunk.
class RotatedRuns {
public:
    // A run of count samples from u, v into the target at dst.
    struct Run {
        std::uint8_t* dst;
        int count;
        std::int32_t u, v;
        InteriorRun interior;
    };

    RotatedRuns(const DrawCommand& c, std::uint8_t* pixels, int stride, int y0, int y1)
        : c_(c), spans_(c.s, c.t, c.clip, y0, y1), trims_(c, y0, y1), pixels_(pixels), stride_(stride), y_(y0), y1_(y1) {}

    // False when the rows are done.
    bool next(Run& run) {
        if (x_ >= end_ && !nextRow()) return false;
        const int n = std::min(kChunk, end_ - x_);
        run.dst = row_ + std::ptrdiff_t(x_) * 4;
        run.count = n;
        run.u = fu_;
        run.v = fv_;
        run.interior = interiorRun(n, c_.source, fu_, fv_, c_.du, c_.dv, c_.stepInverses);
        x_ += n;
        fu_ = clampFixed(std::int64_t(fu_) + std::int64_t(c_.du) * n);
        fv_ = clampFixed(std::int64_t(fv_) + std::int64_t(c_.dv) * n);
        return true;
    }

private:
    // The next row with pixels to sample.
    bool nextRow() {
        for (; y_ < y1_; ++y_) {
            int x0, x1;
            if (!spans_.row(y_, x0, x1)) continue;
            const double yc = y_ + 0.5;
            // Sample positions relative to texel centres.
            fu_ = toFixed(c_.u.at(x0 + 0.5, yc) - 0.5);
            fv_ = toFixed(c_.v.at(x0 + 0.5, yc) - 0.5);
            if (c_.trimmed) {
                // Skip the pixels that can only sample transparent texels.
                int from = x0, to = x1;
                trims_.narrow(yc, from, to);
                if (from >= to) continue;
                fu_ = clampFixed(std::int64_t(fu_) + std::int64_t(c_.du) * (from - x0));
                fv_ = clampFixed(std::int64_t(fv_) + std::int64_t(c_.dv) * (from - x0));
                x0 = from;
                x1 = to;
            }
            row_ = pixels_ + std::ptrdiff_t(y_) * stride_;
            x_ = x0;
            end_ = x1;
            ++y_;
            return true;
        }
        return false;
    }

    const DrawCommand& c_;
    const RowSpans spans_;
    RowTrims trims_;
    std::uint8_t* pixels_;
    int stride_, y_, y1_;
    std::uint8_t* row_ = nullptr;
    int x_ = 0, end_ = 0;
    std::int32_t fu_ = 0, fv_ = 0;
};

// Rotated rows: the set-up of a run (its bounds, fixed-point start and
// interior) is a long chain of dependent steps. Worked out for several runs
// before their samples, the chains overlap each other and the samples
// before them, instead of each one stalling its samples.
void drawRotatedRows(const DrawCommand& c, std::uint8_t* pixels, int stride, int y0, int y1) {
    constexpr int kAhead = 16;
    alignas(32) std::uint8_t buffer[kChunk * 4];
    const std::uint8_t* tint = c.identityTint ? nullptr : c.tint;
    // A copy's samples are its result: they go straight to the target.
    const bool direct = c.kind == BlendKind::kCopy;
    RotatedRuns planner(c, pixels, stride, y0, y1);
    const BilinearRuns samples(c.source, c.du, c.dv, tint);
    RotatedRuns::Run runs[kAhead];
    for (int n = kAhead; n == kAhead;) {
        for (n = 0; n < kAhead && planner.next(runs[n]); ++n) {
            // The run's target pixels are asked for now, so they have come
            // from memory by the time its samples are blended into them.
            const char* dst = reinterpret_cast<const char*>(runs[n].dst);
            for (int b = 0; b < runs[n].count * 4; b += 64) __builtin_prefetch(dst + b, 1, 3);
        }
        for (int i = 0; i < n; ++i) {
            const RotatedRuns::Run& r = runs[i];
            std::uint8_t* out = direct ? r.dst : buffer;
            samples.fetch(out, r.count, r.interior, r.u, r.v);
            if (!direct) blendSpan(c.kind, c.blend, r.dst, buffer, r.count);
        }
    }
}

void drawTexturedRows(const DrawCommand& c, std::uint8_t* pixels, int stride, int y0, int y1) {
    if (c.dv != 0) {
        drawRotatedRows(c, pixels, stride, y0, y1);
        return;
    }
    alignas(32) std::uint8_t buffer[kChunk * 4];
    const TexelSource& src = c.source;
    const std::uint8_t* tint = c.identityTint ? nullptr : c.tint;
    const RowSpans spans(c.s, c.t, c.clip);
    for (int y = y0; y < y1; ++y) {
        int x0, x1;
        if (!spans.row(y, x0, x1)) continue;
        const double yc = y + 0.5;
        std::uint8_t* dst = pixels + std::ptrdiff_t(y) * stride;
        // Sample positions relative to texel centres.
        const double su = c.u.at(x0 + 0.5, yc) - 0.5, sv = c.v.at(x0 + 0.5, yc) - 0.5;

        if (c.unitStep && std::fabs(su) < 1e9 && std::fabs(sv) < 1e9) {
            const double tu = std::round(su), tv = std::round(sv);
            const int tx = int(tu), ty = int(tv);
            if (std::fabs(su - tu) < 1.0 / 512 && std::fabs(sv - tv) < 1.0 / 512 && tx >= src.minX &&
                tx + (x1 - x0) - 1 <= src.maxX && ty >= src.minY && ty <= src.maxY) {
                const std::uint8_t* texels = src.pixels + std::ptrdiff_t(ty) * src.stride + std::ptrdiff_t(tx) * 4;
                // Spans that need no buffer are blended whole.
                if (tint && c.kind == BlendKind::kOver) {
                    blendOverTinted(dst + x0 * 4, texels, x1 - x0, tint);
                    continue;
                }
                if (!tint) {
                    blendSpan(c.kind, c.blend, dst + x0 * 4, texels, x1 - x0);
                    continue;
                }
                for (int x = x0; x < x1; x += kChunk) {
                    const int n = std::min(kChunk, x1 - x);
                    std::memcpy(buffer, texels + std::ptrdiff_t(x - x0) * 4, std::size_t(n) * 4);
                    modulate(buffer, n, tint);
                    blendSpan(c.kind, c.blend, dst + x * 4, buffer, n);
                }
                continue;
            }
        }

        std::int32_t fu = toFixed(su), fv = toFixed(sv);
        if (c.trimmed || c.rowSpans) {
            // Skip the pixels that can only sample transparent texels.
            int from = x0, to = x1;
            if (c.rowSpans) {
                double u0 = c.trimU0, u1 = c.trimU1;
                if (!narrowToRowTexels(c, fv, u0, u1)) continue;
                const double ru = c.u.at(0.5, yc) - 0.5, rv = c.v.at(0.5, yc) - 0.5;
                narrowPixels(c.u.kx, ru, u0, u1, from, to);
                narrowPixels(c.v.kx, rv, c.trimV0, c.trimV1, from, to);
            } else {
                narrowAlongLines(c, yc, from, to);
            }
            if (from >= to) continue;
            fu = clampFixed(std::int64_t(fu) + std::int64_t(c.du) * (from - x0));
            fv = clampFixed(std::int64_t(fv) + std::int64_t(c.dv) * (from - x0));
            x0 = from;
            x1 = to;
        }
        // A copy's samples are its result: they go straight to the target.
        const bool direct = c.kind == BlendKind::kCopy;
        for (int x = x0; x < x1; x += kChunk) {
            const int n = std::min(kChunk, x1 - x);
            std::uint8_t* out = direct ? dst + x * 4 : buffer;
            fetchUprightRow(out, n, src, fu, fv, c.du, tint);
            if (!direct) blendSpan(c.kind, c.blend, dst + x * 4, buffer, n);
            fu = clampFixed(std::int64_t(fu) + std::int64_t(c.du) * n);
            fv = clampFixed(std::int64_t(fv) + std::int64_t(c.dv) * n);
        }
    }
}

}  // namespace

bool prepareQuad(const QuadDesc& quad, const AffineTransform& m, const Renderer::PixelBox& clip, DrawCommand& c) {
    const double w = quad.size.width, h = quad.size.height;
    if (!(w > 0) || !(h > 0)) return false;
    if (quad.opacity == 0 && zeroSourceIsNoOp(quad.blend)) return false;

    const Texture2D* texture = quad.texture;
    if (texture && (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0 ||
                    texture->getPixels().size() < std::size_t(texture->getPixelsWide()) * std::size_t(texture->getPixelsHigh()) * 4))
        return false;

    const double det = double(m.a) * m.d - double(m.b) * m.c;
    if (!(std::fabs(det) > 1e-12) || !std::isfinite(det)) return false;

    // World -> node (inverse transform) -> unit quad (s, t).
    const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    const double itx = (double(m.c) * m.ty - double(m.d) * m.tx) / det;
    const double ity = (double(m.b) * m.tx - double(m.a) * m.ty) / det;
    c.s = Linear{ia / w, ic / w, (itx - quad.offset.x) / w};
    c.t = Linear{ib / h, id / h, (ity - quad.offset.y) / h};

    // Destination rows the quad can touch.
    double minY = 1e300, maxY = -1e300;
    for (int corner = 0; corner < 4; ++corner) {
        const double nx = quad.offset.x + ((corner & 1) ? w : 0.0), ny = quad.offset.y + ((corner & 2) ? h : 0.0);
        const double wy = m.b * nx + m.d * ny + m.ty;
        minY = std::min(minY, wy);
        maxY = std::max(maxY, wy);
    }
    c.clip = clip;
    c.row0 = std::max(clip.y0, firstPixelAtOrAfter(minY));
    c.row1 = std::min(clip.y1, firstPixelAtOrAfter(maxY));
    if (c.row0 >= c.row1 || clip.x0 >= clip.x1) return false;
    c.axisAligned = c.s.ky == 0 && c.t.kx == 0;
    if (c.axisAligned && !columnSpan(c.s, clip, c.col0, c.col1)) return false;

    c.kind = kindOf(quad.blend);
    c.blend = quad.blend;
    // Premultiplied tint: colour times opacity, alpha = opacity.
    const std::uint8_t op = quad.opacity;
    c.tint[0] = mul255(quad.color.r, op);
    c.tint[1] = mul255(quad.color.g, op);
    c.tint[2] = mul255(quad.color.b, op);
    c.tint[3] = op;
    c.identityTint = c.tint[0] == 255 && c.tint[1] == 255 && c.tint[2] == 255 && c.tint[3] == 255;
    c.textured = texture != nullptr;

    if (!texture) {
        c.coversOpaquely = c.kind == BlendKind::kCopy || (c.kind == BlendKind::kOver && op == 255);
        // Over an opaque source is a copy.
        if (c.coversOpaquely) c.kind = BlendKind::kCopy;
        return true;
    }

    // Unit quad -> texel coordinates (texture rows top first, node y up).
    const Rect& r = quad.textureRect;
    if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) || !std::isfinite(r.size.width) ||
        !std::isfinite(r.size.height))
        return false;
    const double u0 = quad.flipX ? r.getMaxX() : r.getMinX();
    const double uw = quad.flipX ? -double(r.size.width) : double(r.size.width);
    const double v0 = quad.flipY ? r.getMinY() : r.getMaxY();
    const double vh = quad.flipY ? double(r.size.height) : -double(r.size.height);
    c.u = Linear{c.s.kx * uw, c.s.ky * uw, u0 + c.s.k0 * uw};
    c.v = Linear{c.t.kx * vh, c.t.ky * vh, v0 + c.t.k0 * vh};

    TexelSource& src = c.source;
    src.pixels = texture->getPixels().data();
    src.stride = texture->getPixelsWide() * 4;
    src.minX = texelIndex(std::floor(double(r.getMinX())), 0, texture->getPixelsWide() - 1);
    src.maxX = texelIndex(std::ceil(double(r.getMaxX())) - 1, src.minX, texture->getPixelsWide() - 1);
    src.minY = texelIndex(std::floor(double(r.getMinY())), 0, texture->getPixelsHigh() - 1);
    src.maxY = texelIndex(std::ceil(double(r.getMaxY())) - 1, src.minY, texture->getPixelsHigh() - 1);

    c.unitStep = near(c.u.kx, 1.0) && near(c.u.ky, 0.0) && near(c.v.kx, 0.0) && (near(c.v.ky, 1.0) || near(c.v.ky, -1.0));
    c.du = toFixed(c.u.kx);
    c.dv = toFixed(c.v.kx);
    c.stepInverses = stepInverses(c.du, c.dv);

    const Texture2D::TexelStats& stats = texture->texelStats();
    if (stats.opaque && op == 255 && c.kind == BlendKind::kOver) c.kind = BlendKind::kCopy;
    c.coversOpaquely = c.kind == BlendKind::kCopy;
    if (zeroSourceIsNoOp(quad.blend)) {
        // Texels outside the box of visible ones sample to zero.
        const int bx0 = std::max(stats.minX, src.minX), bx1 = std::min(stats.maxX, src.maxX);
        const int by0 = std::max(stats.minY, src.minY), by1 = std::min(stats.maxY, src.maxY);
        if (bx0 > bx1 || by0 > by1) return false;
        c.trimU0 = bx0 > src.minX ? bx0 - 1 - kTrimMargin : -1e300;
        c.trimU1 = bx1 < src.maxX ? bx1 + 1 + kTrimMargin : 1e300;
        c.trimV0 = by0 > src.minY ? by0 - 1 - kTrimMargin : -1e300;
        c.trimV1 = by1 < src.maxY ? by1 + 1 + kTrimMargin : 1e300;
        c.trimmed = bx0 > src.minX || bx1 < src.maxX || by0 > src.minY || by1 < src.maxY;
        // u and v of pixel x of the row at yc, relative to texel centres.
        const double u0 = c.u.kx * 0.5 + c.u.k0 - 0.5, v0 = c.v.kx * 0.5 + c.v.k0 - 0.5;
        if (bx0 > src.minX || bx1 < src.maxX) c.trims[c.trimLines++] = trimLine(c.u.kx, c.u.ky, u0, c.trimU0, c.trimU1);
        if (by0 > src.minY || by1 < src.maxY) c.trims[c.trimLines++] = trimLine(c.v.kx, c.v.ky, v0, c.trimV0, c.trimV1);
        // Rotated quads of a rectangle inside the texture: a sample reads
        // texels with a weight above 0 less than a texel from it each way;
        // where it is clamped to the box (at most half a texel past it), it
        // reads the box's last texel alone. So a * x + b * y of what it reads
        // lies within |a| + |b| of its own place. The drift of that place:
        // a row's samples start within 2^-17 texel of their exact place and
        // step by du, dv, each within 2^-17 of the exact steps, for fewer
        // pixels than the clip is wide; twice that is kept, and a little for
        // the rounding of the lines. Past a drift of a quarter texel the
        // old, looser reach.
        const bool inside = r.getMinX() >= 0 && r.getMinY() >= 0 && r.getMaxX() <= texture->getPixelsWide() &&
                            r.getMaxY() <= texture->getPixelsHigh();
        if (inside && !c.unitStep && c.dv != 0) {
            const double drift = (double(clip.x1) - clip.x0 + 1) / 131072;
            for (int i = 0; i < Texture2D::TexelStats::kSlantCount; ++i) {
                const int a = Texture2D::TexelStats::kSlants[i][0], b = Texture2D::TexelStats::kSlants[i][1];
                const int size = std::abs(a) + std::abs(b);
                const double reach = drift < 0.25 ? (1 + 2 * drift) * size + 1e-3 : 1.5 * size + kTrimMargin;
                c.trims[c.trimLines++] = trimLine(a * c.u.kx + b * c.v.kx, a * c.u.ky + b * c.v.ky, a * u0 + b * v0,
                                                  stats.slantMin[i] - reach, stats.slantMax[i] + reach);
            }
            c.trimmed = true;
        }
        if (c.dv == 0 && !stats.opaque && uprightPathsEnabled()) c.rowSpans = stats.rowSpans.data();
    }
    return true;
}

DrawCommand fillCommand(const RenderTarget& target, std::uint32_t pixel) {
    DrawCommand c;
    // The unit quad stretched over the whole target.
    c.s = Linear{1.0 / target.width, 0, 0};
    c.t = Linear{0, 1.0 / target.height, 0};
    c.clip = Renderer::PixelBox{0, 0, target.width, target.height};
    c.row0 = 0;
    c.row1 = target.height;
    c.axisAligned = true;
    c.col0 = 0;
    c.col1 = target.width;
    c.kind = BlendKind::kCopy;
    c.blend = BlendFunc::disable();
    std::memcpy(c.tint, &pixel, 4);
    c.identityTint = false;
    c.coversOpaquely = true;
    return c;
}

void drawRows(const DrawCommand& c, RenderTarget& target, int y0, int y1) {
    y0 = std::max(y0, c.row0);
    y1 = std::min(y1, c.row1);
    if (y0 >= y1) return;
    const int stride = target.width * 4;
    if (c.textured) drawTexturedRows(c, target.pixels.data(), stride, y0, y1);
    else drawSolidRows(c, target.pixels.data(), stride, y0, y1);
}

bool opaqueBox(const DrawCommand& c, Renderer::PixelBox& box) {
    if (!c.coversOpaquely || c.trimmed || c.rowSpans || !c.axisAligned || c.col0 >= c.col1) return false;
    // t does not depend on x and is monotonic in y: the rows it covers are one run.
    auto covered = [&c](int y) {
        int x0, x1;
        return rowSpan(y, c.s, c.t, c.clip, x0, x1);
    };
    int y0 = c.row0, y1 = c.row1;
    while (y0 < y1 && !covered(y0)) ++y0;
    while (y1 > y0 && !covered(y1 - 1)) --y1;
    box = Renderer::PixelBox{c.col0, y0, c.col1, y1};
    return y0 < y1;
}

bool hidesEverythingBefore(const DrawCommand& c, const RenderTarget& target) {
    if (!c.coversOpaquely || c.clip.x0 != 0 || c.clip.y0 != 0 || c.clip.x1 != target.width || c.clip.y1 != target.height ||
        c.row0 > 0 || c.row1 < target.height)
        return false;
    if (c.axisAligned) {
        Renderer::PixelBox box;
        return opaqueBox(c, box) && box.x0 == 0 && box.y0 == 0 && box.x1 == target.width && box.y1 == target.height;
    }
    for (int y = 0; y < target.height; ++y) {
        int x0, x1;
        if (!rowSpan(y, c.s, c.t, c.clip, x0, x1) || x0 != 0 || x1 != target.width) return false;
    }
    return true;
}

}  // namespace raster
}  // namespace bw
