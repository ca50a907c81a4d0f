// The dialogs whose controls change state as the user goes, in each state, at 1024×768: the new
// receipt wizard before and after its last step can be taken, the renewal with the option it does
// not offer, the cancellation and the reinstatement of a cancelled term, the suspension and the
// reactivation of a suspended one. Each state has its controls' state as the dialog sets it, nothing
// cut, covered or off its window, and its screenshot in artifacts/dialog-states.
#include "host/tests/DemoDesktop.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/testing/LayoutCheck.h"

#include <filesystem>

using namespace host::testing;
namespace tk = ui::testkit;

namespace {

class DemoDialogStates : public DemoPolicyTest
{
protected:
    std::string folder = std::string(LUMENO_ARTIFACTS_DIR) + "/dialog-states";

    void SetUp() override
    {
        ASSERT_TRUE(demo.desktop);
        const ui::Rect screen{0, 0, 1024 * 15, 768 * 15};
        script.SetScreen(screen, screen);
        std::filesystem::create_directories(folder);
    }
    // The dialog as it stands: no layout fault, its screenshot taken.
    void Look(ui::Form& dialog, const std::string& state)
    {
        tk::ProcessEvents(50);
        const std::vector<tk::DesignedOverlap> designed = {
            {"*", "Picture1", "(edge)", "the header band spans the dialog and runs past its right edge"}};
        EXPECT_EQ(tk::LayoutFaults(dialog, designed), std::vector<std::string>{}) << state;
        EXPECT_TRUE(tk::SaveScreenshot(dialog, folder + "/" + state + ".png")) << state;
    }
    std::string Term(const std::string& number)
    {
        return demo.Scalar("SELECT TOP 1 apolice_id FROM tbClientes_Rarireze WHERE apolice_no = '" + number +
                           "' ORDER BY data_inicio DESC");
    }
};

TEST_F(DemoDialogStates, EachStateShowsWhatItOffersAndNothingCutOrCovered)
{
    // The wizard's last step is taken only with a client, a term and a number.
    demo.Window().CommandMenu("mnNovoRecibo")->Click();
    ui::Form* wizard = Active("frmReciboNovo");
    ASSERT_TRUE(wizard);
    auto& finalizar = Control<ui::CommandButton>(*wizard, "Command3");
    EXPECT_FALSE(finalizar.Enabled());
    Look(*wizard, "frmReciboNovo_Finalizar_desactivado");
    auto& cliente = Control<ui::TextBox>(*wizard, "FXCliente_ID");
    auto& numero = Control<ui::TextBox>(*wizard, "FXRecibo_No");
    auto& apolices = Control<ui::ListView>(*wizard, "ListView1");
    tk::FocusTo(cliente);
    tk::Type(cliente, "gomes");
    tk::FocusTo(numero);
    const std::string term = Term("SA-2024-010044");
    ASSERT_TRUE(apolices.ListItems().Exists("#" + term));
    tk::ClickItem(apolices, apolices.ListItems()("#" + term));
    tk::FocusTo(numero);
    tk::Type(numero, "AS-2025-0902");
    EXPECT_TRUE(finalizar.Enabled());
    Look(*wizard, "frmReciboNovo_Finalizar_activo");
    tk::Click(Control<ui::CommandButton>(*wizard, "Command2"));
    tk::ProcessEvents(50);

    // The renewal offers a new term only: replacing the term is shown, not offered.
    ui::Form* window = Open(Term("MR-2025-000418"));
    ASSERT_TRUE(window);
    ui::Form* renewal = Command(*window, "mnRenovar", "frmRenovacao");
    ASSERT_TRUE(renewal);
    EXPECT_TRUE(Control<ui::OptionButton>(*renewal, "Option1").Enabled());
    EXPECT_FALSE(Control<ui::OptionButton>(*renewal, "Option2").Enabled());
    Look(*renewal, "frmRenovacao_segunda_opcao");
    tk::Click(Control<ui::CommandButton>(*renewal, "Cancelar"));
    tk::ProcessEvents(50);

    // A term in force is cancelled from a date the user gives.
    ui::Form* cancel = Command(*window, "mnAnular", "frmApoliceAnular");
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(Control<ui::MaskEdBox>(*cancel, "FXData").Enabled());
    Look(*cancel, "frmApoliceAnular_anulacao");
    tk::Click(Control<ui::CommandButton>(*cancel, "Command2"));
    tk::ProcessEvents(50);

    // A suspension starts today and has no end yet.
    ui::Form* suspension = Command(*window, "mnSuspender", "frmRarirezEuspensa");
    ASSERT_TRUE(suspension);
    EXPECT_TRUE(Control<ui::DTPicker>(*suspension, "FXData_Inicio").Enabled());
    EXPECT_FALSE(Control<ui::DTPicker>(*suspension, "FXData_Fim").Enabled());
    EXPECT_FALSE(Control<ui::Label>(*suspension, "Label2").Enabled());
    Look(*suspension, "frmRarirezEuspensa_suspensao");
    tk::CloseWindow(*suspension);
    tk::ProcessEvents(50);
    Close(*window);

    // A cancelled term is reinstated from the date it was cancelled on, which stays as it is.
    window = Open(Term("MR-2024-004512"));
    ASSERT_TRUE(window);
    ui::Form* reinstate = Command(*window, "mnAnular", "frmApoliceAnular");
    ASSERT_TRUE(reinstate);
    EXPECT_EQ(reinstate->Caption(), "Revalidar Apólice");
    EXPECT_FALSE(Control<ui::MaskEdBox>(*reinstate, "FXData").Enabled());
    Look(*reinstate, "frmApoliceAnular_revalidacao");
    tk::Click(Control<ui::CommandButton>(*reinstate, "Command2"));
    tk::ProcessEvents(50);
    Close(*window);

    // A suspended term is reactivated: its suspension's end is today's, and may be changed.
    window = Open(Term("AF-2023-0000915"));
    ASSERT_TRUE(window);
    ui::Form* reactivate = Command(*window, "mnSuspender", "frmRarirezEuspensa");
    ASSERT_TRUE(reactivate);
    EXPECT_EQ(reactivate->Caption(), "Reactivação da Apólice");
    EXPECT_TRUE(Control<ui::DTPicker>(*reactivate, "FXData_Fim").Enabled());
    EXPECT_TRUE(Control<ui::Label>(*reactivate, "Label2").Enabled());
    Look(*reactivate, "frmRarirezEuspensa_reactivacao");
    tk::CloseWindow(*reactivate);
    tk::ProcessEvents(50);
    Close(*window);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty())
        << reports.Reports().front().procedure << ": " << reports.Reports().front().text;
}

} // namespace
