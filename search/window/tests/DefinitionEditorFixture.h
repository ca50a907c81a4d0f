#pragma once
// The field and table editor of a search window's test search, opened from the window's menu as
// a user does, with its password typed into the scripted prompts, and statements refused on demand.
#include "common/modEncriptSerial.h"
#include "db/testing/ForwardingSession.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/Registry.h"
#include "search/component/Data.h"
#include "search/editors/frmDefinirCampos.h"
#include "search/window/frmPesquisar.h"
#include "search/window/tests/SearchCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace search::testing {

using Texts = std::vector<std::string>;

// Typed by the administrator; the component keeps only its hash.
inline const std::string Password = "qz7wk3mv9p";
inline const char* const Invalid =
    "Password inválida! Alguns campos estão bloqueados e só o administrador da rede poderá os poderá utilizar.";

inline dbschema::Refusals refusals;

inline Texts KeysOf(ui::ListView& list)
{
    Texts keys;
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        keys.push_back(list.ListItems()(i).Key());
    return keys;
}

// A row as the list holds it: text, then sub-items.
inline std::string Row(ui::ListView& list, const std::string& key)
{
    ui::ListItem& item = list.ListItems()(key);
    std::string row = item.Text();
    for (int s = 1; s < list.ColumnHeaders().Count(); ++s)
        row += "|" + item.SubItems(s);
    return row;
}

inline bool AdministratorsEnabled(frmDefinirCampos& f)
{
    return f.Command1.Enabled() && f.Command3.Enabled() && f.Command8.Enabled() && f.Command7.Enabled() &&
           f.Command6.Enabled();
}
inline bool AdministratorsDisabled(frmDefinirCampos& f)
{
    return !f.Command1.Enabled() && !f.Command3.Enabled() && !f.Command8.Enabled() && !f.Command7.Enabled() &&
           !f.Command6.Enabled();
}

class DefinitionEditor : public ::testing::Test
{
protected:
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   return std::unique_ptr<db::Session>(
                                       std::make_unique<dbschema::RefusalsSession>(engine.Open(settings), refusals));
                               }};
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    search::testing::SearchCatalog catalog;
    std::unique_ptr<frmPesquisar> window;

    void SetUp() override { refusals = {}; }
    void TearDown() override
    {
        refusals = {};
        Close();
    }
    std::string Rec() { return std::to_string(catalog.SearchId("TESTE_REC")); }
    void Close()
    {
        if (window) ui::Unload(*window);
        window.reset();
    }
    frmPesquisar& Search(const std::string& user, const std::string& key = "TESTE_REC")
    {
        if (!window) {
            catalog.ConnectAs(user);
            window = std::make_unique<frmPesquisar>();
            window->OnClick_Action = core::Variant(true);
            ui::Load(*window);
            window->FillCriterionCombos(false);
            window->SetPRegistryEntry(key);
            window->PRegistryEntry_FillOptions(false);
            window->Show();
        }
        return *window;
    }
    // An editor opened from the search window's menu; the probes from the one numbered failProbe of
    // its loading on fail, with no server to reconnect to (0: none).
    frmDefinirCampos& Open(const std::string& user = "rui", int failProbe = 0)
    {
        frmPesquisar& w = Search(user);
        if (failProbe) NoServer(failProbe);
        w.mnDefinir_Campos_Click();
        refusals.refuseProbeFrom = 0;
        auto editor = std::dynamic_pointer_cast<frmDefinirCampos>(w.OpenEditors.back().lock());
        if (!editor) throw std::logic_error("no editor");
        return *editor;
    }
    void NoServer(int fromProbe)
    {
        Data.strSQLMasterConnString = Data.strSQLSecondaryConnString = modEncriptSerial::EncriptSerial(
            "Provider=SQLOLEDB;Data Source=/nenhum/servidor;Initial Catalog=Lumeno", search::ComponentTexts);
        refusals.refuseProbeFrom = refusals.probes + fromProbe;
    }
    // A double click on the window's own surface, then the tick, with the answer typed.
    void Unlock(frmDefinirCampos& f, const std::string& answer, bool refused)
    {
        prompts.AnswerInputBox(answer, "Acesso protegido por password:");
        if (refused) prompts.AnswerMsgBox(ui::vbOK, Invalid);
        ui::testkit::DoubleClickWindow(f, 8100, 3500);
        ui::testkit::ProcessEventsUntil([&] { return prompts.Pending() == 0; }, 3000);
        ui::testkit::ProcessEvents(20);
    }
    // The dialog the last command opened, when it is the active window.
    template <class T> std::shared_ptr<T> Dialog()
    {
        ui::testkit::ProcessEvents(20);
        ui::Form* active = ui::Screen.ActiveForm();
        return active ? std::dynamic_pointer_cast<T>(active->shared_from_this()) : nullptr;
    }
    std::string Scalar(const std::string& sql)
    {
        const core::Variant v = catalog.Scalar(sql);
        return v.IsNull() ? "NULL" : v.IsEmpty() ? "(none)" : core::CStr(v);
    }
    Texts Column(const std::string& sql)
    {
        Texts rows;
        db::Recordset rs(catalog.database.Connection(), sql);
        for (; !rs.EOF(); rs.MoveNext()) {
            std::string row;
            for (long i = 0; i < rs.Fields().Count(); ++i)
                row += (i ? "|" : "") + (rs.Fields()[i].Value().IsNull() ? std::string("NULL")
                                                                          : core::CStr(rs.Fields()[i].Value()));
            rows.push_back(row);
        }
        return rows;
    }
    void SetHash(const std::string& value)
    {
        winreg::HKEY key = 0;
        ASSERT_EQ(winreg::RegCreateKey(winreg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerband\\Shared\\QRY", &key), 0);
        const auto data = winreg::StringData(value);
        winreg::RegSetValueEx(key, "DefinirCampos_PasswordHash", 0, winreg::REG_SZ, data.data(),
                              winreg::DWORD(data.size()));
        winreg::RegCloseKey(key);
    }
};

} // namespace search::testing
