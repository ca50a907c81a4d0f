-- The lookup lists of the insured-object panels: each an id and its text. The months and the sexes
-- are reference rows.
CREATE TABLE tbClientes_Rarireze_Bem_Automovel_Marcas (
    marca_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
CREATE TABLE tbClientes_Rarireze_Bem_Automovel_Combustivel (
    combustivel_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
CREATE TABLE tbClientes_Rarireze_Bem_Automovel_Tipos (
    tipo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
CREATE TABLE tbClientes_Rarireze_Bem_Automovel_Subtipos (
    subtipo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    tipo_id int NULL,
    descrit varchar(100) NULL
)
CREATE TABLE tbClientes_Rarireze_Bem_Barco_Utilizacao (
    utilizacao_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
CREATE TABLE tbClientes_Rarireze_Bem_Barco_ZonaNaveg (
    zona_naveg_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
CREATE TABLE tbClientes_Rarireze_Bem_Barco_Tipos (
    tipo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
CREATE TABLE tbClientes_Rarireze_Bem_Imovel_Tipos (
    tipo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
CREATE TABLE tbClientes_Rarireze_Bem_Imovel_Construcao (
    tipo_construcao_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
CREATE TABLE tbClientes_Rarireze_Bem_Imovel_Separacao_Pisos (
    tipo_separacao_pisos_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
CREATE TABLE tbClientes_Rarireze_Bem_Imovel_Cobertura (
    tipo_cobertura_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
CREATE TABLE tbClientes_Rarireze_Bem_Outro_Tipos (
    tipo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
CREATE TABLE tbClientes_Rarireze_Bem_Moto_Marcas (
    marca_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
CREATE TABLE tbClientes_Rarireze_Bem_Moto_Combustivel (
    combustivel_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
CREATE TABLE tbMeses (
    mes_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
CREATE TABLE tbSexos (
    sexo_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    descrit varchar(100) NULL
)
GO
INSERT INTO tbMeses (descrit) VALUES ('Janeiro')
INSERT INTO tbMeses (descrit) VALUES ('Fevereiro')
INSERT INTO tbMeses (descrit) VALUES ('Março')
INSERT INTO tbMeses (descrit) VALUES ('Abril')
INSERT INTO tbMeses (descrit) VALUES ('Maio')
INSERT INTO tbMeses (descrit) VALUES ('Junho')
INSERT INTO tbMeses (descrit) VALUES ('Julho')
INSERT INTO tbMeses (descrit) VALUES ('Agosto')
INSERT INTO tbMeses (descrit) VALUES ('Setembro')
INSERT INTO tbMeses (descrit) VALUES ('Outubro')
INSERT INTO tbMeses (descrit) VALUES ('Novembro')
INSERT INTO tbMeses (descrit) VALUES ('Dezembro')
INSERT INTO tbSexos (descrit) VALUES ('Masculino')
INSERT INTO tbSexos (descrit) VALUES ('Feminino')
GO
