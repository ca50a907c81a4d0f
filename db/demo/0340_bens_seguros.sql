-- Demo data: insured objects of every kind. The links made before the kinds were renumbered get
-- their kind (4 and 6 swapped), inclusion date and description.
UPDATE tbClientes_Rarireze_Bem_Links SET tipo_bem_id = CASE bem_tipo_id WHEN 4 THEN 6 WHEN 6 THEN 4 ELSE bem_tipo_id END,
    data = data_inicio WHERE tipo_bem_id IS NULL
UPDATE tbClientes_Rarireze_Bem_Links SET descrit = descricao WHERE descrit IS NULL
GO
UPDATE tbClientes_Rarireze_Bem_Automovel SET modelo = 'Clio 1.5 dCi', valor_seguro = 14500.00, valor_novo = 19900.00, cor = 'Cinzento',
    descrit = 'Renault Clio 1.5 dCi (45-QX-18)' WHERE matricula = '45-QX-18'
UPDATE tbClientes_Rarireze_Bem_Automovel SET valor_seguro = 38900.00, cor = 'Branco', descrit = 'Mercedes-Benz Sprinter 316 (AD-27-PL)'
    WHERE matricula = 'AD-27-PL'
UPDATE tbClientes_Rarireze_Bem_Imovel SET valor_seguro = 160000.00, valor_recheio = 25000.00, nome_reduzido = 'Habitação',
    descrit = 'Habitação: Rua das Flores, 112, 2.º Esq.' WHERE codigo_postal = '4700-321'
GO
-- The vehicle of AU-2025-0004410, whose link had no object row.
INSERT INTO tbClientes_Rarireze_Bem_Automovel (contacto_id, matricula, modelo, ano, cor, valor_seguro, descrit)
SELECT contacto_id, '12-AB-34', 'Peugeot 308 SW', 2022, 'Azul', 21800.00, 'Peugeot 308 SW (12-AB-34)'
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004410'
UPDATE tbClientes_Rarireze_Bem_Links SET tipo_bem_id = 1,
    bem_id = (SELECT MAX(b.bem_id) FROM tbClientes_Rarireze_Bem_Automovel b WHERE b.matricula = '12-AB-34')
    WHERE bem_id IS NULL AND apolice_id IN (SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004410')
GO
-- The 2025 term of AT-2024-000377 insures one object of every kind: the vehicle is the default risk
-- and the boat is excluded.
INSERT INTO tbClientes_Rarireze_Bem_ATVar (capital_previsional, capital_efetivo, taxa_comercial, fat, inem, selo, descrit)
VALUES (240000.00, 0, 0.0185, 0.0015, 0.02, 0.05, 'Folha de Férias AT-2024-000377')
INSERT INTO tbClientes_Rarireze_Bem_Automovel (matricula, modelo, ano, cor, chassi_no, valor_novo, valor_seguro, descrit, obs)
VALUES ('31-TR-77', 'Transit Custom', 2023, 'Branco', 'WF0XXXTTGXNA12345', 41500.00, 36250.50, 'Ford Transit Custom (31-TR-77)',
    'Viatura de apoio às obras.')
INSERT INTO tbClientes_Rarireze_Bem_Moto (matricula, modelo, ano, cilindrada, cor, valor_seguro, descrit)
VALUES ('88-ZP-05', 'NC750X', '2021', '745', 'Vermelho', 7800.00, 'Honda NC750X (88-ZP-05)')
INSERT INTO tbClientes_Rarireze_Bem_Barco (construtor, modelo, nome, registo_no, registo_porto, comprimento, valor_seguro, descrit)
VALUES ('Quicksilver', 'Activ 555', 'Maré Viva', 'LX-1234-AL', 'Lisboa', 5.55, 24000.00, 'Quicksilver Activ 555 Maré Viva (LX-1234-AL)')
INSERT INTO tbClientes_Rarireze_Bem_Imovel (nome_reduzido, morada, localidade, codigo, concelho, distrito, ano, area, valor_seguro,
    valor_recheio, descrit)
VALUES ('Estaleiro', 'Zona Industrial da Maia, Lote 14', 'Maia', '4470-122', 'Maia', 'Porto', '2005', 1250.50, 310000.00, 45000.00,
    'Estaleiro: Zona Industrial da Maia, Lote 14')
INSERT INTO tbClientes_Rarireze_Bem_Pessoa (nome, bi, nif, morada, localidade, telefone, email, profissao, valor_seguro, descrit)
VALUES ('Joaquim Manuel Pereira', '10234567', '201234560', 'Rua do Sol, 3', 'Maia', '912345678', 'joaquim.pereira@example.pt',
    'Encarregado de obra', 50000.00, 'Joaquim Manuel Pereira')
INSERT INTO tbClientes_Rarireze_Bem_Outro (nome, tipo_obj, valor_seguro, descrit)
VALUES ('Grua torre Liebherr 71 K', 'Equipamento', 95000.00, 'Equipamento: Grua torre Liebherr 71 K')
GO
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 7, b.bem_id, 'AT Prémio Variável (Folha de Férias)', 0, 240000.00, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_ATVar b
    WHERE t.apolice_no = 'AT-2024-000377' AND t.data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102)
      AND b.descrit = 'Folha de Férias AT-2024-000377'
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 1, b.bem_id, b.descrit, 1, 36250.50, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Automovel b
    WHERE t.apolice_no = 'AT-2024-000377' AND t.data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102) AND b.matricula = '31-TR-77'
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 6, b.bem_id, NULL, 0, 7800.00, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Moto b
    WHERE t.apolice_no = 'AT-2024-000377' AND t.data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102) AND b.matricula = '88-ZP-05'
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, excluido, excluido_data, created_by)
SELECT t.apolice_id, 2, b.bem_id, b.descrit, 0, 24000.00, t.data_inicio, 1, CONVERT(DATETIME,'2025-06-30 00:00:00',102), 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Barco b
    WHERE t.apolice_no = 'AT-2024-000377' AND t.data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102) AND b.registo_no = 'LX-1234-AL'
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 3, b.bem_id, b.descrit, 0, 355000.00, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Imovel b
    WHERE t.apolice_no = 'AT-2024-000377' AND t.data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102) AND b.codigo = '4470-122'
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 4, b.bem_id, b.descrit, 0, 50000.00, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Pessoa b
    WHERE t.apolice_no = 'AT-2024-000377' AND t.data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102) AND b.nif = '201234560'
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 5, b.bem_id, b.descrit, 0, 95000.00, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Outro b
    WHERE t.apolice_no = 'AT-2024-000377' AND t.data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102) AND b.nome = 'Grua torre Liebherr 71 K'
GO
-- A term whose links have no default yet (the window marks one when it lists them).
INSERT INTO tbClientes_Rarireze_Bem_Pessoa (nome, nif, valor_seguro, descrit) VALUES ('Marta Isabel Costa', '234567891', 30000.00, 'Marta Isabel Costa')
INSERT INTO tbClientes_Rarireze_Bem_Pessoa (nome, nif, valor_seguro, descrit) VALUES ('Tiago André Costa', '245678912', 30000.00, 'Tiago André Costa')
GO
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 4, b.bem_id, b.descrit, 0, 30000.00, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Pessoa b
    WHERE t.apolice_no = 'SA-2024-010044' AND b.nif IN ('234567891', '245678912')
GO
-- A term with two default links, and a term whose default link is excluded.
INSERT INTO tbClientes_Rarireze_Bem_Automovel (matricula, modelo, ano, valor_seguro, descrit) VALUES ('AA-11-BB', 'Yaris', 2020, 12400.00, 'Toyota Yaris (AA-11-BB)')
INSERT INTO tbClientes_Rarireze_Bem_Automovel (matricula, modelo, ano, valor_seguro, descrit) VALUES ('CC-22-DD', 'Corolla', 2022, 18900.00, 'Toyota Corolla (CC-22-DD)')
INSERT INTO tbClientes_Rarireze_Bem_Outro (nome, tipo_obj, valor_seguro, descrit) VALUES ('Painéis solares', 'Equipamento', 8500.00, 'Equipamento: Painéis solares')
INSERT INTO tbClientes_Rarireze_Bem_Outro (nome, tipo_obj, valor_seguro, descrit) VALUES ('Gerador', 'Equipamento', 3200.00, 'Equipamento: Gerador')
GO
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 1, b.bem_id, b.descrit, 1, b.valor_seguro, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Automovel b
    WHERE t.apolice_no = 'AU-2025-0003050' AND b.matricula IN ('AA-11-BB', 'CC-22-DD')
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, excluido, excluido_data, created_by)
SELECT t.apolice_id, 5, b.bem_id, b.descrit, 1, b.valor_seguro, t.data_inicio, 1, CONVERT(DATETIME,'2025-09-15 00:00:00',102), 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Outro b
    WHERE t.apolice_no = 'AF-2023-0000915' AND b.nome = 'Painéis solares'
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 5, b.bem_id, b.descrit, 0, b.valor_seguro, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Outro b
    WHERE t.apolice_no = 'AF-2023-0000915' AND b.nome = 'Gerador'
GO
