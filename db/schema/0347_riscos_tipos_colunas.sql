-- Each column of the vehicle and motorcycle panels takes the type of the field that edits it: the
-- vehicle's year is text as typed ("2019/20"), the vehicle's power and the motorcycle's year are
-- whole numbers.
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ALTER COLUMN ano varchar(10) NULL
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ALTER COLUMN potencia int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Moto ALTER COLUMN ano int NULL
GO
