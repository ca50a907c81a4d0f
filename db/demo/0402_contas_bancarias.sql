-- Demo data of the bank accounts: the processes module's table, where the suite has it, so the
-- account window offers the bank list; a client with one account stored with blanks between its
-- groups (the client of AU-2025-0003050), clients with two accounts and with none; and a policy whose
-- NIB is not yet among its client's accounts (MR-2024-004512).
IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbProcessos')
CREATE TABLE tbProcessos (
    processo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
GO
INSERT INTO tbContas_Bancarias_Bancos (descrit) VALUES ('Banco do Minho')
GO
INSERT INTO tbContactos_Nibs (contacto_id, banco_id, nib, iban, swift, sucursal, gestor_conta)
SELECT 4, banco_id, '0033 0000 4567 8901 2345 6', 'PT50003300004567890123456', 'BMINPTPL', 'Braga - Avenida', 'Sofia Marques'
FROM tbContas_Bancarias_Bancos WHERE descrit = 'Banco do Minho'
GO
UPDATE tbClientes_Rarireze SET nib_iban = '0018 0003 1234 5678 9012 3' WHERE apolice_no = 'MR-2024-004512'
GO
