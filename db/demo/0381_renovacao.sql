-- Demo data: the household contract MR-2025-000418, whose annual term ends at the end of the current
-- month, ready to be renewed from the policy window: a vehicle, the home and a variable-premium
-- object with its payroll sheets, an excluded link, catalogue and own coverages (one own coverage
-- without a coverage row, one under another), a note, an amendment and an advance premium receipt.
INSERT INTO tbClientes_Rarireze (apolice_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor,
    data_inicio, data_termo, data_contrato, duracao_id, forma_pagamento_id, local_pagamento_id, modo_pag_id, premio_simples,
    premio, premio_total, created_by)
SELECT TOP 1 'MR-2025-000418', contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, 1, 0,
    DATEADD(day, 1, DATEADD(year, -1, DATEADD(day, -1, DATEADD(month, 1, DATEADD(day, 1 - DAY(GETDATE()),
        DATEADD(day, DATEDIFF(day, '1900-01-01', GETDATE()), '1900-01-01')))))),
    DATEADD(day, -1, DATEADD(month, 1, DATEADD(day, 1 - DAY(GETDATE()),
        DATEADD(day, DATEDIFF(day, '1900-01-01', GETDATE()), '1900-01-01')))),
    DATEADD(day, 1, DATEADD(year, -1, DATEADD(day, -1, DATEADD(month, 1, DATEADD(day, 1 - DAY(GETDATE()),
        DATEADD(day, DATEDIFF(day, '1900-01-01', GETDATE()), '1900-01-01')))))),
    duracao_id, forma_pagamento_id, local_pagamento_id, modo_pag_id, 212.40, 241.05, 259.80, 'sa'
    FROM tbClientes_Rarireze WHERE ramo_id = 2 AND apolice_no IS NOT NULL ORDER BY data_inicio DESC
UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id,
    forma_pagamento_id = (SELECT Forma_Pagamento_ID FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Anual')
    WHERE apolice_no = 'MR-2025-000418'
INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, user_code, group_code)
SELECT apolice_main_id, '', '$00011111$00021110$00041000' FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-000418'
GO
INSERT INTO tbClientes_Rarireze_Bem_ATVar (capital_previsional, capital_efetivo, taxa_comercial, fat, inem, selo, descrit, obs)
VALUES (36000.00, 34250.00, 0.0140, 0.0015, 0.02, 0.05, 'Empregada doméstica MR-2025-000418', 'Contrato a tempo parcial.')
INSERT INTO tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (bem_id, ano, mes, data, massa_salarial)
SELECT bem_id, 2025, 10, CONVERT(DATETIME,'2025-11-05 00:00:00',102), 2850.00 FROM tbClientes_Rarireze_Bem_ATVar
    WHERE descrit = 'Empregada doméstica MR-2025-000418'
INSERT INTO tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (bem_id, ano, mes, data, massa_salarial)
SELECT bem_id, 2025, 11, CONVERT(DATETIME,'2025-12-05 00:00:00',102), 2850.00 FROM tbClientes_Rarireze_Bem_ATVar
    WHERE descrit = 'Empregada doméstica MR-2025-000418'
GO
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, excluido, created_by)
SELECT t.apolice_id, 3, b.bem_id, b.descrit, 1, 160000.00, t.data_inicio, 0, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Imovel b
    WHERE t.apolice_no = 'MR-2025-000418' AND b.codigo_postal = '4700-321'
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, excluido, created_by)
SELECT t.apolice_id, 1, b.bem_id, b.descrit, 0, 14500.00, t.data_inicio, 0, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Automovel b
    WHERE t.apolice_no = 'MR-2025-000418' AND b.matricula = '45-QX-18'
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, excluido, created_by)
SELECT t.apolice_id, 7, b.bem_id, 'AT Serviço Doméstico (Folha de Férias)', 0, 36000.00, t.data_inicio, 0, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_ATVar b
    WHERE t.apolice_no = 'MR-2025-000418' AND b.descrit = 'Empregada doméstica MR-2025-000418'
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, excluido,
    excluido_data, created_by)
SELECT t.apolice_id, 1, b.bem_id, b.descrit, 0, 36250.50, t.data_inicio, 1, DATEADD(month, 6, t.data_inicio), 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Automovel b
    WHERE t.apolice_no = 'MR-2025-000418' AND b.matricula = '31-TR-77'
GO
INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, texto, taxa, franquia, copagamento, premio_fixo, obs)
SELECT apolice_id, 202, 160000, NULL, 0.0012, 0, 0, 0, NULL FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-000418'
UNION SELECT apolice_id, 203, 160000, NULL, 0, 0.1, 0, 0, 'Franquia mínima de 150 €' FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-000418'
UNION SELECT apolice_id, 204, 25000, NULL, 0, 0, 0, 0, NULL FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-000418'
UNION SELECT apolice_id, 211, NULL, 'Rua das Flores, 112, 2.º Esq., Braga', 0, 0, 0, 0, NULL FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-000418'
GO
INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, depende_id, code, descrit, valor, texto, taxa, franquia, copagamento, premio_fixo)
SELECT apolice_id, NULL, 'MRX', 'Coberturas Acordadas MR', 0, 0, 0, 0, 0, 0 FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-000418'
GO
INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, depende_id, code, descrit, valor, texto, taxa, franquia, copagamento, premio_fixo)
SELECT apolice_id, cobertura_user_id, 'MRX1', 'Painéis solares', 1, 0, 0, 0, 0, 0
    FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'MRX'
INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, depende_id, code, descrit, valor, texto, taxa, franquia, copagamento, premio_fixo)
SELECT apolice_id, 200, NULL, 'Bicicletas no logradouro', 1, 0, 0, 0, 0, 0
    FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'MRX'
GO
INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, texto, taxa, franquia, copagamento, premio_fixo, obs)
SELECT apolice_id, cobertura_user_id, NULL, NULL, 0, 0, 0, 0, NULL FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'MRX'
UNION SELECT apolice_id, cobertura_user_id, 8500, NULL, 0, 0, 0, 0, NULL FROM tbClientes_Rarireze_Coberturas_UserSpecific WHERE code = 'MRX1'
GO
INSERT INTO tbClientes_Rarireze_Obs (apolice_id, descrit)
SELECT apolice_id, 'Cliente pediu revisão do capital do recheio à renovação; contacto preferido: D. Conceição d''Almeida.'
    FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-000418'
INSERT INTO tbClientes_Rarireze_Actas (apolice_id, contacto_id, acta_no, estado_id, descricao, data_pedido, data_efeito, created_by)
SELECT apolice_id, contacto_id, 'ACT-MR-418-1', 2, 'Inclusão dos painéis solares', DATEADD(month, 3, data_inicio),
    DATEADD(month, 3, data_inicio), 'sa' FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-000418'
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, tipo_id, premio_simples, premio_comercial, premio_total, data_inicio,
    data_fim, data_emissao, data_vencimento, created_by)
SELECT apolice_id, '2026000418', 2, 212.40, 241.05, 259.80, DATEADD(day, 1, data_termo), DATEADD(year, 1, data_termo),
    DATEADD(day, -30, data_termo), DATEADD(day, 1, data_termo), 'sa'
    FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2025-000418'
GO
