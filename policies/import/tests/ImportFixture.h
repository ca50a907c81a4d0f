#pragma once
// A connected component whose links the test can cut, as a server drops its clients: every
// statement of a link opened before the cut fails (the link still believing in its transaction),
// and while opens are refused no link can be made again. Rows are counted on a fresh link, so
// only what is committed is seen.
#include "db/testing/ForwardingSession.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <string>

namespace policies::testing {

class ImportFixture
{
public:
    ImportFixture();
    ~ImportFixture();

    // Drops every link open now; refuse keeps new links from being made.
    void Cut(bool refuse);
    // The first column of the first row, read on a fresh link.
    core::Variant Committed(const std::string& sql);
    // The same on the import's connection, which sees the pending batch.
    core::Variant OnImportConnection(const std::string& sql);

    dbschema::BackendWrap wrap;
    ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::ScriptedPrompts prompts;
};

} // namespace policies::testing
