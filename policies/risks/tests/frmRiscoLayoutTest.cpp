// The insured-risk window follows its size: resized as a user does, minimised and restored, with
// screenshots at 1024 x 768 and maximised.
#include "policies/risks/tests/RiskWindowFixture.h"

#include "platform/ui/testing/Driver.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace policies;
namespace tk = ui::testkit;

namespace {

class RiskLayoutWindow : public policies::testing::RiskWindowFixture
{
protected:
    // Every control's place, and the list columns' widths.
    std::map<std::string, layout::Box> Places() const
    {
        std::map<std::string, layout::Box> out;
        for (const ui::Control* c : w->Controls())
            out[c->Name() + "#" + std::to_string(reinterpret_cast<std::uintptr_t>(c))] =
                layout::Box{c->Left(), c->Top(), c->Width(), c->Height()};
        for (int i = 1; i <= w->ListView4.ColumnHeaders().Count(); ++i)
            out["ListView4." + std::to_string(i)] = layout::Box{0, 0, w->ListView4.ColumnHeaders()(i).Width(), 0};
        return out;
    }
    void Size(double width, double height)
    {
        w->Move(w->Left(), w->Top(), width, height);
        tk::ProcessEvents(10);
    }
    double CapitalButtonAt(long kind, const char* box)
    {
        const ui::Control* b = w->PanelControl(box);
        return w->KindFrame(kind).Left() + b->Left() + b->Width() + 45;
    }
    // The captions of the panel of kind that the capital-breakdown button covers.
    std::vector<std::string> CaptionsUnderTheButton(long kind)
    {
        const ui::Frame& frame = w->KindFrame(kind);
        const ui::Toolbar& b = w->FXCapitais;
        std::vector<std::string> covered;
        for (const ui::Control* c : w->Controls()) {
            const auto* label = dynamic_cast<const ui::Label*>(c);
            if (!label || label->Container() != &frame) continue;
            const double left = frame.Left() + label->Left(), top = frame.Top() + label->Top();
            if (left < b.Left() + b.Width() && b.Left() < left + label->Width() && top < b.Top() + b.Height() &&
                b.Top() < top + label->Height())
                covered.push_back(label->Caption());
        }
        return covered;
    }
};

TEST_F(RiskLayoutWindow, TheLayoutIsAFunctionOfTheSize)
{
    const long term = Term();
    const long car = Link(term, 1, "Renault Clio", "100", "1");
    Link(term, 7, "Folha", "200");
    Open(term, car);
    const double W = w->Width(), H = w->Height();
    ASSERT_EQ(W, 15540);
    ASSERT_EQ(H, 10620);
    const auto design = Places();
    const layout::Box list = {w->ListView4.Left(), w->ListView4.Top(), w->ListView4.Width(), w->ListView4.Height()};
    const double frame = w->Frame_Automovel.Left(), obs = w->FXObs.Top();
    const double reboque = w->PanelControl("FX1reboque")->Width();
    const double col1 = w->ListView4.ColumnHeaders()(1).Width(), col2 = w->ListView4.ColumnHeaders()(2).Width();

    Size(W + 900, H + 450);
    EXPECT_EQ(w->ListView4.Width(), list.width + 450);
    EXPECT_EQ(w->ListView4.Height(), list.height + 450);
    EXPECT_EQ(w->ListView4.ColumnHeaders()(1).Width(), col1 + 360);
    EXPECT_EQ(w->ListView4.ColumnHeaders()(2).Width(), col2 + 90);
    EXPECT_EQ(w->Frame_Automovel.Left(), frame + 450);
    EXPECT_EQ(w->Frame_ATvar.Left(), frame + 450);
    EXPECT_EQ(w->FXObs.Top(), obs + 420);
    EXPECT_EQ(w->PanelControl("FX1reboque")->Width(), reboque + 300);
    EXPECT_EQ(w->FXCapitais.Left(), CapitalButtonAt(1, "FX1Valor_Seguro"));
    EXPECT_EQ(w->LastWidth, long(W)) << "the design size stays the reference";
    const auto wide = Places();

    // Minimised: nothing moves; restored: the same layout, the capital button placed again.
    w->SetWindowState(ui::vbMinimized);
    tk::ProcessEvents(10);
    w->FXCapitais.SetLeft(0);
    w->SetWindowState(ui::vbNormal);
    tk::ProcessEvents(10);
    Size(W + 900, H + 450);
    EXPECT_EQ(Places(), wide);

    // Width then height equals both at once; far smaller and back gives the design exactly.
    Size(W, H);
    Size(W + 900, H);
    Size(W + 900, H + 450);
    EXPECT_EQ(Places(), wide);
    Size(3000, 2400);
    for (const ui::Control* c : w->Controls()) {
        EXPECT_GE(c->Width(), 0) << c->Name();
        EXPECT_GE(c->Height(), 0) << c->Name();
    }
    Size(W, H);
    EXPECT_EQ(Places(), design);

    // Fifteen 1-twip steps end where one 15-twip step does.
    for (int i = 1; i <= 15; ++i)
        Size(W, H + i);
    const auto steps = Places();
    Size(W, H);
    Size(W, H + 15);
    EXPECT_EQ(Places(), steps);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskLayoutWindow, ThePayrollPanelsFieldsFollowInTheirBands)
{
    const long term = Term();
    Link(term, 1, "Renault Clio", "100", "1");
    const long payroll = Link(term, 7, "Folha", "200");
    Open(term, payroll);
    ASSERT_TRUE(w->Frame_ATvar.Visible());
    const auto control = [&](const std::string& name) -> const ui::Control& {
        const ui::Control* c = w->PanelControl(name);
        return c ? *c : *w->FindControl(name);
    };
    const auto design = Places();
    const auto place = [&](const std::string& name) {
        const ui::Control& c = control(name);
        return layout::Box{c.Left(), c.Top(), c.Width(), c.Height()};
    };
    const char* const names[] = {"FX7capital_previsional", "Label_FX7taxa_comercial", "FX7taxa_comercial", "Label_FX7fat",
                                 "FX7fat", "FX7inem", "FX7selo", "ListView1", "Label_FX7capital_efetivo",
                                 "FX7capital_efetivo", "Label_FXAcerto", "FXAcerto"};
    std::map<std::string, layout::Box> before;
    for (const char* name : names)
        before[name] = place(name);

    // Wider by 900 and taller by 450: bands of 30, the list 300 wider and 225 taller, the rates
    // after the first and the totals 300 right, the totals under the list.
    Size(15540 + 900, 10620 + 450);
    const struct
    {
        const char* name;
        layout::Box change; // left, top, width, height
    } cases[] = {
        {"FX7capital_previsional", {0, 60, 75, 0}}, {"Label_FX7taxa_comercial", {0, 90, 0, 0}},
        {"FX7taxa_comercial", {0, 90, 75, 0}},      {"Label_FX7fat", {300, 90, 0, 0}},
        {"FX7fat", {300, 90, 0, 0}},                {"FX7inem", {300, 90, 0, 0}},
        {"FX7selo", {300, 90, 0, 0}},               {"ListView1", {0, 150, 300, 225}},
        {"Label_FX7capital_efetivo", {300, 375, 0, 0}}, {"FX7capital_efetivo", {300, 375, 0, 0}},
        {"Label_FXAcerto", {300, 375, 0, 0}},       {"FXAcerto", {300, 375, 0, 0}},
    };
    for (const auto& c : cases) {
        const layout::Box a = before.at(c.name), b = place(c.name);
        EXPECT_EQ((layout::Box{b.left - a.left, b.top - a.top, b.width - a.width, b.height - a.height}), c.change)
            << c.name;
    }
    // At the design size, wider and at 1024 x 768, every field of the panel inside it and clear of
    // the others.
    for (const auto& [width, height] : {std::pair{15540.0, 10620.0}, {15540.0 + 900, 10620.0 + 450}, {1024.0 * 15, 768.0 * 15}}) {
        Size(width, height);
        std::vector<const ui::Control*> shown;
        for (const ui::Control* c : w->Controls())
            if (c->Container() == &w->Frame_ATvar && c->Visible()) shown.push_back(c);
        for (const ui::Control* c : shown) {
            EXPECT_LE(c->Left() + c->Width(), w->Frame_ATvar.Width()) << width << " " << c->Name();
            EXPECT_LE(c->Top() + c->Height(), w->Frame_ATvar.Height()) << width << " " << c->Name();
            for (const ui::Control* d : shown) {
                if (d >= c) continue;
                EXPECT_TRUE(c->Left() + c->Width() <= d->Left() || d->Left() + d->Width() <= c->Left() ||
                            c->Top() + c->Height() <= d->Top() || d->Top() + d->Height() <= c->Top())
                    << width << " " << c->Name() << " and " << d->Name();
            }
        }
    }
    Size(15540, 10620);
    EXPECT_EQ(Places(), design);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskLayoutWindow, TheCapitalButtonAndTheScreenshots)
{
    const long term = Term();
    const long car = Link(term, 1, "Renault Clio", "100", "1");
    const long house = Link(term, 3, "Casa", "300");
    const long payroll = Link(term, 7, "Folha", "200");
    const long moto = Link(term, 6, "Moto", "50");
    Open(term, moto);
    Size(1024 * 15, 768 * 15);
    EXPECT_EQ(w->FXCapitais.Left(), CapitalButtonAt(6, "FX6Valor_Seguro"));
    EXPECT_EQ(CaptionsUnderTheButton(6), std::vector<std::string>{});
    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(car)));
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    const std::string dir = LUMENO_ARTIFACTS_DIR;
    Size(1024 * 15, 768 * 15);
    EXPECT_EQ(w->FXCapitais.Left(), CapitalButtonAt(1, "FX1Valor_Seguro"));
    EXPECT_EQ(CaptionsUnderTheButton(1), std::vector<std::string>{});
    EXPECT_TRUE(tk::SaveScreenshot(*w, dir + "/risco_1024.png"));
    // The size of a maximised window on a 1920 x 1080 screen (the test platform's own screen is
    // smaller than the design).
    Size(1920 * 15, 1040 * 15);
    EXPECT_EQ(w->FXCapitais.Left(), CapitalButtonAt(1, "FX1Valor_Seguro"));
    EXPECT_TRUE(tk::SaveScreenshot(*w, dir + "/risco_max.png"));
    Size(1024 * 15, 768 * 15);

    // The property's button follows its contents box; the payroll panel leaves it where it was.
    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(house)));
    Size(1024 * 15 + 600, 768 * 15);
    EXPECT_EQ(w->FXCapitais.Left(), CapitalButtonAt(3, "FX3valor_recheio"));
    const double left = w->FXCapitais.Left();
    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(payroll)));
    Size(1024 * 15, 768 * 15);
    EXPECT_EQ(w->FXCapitais.Left(), left);
    EXPECT_TRUE(tk::SaveScreenshot(*w, dir + "/risco_atvar_1024.png"));
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
