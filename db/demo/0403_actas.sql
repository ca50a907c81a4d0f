-- Demo amendments in every state: suggested subjects, the people who resolved or cancelled them and
-- when, a verified one, notes, the e-mailed reports; the demo administrator works as a colleague.
INSERT INTO tbClientes_Rarireze_Actas_Tipos (descrit) VALUES ('Alteração de capital')
INSERT INTO tbClientes_Rarireze_Actas_Tipos (descrit) VALUES ('Alteração de morada')
INSERT INTO tbClientes_Rarireze_Actas_Tipos (descrit) VALUES ('Alteração de matrícula')
INSERT INTO tbClientes_Rarireze_Actas_Tipos (descrit) VALUES ('Inclusão de condutor habitual')
INSERT INTO tbClientes_Rarireze_Actas_Tipos (descrit) VALUES ('Inclusão de reboque')
INSERT INTO tbClientes_Rarireze_Actas_Tipos (descrit) VALUES ('Mudança de forma de pagamento')
INSERT INTO tbClientes_Rarireze_Actas_Tipos (descrit) VALUES ('Pedido de anulação')
GO
UPDATE tbUsers SET contacto_id = 202 WHERE descrit = 'sa'
GO
UPDATE tbClientes_Rarireze_Actas SET resolucao_user_id = 202, data_resolucao = CONVERT(DATETIME,'2025-04-15 11:40:00',102),
    verified = 1, verified_by = 'sa', verified_date = CONVERT(DATETIME,'2025-04-16 09:05:00',102),
    email_intro = 1, email_closed = 1, created_date = CONVERT(DATETIME,'2025-04-02 10:12:00',102),
    modified_by = 'sa', modified_date = CONVERT(DATETIME,'2025-04-15 11:42:00',102),
    obs = '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs18 Condutora habitual: Ana Sofia Silva Santos, carta de 2016.\par Certificado de tarifa enviado pela companhia a 15-04-2025.\par}'
    WHERE acta_no = 'ACT-2025-0041'
UPDATE tbClientes_Rarireze_Actas SET email_intro = 0,
    obs = '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs18 Aguarda a folha de vencimentos de dezembro para fechar a massa salarial.\par}'
    WHERE acta_no = 'ACT-2025-0107'
UPDATE tbClientes_Rarireze_Actas SET email_intro = 1, created_date = CONVERT(DATETIME,'2026-05-04 15:30:00',102)
    WHERE acta_no = 'ACT-2026-0012'
UPDATE tbClientes_Rarireze_Actas SET anulacao_user_id = 203, data_anulacao = CONVERT(DATETIME,'2026-02-20 17:05:00',102),
    data_resolucao = NULL, email_intro = 1, created_date = CONVERT(DATETIME,'2026-02-11 09:00:00',102)
    WHERE acta_no = 'ACT-2026-0003'
GO
INSERT INTO tbClientes_Rarireze_Actas (apolice_id, contacto_id, acta_no, estado_id, tipo, data, data_envio, created_by, created_date)
SELECT apolice_id, contacto_id, 'ACT-2024-0230', 1, 'Alteração de capital', CONVERT(DATETIME,'2024-11-18 10:00:00',102),
    CONVERT(DATETIME,'2024-12-01 00:00:00',102), 'ana.ferreira', CONVERT(DATETIME,'2024-11-18 10:00:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'MR-2024-004512' AND data_inicio = CONVERT(DATETIME,'2024-06-15 00:00:00',102)
INSERT INTO tbClientes_Rarireze_Actas (apolice_id, contacto_id, acta_no, estado_id, tipo, data, data_envio, data_resolucao, resolucao_user_id,
    email_intro, email_closed, created_by, created_date, modified_by, modified_date)
SELECT apolice_id, contacto_id, 'ACT-2024-0266', 3, 'Mudança de forma de pagamento', CONVERT(DATETIME,'2024-10-02 09:30:00',102),
    CONVERT(DATETIME,'2024-10-15 00:00:00',102), CONVERT(DATETIME,'2024-10-09 16:20:00',102), 211, 1, NULL,
    'sa', CONVERT(DATETIME,'2024-10-02 09:30:00',102), 'sa', CONVERT(DATETIME,'2024-10-09 16:21:00',102)
    FROM tbClientes_Rarireze WHERE apolice_no = 'SA-2024-010044' AND data_inicio = CONVERT(DATETIME,'2024-09-01 00:00:00',102)
GO
