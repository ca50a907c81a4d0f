#pragma once
// Credentials held in memory and in the registry are scrambled with a key bound to this machine
// (its volume serial number) and restored only when a connection needs the clear text. This is
// concealment from a casual look, not protection: anyone on the machine can restore them.
#include "common/modErrors.h"

#include <string>

namespace modEncriptSerial {

// The machine identifier, read once per process and kept until Reset().
struct ModuleState
{
    std::string serialNumber;
    void Reset() { serialNumber.clear(); }
};
ModuleState& State();

// Same length (in characters) as the clear text, made of single-byte characters of the
// Windows-1252 set, never a blank. Characters outside that set pass unchanged. Errors are
// reported as "Sistema de Segurança" with the component's project text; then EncriptSerial gives
// "" and DencriptSerial "#####".
std::string EncriptSerial(const std::string& text, const modErrors::ErrorSource& component);
std::string DencriptSerial(const std::string& text, const modErrors::ErrorSource& component);

// The volume serial of drive C: in decimal as a signed 32-bit number ("-" when the top bit is
// set); "" after an error.
std::string GetSerialNumber(const modErrors::ErrorSource& component);
// Writes the drive's root ("C:\") back into drive and returns its serial as above; "0" when the
// volume can't be read.
std::string ObterInfoDrive(std::string& drive, const modErrors::ErrorSource& component);

} // namespace modEncriptSerial
