-- Demo data of the statement of collections at the insurer (cobrancas_companhia_demo.csv): a car
-- contract of Atlântida paid at the brokerage (AU-2026-0009350) whose receipts hold every case the
-- collection meets: two premiums to collect (one with its planned instalment, one whose p_directo is
-- Null, as older receipts have it), a returned premium, a settled one, one paid at the brokerage, a
-- refund already paid to the client, a claim to collect, and a number that Lusa Previdente's home
-- contract uses too. The receipts are posted by the file that posts every demo receipt.
INSERT INTO tbClientes_Rarireze (apolice_no, apolice_no_converted, proposta_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor, data_inicio, data_termo, data_contrato, forma_pagamento_id, local_pagamento_id, modo_pag_id, premio_simples, premio, premio_total, duracao_id, created_by, created_date)
SELECT 'AU-2026-0009350', 'AU20260009350', 'PR-25-1408', 5, 5, 101, 1, 1, 1, 0, CONVERT(DATETIME,'2026-01-01 00:00:00',102), CONVERT(DATETIME,'2026-12-31 00:00:00',102), CONVERT(DATETIME,'2026-01-01 00:00:00',102),
    Forma_Pagamento_ID, (SELECT local_pagamento_id FROM tbClientes_Rarireze_Locais_Pagamento WHERE descrit = 'Mediador'),
    (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco'), 600.00, 660.00, 720.00,
    (SELECT MIN(duracao_id) FROM tbClientes_Rarireze_Duracoes), 'sa', CONVERT(DATETIME,'2025-12-18 11:00:00',102)
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Trimestral'
GO
UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_no = 'AU-2026-0009350'
INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, user_code, group_code)
SELECT apolice_main_id, '', '$00011111$00021110$00041000' FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0009350'
GO
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao_m, comissao_m_perc, comissao, comissao_perc, p_directo, p_directo_efectuado, pp_valor, pcontas, created_by, created_date, modified_by, modified_date)
SELECT apolice_id, contacto_id, 'CC-2026/0001', 'CC20260001', 1, 1, 150.00, 165.00, 180.00, CONVERT(DATETIME,'2026-01-01 00:00:00',102), CONVERT(DATETIME,'2026-03-31 00:00:00',102), CONVERT(DATETIME,'2025-12-01 00:00:00',102), CONVERT(DATETIME,'2026-01-01 00:00:00',102), CONVERT(DATETIME,'2026-01-01 00:00:00',102), 16.50, 0.1, 16.50, 0.1, 0, 0, 0, 0, 'sa', CONVERT(DATETIME,'2025-12-01 00:00:00',102), 'sa', CONVERT(DATETIME,'2025-12-01 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0009350'
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao_m, comissao_m_perc, comissao, comissao_perc, p_directo, p_directo_efectuado, pp_valor, pcontas, created_by, created_date, modified_by, modified_date)
SELECT apolice_id, contacto_id, 'CC-2026/0002', 'CC20260002', 1, 1, 150.00, 165.00, 180.00, CONVERT(DATETIME,'2026-04-01 00:00:00',102), CONVERT(DATETIME,'2026-06-30 00:00:00',102), CONVERT(DATETIME,'2026-03-01 00:00:00',102), CONVERT(DATETIME,'2026-04-01 00:00:00',102), CONVERT(DATETIME,'2026-04-01 00:00:00',102), 16.50, 0.1, 16.50, 0.1, NULL, 0, 0, 0, 'sa', CONVERT(DATETIME,'2026-03-01 00:00:00',102), 'sa', CONVERT(DATETIME,'2026-03-01 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0009350'
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao_m, comissao_m_perc, comissao, comissao_perc, p_directo, p_directo_efectuado, pp_valor, pcontas, created_by, created_date, modified_by, modified_date)
SELECT apolice_id, contacto_id, 'CC-2026/0003', 'CC20260003', 6, 1, 150.00, 165.00, 180.00, CONVERT(DATETIME,'2026-07-01 00:00:00',102), CONVERT(DATETIME,'2026-09-30 00:00:00',102), CONVERT(DATETIME,'2026-06-01 00:00:00',102), CONVERT(DATETIME,'2026-07-01 00:00:00',102), CONVERT(DATETIME,'2026-07-01 00:00:00',102), 16.50, 0.1, 16.50, 0.1, 0, 0, 0, 0, 'sa', CONVERT(DATETIME,'2026-06-01 00:00:00',102), 'sa', CONVERT(DATETIME,'2026-06-01 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0009350'
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao_m, comissao_m_perc, comissao, comissao_perc, p_directo, p_directo_efectuado, pp_valor, pcontas, created_by, created_date, modified_by, modified_date)
SELECT apolice_id, contacto_id, 'CC-2026/0004', 'CC20260004', 1, 1, 150.00, 165.00, 180.00, CONVERT(DATETIME,'2026-10-01 00:00:00',102), CONVERT(DATETIME,'2026-12-31 00:00:00',102), CONVERT(DATETIME,'2026-09-01 00:00:00',102), CONVERT(DATETIME,'2026-10-01 00:00:00',102), CONVERT(DATETIME,'2026-10-01 00:00:00',102), 16.50, 0.1, 16.50, 0.1, 0, 0, 0, 1, 'sa', CONVERT(DATETIME,'2026-09-01 00:00:00',102), 'sa', CONVERT(DATETIME,'2026-09-01 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0009350'
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao_m, comissao_m_perc, comissao, comissao_perc, p_directo, p_directo_efectuado, pp_valor, pcontas, created_by, created_date, modified_by, modified_date)
SELECT apolice_id, contacto_id, 'CC-2026/0005', 'CC20260005', 1, 1, 150.00, 165.00, 180.00, CONVERT(DATETIME,'2026-07-01 00:00:00',102), CONVERT(DATETIME,'2026-09-30 00:00:00',102), CONVERT(DATETIME,'2026-06-15 00:00:00',102), CONVERT(DATETIME,'2026-07-01 00:00:00',102), CONVERT(DATETIME,'2026-07-01 00:00:00',102), 16.50, 0.1, 16.50, 0.1, 0, 0, 0, 0, 'sa', CONVERT(DATETIME,'2026-06-15 00:00:00',102), 'sa', CONVERT(DATETIME,'2026-06-15 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0009350'
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao_m, comissao_m_perc, comissao, comissao_perc, p_directo, p_directo_efectuado, pp_valor, pcontas, created_by, created_date, modified_by, modified_date)
SELECT apolice_id, contacto_id, 'CC-2026/0006', 'CC20260006', 3, 1, 37.50, 41.25, 45.00, CONVERT(DATETIME,'2026-05-01 00:00:00',102), CONVERT(DATETIME,'2026-06-30 00:00:00',102), CONVERT(DATETIME,'2026-05-02 00:00:00',102), CONVERT(DATETIME,'2026-05-15 00:00:00',102), CONVERT(DATETIME,'2026-05-15 00:00:00',102), 0, 0, 0, 0, 0, 0, 1, 0, 'sa', CONVERT(DATETIME,'2026-05-02 00:00:00',102), 'sa', CONVERT(DATETIME,'2026-05-02 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0009350'
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao_m, comissao_m_perc, comissao, comissao_perc, p_directo, p_directo_efectuado, pp_valor, pcontas, created_by, created_date, modified_by, modified_date)
SELECT apolice_id, contacto_id, 'CC-2026/0007', 'CC20260007', 5, 1, 0, 0, 950.00, CONVERT(DATETIME,'2026-02-10 00:00:00',102), CONVERT(DATETIME,'2026-02-10 00:00:00',102), CONVERT(DATETIME,'2026-02-20 00:00:00',102), CONVERT(DATETIME,'2026-03-01 00:00:00',102), CONVERT(DATETIME,'2026-03-01 00:00:00',102), 0, 0, 0, 0, 0, 0, 0, 0, 'sa', CONVERT(DATETIME,'2026-02-20 00:00:00',102), 'sa', CONVERT(DATETIME,'2026-02-20 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0009350'
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao_m, comissao_m_perc, comissao, comissao_perc, p_directo, p_directo_efectuado, pp_valor, pcontas, created_by, created_date, modified_by, modified_date)
SELECT apolice_id, contacto_id, 'CC-2026/0008', 'CC20260008', 1, 1, 150.00, 165.00, 180.00, CONVERT(DATETIME,'2026-10-01 00:00:00',102), CONVERT(DATETIME,'2026-12-31 00:00:00',102), CONVERT(DATETIME,'2026-09-15 00:00:00',102), CONVERT(DATETIME,'2026-10-01 00:00:00',102), CONVERT(DATETIME,'2026-10-01 00:00:00',102), 16.50, 0.1, 16.50, 0.1, 0, 0, 0, 0, 'sa', CONVERT(DATETIME,'2026-09-15 00:00:00',102), 'sa', CONVERT(DATETIME,'2026-09-15 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0009350'
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, recibo_no_converted, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, data_resolucao, comissao_m, comissao_m_perc, comissao, comissao_perc, p_directo, p_directo_efectuado, pp_valor, pcontas, created_by, created_date, modified_by, modified_date)
SELECT apolice_id, contacto_id, 'CC-2026/0008', 'CC20260008', 1, 1, 248.10, 281.90, 298.40, CONVERT(DATETIME,'2025-01-01 00:00:00',102), CONVERT(DATETIME,'2025-12-31 00:00:00',102), CONVERT(DATETIME,'2024-12-10 00:00:00',102), CONVERT(DATETIME,'2025-01-01 00:00:00',102), CONVERT(DATETIME,'2025-01-01 00:00:00',102), 0, 0, 0, 0, 0, 0, 0, 0, 'sa', CONVERT(DATETIME,'2024-12-10 00:00:00',102), 'sa', CONVERT(DATETIME,'2024-12-10 00:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-0007700'
GO
-- The first quarter's planned instalment (nothing paid yet), the settlement line of the settled
-- receipt, and the third quarter's payment at the brokerage.
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id)
SELECT recibo_id, premio_total, 0, data_vencimento, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco')
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'CC-2026/0001'
INSERT INTO tbSeguradoras_P_Contas_Details (recibo_id)
SELECT recibo_id FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'CC-2026/0004'
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, premio_total, premio_total, data_vencimento, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco'), 'DOC-CC-0005'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'CC-2026/0005'
UPDATE tbClientes_Rarireze_Recibos SET data_devolucao = CONVERT(DATETIME,'2026-07-20 00:00:00',102), motivo_devolucao = 'Falta de pagamento', devolucao_by = 'sa'
    WHERE recibo_no = 'CC-2026/0003'
GO
