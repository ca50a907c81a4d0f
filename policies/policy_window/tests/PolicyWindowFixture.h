#pragma once
// A policy window on a fixture database: contacts made with the ids the tests name (client 1 among
// them), terms of client 1, and the window shown on a term as the user opens it.
#include "policies/policy_window/frmApolice.h"

#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace policies::testing {

// The windows of work this station lacks, installed while the object lives, so that a test reaches
// what the commands hand them (every one when none is named).
class InstalledWindows
{
public:
    InstalledWindows(std::initializer_list<const char*> names = {}) : saved_(frmApolice::WindowsNotBuilt())
    {
        if (names.size() == 0) frmApolice::WindowsNotBuilt().clear();
        for (const char* name : names)
            frmApolice::WindowsNotBuilt().erase(name);
    }
    ~InstalledWindows() { frmApolice::WindowsNotBuilt() = saved_; }
    InstalledWindows(const InstalledWindows&) = delete;
    InstalledWindows& operator=(const InstalledWindows&) = delete;

private:
    std::set<std::string> saved_;
};

template <class Prompts = ui::testkit::PromptScript> class PolicyWindowFixture : public ::testing::Test
{
protected:
    ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    Prompts prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();

    // Contacts of these ids and names; the insurers among them registered as insurers.
    void Contacts(std::initializer_list<std::pair<int, const char*>> contacts, std::initializer_list<int> insurers)
    {
        component.Execute("SET IDENTITY_INSERT tbContactos ON");
        for (const auto& [id, name] : contacts)
            component.Execute("INSERT INTO tbContactos (contacto_id, nome_union, genero_id) VALUES (" +
                              std::to_string(id) + ", '" + name + "', 2)");
        component.Execute("SET IDENTITY_INSERT tbContactos OFF");
        for (const int id : insurers)
            component.Execute("INSERT INTO tbSeguradoras (contacto_id) VALUES (" + std::to_string(id) + ")");
    }
    void TearDown() override
    {
        if (window->IsLoaded()) {
            window->AbortExit = true;
            ui::Unload(*window);
        }
    }

    // A term of client 1 with insurer 101, a contract of its own unless main is given; the user may
    // open it unless grant is false.
    long Term(const std::string& columns = "", const std::string& values = "", long main = 0, bool grant = true)
    {
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id" + columns +
                                         ") VALUES (1, 101" + values + ")");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = " +
                          (main ? std::to_string(main) : std::string("apolice_id")) +
                          " WHERE apolice_id = " + std::to_string(id));
        if (!main && grant) component.GrantContract(id);
        return id;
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
    long Count(const std::string& sql) { return core::CLng(component.Scalar(sql)); }
    void Grant(const std::string& right)
    {
        component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" + right +
                          "', '', '" + ConnectedComponent::GroupCode + "1')");
    }
};

} // namespace policies::testing
