#pragma once
// A line chart drawn onto a picture box, built by a sequence of calls as a chart library's API
// is: create on the box, a region, a caption, a grid, a value axis and a label axis, a line
// series, the series' trend, then dashes and texts on top, and draw. Each call returns a negative
// number on failure (an unknown chart id, a series before its axes). A chart lives from its
// creation to its deletion; drawing puts the picture in the box.
#include <string>
#include <vector>

namespace ui {

class PictureBox;

namespace chart {

// Colours are 0xAARRGGBB.
long CreateChartOnDC(PictureBox& box, long id, int left, int top, int width, int height, const std::string& fontName);
long AddRegion(long id, int left, int top, int right, int bottom);
long AddCaption(long id, int region, const std::string& caption, unsigned textColor, int fontSize, bool bold);
long AddGrid(long id, int region);
// The value axis from minimum to maximum with that many ticks.
long AddDataAxis(long id, int region, double minimum, double maximum, int tickCount, int fontSize,
                 unsigned textColor, unsigned lineColor);
// Labels joined by "*", one per value.
long AddLabelAxis(long id, int region, const std::string& labels, int count, int fontSize, unsigned textColor,
                  unsigned lineColor);
long AddLineSeries(long id, int region, const double* values, long count, unsigned color, int lineWidth);
// The least-squares line of a series: its value at the first and at the last point, and where
// those two points are drawn, in pixels of the box.
struct Trend
{
    double startValue = 0, endValue = 0;
    long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
long CalcTrend(long id, int region, int series, Trend& trend);
// A dashed line and a text drawn over the chart, in pixels.
long CoDash(long id, int index, long x1, long y1, long x2, long y2, unsigned color, int width);
long CoText(long id, int index, const std::string& text, long x, long y, unsigned color);
long Draw(long id);
// The labels the label axis shows once the chart is laid out (by CalcTrend or Draw): upright and
// whole, in a smaller font or every second, third... one counted back from the last when the room
// between the points is short; with their font size and the pixels between two shown labels.
struct LabelsShown
{
    std::vector<std::string> labels;
    int fontSize = 0;
    double room = 0;
};
LabelsShown ShownLabels(long id);
long DeleteChart(long id);

} // namespace chart
} // namespace ui
