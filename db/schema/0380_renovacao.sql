-- A variable-premium object copied into a new annual term records its kind, as the kind tables do.
ALTER TABLE tbClientes_Rarireze_Bem_ATVar ADD tipo_bem_id int NULL
GO
