-- The demo's receipts of the plan kinds made before their savers wrote the plan columns get the
-- plan of their one instalment, as the schema's file of the same number does for the rows of a catalog.
UPDATE tbClientes_Rarireze_Recibos SET pp_num = 1,
    pp_valor = (SELECT MAX(P.valor) FROM tbClientes_Rarireze_Recibos_Pagamentos AS P
        WHERE P.recibo_id = tbClientes_Rarireze_Recibos.recibo_id),
    pp_prestacao_min = (SELECT MAX(P.valor) FROM tbClientes_Rarireze_Recibos_Pagamentos AS P
        WHERE P.recibo_id = tbClientes_Rarireze_Recibos.recibo_id)
    WHERE tipo_id IN (1, 2, 4, 9) AND p_directo = 0 AND pp_num IS NULL
        AND (SELECT COUNT(*) FROM tbClientes_Rarireze_Recibos_Pagamentos AS P
            WHERE P.recibo_id = tbClientes_Rarireze_Recibos.recibo_id) = 1
GO
