-- Demo data of the receipt panes' numbers, settlement links and claim fields: the insurers'
-- settlements of the settled premium receipts, a refund named by two settlements, a claim receipt
-- whose number is a premium receipt's of the same insurer, a claim process without a number and
-- more claim reasons.
-- One settlement per insurer holds every premium receipt settled with it.
INSERT INTO tbSeguradoras_P_Contas (seguradora_id, data, valor)
SELECT t.seguradora_id, MAX(r.data_liquidacao), SUM(r.premio_total)
    FROM tbClientes_Rarireze_Recibos r INNER JOIN tbClientes_Rarireze t ON t.apolice_id = r.apolice_id
    WHERE r.pcontas = 1 AND r.tipo_id IN (1, 2, 4, 6) AND t.seguradora_id IS NOT NULL
    GROUP BY t.seguradora_id
GO
INSERT INTO tbSeguradoras_P_Contas_Details (p_contas_id, recibo_id)
SELECT (SELECT MIN(p.p_contas_id) FROM tbSeguradoras_P_Contas p WHERE p.seguradora_id = t.seguradora_id), r.recibo_id
    FROM tbClientes_Rarireze_Recibos r INNER JOIN tbClientes_Rarireze t ON t.apolice_id = r.apolice_id
    WHERE r.pcontas = 1 AND r.tipo_id IN (1, 2, 4, 6) AND t.seguradora_id IS NOT NULL
GO
-- The refund E-2026-0032 was settled in two settlements; the reimbursement RB-2026-0062 in one.
-- The indemnity I-2026-0052 is marked settled but no settlement names it.
INSERT INTO tbSeguradoras_P_Contas (seguradora_id, data, valor)
SELECT seguradora_id, CONVERT(DATETIME,'2026-04-30 00:00:00',102), 18.75 FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004410'
GO
INSERT INTO tbSeguradoras_P_Contas (seguradora_id, data, valor)
SELECT seguradora_id, CONVERT(DATETIME,'2026-06-30 00:00:00',102), 80.00 FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004410'
GO
INSERT INTO tbSeguradoras_P_Contas_Details (p_contas_id, recibo_id)
SELECT (SELECT MAX(p_contas_id) FROM tbSeguradoras_P_Contas WHERE data = CONVERT(DATETIME,'2026-04-30 00:00:00',102)), recibo_id
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'E-2026-0032'
INSERT INTO tbSeguradoras_P_Contas_Details (p_contas_id, recibo_id)
SELECT (SELECT MAX(p_contas_id) FROM tbSeguradoras_P_Contas WHERE data = CONVERT(DATETIME,'2026-06-30 00:00:00',102)), recibo_id
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'E-2026-0032'
INSERT INTO tbSeguradoras_P_Contas_Details (p_contas_id, recibo_id)
SELECT (SELECT MAX(p_contas_id) FROM tbSeguradoras_P_Contas WHERE data = CONVERT(DATETIME,'2026-06-30 00:00:00',102)), recibo_id
    FROM tbClientes_Rarireze_Recibos WHERE recibo_no = 'RB-2026-0062'
GO
-- A claim process opened before the insurer gave it a number.
INSERT INTO tbClientes_Sinistros (apolice_id, processo_no, data_sinistro, descrit)
SELECT apolice_id, NULL, CONVERT(DATETIME,'2026-09-02 00:00:00',102), 'Quebra de vidro em viagem' FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004410'
GO
-- An indemnity whose insurer's number is the first premium receipt's of the same contract.
INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, sinistro_id, recibo_no, recibo_no_converted, tipo_id, premio_total, data_inicio, data_fim, data_emissao, data_vencimento, motivo, guia_no, comissao_cr, comissao_cr_perc, p_directo, p_pagamentos, pp_valor, tipo_pag_devolucao, pcontas, created_by, created_date, modified_by, modified_date)
SELECT t.apolice_id, t.contacto_id, NULL,
    (SELECT MIN(r.recibo_no) FROM tbClientes_Rarireze_Recibos r WHERE r.apolice_id = t.apolice_id AND r.tipo_id = 1),
    NULL, 5, 275.00, CONVERT(DATETIME,'2026-09-20 00:00:00',102), CONVERT(DATETIME,'2026-09-20 00:00:00',102),
    CONVERT(DATETIME,'2026-09-20 00:00:00',102), CONVERT(DATETIME,'2026-09-20 00:00:00',102), 'Quebra de vidros', 'G-2026-118', 0, 0, 0, 0, 0, 0, 0, 'sa',
    CONVERT(DATETIME,'2026-09-20 00:00:00',102), 'sa', CONVERT(DATETIME,'2026-09-20 00:00:00',102)
    FROM tbClientes_Rarireze t WHERE t.apolice_no = 'AU-2025-0004410'
GO
INSERT INTO tbClientes_Rarireze_Recibos_Motivos_Sinistros (descrit) VALUES ('Furto')
INSERT INTO tbClientes_Rarireze_Recibos_Motivos_Sinistros (descrit) VALUES ('Quebra de vidros')
INSERT INTO tbClientes_Rarireze_Recibos_Motivos_Sinistros (descrit) VALUES ('Assistência em viagem')
GO
