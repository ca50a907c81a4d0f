// The receipt-state legend: where each picture and its caption stand, and what closing tells the owner.
#include "policies/payments/frmLegenda.h"

#include "platform/com/Args.h"
#include "platform/com/Dispatch.h"
#include "platform/com/DispatchTable.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using core::Variant;
using policies::frmLegenda;

namespace {

class Owner : public ui::Form, public com::Dispatch
{
public:
    Owner() : ui::Form("frmApolice", "Apólice", ui::Rect{0, 0, 9000, 6000}) {}
    std::vector<long> codes;
    core::Variant Invoke(std::string_view name, com::VbCallType, com::Args& args) override
    {
        if (com::FoldAscii(name) != "REACTIVATE") core::Raise(core::errObjectDoesntSupport);
        codes.push_back(core::CLng(args[0]));
        return Variant();
    }
};

TEST(Legend, EachPictureBesideItsCaptionInItsColumn)
{
    auto legenda = std::make_shared<frmLegenda>();
    legenda->Show();
    EXPECT_EQ(legenda->Caption(), "Legenda");
    EXPECT_EQ(legenda->Width(), 9915);
    EXPECT_EQ(legenda->Height(), 7665);
    EXPECT_EQ(legenda->BorderStyle(), ui::vbFixedToolWindow);
    const struct
    {
        int picture;
        const char* caption;
        bool right;
        double top;
    } cases[] = {
        {1, "Recibo de prémio cobrado e não liquidado.", false, 2820},
        {2, "Recibo de prémio cobrado e liquidado.", false, 3260},
        {3, "Recibo de prémio à cobrança, não liquidado, e a mais de 15 dias da data de resolução.", false, 180},
        {4, "Recibo de prémio à cobrança, liquidado, e a mais de 15 dias da data de resolução.", false, 620},
        {5, "Recibo de prémio à cobrança, não liquidado, e a menos de 5 dias da data de resolução.", false, 1060},
        {6, "Recibo de prémio à cobrança, liquidado, e a menos de 5 dias da data de resolução.", false, 1500},
        {7, "Recibo de prémio à cobrança, não liquidado, e data de resolução ultrapassada.", false, 1940},
        {8, "Recibo de prémio à cobrança, liquidado, e data de resolução ultrapassada.", false, 2380},
        {9, "Recibo de prémio devolvido.", false, 3700},
        {10, "Recibo de prémio antecipado ou provisório.", false, 4140},
        {11, "Recibo de estorno cobrado e não liquidado.", false, 5460},
        {12, "Recibo de estorno cobrado e liquidado.", false, 5900},
        {13, "Recibo de estorno à cobrança e não liquidado.", false, 4580},
        {14, "Recibo de estorno à cobrança e liquidado.", false, 5020},
        {15, "Recibo de estorno devolvido.", false, 6340},
        {16, "Recibo de indeminização cobrado e não liquidado.", true, 3705},
        {17, "Recibo de indeminização cobrado e liquidado.", true, 4140},
        {18, "Recibo de indeminização à cobrança e não liquidado.", false, 6780},
        {19, "Recibo de indeminização à cobrança e liquidado.", true, 3255},
        {20, "Recibo de indeminização devolvido.", true, 4575},
        {21, "Recibo de reembolso cobrado e não liquidado.", true, 5895},
        {22, "Recibo de reembolso cobrado e liquidado.", true, 6345},
        {23, "Recibo de reembolso à cobrança e não liquidado.", true, 5025},
        {24, "Recibo de reembolso à cobrança e liquidado.", true, 5460},
        {25, "Recibo de reembolso devolvido.", true, 6780},
    };
    for (const auto& c : cases) {
        const ui::Image& image = legenda->Image(c.picture - 1);
        const ui::Label& label = legenda->Label(c.picture - 1);
        EXPECT_EQ(label.Caption(), c.caption) << c.picture;
        EXPECT_EQ(image.Left(), c.right ? 4815 : 225) << c.picture;
        EXPECT_EQ(image.Top(), c.top) << c.picture;
        EXPECT_EQ(image.Width(), 285) << c.picture;
        EXPECT_EQ(label.Left(), c.right ? 5265 : 675) << c.picture;
        EXPECT_EQ(label.Top(), c.top + 45) << c.picture;
        EXPECT_LE(label.Left() + label.Width(), legenda->Frame1.Width()) << c.picture;
    }
    ui::Unload(*legenda);
}

TEST(Legend, ClosingTellsItsOwnerWithCodeFiveAndNothingWithoutOne)
{
    auto owner = std::make_shared<Owner>();
    auto legenda = std::make_shared<frmLegenda>();
    legenda->OwnerForm = Variant(std::static_pointer_cast<core::Object>(owner));
    legenda->Show();
    ui::testkit::CloseWindow(*legenda);
    EXPECT_FALSE(legenda->IsLoaded());
    EXPECT_EQ(owner->codes, std::vector<long>{5});

    auto alone = std::make_shared<frmLegenda>();
    alone->Show();
    alone->Fechar();
    EXPECT_FALSE(alone->IsLoaded());
    EXPECT_EQ(owner->codes, std::vector<long>{5});
}

} // namespace
