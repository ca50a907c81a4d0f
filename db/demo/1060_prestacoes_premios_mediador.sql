-- Demo data: the premiums collected by the brokerage (route 0) that were given no instalment get the
-- single unpaid instalment a new receipt is saved with: the client's, on the due date, in the
-- receipt's payment mode (else the contract's), of the receipt's whole total; so that their
-- collection window has something to pay. Receipts that already have instalments keep them.
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, data, modo_pag_id, valor, pago)
SELECT r.recibo_id, ISNULL(r.contacto_id, a.contacto_id), r.data_vencimento, ISNULL(r.pp_modo_pag, a.modo_pag_id),
    ISNULL(r.premio_total, 0), 0
    FROM tbClientes_Rarireze_Recibos r INNER JOIN tbClientes_Rarireze a ON a.apolice_id = r.apolice_id
    WHERE r.tipo_id IN (1, 2, 4, 9) AND r.p_directo = 0
        AND NOT EXISTS (SELECT * FROM tbClientes_Rarireze_Recibos_Pagamentos p WHERE p.recibo_id = r.recibo_id)
    ORDER BY r.recibo_id
GO
