#pragma once
// What a host gives the public classes: its window (whose handle it tells by name), its callback
// object, which records RemoteKey and RemoteActivate, and its recordset of listed rows.
#include "platform/com/ClassRegistry.h"
#include "platform/com/DispatchTable.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordsetObject.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace policies::testing {

// The component's classes registered in the test program itself, for as long as the object lives,
// so that CreateObject by ProgID gives the classes whose state the tests look into.
class ComponentClasses : public com::ClassRegistrar
{
public:
    ComponentClasses();
    void Register(const com::ClassInfo& info) override;

private:
    std::vector<std::unique_ptr<com::ScopedClass>> classes_;
};

class HostWindow : public ui::Form
{
public:
    HostWindow() : ui::Form("frmHost", "Anfitrião", ui::Rect{0, 0, 9000, 6000}) {}
    // Runs the action once, from the message loop, after that many milliseconds.
    void After(long milliseconds, std::function<void()> action)
    {
        later_ = std::move(action);
        Later.Tick = [this] {
            Later.SetInterval(0);
            if (later_) later_();
        };
        Later.SetInterval(milliseconds);
    }
    // An action not run yet never runs: the test whose locals it reads has ended.
    void Cancel()
    {
        Later.SetInterval(0);
        later_ = nullptr;
    }
    ui::Timer Later{*this, "Later", 0};

private:
    std::function<void()> later_;
};

class FakeHost : public com::Class<FakeHost>
{
public:
    explicit FakeHost(const HostWindow& window) : handle(window.hWnd()) {}
    static const com::DispatchTable<FakeHost>& Members()
    {
        static const com::DispatchTable<FakeHost> table{
            com::Property("hWnd", &FakeHost::hWnd),
            com::Method("RemoteKey", &FakeHost::RemoteKey),
            com::Method("RemoteActivate", &FakeHost::RemoteActivate),
        };
        return table;
    }
    long hWnd() const { return handle; }
    void RemoteKey(core::Variant& ID, com::Optional flag)
    {
        calls.push_back("RemoteKey " + Text(ID) + " " + Text(flag));
    }
    void RemoteActivate(core::Variant& ID, com::Optional index, com::Optional object, com::Optional related,
                        com::Optional flag)
    {
        calls.push_back("RemoteActivate " + Text(ID) + " " + Text(index) + " " + Text(object) + " " + Text(related) +
                        " " + Text(flag));
    }

    long handle;
    std::vector<std::string> calls;

private:
    static std::string Text(const core::Variant& v);
    static std::string Text(const com::Optional& v) { return v.IsMissing() ? "-" : Text(v.Value()); }
};

// The host's list: a recordset of its own over the rows of a statement.
core::Variant HostList(db::Connection& connection, const std::string& sql);

} // namespace policies::testing
