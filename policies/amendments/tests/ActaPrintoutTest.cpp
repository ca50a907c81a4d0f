// The amendment printout on values: the placeholders from the user, the insurer and the amendment,
// and the document as it is written.
#include "policies/amendments/logic/ActaPrintout.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/winreg/testing/TempHome.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using core::Variant;
using namespace policies::amendments;

namespace {

const std::string Template = "<<user>>|<<USER>>|<<nome>>|<<NOME>>|<<morada>>|<<codigo>>|<<localidade>>|"
                             "<<contribuinte_no>>|<<today>>|<<TODAY>>|<<data_efeito>>|<<acta_no>>|<<tipo>>|<<TIPO>>|"
                             "<<descrit>>|<<cliente>>|<<apolice_no>>";

// Shows which values went through the RTF escaping.
std::string Marked(const std::string& s) { return "[" + s + "]"; }

class Printout : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    ActaFields fields{"41", "Inclusão de condutor", "Nota", "Maria Santos", "AU-7",
                      Variant(core::FromCivil({2025, 4, 15}))};
    const Variant today{core::FromCivil({2025, 6, 3, 10, 20})};

    void SetUp() override
    {
        component.Execute("SET IDENTITY_INSERT tbContactos ON");
        for (const auto& [id, name, nif] : std::initializer_list<std::tuple<int, const char*, const char*>>{
                 {12, "Rui Costa", "NULL"},
                 {101, "Atlântida Seguros", "'500100200'"},
                 {102, "Lusa {Previdente}", "NULL"},
                 {103, "Tágide Seguros", "'500300400'"}})
            component.Execute("INSERT INTO tbContactos (contacto_id, nome_union, nif) VALUES (" + std::to_string(id) +
                              ", '" + name + "', " + nif + ")");
        component.Execute("SET IDENTITY_INSERT tbContactos OFF");
        const long cp = component.Insert(
            "INSERT INTO tbContactos_Moradas_Cpostais (codigo, localidade) VALUES ('1050-100', 'Lisboa')");
        component.Execute("INSERT INTO tbContactos_Moradas (contacto_id, morada, cpostal, localidade_descrit, "
                          "cpostal_id, morada_default) VALUES (101, 'Av. da Liberdade, 10', '9999-999', 'Errada', " +
                          std::to_string(cp) + ", 1)");
        component.Execute("INSERT INTO tbContactos_Moradas (contacto_id, morada, cpostal, localidade_descrit, "
                          "morada_default) VALUES (101, 'Outra morada', '1000-001', 'Lisboa', 0)");
        component.Execute("INSERT INTO tbContactos_Moradas (contacto_id, morada, cpostal, localidade_descrit, "
                          "morada_default) VALUES (102, 'Rua do Norte, 5', '4000-001', 'Porto', 1)");
        component.Execute("INSERT INTO tbContactos_Moradas (contacto_id, morada, cpostal, localidade_descrit, "
                          "morada_default) VALUES (103, 'Rua sem defeito', '3000-001', 'Coimbra', 0)");
        component.Execute("UPDATE tbUsers SET contacto_id = 12");
    }
    std::string Merge(const std::string& insurerTag, const std::string& user = "ana")
    {
        auto& cn = policies::Data.SqlServer();
        return MergeActa(Template, ReadUserName(cn, user), ReadInsurer(cn, insurerTag), today, fields, Marked);
    }
};

TEST_F(Printout, EachPlaceholderTakesItsValue)
{
    const std::string amendment = "[03 junho 2025]|<<TODAY>>|[15-04-2025]|[41]|[Inclusão de condutor]|<<TIPO>>|"
                                  "[Nota]|[Maria Santos]|[AU-7]";
    const struct
    {
        const char* what;
        std::string insurer, user;
        std::string expected;
    } cases[] = {
        {"an insurer with a postal-code row", "101", "ana",
         "[Rui Costa]|[Rui Costa]|[Atlântida Seguros]|<<NOME>>|[Av. da Liberdade, 10]|[1050-100]|[Lisboa]|[500100200]|" +
             amendment},
        {"an address of its own, no taxpayer number", "102", "ana",
         "[Rui Costa]|[Rui Costa]|[Lusa {Previdente}]|<<NOME>>|[Rua do Norte, 5]|[4000-001]|[Porto]|[  ]|" + amendment},
        {"no default address", "103", "ana",
         "[Rui Costa]|[Rui Costa]|[Tágide Seguros]|<<NOME>>|[  ]|[  ]|[  ]|[500300400]|" + amendment},
        {"no insurer on the window", "", "ana", "[Rui Costa]|[Rui Costa]| |<<NOME>>| | | | |" + amendment},
        {"an insurer whose contact is gone", "999", "ana",
         "[Rui Costa]|[Rui Costa]|<<nome>>|<<NOME>>|<<morada>>|<<codigo>>|<<localidade>>|<<contribuinte_no>>|" +
             amendment},
        {"a user without a row", "", "ninguem", "<<user>>|<<USER>>| |<<NOME>>| | | | |" + amendment},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string expected = c.expected;
        // "<<TODAY>>" is replaced in any case, as "<<today>>" is.
        expected.replace(expected.find("<<TODAY>>"), 9, "[03 junho 2025]");
        EXPECT_EQ(Merge(c.insurer, c.user), expected);
    }

    // A user whose contact has no name, and no effective date: blanks, not escaped.
    component.Execute("UPDATE tbUsers SET contacto_id = 999");
    fields.data_efeito = Variant(core::NoDate);
    const std::string merged = Merge("");
    EXPECT_TRUE(merged.starts_with("[  ]|[  ]| |")) << merged;
    EXPECT_NE(merged.find("|[03 junho 2025]| |[41]|"), std::string::npos) << merged;
}

TEST(PrintoutDocument, IsWindows1252WithOneLineBreak)
{
    EXPECT_EQ(DocumentBytes("ação € {x}"), "a\xe7\xe3o \x80 {x}\r\n");
    EXPECT_EQ(DocumentBytes(""), "\r\n");
}

TEST(PrintoutDocument, IsInUseWhenLockedOrHeldByAWordProcessor)
{
    winreg::TempHome home;
    const std::string folder = home.Path() + "/Reports";
    fs::create_directories(folder);
    const std::string path = folder + "/Acta.doc";
    EXPECT_FALSE(DocumentInUse(path)) << "no file yet";
    std::ofstream(path) << "x";
    EXPECT_FALSE(DocumentInUse(path));
    for (const std::string lock : {".~lock.Acta.doc#", "~$Acta.doc"}) {
        std::ofstream(folder + "/" + lock) << "";
        EXPECT_TRUE(DocumentInUse(path)) << lock;
        fs::remove(folder + "/" + lock);
    }
    const int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_TRUE(DocumentInUse(path));
    ::close(fd);
    EXPECT_FALSE(DocumentInUse(path));
}

} // namespace
