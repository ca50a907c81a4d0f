// From the demo desktop, a user moves a demo policy to another holder picked through the contact
// search, and another to another insurer that offers its branch; each time the policy window shows
// the new term, and the old term, opened again, is cancelled with its reason.
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

using namespace host;
using namespace host::testing;
namespace tk = ui::testkit;

namespace {

class DemoChangeHolderInsurer : public DemoPolicyTest
{
protected:
    // The window is still there and loaded.
    static bool Loaded(const std::weak_ptr<core::Object>& held)
    {
        auto form = std::dynamic_pointer_cast<ui::Form>(held.lock());
        return form && form->IsLoaded();
    }
    std::string Term(const std::string& number)
    {
        return demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = '" + number + "'");
    }
    std::string Newest(const std::string& old)
    {
        return demo.Scalar("SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE apolice_main_id = " + old);
    }
    // The old term opened again: cancelled, with the reason.
    void ExpectCancelled(const std::string& old, const std::string& reason)
    {
        ui::Form* window = Open(old);
        ASSERT_TRUE(window);
        EXPECT_EQ(Control<ui::ComboBox>(*window, "FXAnulacao_Motivo").Text(), reason);
        EXPECT_NE(Control<ui::Label>(*window, "Label_Anulado").Caption(), "");
        EXPECT_EQ(demo.Scalar("SELECT tipo_id FROM tbClientes_Rarireze WHERE apolice_id = " + old), "3");
        Close(*window);
    }
};

TEST_F(DemoChangeHolderInsurer, AUserChangesTheHolderOfOnePolicyAndTheInsurerOfAnother)
{
    ASSERT_TRUE(demo.desktop);
    // The holder, picked in the contact search.
    const std::string holderTerm = Term("AU-2026-0005240");
    ui::Form* window = Open(holderTerm);
    ASSERT_TRUE(window);
    ui::Form* tomador = Command(*window, "mnAlterarTomador", "frmAlterarTomador");
    ASSERT_TRUE(tomador);
    const std::weak_ptr<core::Object> tomadorHeld = tomador->weak_from_this();
    Soon soon;
    std::string picked;
    soon.Until(50, [&] { return PickFirst(picked, nullptr, "4#"); });
    tk::ClickButton(Control<ui::Toolbar>(*tomador, "Toolbar2"), "btProcurar");
    ASSERT_FALSE(picked.empty());
    ASSERT_EQ(picked, "4#");
    const std::string holder = "4";
    EXPECT_EQ(Control<ui::Label>(*tomador, "FXNovoTomador").Tag(), holder);
    const std::string name = demo.Scalar("SELECT nome_union FROM tbContactos WHERE contacto_id = " + holder);
    EXPECT_EQ(Control<ui::Label>(*tomador, "FXNovoTomador").Caption(), name);
    tk::Click(Control<ui::CommandButton>(*tomador, "Command1"));
    tk::ProcessEvents(50);
    const std::string newHolderTerm = Newest(holderTerm);
    ASSERT_NE(newHolderTerm, holderTerm);
    EXPECT_EQ(demo.Scalar("SELECT contacto_id FROM tbClientes_Rarireze WHERE apolice_id = " + newHolderTerm), holder);
    EXPECT_FALSE(Loaded(tomadorHeld)) << "the dialog closed";
    EXPECT_TRUE(window->Visible()) << "the policy window, on the new term";
    EXPECT_NE(Control<ui::Label>(*window, "Descrit1").Caption().find("Gomes"), std::string::npos)
        << Control<ui::Label>(*window, "Descrit1").Caption();
    Close(*window);
    ExpectCancelled(holderTerm, "Alteração de Tomador de Seguro");

    // The insurer, to another that offers motor insurance.
    const std::string insurerTerm = Term("AU-2026-0005250");
    window = Open(insurerTerm);
    ASSERT_TRUE(window);
    ui::Form* seguradora = Command(*window, "mnAlterarSeguradora", "frmAlterarSeguradora");
    ASSERT_TRUE(seguradora);
    const std::weak_ptr<core::Object> seguradoraHeld = seguradora->weak_from_this();
    auto& insurers = Control<ui::ComboBox>(*seguradora, "FXSeguradora_ID");
    for (int i = 0; i < insurers.ListCount(); ++i)
        if (insurers.List(i) == "Lusa Previdente Seguros") insurers.SetListIndex(i);
    ASSERT_EQ(insurers.Text(), "Lusa Previdente Seguros");
    tk::Click(Control<ui::CommandButton>(*seguradora, "Command1"));
    tk::ProcessEvents(50);
    const std::string newInsurerTerm = Newest(insurerTerm);
    ASSERT_NE(newInsurerTerm, insurerTerm);
    EXPECT_EQ(demo.Scalar("SELECT seguradora_id FROM tbClientes_Rarireze WHERE apolice_id = " + newInsurerTerm), "102");
    EXPECT_FALSE(Loaded(seguradoraHeld));
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(Control<ui::ComboBox>(*window, "FXSeguradora_ID").Text(), "Lusa Previdente Seguros");
    Close(*window);
    ExpectCancelled(insurerTerm, "Alteração de Companhia de Seguros");

    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty())
        << reports.Reports().front().procedure << ": " << reports.Reports().front().text;
}

} // namespace
