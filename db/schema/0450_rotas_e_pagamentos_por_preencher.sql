-- Receipts and instalments left with an empty collection route, paid amount or payment flag are
-- given the value every window reads. A receipt without a route is collected through the brokerage
-- (0) when it is an advance or provisional premium, or when its issue movement stands on the
-- current account (premium and returned premium 1, refund and returned refund 11, indemnity and
-- returned indemnity 24, reimbursement and returned reimbursement 37); otherwise through the insurer
-- (1). An instalment without a paid amount has paid nothing; a refund or indemnity without a payment
-- flag is unpaid.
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
