#pragma once
// A connected component with a client, an insurer and one annual term, the rights of the receipt
// panes, and a data layer that can be told to refuse its n-th write.
#include "db/testing/ForwardingSession.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/core/DateFunctions.h"
#include "platform/db/Backend.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/ledger/modCode_Ledger.h"
#include "policies/receipts/logic/ReceiptSave.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace receiptstest {

using core::Currency;

inline Currency Eur(long long cents) { return Currency::FromRaw(cents * 100); }
inline std::string S(long v) { return std::to_string(v); }
inline core::DateTime D(int y, int m, int d) { return core::DateSerial(y, m, d); }

// Wraps the engine so that the n-th write (a statement that inserts, updates or deletes, or a row
// write of an updatable recordset) after Arm fails as a refused statement.
class FaultInjection
{
public:
    FaultInjection();
    ~FaultInjection();
    // Fails the write numbered at (from 1) after this call; 0 disarms. Counting restarts.
    void Arm(int at);
    // The connection is lost once the write numbered at has run: every later statement fails, as
    // on a dropped link, until Arm.
    void DropAfter(int at);
    // The connection is lost just before the nth statement holding fragment runs (from 1): it and
    // every later statement fail, and so does every attempt to reconnect, until Arm.
    void DropBefore(const std::string& fragment, int nth = 1);
    // Writes seen since the last Arm.
    int Writes() const;
    // The statements run since the last Arm, in order, with the notes a test added among them.
    const std::vector<std::string>& Statements() const;
    void Note(const std::string& text);
    struct Shared
    {
        int failAt = 0;
        int dropAfter = 0;
        bool dropped = false;
        int writes = 0;
        std::string dropBefore;
        int dropBeforeLeft = 0;
        bool refuseOpen = false;
        std::vector<std::string> statements;
    };

private:
    std::shared_ptr<Shared> shared_;
    dbschema::BackendWrap wrap_;
};

class ReceiptFixture : public ::testing::Test
{
protected:
    FaultInjection faults; // before the component: its connection goes through it
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::ScriptedPrompts prompts;
    long client = 0, insurer = 0, term = 0, termMain = 0;

    void SetUp() override;

    long Contact(const std::string& table, const std::string& keyColumn, long key, const std::string& name);
    void Grant(const std::string& right);

    std::string Text(const std::string& sql);
    Currency Money(const std::string& sql) { return core::CCur(component.Scalar(sql)); }
    long Count(const std::string& from) { return core::CLng(component.Scalar("SELECT COUNT(*) " + from)); }

    // What the receipt, instalment, current-account and ledger tables hold, as one text.
    std::string Books();
    // Every ledger entry balances, and every contact's totals are the sum of its rows.
    void ExpectBalancedBooks();
    // The legs posted for a receipt, in order: "type contact debit credit" joined by "; ".
    std::string Legs(long recibo_id);

    // A stored receipt of the term; columns and values as SQL lists.
    long StoredReceipt(const std::string& columns, const std::string& values);

    // The premium pane of a new normal premium receipt of 100.00 in the term.
    policies::modRecibos::ReceiptValues NewPremium();
    policies::modRecibos::ReceiptValues NewRefund();
    policies::modRecibos::ReceiptValues NewClaim(long tag);
    // The same pane showing a stored receipt.
    policies::modRecibos::ReceiptValues Stored(policies::modRecibos::ReceiptValues v, long recibo_id, long tag);
};

} // namespace receiptstest
