// The insured-risk window's resize layout on rectangles, without a window.
#include "policies/risks/logic/RiskLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace policies;
using policies::risks::RiskDesignHeight;
using policies::risks::RiskDesignWidth;

namespace {

// Every control of the layout at a place of its own, and the three columns.
layout::Boxes Design()
{
    layout::Boxes design;
    double n = 0;
    for (const risks::LayoutEntry& e : risks::LayoutEntries()) {
        if (design.count(e.control)) continue;
        n += 1;
        design[e.control] = layout::Box{100 + n, 200 + 2 * n, 1000 + n, 300 + n};
    }
    design["ListView4.Column(1)"] = layout::Box{0, 0, 2900, 0};
    design["ListView4.Column(2)"] = layout::Box{0, 0, 1350, 0};
    design["ListView1.Column(3)"] = layout::Box{0, 0, 2500, 0};
    return design;
}

// What the layout changed on a control: left, top, width and height.
layout::Box Change(const layout::Boxes& design, const layout::Boxes& laid, const std::string& name)
{
    const layout::Box& a = design.at(name);
    const layout::Box& b = laid.at(name);
    return layout::Box{b.left - a.left, b.top - a.top, b.width - a.width, b.height - a.height};
}

TEST(RiskLayout, EntriesAndControls)
{
    std::set<std::string> controls;
    for (const risks::LayoutEntry& e : risks::LayoutEntries())
        controls.insert(e.control);
    EXPECT_EQ(risks::LayoutEntries().size(), 420u);
    EXPECT_EQ(controls.size(), 223u);
    EXPECT_EQ(risks::LayoutAlias("Label35"), "Label_FX1Marca_id");
    EXPECT_EQ(risks::LayoutAlias("FXContar_Label"), "Label_Contar");
    EXPECT_EQ(risks::LayoutAlias("Label97"), "Label_FX7capital_efetivo");
    EXPECT_EQ(risks::LayoutAlias("FX1Marca_id"), "");
}

TEST(RiskLayout, WiderBy900AndTallerBy450)
{
    const layout::Boxes design = Design();
    const layout::Boxes laid = risks::RiskLayout(design, RiskDesignWidth + 900, RiskDesignHeight + 450);
    const struct
    {
        const char* control;
        layout::Box change; // left, top, width, height
    } cases[] = {
        {"ListView4", {0, 0, 450, 450}},
        {"ListView4_Frame", {0, 0, 450, 450}},
        {"ListView4.Column(1)", {0, 0, 360, 0}},
        {"ListView4.Column(2)", {0, 0, 90, 0}},
        {"Frame_Automovel", {450, 0, 450, 450}},
        {"Frame_ATvar", {450, 0, 450, 450}},
        {"FXTotal", {337, 450, 112, 0}},
        {"FXContar", {337, 450, 112, 0}},
        {"FXContar_Label", {337, 450, 0, 0}},
        {"FXObs", {450, 420, 450, 35}},
        {"FXObs_Label", {450, 385, 0, 0}},
        {"Descrit1", {900, 0, 0, 0}},
        {"Frame1", {0, 0, 900, 0}},
        {"Label23", {0, 60, 0, 0}},
        {"FX1Valor_Seguro", {0, 60, 75, 0}},
        {"FX1Last_ipo_Num", {300, 330, 100, 0}},
        {"FX1reboque", {0, 330, 300, 0}},
        {"FXCapitais", {0, 60, 0, 0}},
        {"FX2boca", {(5 * 33) + (2 * 50), 240, 33, 0}},
        {"Label30", {(5 * 50) + 33, 240, 0, 0}},
        {"ListView1", {0, 150, 300, 225}},
        {"FXAcerto", {300, 150 + 225, 0, 0}},
        {"ListView1.Column(3)", {0, 0, 300, 0}},
    };
    for (const auto& c : cases) {
        const layout::Box got = Change(design, laid, c.control);
        EXPECT_EQ(got, c.change) << c.control << ": " << got.left << " " << got.top << " " << got.width << " "
                                 << got.height;
    }
}

TEST(RiskLayout, SharesRoundHalfToEvenEachOnItsOwn)
{
    const layout::Boxes design = Design();
    const struct
    {
        double dw, dh;
        const char* control;
        layout::Box change;
    } cases[] = {
        {45, 0, "Frame2", {22, 0, 22, 0}},            // w2 of 45
        {15, 0, "Frame2", {8, 0, 8, 0}},              // w2 of 15
        {-900, 0, "FXTotal", {-225 - 112, 0, -112, 0}}, // w8 of -900
        {0, 15, "FX1reboque", {0, 11, 0, 0}},        // band 12 moves by 11 h15
        {0, 15, "Frame_Imovel", {0, 0, 0, 15}},
        {900, 0, "FX3Morada", {0, 0, 300, 0}},        // three entries of w9, not one of 3/9
    };
    for (const auto& c : cases) {
        const layout::Box got =
            Change(design, risks::RiskLayout(design, RiskDesignWidth + c.dw, RiskDesignHeight + c.dh), c.control);
        EXPECT_EQ(got, c.change) << c.control << " " << c.dw << "x" << c.dh << ": " << got.left << " " << got.top
                                 << " " << got.width << " " << got.height;
    }
}

TEST(RiskLayout, ASizeGivesOneLayoutWhateverCameBeforeAndNoSizeBelowZero)
{
    const layout::Boxes design = Design();
    // The design size gives the design; far smaller gives no negative size, and back is the design.
    EXPECT_EQ(risks::RiskLayout(design, RiskDesignWidth, RiskDesignHeight), design);
    const layout::Boxes tiny = risks::RiskLayout(design, 600, 400);
    for (const auto& [name, box] : tiny) {
        EXPECT_GE(box.width, 0) << name;
        EXPECT_GE(box.height, 0) << name;
    }
    EXPECT_LT(tiny.at("ListView4").height, design.at("ListView4").height);
    EXPECT_EQ(risks::RiskLayout(design, RiskDesignWidth, RiskDesignHeight), design);
    // Fifteen 1-twip steps end where one 15-twip step does: each size is laid out from the design.
    EXPECT_EQ(risks::RiskLayout(design, RiskDesignWidth, RiskDesignHeight + 15).at("FX4Telefone").top,
              design.at("FX4Telefone").top + 12);
}

} // namespace
