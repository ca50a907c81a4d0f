-- Demo data of the collection window: a car contract whose receipts show each collection route
-- (a premium at the brokerage with a three-row plan of which one row is paid, a premium collected
-- through the insurer, a pre-settled receipt, a refund not yet paid, an indemnity paid in one go and a
-- reimbursement), a home contract of 2020 whose receipt the insurer collected on 28-12-2020, the
-- closing of 2020, and the administrator's default cash box (the accounting catalog's account 13).
INSERT INTO tbClientes_Rarireze (apolice_no, proposta_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor, data_inicio, data_termo, data_contrato, forma_pagamento_id, modo_pag_id, premio_simples, premio, premio_total, duracao_id, created_by, created_date)
SELECT 'AU-2026-0005120', 'PR-25-0977', 2, 2, 102, 1, 1, 1, 0, CONVERT(DATETIME,'2026-01-01 00:00:00',102), CONVERT(DATETIME,'2026-12-31 00:00:00',102), CONVERT(DATETIME,'2026-01-01 00:00:00',102),
    Forma_Pagamento_ID, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco'), 960.00, 1092.00, 1170.00, (SELECT MIN(duracao_id) FROM tbClientes_Rarireze_Duracoes), 'sa', CONVERT(DATETIME,'2025-12-10 11:00:00',102)
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Trimestral'
INSERT INTO tbClientes_Rarireze (apolice_no, proposta_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor, data_inicio, data_termo, data_contrato, forma_pagamento_id, modo_pag_id, premio_simples, premio, premio_total, duracao_id, created_by, created_date)
SELECT 'MR-2020-000870', 'PR-20-0412', 3, 3, 103, 2, 3, 1, 0, CONVERT(DATETIME,'2020-06-01 00:00:00',102), CONVERT(DATETIME,'2021-05-31 00:00:00',102), CONVERT(DATETIME,'2020-06-01 00:00:00',102),
    Forma_Pagamento_ID, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Transferência bancária'), 240.00, 276.00, 291.50, (SELECT MIN(duracao_id) FROM tbClientes_Rarireze_Duracoes), 'sa', CONVERT(DATETIME,'2020-05-20 15:00:00',102)
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Anual'
GO
UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_no IN ('AU-2026-0005120', 'MR-2020-000870')
INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, user_code, group_code)
SELECT apolice_main_id, '', '$00011111$00021110$00041000' FROM tbClientes_Rarireze WHERE apolice_no IN ('AU-2026-0005120', 'MR-2020-000870')
INSERT INTO tbClientes_Sinistros (apolice_id, processo_no, data_sinistro, descrit)
SELECT apolice_id, 'SIN-2026-0930', CONVERT(DATETIME,'2026-02-21 00:00:00',102), 'Quebra de vidros' FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005120'
GO
-- Premium at the brokerage: three instalments of 100,00, the first paid.
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao, p_directo, p_pagamentos, pp_valor, pp_num, pp_prestacao_min, pp_data_inicio, pp_entrada, pp_modo_pag, pcontas, created_by, created_date)
SELECT apolice_id, contacto_id, 'CB-2026-0001', 'CB20260001', 1, 1, 246.15, 280.00, 300.00, CONVERT(DATETIME,'2026-01-01 00:00:00',102), CONVERT(DATETIME,'2026-03-31 00:00:00',102), CONVERT(DATETIME,'2025-12-10 00:00:00',102), CONVERT(DATETIME,'2026-01-01 00:00:00',102), CONVERT(DATETIME,'2026-01-31 00:00:00',102), 28.00, 0, 1, 300.00, 3, 100.00, CONVERT(DATETIME,'2026-01-01 00:00:00',102), 0, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco'), 0, 'sa', CONVERT(DATETIME,'2025-12-10 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005120'
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, valor, pago, data, data_pag, modo_pag_id, doc_no)
SELECT recibo_id, contacto_id, 100.00, 100.00, CONVERT(DATETIME,'2026-01-01 00:00:00',102), CONVERT(DATETIME,'2026-01-03 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco'), 'MB-5120-01'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'CB-2026-0001'
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, valor, pago, data, data_pag, modo_pag_id, doc_no)
SELECT recibo_id, contacto_id, 100.00, 0, CONVERT(DATETIME,'2026-02-01 00:00:00',102), NULL, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco'), NULL
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'CB-2026-0001'
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, valor, pago, data, data_pag, modo_pag_id, doc_no)
SELECT recibo_id, contacto_id, 100.00, 0, CONVERT(DATETIME,'2026-03-01 00:00:00',102), NULL, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco'), NULL
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'CB-2026-0001'
GO
-- Premium collected through the insurer, with its date and document; a pre-settled premium.
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao, p_directo, p_directo_efectuado, p_directo_data, p_directo_num, p_pagamentos, pp_valor, pcontas, created_by, created_date)
SELECT apolice_id, contacto_id, 'CB-2026-0002', 'CB20260002', 1, 1, 246.15, 280.00, 300.00, CONVERT(DATETIME,'2026-04-01 00:00:00',102), CONVERT(DATETIME,'2026-06-30 00:00:00',102), CONVERT(DATETIME,'2026-03-10 00:00:00',102), CONVERT(DATETIME,'2026-04-01 00:00:00',102), CONVERT(DATETIME,'2026-05-01 00:00:00',102), 28.00, 1, 1, CONVERT(DATETIME,'2026-04-06 00:00:00',102), 'LP-2026-118734', 0, 0, 0, 'sa', CONVERT(DATETIME,'2026-03-10 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005120'
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao, p_directo, p_directo_efectuado, p_directo_data, p_directo_num, p_pagamentos, pp_valor, pcontas, data_pre_liquidacao, created_by, created_date)
SELECT apolice_id, contacto_id, 'CB-2026-0003', 'CB20260003', 1, 1, 246.15, 280.00, 300.00, CONVERT(DATETIME,'2026-07-01 00:00:00',102), CONVERT(DATETIME,'2026-09-30 00:00:00',102), CONVERT(DATETIME,'2026-06-10 00:00:00',102), CONVERT(DATETIME,'2026-07-01 00:00:00',102), CONVERT(DATETIME,'2026-07-31 00:00:00',102), 28.00, 1, 0, NULL, NULL, 0, 0, 0, CONVERT(DATETIME,'2026-07-08 00:00:00',102), 'sa', CONVERT(DATETIME,'2026-06-10 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005120'
GO
-- A refund the brokerage has not paid yet, an indemnity paid in one go and a reimbursement.
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, motivo, comissao, p_directo, p_pagamentos, pp_valor, tipo_pag_devolucao, pcontas, created_by, created_date)
SELECT apolice_id, contacto_id, 'E-2026-0121', 'E20260121', 3, 29.54, 33.60, 36.00, CONVERT(DATETIME,'2026-05-12 00:00:00',102), CONVERT(DATETIME,'2026-05-12 00:00:00',102), CONVERT(DATETIME,'2026-05-12 00:00:00',102), CONVERT(DATETIME,'2026-05-12 00:00:00',102), 'Redução de capital', 3.36, 0, 0, 0, 0, 0, 'sa', CONVERT(DATETIME,'2026-05-12 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005120'
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, sinistro_id, recibo_no, recibo_no_converted, tipo_id, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, motivo, p_directo, p_pagamentos, pp_valor, pp_data_inicio, pp_modo_pag, tipo_pag_devolucao, pcontas, created_by, created_date)
SELECT t.apolice_id, t.contacto_id, s.sinistro_id, 'I-2026-0122', 'I20260122', 5, 480.00, CONVERT(DATETIME,'2026-03-02 00:00:00',102), CONVERT(DATETIME,'2026-03-02 00:00:00',102), CONVERT(DATETIME,'2026-03-02 00:00:00',102), CONVERT(DATETIME,'2026-03-02 00:00:00',102), 'Quebra de vidros', 0, 0, 1, CONVERT(DATETIME,'2026-03-09 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Transferência bancária'), 0, 0, 'sa', CONVERT(DATETIME,'2026-03-02 00:00:00',102)
    FROM tbClientes_Rarireze t JOIN tbClientes_Sinistros s ON s.apolice_id = t.apolice_id WHERE t.apolice_no = 'AU-2026-0005120'
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, sinistro_id, recibo_no, recibo_no_converted, tipo_id, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, motivo, p_directo, p_pagamentos, pp_valor, pp_num, pp_prestacao_min, pp_data_inicio, pp_entrada, tipo_pag_devolucao, pcontas, created_by, created_date)
SELECT t.apolice_id, t.contacto_id, s.sinistro_id, 'RB-2026-0123', 'RB20260123', 9, 75.00, CONVERT(DATETIME,'2026-03-16 00:00:00',102), CONVERT(DATETIME,'2026-03-16 00:00:00',102), CONVERT(DATETIME,'2026-03-16 00:00:00',102), CONVERT(DATETIME,'2026-04-01 00:00:00',102), 'Franquia', 0, 1, 75.00, 1, 75.00, CONVERT(DATETIME,'2026-04-01 00:00:00',102), 0, 0, 0, 'sa', CONVERT(DATETIME,'2026-03-16 00:00:00',102)
    FROM tbClientes_Rarireze t JOIN tbClientes_Sinistros s ON s.apolice_id = t.apolice_id WHERE t.apolice_no = 'AU-2026-0005120'
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, valor, pago, data, data_pag, modo_pag_id, doc_no)
SELECT recibo_id, contacto_id, 75.00, 0, CONVERT(DATETIME,'2026-04-01 00:00:00',102), NULL, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Numerário'), NULL
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'RB-2026-0123'
GO
-- The home contract of 2020: its premium was collected by the insurer before the closing of 2020.
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao, p_directo, p_directo_efectuado, p_directo_data, p_directo_num, p_pagamentos, pp_valor, pcontas, data_liquidacao, created_by, created_date)
SELECT apolice_id, contacto_id, 'CB-2020-0870', 'CB20200870', 1, 1, 240.00, 276.00, 291.50, CONVERT(DATETIME,'2020-06-01 00:00:00',102), CONVERT(DATETIME,'2021-05-31 00:00:00',102), CONVERT(DATETIME,'2020-05-20 00:00:00',102), CONVERT(DATETIME,'2020-06-01 00:00:00',102), CONVERT(DATETIME,'2020-07-01 00:00:00',102), 27.60, 1, 1, CONVERT(DATETIME,'2020-12-28 00:00:00',102), 'TG-2020-55310', 0, 0, 1, CONVERT(DATETIME,'2021-01-15 00:00:00',102), 'sa', CONVERT(DATETIME,'2020-05-20 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2020-000870'
GO
INSERT INTO tbFechos (data, anulado, obs, created_by, created_date)
    VALUES (CONVERT(DATETIME,'2020-12-31 00:00:00',102), 0, 'Fecho do exercício de 2020', 'sa', CONVERT(DATETIME,'2021-01-20 10:00:00',102))
UPDATE tbUsers SET conta_id = 13 WHERE descrit = 'sa'
GO
