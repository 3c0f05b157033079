// Built with -fno-math-errno (see the package's CMakeLists.txt): without it
// every square root may set errno, and the pixel loops stay scalar.
#include "widgets/orb/orb_sphere_layer.h"

#include <algorithm>
#include <cmath>

namespace shared::orb {

namespace {

inline float clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

// One run of pixels [from, to) of a row: `dy` below the centre, `ly` below
// the light spot, `by` below each blob. `inSphere` runs also draw the sphere.
template <bool inSphere>
void renderRun(const SphereLayer& s, QRgb* out, int from, int to, float dy, float ly, const float* by) {
    const float dy2 = dy * dy, ly2 = ly * ly;
    const float by0 = by[0] * by[0], by1 = by[1] * by[1], by2 = by[2] * by[2];
    const float bodyScale = 1 / s.bodyRadius, blobScale = 1 / s.blobRadius, ringHalf = s.ringWidth / 2;
    for (int x = from; x < to; ++x) {
        const float px = x + 0.5f;
        const float dx = px - s.centreX;
        const float d = std::sqrt(dx * dx + dy2);
        float r = 0, g = 0, b = 0, a = 0;
        const auto over = [&](const LayerColour& c, float cover) {
            const float keep = 1 - c.a * cover;
            r = c.r * cover + r * keep;
            g = c.g * cover + g * keep;
            b = c.b * cover + b * keep;
            a = c.a * cover + a * keep;
        };
        if constexpr (inSphere) {
            // The edge antialiased by how far the pixel's centre lies inside.
            const float cover = clamp01(s.radius - d + 0.5f);
            const float lx = px - s.lightX;
            const float t = std::min(std::sqrt(lx * lx + ly2) * bodyScale, 1.0f);
            const float toMid = clamp01(1 - 2 * t), toEdge = clamp01(2 * t - 1), atMid = 1 - toMid - toEdge;
            r = (s.core.r * toMid + s.mid.r * atMid + s.edge.r * toEdge) * cover;
            g = (s.core.g * toMid + s.mid.g * atMid + s.edge.g * toEdge) * cover;
            b = (s.core.b * toMid + s.mid.b * atMid + s.edge.b * toEdge) * cover;
            a = cover;
            const float e0 = px - s.blobX[0], e1 = px - s.blobX[1], e2 = px - s.blobX[2];
            over(s.blob, clamp01(1 - std::sqrt(e0 * e0 + by0) * blobScale) * cover);
            over(s.blob, clamp01(1 - std::sqrt(e1 * e1 + by1) * blobScale) * cover);
            over(s.blob, clamp01(1 - std::sqrt(e2 * e2 + by2) * blobScale) * cover);
        }
        over(s.pen, clamp01(ringHalf + 0.5f - std::abs(d - s.ringRadius)));
        out[x] = (uint(a * 255 + 0.5f) << 24) | (uint(r * 255 + 0.5f) << 16) | (uint(g * 255 + 0.5f) << 8) |
                 uint(b * 255 + 0.5f);
    }
}

}  // namespace

void SphereLayer::render(uchar* bits, int width, int height, qsizetype stride) const {
    const float outer = ringRadius + ringWidth / 2 + 1;
    const float inner = std::max(ringRadius - ringWidth / 2 - 1, 0.0f);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line, line + width, QRgb(0));
        const float py = y + 0.5f;
        const float dy = py - centreY;
        const float by[3] = {py - blobY[0], py - blobY[1], py - blobY[2]};
        // Only what the ring and the sphere reach on this row is worked out.
        const auto half = [dy](float reach) { return std::sqrt(std::max(reach * reach - dy * dy, 0.0f)); };
        const auto column = [width](float x) { return std::clamp(int(std::floor(x)), 0, width); };
        const float ringOut = half(outer), ringIn = half(inner), sphere = half(radius + 1);
        renderRun<false>(*this, line, column(centreX - ringOut), column(centreX - ringIn), dy, py - lightY, by);
        renderRun<false>(*this, line, column(centreX + ringIn), column(centreX + ringOut) + 1, dy, py - lightY, by);
        renderRun<true>(*this, line, column(centreX - sphere), column(centreX + sphere) + 1, dy, py - lightY, by);
    }
}

}  // namespace shared::orb
