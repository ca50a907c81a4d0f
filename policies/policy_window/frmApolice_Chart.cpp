// The premium chart of the header: the contract's total premium over up to five years, with its
// trend line in green when rising and dark red when falling.
#include "policies/policy_window/frmApolice.h"

#include "platform/core/Conversions.h"
#include "platform/ui/Chart.h"
#include "platform/ui/Screen.h"
#include "policies/host/Trap.h"

#include <algorithm>
#include <cmath>

namespace policies {

namespace {

// The chart's id in the chart library, the same in every window.
constexpr long ChartId = 20002;
constexpr unsigned Black = 0xFF000000, Grey = 0xFF808080, LightGrey = 0xFFD3D3D3, SeriesColor = 0xFF8FBC8B,
                   Falling = 0xFF8B0000, Rising = 0xFF3CB371;

long Whole(double v) { return static_cast<long>(std::nearbyint(v)); }

} // namespace

double frmApolice::ChartAxisMaximum(const double* values, long count)
{
    double g = 0;
    for (long i = 0; i < count; ++i) g = std::max(g, values[i]);
    const long r = Whole(1.2 * g);
    const int n = static_cast<int>(std::to_string(r).size());
    const double unit = std::pow(10.0, n - 2);
    return unit * std::nearbyint(static_cast<double>(r) / unit);
}

void frmApolice::Timer3_Timer()
{
    if (!Visible()) return;
    Trap(
        "frmApolice", "Timer3_Timer", false,
        [&] {
            Timer3.SetInterval(0);
            Timer3.SetEnabled(false);
            DrawChartBars();
            return true;
        },
        [&] { return " | Contacto_ID = " + std::to_string(Contacto_ID); });
}

void frmApolice::DrawChartBars()
{
    namespace chart = ui::chart;
    if (ChartCount == 0) return;
    try {
        const long w = Whole(FXGrafico.Width() / ui::Screen.TwipsPerPixelX());
        const long h = Whole(FXGrafico.Height() / ui::Screen.TwipsPerPixelY());
        if (chart::CreateChartOnDC(FXGrafico, ChartId, 0, 0, w, h, "Segoe UI") < 0) return;
        if (chart::AddRegion(ChartId, 5, 5, -5, -6) < 0) return;
        // A narrow box takes the title on two lines rather than cutting it.
        const char* title = w < 230 ? "Evolução do<br>Prémio total" : "Evolução do Prémio total";
        if (chart::AddCaption(ChartId, 1, title, Black, 8, true) < 0) return;
        if (chart::AddGrid(ChartId, 1) < 0) return;
        const double maximum = ChartAxisMaximum(ChartValues.data(), ChartCount);
        if (chart::AddDataAxis(ChartId, 1, 0.0, maximum, 5, 8, Black, Grey) < 0) return;
        if (chart::AddLabelAxis(ChartId, 1, ChartLabels, ChartCount, 8, Black, LightGrey) < 0) return;
        if (chart::AddLineSeries(ChartId, 1, ChartValues.data(), ChartCount, SeriesColor, 2) < 0) return;
        chart::Trend trend;
        chart::CalcTrend(ChartId, 1, 1, trend);
        const unsigned color = trend.startValue > trend.endValue ? Falling : Rising;
        chart::CoDash(ChartId, 1, trend.x1, trend.y1, trend.x2, trend.y2, color, 2);
        chart::CoDash(ChartId, 2, 5, h - 3, 25, h - 3, color, 2);
        chart::CoText(ChartId, 3, " linha de tendência", 27, h - 11, color);
        if (chart::Draw(ChartId) >= 0) chart::DeleteChart(ChartId);
    } catch (...) {
        chart::DeleteChart(ChartId);
    }
}

} // namespace policies
