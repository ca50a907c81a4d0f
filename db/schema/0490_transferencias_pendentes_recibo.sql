-- The number of the receipt a payment's key was made for is kept with the key, so that the user is
-- told which receipt a recovery undid the payment of also once the receipt has been deleted, or
-- while the catalog cannot be read. Keys already waiting take their receipt's number now.
IF NOT EXISTS (SELECT * FROM syscolumns WHERE id = OBJECT_ID('tbTransferencias_Pendentes') AND name = 'recibo_no')
ALTER TABLE tbTransferencias_Pendentes ADD recibo_no varchar(50) NULL
GO
UPDATE tbTransferencias_Pendentes SET recibo_no = (SELECT R.recibo_no FROM tbClientes_Rarireze_Recibos AS R
        WHERE R.recibo_id = tbTransferencias_Pendentes.recibo_id)
    WHERE recibo_no IS NULL
GO
