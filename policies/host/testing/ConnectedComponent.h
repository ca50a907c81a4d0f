#pragma once
// A fixture catalog with the policies component connected to it, as a host's SQLConnect leaves it:
// the shared connection open under the service account, the scrambled string kept for the probe,
// and the current user. The user gets a code and a group; rights are granted per test.
#include "db/testing/TestDatabase.h"
#include "platform/com/standins/StandIns.h"
#include "platform/core/Variant.h"

#include <string>

namespace policies::testing {

// The component as a host leaves it before SQLConnect: stand-ins registered, its state new.
void ResetComponent();
// Connects the component to the catalog of connectionString as user, as a host's SQLConnect does.
void ConnectComponent(const std::string& connectionString, const std::string& user);

class ConnectedComponent
{
public:
    // connect false leaves the component as a host finds it before SQLConnect.
    explicit ConnectedComponent(const std::string& user = "ana", bool connect = true);
    ~ConnectedComponent();
    ConnectedComponent(const ConnectedComponent&) = delete;
    ConnectedComponent& operator=(const ConnectedComponent&) = delete;

    // Runs a statement on a connection of its own (not the component's).
    void Execute(const std::string& sql);
    // Inserts one row and returns its identity.
    long Insert(const std::string& sql);
    // The first column of the first row; Empty when there is none.
    core::Variant Scalar(const std::string& sql);

    // Pins the time the test runs at, on the platform and on the server (nullptr lets it run); the
    // component's connection, when open, is opened again to take it.
    void PinClock(const core::DateTime* fixed);

    // The accounting catalog beside this one ("Tivane" on the embedded engine), named in tbConfig where
    // the accounting link finds it; returns its name.
    std::string AddAccountingCatalog();

    // The user's rights entry ("1111": open, change, remove, rights) on a contract.
    void GrantContract(long apoliceMainId, const std::string& rights = "1111");
    // The user's group may create contracts.
    void GrantCreate();

    dbschema::TestDatabase database;
    const std::string user;
    static constexpr const char* UserCode = "$0007";
    static constexpr const char* GroupCode = "$0101";
};

} // namespace policies::testing
