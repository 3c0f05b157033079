#pragma once

#include <QRgb>

namespace shared::orb {

// A premultiplied colour, 0..1 per channel.
struct LayerColour {
    float r = 0, g = 0, b = 0, a = 0;
};

// The orb's sphere and ring in device pixels, worked out pixel by pixel as
// Qt's gradients filled one over the other draw them: the sphere's body (a
// radial gradient from its light spot), three soft blobs inside it, and the
// ring around it. Lengths and positions are in pixels of the layer.
struct SphereLayer {
    float centreX = 0, centreY = 0, radius = 0;
    LayerColour core, mid, edge;  // the body's stops at 0, 0.5 and 1
    float lightX = 0, lightY = 0, bodyRadius = 0;
    LayerColour blob;  // at the blobs' centres, fading out to their rims
    float blobX[3] = {}, blobY[3] = {}, blobRadius = 0;
    LayerColour pen;
    float ringRadius = 0, ringWidth = 0;

    // Fills `width` x `height` premultiplied ARGB pixels, `stride` bytes a row.
    void render(uchar* bits, int width, int height, qsizetype stride) const;
};

}  // namespace shared::orb
