-- Demo data: the payroll sheets of the variable-premium object of AT-2024-000377. Its 2025 term has
-- the sheets of January to April and a placeholder left for May; December 2024 belongs to the term
-- before. The demo set-up puts each file in the holder's folder of the archive and fills in path.
INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, descrit, filename, created_by)
SELECT 1, apolice_main_id, contacto_id, 'Folha de Férias (2024 Dezembro)', 'Folha de Ferias 2024-12.svg', 'sa' FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102)
INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, descrit, filename, created_by)
SELECT 1, apolice_main_id, contacto_id, 'Folha de Férias (2025 Janeiro)', 'Folha de Ferias 2025-01.svg', 'sa' FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102)
INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, descrit, filename, created_by)
SELECT 1, apolice_main_id, contacto_id, 'Folha de Férias (2025 Fevereiro)', 'Folha de Ferias 2025-02.svg', 'sa' FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102)
INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, descrit, filename, created_by)
SELECT 1, apolice_main_id, contacto_id, 'Folha de Férias (2025 Março)', 'Folha de Ferias 2025-03.svg', 'sa' FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102)
INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, descrit, filename, created_by)
SELECT 1, apolice_main_id, contacto_id, 'Folha de Férias (2025 Abril)', 'Folha de Ferias 2025-04.svg', 'sa' FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102)
GO
INSERT INTO tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (bem_id, doc_folha_ferias_id, ano, mes, data, massa_salarial)
SELECT b.bem_id, d.doc_id, 2024, 12, CONVERT(DATETIME,'2025-01-08 00:00:00',102), 19875.40 FROM tbClientes_Rarireze_Bem_ATVar b, tbArquivo_Documental d
    WHERE b.descrit = 'Folha de Férias AT-2024-000377' AND d.filename = 'Folha de Ferias 2024-12.svg'
INSERT INTO tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (bem_id, doc_folha_ferias_id, ano, mes, data, massa_salarial)
SELECT b.bem_id, d.doc_id, 2025, 1, CONVERT(DATETIME,'2025-02-06 00:00:00',102), 20350.00 FROM tbClientes_Rarireze_Bem_ATVar b, tbArquivo_Documental d
    WHERE b.descrit = 'Folha de Férias AT-2024-000377' AND d.filename = 'Folha de Ferias 2025-01.svg'
INSERT INTO tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (bem_id, doc_folha_ferias_id, ano, mes, data, massa_salarial)
SELECT b.bem_id, d.doc_id, 2025, 2, CONVERT(DATETIME,'2025-03-07 00:00:00',102), 19980.55 FROM tbClientes_Rarireze_Bem_ATVar b, tbArquivo_Documental d
    WHERE b.descrit = 'Folha de Férias AT-2024-000377' AND d.filename = 'Folha de Ferias 2025-02.svg'
INSERT INTO tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (bem_id, doc_folha_ferias_id, ano, mes, data, massa_salarial)
SELECT b.bem_id, d.doc_id, 2025, 3, CONVERT(DATETIME,'2025-04-04 00:00:00',102), 21210.10 FROM tbClientes_Rarireze_Bem_ATVar b, tbArquivo_Documental d
    WHERE b.descrit = 'Folha de Férias AT-2024-000377' AND d.filename = 'Folha de Ferias 2025-03.svg'
INSERT INTO tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (bem_id, doc_folha_ferias_id, ano, mes, data, massa_salarial)
SELECT b.bem_id, d.doc_id, 2025, 4, CONVERT(DATETIME,'2025-05-08 00:00:00',102), 20795.35 FROM tbClientes_Rarireze_Bem_ATVar b, tbArquivo_Documental d
    WHERE b.descrit = 'Folha de Férias AT-2024-000377' AND d.filename = 'Folha de Ferias 2025-04.svg'
INSERT INTO tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (bem_id, doc_folha_ferias_id, ano, mes, data, massa_salarial)
SELECT bem_id, 0, 2025, 5, CONVERT(DATETIME,'2025-06-02 00:00:00',102), 0 FROM tbClientes_Rarireze_Bem_ATVar
    WHERE descrit = 'Folha de Férias AT-2024-000377'
GO
