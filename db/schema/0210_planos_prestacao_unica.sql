-- Receipts of the plan kinds (premium, advance, provisional, reimbursement) that the brokerage
-- collects and that were created with their one instalment row but without the plan columns: the
-- plan of that one instalment, so that a change of the receipt's amount is followed by it. Refunds
-- and indemnities are not touched.
UPDATE tbClientes_Rarireze_Recibos SET pp_num = 1,
    pp_valor = (SELECT MAX(P.valor) FROM tbClientes_Rarireze_Recibos_Pagamentos AS P
        WHERE P.recibo_id = tbClientes_Rarireze_Recibos.recibo_id),
    pp_prestacao_min = (SELECT MAX(P.valor) FROM tbClientes_Rarireze_Recibos_Pagamentos AS P
        WHERE P.recibo_id = tbClientes_Rarireze_Recibos.recibo_id)
    WHERE tipo_id IN (1, 2, 4, 9) AND p_directo = 0 AND pp_num IS NULL
        AND (SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos AS P
            WHERE P.recibo_id = tbClientes_Rarireze_Recibos.recibo_id) = 1
GO
