-- A premium of the car contract at the brokerage in one instalment that nothing has paid yet, so its
-- plan can be spread over more instalments.
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao, p_directo, p_pagamentos, pp_valor, pp_num, pp_prestacao_min, pp_data_inicio, pp_entrada, pp_modo_pag, pcontas, created_by, created_date)
SELECT apolice_id, contacto_id, 'CB-2026-0004', 'CB20260004', 1, 1, 246.15, 280.00, 270.00, CONVERT(DATETIME,'2026-10-01 00:00:00',102), CONVERT(DATETIME,'2026-12-31 00:00:00',102), CONVERT(DATETIME,'2026-09-10 00:00:00',102), CONVERT(DATETIME,'2026-10-01 00:00:00',102), CONVERT(DATETIME,'2026-10-31 00:00:00',102), 28.00, 0, 1, 270.00, 1, 270.00, CONVERT(DATETIME,'2026-10-01 00:00:00',102), 0, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco'), 0, 'sa', CONVERT(DATETIME,'2026-09-10 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005120'
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, valor, pago, data, data_pag, modo_pag_id, doc_no)
SELECT recibo_id, contacto_id, 270.00, 0, CONVERT(DATETIME,'2026-10-01 00:00:00',102), NULL, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco'), NULL
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'CB-2026-0004'
GO
