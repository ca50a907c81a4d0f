// The notice of a cancelled or reinstated term without a window: the placeholders, who receives
// it, its subject and the pictures its body names.
#include "policies/lifecycle/logic/AvisoAnulacao.h"

#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace policies::aviso;
using core::Variant;

namespace {

TEST(AvisoAnulacao, PublishValueTakesTheFirstFormFoundAndEveryOccurrenceOfIt)
{
    const auto upper = [](const std::string& t) { return t == "{rtf}" ? std::string("texto") : t; };
    const struct
    {
        const char* what;
        std::string source;
        Variant value;
        bool found;
        std::string after;
    } cases[] = {
        {"FX_ before the double angles", "FX_n_FX e <<n>>", Variant("7"), true, "7 e <<n>>"},
        {"double angles before the single ones", "<n> e <<n>>", Variant("7"), true, "<n> e 7"},
        {"single angles before the hashes", "##n## e <n>", Variant("7"), true, "##n## e 7"},
        {"hashes", "##n## ##N##", Variant("7"), true, "7 7"},
        {"the double angles as HTML keeps them", "&lt;&lt;n&gt;&gt;", Variant("7"), true, "7"},
        {"another letter case, every occurrence", "fx_N_fx, Fx_n_fX e <<n>>", Variant("7"), true, "7, 7 e <<n>>"},
        {"no form", "n _n_ {n}", Variant("7"), false, "n _n_ {n}"},
        {"Null is one blank", "[FX_n_FX]", Variant::Null(), true, "[ ]"},
        {"empty is nothing", "[FX_n_FX]", Variant(""), true, "[]"},
        {"converted", "FX_n_FX", Variant("{rtf}"), true, "texto"},
        {"markup typed arrives escaped", "<p>FX_n_FX</p>", Variant("<b>\"A&B\" d'X</b>"), true,
         "<p>&lt;b&gt;&quot;A&amp;B&quot; d&#39;X&lt;/b&gt;</p>"},
    };
    for (const auto& c : cases) {
        std::string s = c.source;
        EXPECT_EQ(PublishValue(s, "n", c.value, {}, upper), c.found) << c.what;
        EXPECT_EQ(s, c.after) << c.what;
    }
    // Markup of ours (the logo, the link) is kept; a format applies before.
    std::string s = "FX_l_FX FX_d_FX";
    EXPECT_TRUE(PublishValue(s, "l", Variant("<img src=\"x\">"), {}, nullptr, true));
    EXPECT_TRUE(PublishValue(s, "d", Variant(1234.5), "#,##0.00", nullptr));
    EXPECT_EQ(s, "<img src=\"x\"> 1.234,50");
}

TEST(AvisoAnulacao, RecipientsAreTheExecutiveThenCopiesNotAlreadyReceived)
{
    const Person ana{10, "Ana", "a@x.pt"}, bruno{20, "Bruno", "b@x.pt"}, user{30, "Carla", "c@x.pt"};
    const auto list = [](const std::vector<Recipient>& rs) {
        std::string out;
        for (const auto& r : rs) out += (r.copy ? "cc:" : "to:") + r.name + "<" + r.address + "> ";
        return out;
    };
    const struct
    {
        const char* what;
        Person executivo, comercial, user;
        bool mim;
        std::string out;
    } cases[] = {
        {"all three", ana, bruno, user, true, "to:Ana<a@x.pt> cc:Bruno<b@x.pt> cc:Carla<c@x.pt> "},
        {"no copy asked", ana, bruno, user, false, "to:Ana<a@x.pt> cc:Bruno<b@x.pt> "},
        {"the commercial is the executive", ana, ana, {}, false, "to:Ana<a@x.pt> "},
        {"the commercial with the executive's address", ana, {20, "Bruno", "a@x.pt"}, {}, false, "to:Ana<a@x.pt> "},
        {"addresses differing in case differ", ana, {20, "Bruno", "A@x.pt"}, {}, false,
         "to:Ana<a@x.pt> cc:Bruno<A@x.pt> "},
        {"no commercial", ana, {0, "Bruno", "b@x.pt"}, {}, false, "to:Ana<a@x.pt> "},
        {"the user is the commercial", ana, bruno, {20, "Bruno", "b@x.pt"}, true, "to:Ana<a@x.pt> cc:Bruno<b@x.pt> "},
        {"the user is the executive", ana, {}, {10, "Ana", "a@x.pt"}, true, "to:Ana<a@x.pt> "},
        {"the user with the executive's address", ana, {}, {30, "Carla", "a@x.pt"}, true, "to:Ana<a@x.pt> "},
        {"the user without a name", ana, {}, {30, "", "c@x.pt"}, true, "to:Ana<a@x.pt> cc:c@x.pt<c@x.pt> "},
        {"no user contact", ana, {}, {0, "Carla", "c@x.pt"}, true, "to:Ana<a@x.pt> "},
        {"an executive without an address", {10, "Ana", ""}, bruno, user, true, "cc:Bruno<b@x.pt> cc:Carla<c@x.pt> "},
        {"nobody", {}, {}, {}, true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(list(NoticeRecipients(c.executivo, c.comercial, c.user, c.mim)), c.out) << c.what;
}

TEST(AvisoAnulacao, TheSubjectSaysWhatHappenedToWhichPolicy)
{
    EXPECT_EQ(NoticeSubject(false, "AU-1", "Maria", "Renault Clio"),
              "Atenção! Anulação da Apólice nº AU-1 de Maria (Renault Clio)");
    EXPECT_EQ(NoticeSubject(false, "AU-1", "Maria", ""), "Atenção! Anulação da Apólice nº AU-1 de Maria");
    EXPECT_EQ(NoticeSubject(true, "AU-1", "Maria", "Casa"), "Revalidação da Apólice nº AU-1 de Maria (Casa)");
    EXPECT_EQ(NoticeSubject(true, "AU-1", "Maria", ""), "Revalidação da Apólice nº AU-1 de Maria");
}

TEST(AvisoAnulacao, TheLogoAndTheLinkPictureFallBackOrDisappear)
{
    winreg::TempHome home;
    const std::string shared = home.Path() + "/comum", component = home.Path() + "/componente";
    std::filesystem::create_directories(shared + "/Velmor Software");
    std::filesystem::create_directories(component);
    const std::string logo = shared + "/Velmor Software/logo.jpg";
    EXPECT_EQ(Logotipo(shared, component), component + "/limpo.png");
    // The pictures that may travel with the mail: the logo or its stand-in, and the link's.
    EXPECT_EQ(NoticeImages(shared, component),
              (std::vector<std::string>{logo, component + "/limpo.png", component + "/pdf.jpg"}));
    std::ofstream(logo) << "jpg";
    EXPECT_EQ(Logotipo(shared, component), logo);
    EXPECT_EQ(NoticeImages(shared, component), (std::vector<std::string>{logo, component + "/pdf.jpg"}));

    const std::string address = "http://127.0.0.1:8080/Clientes/7/cp.pdf";
    EXPECT_EQ(ApoliceHttp(address, component), "") << "no picture";
    std::ofstream(component + "/pdf.jpg") << "jpg";
    EXPECT_EQ(ApoliceHttp("", component), "") << "no address";
    EXPECT_EQ(ApoliceHttp(address, component),
              "<a href=\"" + address + "\"><img id=\"_x0000_i1026\" src=\"" + component + "/pdf.jpg\" alt=\"Descrição: " +
                  component + "/pdf.jpg\"></a>");
}

} // namespace
