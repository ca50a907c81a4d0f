#include "search/classes/General.h"

#include "platform/core/Conversions.h"
#include "search/component/Data.h"
#include "search/component/GeneralConnection.h"
#include "search/component/Trap.h"
#include "search/window/frmPesquisar.h"

using core::Variant;

namespace search {

namespace {

// SQLConnect and EncriptS report under the suite's own texts.
constexpr modErrors::ErrorSource SuiteTexts{"ZB Software", "ZB Software"};

// An omitted optional parameter arrives as its declared default.
std::string TextOr(const com::Optional& value, const std::string& fallback)
{
    return value.IsMissing() ? fallback : core::CStr(value.Value());
}
long LongOr(const com::Optional& value, long fallback)
{
    return value.IsMissing() ? fallback : core::CLng(value.Value());
}

} // namespace

const com::DispatchTable<General>& General::Members()
{
    static const com::DispatchTable<General> table{
        com::Method("OpenSearch", &General::OpenSearch),
        com::Method("AppShow", &General::AppShow),
        com::Method("GetRecordset", &General::GetRecordset),
        com::Method("AppLoad", &General::AppLoad),
        com::Method("Login", &General::Login),
        com::Method("ShutDown", &General::ShutDown),
        com::Method("SQLConnection", &General::SQLConnection),
        com::Method("SQLConnect", &General::SQLConnect),
        com::Method("EncriptS", &General::EncriptS),
    };
    return table;
}

General::~General()
{
    Trap("General", "Class_Terminate", [&] { ShutDown(); });
}

bool General::Login(com::Optional extUser, com::Optional extPassword)
{
    return Trap("General", "Login", false, [&] { return search::Login(TextOr(extUser, ""), TextOr(extPassword, "")); });
}

void General::ShutDown()
{
    Trap("General", "ShutDown", [&] {
        // An instance without a search window has nothing to close. A call still waiting on the
        // window holds it until it returns.
        if (!window_) return;
        const auto window = std::move(window_);
        window_.reset();
        window->ShutDownAll();
    });
}

bool General::SQLConnection(Variant& DataSource, Variant& InitialCatalog, com::Optional SecurityInfo,
                            com::Optional Provider, com::Optional Timeout, com::Optional REGKEY, com::Optional Flags)
{
    return Trap("General", "Login", false, [&] {
        const std::string dataSource = core::CStr(DataSource);
        const std::string initialCatalog = core::CStr(InitialCatalog);
        if (dataSource.empty() || initialCatalog.empty()) {
            bSQLConnectionGiven = false;
            return false;
        }
        const bool securityInfo = SecurityInfo.IsMissing() ? true : core::CBool(SecurityInfo.Value());
        const std::string provider = TextOr(Provider, "SQLOLEDB.1");
        const long timeout = LongOr(Timeout, 15);
        Data.strSQLDataSource = dataSource;
        Data.strSQLInitialCatalog = initialCatalog;
        Data.strSQLSecurityInfo = securityInfo ? "True" : "False";
        Data.gProvider = provider;
        lngTimeout = timeout;
        bSQLConnectionGiven = true;
        return true;
    });
}

bool General::SQLConnect(Variant& User, Variant& Password, Variant& cnUser, Variant& cnPassword,
                         Variant& cnInitialCatalog, Variant& cnDataSource, com::Optional cnDataSourceSecondary,
                         com::Optional Flags)
{
    const modErrors::ErrorTail trap{SuiteTexts};
    return trap.Bare("SQLConnect", "SQLConnect", false, [&] {
        return search::SQLConnect(core::CStr(User), core::CStr(Password), core::CStr(cnUser), core::CStr(cnPassword),
                                  core::CStr(cnInitialCatalog), core::CStr(cnDataSource),
                                  TextOr(cnDataSourceSecondary, ""), LongOr(Flags, 0));
    });
}

std::string General::EncriptS(Variant& Str, com::Optional Flags)
{
    const modErrors::ErrorTail trap{SuiteTexts};
    return trap.Bare("EncriptSerial", "EncriptSerial", std::string(),
                     [&] { return search::EncriptS(core::CStr(Str)); });
}

} // namespace search
