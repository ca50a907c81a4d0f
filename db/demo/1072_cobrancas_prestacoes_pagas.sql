-- Demo data: the premium and reimbursement instalments that the demo shows as paid at the brokerage,
-- posted as the payment window posts a payment (premiums 7, reimbursements 76: the client's leg
-- credited, the brokerage company's debited, their running totals and one ledger entry on the
-- contacts' sub-accounts), one movement per paid instalment, so that what the rows say was paid is
-- what the client's account shows paid, and an undone payment leaves the client owing the receipt
-- once. Only receipts without payment legs yet are posted.
CREATE TABLE tbDemo_Pagamentos (
    seq int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    tipo_id int NULL,
    related_id int NULL,
    cliente_id int NULL,
    empresa_id int NULL,
    valor money NULL,
    descrit varchar(255) NULL,
    data datetime NULL
)
GO
INSERT INTO tbDemo_Pagamentos (tipo_id, related_id, cliente_id, empresa_id, valor, descrit, data)
SELECT CASE WHEN r.tipo_id = 9 THEN 76 ELSE 7 END, r.recibo_id, ISNULL(r.contacto_id, a.contacto_id),
    (SELECT TOP 1 contacto_id FROM tbEmpresas ORDER BY contacto_id), p.pago,
    CASE WHEN ISNULL(p.doc_no, '') <> '' THEN 'Documento nº ' + p.doc_no + ', ' ELSE '' END
        + 'Recibo nº ' + ISNULL(r.recibo_no, '---') + ', Apolice nº ' + ISNULL(a.apolice_no, '---'),
    ISNULL(p.data_pag, p.data)
    FROM tbClientes_Rarireze_Recibos_Pagamentos p
        INNER JOIN tbClientes_Rarireze_Recibos r ON r.recibo_id = p.recibo_id
        INNER JOIN tbClientes_Rarireze a ON a.apolice_id = r.apolice_id
    WHERE r.tipo_id IN (1, 2, 4, 9) AND r.p_directo = 0 AND ISNULL(p.pago, 0) <> 0
        AND ISNULL(r.contacto_id, a.contacto_id) IS NOT NULL AND EXISTS (SELECT * FROM tbEmpresas)
        AND NOT EXISTS (SELECT * FROM tbContactos_ContasCorrentes c WHERE c.related_id = r.recibo_id
            AND c.tipo_id IN (7, 9, 76, 77))
    ORDER BY r.recibo_id, p.p_pagamento_id
GO
-- The two legs: the client's credited on the type's first account, the company's debited on the second.
CREATE TABLE tbDemo_PagamentosPernas (
    seq int NOT NULL,
    perna int NOT NULL,
    contacto_id int NULL,
    codigo varchar(20) NULL,
    debito money NULL,
    credito money NULL
)
GO
INSERT INTO tbDemo_PagamentosPernas (seq, perna, contacto_id, codigo, debito, credito)
SELECT m.seq, 1, m.cliente_id, t.contacto1_credito, 0, m.valor
    FROM tbDemo_Pagamentos m INNER JOIN tbContactos_ContasCorrentes_Tipos t ON t.tipo_id = m.tipo_id
INSERT INTO tbDemo_PagamentosPernas (seq, perna, contacto_id, codigo, debito, credito)
SELECT m.seq, 2, m.empresa_id, t.contacto2_debito, m.valor, 0
    FROM tbDemo_Pagamentos m INNER JOIN tbContactos_ContasCorrentes_Tipos t ON t.tipo_id = m.tipo_id
GO
INSERT INTO tbContactos_ContasCorrentes (contacto_id, tipo_id, related_id, data, debito, credito, descrit, created_by)
SELECT p.contacto_id, m.tipo_id, m.related_id, m.data, p.debito, p.credito, m.descrit, 'sa'
    FROM tbDemo_PagamentosPernas p INNER JOIN tbDemo_Pagamentos m ON m.seq = p.seq
    ORDER BY p.seq, p.perna
GO
UPDATE tbContactos_Totais_Acumulados
    SET tdebitos = (SELECT SUM(c.debito) FROM tbContactos_ContasCorrentes c WHERE c.contacto_id = tbContactos_Totais_Acumulados.contacto_id),
        tcreditos = (SELECT SUM(c.credito) FROM tbContactos_ContasCorrentes c WHERE c.contacto_id = tbContactos_Totais_Acumulados.contacto_id)
    WHERE contacto_id IN (SELECT contacto_id FROM tbDemo_PagamentosPernas)
INSERT INTO tbContactos_Totais_Acumulados (contacto_id, tdebitos, tcreditos)
SELECT contacto_id, SUM(debito), SUM(credito) FROM tbContactos_ContasCorrentes
    WHERE contacto_id IN (SELECT contacto_id FROM tbDemo_PagamentosPernas)
        AND contacto_id NOT IN (SELECT contacto_id FROM tbContactos_Totais_Acumulados)
    GROUP BY contacto_id
GO
-- Sub-accounts not yet in the chart: a client's is its key zero-padded to eleven characters with the
-- account's code, the company's is the system's own.
INSERT INTO tbPOC_SubContas (conta_id, subcodigo, system, descrit, obs, contacto_id, created_date, created_by)
SELECT DISTINCT a.conta_id,
    CASE WHEN LEN(CAST(k.cliente_id AS varchar(20))) < 11 - LEN(a.codigo)
        THEN RIGHT(REPLICATE('0', 11) + CAST(k.cliente_id AS varchar(20)), 11 - LEN(a.codigo))
        ELSE CAST(k.cliente_id AS varchar(20)) END,
    1, LTRIM(RTRIM(ISNULL(c.nome_union, ''))), 'Segurado', p.contacto_id, GETDATE(), 'sa'
    FROM tbDemo_PagamentosPernas p INNER JOIN tbClientes k ON k.contacto_id = p.contacto_id
        INNER JOIN tbPOC_Contas a ON a.codigo = p.codigo
        LEFT JOIN tbContactos c ON c.contacto_id = p.contacto_id
    WHERE p.perna = 1
        AND NOT EXISTS (SELECT * FROM tbPOC_SubContas s WHERE s.conta_id = a.conta_id AND s.contacto_id = p.contacto_id)
INSERT INTO tbPOC_SubContas (conta_id, subcodigo, system, descrit, obs, contacto_id, created_date, created_by)
SELECT DISTINCT a.conta_id, RIGHT(REPLICATE('0', 11) + '1', 11 - LEN(a.codigo)), 1, 'Subconta do Sistema', NULL,
    p.contacto_id, GETDATE(), 'sa'
    FROM tbDemo_PagamentosPernas p INNER JOIN tbPOC_Contas a ON a.codigo = p.codigo
    WHERE p.perna = 2
        AND NOT EXISTS (SELECT * FROM tbPOC_SubContas s WHERE s.conta_id = a.conta_id AND s.contacto_id = p.contacto_id)
GO
INSERT INTO tbPOC_Lancamentos (data, tipo_diario_id, created_by, obs, valor, finalizado, sistema, tipo_id)
SELECT m.data, t.tipo_diario_id, 'demo pagamento ' + CAST(m.seq AS varchar(10)), t.descrit + ': ''' + m.descrit + '''',
    m.valor, 1, 1, m.tipo_id
    FROM tbDemo_Pagamentos m INNER JOIN tbContactos_ContasCorrentes_Tipos t ON t.tipo_id = m.tipo_id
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
    FROM tbDemo_PagamentosPernas p INNER JOIN tbDemo_Pagamentos m ON m.seq = p.seq
        INNER JOIN tbContactos_ContasCorrentes_Tipos t ON t.tipo_id = m.tipo_id
        INNER JOIN tbPOC_Lancamentos l ON l.created_by = 'demo pagamento ' + CAST(m.seq AS varchar(10))
        INNER JOIN tbPOC_Contas a ON a.codigo = p.codigo
        INNER JOIN tbPOC_SubContas s ON s.conta_id = a.conta_id AND s.contacto_id = p.contacto_id
    ORDER BY p.seq, p.perna
GO
UPDATE tbPOC_Contadores SET contador = ISNULL(contador, 0) + 2 * (SELECT COUNT(*) FROM tbDemo_Pagamentos) WHERE nome = 'reg_no'
UPDATE tbPOC_Lancamentos SET created_by = 'sa' WHERE created_by LIKE 'demo pagamento %'
GO
DROP TABLE tbDemo_PagamentosPernas
DROP TABLE tbDemo_Pagamentos
GO
