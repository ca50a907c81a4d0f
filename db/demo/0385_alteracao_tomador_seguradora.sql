-- Demo data for the changes of holder and insurer. Atlântida (101) and Lusa Previdente (102) both
-- offer motor insurance; Tágide (103) does not. Motor contracts of Atlântida: AU-2026-0005240 (a
-- vehicle, two coverages and a note) to move to another holder, AU-2026-0005250 (the same) to move
-- to another insurer, the new policy AU-2026-0005200 without receipts for the changes in place,
-- AU-2026-0005210 with a receipt still managed at the brokerage, AU-2026-0005220 with a settled
-- receipt still in collection; and the multi-branch term MR-2026-0005230.
INSERT INTO tbClientes_Rarireze (apolice_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor,
    data_inicio, data_termo, data_contrato, forma_pagamento_id, premio_simples, premio, premio_total, comercial_id, created_by)
SELECT 'AU-2026-0005200', 2, 2, 101, 1, 1, 1, 0, CONVERT(DATETIME,'2026-01-01 00:00:00',102),
    CONVERT(DATETIME,'2026-12-31 00:00:00',102), CONVERT(DATETIME,'2026-01-01 00:00:00',102), Forma_Pagamento_ID,
    180.00, 204.50, 219.30, 201, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Anual'
UNION SELECT 'AU-2026-0005210', 4, 4, 101, 1, 1, 2, 0, CONVERT(DATETIME,'2026-02-01 00:00:00',102),
    CONVERT(DATETIME,'2027-01-31 00:00:00',102), CONVERT(DATETIME,'2023-02-01 00:00:00',102), Forma_Pagamento_ID,
    240.00, 272.60, 291.80, 201, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Anual'
UNION SELECT 'AU-2026-0005220', 4, 4, 101, 1, 1, 2, 0, CONVERT(DATETIME,'2026-03-01 00:00:00',102),
    CONVERT(DATETIME,'2027-02-28 00:00:00',102), CONVERT(DATETIME,'2022-03-01 00:00:00',102), Forma_Pagamento_ID,
    310.00, 352.10, 376.90, 201, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Anual'
UNION SELECT 'MR-2026-0005230', 5, 5, 101, NULL, NULL, 2, 0, CONVERT(DATETIME,'2026-01-01 00:00:00',102),
    CONVERT(DATETIME,'2026-12-31 00:00:00',102), CONVERT(DATETIME,'2021-01-01 00:00:00',102), Forma_Pagamento_ID,
    900.00, 1022.00, 1093.50, 201, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Anual'
UNION SELECT 'AU-2026-0005240', 2, 2, 101, 1, 1, 2, 0, CONVERT(DATETIME,'2026-04-01 00:00:00',102),
    CONVERT(DATETIME,'2027-03-31 00:00:00',102), CONVERT(DATETIME,'2024-04-01 00:00:00',102), Forma_Pagamento_ID,
    205.00, 233.10, 249.40, 201, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Anual'
UNION SELECT 'AU-2026-0005250', 3, 3, 101, 1, 1, 2, 0, CONVERT(DATETIME,'2026-05-01 00:00:00',102),
    CONVERT(DATETIME,'2027-04-30 00:00:00',102), CONVERT(DATETIME,'2025-05-01 00:00:00',102), Forma_Pagamento_ID,
    420.00, 477.50, 510.90, 201, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Anual'
GO
UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id, envio_contacto_id = contacto_id,
    local_pagamento_id = (SELECT MIN(Local_Pagamento_id) FROM tbClientes_Rarireze_Locais_Pagamento)
    WHERE apolice_no IN ('AU-2026-0005200', 'AU-2026-0005210', 'AU-2026-0005220', 'MR-2026-0005230', 'AU-2026-0005240',
        'AU-2026-0005250')
INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, user_code, group_code)
SELECT apolice_main_id, '', '$00011111$00021110$00041000' FROM tbClientes_Rarireze
    WHERE apolice_no IN ('AU-2026-0005200', 'AU-2026-0005210', 'AU-2026-0005220', 'MR-2026-0005230', 'AU-2026-0005240',
        'AU-2026-0005250')
GO
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, tipo_premio_id, premio_simples, premio_comercial,
    premio_total, data_inicio, data_fim, data_emissao, data_vencimento, pcontas, p_directo)
SELECT apolice_id, '5210/26', 1, 1, 240.00, 272.60, 291.80, data_inicio, data_termo, data_inicio, data_inicio, 0, 0
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005210'
UNION SELECT apolice_id, '5220/26', 1, 1, 310.00, 352.10, 376.90, data_inicio, data_termo, data_inicio, data_inicio, 1, 0
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005220'
GO
INSERT INTO tbClientes_Rarireze_Bem_Automovel (contacto_id, matricula, marca, modelo, ano) VALUES (2, '12-TV-90', 'Peugeot', '208 1.2', 2022)
INSERT INTO tbClientes_Rarireze_Bem_Automovel (contacto_id, matricula, marca, modelo, ano) VALUES (3, '77-RB-05', 'Citroën', 'Berlingo Van', 2020)
GO
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, tipo_bem_id, predefinido, descrit, excluido)
SELECT R.apolice_id, A.bem_id, 1, 1, 'Peugeot 208 12-TV-90', 0
    FROM tbClientes_Rarireze R, tbClientes_Rarireze_Bem_Automovel A WHERE R.apolice_no = 'AU-2026-0005240' AND A.matricula = '12-TV-90'
UNION SELECT R.apolice_id, A.bem_id, 1, 1, 'Citroën Berlingo 77-RB-05', 0
    FROM tbClientes_Rarireze R, tbClientes_Rarireze_Bem_Automovel A WHERE R.apolice_no = 'AU-2026-0005250' AND A.matricula = '77-RB-05'
INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, texto)
SELECT apolice_id, 101, 6450000, NULL FROM tbClientes_Rarireze WHERE apolice_no IN ('AU-2026-0005240', 'AU-2026-0005250')
UNION SELECT apolice_id, 121, NULL, 'Portugal e Espanha' FROM tbClientes_Rarireze WHERE apolice_no IN ('AU-2026-0005240', 'AU-2026-0005250')
INSERT INTO tbClientes_Rarireze_Obs (apolice_id, descrit)
SELECT apolice_id, 'Cliente pediu proposta de danos próprios para o próximo ano.' FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005240'
UNION SELECT apolice_id, 'Viatura de distribuição da padaria.' FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005250'
GO
