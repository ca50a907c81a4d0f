-- The demo's receipts and instalments left with an empty collection route, paid amount or payment
-- flag, as the shared catalog's own upgrade gives them: a route of 0 for advance and provisional
-- premiums and where the receipt's issue movement stands, otherwise 1; a paid amount of 0; a refund's
-- or indemnity's payment flag of 0.
UPDATE tbClientes_Rarireze_Recibos SET p_directo = 0
    WHERE p_directo IS NULL AND (tipo_id IN (2, 4) OR EXISTS (SELECT * FROM tbContactos_ContasCorrentes AS C
        WHERE C.related_id = tbClientes_Rarireze_Recibos.recibo_id
            AND C.tipo_id = CASE WHEN tbClientes_Rarireze_Recibos.tipo_id IN (1, 6) THEN 1
                WHEN tbClientes_Rarireze_Recibos.tipo_id IN (3, 7) THEN 11
                WHEN tbClientes_Rarireze_Recibos.tipo_id IN (5, 8) THEN 24
                WHEN tbClientes_Rarireze_Recibos.tipo_id IN (9, 10) THEN 37 END))
GO
UPDATE tbClientes_Rarireze_Recibos SET p_directo = 1 WHERE p_directo IS NULL
GO
UPDATE tbClientes_Rarireze_Recibos_Pagamentos SET pago = 0 WHERE pago IS NULL
GO
UPDATE tbClientes_Rarireze_Recibos SET pp_valor = 0
    WHERE pp_valor IS NULL AND (tipo_id IS NULL OR tipo_id NOT IN (1, 2, 4, 6, 9, 10))
GO
