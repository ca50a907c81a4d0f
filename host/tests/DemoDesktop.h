#pragma once
// The desktop as a user starts it on the demo database (lumeno --demo), in a home of its own with
// the stand-ins of the outside components registered, and what a test reads and writes beside it on
// a connection of its own.
#include "db/testing/WriteCheck.h"
#include "host/DemoSetup.h"
#include "host/Desktop.h"
#include "host/HostSession.h"
#include "db/testing/BalancedBooks.h"
#include "host/frmLumeno.h"
#include "host/testing/DemoBook.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/com/CallByName.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace host::testing {

// The first value of the first row, "(none)" when no row comes back.
inline std::string DemoScalar(Desktop& desktop, const std::string& sql)
{
    db::Connection cn;
    cn.Open(desktop.Session().Settings()->ConnectionString());
    db::Recordset rs(cn, sql);
    return rs.EOF() ? std::string("(none)") : core::CStr(rs.Fields()[0].Value());
}

inline void DemoExecute(Desktop& desktop, const std::string& sql)
{
    dbschema::FixtureWrites fixture;
    db::Connection cn;
    cn.Open(desktop.Session().Settings()->ConnectionString());
    cn.Execute(sql);
}

// The active window when it is the named one and shown, after the events pending have run.
inline ui::Form* Active(const std::string& name)
{
    ui::testkit::ProcessEvents(50);
    ui::Form* f = ui::Screen.ActiveForm();
    return f && f->Name() == name && f->Visible() ? f : nullptr;
}

// A control of a window by name, as the type the test drives.
template <class T> T& Control(ui::Form& form, const std::string& name)
{
    auto* c = dynamic_cast<T*>(form.FindControl(name));
    if (!c) throw std::runtime_error("no control " + name);
    return *c;
}

// Runs an action from the message loop, while a command waits for its window, until the action
// says it is done: the window may take a while to come up on a busy machine.
class Soon : public ui::Form
{
public:
    Soon() : ui::Form("frmSoon", "", ui::Rect{0, 0, 1500, 900}) { ui::Load(*this); }
    void Until(long milliseconds, std::function<bool()> action)
    {
        action_ = std::move(action);
        tries_ = 0;
        Timer.Tick = [this, milliseconds] {
            // Stopped while the action runs, which may wait on windows of its own.
            Timer.SetInterval(0);
            if (!action_ || action_() || ++tries_ > 400)
                action_ = nullptr;
            else
                Timer.SetInterval(milliseconds);
        };
        Timer.SetInterval(milliseconds);
    }
    ui::Timer Timer{*this, "Timer", 0};

private:
    std::function<bool()> action_;
    int tries_ = 0;
};

inline ui::ListView& List(ui::Form& search) { return dynamic_cast<ui::ListView&>(*search.FindControl("ListView1")); }

// The search window in front, with its first row (or the row of that key) chosen by a double click.
inline void DoubleClickRow(ui::Form& search, const std::string& key = {})
{
    ui::ListView& list = List(search);
    ui::ListItem& item = key.empty() ? list.ListItems()(1) : list.ListItems()(key);
    list.SetSelectedItem(&item);
    list.DblClick();
}

// In the selection-mode search in front: lists it when it shows nothing, then picks the first row
// (or the row whose item key is wanted, when listed) by a double click. False while that search is
// not in front yet (the browse search open before it does not count); key: the row's item key, ""
// when the search listed nothing and was closed.
inline bool PickFirst(std::string& key, const ui::Form* browse, const std::string& wanted = {})
{
    ui::Form* contacts = ui::Screen.ActiveForm();
    if (!contacts || contacts == browse || contacts->Name() != "frmPesquisar" || !contacts->Visible()) return false;
    ui::ListView& list = List(*contacts);
    if (list.ListItems().Count() == 0) {
        // The first of the search's tables, as the user would choose it.
        auto& tables = dynamic_cast<ui::ComboBox&>(*contacts->FindControl("Combo5"));
        if (tables.ListIndex() < 0 && tables.ListCount() > 0) tables.SetListIndex(0);
        core::Variant refresh = false, all = 0L, order = "";
        com::CallByName(core::Variant(contacts->shared_from_this()), "Listar", com::vbMethod, refresh, all, order);
    }
    if (list.ListItems().Count() == 0) {
        ui::testkit::CloseWindow(*contacts);
        key.clear();
        return true;
    }
    key = list.ListItems()(1).Key();
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        if (!wanted.empty() && list.ListItems()(i).Key() == wanted) key = wanted;
    DoubleClickRow(*contacts, key);
    return true;
}

struct DemoDesktop
{
    winreg::TempHome home;
    int exitCode = -1;
    std::unique_ptr<DemoBook> book;
    std::unique_ptr<Desktop> desktop;

    // On PostgreSQL a book given (an earlier desktop's) serves this desktop too.
    explicit DemoDesktop(const std::vector<std::string>& args = {"--demo"}, std::unique_ptr<DemoBook> given = {})
        : book(std::move(given))
    {
        com::standins::RegisterStandIns();
        desktop = StartDemo(args, exitCode, book);
    }
    frmLumeno& Window() const { return desktop->Window(); }
    // The demo's accounting catalog, on the server of the desktop's settings.
    std::string AccountingCatalog() const { return book ? book->AccountingCatalog() : DemoAccountingCatalog; }
    std::string Scalar(const std::string& sql) const { return DemoScalar(*desktop, sql); }
    void Execute(const std::string& sql) const { DemoExecute(*desktop, sql); }
    // The demo catalog's books balance (on a connection of the test's own).
    void ExpectBalancedBooks() const
    {
        db::Connection cn;
        cn.Open(desktop->Session().Settings()->ConnectionString());
        dbschema::ExpectBalancedBooks(cn);
    }
};

// The demo desktop with its prompts answered by the test and the error reports watched; policy
// terms opened and their commands chosen as a user does.
class DemoPolicyTest : public ::testing::Test
{
protected:
    DemoDesktop demo;
    com::standins::testkit::ErrorCapture reports;
    ui::testkit::PromptScript script;

    // "Abrir apólice…" with the term's id; the policy window, in front.
    ui::Form* Open(const std::string& id)
    {
        script.AnswerInputBox(id);
        demo.Window().CommandMenu("mnAbrirApolice")->Click();
        return Active("frmApolice");
    }
    // Chooses an entry of the policy menu of the menu-bar toolbar; the window it opens, in front.
    ui::Form* Command(ui::Form& window, const std::string& entry, const std::string& opens)
    {
        script.ChoosePopup("mnFicheiro", entry);
        ui::testkit::ClickButton(Control<ui::Toolbar>(window, "Toolbar2"), "mnRarireze");
        return Active(opens);
    }
    void Close(ui::Form& window)
    {
        ui::testkit::CloseWindow(window);
        ui::testkit::ProcessEvents(50);
    }
};

} // namespace host::testing
