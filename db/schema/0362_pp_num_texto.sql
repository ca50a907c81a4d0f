-- A refund or indemnity paid to the client keeps the number of its payment document in pp_num ("CH
-- 4411"); the plan kinds go on writing their number of instalments there.
ALTER TABLE tbClientes_Rarireze_Recibos ALTER COLUMN pp_num varchar(50) NULL
GO
