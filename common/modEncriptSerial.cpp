#include "common/modEncriptSerial.h"

#include "platform/core/Errors.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf8.h"
#include "platform/winreg/MachineIdentity.h"

#include <array>
#include <cstdint>

namespace modEncriptSerial {

namespace {

constexpr const char* Module = "modEncriptSerial";
constexpr modErrors::ErrorSource SecurityTexts(const modErrors::ErrorSource& component)
{
    return {"Sistema de Segurança", component.project};
}

// The characters a text is scrambled over: the printable Windows-1252 set with the blank. The
// scrambled form uses the same set with the unassigned code 0x81 in place of the blank, so that a
// registry read, which trims blanks, gets back every character.
constexpr char32_t BlankStandIn = 0x81;

struct Alphabets
{
    std::array<char32_t, 256> clear{};
    std::array<char32_t, 256> scrambled{};
    int size = 0;
};

const Alphabets& Sets()
{
    static const Alphabets sets = [] {
        Alphabets a;
        for (int code = 32; code <= 255; ++code) {
            if (code == 0x7F || code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D) continue;
            char32_t c = core::utf8::FromCp1252(static_cast<unsigned char>(code));
            a.clear[a.size] = c;
            a.scrambled[a.size] = code == ' ' ? BlankStandIn : c;
            ++a.size;
        }
        return a;
    }();
    return sets;
}

int IndexOf(const std::array<char32_t, 256>& set, int size, char32_t c)
{
    for (int i = 0; i < size; ++i)
        if (set[i] == c) return i;
    return -1;
}

std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The shift of the character at each position, 1 .. size-1, from the machine identifier.
class KeyStream
{
public:
    explicit KeyStream(const std::string& serial)
    {
        seed_ = 1469598103934665603ull;
        for (unsigned char c : "lumeno:" + serial) {
            seed_ ^= c;
            seed_ *= 1099511628211ull;
        }
    }
    int Shift(std::size_t position, int size) const
    {
        return 1 + int(Mix(seed_ + position * 0xD1B54A32D192ED03ull) % std::uint64_t(size - 1));
    }

private:
    std::uint64_t seed_;
};

const std::string& Serial(const modErrors::ErrorSource& component)
{
    ModuleState& state = State();
    if (state.serialNumber.empty()) state.serialNumber = GetSerialNumber(component);
    if (state.serialNumber.empty())
        core::Raise(core::errInvalidProcedureCall, "Número de série da máquina indisponível.");
    return state.serialNumber;
}

std::string Transform(const std::string& text, const modErrors::ErrorSource& component, bool scramble)
{
    const Alphabets& sets = Sets();
    const auto& from = scramble ? sets.clear : sets.scrambled;
    const auto& to = scramble ? sets.scrambled : sets.clear;
    KeyStream key(Serial(component));
    std::u32string chars = core::utf8::Decode(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // The blank's stand-in could not be told apart from a scrambled blank.
        if (scramble && chars[i] == BlankStandIn)
            core::Raise(core::errInvalidProcedureCall, "O texto contém um carácter que não pode ser cifrado.");
        int index = IndexOf(from, sets.size, chars[i]);
        if (index < 0) continue;
        int shift = key.Shift(i, sets.size);
        int moved = scramble ? (index + shift) % sets.size : (index - shift + sets.size) % sets.size;
        chars[i] = to[moved];
    }
    return core::utf8::Encode(chars);
}

} // namespace

ModuleState& State()
{
    static ModuleState state;
    return state;
}

std::string EncriptSerial(const std::string& text, const modErrors::ErrorSource& component)
{
    const modErrors::ErrorTail Trap{SecurityTexts(component)};
    return Trap(Module, "EncriptSerial", std::string(), [&] { return Transform(text, component, true); });
}

std::string DencriptSerial(const std::string& text, const modErrors::ErrorSource& component)
{
    const modErrors::ErrorTail Trap{SecurityTexts(component)};
    return Trap(Module, "DencriptSerial", std::string("#####"), [&] { return Transform(text, component, false); });
}

std::string GetSerialNumber(const modErrors::ErrorSource& component)
{
    const modErrors::ErrorTail Trap{SecurityTexts(component)};
    return Trap(Module, "GetSerialNumber", std::string(), [&] {
        std::string drive = "C";
        std::string serial = ObterInfoDrive(drive, component);
        if (serial.empty()) return std::string();
        return ObterInfoDrive(drive, component);
    });
}

std::string ObterInfoDrive(std::string& drive, const modErrors::ErrorSource& component)
{
    const modErrors::ErrorTail Trap{SecurityTexts(component)};
    return Trap(Module, "ObterInfoDrive", std::string(), [&] {
        std::size_t first = drive.find_first_not_of(' ');
        if (first == std::string::npos) core::Raise(core::errInvalidProcedureCall);
        drive = core::Left(drive.substr(first), 1) + ":\\";
        // Linux has one system volume: every drive letter reads the machine's serial.
        return std::to_string(std::int32_t(winreg::VolumeSerial()));
    });
}

} // namespace modEncriptSerial
