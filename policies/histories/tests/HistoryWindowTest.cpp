// The history windows follow their size: the list and its border grow and shrink with the window,
// the close button keeps its distance to the right edge, everything else stays where designed.
#include "policies/histories/frmHistoricoActas.h"
#include "policies/histories/frmHistoricoRecibos.h"
#include "policies/histories/frmHistoricoRenovacoes.h"
#include "policies/histories/frmHistoricoSuspensoes.h"

#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/testing/Driver.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace policies;
namespace tk = ui::testkit;

namespace {

struct Place
{
    double left, top, width, height;
    bool operator==(const Place&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Place& p)
{
    return os << p.left << "," << p.top << " " << p.width << "x" << p.height;
}
Place Of(const ui::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }
Place Of(const ui::Rect& r) { return {r.left, r.top, r.width, r.height}; }

std::map<std::string, Place> Places(const ui::Form& form)
{
    std::map<std::string, Place> places;
    for (const ui::Control* c : form.Controls())
        places[c->Name()] = Of(*c);
    return places;
}

class Anchoring : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;

    const struct Window
    {
        const char* name;
        std::function<std::shared_ptr<HistoryWindow>()> make;
    } windows[4] = {
        {"frmHistoricoRecibos", [] { return std::make_shared<frmHistoricoRecibos>(); }},
        {"frmHistoricoRenovacoes", [] { return std::make_shared<frmHistoricoRenovacoes>(); }},
        {"frmHistoricoActas", [] { return std::make_shared<frmHistoricoActas>(); }},
        {"frmHistoricoSuspensoes", [] { return std::make_shared<frmHistoricoSuspensoes>(); }},
    };

    // The anchored controls at a size change from the design: the list and its border grown by it,
    // the button moved right by the width change.
    static void ExpectLayout(HistoryWindow& w, double dw, double dh, const std::string& what)
    {
        const HistoryDesign& d = w.Design();
        const Place list{d.list.left, d.list.top, d.list.width + dw, d.list.height + dh};
        EXPECT_EQ(Of(w.ListView1), list) << what;
        EXPECT_EQ(Of(w.ListView1_Frame),
                  (Place{list.left - 30, list.top - 30, list.width + 60, list.height + 60}))
            << what << ": the border surrounds the list";
        EXPECT_EQ(Of(w.CmdFechar), (Place{d.button.left + dw, d.button.top, d.button.width, d.button.height}))
            << what;
    }
};

TEST_F(Anchoring, EachWindowFollowsItsSizeFromItsDesign)
{
    const std::map<std::string, std::pair<Place, Place>> designs{
        {"frmHistoricoRecibos", {{120, 570, 11670, 7170}, {10305, 90, 1500, 345}}},
        {"frmHistoricoRenovacoes", {{210, 570, 11670, 7170}, {10350, 90, 1590, 375}}},
        {"frmHistoricoActas", {{210, 570, 11670, 7170}, {10215, 90, 1680, 375}}},
        {"frmHistoricoSuspensoes", {{210, 570, 11670, 7170}, {10350, 90, 1545, 375}}},
    };
    for (const auto& c : windows) {
        auto w = c.make();
        const HistoryDesign& d = w->Design();
        EXPECT_EQ(Of(d.list), designs.at(c.name).first) << c.name;
        EXPECT_EQ(Of(d.button), designs.at(c.name).second) << c.name;
        EXPECT_EQ(w->CmdFechar.Caption(), "&Fechar");
        w->Show();
        tk::ProcessEvents(20);
        // Shown at its design size: nothing moved.
        EXPECT_EQ(w->Width(), d.width) << c.name;
        EXPECT_EQ(w->Height(), d.height) << c.name;
        ExpectLayout(*w, 0, 0, std::string(c.name) + " at opening");
        const auto designed = Places(*w);
        const auto othersStay = [&](const std::string& what) {
            for (const auto& [name, place] : Places(*w)) {
                if (name == "ListView1" || name == "ListView1_Frame" || name == "CmdFechar") continue;
                EXPECT_EQ(place, designed.at(name)) << c.name << " " << name << " " << what;
            }
        };
        const auto size = [&](double dw, double dh) { w->Move(w->Left(), w->Top(), d.width + dw, d.height + dh); };

        size(3000, 2000);
        ExpectLayout(*w, 3000, 2000, std::string(c.name) + " +3000 x +2000");
        othersStay("+3000 x +2000");
        size(0, 0);
        ExpectLayout(*w, 0, 0, std::string(c.name) + " restored");
        size(-600, 0);
        ExpectLayout(*w, -600, 0, std::string(c.name) + " -600");
        othersStay("-600");

        // Minimising changes nothing, and restoring gives the same layout back.
        w->SetWindowState(ui::vbMinimized);
        tk::ProcessEvents(20);
        w->SetWindowState(ui::vbNormal);
        tk::ProcessEvents(20);
        ExpectLayout(*w, -600, 0, std::string(c.name) + " minimised and restored");

        // Several small resizes give what one resize by their sum gives.
        for (const auto& [dw, dh] : {std::pair{7.0, 3.0}, {-11.0, 25.0}, {120.0, -4.0}, {15.0, 15.0}})
            w->Move(w->Left(), w->Top(), w->Width() + dw, w->Height() + dh);
        ExpectLayout(*w, -600 + 131, 39, std::string(c.name) + " small steps");

        // No smaller than the margins around the list.
        size(100 - d.width, 100 - d.height);
        EXPECT_EQ(w->Width(), d.width - d.list.width) << c.name;
        EXPECT_EQ(w->Height(), d.height - d.list.height) << c.name;
        ExpectLayout(*w, -d.list.width, -d.list.height, std::string(c.name) + " smallest");
        ui::Unload(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Anchoring, TheShareIsRoundedHalfToEvenBeforeTheOrderMultipliesIt)
{
    auto w = std::make_shared<frmHistoricoRenovacoes>();
    w->Show();
    tk::ProcessEvents(20);
    ui::CommandButton& b = w->CmdFechar;
    ui::ListView& l = w->ListView1;
    const struct
    {
        const char* what;
        std::function<void()> call;
        Place button, list; // changes
    } cases[] = {
        {"45 over 2 by order 3 moves 44", [&] { w->Rpl_Move_Along(b, 3, 2, 45, 0); }, {44, 0, 0, 0}, {}},
        {"7.5 gives 8", [&] { w->Rpl_Expand_Along(l, 1, 2, 15, 0); }, {}, {0, 0, 8, 0}},
        {"22.5 gives 22", [&] { w->Rpl_Expand_Bottom(l, 1, 2, 0, 45); }, {}, {0, 0, 0, 22}},
        {"-7.5 gives -8", [&] { w->Rpl_Expand_Along(l, 1, 2, -15, 0); }, {}, {0, 0, -8, 0}},
        {"an expand of order 2 also moves", [&] { w->Rpl_Expand_Along(l, 2, 1, 10, 0); }, {}, {10, 0, 10, 0}},
        {"order 0 counts as 1: a move does nothing", [&] { w->Rpl_Move_Along(b, 0, 1, 100, 0); }, {}, {}},
        {"rate 0 counts as 1", [&] { w->Rpl_Move_Bottom(b, 2, 0, 0, 30); }, {0, 30, 0, 0}, {}},
        {"a horizontal call with only a height change", [&] { w->Rpl_Expand_Along(l, 1, 1, 0, 50); }, {}, {}},
    };
    for (const auto& c : cases) {
        const Place b0 = Of(b), l0 = Of(l);
        c.call();
        EXPECT_EQ(Of(b), (Place{b0.left + c.button.left, b0.top + c.button.top, b0.width + c.button.width,
                                b0.height + c.button.height}))
            << c.what;
        EXPECT_EQ(Of(l), (Place{l0.left + c.list.left, l0.top + c.list.top, l0.width + c.list.width,
                                l0.height + c.list.height}))
            << c.what;
    }
    ui::Unload(*w);
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
