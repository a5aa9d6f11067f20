/*
 * Integer and floating-point rules for zooming the image and text views: percent steps, zoomed
 * sides and a fit-to-area percent, each kept within fixed bounds.
 */
#include "viewer/ZoomRules.h"

#include <algorithm>
#include <cmath>

namespace karvelo {

int ZoomStep(int percent, bool zoomIn) {
    const int step = percent >= 10 ? 10 : 1;
    const int next = zoomIn ? percent + step : percent - step;
    // A step out from 10 gives 0, which is clamped to 1; a step out from 9 gives 8.
    return std::clamp(next, 1, kMaxZoomPercent);
}

int ZoomedSide(int side, int percent) {
    const double zoomed = std::nearbyint(double(side) * percent / 100.0);
    return static_cast<int>(std::clamp(zoomed, 0.0, double(kMaxZoomedSide)));
}

FitResult FitToArea(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
    // A 2000x1000 picture in an 800x600 area gives min(40, 60) = 40, so 40% at 800x400.
    const double x =
        std::min(double(areaWidth) * 100 / pictureWidth, double(areaHeight) * 100 / pictureHeight);
    return {std::max(1, static_cast<int>(x)), static_cast<int>(pictureWidth * x / 100),
            static_cast<int>(pictureHeight * x / 100)};
}

int FontZoomStep(int pointSize, bool zoomIn) {
    return zoomIn ? std::min(pointSize + 1, 20) : std::max(pointSize - 1, 5);
}

} // namespace karvelo
