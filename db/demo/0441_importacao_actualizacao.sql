-- Demo data of the receipts import's corrections file (recibos_demo_correccoes.csv): two premium
-- receipts of Tágide's car contract paid at the insurer (AU-2025-0008120) that the file sends again,
-- one of the first quarter already settled with the insurer, and one of the last quarter listed in a
-- settlement of the commission agent 201.
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao_m, comissao_m_perc, comissao_c, comissao_c_perc, comissao_cr, comissao_cr_perc, comissao, comissao_perc, p_directo, p_directo_efectuado, p_directo_data, p_pagamentos, pp_valor, pcontas, data_liquidacao, tipo_pag_devolucao, created_by, created_date, modified_by, modified_date)
SELECT apolice_id, contacto_id, '2026008101', '2026008101', 1, 1, 276.25, 312.50, 335.15, CONVERT(DATETIME,'2026-01-01 00:00:00',102), CONVERT(DATETIME,'2026-03-31 00:00:00',102), CONVERT(DATETIME,'2025-12-01 00:00:00',102), CONVERT(DATETIME,'2026-01-01 00:00:00',102), CONVERT(DATETIME,'2026-01-31 00:00:00',102), 31.25, 0.1, 0, 0, 0, 0, 31.25, 0.1, 1, 1, CONVERT(DATETIME,'2026-01-05 00:00:00',102), 0, 0, 1, CONVERT(DATETIME,'2026-02-15 00:00:00',102), 0, 'sa', CONVERT(DATETIME,'2025-12-01 00:00:00',102), 'sa', CONVERT(DATETIME,'2025-12-01 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0008120'
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao_m, comissao_m_perc, comissao_c, comissao_c_perc, comissao_cr, comissao_cr_perc, comissao, comissao_perc, p_directo, p_directo_efectuado, p_pagamentos, pp_valor, pcontas, tipo_pag_devolucao, created_by, created_date, modified_by, modified_date)
SELECT apolice_id, contacto_id, '2026008104', '2026008104', 1, 1, 276.25, 312.50, 335.15, CONVERT(DATETIME,'2026-10-01 00:00:00',102), CONVERT(DATETIME,'2026-12-31 00:00:00',102), CONVERT(DATETIME,'2026-09-01 00:00:00',102), CONVERT(DATETIME,'2026-10-01 00:00:00',102), CONVERT(DATETIME,'2026-10-31 00:00:00',102), 31.25, 0.1, 0, 0, 0, 0, 31.25, 0.1, 1, 0, 0, 0, 0, 0, 'sa', CONVERT(DATETIME,'2026-09-01 00:00:00',102), 'sa', CONVERT(DATETIME,'2026-09-01 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0008120'
GO
INSERT INTO tbComissionistas_PContas (contacto_id, data, valor) VALUES (201, CONVERT(DATETIME,'2026-11-30 00:00:00',102), 25.00)
GO
INSERT INTO tbComissionistas_PContas_Details (pcontas_id, recibo_id)
SELECT MAX(p.pcontas_id), MAX(r.recibo_id) FROM tbComissionistas_PContas p, tbClientes_Rarireze_Recibos r
    WHERE p.contacto_id = 201 AND r.recibo_no = '2026008104'
GO
