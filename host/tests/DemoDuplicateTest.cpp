// From the demo desktop, a user duplicates a demo policy with its insured objects, then the copy
// without them, and each time sees the new contract open in the policy window.
#include "host/tests/DemoDesktop.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/TextBox.h"

#include <gtest/gtest.h>

using namespace host;
using namespace host::testing;
namespace tk = ui::testkit;

namespace {

class DemoDuplicate : public DemoPolicyTest {};

TEST_F(DemoDuplicate, AUserDuplicatesAPolicyWithAndWithoutItsObjects)
{
    ASSERT_TRUE(demo.desktop);
    const std::string source =
        demo.Scalar("SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005270'");
    ui::Form* window = Open(source);
    ASSERT_TRUE(window);
    for (const bool objects : {true, false}) {
        ui::Form* duplicar = Command(*window, "mnApoliceDuplicar", "frmApoliceDuplicar");
        ASSERT_TRUE(duplicar) << objects;
        if (!objects) tk::Click(Control<ui::CheckBox>(*duplicar, "Check1"));
        EXPECT_EQ(Control<ui::CheckBox>(*duplicar, "Check1").Value(), objects ? 1 : 0);
        tk::Click(Control<ui::CommandButton>(*duplicar, "Command1"));
        tk::ProcessEvents(50);
        const std::string copy = demo.Scalar("SELECT MAX(apolice_id) FROM tbClientes_Rarireze");
        ASSERT_NE(copy, source) << objects;
        // A new contract in force, without a number, with the source's rights and, as chosen, its van.
        EXPECT_EQ(demo.Scalar("SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_id = " + copy), copy);
        EXPECT_EQ(demo.Scalar("SELECT tipo_id FROM tbClientes_Rarireze WHERE apolice_id = " + copy), "1");
        EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_no IS NULL AND apolice_id = " + copy),
                  "1");
        EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Links WHERE apolice_id = " + copy),
                  objects ? "1" : "0");
        EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Coberturas WHERE apolice_id = " + copy), "2");
        EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + copy),
                  "3");
        // The policy window shows the new contract, usable again.
        EXPECT_TRUE(window->Visible());
        EXPECT_TRUE(window->Enabled());
        EXPECT_EQ(Control<ui::TextBox>(*window, "FXapolice_no").Text(), "");
    }
    Close(*window);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty())
        << reports.Reports().front().procedure << ": " << reports.Reports().front().text;
}

} // namespace
