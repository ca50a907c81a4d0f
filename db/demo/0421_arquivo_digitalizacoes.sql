-- Demo data: scanned documents of policies and receipts. AU-2024-0001873 has its particular
-- conditions and its proposal filed on every term; one premium receipt of SA-2024-010044 has its
-- scan; the particular conditions of MR-2024-004512 name an archive row that no longer exists;
-- AU-2025-0004410 has none, to be filed from its buttons. The demo set-up puts each file in the
-- holder's folder of the archive and fills in path.
INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, descrit, filename, created_by)
SELECT TOP 1 1, apolice_main_id, contacto_id, 'Condições Particulares nº AU-2024-0001873',
    'Condicoes Particulares AU-2024-0001873.pdf', 'sa'
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2024-0001873' ORDER BY data_inicio
INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, descrit, filename, created_by)
SELECT TOP 1 1, apolice_main_id, contacto_id, 'Proposta nº PR-24-0311', 'Proposta PR-24-0311.pdf', 'sa'
    FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2024-0001873' ORDER BY data_inicio
GO
UPDATE tbClientes_Rarireze SET
    cond_doc_id = (SELECT MAX(doc_id) FROM tbArquivo_Documental WHERE filename = 'Condicoes Particulares AU-2024-0001873.pdf'),
    pro_doc_id = (SELECT MAX(doc_id) FROM tbArquivo_Documental WHERE filename = 'Proposta PR-24-0311.pdf')
    WHERE apolice_no = 'AU-2024-0001873'
GO
INSERT INTO tbArquivo_Documental (tipo_id, related_id, contacto_id, descrit, filename, created_by)
SELECT TOP 1 1, t.apolice_main_id, t.contacto_id, 'Recibo de Prémio nº ' + r.recibo_no,
    'Recibo ' + REPLACE(r.recibo_no, '/', '-') + '.pdf', 'sa'
    FROM tbClientes_Rarireze_Recibos r INNER JOIN tbClientes_Rarireze t ON r.apolice_id = t.apolice_id
    WHERE t.apolice_no = 'SA-2024-010044' AND r.recibo_no IS NOT NULL ORDER BY r.recibo_id
GO
UPDATE tbClientes_Rarireze_Recibos SET doc_id = (SELECT MAX(doc_id) FROM tbArquivo_Documental
    WHERE descrit LIKE 'Recibo de Prémio nº %' AND related_id = (SELECT TOP 1 apolice_main_id FROM tbClientes_Rarireze
    WHERE apolice_no = 'SA-2024-010044'))
    WHERE recibo_id = (SELECT TOP 1 r.recibo_id FROM tbClientes_Rarireze_Recibos r
    INNER JOIN tbClientes_Rarireze t ON r.apolice_id = t.apolice_id
    WHERE t.apolice_no = 'SA-2024-010044' AND r.recibo_no IS NOT NULL ORDER BY r.recibo_id)
GO
-- A link whose archive row was removed: opening it clears it and offers to file the scan again.
UPDATE tbClientes_Rarireze SET cond_doc_id = 999999 WHERE apolice_no = 'MR-2024-004512'
GO
