-- Notices already sent: batches on several dates for receipts and instalments of SA-2024-010044 and
-- AU-2025-0004410, SA-2024-010044's receipt 2024000015 with a first and a second notice, and a notice
-- of a kind about claims, which the notices window does not list.
INSERT INTO tbMailling_Tipos (tipo_id, descrit, related_id) VALUES (8, 'Aviso de participação de sinistro', 'sinistro_id')
GO
INSERT INTO tbMailling (tipo_id, created_date, created_by) VALUES (1, CONVERT(DATETIME,'2024-09-20 00:00:00',102), 'sa')
GO
INSERT INTO tbMailling_Details (lote_id, tipo_id, related_id, mailling_no, contacto_id, created_by, created_date)
SELECT (SELECT MAX(lote_id) FROM tbMailling), 1, r.recibo_id, 101, r.contacto_id, 'sa', CONVERT(DATETIME,'2024-09-20 00:00:00',102)
    FROM tbClientes_Rarireze_Recibos r JOIN tbClientes_Rarireze t ON t.apolice_id = r.apolice_id
    WHERE t.apolice_no = 'SA-2024-010044' AND r.recibo_no IN ('2024000015', '2024000016')
GO
INSERT INTO tbMailling (tipo_id, created_date, created_by) VALUES (3, CONVERT(DATETIME,'2024-10-15 00:00:00',102), 'sa')
GO
INSERT INTO tbMailling_Details (lote_id, tipo_id, related_id, mailling_no, contacto_id, created_by, created_date)
SELECT (SELECT MAX(lote_id) FROM tbMailling), 3, r.recibo_id, 102, r.contacto_id, 'sa', CONVERT(DATETIME,'2024-10-15 00:00:00',102)
    FROM tbClientes_Rarireze_Recibos r JOIN tbClientes_Rarireze t ON t.apolice_id = r.apolice_id
    WHERE t.apolice_no = 'SA-2024-010044' AND r.recibo_no = '2024000015'
GO
INSERT INTO tbMailling (tipo_id, created_date, created_by) VALUES (8, CONVERT(DATETIME,'2024-11-05 00:00:00',102), 'sa')
GO
INSERT INTO tbMailling_Details (lote_id, tipo_id, related_id, mailling_no, contacto_id, created_by, created_date)
SELECT (SELECT MAX(lote_id) FROM tbMailling), 8, r.recibo_id, 103, r.contacto_id, 'sa', CONVERT(DATETIME,'2024-11-05 00:00:00',102)
    FROM tbClientes_Rarireze_Recibos r JOIN tbClientes_Rarireze t ON t.apolice_id = r.apolice_id
    WHERE t.apolice_no = 'SA-2024-010044' AND r.recibo_no = '2024000015'
GO
INSERT INTO tbMailling (tipo_id, created_date, created_by) VALUES (1, CONVERT(DATETIME,'2026-01-10 00:00:00',102), 'sa')
GO
INSERT INTO tbMailling_Details (lote_id, tipo_id, related_id, mailling_no, contacto_id, created_by, created_date)
SELECT TOP 1 (SELECT MAX(lote_id) FROM tbMailling), 1, r.recibo_id, 104, r.contacto_id, 'sa', CONVERT(DATETIME,'2026-01-10 00:00:00',102)
    FROM tbClientes_Rarireze_Recibos r JOIN tbClientes_Rarireze t ON t.apolice_id = r.apolice_id
    WHERE t.apolice_no = 'AU-2025-0004410' AND r.tipo_id = 1 ORDER BY r.data_inicio
GO
INSERT INTO tbMailling (tipo_id, created_date, created_by) VALUES (2, CONVERT(DATETIME,'2026-02-02 00:00:00',102), 'sa')
GO
INSERT INTO tbMailling_Details (lote_id, tipo_id, related_id, mailling_no, contacto_id, created_by, created_date)
SELECT (SELECT MAX(lote_id) FROM tbMailling), 2, p.p_pagamento_id, 105, r.contacto_id, 'sa', CONVERT(DATETIME,'2026-02-02 00:00:00',102)
    FROM tbClientes_Rarireze_Recibos_Pagamentos p JOIN tbClientes_Rarireze_Recibos r ON r.recibo_id = p.recibo_id
    JOIN tbClientes_Rarireze t ON t.apolice_id = r.apolice_id
    WHERE t.apolice_no IN ('AU-2025-0004410', 'SA-2024-010044')
GO
