#include "platform/ui/Chart.h"

#include "platform/ui/PictureBox.h"
#include "platform/ui/detail/Bridge.h"

#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QBrush>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace ui::chart {

namespace {

struct Overlay
{
    bool text = false;
    long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string caption;
    unsigned color = 0;
    int width = 1;
};

struct Chart
{
    PictureBox* box = nullptr;
    int width = 0, height = 0;
    std::string fontName;
    int margins[4] = {0, 0, 0, 0};
    bool region = false;
    std::string caption;
    unsigned captionColor = 0xFF000000;
    int captionSize = 8;
    bool captionBold = false;
    bool grid = false;
    bool dataAxis = false;
    double minimum = 0, maximum = 0;
    int ticks = 5, axisFontSize = 8;
    unsigned axisText = 0xFF000000, axisLine = 0xFF808080;
    bool labelAxis = false;
    std::vector<std::string> labels;
    unsigned labelText = 0xFF000000, labelLine = 0xFFD3D3D3;
    std::vector<double> values;
    unsigned seriesColor = 0xFF000000;
    int seriesWidth = 2;
    std::map<int, Overlay> overlays;
    LabelsShown shown;
    std::vector<std::size_t> shownIndexes; // the points the shown labels stand under
    // Built when first needed (the trend's places, the drawing).
    std::unique_ptr<QGraphicsScene> scene;
    QChart* qchart = nullptr;
    QLineSeries* series = nullptr;
};

std::map<long, Chart>& Charts()
{
    static std::map<long, Chart> charts;
    return charts;
}

Chart* Find(long id)
{
    const auto it = Charts().find(id);
    return it == Charts().end() ? nullptr : &it->second;
}

QColor Argb(unsigned c) { return QColor::fromRgba(c); }

// The label axis keeps its labels upright and whole: where the room between two points is short,
// a smaller font first (down to 6 points), then every second, third... label counted back from the
// last, so the latest year always shows. The axis's own labels would be cut to an even share of the
// axis whatever their places, so they only keep their row and the chart draws the labels itself.
void FitLabels(Chart& c, QCategoryAxis& x, QFont font)
{
    const std::size_t n = std::min(c.labels.size(), c.values.size());
    c.shown = LabelsShown{};
    c.shownIndexes.clear();
    x.setLabelsAngle(0);
    x.setLabelsBrush(QBrush(Qt::transparent));
    if (n == 0) return;
    const double width = c.qchart->plotArea().width();
    const double room = n > 1 ? width / (static_cast<double>(n) - 0.5) : width;
    const auto widest = [&](const QFont& f) {
        const QFontMetricsF metrics(f);
        double w = 0;
        for (std::size_t i = 0; i < n; ++i)
            w = std::max(w, metrics.horizontalAdvance(QString::fromStdString(c.labels[i])));
        return w + 4;
    };
    while (font.pointSize() > 6 && widest(font) > room) font.setPointSize(font.pointSize() - 1);
    std::size_t step = 1;
    while (step < n && widest(font) > room * static_cast<double>(step)) ++step;
    for (std::size_t i = (n - 1) % step; i < n; i += step) {
        c.shown.labels.push_back(c.labels[i]);
        c.shownIndexes.push_back(i);
    }
    c.shown.fontSize = font.pointSize();
    c.shown.room = room * static_cast<double>(step);
}

// Draws the shown labels centred under their points, in the row the axis keeps for them.
void DrawLabels(Chart& c, QPainter& painter)
{
    if (c.shown.labels.empty()) return;
    QFont font(QString::fromStdString(c.fontName));
    font.setPointSize(c.shown.fontSize);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(Argb(c.labelText));
    const double top = c.qchart->plotArea().bottom() + 3;
    for (std::size_t k = 0; k < c.shown.labels.size(); ++k) {
        const QString text = QString::fromStdString(c.shown.labels[k]);
        const double w = metrics.horizontalAdvance(text);
        const QPointF point(static_cast<double>(c.shownIndexes[k]), c.minimum);
        const double at = c.qchart->mapToPosition(point, c.series).x();
        const double left = std::clamp(at - w / 2, 0.0, std::max(0.0, c.width - w));
        painter.drawText(QRectF(left, top, w + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

// Lays the chart out at the box's size, so points map to pixels.
void Build(Chart& c)
{
    if (c.qchart) return;
    detail::EnsureApplication();
    c.scene = std::make_unique<QGraphicsScene>();
    c.qchart = new QChart();
    c.scene->addItem(c.qchart);
    c.qchart->legend()->hide();
    c.qchart->setBackgroundBrush(Qt::white);
    c.qchart->setBackgroundRoundness(0);
    c.qchart->setMargins(QMargins(c.margins[0], c.margins[1], c.margins[2], c.margins[3]));
    QFont font(QString::fromStdString(c.fontName));
    font.setPointSize(c.captionSize);
    font.setBold(c.captionBold);
    c.qchart->setTitleFont(font);
    c.qchart->setTitleBrush(Argb(c.captionColor));
    // The chart reads its title and labels as markup: they go escaped, shown as written.
    c.qchart->setTitle(QString::fromStdString(c.caption).toHtmlEscaped());
    c.series = new QLineSeries();
    for (size_t i = 0; i < c.values.size(); ++i) c.series->append(static_cast<double>(i), c.values[i]);
    QPen pen(Argb(c.seriesColor));
    pen.setWidth(c.seriesWidth);
    c.series->setPen(pen);
    c.series->setPointsVisible(true);
    c.qchart->addSeries(c.series);
    QFont axisFont(QString::fromStdString(c.fontName));
    axisFont.setPointSize(c.axisFontSize);
    auto* y = new QValueAxis();
    y->setRange(c.minimum, c.maximum);
    y->setTickCount(std::max(2, c.ticks + 1));
    y->setLabelFormat("%.0f");
    y->setLabelsFont(axisFont);
    y->setLabelsBrush(Argb(c.axisText));
    y->setLinePenColor(Argb(c.axisLine));
    y->setGridLineVisible(c.grid);
    auto* x = new QCategoryAxis();
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const double last = std::max<double>(0, static_cast<double>(c.values.size()) - 1);
    x->setRange(-0.25, last + 0.25);
    for (size_t i = 0; i < c.labels.size() && i < c.values.size(); ++i)
        x->append(QString::fromStdString(c.labels[i]).toHtmlEscaped(), static_cast<double>(i));
    x->setLabelsFont(axisFont);
    x->setLabelsBrush(Argb(c.labelText));
    x->setLinePenColor(Argb(c.labelLine));
    x->setGridLineColor(Argb(c.labelLine));
    x->setGridLineVisible(c.grid);
    c.qchart->addAxis(y, Qt::AlignLeft);
    c.qchart->addAxis(x, Qt::AlignBottom);
    c.series->attachAxis(y);
    c.series->attachAxis(x);
    c.qchart->setGeometry(0, 0, c.width, c.height);
    c.qchart->layout()->activate();
    // A short chart takes fewer value ticks rather than cutting their labels.
    const double line = QFontMetricsF(axisFont).height() + 2;
    const int fit = static_cast<int>(c.qchart->plotArea().height() / line);
    if (fit < y->tickCount()) {
        y->setTickCount(std::max(2, fit));
        c.qchart->layout()->activate();
    }
    FitLabels(c, *x, axisFont);
}

} // namespace

long CreateChartOnDC(PictureBox& box, long id, int left, int top, int width, int height, const std::string& fontName)
{
    if (width <= 0 || height <= 0) return -1;
    Chart& c = Charts()[id];
    c = Chart{};
    c.box = &box;
    c.width = width;
    c.height = height;
    c.fontName = fontName;
    return 0;
}

long AddRegion(long id, int left, int top, int right, int bottom)
{
    Chart* c = Find(id);
    if (!c) return -1;
    // Negative right and bottom count from the far edges, as margins.
    c->margins[0] = left;
    c->margins[1] = top;
    c->margins[2] = right < 0 ? -right : 0;
    c->margins[3] = bottom < 0 ? -bottom : 0;
    c->region = true;
    return 0;
}

long AddCaption(long id, int region, const std::string& caption, unsigned textColor, int fontSize, bool bold)
{
    Chart* c = Find(id);
    if (!c || !c->region) return -1;
    c->caption = caption;
    c->captionColor = textColor;
    c->captionSize = fontSize;
    c->captionBold = bold;
    return 0;
}

long AddGrid(long id, int region)
{
    Chart* c = Find(id);
    if (!c || !c->region) return -1;
    c->grid = true;
    return 0;
}

long AddDataAxis(long id, int region, double minimum, double maximum, int tickCount, int fontSize,
                 unsigned textColor, unsigned lineColor)
{
    Chart* c = Find(id);
    if (!c || !c->region) return -1;
    c->dataAxis = true;
    c->minimum = minimum;
    c->maximum = maximum;
    c->ticks = tickCount;
    c->axisFontSize = fontSize;
    c->axisText = textColor;
    c->axisLine = lineColor;
    return 0;
}

long AddLabelAxis(long id, int region, const std::string& labels, int count, int fontSize, unsigned textColor,
                  unsigned lineColor)
{
    Chart* c = Find(id);
    if (!c || !c->region) return -1;
    c->labels.clear();
    std::stringstream in(labels);
    std::string label;
    while (std::getline(in, label, '*') && static_cast<int>(c->labels.size()) < count) c->labels.push_back(label);
    c->labelAxis = true;
    c->labelText = textColor;
    c->labelLine = lineColor;
    return 0;
}

long AddLineSeries(long id, int region, const double* values, long count, unsigned color, int lineWidth)
{
    Chart* c = Find(id);
    if (!c || !c->dataAxis || !c->labelAxis || count <= 0) return -1;
    c->values.assign(values, values + count);
    c->seriesColor = color;
    c->seriesWidth = lineWidth;
    return 0;
}

long CalcTrend(long id, int region, int series, Trend& trend)
{
    Chart* c = Find(id);
    if (!c || c->values.empty()) return -1;
    // Least squares over the points 0 .. n-1.
    const double n = static_cast<double>(c->values.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < c->values.size(); ++i) {
        const double x = static_cast<double>(i), y = c->values[i];
        sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    const double slope = d == 0 ? 0 : (n * sxy - sx * sy) / d;
    const double intercept = (sy - slope * sx) / n;
    trend.startValue = intercept;
    trend.endValue = intercept + slope * (n - 1);
    Build(*c);
    const QPointF a = c->qchart->mapToPosition(QPointF(0, trend.startValue), c->series);
    const QPointF b = c->qchart->mapToPosition(QPointF(n - 1, trend.endValue), c->series);
    trend.x1 = static_cast<long>(a.x()), trend.y1 = static_cast<long>(a.y());
    trend.x2 = static_cast<long>(b.x()), trend.y2 = static_cast<long>(b.y());
    return 0;
}

long CoDash(long id, int index, long x1, long y1, long x2, long y2, unsigned color, int width)
{
    Chart* c = Find(id);
    if (!c) return -1;
    c->overlays[index] = Overlay{false, x1, y1, x2, y2, {}, color, width};
    return 0;
}

long CoText(long id, int index, const std::string& text, long x, long y, unsigned color)
{
    Chart* c = Find(id);
    if (!c) return -1;
    c->overlays[index] = Overlay{true, x, y, 0, 0, text, color, 1};
    return 0;
}

long Draw(long id)
{
    Chart* c = Find(id);
    if (!c || !c->box || c->values.empty()) return -1;
    Build(*c);
    auto data = std::make_shared<detail::PictureData>();
    data->image = QImage(c->width, c->height, QImage::Format_ARGB32);
    data->image.fill(Qt::white);
    {
        QPainter painter(&data->image);
        painter.setRenderHint(QPainter::Antialiasing);
        c->scene->render(&painter, QRectF(0, 0, c->width, c->height), QRectF(0, 0, c->width, c->height));
        DrawLabels(*c, painter);
        for (const auto& [index, o] : c->overlays) {
            if (o.text) {
                QFont font(QString::fromStdString(c->fontName));
                font.setPointSize(7);
                painter.setFont(font);
                painter.setPen(Argb(o.color));
                painter.drawText(QPointF(o.x1, o.y1 + 8), QString::fromStdString(o.caption));
            } else {
                QPen pen(Argb(o.color));
                pen.setWidth(o.width);
                pen.setStyle(Qt::DashLine);
                painter.setPen(pen);
                painter.drawLine(QPointF(o.x1, o.y1), QPointF(o.x2, o.y2));
            }
        }
    }
    c->box->SetPicture(Picture(std::move(data)));
    return 0;
}

LabelsShown ShownLabels(long id)
{
    Chart* c = Find(id);
    return c ? c->shown : LabelsShown{};
}

long DeleteChart(long id) { return Charts().erase(id) ? 0 : -1; }

} // namespace ui::chart
