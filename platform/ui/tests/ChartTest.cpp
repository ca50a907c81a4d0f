// The line chart's label axis at the widths a window gives it: upright labels that show whole.
#include "platform/ui/Chart.h"
#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

namespace chart = ui::chart;

namespace {

// Five years of premiums in a box of that width; the labels the axis shows.
chart::LabelsShown Years(int width)
{
    ui::Form form("frmGrafico", "", ui::Rect{0, 0, 9000, 4000});
    ui::PictureBox box(form, "FXGrafico", ui::Rect{0, 0, width * 15.0, 150 * 15.0});
    const double values[] = {1580, 1690, 1655, 1770, 1902};
    const long id = 7;
    EXPECT_EQ(chart::CreateChartOnDC(box, id, 0, 0, width, 150, "Segoe UI"), 0);
    EXPECT_EQ(chart::AddRegion(id, 5, 5, -5, -6), 0);
    EXPECT_EQ(chart::AddDataAxis(id, 1, 0, 2300, 5, 8, 0xFF000000, 0xFF808080), 0);
    EXPECT_EQ(chart::AddLabelAxis(id, 1, "2021*2022*2023*2024*2025", 5, 8, 0xFF000000, 0xFFD3D3D3), 0);
    EXPECT_EQ(chart::AddLineSeries(id, 1, values, 5, 0xFF8FBC8B, 2), 0);
    EXPECT_EQ(chart::Draw(id), 0);
    chart::LabelsShown shown = chart::ShownLabels(id);
    chart::DeleteChart(id);
    return shown;
}

} // namespace

TEST(ChartLabels, EachShownLabelFitsBetweenItsNeighboursAndTheLatestYearAlwaysShows)
{
    const struct
    {
        int width;
        bool all; // every year shown
    } cases[] = {{400, true}, {180, false}, {115, false}, {60, false}};
    for (const auto& c : cases) {
        const chart::LabelsShown shown = Years(c.width);
        ASSERT_FALSE(shown.labels.empty()) << c.width;
        EXPECT_EQ(shown.labels.back(), "2025") << c.width;
        EXPECT_GE(shown.fontSize, 6) << c.width;
        if (c.all) {
            EXPECT_EQ(shown.labels.size(), 5u) << c.width;
            EXPECT_EQ(shown.fontSize, 8) << c.width;
        }
        QFont font("Segoe UI");
        font.setPointSize(shown.fontSize);
        for (const std::string& label : shown.labels) {
            EXPECT_LE(QFontMetricsF(font).horizontalAdvance(QString::fromStdString(label)), shown.room)
                << c.width << ": " << label;
        }
    }
    EXPECT_TRUE(chart::ShownLabels(7).labels.empty()) << "nothing once the chart is deleted";
}
