#pragma once

namespace karvelo {

// The image view zooms no further than this.
inline constexpr int kMaxZoomPercent = 3200;
// No zoomed side is longer than the longest widget Qt makes (QWIDGETSIZE_MAX).
inline constexpr int kMaxZoomedSide = (1 << 24) - 1;

// Zoom percent of the image view one step in or out: steps of 10 from 10%
// up, of 1 below; within 1..kMaxZoomPercent.
int ZoomStep(int percent, bool zoomIn);

// A side of the picture at the zoom percent, rounded to the nearest
// integer (halves to even), at most kMaxZoomedSide.
int ZoomedSide(int side, int percent);

// How a picture larger than the area fits into it.
struct FitResult {
    int percent;
    int width;
    int height;
};

// Fits a picture into the area keeping its proportions (the caller checks
// that it is larger than the area).
FitResult FitToArea(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

// The font size of the text and binary views one step in or out, within 5..20.
int FontZoomStep(int pointSize, bool zoomIn);

} // namespace karvelo
