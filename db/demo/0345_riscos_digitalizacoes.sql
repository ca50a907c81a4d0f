-- Demo data: scans of the insured objects of AT-2024-000377 (2025 term). The van's registration is
-- archived and its inspection is not, so that its panel shows a document button in each state; the
-- site manager's identity card is archived too. The demo set-up puts each file in the holder's
-- folder of the archive and fills in path.
INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, descrit, filename, created_by)
SELECT 1, apolice_main_id, contacto_id, 'Registo Automóvel', 'Registo Automovel 31-TR-77.svg', 'sa' FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102)
INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, descrit, filename, created_by)
SELECT 1, apolice_main_id, contacto_id, 'Documento de Identificação', 'Documento de Identificacao 10234567.svg', 'sa'
    FROM tbClientes_Rarireze
    WHERE apolice_no = 'AT-2024-000377' AND data_inicio = CONVERT(DATETIME,'2025-01-01 00:00:00',102)
GO
UPDATE tbClientes_Rarireze_Bem_Automovel SET doc_dua_id = (SELECT MAX(doc_id) FROM tbArquivo_Documental
    WHERE filename = 'Registo Automovel 31-TR-77.svg'), doc_insp_id = NULL
    WHERE matricula = '31-TR-77'
UPDATE tbClientes_Rarireze_Bem_Pessoa SET doc_bi_id = (SELECT MAX(doc_id) FROM tbArquivo_Documental
    WHERE filename = 'Documento de Identificacao 10234567.svg')
    WHERE nif = '201234560'
GO
