#pragma once
// The column updaters of a stored receipt: each compares one column of the stored row with the
// incoming value by its kind, writes it with its own UPDATE when it changed, and appends one entry
// to the change log (a line feed, then "label: stored -> new", "(vazio)" for a stored Null).
// Each answers true when the column is up to date (written or left alone) and false when it was not
// written (the probe failed, the transaction was lost, or the UPDATE failed, which is reported).
// They never commit or roll back: the first write joins the call's work through the frame's guard.
#include "platform/core/Variant.h"

#include <string>

namespace db {
class Recordset;
}

namespace policies::modImport {

class ImportFrame;

// What every updater of one receipt shares: the call's frame, the stored row as read before any
// write (the log shows its values), the receipt's id and the change log.
struct StoredReceipt
{
    ImportFrame& frame;
    db::Recordset& row;
    long Recibo_ID = 0;
    std::string& ChangeLog;
};

// Dates: the zero date and 01-01-1900 are left alone; equal when both give the same day.
bool iUpdateDate(StoredReceipt& s, const std::string& column, const core::Variant& value, const std::string& label);
// Texts: blank is left alone; equal ignoring case; written trimmed.
bool iUpdateText(StoredReceipt& s, const std::string& column, const core::Variant& value, const std::string& label);
// Whole numbers, flags and ids: 0 is left alone unless forced; only a value above the stored one
// is written (whole numbers compared exactly, others by more than 0.001).
bool iUpdateNumber(StoredReceipt& s, const std::string& column, const core::Variant& value, const std::string& label,
                   bool force = false);
// Amounts: 0 is left alone unless forced; equal when both round (half to even) to the same cents.
bool iUpdateValue(StoredReceipt& s, const std::string& column, const core::Variant& value, const std::string& label,
                  bool force = false);
// Fractions of the commercial premium: 0 is left alone unless forced; written whenever both differ
// at four decimals, the scale of the percentage columns, in either direction.
bool iUpdatePercent(StoredReceipt& s, const std::string& column, const core::Variant& value, const std::string& label,
                    bool force = false);

// A number as the change log shows it: rounded to six decimals, the locale's decimal sign, no
// grouping and no trailing zeros.
std::string LogNumber(double value);

} // namespace policies::modImport
