-- Demo data: every demo receipt posted as the receipt savers post a new receipt of its kind (the
-- client's leg, the insurer's leg, their running totals and one ledger entry of two lines on the
-- contacts' sub-accounts), and a returned one also as its return posts; so a return, a delete or a
-- changed total from the demo reverses what was posted. Receipts collected through the insurer and
-- advance or provisional receipts are not posted, as the savers do not post them. This file runs after
-- every file that adds receipts, and posts only receipts that hold no movement yet.
CREATE TABLE tbDemo_Movimentos (
    seq int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    tipo_id int NULL,
    related_id int NULL,
    cliente_id int NULL,
    seguradora_id int NULL,
    valor money NULL,
    descrit varchar(255) NULL,
    data datetime NULL
)
GO
-- The issue of each receipt: premium 1, refund 11, indemnity 24, reimbursement 37; returned kinds by
-- the kind they were.
INSERT INTO tbDemo_Movimentos (tipo_id, related_id, cliente_id, seguradora_id, valor, descrit, data)
SELECT CASE WHEN r.tipo_id IN (1, 6) THEN 1 WHEN r.tipo_id IN (3, 7) THEN 11 WHEN r.tipo_id IN (5, 8) THEN 24 ELSE 37 END,
    r.recibo_id, ISNULL(r.contacto_id, a.contacto_id), a.seguradora_id, r.premio_total,
    'Recibo nº ' + ISNULL(r.recibo_no, '') + ', Apólice nº ' + ISNULL(a.apolice_no, ''), r.data_emissao
    FROM tbClientes_Rarireze_Recibos r INNER JOIN tbClientes_Rarireze a ON a.apolice_id = r.apolice_id
    WHERE r.tipo_id IN (1, 3, 5, 6, 7, 8, 9, 10) AND ISNULL(r.p_directo, 0) = 0 AND ISNULL(r.premio_total, 0) <> 0
        AND a.seguradora_id IS NOT NULL AND ISNULL(r.contacto_id, a.contacto_id) IS NOT NULL
        AND NOT EXISTS (SELECT * FROM tbContactos_ContasCorrentes c WHERE c.related_id = r.recibo_id)
    ORDER BY r.recibo_id
GO
-- The return of each returned receipt: premium 18, refund 21, indemnity 27, reimbursement 39.
INSERT INTO tbDemo_Movimentos (tipo_id, related_id, cliente_id, seguradora_id, valor, descrit, data)
SELECT CASE r.tipo_id WHEN 6 THEN 18 WHEN 7 THEN 21 WHEN 8 THEN 27 ELSE 39 END, m.related_id, m.cliente_id,
    m.seguradora_id, m.valor, m.descrit, ISNULL(r.data_devolucao, m.data)
    FROM tbDemo_Movimentos m INNER JOIN tbClientes_Rarireze_Recibos r ON r.recibo_id = m.related_id
    WHERE r.tipo_id IN (6, 7, 8, 10)
    ORDER BY m.seq
GO
-- The two legs of each movement: the client's on the side of the type's first account, the
-- insurer's on the other.
CREATE TABLE tbDemo_Pernas (
    seq int NOT NULL,
    perna int NOT NULL,
    contacto_id int NULL,
    codigo varchar(20) NULL,
    debito money NULL,
    credito money NULL
)
GO
INSERT INTO tbDemo_Pernas (seq, perna, contacto_id, codigo, debito, credito)
SELECT m.seq, 1, m.cliente_id, ISNULL(t.contacto1_credito, t.contacto1_debito),
    CASE WHEN t.contacto1_debito IS NULL THEN 0 ELSE m.valor END, CASE WHEN t.contacto1_debito IS NULL THEN m.valor ELSE 0 END
    FROM tbDemo_Movimentos m INNER JOIN tbContactos_ContasCorrentes_Tipos t ON t.tipo_id = m.tipo_id
INSERT INTO tbDemo_Pernas (seq, perna, contacto_id, codigo, debito, credito)
SELECT m.seq, 2, m.seguradora_id, ISNULL(t.contacto2_credito, t.contacto2_debito),
    CASE WHEN t.contacto1_debito IS NULL THEN m.valor ELSE 0 END, CASE WHEN t.contacto1_debito IS NULL THEN 0 ELSE m.valor END
    FROM tbDemo_Movimentos m INNER JOIN tbContactos_ContasCorrentes_Tipos t ON t.tipo_id = m.tipo_id
GO
INSERT INTO tbContactos_ContasCorrentes (contacto_id, tipo_id, related_id, data, debito, credito, descrit, created_by)
SELECT p.contacto_id, m.tipo_id, m.related_id, m.data, p.debito, p.credito, m.descrit, 'sa'
    FROM tbDemo_Pernas p INNER JOIN tbDemo_Movimentos m ON m.seq = p.seq
    ORDER BY p.seq, p.perna
GO
-- Each contact's running totals hold the sums of its current account.
UPDATE tbContactos_Totais_Acumulados
    SET tdebitos = (SELECT SUM(c.debito) FROM tbContactos_ContasCorrentes c WHERE c.contacto_id = tbContactos_Totais_Acumulados.contacto_id),
        tcreditos = (SELECT SUM(c.credito) FROM tbContactos_ContasCorrentes c WHERE c.contacto_id = tbContactos_Totais_Acumulados.contacto_id)
    WHERE contacto_id IN (SELECT contacto_id FROM tbDemo_Pernas)
INSERT INTO tbContactos_Totais_Acumulados (contacto_id, tdebitos, tcreditos)
SELECT contacto_id, SUM(debito), SUM(credito) FROM tbContactos_ContasCorrentes
    WHERE contacto_id IN (SELECT contacto_id FROM tbDemo_Pernas)
        AND contacto_id NOT IN (SELECT contacto_id FROM tbContactos_Totais_Acumulados)
    GROUP BY contacto_id
GO
-- The sub-accounts of clients and insurers not yet in the chart: the contact's key zero-padded to
-- eleven characters with the account's code.
INSERT INTO tbPOC_SubContas (conta_id, subcodigo, system, descrit, obs, contacto_id, created_date, created_by)
SELECT DISTINCT a.conta_id,
    CASE WHEN LEN(CAST(k.cliente_id AS varchar(20))) < 11 - LEN(a.codigo)
        THEN RIGHT(REPLICATE('0', 11) + CAST(k.cliente_id AS varchar(20)), 11 - LEN(a.codigo))
        ELSE CAST(k.cliente_id AS varchar(20)) END,
    1, LTRIM(RTRIM(ISNULL(c.nome_union, ''))), 'Segurado', p.contacto_id, GETDATE(), 'sa'
    FROM tbDemo_Pernas p INNER JOIN tbClientes k ON k.contacto_id = p.contacto_id
        INNER JOIN tbPOC_Contas a ON a.codigo = p.codigo
        LEFT JOIN tbContactos c ON c.contacto_id = p.contacto_id
    WHERE p.perna = 1
        AND NOT EXISTS (SELECT * FROM tbPOC_SubContas s WHERE s.conta_id = a.conta_id AND s.contacto_id = p.contacto_id)
INSERT INTO tbPOC_SubContas (conta_id, subcodigo, system, descrit, obs, contacto_id, created_date, created_by)
SELECT DISTINCT a.conta_id,
    CASE WHEN LEN(CAST(k.seguradora_id AS varchar(20))) < 11 - LEN(a.codigo)
        THEN RIGHT(REPLICATE('0', 11) + CAST(k.seguradora_id AS varchar(20)), 11 - LEN(a.codigo))
        ELSE CAST(k.seguradora_id AS varchar(20)) END,
    1, LTRIM(RTRIM(ISNULL(c.nome_union, ''))), 'Companhia de Seguros', p.contacto_id, GETDATE(), 'sa'
    FROM tbDemo_Pernas p INNER JOIN tbSeguradoras k ON k.contacto_id = p.contacto_id
        INNER JOIN tbPOC_Contas a ON a.codigo = p.codigo
        LEFT JOIN tbContactos c ON c.contacto_id = p.contacto_id
    WHERE p.perna = 2
        AND NOT EXISTS (SELECT * FROM tbPOC_SubContas s WHERE s.conta_id = a.conta_id AND s.contacto_id = p.contacto_id)
GO
-- One ledger entry per movement; its header is found again by a mark in created_by until its lines
-- are written.
INSERT INTO tbPOC_Lancamentos (data, tipo_diario_id, created_by, obs, valor, finalizado, sistema, tipo_id)
SELECT m.data, t.tipo_diario_id, 'demo ' + CAST(m.seq AS varchar(10)), t.descrit + ': ''' + m.descrit + '''', m.valor, 1, 1,
    m.tipo_id
    FROM tbDemo_Movimentos m INNER JOIN tbContactos_ContasCorrentes_Tipos t ON t.tipo_id = m.tipo_id
    ORDER BY m.seq
GO
INSERT INTO tbPOC_Contadores (nome, contador)
SELECT 'reg_no', 1 FROM tbPOC_Contas WHERE codigo = '2111' AND NOT EXISTS (SELECT * FROM tbPOC_Contadores WHERE nome = 'reg_no')
INSERT INTO tbPOC_Contadores (nome, contador)
SELECT 'ano', YEAR(GETDATE()) FROM tbPOC_Contas WHERE codigo = '2111' AND NOT EXISTS (SELECT * FROM tbPOC_Contadores WHERE nome = 'ano')
GO
INSERT INTO tbPOC_Lancamentos_Details (lancamento_id, reg_no, ano, conta_id, conta, conta_descrit, sub_conta_id,
    sub_conta, sub_conta_descrit, data, descrit, ref, debito, credito, tipo_id, related_id)
SELECT l.lancamento_id, (SELECT contador FROM tbPOC_Contadores WHERE nome = 'reg_no') + 2 * (m.seq - 1) + p.perna - 1,
    (SELECT contador FROM tbPOC_Contadores WHERE nome = 'ano'), a.conta_id, a.codigo, a.descrit, s.sub_conta_id,
    s.subcodigo, s.descrit, m.data, t.descrit, '''' + m.descrit + '''', p.debito, p.credito, m.tipo_id, m.related_id
    FROM tbDemo_Pernas p INNER JOIN tbDemo_Movimentos m ON m.seq = p.seq
        INNER JOIN tbContactos_ContasCorrentes_Tipos t ON t.tipo_id = m.tipo_id
        INNER JOIN tbPOC_Lancamentos l ON l.created_by = 'demo ' + CAST(m.seq AS varchar(10))
        INNER JOIN tbPOC_Contas a ON a.codigo = p.codigo
        INNER JOIN tbPOC_SubContas s ON s.conta_id = a.conta_id AND s.contacto_id = p.contacto_id
    ORDER BY p.seq, p.perna
GO
UPDATE tbPOC_Contadores SET contador = contador + 2 * (SELECT COUNT(*) FROM tbDemo_Movimentos) WHERE nome = 'reg_no'
UPDATE tbPOC_Lancamentos SET created_by = 'sa' WHERE created_by LIKE 'demo %'
GO
DROP TABLE tbDemo_Pernas
DROP TABLE tbDemo_Movimentos
GO
