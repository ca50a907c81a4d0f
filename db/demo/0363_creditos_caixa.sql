-- The reasons a client's credit is recorded for.
INSERT INTO tbClientes_Creditos_Caixa_Origens (descrit) VALUES ('Pagamento em excesso')
INSERT INTO tbClientes_Creditos_Caixa_Origens (descrit) VALUES ('Ajuste do valor do recibo')
INSERT INTO tbClientes_Creditos_Caixa_Origens (descrit) VALUES ('Estorno a favor do cliente')
INSERT INTO tbClientes_Creditos_Caixa_Origens (descrit) VALUES ('Acerto de contas')
GO
