#pragma once
// A shown policy window on a fixture database (client 1, insurer 101), for the tests of what reaches
// the window from its lists' toolbars and from other windows.
#include "policies/policy_window/frmApolice.h"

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

class CallbacksFixture : public ::testing::Test
{
protected:
    ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();

    void SetUp() override
    {
        component.Execute("SET IDENTITY_INSERT tbContactos ON");
        component.Execute("INSERT INTO tbContactos (contacto_id, nome_union, genero_id) VALUES (1, 'Maria Santos', 2)");
        component.Execute(
            "INSERT INTO tbContactos (contacto_id, nome_union, genero_id) VALUES (101, 'Atlântida Seguros', 2)");
        component.Execute("SET IDENTITY_INSERT tbContactos OFF");
        component.Execute("INSERT INTO tbSeguradoras (contacto_id) VALUES (101)");
    }
    void TearDown() override
    {
        // Windows the test opened from the policy window go first, as the user would close them.
        for (ui::Form* f = ui::Screen.ActiveForm(); f && f != window.get(); f = ui::Screen.ActiveForm())
            if (!ui::Unload(*f)) break;
        if (window->IsLoaded()) {
            window->AbortExit = true;
            ui::Unload(*window);
        }
    }

    // A term of client 1 with insurer 101, a contract of its own unless main is given.
    long Term(const std::string& columns = "", const std::string& values = "", long main = 0)
    {
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id" + columns +
                                         ") VALUES (1, 101" + values + ")");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = " +
                          (main ? std::to_string(main) : std::string("apolice_id")) +
                          " WHERE apolice_id = " + std::to_string(id));
        if (!main) component.GrantContract(id);
        return id;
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
    void Show(long id)
    {
        window->Working = false;
        window->Apolice_ID = id;
        window->Username = component.user;
        ASSERT_TRUE(window->Fill());
        window->Show();
        ui::testkit::ProcessEvents(20);
        for (ui::Timer* t : {&window->Timer1, &window->Timer2, &window->Timer3})
            t->SetEnabled(false);
        window->SetChanged(false);
    }
    void Grant(const std::string& right)
    {
        component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" + right +
                          "', '', '" + ConnectedComponent::GroupCode + "1')");
    }
    long Count(const std::string& sql) { return core::CLng(component.Scalar(sql)); }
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
