#include "policies/policy_window/logic/Layout.h"

#include <gtest/gtest.h>

using namespace policies::layout;

namespace {

// Every control the layout knows, at a neutral place, with the places the cases read.
Boxes Design(std::initializer_list<std::pair<const std::string, Box>> places = {})
{
    Boxes boxes;
    for (const auto& name : Names()) boxes[name] = Box{1000, 1000, 2000, 2000};
    boxes["Frame14"] = Box{0, 0, 9240, 1025};
    for (const auto& [name, box] : places) boxes[name] = box;
    return boxes;
}

struct Moved
{
    double left, top, width, height;
};

Moved Delta(const Boxes& design, const Boxes& laid, const std::string& name)
{
    const Box& a = design.at(name);
    const Box& b = laid.at(name);
    return {b.left - a.left, b.top - a.top, b.width - a.width, b.height - a.height};
}

struct Case
{
    const char* control;
    double left, top, width, height;
};

void Expect(const Boxes& design, const Boxes& laid, std::initializer_list<Case> cases, const char* what)
{
    for (const Case& c : cases) {
        const Moved d = Delta(design, laid, c.control);
        EXPECT_EQ(d.left, c.left) << what << ": left of " << c.control;
        EXPECT_EQ(d.top, c.top) << what << ": top of " << c.control;
        EXPECT_EQ(d.width, c.width) << what << ": width of " << c.control;
        EXPECT_EQ(d.height, c.height) << what << ": height of " << c.control;
    }
}

} // namespace

TEST(LayoutAnchor, SharesRoundHalfToEvenAndOrderMultipliesTheRoundedShare)
{
    const struct
    {
        Axis axis;
        Kind kind;
        long order, rate;
        double change;
        Box expected;
    } cases[] = {
        {Axis::Height, Kind::Expand, 3, 2, 300, {0, 300, 1000, 1150}},
        {Axis::Height, Kind::Move, 3, 2, 300, {0, 300, 1000, 1000}},
        {Axis::Width, Kind::Expand, 3, 2, 5, {4, 0, 1002, 1000}},
        {Axis::Width, Kind::Expand, 3, 2, 7, {8, 0, 1004, 1000}},
        {Axis::Width, Kind::Expand, 3, 2, -5, {-4, 0, 998, 1000}},
        {Axis::Width, Kind::Move, 1, 1, 500, {0, 0, 1000, 1000}},
        {Axis::Width, Kind::Expand, 0, 0, 5, {0, 0, 1005, 1000}},
        {Axis::Width, Kind::Expand, 1, 1, -5000, {0, 0, 0, 1000}},
    };
    for (const auto& c : cases) {
        Box box{0, 0, 1000, 1000};
        Anchor(box, c.axis, c.kind, c.order, c.rate, c.change);
        EXPECT_EQ(box, c.expected) << c.change << " order " << c.order << " rate " << c.rate;
    }
    EXPECT_EQ(Share(22, 44), 0);
    EXPECT_EQ(Share(66, 44), 2);
    EXPECT_EQ(Share(-66, 44), -2);
    EXPECT_EQ(Share(300, 24), 12);
}

TEST(PolicyWindowLayout, WidthAndHeightChangesOfOnePass)
{
    const Boxes design = Design();
    Expect(design, PolicyWindowLayout(design, DesignWidth + 300, DesignHeight),
           {{"ListView3", 0, 0, 100, 0},
            {"ListView3.Column(2)", 0, 0, 50, 0},
            {"ListView3.Column(3)", 0, 0, 50, 0},
            {"Frame3", 100, 0, 200, 0},
            {"Label10", 100, 0, 0, 0},
            {"Label5", 100, 0, 0, 0},
            {"Label9", 100, 0, 0, 0},
            {"EsSerie", 200, 0, 0, 0},
            {"EsRecibo_No", 0, 0, 50, 0},
            {"Label(37)", 75, 0, 0, 0},
            {"EsPremio_Simples", 75, 0, 50, 0},
            {"FXData_Contrato", 0, 0, 12, 0},
            {"ListView1.Column(2)", 0, 0, 45, 0},
            {"ListView4.Column(5)", 0, 0, 30, 0}},
           "300 wider");
    const Boxes taller = PolicyWindowLayout(design, DesignWidth, DesignHeight + 280);
    Expect(design, taller,
           {{"Frame_Estornos", 0, 140, 0, 140},
            {"ListView3", 0, 0, 0, 140},
            {"Frame3", 0, 0, 0, 140},
            {"EsRecibo_No", 0, 10, 0, 0},
            {"EsData_Emissao", 0, 20, 0, 0},
            {"EsGuia_No", 0, 30, 0, 0},
            {"Label41", 0, 130, 0, 0},
            {"EsLiquidacao", 0, 130, 0, 0},
            {"EsRecibo_Comercial_Verified", 0, 117, 0, 0},
            {"SnData_Emissao", 0, 13, 0, 0},
            {"SnRecibo_No", 0, 26, 0, 0},
            {"SnProcessoNo", 0, 78, 0, 0},
            {"SnLabel_Devolucao", 0, 120, 0, 0}},
           "280 taller");
    EXPECT_EQ(taller.at("Toolbar9").top, taller.at("EsRecibo_No").top);
    EXPECT_EQ(taller.at("Toolbar8").top, taller.at("SnRecibo_No").top);
    Expect(design, PolicyWindowLayout(design, DesignWidth, DesignHeight + 14),
           {{"EsRecibo_No", 0, 0, 0, 0}, {"SnData_Emissao", 0, 1, 0, 0}, {"SnProcessoNo", 0, 6, 0, 0}, {"Frame3", 0, 0, 0, 7}},
           "14 taller");
    // Header shares of 44ths: 22 gives nothing at rate 44 and 2 at rate 11; 66 and -66 give 2 and -2.
    Expect(design, PolicyWindowLayout(design, DesignWidth + 22, DesignHeight),
           {{"Label(6)", 0, 0, 0, 0}, {"FXSeguradora_ID", 0, 0, 7, 0}}, "22 wider");
    Expect(design, PolicyWindowLayout(design, DesignWidth + 66, DesignHeight),
           {{"Label(6)", 2, 0, 2, 0}}, "66 wider");
    Expect(design, PolicyWindowLayout(design, DesignWidth - 66, DesignHeight),
           {{"Label(6)", -2, 0, -2, 0}}, "66 narrower");
}

TEST(PolicyWindowLayout, AShortWindowKeepsItsBarsAndBottomStripAndItsPagesGiveUpTheHeight)
{
    EXPECT_TRUE(ShortWindow(DesignHeight - 1));
    EXPECT_FALSE(ShortWindow(DesignHeight));
    const Boxes design = Design({{"Frame15", {0, 0, 11895, 390}},
                                 {"Frame14", {0, 390, 11895, 1025}},
                                 {"Frame6", {0, 1415, 11895, 735}},
                                 {"Frame_Bottom", {0, 9150, 11895, 360}}});
    // The compact toolbar frame gives 545, the one-line title band 285: 830 in all.
    const Compact compact{480, 450};
    const Boxes taller = PolicyWindowLayout(design, DesignWidth, DesignHeight + 300, compact);
    Expect(design, taller, {{"Frame14", 0, 0, 0, 0}, {"Frame6", 0, 0, 0, 0}, {"Frame_Bottom", 0, 300, 0, 0}},
           "taller: the bars as designed");
    // 300 short: the pages get 830 - 300 = 530 more, the strip stays at the bottom edge.
    Expect(design, PolicyWindowLayout(design, DesignWidth, DesignHeight - 300, compact),
           {{"Frame15", 0, 0, 0, 0},
            {"Frame14", 0, 0, 0, -545},
            {"Frame6", 0, -545, 0, -285},
            {"TabStrip1", 0, -830, 0, 530},
            {"FXApolice_Verified", 0, -830, 0, 0},
            {"Frame5", 0, -830, 0, 530},
            {"Frame13", 0, -830, 0, 530},
            {"Frame_Subrarireze", 0, -830, 0, 530},
            {"Frame_Bottom", 0, -300, 0, 0},
            {"Frame1", 0, 0, 0, 265},
            {"TabStrip2", 0, 265, 0, 265},
            {"Frame_Estornos", 0, 265, 0, 265},
            {"FXSeguradora_ID", 0, 44, 0, 0}},
           "300 short");
    // 1005 short (a 600-pixel screen): the pages give up 175 under a header of its own height.
    Expect(design, PolicyWindowLayout(design, DesignWidth, DesignHeight - 1005, compact),
           {{"Frame6", 0, -545, 0, -285},
            {"TabStrip1", 0, -830, 0, -175},
            {"Frame5", 0, -830, 0, -175},
            {"Frame_Bottom", 0, -1005, 0, 0},
            {"Frame1", 0, 0, 0, 0},
            {"FXSeguradora_ID", 0, 0, 0, 0},
            {"TabStrip2", 0, 0, 0, -175},
            {"Frame_Estornos", 0, 0, 0, -175},
            {"Frame3", 0, 0, 0, -175},
            {"EsRecibo_No", 0, -12, 0, 0}},
           "1005 short");
    // A short window that is also wider: the single-pass widenings stay single.
    const Boxes shortWide = PolicyWindowLayout(design, DesignWidth + 300, DesignHeight - 115, compact);
    const struct
    {
        const char* control;
        double width;
    } widths[] = {{"Label41", 200},        {"EsLiquidacao", 200},        {"Label141", 200},
                  {"SnLiquidado", 200},    {"ListView3.Column(2)", 50},  {"ListView5.Column(3)", 50},
                  {"ListView4.Column(3)", 120}, {"Frame5", 300}, {"Frame15", 300}, {"Frame14", 300}};
    for (const auto& w : widths)
        EXPECT_EQ(Delta(design, shortWide, w.control).width, w.width) << "short and wider: " << w.control;
    EXPECT_EQ(Delta(design, shortWide, "Frame_Bottom").top, -115);
    EXPECT_EQ(Delta(design, shortWide, "Frame5").height, -115 + 830);
}

TEST(PolicyWindowLayout, SettingsPlaceTheChartBoxAndCopiedTops)
{
    // The places the header controls have in the design, without the proposal field (whose
    // setting would place the term box itself).
    Boxes design = Design({{"TabStrip2", {0, 1845, 11655, 4695}},
                           {"Frame8", {3400, 405, 2300, 1320}},
                           {"FXProduto_id", {1260, 1395, 2080, 315}},
                           {"FXGrafico", {10480, 105, 1110, 1215}},
                           {"Label(22)", {120, 390, 900, 255}},
                           {"Label_Anulado", {120, 360, 5460, 255}}});
    design.erase("FXProposta_No");
    const Boxes laid = PolicyWindowLayout(design, DesignWidth, DesignHeight);
    EXPECT_EQ(laid.at("FXGrafico").top, 0);
    EXPECT_EQ(laid.at("FXGrafico").height, 1770);
    EXPECT_EQ(laid.at("Label_Anulado").top, 360) << "the cancellation note keeps its own row";
}

TEST(PolicyWindowLayout, HeaderBoxesFollowTheirFieldsAndButtonsSitBesideThem)
{
    const Boxes design = Design({{"FXSeguradora_ID", {1260, 60, 2080, 315}},
                                 {"FXProposta_No", {1260, 550, 2080, 315}},
                                 {"FXProduto_id", {1260, 1470, 2080, 315}},
                                 {"FXPremio_Simples", {960, 255, 1250, 315}},
                                 {"Frame11", {5760, 45, 2300, 1365}},
                                 {"Frame4", {8120, 45, 2300, 1365}},
                                 // Combos wide enough for their entries: the columns keep their shares.
                                 {"FXRamo_id", {1260, 1140, 2400, 315}},
                                 {"FXDuracao_id", {960, 255, 1900, 315}}});
    const Boxes laid = PolicyWindowLayout(design, DesignWidth + 440, DesignHeight);
    EXPECT_EQ(laid.at("Frame8").top, 405);
    EXPECT_EQ(laid.at("Frame8").height, 1470 + 315 - 550 + 145);
    EXPECT_EQ(laid.at("Frame11").top, 405);
    EXPECT_EQ(laid.at("Frame4").height, laid.at("Frame8").height);
    // With the insurer's row lower, the boxes start under it and still end with the product's row.
    Boxes lower = design;
    lower["FXSeguradora_ID"] = Box{1260, 150, 2080, 315};
    const Boxes clear = PolicyWindowLayout(lower, DesignWidth + 440, DesignHeight);
    EXPECT_EQ(clear.at("Frame8").top, 465);
    EXPECT_EQ(clear.at("Frame8").top + clear.at("Frame8").height, 1470 + 315);
    EXPECT_EQ(clear.at("Frame4").top, 465);
    EXPECT_EQ(laid.at("FXPremio").width, laid.at("FXPremio_Simples").width);
    EXPECT_EQ(laid.at("FXComercial_id").left, laid.at("Frame11").left + 1100);
    EXPECT_EQ(laid.at("FXExecutivo_Id").width, laid.at("Frame4").width - 1100);
    EXPECT_EQ(laid.at("Toolbar10").left, laid.at("FXProposta_No").left + laid.at("FXProposta_No").width + 120);
    EXPECT_EQ(laid.at("Toolbar13").top, laid.at("FXProduto_id").top - 30);
    // 440 wider: the premium box moves 17/44 and grows 8/44.
    EXPECT_EQ(laid.at("Frame11").left - 5760, 170);
    EXPECT_EQ(laid.at("Frame11").width - 2300, 80);
}

// Narrow combos: the proposal column and the term box widen to their minimums (2340 and 1800) and
// the premiums box gives the room from its amount fields, which keep 1200; its right end stays.
TEST(PolicyWindowLayout, TheHeadersCombosKeepTheirMinimumWidthsFromThePremiumsRoom)
{
    const struct
    {
        double ramo, duracao, simples;
        double column, term; // what the two columns gain
    } cases[] = {
        {2130, 1650, 1575, 210, 150},  // the premiums can give both
        {2130, 1650, 1400, 200, 0},    // room for part of the column only
        {2400, 1650, 1575, 0, 150},    // the column is wide enough
        {2400, 1900, 1575, 0, 0},      // nothing to do
        {2130, 1650, 1100, 0, 0},      // the premiums have nothing to give
    };
    for (const auto& c : cases) {
        const Boxes design = Design({{"FXRamo_id", {1260, 1140, c.ramo, 315}},
                                     {"FXProduto_id", {1260, 1470, c.ramo, 315}},
                                     {"FXDuracao_id", {960, 255, c.duracao, 315}},
                                     {"FXData_Termo", {960, 975, c.duracao, 315}},
                                     {"FXPremio_Simples", {960, 255, c.simples, 315}},
                                     {"FXPremio_Total", {960, 975, c.simples, 315}},
                                     {"Frame8", {3400, 45, 2300, 1365}},
                                     {"Frame11", {5760, 45, 2300, 1365}}});
        const Boxes laid = PolicyWindowLayout(design, DesignWidth, DesignHeight);
        const Boxes plain = PolicyWindowLayout(Design({{"FXRamo_id", {1260, 1140, 3000, 315}},
                                                       {"FXProduto_id", {1260, 1470, 3000, 315}},
                                                       {"FXDuracao_id", {960, 255, 3000, 315}},
                                                       {"FXData_Termo", {960, 975, 3000, 315}},
                                                       {"FXPremio_Simples", {960, 255, c.simples, 315}},
                                                       {"FXPremio_Total", {960, 975, c.simples, 315}},
                                                       {"Frame8", {3400, 45, 2300, 1365}},
                                                       {"Frame11", {5760, 45, 2300, 1365}}}),
                                               DesignWidth, DesignHeight);
        const std::string what =
            std::to_string(c.ramo) + "/" + std::to_string(c.duracao) + "/" + std::to_string(c.simples);
        EXPECT_EQ(laid.at("FXRamo_id").width - c.ramo, c.column) << what;
        EXPECT_EQ(laid.at("FXProduto_id").width, laid.at("FXRamo_id").width) << what;
        EXPECT_EQ(laid.at("Toolbar12").left, laid.at("FXRamo_id").left + laid.at("FXRamo_id").width + 120) << what;
        EXPECT_EQ(laid.at("FXDuracao_id").width - c.duracao, c.term) << what;
        EXPECT_EQ(laid.at("FXData_Termo").width, laid.at("FXDuracao_id").width) << what;
        EXPECT_EQ(laid.at("Frame8").left - plain.at("Frame8").left, c.column) << what;
        EXPECT_EQ(laid.at("Frame8").width - plain.at("Frame8").width, c.term) << what;
        EXPECT_EQ(laid.at("Frame11").left - plain.at("Frame11").left, c.column + c.term) << what;
        EXPECT_EQ(laid.at("Frame11").left + laid.at("Frame11").width,
                  plain.at("Frame11").left + plain.at("Frame11").width)
            << what;
        EXPECT_EQ(laid.at("FXPremio_Simples").width, c.simples - c.column - c.term) << what;
        EXPECT_EQ(laid.at("FXPremio_Total").width, laid.at("FXPremio_Simples").width) << what;
        EXPECT_GE(laid.at("FXPremio_Simples").width, std::min(c.simples, 1200.0)) << what;
        // The sales person's combo ends with the premiums box and keeps 1950, starting further left.
        const Box& comercial = laid.at("FXComercial_id");
        EXPECT_EQ(comercial.left + comercial.width, laid.at("Frame11").left + laid.at("Frame11").width) << what;
        EXPECT_EQ(laid.at("Label(11)").left + 1100, comercial.left) << what;
        EXPECT_GE(comercial.width, c.column + c.term > 0 ? 1950 : laid.at("Frame11").width - 1100) << what;
    }
}

TEST(PolicyWindowLayout, AFunctionOfTheSizeThatNeverGoesBelowZero)
{
    const Boxes design = Design();
    EXPECT_EQ(PolicyWindowLayout(design, 15360, 11520), PolicyWindowLayout(design, 15360, 11520));
    EXPECT_EQ(PolicyWindowLayout(design, DesignWidth, DesignHeight).at("EsRecibo_No"), design.at("EsRecibo_No"));
    for (const auto& [name, box] : PolicyWindowLayout(design, 600, 600)) {
        EXPECT_GE(box.width, 0) << name;
        EXPECT_GE(box.height, 0) << name;
    }
}

TEST(PolicyWindowLayout, ScanButtonsStandOnTheReceiptNumbersRowJustRightOfItsBox)
{
    // The claim pane's number stands on its second row, under the emission date.
    const Boxes design = Design({{"RcRecibo_No", {1290, 225, 1080, 285}},
                                 {"EsRecibo_No", {1290, 225, 1080, 285}},
                                 {"SnData_Emissao", {1290, 225, 1650, 285}},
                                 {"SnRecibo_No", {1290, 605, 1650, 285}},
                                 {"Toolbar7", {5640, 3780, 420, 300}},
                                 {"Toolbar8", {5640, 3780, 420, 300}},
                                 {"Toolbar9", {5640, 3780, 420, 300}}});
    for (const double dw : {-600.0, 0.0, 3345.0}) {
        const Boxes laid = PolicyWindowLayout(design, DesignWidth + dw, DesignHeight + 280);
        for (const auto& [button, number] : {std::pair{"Toolbar7", "RcRecibo_No"}, std::pair{"Toolbar8", "SnRecibo_No"},
                                             std::pair{"Toolbar9", "EsRecibo_No"}}) {
            const Box& n = laid.at(number);
            EXPECT_EQ(laid.at(button).top, n.top) << button << " " << dw;
            EXPECT_EQ(laid.at(button).left, n.left + n.width + 60) << button << " " << dw;
        }
    }
}

TEST(PolicyWindowLayout, AReturnedReceiptsDetailsCoverTheSettlementRowAndClearTheCheckBoxesOnTallWindows)
{
    // The window's own places: the frame starts 120 above the panes' settlement row and 210 below the
    // top of their last check box. (The short windows keep it inside the page: the window's own test.)
    const Box page{60, 2220, 11535, 4260}, pane{5350, 0, 6180, 4260};
    const Boxes design = Design({{"Frame_Devolucao", {5410, 5970, 6180, 600}},
                                 {"Frame_Recibos", page},
                                 {"Frame_Estornos", page},
                                 {"Frame_Sinistros", page},
                                 {"Frame2", pane},
                                 {"Frame3", pane},
                                 {"Frame10", pane},
                                 {"RcPlanoLocal", {120, 3870, 1400, 255}},
                                 {"Label41", {120, 3870, 1000, 255}},
                                 {"Label141", {120, 3870, 1000, 255}},
                                 {"RcRecibo_Comercial_Verified", {3060, 3540, 2900, 255}},
                                 {"EsRecibo_Comercial_Verified", {3060, 3540, 2900, 255}},
                                 {"SnRecibo_Comercial_Verified", {3060, 3540, 2900, 255}}});
    for (const double dh : {0.0, 280.0, 3915.0, 6000.0}) {
        const Boxes laid = PolicyWindowLayout(design, DesignWidth, DesignHeight + dh);
        const double frame = laid.at("Frame_Devolucao").top;
        for (const auto& [page, pane, row, check] :
             {std::tuple{"Frame_Recibos", "Frame2", "RcPlanoLocal", "RcRecibo_Comercial_Verified"},
              std::tuple{"Frame_Estornos", "Frame3", "Label41", "EsRecibo_Comercial_Verified"},
              std::tuple{"Frame_Sinistros", "Frame10", "Label141", "SnRecibo_Comercial_Verified"}}) {
            const double at = laid.at(page).top + laid.at(pane).top;
            EXPECT_LE(frame, at + laid.at(row).top - 120) << dh << " " << row;
            EXPECT_GE(frame, at + laid.at(check).top + 210) << dh << " " << check;
        }
    }
}
