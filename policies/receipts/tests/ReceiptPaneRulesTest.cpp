#include "policies/receipts/logic/ReceiptPaneRules.h"

#include <gtest/gtest.h>

using namespace policies::receipts;

TEST(DuplicateNumberQuery, PiecesInOrder)
{
    const std::string head = "SELECT recibo_id FROM tbClientes_Rarireze_Recibos LEFT JOIN tbClientes_Rarireze ON "
                             "tbClientes_Rarireze_Recibos.apolice_id = tbClientes_Rarireze.apolice_id WHERE ";
    EXPECT_EQ(DuplicateNumberQuery("12", "'A-1'", 7),
              head + "recibo_id <> 12 AND recibo_no = 'A-1' AND tbClientes_Rarireze.seguradora_id = 7");
    EXPECT_EQ(DuplicateNumberQuery("12", "'A-1'", std::nullopt), head + "recibo_id <> 12 AND recibo_no = 'A-1'");
    EXPECT_EQ(DuplicateNumberQuery("", "'A-1'", 7), head + "recibo_no = 'A-1' AND tbClientes_Rarireze.seguradora_id = 7");
    EXPECT_EQ(DuplicateNumberQuery("", "'A-1'", std::nullopt), head + "recibo_no = 'A-1'");
}

TEST(StateCaption, EachStateWithItsMarks)
{
    const struct
    {
        PaneKind kind;
        int picture;
        const char *mark, *adicional, *caption;
    } cases[] = {
        {PaneKind::Premio, 1, "  ", " ", "Prémio Cobrado"},
        {PaneKind::Premio, 2, "1", " ", "Prémio Cobrado e Liquidado"},
        {PaneKind::Premio, 5, "0", " ", "Prémio à Cobrança"},
        {PaneKind::Premio, 8, "15-03-2026", "2", "Prémio à Cobrança e Liquidado (Adicional)"},
        {PaneKind::Premio, 9, "  ", "1", "Prémio Devolvido"},
        {PaneKind::Premio, 10, "  ", "3", "Recibo Provisório ou Antecipado (Adicional)"},
        {PaneKind::Estorno, 11, "  ", "2", "Estorno Cobrado"},
        {PaneKind::Estorno, 14, "5", " ", "Estorno à Cobrança e Liquidado"},
        {PaneKind::Estorno, 15, "  ", " ", "Estorno Devolvido"},
        {PaneKind::Sinistro, 16, "  ", " ", "Indeminização Cobrada"},
        {PaneKind::Sinistro, 19, "6", " ", "Indeminização à Cobrança e Liquidado"},
        {PaneKind::Sinistro, 20, "  ", " ", "Indeminização Devolvida"},
        {PaneKind::Sinistro, 22, "4", " ", "Reembolso Cobrado e Liquidado"},
        {PaneKind::Sinistro, 23, "  ", " ", "Reembolso à Cobrança"},
        {PaneKind::Sinistro, 25, "  ", " ", "Reembolso Devolvido"},
        {PaneKind::Premio, 0, "1", "2", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StateCaption(c.kind, c.picture, c.mark, c.adicional), c.caption) << c.picture;
    EXPECT_EQ(NewClaimCaption(false), "Novo Recibo de Indeminização:");
    EXPECT_EQ(NewClaimCaption(true), "Novo Recibo de Reembolso:");
}
