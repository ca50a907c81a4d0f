// The amendment's e-mail report on values: the HTML form of a value, the state's mark, the effect
// date and the one-pass merge.
#include "policies/amendments/logic/ActaReport.h"

#include "platform/core/DateFunctions.h"

#include <gtest/gtest.h>

using namespace policies::amendments;
using core::Variant;

namespace {

TEST(ActaReport, PtEscapesMarkupThenWritesEntitiesAndLineBreaks)
{
    const struct
    {
        std::string in, out;
    } cases[] = {
        {"Alteração de capital", "Altera&ccedil;&atilde;o de capital"},
        {"a\r\n\r\nb", "a<BR><BR><BR>b"},
        {"a\r\nb", "a<BR>b"},
        {"a\nb\rc", "a<BR>b<BR>c"},
        {"(3ª via)", "(3&ordf; via)"},
        {"Nº 5 € Ç É À õ ú", "N&ordm; 5 &euro; &Ccedil; &Eacute; &Agrave; &otilde; &uacute;"},
        {"Ã©", "&eacute;"},
        // Markup typed in a value arrives as text.
        {"<b>Urgente</b> & \"já\" d'Ávila", "&lt;b&gt;Urgente&lt;/b&gt; &amp; &quot;j&aacute;&quot; d&#39;&Aacute;vila"},
        {"&Atilde;", "&amp;Atilde;"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Pt(c.in), c.out) << c.in;
}

TEST(ActaReport, TheStateMarkAndTheEffectDate)
{
    EXPECT_EQ(StatusMark(1, "Aberta", 2), "(3ª via)");
    EXPECT_EQ(StatusMark(2, "Pendente", 1), "(2ª via)");
    EXPECT_EQ(StatusMark(1, "Aberta", 0), "");
    EXPECT_EQ(StatusMark(3, "Resolvida", 0), "(Resolvida)");
    EXPECT_EQ(StatusMark(4, "Anulada", 5), "(Anulada)");
    EXPECT_EQ(StatusMark(0, "", 3), "") << "no amendment window";
    EXPECT_EQ(StatusMark(7, "Outro", 3), "") << "a state outside 1 to 4";

    const core::DateTime day = core::DateSerial(2024, 3, 5);
    EXPECT_EQ(EffectDate(Variant(day)), "05-03-2024 00:00");
    EXPECT_EQ(EffectDate(Variant(core::FromCivil({2024, 3, 5, 14, 30, 7}))),
              "05-03-2024 14:30");
    EXPECT_EQ(EffectDate(Variant(core::DateSerial(1900, 1, 1))), "");
    EXPECT_EQ(EffectDate(Variant::Null()), "");
}

TEST(ActaReport, EachPlaceholderTakesItsValueOnceInOnePass)
{
    ActaReportValues v;
    v.acta_no = "57";
    v.status_descrit = "(Resolvida)";
    v.apolice_no = "AU-1";
    v.risco_descrit = "45-QX-18";
    v.cliente_descrit = "Maria";
    v.data_efeito = "05-03-2024 14:30";
    v.tipo_descrit = "Alteração";
    v.obs_descrit = "ver apolice_no <b>já</b>";
    v.user_descrit = "Helena";
    EXPECT_EQ(MergeActaReport("acta_no|status_descrit|apolice_no|risco_descrit|cliente_descrit|data_efeito|"
                              "tipo_descrit|obs_descrit|user_descrit|apolice_no|Acta_no",
                              v),
              "57|(Resolvida)|AU-1|45-QX-18|Maria|05-03-2024 14:30|Altera&ccedil;&atilde;o|ver apolice_no "
              "&lt;b&gt;j&aacute;&lt;/b&gt;|Helena|AU-1|Acta_no");
    EXPECT_EQ(MergeActaReport("<p>sem marcas</p>", v), "<p>sem marcas</p>");
    EXPECT_EQ(MergeActaReport("[acta_no][obs_descrit]", ActaReportValues{}), "[][]");
}

} // namespace
