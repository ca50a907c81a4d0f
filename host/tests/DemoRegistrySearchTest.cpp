// From the demo desktop, the receipts search bound to its registry entry: its defaults are imported
// again and applied, the user picks a row and the desktop tells how many rows came back.
#include "common/modRegistry.h"
#include "host/Desktop.h"
#include "host/HostSession.h"
#include "host/frmLumeno.h"
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <functional>
#include <gtest/gtest.h>

using namespace host;
using namespace host::testing;
using core::Variant;

namespace {

const std::string Entry = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY\\LUMENO_REC";

// Looks for the search window from the message loop while the desktop's command waits on it.
class Watch : public ui::Form
{
public:
    explicit Watch(std::function<bool()> action) : ui::Form("frmWatch", "", ui::Rect{0, 0, 1500, 900}), action_(action)
    {
        ui::Load(*this);
        Timer.Tick = [this] {
            if (action_ && action_()) {
                Timer.SetInterval(0);
                action_ = nullptr;
            }
        };
        Timer.SetInterval(50);
    }
    ui::Timer Timer{*this, "Timer", 0};

private:
    std::function<bool()> action_;
};

TEST(DemoRegistrySearch, TheRegistryBoundReceiptsSearchHandsBackItsRecordset)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    frmLumeno& form = demo.Window();
    db::Connection cn;
    cn.Open(demo.desktop->Session().Settings()->ConnectionString());
    db::Recordset count(cn, "SELECT COUNT(*) FROM vwClientes_Recibos WHERE premio_total > 0");
    const long expected = core::CLng(count.Fields(0L).Value());
    db::Recordset all(cn, "SELECT COUNT(*) FROM vwClientes_Recibos");
    ASSERT_GT(expected, 1);
    ASSERT_LT(expected, core::CLng(all.Fields(0L).Value())) << "the condition leaves receipts out";
    EXPECT_EQ(core::CStr(modRegistry::ObterValorString(Entry, "Status", Variant::Null(), false)), "1");
    ui::testkit::PromptScript script;
    com::standins::testkit::ErrorCapture reports;
    // The desktop user's stored options of the search.
    const auto storedOptions = [&] {
        db::Recordset rs(cn, "SELECT COUNT(*) FROM tbPesquisas_UserDefaults u INNER JOIN tbPesquisas p ON "
                             "p.pesquisa_id = u.pesquisa_id WHERE p.chave = 'LUMENO_REC' AND u.user_descrit = '" +
                                 demo.desktop->Session().Settings()->user + "'");
        return core::CLng(rs.Fields(0L).Value());
    };
    ASSERT_EQ(storedOptions(), 0);

    long listed = -1;
    std::string table;
    int attempts = 0;
    Watch watch([&] {
        ui::Form* search = ui::Screen.ActiveForm();
        if (!search || search->Name() != "frmPesquisar" || !search->Visible()) return ++attempts > 200;
        auto& list = dynamic_cast<ui::ListView&>(*search->FindControl("ListView1"));
        listed = list.ListItems().Count();
        table = dynamic_cast<ui::ComboBox&>(*search->FindControl("Combo5")).Text();
        if (listed == 0) {
            ui::testkit::CloseWindow(*search);
            return true;
        }
        list.SetSelectedItem(&list.ListItems()(1));
        list.DblClick();
        return true;
    });
    ASSERT_TRUE(form.CommandMenu("mnPesquisaRecibosRegisto"));
    form.CommandMenu("mnPesquisaRecibosRegisto")->Click();

    // The defaults file was imported again; the entry's condition listed the search at once.
    EXPECT_EQ(core::CStr(modRegistry::ObterValorString(Entry, "Status", Variant::Null(), false)), "0");
    EXPECT_FALSE(modRegistry::ValorDWORD(Entry + "\\DEFAULTS\\List", "recibo_no").IsNull());
    EXPECT_EQ(table, "Recibos");
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(form.StatusText().ends_with("Pesquisa «LUMENO_REC»: o recordset devolvido tem " +
                                            std::to_string(expected) + " linhas."))
        << form.StatusText();
    // From opening to closing, the search reports nothing: its row icons are found beside the
    // component, so its options load, and the closing window stores them as the user's.
    for (const auto& r : reports.Reports())
        ADD_FAILURE() << r.object << "." << r.procedure << ": " << r.text;
    EXPECT_EQ(storedOptions(), 1);
    demo.desktop->Session().ShutDown();
}

} // namespace
