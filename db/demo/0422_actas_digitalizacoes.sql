-- Demo data: the amendments' scanned documents. ACT-2025-0041 has its signed scan in the archive;
-- ACT-2024-0230 names an archive row that no longer exists; ACT-2026-0012 and the others have none,
-- to be filed from the amendment window with the samples the demo set-up leaves in Digitalizacoes.
INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, descrit, filename, created_by)
SELECT TOP 1 1, ISNULL(t.apolice_main_id, t.apolice_id), a.contacto_id,
    'Acta nº:       ' + CONVERT(varchar(12), a.acta_id) + ' (' + a.tipo + ')', 'Acta ACT-2025-0041.pdf', 'sa'
    FROM tbClientes_Rarireze_Actas a INNER JOIN tbClientes_Rarireze t ON a.apolice_id = t.apolice_id
    WHERE a.acta_no = 'ACT-2025-0041'
GO
UPDATE tbClientes_Rarireze_Actas SET doc_id = (SELECT MAX(doc_id) FROM tbArquivo_Documental
    WHERE filename = 'Acta ACT-2025-0041.pdf') WHERE acta_no = 'ACT-2025-0041'
UPDATE tbClientes_Rarireze_Actas SET doc_id = 999998 WHERE acta_no = 'ACT-2024-0230'
GO
