-- Demo products that pay commission on each premium: the car product on the simple premium, the home
-- product on the total premium, the work-accident product on none of them, and the family health
-- product with its commissions switched off. Each has a refund not yet settled on its latest term,
-- so the refund pane shows how the commissions follow the premiums. The receipts' rates are kept as
-- fractions (0,08 for 8 %); those written earlier in per-cent units are brought to fractions.
UPDATE tbSeguradoras_Produtos SET base_id = 1, comissoes_off = 0 WHERE descrit = 'Auto Particular'
UPDATE tbSeguradoras_Produtos SET base_id = 3, comissoes_off = 0 WHERE descrit = 'Casa Segura'
UPDATE tbSeguradoras_Produtos SET base_id = 4, comissoes_off = 0 WHERE descrit = 'AT Conta Outrem'
UPDATE tbSeguradoras_Produtos SET comissoes_off = 1 WHERE descrit = 'Saúde Família'
GO
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, motivo, comissao_m, comissao_m_perc, comissao_c, comissao_c_perc, comissao_cr, comissao_cr_perc, comissao, p_directo, p_pagamentos, pp_valor, tipo_pag_devolucao, pcontas, data_pre_liquidacao, created_by, created_date, modified_by, modified_date)
SELECT t.apolice_id, t.contacto_id, 'E-2026-0201', 'E20260201', 3, 40.00, 48.00, 52.00, CONVERT(DATETIME,'2026-03-01 00:00:00',102), CONVERT(DATETIME,'2026-03-01 00:00:00',102), CONVERT(DATETIME,'2026-03-01 00:00:00',102), 'Redução de capital', 0, 0.08, 0, 0.02, 0, 0, 0, 0, 0, 52.00, 0, 0, NULL, 'sa', CONVERT(DATETIME,'2026-03-01 00:00:00',102), 'sa', CONVERT(DATETIME,'2026-03-01 00:00:00',102)
    FROM tbClientes_Rarireze t WHERE t.apolice_id = (SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE produto_id = (SELECT MIN(produto_id) FROM tbSeguradoras_Produtos WHERE descrit = 'Auto Particular'))
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, motivo, comissao_m, comissao_m_perc, comissao_c, comissao_c_perc, comissao_cr, comissao_cr_perc, comissao, p_directo, p_pagamentos, pp_valor, tipo_pag_devolucao, pcontas, data_pre_liquidacao, created_by, created_date, modified_by, modified_date)
SELECT t.apolice_id, t.contacto_id, 'E-2026-0202', 'E20260202', 3, 40.00, 48.00, 52.00, CONVERT(DATETIME,'2026-03-01 00:00:00',102), CONVERT(DATETIME,'2026-03-01 00:00:00',102), CONVERT(DATETIME,'2026-03-01 00:00:00',102), 'Redução de capital', 0, 0.08, 0, 0.02, 0, 0, 0, 0, 0, 52.00, 0, 0, NULL, 'sa', CONVERT(DATETIME,'2026-03-01 00:00:00',102), 'sa', CONVERT(DATETIME,'2026-03-01 00:00:00',102)
    FROM tbClientes_Rarireze t WHERE t.apolice_id = (SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE produto_id = (SELECT MIN(produto_id) FROM tbSeguradoras_Produtos WHERE descrit = 'Casa Segura'))
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, motivo, comissao_m, comissao_m_perc, comissao_c, comissao_c_perc, comissao_cr, comissao_cr_perc, comissao, p_directo, p_pagamentos, pp_valor, tipo_pag_devolucao, pcontas, data_pre_liquidacao, created_by, created_date, modified_by, modified_date)
SELECT t.apolice_id, t.contacto_id, 'E-2026-0203', 'E20260203', 3, 40.00, 48.00, 52.00, CONVERT(DATETIME,'2026-03-01 00:00:00',102), CONVERT(DATETIME,'2026-03-01 00:00:00',102), CONVERT(DATETIME,'2026-03-01 00:00:00',102), 'Redução de capital', 0, 0.08, 0, 0.02, 0, 0, 0, 0, 0, 52.00, 0, 0, NULL, 'sa', CONVERT(DATETIME,'2026-03-01 00:00:00',102), 'sa', CONVERT(DATETIME,'2026-03-01 00:00:00',102)
    FROM tbClientes_Rarireze t WHERE t.apolice_id = (SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE produto_id = (SELECT MIN(produto_id) FROM tbSeguradoras_Produtos WHERE descrit = 'AT Conta Outrem'))
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, motivo, comissao_m, comissao_m_perc, comissao_c, comissao_c_perc, comissao_cr, comissao_cr_perc, comissao, p_directo, p_pagamentos, pp_valor, tipo_pag_devolucao, pcontas, data_pre_liquidacao, created_by, created_date, modified_by, modified_date)
SELECT t.apolice_id, t.contacto_id, 'E-2026-0204', 'E20260204', 3, 40.00, 48.00, 52.00, CONVERT(DATETIME,'2026-03-01 00:00:00',102), CONVERT(DATETIME,'2026-03-01 00:00:00',102), CONVERT(DATETIME,'2026-03-01 00:00:00',102), 'Redução de capital', 0, 0.08, 0, 0.02, 0, 0, 0, 0, 0, 52.00, 0, 0, NULL, 'sa', CONVERT(DATETIME,'2026-03-01 00:00:00',102), 'sa', CONVERT(DATETIME,'2026-03-01 00:00:00',102)
    FROM tbClientes_Rarireze t WHERE t.apolice_id = (SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE produto_id = (SELECT MIN(produto_id) FROM tbSeguradoras_Produtos WHERE descrit = 'Saúde Família'))
GO
UPDATE tbClientes_Rarireze_Recibos SET comissao_m_perc = comissao_m_perc / 100 WHERE comissao_m_perc > 1
UPDATE tbClientes_Rarireze_Recibos SET comissao_c_perc = comissao_c_perc / 100 WHERE comissao_c_perc > 1
UPDATE tbClientes_Rarireze_Recibos SET comissao_cr_perc = comissao_cr_perc / 100 WHERE comissao_cr_perc > 1
GO
