-- The kinds of insured object (1 vehicle, 2 boat, 3 property, 4 person, 5 other object, 6 motorcycle,
-- 7 variable-premium workers' compensation), the kind a branch insures, and the kind each kind row
-- carries (a new object's row is written with nothing else).
CREATE TABLE tbClientes_Rarireze_Bem_Tipos (
    tipo_bem_id int NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
GO
INSERT INTO tbClientes_Rarireze_Bem_Tipos (tipo_bem_id, descrit) VALUES (1, 'Automóvel')
INSERT INTO tbClientes_Rarireze_Bem_Tipos (tipo_bem_id, descrit) VALUES (2, 'Embarcação')
INSERT INTO tbClientes_Rarireze_Bem_Tipos (tipo_bem_id, descrit) VALUES (3, 'Imóvel')
INSERT INTO tbClientes_Rarireze_Bem_Tipos (tipo_bem_id, descrit) VALUES (4, 'Pessoa')
INSERT INTO tbClientes_Rarireze_Bem_Tipos (tipo_bem_id, descrit) VALUES (5, 'Outro Bem')
INSERT INTO tbClientes_Rarireze_Bem_Tipos (tipo_bem_id, descrit) VALUES (6, 'Moto')
INSERT INTO tbClientes_Rarireze_Bem_Tipos (tipo_bem_id, descrit) VALUES (7, 'AT Variável (Folha de Férias)')
GO
ALTER TABLE tbRamos ADD tipo_bem_id int NULL
GO
ALTER TABLE tbClientes_Rarireze_Bem_Automovel ADD tipo_bem_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Barco ADD tipo_bem_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Imovel ADD tipo_bem_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Pessoa ADD tipo_bem_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Outro ADD tipo_bem_id int NULL
ALTER TABLE tbClientes_Rarireze_Bem_Moto ADD tipo_bem_id int NULL
GO
