-- Demo accounts of the accounting catalog: the brokerage's own system account, two bank accounts and
-- the cash box of the front desk. The cash box keeps the id 13, which the demo users of the shared
-- catalog name as their default account (tbUsers.conta_id).
IF NOT EXISTS (SELECT * FROM tbContas_Bancarias WHERE descrit = 'Ombrix')
    INSERT INTO tbContas_Bancarias (descrit, tipo_id, code, system, saldo, saldo_data, data_closed, predef)
    VALUES ('Ombrix', 0, 'SYS', 1, 0, NULL, NULL, 0)
GO
SET IDENTITY_INSERT tbContas_Bancarias ON
INSERT INTO tbContas_Bancarias (conta_id, descrit, tipo_id, code, system, saldo, saldo_data, data_closed, predef)
    VALUES (11, 'Banco Atlântico - Depósitos à Ordem', 1, 'BA01', 0, 12500.00, CONVERT(DATETIME,'2020-01-01 00:00:00',102), NULL, 0)
INSERT INTO tbContas_Bancarias (conta_id, descrit, tipo_id, code, system, saldo, saldo_data, data_closed, predef)
    VALUES (12, 'Banco Lusitano - Conta Empresa', 1, 'BL01', 0, 4800.00, CONVERT(DATETIME,'2020-01-01 00:00:00',102), NULL, 0)
INSERT INTO tbContas_Bancarias (conta_id, descrit, tipo_id, code, system, saldo, saldo_data, data_closed, predef)
    VALUES (13, 'Caixa do Balcão', 2, 'CX02', 0, 350.00, CONVERT(DATETIME,'2020-01-01 00:00:00',102), NULL, 0)
SET IDENTITY_INSERT tbContas_Bancarias OFF
GO
