-- Demo data for duplicating a policy: the motor contract AU-2026-0005270 of the bakery, with a van,
-- two coverages and a note, and record rights given to the groups, to Ana Ferreira ($0102) on her own,
-- and a row without a user code.
INSERT INTO tbClientes_Rarireze (apolice_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor,
    data_inicio, data_termo, data_contrato, forma_pagamento_id, premio_simples, premio, premio_total, comercial_id, created_by)
SELECT 'AU-2026-0005270', 3, 3, 101, 1, 1, 2, 0, CONVERT(DATETIME,'2026-06-01 00:00:00',102),
    CONVERT(DATETIME,'2027-05-31 00:00:00',102), CONVERT(DATETIME,'2024-06-01 00:00:00',102), Forma_Pagamento_ID,
    385.00, 437.70, 468.30, 201, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Anual'
GO
UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id, envio_contacto_id = contacto_id,
    local_pagamento_id = (SELECT MIN(Local_Pagamento_id) FROM tbClientes_Rarireze_Locais_Pagamento)
    WHERE apolice_no = 'AU-2026-0005270'
INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, user_code, group_code)
SELECT apolice_main_id, '', '$00011111$00021110$00041000' FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005270'
UNION SELECT apolice_main_id, '$01021110', '' FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005270'
UNION SELECT apolice_main_id, NULL, '$00021000' FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005270'
GO
INSERT INTO tbClientes_Rarireze_Bem_Automovel (contacto_id, matricula, marca, modelo, ano) VALUES (3, '31-UX-62', 'Renault', 'Kangoo Express', 2023)
GO
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, tipo_bem_id, predefinido, descrit, excluido)
SELECT R.apolice_id, A.bem_id, 1, 1, 'Renault Kangoo 31-UX-62', 0
    FROM tbClientes_Rarireze R, tbClientes_Rarireze_Bem_Automovel A WHERE R.apolice_no = 'AU-2026-0005270' AND A.matricula = '31-UX-62'
INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, texto)
SELECT apolice_id, 101, 6450000, NULL FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005270'
UNION SELECT apolice_id, 113, 18000, NULL FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005270'
INSERT INTO tbClientes_Rarireze_Obs (apolice_id, descrit)
SELECT apolice_id, 'Segunda viatura de distribuição; a primeira está na AU-2026-0005250.' FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2026-0005270'
GO
