-- Demo data of the receipts import (the desktop's demo file recibos_demo.csv): the converted numbers of
-- every demo receipt and policy term as the writers keep them (upper case, without spaces and
-- ",./\-()"), by which the import finds them; a free line of Atlântida's guide G-2026-0015 carrying the
-- number of the file's premium receipt 2026007001; a car contract of Tágide paid at the insurer
-- (AU-2025-0008120, place of payment "Companhia"); and a home contract of Lusa Previdente whose last
-- term ended on 31-12-2025 (MR-2025-0007700), which the file's receipt for 2026 renews.
UPDATE tbClientes_Rarireze_Recibos SET recibo_no_converted = UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(
    REPLACE(recibo_no, ' ', ''), ',', ''), '.', ''), '/', ''), '\', ''), '-', ''), '(', ''), ')', ''))
    WHERE recibo_no IS NOT NULL
UPDATE tbClientes_Rarireze SET apolice_no_converted = UPPER(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(
    REPLACE(apolice_no, ' ', ''), ',', ''), '.', ''), '/', ''), '\', ''), '-', ''), '(', ''), ')', ''))
    WHERE apolice_no IS NOT NULL
GO
INSERT INTO tbGuias_Details (guia_id, apolice_no, recibo_no, premio_total)
SELECT guia_id, 'AU-2025-0004410', '2026007001', 103.40 FROM tbGuias WHERE guia_no = 'G-2026-0015'
GO
INSERT INTO tbClientes_Rarireze (apolice_no, apolice_no_converted, proposta_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor, data_inicio, data_termo, data_contrato, forma_pagamento_id, local_pagamento_id, modo_pag_id, premio_simples, premio, premio_total, duracao_id, created_by, created_date)
SELECT 'AU-2025-0008120', 'AU20250008120', 'PR-25-1120', 5, 5, 103, 1, 2, 1, 0, CONVERT(DATETIME,'2026-01-01 00:00:00',102), CONVERT(DATETIME,'2026-12-31 00:00:00',102), CONVERT(DATETIME,'2026-01-01 00:00:00',102),
    Forma_Pagamento_ID, (SELECT local_pagamento_id FROM tbClientes_Rarireze_Locais_Pagamento WHERE descrit = 'Companhia'),
    (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Débito directo'), 1105.00, 1250.00, 1340.60,
    (SELECT MIN(duracao_id) FROM tbClientes_Rarireze_Duracoes), 'sa', CONVERT(DATETIME,'2025-12-12 10:00:00',102)
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Trimestral'
INSERT INTO tbClientes_Rarireze (apolice_no, apolice_no_converted, proposta_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor, data_inicio, data_termo, data_contrato, forma_pagamento_id, local_pagamento_id, modo_pag_id, premio_simples, premio, premio_total, duracao_id, created_by, created_date)
SELECT 'MR-2025-0007700', 'MR20250007700', 'PR-24-1377', 2, 2, 102, 2, 3, 1, 0, CONVERT(DATETIME,'2025-01-01 00:00:00',102), CONVERT(DATETIME,'2025-12-31 00:00:00',102), CONVERT(DATETIME,'2025-01-01 00:00:00',102),
    Forma_Pagamento_ID, (SELECT local_pagamento_id FROM tbClientes_Rarireze_Locais_Pagamento WHERE descrit = 'Mediador'),
    (SELECT modo_pag_id FROM tbModos_Pagamento WHERE descrit = 'Transferência bancária'), 248.10, 281.90, 298.40,
    (SELECT MIN(duracao_id) FROM tbClientes_Rarireze_Duracoes), 'sa', CONVERT(DATETIME,'2024-12-10 15:30:00',102)
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Anual'
GO
UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_no IN ('AU-2025-0008120', 'MR-2025-0007700')
INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, user_code, group_code)
SELECT apolice_main_id, '', '$00011111$00021110$00041000' FROM tbClientes_Rarireze WHERE apolice_no IN ('AU-2025-0008120', 'MR-2025-0007700')
GO
