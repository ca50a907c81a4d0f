-- Demo data for cancelling and suspending: the suspended contract AF-2023-0000915 with its open
-- suspension and an older closed one, and a contract whose term has no state yet (a cancelled term
-- with its date and reason comes with the policy window's demo).
INSERT INTO tbClientes_Rarireze_Suspensoes (apolice_id, data_inicio, data_fim, motivo, last_tipo_id, created_by, finalized_by)
SELECT apolice_id, CONVERT(DATETIME,'2024-03-01 09:00:00',102), CONVERT(DATETIME,'2024-04-15 18:00:00',102),
    'Frota parada para revisão anual', 2, 'sa', 'ana.ferreira' FROM tbClientes_Rarireze WHERE apolice_no = 'AF-2023-0000915'
INSERT INTO tbClientes_Rarireze_Suspensoes (apolice_id, data_inicio, data_fim, motivo, last_tipo_id, created_by)
SELECT apolice_id, CONVERT(DATETIME,'2025-09-01 09:00:00',102), NULL, 'Armazém encerrado para obras', 2, 'sa'
    FROM tbClientes_Rarireze WHERE apolice_no = 'AF-2023-0000915'
GO
INSERT INTO tbClientes_Rarireze (apolice_no, contacto_id, tomador_id, seguradora_id, ramo_id, produto_id, tipo_id, nvigor,
    data_inicio, data_termo, data_contrato, forma_pagamento_id, premio_simples, premio, premio_total, comercial_id, created_by)
SELECT 'AU-2025-0004100', 1, 1, 101, 1, 1, NULL, 0, CONVERT(DATETIME,'2025-06-01 00:00:00',102),
    CONVERT(DATETIME,'2026-05-31 00:00:00',102), CONVERT(DATETIME,'2025-06-01 00:00:00',102), Forma_Pagamento_ID,
    215.00, 244.90, 262.10, 201, 'sa'
    FROM tbClientes_Rarireze_Formas_Pagamento WHERE descrit = 'Anual'
UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id, envio_contacto_id = contacto_id,
    local_pagamento_id = (SELECT MIN(Local_Pagamento_id) FROM tbClientes_Rarireze_Locais_Pagamento)
    WHERE apolice_no = 'AU-2025-0004100'
INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, user_code, group_code)
SELECT apolice_main_id, '', '$00011111$00021110$00041000' FROM tbClientes_Rarireze WHERE apolice_no = 'AU-2025-0004100'
GO
