#pragma once
// The record a host fills with one receipt and hands to Recibos.Importar: ProgID
// "Rarireze_Lumn.Recibo". Its 68 fields are read/write properties in the record's order, taken
// from the one field table of the import; Importar reads the object and writes back into it.
#include "platform/com/Object.h"
#include "policies/import/ReciboData.h"

namespace policies {

class Recibo : public com::Object
{
public:
    static constexpr const char* ProgId = "Rarireze_Lumn.Recibo";
    static constexpr const char* ClassId = "{3B9D2E71-6C40-4F85-A1D7-9E2C5B08F6A4}";

    const char* ClassName() const override { return "Recibo"; }
    core::Variant Invoke(std::string_view name, com::VbCallType kind, com::Args& args) override;
    bool Supports(std::string_view name) const override;

    modImport::ReciboData& Data() { return data_; }
    const modImport::ReciboData& Data() const { return data_; }

private:
    modImport::ReciboData data_;
};

} // namespace policies
