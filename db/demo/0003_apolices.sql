-- Demo data: policy terms, their receipts and payments, payment forms and modes.
-- Ids of records whose tables the schema does not have yet, for the files that will add them:
--   clients (contacto_id): 1 Maria da Conceição Silva Santos, 2 João Pedro Almeida Costa,
--     3 Padaria Flor do Minho, Lda., 4 Rui Miguel Ferreira Gomes, 5 Transportes Rodrigues & Filhos, S.A.;
--   insurers (contacto_id): 101 Atlântida Seguros, 102 Lusa Previdente Seguros, 103 Tágide Companhia de Seguros;
--   branches (ramo_id): 1 Automóvel, 2 Multirriscos Habitação, 3 Acidentes de Trabalho, 4 Saúde;
--   products (produto_id): 1 Auto Particular, 2 Auto Frota, 3 Casa Segura, 4 AT Conta Outrem, 5 Saúde Família.
-- Rows refer to each other through their numbers and dates, never through identity values, so the file
-- also fits a catalog that already holds rows.
INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, fraccionamento, mes_interval) VALUES ('Anual', 1, 12)
INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, fraccionamento, mes_interval) VALUES ('Semestral', 2, 6)
INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, fraccionamento, mes_interval) VALUES ('Trimestral', 4, 3)
INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, fraccionamento, mes_interval) VALUES ('Mensal', 12, 1)
GO
INSERT INTO tbModos_Pagamento (descrit) VALUES ('Numerário')
INSERT INTO tbModos_Pagamento (descrit) VALUES ('Multibanco')
INSERT INTO tbModos_Pagamento (descrit) VALUES ('Transferência bancária')
INSERT INTO tbModos_Pagamento (descrit) VALUES ('Débito directo')
INSERT INTO tbModos_Pagamento (descrit) VALUES ('Cheque')
GO
INSERT INTO tbClientes_Rarireze (apolice_no, proposta_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor, data_inicio, data_termo, data_contrato, forma_pagamento_id, modo_pag_id, premio_simples, premio, premio_total, created_by)
SELECT 'AU-2024-0001873', 'PR-24-0311', 1, 1, 101, 1, 1, 1, 0, CONVERT(DATETIME,'2024-03-01 00:00:00',102), CONVERT(DATETIME,'2025-02-28 00:00:00',102), CONVERT(DATETIME,'2024-03-01 00:00:00',102),
    Forma_Pagamento_ID, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco'), 312.40, 356.10, 378.96, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Semestral'
INSERT INTO tbClientes_Rarireze (apolice_no, proposta_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor, data_inicio, data_termo, data_contrato, forma_pagamento_id, modo_pag_id, premio_simples, premio, premio_total, created_by)
SELECT 'AU-2024-0001873', NULL, 1, 1, 101, 1, 1, 2, 0, CONVERT(DATETIME,'2025-03-01 00:00:00',102), CONVERT(DATETIME,'2026-02-28 00:00:00',102), CONVERT(DATETIME,'2025-03-01 00:00:00',102),
    Forma_Pagamento_ID, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco'), 322.60, 367.70, 391.20, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Semestral'
INSERT INTO tbClientes_Rarireze (apolice_no, proposta_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor, data_inicio, data_termo, data_contrato, forma_pagamento_id, modo_pag_id, premio_simples, premio, premio_total, created_by)
SELECT 'MR-2024-004512', 'PR-24-0587', 2, 2, 102, 2, 3, 3, 1, CONVERT(DATETIME,'2024-06-15 00:00:00',102), CONVERT(DATETIME,'2025-06-14 00:00:00',102), CONVERT(DATETIME,'2024-06-15 00:00:00',102),
    Forma_Pagamento_ID, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Transferência bancária'), 171.90, 198.35, 214.87, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Anual'
INSERT INTO tbClientes_Rarireze (apolice_no, proposta_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor, data_inicio, data_termo, data_contrato, forma_pagamento_id, modo_pag_id, premio_simples, premio, premio_total, created_by)
SELECT 'AT-2024-000377', 'PR-23-1204', 3, 3, 103, 3, 4, 1, 0, CONVERT(DATETIME,'2024-01-01 00:00:00',102), CONVERT(DATETIME,'2024-12-31 00:00:00',102), CONVERT(DATETIME,'2024-01-01 00:00:00',102),
    Forma_Pagamento_ID, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 1512.80, 1716.00, 1845.60, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Trimestral'
INSERT INTO tbClientes_Rarireze (apolice_no, proposta_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor, data_inicio, data_termo, data_contrato, forma_pagamento_id, modo_pag_id, premio_simples, premio, premio_total, created_by)
SELECT 'AT-2024-000377', NULL, 3, 3, 103, 3, 4, 2, 0, CONVERT(DATETIME,'2025-01-01 00:00:00',102), CONVERT(DATETIME,'2025-12-31 00:00:00',102), CONVERT(DATETIME,'2025-01-01 00:00:00',102),
    Forma_Pagamento_ID, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 1559.20, 1768.40, 1902.40, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Trimestral'
INSERT INTO tbClientes_Rarireze (apolice_no, proposta_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor, data_inicio, data_termo, data_contrato, forma_pagamento_id, modo_pag_id, premio_simples, premio, premio_total, created_by)
SELECT 'SA-2024-010044', 'PR-24-0802', 4, 4, 101, 4, 5, 1, 0, CONVERT(DATETIME,'2024-09-01 00:00:00',102), CONVERT(DATETIME,'2025-08-31 00:00:00',102), CONVERT(DATETIME,'2024-09-01 00:00:00',102),
    Forma_Pagamento_ID, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 654.00, 744.00, 822.00, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Mensal'
INSERT INTO tbClientes_Rarireze (apolice_no, proposta_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor, data_inicio, data_termo, data_contrato, forma_pagamento_id, modo_pag_id, premio_simples, premio, premio_total, created_by)
SELECT 'AU-2024-0002210', 'PR-24-0399', 5, 5, 102, 1, 2, 1, 0, CONVERT(DATETIME,'2024-04-01 00:00:00',102), CONVERT(DATETIME,'2025-03-31 00:00:00',102), CONVERT(DATETIME,'2024-04-01 00:00:00',102),
    Forma_Pagamento_ID, (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Transferência bancária'), 3598.50, 4096.00, 4380.00, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Anual'
GO
-- The home policy was cancelled when the house was sold.
UPDATE tbClientes_Rarireze SET anulacao_data = CONVERT(DATETIME,'2025-06-14 00:00:00',102),
    anulacao_motivo = 'Venda do imóvel', anulacao_by = 'sa', anulacao_date = CONVERT(DATETIME,'2025-05-20 10:42:00',102)
    WHERE apolice_no = 'MR-2024-004512'
GO
-- A contract is every term that shares its first term's id.
UPDATE tbClientes_Rarireze SET apolice_main_id = (SELECT MIN(t.apolice_id) FROM tbClientes_Rarireze t WHERE t.apolice_no = tbClientes_Rarireze.apolice_no)
    WHERE apolice_main_id IS NULL AND apolice_no IN ('AT-2024-000377', 'AU-2024-0001873', 'AU-2024-0002210', 'MR-2024-004512', 'SA-2024-010044')
GO
-- Open, change and remove for both groups, rights of the record for the administrators.
INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, user_code, group_code)
SELECT DISTINCT apolice_main_id, '', '$00011111$00021110' FROM tbClientes_Rarireze
    WHERE apolice_no IN ('AT-2024-000377', 'AU-2024-0001873', 'AU-2024-0002210', 'MR-2024-004512', 'SA-2024-010044')
GO
-- The premium receipts of each term, one per instalment; those due by the end of June 2025 are paid.
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2024000001', 1, 1, 156.20, 178.05, 189.48, CONVERT(DATETIME,'2024-03-01 00:00:00',102), CONVERT(DATETIME,'2024-08-31 00:00:00',102), CONVERT(DATETIME,'2024-01-31 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'AU-2024-0001873' AND data_inicio = CONVERT(DATETIME,'2024-03-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2024000002', 1, 1, 156.20, 178.05, 189.48, CONVERT(DATETIME,'2024-09-01 00:00:00',102), CONVERT(DATETIME,'2025-02-28 00:00:00',102), CONVERT(DATETIME,'2024-08-02 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'AU-2024-0001873' AND data_inicio = CONVERT(DATETIME,'2024-03-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2025000003', 1, 1, 161.30, 183.85, 195.60, CONVERT(DATETIME,'2025-03-01 00:00:00',102), CONVERT(DATETIME,'2025-08-31 00:00:00',102), CONVERT(DATETIME,'2025-01-30 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'AU-2024-0001873' AND data_inicio = CONVERT(DATETIME,'2025-03-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2025000004', 1, 1, 161.30, 183.85, 195.60, CONVERT(DATETIME,'2025-09-01 00:00:00',102), CONVERT(DATETIME,'2026-02-28 00:00:00',102), CONVERT(DATETIME,'2025-08-02 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'AU-2024-0001873' AND data_inicio = CONVERT(DATETIME,'2025-03-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2024000005', 1, 1, 171.90, 198.35, 214.87, CONVERT(DATETIME,'2024-06-15 00:00:00',102), CONVERT(DATETIME,'2025-06-14 00:00:00',102), CONVERT(DATETIME,'2024-05-16 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'MR-2024-004512' AND data_inicio = CONVERT(DATETIME,'2024-06-15 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2024000006', 1, 1, 378.20, 429.00, 461.40, CONVERT(DATETIME,'2024-01-01 00:00:00',102), CONVERT(DATETIME,'2024-03-31 00:00:00',102), CONVERT(DATETIME,'2023-12-02 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2024-01-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2024000007', 1, 1, 378.20, 429.00, 461.40, CONVERT(DATETIME,'2024-04-01 00:00:00',102), CONVERT(DATETIME,'2024-06-30 00:00:00',102), CONVERT(DATETIME,'2024-03-02 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2024-01-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2024000008', 1, 1, 378.20, 429.00, 461.40, CONVERT(DATETIME,'2024-07-01 00:00:00',102), CONVERT(DATETIME,'2024-09-30 00:00:00',102), CONVERT(DATETIME,'2024-06-01 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2024-01-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2024000009', 1, 1, 378.20, 429.00, 461.40, CONVERT(DATETIME,'2024-10-01 00:00:00',102), CONVERT(DATETIME,'2024-12-31 00:00:00',102), CONVERT(DATETIME,'2024-09-01 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2024-01-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2025000010', 1, 1, 389.80, 442.10, 475.60, CONVERT(DATETIME,'2025-01-01 00:00:00',102), CONVERT(DATETIME,'2025-03-31 00:00:00',102), CONVERT(DATETIME,'2024-12-02 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2025000011', 1, 1, 389.80, 442.10, 475.60, CONVERT(DATETIME,'2025-04-01 00:00:00',102), CONVERT(DATETIME,'2025-06-30 00:00:00',102), CONVERT(DATETIME,'2025-03-02 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2025000012', 1, 1, 389.80, 442.10, 475.60, CONVERT(DATETIME,'2025-07-01 00:00:00',102), CONVERT(DATETIME,'2025-09-30 00:00:00',102), CONVERT(DATETIME,'2025-06-01 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2025000013', 1, 1, 389.80, 442.10, 475.60, CONVERT(DATETIME,'2025-10-01 00:00:00',102), CONVERT(DATETIME,'2025-12-31 00:00:00',102), CONVERT(DATETIME,'2025-09-01 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2024000014', 1, 1, 54.50, 62.00, 68.50, CONVERT(DATETIME,'2024-09-01 00:00:00',102), CONVERT(DATETIME,'2024-09-30 00:00:00',102), CONVERT(DATETIME,'2024-08-02 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'SA-2024-010044' AND data_inicio = CONVERT(DATETIME,'2024-09-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2024000015', 1, 1, 54.50, 62.00, 68.50, CONVERT(DATETIME,'2024-10-01 00:00:00',102), CONVERT(DATETIME,'2024-10-31 00:00:00',102), CONVERT(DATETIME,'2024-09-01 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'SA-2024-010044' AND data_inicio = CONVERT(DATETIME,'2024-09-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2024000016', 1, 1, 54.50, 62.00, 68.50, CONVERT(DATETIME,'2024-11-01 00:00:00',102), CONVERT(DATETIME,'2024-11-30 00:00:00',102), CONVERT(DATETIME,'2024-10-02 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'SA-2024-010044' AND data_inicio = CONVERT(DATETIME,'2024-09-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2024000017', 1, 1, 54.50, 62.00, 68.50, CONVERT(DATETIME,'2024-12-01 00:00:00',102), CONVERT(DATETIME,'2024-12-31 00:00:00',102), CONVERT(DATETIME,'2024-11-01 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'SA-2024-010044' AND data_inicio = CONVERT(DATETIME,'2024-09-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2025000018', 1, 1, 54.50, 62.00, 68.50, CONVERT(DATETIME,'2025-01-01 00:00:00',102), CONVERT(DATETIME,'2025-01-31 00:00:00',102), CONVERT(DATETIME,'2024-12-02 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'SA-2024-010044' AND data_inicio = CONVERT(DATETIME,'2024-09-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2025000019', 1, 1, 54.50, 62.00, 68.50, CONVERT(DATETIME,'2025-02-01 00:00:00',102), CONVERT(DATETIME,'2025-02-28 00:00:00',102), CONVERT(DATETIME,'2025-01-02 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'SA-2024-010044' AND data_inicio = CONVERT(DATETIME,'2024-09-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2025000020', 1, 1, 54.50, 62.00, 68.50, CONVERT(DATETIME,'2025-03-01 00:00:00',102), CONVERT(DATETIME,'2025-03-31 00:00:00',102), CONVERT(DATETIME,'2025-01-30 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'SA-2024-010044' AND data_inicio = CONVERT(DATETIME,'2024-09-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2025000021', 1, 1, 54.50, 62.00, 68.50, CONVERT(DATETIME,'2025-04-01 00:00:00',102), CONVERT(DATETIME,'2025-04-30 00:00:00',102), CONVERT(DATETIME,'2025-03-02 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'SA-2024-010044' AND data_inicio = CONVERT(DATETIME,'2024-09-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2025000022', 1, 1, 54.50, 62.00, 68.50, CONVERT(DATETIME,'2025-05-01 00:00:00',102), CONVERT(DATETIME,'2025-05-31 00:00:00',102), CONVERT(DATETIME,'2025-04-01 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'SA-2024-010044' AND data_inicio = CONVERT(DATETIME,'2024-09-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2025000023', 1, 1, 54.50, 62.00, 68.50, CONVERT(DATETIME,'2025-06-01 00:00:00',102), CONVERT(DATETIME,'2025-06-30 00:00:00',102), CONVERT(DATETIME,'2025-05-02 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'SA-2024-010044' AND data_inicio = CONVERT(DATETIME,'2024-09-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2025000024', 1, 1, 54.50, 62.00, 68.50, CONVERT(DATETIME,'2025-07-01 00:00:00',102), CONVERT(DATETIME,'2025-07-31 00:00:00',102), CONVERT(DATETIME,'2025-06-01 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'SA-2024-010044' AND data_inicio = CONVERT(DATETIME,'2024-09-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2025000025', 1, 1, 54.50, 62.00, 68.50, CONVERT(DATETIME,'2025-08-01 00:00:00',102), CONVERT(DATETIME,'2025-08-31 00:00:00',102), CONVERT(DATETIME,'2025-07-02 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'SA-2024-010044' AND data_inicio = CONVERT(DATETIME,'2024-09-01 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial, premio_total, data_inicio, data_fim, data_emissao)
SELECT apolice_id, '2024000026', 1, 1, 3598.50, 4096.00, 4380.00, CONVERT(DATETIME,'2024-04-01 00:00:00',102), CONVERT(DATETIME,'2025-03-31 00:00:00',102), CONVERT(DATETIME,'2024-03-02 00:00:00',102) FROM tbClientes_Rarireze
    WHERE apolice_no = 'AU-2024-0002210' AND data_inicio = CONVERT(DATETIME,'2024-04-01 00:00:00',102)
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 189.48, 189.48, CONVERT(DATETIME,'2024-02-25 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco'), 'DOC-2024000001'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000001'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 189.48, 189.48, CONVERT(DATETIME,'2024-08-27 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco'), 'DOC-2024000002'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000002'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 195.60, 195.60, CONVERT(DATETIME,'2025-02-24 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Multibanco'), 'DOC-2025000003'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000003'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 214.87, 214.87, CONVERT(DATETIME,'2024-06-10 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Transferência bancária'), 'DOC-2024000005'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000005'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 461.40, 461.40, CONVERT(DATETIME,'2023-12-27 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2024000006'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000006'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 461.40, 461.40, CONVERT(DATETIME,'2024-03-27 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2024000007'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000007'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 461.40, 461.40, CONVERT(DATETIME,'2024-06-26 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2024000008'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000008'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 461.40, 461.40, CONVERT(DATETIME,'2024-09-26 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2024000009'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000009'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 475.60, 475.60, CONVERT(DATETIME,'2024-12-27 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2025000010'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000010'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 475.60, 475.60, CONVERT(DATETIME,'2025-03-27 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2025000011'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000011'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 68.50, 68.50, CONVERT(DATETIME,'2024-08-27 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2024000014'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000014'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 68.50, 68.50, CONVERT(DATETIME,'2024-09-26 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2024000015'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000015'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 68.50, 68.50, CONVERT(DATETIME,'2024-10-27 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2024000016'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000016'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 68.50, 68.50, CONVERT(DATETIME,'2024-11-26 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2024000017'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000017'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 68.50, 68.50, CONVERT(DATETIME,'2024-12-27 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2025000018'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000018'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 68.50, 68.50, CONVERT(DATETIME,'2025-01-27 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2025000019'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000019'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 68.50, 68.50, CONVERT(DATETIME,'2025-02-24 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2025000020'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000020'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 68.50, 68.50, CONVERT(DATETIME,'2025-03-27 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2025000021'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000021'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 68.50, 68.50, CONVERT(DATETIME,'2025-04-26 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2025000022'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000022'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 68.50, 68.50, CONVERT(DATETIME,'2025-05-27 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 'DOC-2025000023'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2025000023'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, valor, pago, data, modo_pag_id, doc_no)
SELECT recibo_id, 4380.00, 4380.00, CONVERT(DATETIME,'2024-03-27 00:00:00',102), (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Transferência bancária'), 'DOC-2024000026'
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = '2024000026'
