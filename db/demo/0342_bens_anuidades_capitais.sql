-- Demo data: the tower crane of AT-2024-000377 is insured in the 2023, 2024 and 2025 terms; the
-- Toyota Yaris AA-11-BB also in AU-2024-0002210, another contract; the yard's capital in parts.
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 5, b.bem_id, b.descrit, 0, 95000.00, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Outro b
    WHERE t.apolice_no = 'AT-2024-000377' AND b.nome = 'Grua torre Liebherr 71 K'
      AND t.data_inicio IN (CONVERT(DATETIME,'2023-01-01 00:00:00',102), CONVERT(DATETIME,'2024-01-01 00:00:00',102))
INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, predefinido, capital, data, created_by)
SELECT t.apolice_id, 1, b.bem_id, b.descrit, 0, b.valor_seguro, t.data_inicio, 'sa'
    FROM tbClientes_Rarireze t, tbClientes_Rarireze_Bem_Automovel b
    WHERE t.apolice_no = 'AU-2024-0002210' AND b.matricula = 'AA-11-BB'
GO
INSERT INTO tbClientes_Rarireze_Bem_Links_Capitais (apolice_link_id, descrit, capital)
SELECT l.apolice_link_id, 'Edifício e instalações', 310000.00
    FROM tbClientes_Rarireze_Bem_Links l, tbClientes_Rarireze_Bem_Imovel b WHERE l.tipo_bem_id = 3 AND l.bem_id = b.bem_id AND b.codigo = '4470-122'
INSERT INTO tbClientes_Rarireze_Bem_Links_Capitais (apolice_link_id, descrit, capital)
SELECT l.apolice_link_id, 'Recheio: máquinas e ferramentas', 30000.00
    FROM tbClientes_Rarireze_Bem_Links l, tbClientes_Rarireze_Bem_Imovel b WHERE l.tipo_bem_id = 3 AND l.bem_id = b.bem_id AND b.codigo = '4470-122'
INSERT INTO tbClientes_Rarireze_Bem_Links_Capitais (apolice_link_id, descrit, capital)
SELECT l.apolice_link_id, 'Recheio: escritório', 15000.00
    FROM tbClientes_Rarireze_Bem_Links l, tbClientes_Rarireze_Bem_Imovel b WHERE l.tipo_bem_id = 3 AND l.bem_id = b.bem_id AND b.codigo = '4470-122'
GO
