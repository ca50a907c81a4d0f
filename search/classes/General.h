#pragma once
// The public class of the search component: ProgID "ZB_Search.General". A host (or the policies
// component) creates it, connects it (SQLConnect, Login, or SQLConnection for the registry-bound
// entry points), opens searches and shuts it down. The connection is module-wide: the first
// instance that connects serves every other one.
#include "platform/com/DispatchTable.h"
#include "search/component/RegistryConnection.h"

#include <functional>
#include <memory>
#include <string>

namespace search {

class frmPesquisar;

class General : public com::Class<General>
{
public:
    static constexpr const char* ProgId = "ZB_Search.General";
    static constexpr const char* ClassId = "{0EF40DCD-A326-4089-BD73-DA59703AA12F}";
    // The default interface _General.
    static constexpr const char* InterfaceId = "{2BA24CB6-4D73-406B-8631-2833D6C4BCA1}";

    ~General() override;
    const char* ClassName() const override { return "General"; }
    static const com::DispatchTable<General>& Members();

    // The members of _General, in its order; every parameter by reference.
    core::Variant OpenSearch(com::Optional RegistryEntry, com::Optional overRegisto, com::Optional oClass,
                             com::Optional oTable, com::Optional oStrWhere, com::Optional oHideMenus,
                             com::Optional oExpandir, com::Optional Caller, com::Optional clCurrentIndex,
                             com::Optional clCurrentObject, com::Optional clLast_Related_ID);
    core::Variant AppShow(com::Optional RegistryEntry, com::Optional overRegisto, com::Optional oClass,
                          com::Optional oTable, com::Optional oStrWhere, com::Optional oHideMenus,
                          com::Optional oExpandir);
    core::Variant GetRecordset(com::Optional RegistryEntry, com::Optional oTable, com::Optional oStrWhere,
                               com::Optional oHideMenus, com::Optional oExpandir);
    core::Variant AppLoad(core::Variant& RegistryEntry, com::Optional overRegisto, com::Optional oClass,
                          com::Optional oTable, com::Optional oStrWhere, com::Optional oHideMenus,
                          com::Optional oExpandir);
    bool Login(com::Optional extUser, com::Optional extPassword);
    void ShutDown();
    bool SQLConnection(core::Variant& DataSource, core::Variant& InitialCatalog, com::Optional SecurityInfo,
                       com::Optional Provider, com::Optional Timeout, com::Optional REGKEY, com::Optional Flags);
    bool SQLConnect(core::Variant& User, core::Variant& Password, core::Variant& cnUser, core::Variant& cnPassword,
                    core::Variant& cnInitialCatalog, core::Variant& cnDataSource, com::Optional cnDataSourceSecondary,
                    com::Optional Flags);
    std::string EncriptS(core::Variant& Str, com::Optional Flags);

    // Instance state read by the registry-bound entry points.
    bool bSQLConnectionGiven = false; // SQLConnection gave the data source and the catalog
    bool bLoginTested = false;        // the user's own login passed its test (AppLoad)
    long lngTimeout = 0;              // connect timeout of the strings those entry points compose

    // The instance's search window, created when an entry point first needs it; nullptr until then
    // and after ShutDown.
    const std::shared_ptr<frmPesquisar>& Window() const { return window_; }

private:
    // The window of the instance, created on first use.
    std::shared_ptr<frmPesquisar> SearchWindow();

    // How OpenSearch and AppShow differ in the window set-up they share.
    struct WindowSetUp
    {
        bool smallWindow = false;                        // what the definition's loading is told
        bool expandCommand = false;                      // an expanding call also runs the window's expand command
        std::function<void(frmPesquisar&)> callerValues; // the caller's callback and list position
    };
    // The resets, the caller's values, the criteria combos, the definition, the search options, the
    // table combo and the stored defaults of tbPesquisas, with their first listing.
    void SetUpWindow(const std::shared_ptr<frmPesquisar>& w, com::Optional& RegistryEntry, com::Optional& overRegisto,
                     com::Optional& oClass, com::Optional& oTable, com::Optional& oStrWhere, com::Optional& oHideMenus,
                     com::Optional& oExpandir, const WindowSetUp& how, const EntrySteps& steps);
    // The connection preparation of the registry-bound entry points.
    EntryInstance Instance() { return {bSQLConnectionGiven, bLoginTested, lngTimeout}; }

    std::shared_ptr<frmPesquisar> window_;
};

} // namespace search
