#pragma once
// The desktop as a user starts it on the demo database (lumeno --demo), in a home of its own with
// the stand-ins of the outside components registered, and what a test reads and writes beside it on
// a connection of its own.
#include "host/Desktop.h"
#include "host/HostSession.h"
#include "db/testing/BalancedBooks.h"
#include "host/frmLumeno.h"
#include "platform/com/standins/StandIns.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/winreg/testing/TempHome.h"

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

struct DemoDesktop
{
    winreg::TempHome home;
    int exitCode = -1;
    std::unique_ptr<Desktop> desktop;

    explicit DemoDesktop(const std::vector<std::string>& args = {"--demo"})
    {
        com::standins::RegisterStandIns();
        desktop = Desktop::Start(args, exitCode);
    }
    frmLumeno& Window() const { return desktop->Window(); }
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

} // namespace host::testing
