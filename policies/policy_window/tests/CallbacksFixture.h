#pragma once
// A shown policy window on a fixture database (client 1, insurer 101), for the tests of what reaches
// the window from its lists' toolbars and from other windows.
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/tests/PolicyWindowFixture.h"

#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace policies::testing {

class CallbacksFixture : public PolicyWindowFixture<>
{
protected:
    void SetUp() override { Contacts({{1, "Maria Santos"}, {101, "Atlântida Seguros"}}, {101}); }
    void TearDown() override
    {
        // Windows the test opened from the policy window go first, as the user would close them.
        for (ui::Form* f = ui::Screen.ActiveForm(); f && f != window.get(); f = ui::Screen.ActiveForm())
            if (!ui::Unload(*f)) break;
        PolicyWindowFixture::TearDown();
    }

    // A receipt of the term: 1 premium, 3 refund, 5 claim.
    long Receipt(long term, int tipo, const std::string& number)
    {
        return component.Insert(
            "INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, recibo_no, data_inicio) VALUES (" +
            std::to_string(term) + ", " + std::to_string(tipo) + ", '" + number + "', '2024-01-01')");
    }
    long Acta(long term, int estado = 1)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Actas (apolice_id, contacto_id, estado_id) VALUES (" +
                                std::to_string(term) + ", 1, " + std::to_string(estado) + ")");
    }
    // The window of that name shown in front, or nullptr.
    static ui::Form* Opened(const std::string& name)
    {
        ui::testkit::ProcessEvents(20);
        ui::Form* f = ui::Screen.ActiveForm();
        return f && f->Name() == name && f->Visible() ? f : nullptr;
    }
    // The inner tab of that key brought forward as the user does.
    void InnerTab(const std::string& key)
    {
        for (int i = 1; i <= window->TabStrip2.Tabs().Count(); ++i)
            if (window->TabStrip2.Tabs()(i).Key() == key) ui::testkit::ClickTab(window->TabStrip2, i);
    }
    void OuterTab(const std::string& key)
    {
        for (int i = 1; i <= window->TabStrip1.Tabs().Count(); ++i)
            if (window->TabStrip1.Tabs()(i).Key() == key) ui::testkit::ClickTab(window->TabStrip1, i);
    }
    static std::vector<std::string> Keys(ui::ListView& list)
    {
        std::vector<std::string> keys;
        for (int i = 1; i <= list.ListItems().Count(); ++i)
            keys.push_back(list.ListItems()(i).Key());
        return keys;
    }
    static int SelectedIndex(ui::ListView& list)
    {
        const ui::ListItem* row = list.SelectedItem();
        return row ? row->Index() : 0;
    }
};

} // namespace policies::testing
